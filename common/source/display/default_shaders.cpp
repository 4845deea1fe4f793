/*
 * Holds one process-wide set of built-in shaders: creation builds each empty slot on the given
 * renderer, and release removes each filled slot from the renderer, deletes it and nulls it, so a
 * later creation builds it again.
 */
#include "default_shaders.h"

#include "renderer/renderer.h"

namespace Orv
{

DefaultShaders& GetDefaultShaders()
{
    static DefaultShaders shaders;
    return shaders;
}

void CreateDefaultShaders(Renderer* renderer)
{
    if (!renderer) return;
    DefaultShaders& shaders = GetDefaultShaders();
    // Only empty slots are built, so calling this twice keeps the shaders from the first call.
    if (!shaders.color) shaders.color = renderer->BuildColorShader(nullptr);
    if (!shaders.texColor) shaders.texColor = renderer->BuildTexColorShader(nullptr);
    if (!shaders.font) shaders.font = renderer->BuildFontShader(nullptr);
    if (!shaders.quad) shaders.quad = renderer->BuildQuadShader(nullptr);
    if (!shaders.particles3DTex) shaders.particles3DTex = renderer->Build3DParticlesTexShader(nullptr);
    if (!shaders.particles3DColor) shaders.particles3DColor = renderer->Build3DParticlesColorShader(nullptr);
}

void ReleaseDefaultShaders(Renderer* renderer)
{
    DefaultShaders& shaders = GetDefaultShaders();
    for (OrvShader** shader : {&shaders.color, &shaders.texColor, &shaders.font, &shaders.quad, &shaders.particles3DTex,
                               &shaders.particles3DColor})
    {
        if (!*shader) continue;
        // Without a renderer the shader is still deleted and its slot cleared.
        if (renderer) renderer->DeleteShader(*shader);
        delete *shader;
        *shader = nullptr;
    }
}

} // namespace Orv
