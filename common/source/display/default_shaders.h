// The built-in shaders the engine draws 2D items with, created once at start-up.
#pragma once

namespace Orv
{

class OrvShader;
class Renderer;

struct DefaultShaders
{
    OrvShader* color = nullptr;    // untextured sprites and emitters
    OrvShader* texColor = nullptr; // textured sprites, bitmap-font texts, textured emitters
    OrvShader* font = nullptr;     // TrueType texts
    OrvShader* quad = nullptr;     // full-screen quads
    OrvShader* particles3DTex = nullptr;
    OrvShader* particles3DColor = nullptr;
};

DefaultShaders& GetDefaultShaders();

// Builds the defaults on the renderer; a back end without one of them leaves it null.
void CreateDefaultShaders(Renderer* renderer);
// Releases them from the renderer and deletes them.
void ReleaseDefaultShaders(Renderer* renderer);

} // namespace Orv
