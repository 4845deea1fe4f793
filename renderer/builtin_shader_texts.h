// The engine's built-in shader texts, shared by every back end.
//
// The 2D texts are the engine's own, kept character for character: a shader a game writes
// against them (names of attributes, varyings and uniforms) must keep working. The 3D particle
// shaders are the 2D pair drawn through the camera instead of the 2D projection.
#pragma once

#include <string>

namespace Orv
{

class OrvShader;

extern const char kColorVertex[];
extern const char kColorPixel[];
extern const char kTexColorVertex[];
extern const char kTexColorPixel[];
extern const char kFontVertex[];
extern const char kFontPixel[];
extern const char kQuadPixel[];
extern const char kQuadVertex[];
extern const char kSpriteVertex[];

// The same text drawn through the 3D view-projection instead of the 2D projection.
std::string ShaderTextThroughCamera(const char* text);

// Fills a shader object (or a new one when given none) with a built-in shader's names and
// prepared texts, ready for the back end to build its program.
OrvShader* PrepareBuiltinShader(OrvShader* shader, const char* name, const char* vertexText, const char* pixelText);

} // namespace Orv
