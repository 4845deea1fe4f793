// The built-in shaders of the OpenGL 2 back end and their builders.
//
// The texts are shared with every back end (builtin_shader_texts.h). Shadow, sky box
// and generated 3D shaders belong to a 3D scene this engine does not have; their builders, and
// those of the video, camera and augmented-reality quads, answer null.
#include "opengl2.h"

#include "renderer/builtin_shader_texts.h"

namespace Orv
{

const char* OpenGL2Renderer::GetQuadVertexShaderSource() { return kQuadVertex; }
const char* OpenGL2Renderer::GetSpriteVertexShaderSource() { return kSpriteVertex; }

OrvShader* OpenGL2Renderer::BuildBuiltIn(OrvShader* shader, const char* name, const char* vertexText,
                                         const char* pixelText)
{
    OrvShader* built = PrepareBuiltinShader(shader, name, vertexText, pixelText);
    if (BuildProgram(*built)) return built;
    if (!shader) delete built;
    return nullptr;
}

OrvShader* OpenGL2Renderer::BuildColorShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default Color Shader", kColorVertex, kColorPixel);
}

OrvShader* OpenGL2Renderer::BuildTexColorShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default TexColor Shader", kTexColorVertex, kTexColorPixel);
}

OrvShader* OpenGL2Renderer::BuildFontShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default Font Shader", kFontVertex, kFontPixel);
}

OrvShader* OpenGL2Renderer::Build3DParticlesTexShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default 3D Particles Tex Shader", ShaderTextThroughCamera(kTexColorVertex).c_str(),
                        kTexColorPixel);
}

OrvShader* OpenGL2Renderer::Build3DParticlesColorShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default 3D Particles Color Shader", ShaderTextThroughCamera(kColorVertex).c_str(),
                        kColorPixel);
}

OrvShader* OpenGL2Renderer::BuildQuadShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default Quad Shader", kQuadVertex, kQuadPixel);
}

} // namespace Orv
