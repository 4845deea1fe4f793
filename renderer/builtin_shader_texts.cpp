/*
 * GLSL source for the built-in shaders, stored as C strings. There is a colour-only pair, a
 * textured pair tinted by vertex colour, a font pair, a full-screen quad pair and a sprite vertex
 * shader. The vertex shaders that transform positions use the orv_Ortho matrix;
 * ShaderTextThroughCamera renames that uniform to orv_ViewProj for drawing through a camera.
 * PrepareBuiltinShader fills an OrvShader with a name and a pair of texts, runs PrepareShaderText
 * on both and marks the shader built-in.
 */
#include "builtin_shader_texts.h"

#include "shader.h"

namespace Orv
{

// Vertex colour passes through untouched, and kColorPixel writes it out as it is.
const char kColorVertex[] = "\t#version 110\n\tattribute vec3 position;\n\tattribute vec4 color;\n\t"
                            "varying vec4 colorVarying;\n\tuniform mat4 orv_Ortho;\n\tvoid main() {\n"
                            "\t\tgl_Position = orv_Ortho * vec4(position,1.0);\n\t\tcolorVarying = color;\n"
                            "\t}";

const char kColorPixel[] =
    "\t#version 110\n\tvarying vec4 colorVarying;\n\tvoid main() { gl_FragColor = colorVarying; }";

const char kTexColorVertex[] =
    "\t#version 110\n\tattribute vec3 position;\n\tattribute vec4 color;\n\t"
    "attribute vec2 uv;\n\t\tvarying vec2 uvVarying;\n\tvarying vec4 colorVarying;\n"
    "\t\tuniform mat4 orv_Ortho;\n\t\tvoid main() {\n\t\tgl_Position = orv_Ortho * vec4(position,1.0);\n"
    "\t\tuvVarying = uv;\n\t\tcolorVarying = color;\n\t}";

// The texel is multiplied by the vertex colour, so white vertices show the texture unchanged.
const char kTexColorPixel[] = "\t#version 110\n\tuniform sampler2D texture0;\n\tvarying vec2 uvVarying;\n"
                              "\tvarying vec4 colorVarying;\n\t\tvoid main() { \n\t\tgl_FragColor = "
                              "texture2D(texture0, uvVarying) * colorVarying;\n"
                              "\t}";

const char kFontVertex[] =
    "\t#version 110\n\tattribute vec3 position;\n\tattribute vec4 color;\n\t"
    "attribute vec2 uv;\n\t\tvarying vec2 uvVarying;\n\tvarying vec4 colorVarying;\n"
    "\t\tuniform mat4 orv_Ortho;\n\t\tvoid main() { \n\t\tgl_Position = orv_Ortho * vec4(position,1.0);\n"
    "\t\tuvVarying = uv;\n\t\tcolorVarying = color;\n\t}";

// The colour comes only from the vertices; the texture adds nothing but alpha, which scales the
// vertex alpha.
const char kFontPixel[] = "\t#version 110\n\tuniform sampler2D texture0;\tvarying vec2 uvVarying;\t"
                          "varying vec4 colorVarying;\tvoid main()\t{ \t\tgl_FragColor = colorVarying;\t"
                          "\tgl_FragColor.a = gl_FragColor.a * texture2D(texture0, uvVarying).a;\t"
                          "}";

const char kQuadPixel[] = "\t#version 110\n\tuniform sampler2D texture0;\n\tvarying vec2 uvVarying;\n"
                          "\t\tvoid main() {\n\t\tgl_FragColor = texture2D(texture0, uvVarying);\n"
                          "\t}";

// Positions are taken as clip space, with no matrix, at a fixed depth of 0.5. orv_invert scales y,
// so -1 flips the quad. The UV maps x from -1..1 to 0..1 and flips y: the corner (-1, 1) gets UV
// (0, 0).
const char kQuadVertex[] = "\tattribute vec3 position;\n\tvarying vec2 uvVarying;\n\tuniform float orv_invert;\n"
                           "\t\tvoid main() {\n\t\tgl_Position = vec4(position.xy*vec2(1,orv_invert),0.5,1.0);\n"
                           "\t\tuvVarying = (position.xy*vec2(0.5,-0.5) + 0.5);\n\t}";

const char kSpriteVertex[] = "\tattribute vec3 position;\tattribute vec4 color;\tattribute vec2 uv;\t"
                             "varying vec2 uvVarying;\tvarying vec4 colorVarying;\tuniform mat4 orv_Ortho;\t"
                             "void main() { \t\tgl_Position = orv_Ortho * vec4(position,1.0);\t\tuvVarying = uv;\t"
                             "\tcolorVarying = color;\t}";

// Every occurrence is replaced, so "orv_Ortho * v" becomes "orv_ViewProj * v". The search can
// resume at the same index because the new name does not contain the old one.
std::string ShaderTextThroughCamera(const char* text)
{
    std::string result(text);
    const std::string from = "orv_Ortho";
    for (size_t at = result.find(from); at != std::string::npos; at = result.find(from, at))
        result.replace(at, from.size(), "orv_ViewProj");
    return result;
}

OrvShader* PrepareBuiltinShader(OrvShader* shader, const char* name, const char* vertexText, const char* pixelText)
{
    // With a null `shader` a new OrvShader is allocated, and the caller owns it. Otherwise the
    // given object is reused and its names, texts and flags are overwritten.
    OrvShader* built = shader ? shader : new OrvShader;
    built->vertexName = name;
    built->pixelName = name;
    built->vertexText = vertexText;
    built->pixelText = pixelText;
    PrepareShaderText(built->vertexText);
    PrepareShaderText(built->pixelText);
    // The flags are assigned rather than added to, so any flags set earlier are cleared.
    built->flags = ShaderFlags::kBuiltIn;
    return built;
}

} // namespace Orv
