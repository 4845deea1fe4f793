// The built-in shaders of the OpenGL 2 back end and their builders.
//
// The 2D texts are the engine's own, kept character for character: a shader a game writes
// against them (names of attributes, varyings and uniforms) must keep working. The 3D particle
// shaders are the 2D pair drawn through the camera instead of the 2D projection. Shadow, sky box
// and generated 3D shaders belong to a 3D scene this engine does not have; their builders, and
// those of the video, camera and augmented-reality quads, answer null.
#include "opengl2.h"

#include <string>

namespace Orv
{

namespace
{

const char kColorVertex[] = "\t#version 110\n\tattribute vec3 position;\n\tattribute vec4 color;\n\t"
    "varying vec4 colorVarying;\n\tuniform mat4 orv_Ortho;\n\tvoid main() {\n"
    "\t\tgl_Position = orv_Ortho * vec4(position,1.0);\n\t\tcolorVarying = color;\n"
    "\t}";

const char kColorPixel[] = "\t#version 110\n\tvarying vec4 colorVarying;\n\tvoid main() { gl_FragColor = colorVarying; }";

const char kTexColorVertex[] = "\t#version 110\n\tattribute vec3 position;\n\tattribute vec4 color;\n\t"
    "attribute vec2 uv;\n\t\tvarying vec2 uvVarying;\n\tvarying vec4 colorVarying;\n"
    "\t\tuniform mat4 orv_Ortho;\n\t\tvoid main() {\n\t\tgl_Position = orv_Ortho * vec4(position,1.0);\n"
    "\t\tuvVarying = uv;\n\t\tcolorVarying = color;\n\t}";

const char kTexColorPixel[] = "\t#version 110\n\tuniform sampler2D texture0;\n\tvarying vec2 uvVarying;\n"
    "\tvarying vec4 colorVarying;\n\t\tvoid main() { \n\t\tgl_FragColor = texture2D(texture0, uvVarying) * colorVarying;\n"
    "\t}";

const char kFontVertex[] = "\t#version 110\n\tattribute vec3 position;\n\tattribute vec4 color;\n\t"
    "attribute vec2 uv;\n\t\tvarying vec2 uvVarying;\n\tvarying vec4 colorVarying;\n"
    "\t\tuniform mat4 orv_Ortho;\n\t\tvoid main() { \n\t\tgl_Position = orv_Ortho * vec4(position,1.0);\n"
    "\t\tuvVarying = uv;\n\t\tcolorVarying = color;\n\t}";

const char kFontPixel[] = "\t#version 110\n\tuniform sampler2D texture0;\tvarying vec2 uvVarying;\t"
    "varying vec4 colorVarying;\tvoid main()\t{ \t\tgl_FragColor = colorVarying;\t"
    "\tgl_FragColor.a = gl_FragColor.a * texture2D(texture0, uvVarying).a;\t"
    "}";

const char kQuadPixel[] = "\t#version 110\n\tuniform sampler2D texture0;\n\tvarying vec2 uvVarying;\n"
    "\t\tvoid main() {\n\t\tgl_FragColor = texture2D(texture0, uvVarying);\n"
    "\t}";

const char kQuadVertex[] = "\tattribute vec3 position;\n\tvarying vec2 uvVarying;\n\tuniform float orv_invert;\n"
    "\t\tvoid main() {\n\t\tgl_Position = vec4(position.xy*vec2(1,orv_invert),0.5,1.0);\n"
    "\t\tuvVarying = (position.xy*vec2(0.5,-0.5) + 0.5);\n\t}";

const char kSpriteVertex[] = "\tattribute vec3 position;\tattribute vec4 color;\tattribute vec2 uv;\t"
    "varying vec2 uvVarying;\tvarying vec4 colorVarying;\tuniform mat4 orv_Ortho;\t"
    "void main() { \t\tgl_Position = orv_Ortho * vec4(position,1.0);\t\tuvVarying = uv;\t"
    "\tcolorVarying = color;\t}";

// The 2D pair drawn through the camera: the same texts with the 3D view-projection.
std::string ThroughCamera(const char* text)
{
    std::string result(text);
    const std::string from = "orv_Ortho";
    for (size_t at = result.find(from); at != std::string::npos; at = result.find(from, at))
        result.replace(at, from.size(), "orv_ViewProj");
    return result;
}

} // namespace

const char* OpenGL2Renderer::GetQuadVertexShaderSource() { return kQuadVertex; }
const char* OpenGL2Renderer::GetSpriteVertexShaderSource() { return kSpriteVertex; }

OrvShader* OpenGL2Renderer::BuildBuiltIn(OrvShader* shader, const char* name, const char* vertexText,
                                         const char* pixelText)
{
    OrvShader* built = shader ? shader : new OrvShader;
    built->vertexName = name;
    built->pixelName = name;
    built->vertexText = vertexText;
    built->pixelText = pixelText;
    PrepareShaderText(built->vertexText);
    PrepareShaderText(built->pixelText);
    built->flags = ShaderFlags::kBuiltIn;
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
    return BuildBuiltIn(shader, "Default 3D Particles Tex Shader", ThroughCamera(kTexColorVertex).c_str(),
                        kTexColorPixel);
}

OrvShader* OpenGL2Renderer::Build3DParticlesColorShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default 3D Particles Color Shader", ThroughCamera(kColorVertex).c_str(),
                        kColorPixel);
}

OrvShader* OpenGL2Renderer::BuildQuadShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default Quad Shader", kQuadVertex, kQuadPixel);
}

} // namespace Orv
