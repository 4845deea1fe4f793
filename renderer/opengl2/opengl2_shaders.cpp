// OpenGL2Renderer: GLSL programs, their inspection, and the constant uploads of a draw.
#include "opengl2_objects.h"

#include "common/source/base/error_report.h"
#include "renderer/renderer_checks.h"
#include <brightloom/engine.h>

#include <string>
#include <vector>

namespace Orv
{

namespace
{

// Maps a GL type reported for an active attribute or uniform to the engine's kind codes. Any type
// not listed here, such as integer vectors or other sampler kinds, becomes kActiveUnsupported.
uint8_t ActiveType(GLenum type)
{
    switch (type)
    {
    case GL_FLOAT:
        return kConstantFloat;
    case GL_FLOAT_VEC2:
        return kConstantVec2;
    case GL_FLOAT_VEC3:
        return kConstantVec3;
    case GL_FLOAT_VEC4:
        return kConstantVec4;
    case GL_FLOAT_MAT2:
        return kConstantMat2;
    case GL_FLOAT_MAT3:
        return kConstantMat3;
    case GL_FLOAT_MAT4:
        return kConstantMat4;
    case GL_SAMPLER_2D:
        return kActiveSampler2D;
    case GL_SAMPLER_CUBE:
        return kActiveSamplerCube;
    default:
        return kActiveUnsupported;
    }
}

// Sends the same text both to the error report and to an engine message.
void ReportBuildFailure(const cString& text)
{
    ReportError(text.GetStr());
    Engine::Message(text.GetStr());
}

} // namespace

// Skips the API call when the program is already current. A program switch marks the attribute
// pointers stale, because attribute locations belong to each program and SetUpAttributes must run
// again before the next draw.
void OpenGL2Renderer::UseProgram(uint32_t program)
{
    if (m_iCurrentProgram == program) return;
    m_GL.UseProgram(program);
    m_iCurrentProgram = program;
    m_bAttributesValid = false;
}

// Compiles, links and inspects the shader's GLSL, and on success leaves a GL2Program in
// shader.programData. kValid is set up front and cleared if compiling or linking fails. The three
// logs are cleared so they hold only this build's messages. On any failure the program object is
// deleted and the method returns false.
bool OpenGL2Renderer::BuildProgram(OrvShader& shader)
{
    shader.flags |= ShaderFlags::kValid;
    shader.vertexLog.Clear();
    shader.pixelLog.Clear();
    shader.linkLog.Clear();

    // Returns the compiled object. On failure it copies the info log into log, deletes the object
    // and returns 0, which is never a valid shader name, so callers can test the result directly.
    auto compile = [this](GLenum stage, const cString& text, cString& log) -> GLuint
    {
        GLuint object = m_GL.CreateShader(stage);
        const char* source = text.GetStr();
        GLint length = static_cast<GLint>(text.GetLength());
        m_GL.ShaderSource(object, 1, &source, &length);
        m_GL.CompileShader(object);
        GLint compiled = 0;
        m_GL.GetShaderiv(object, GL_COMPILE_STATUS, &compiled);
        if (compiled) return object;
        GLint logLength = 0;
        m_GL.GetShaderiv(object, GL_INFO_LOG_LENGTH, &logLength);
        // The buffer has at least one byte, so data() is writable and the log ends up as an empty
        // terminated string when the driver reports a length of 0.
        std::string buffer(static_cast<size_t>(logLength > 1 ? logLength : 1), '\0');
        m_GL.GetShaderInfoLog(object, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
        log.SetStr(buffer.c_str());
        m_GL.DeleteShader(object);
        return 0;
    };

    GLuint program = m_GL.CreateProgram();
    GLuint vertex = compile(GL_VERTEX_SHADER, shader.vertexText, shader.vertexLog);
    // Compile failures are reported only while m_iErrorVerbosity is below 2. The compiler log is
    // kept in the shader at every verbosity.
    if (!vertex && m_iErrorVerbosity < 2)
    {
        cString text;
        text.Format("Vertex shader \"%s\" (based on \"%s\") failed to compile: %s", shader.vertexName.GetStr(),
                    shader.vertexName.GetStr(), shader.vertexLog.GetStr());
        ReportBuildFailure(text);
    }
    GLuint pixel = compile(GL_FRAGMENT_SHADER, shader.pixelText, shader.pixelLog);
    if (!pixel && m_iErrorVerbosity < 2)
    {
        cString text;
        text.Format("Pixel shader \"%s\" (based on \"%s\") failed to compile: %s", shader.pixelName.GetStr(),
                    shader.pixelName.GetStr(), shader.pixelLog.GetStr());
        ReportBuildFailure(text);
    }
    bool linked = false;
    // Linking is tried only when both stages compiled. Otherwise linked stays false and the
    // program is deleted below.
    if (vertex && pixel)
    {
        m_GL.AttachShader(program, vertex);
        m_GL.AttachShader(program, pixel);
        // Generic attribute 0 stands in for the fixed vertex position in compatibility contexts,
        // and some drivers draw nothing unless it is an enabled array: give it the position.
        m_GL.BindAttribLocation(program, 0, "position");
        m_GL.LinkProgram(program);
        GLint status = 0;
        m_GL.GetProgramiv(program, GL_LINK_STATUS, &status);
        linked = status != 0;
        if (!linked)
        {
            GLint logLength = 0;
            m_GL.GetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
            std::string buffer(static_cast<size_t>(logLength > 1 ? logLength : 1), '\0');
            m_GL.GetProgramInfoLog(program, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
            shader.linkLog.SetStr(buffer.c_str());
            if (m_iErrorVerbosity < 2)
            {
                cString text;
                text.Format("Vertex shader \"%s\" (based on \"%s\") and pixel shader \"%s\" (based on \"%s\") failed "
                            "to link: %s",
                            shader.vertexName.GetStr(), shader.vertexName.GetStr(), shader.pixelName.GetStr(),
                            shader.pixelName.GetStr(), shader.linkLog.GetStr());
                ReportBuildFailure(text);
            }
        }
    }
    // The shader objects can be deleted once linking is over, whether it worked or not, because a
    // linked program keeps its own executable.
    if (vertex) m_GL.DeleteShader(vertex);
    if (pixel) m_GL.DeleteShader(pixel);
    if (!linked)
    {
        shader.flags &= ~ShaderFlags::kValid;
        m_GL.DeleteProgram(program);
        return false;
    }

    auto data = std::make_unique<GL2Program>();
    data->program = program;
    // The program must be current here, because the sampler assignments below use Uniform1i, which
    // writes to the current program.
    UseProgram(program);

    // Built-in inputs of the language ("gl_...") are not the engine's to feed.
    GLint count = 0, maxLength = 0;
    m_GL.GetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    m_GL.GetProgramiv(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    std::vector<std::string> names;
    // ActiveVariable keeps c_str pointers into names. Reserving count entries stops the vector
    // from reallocating while those pointers are in use, since a reallocation could move short
    // strings.
    names.reserve(static_cast<size_t>(count));
    std::vector<ActiveVariable> attributes;
    // maxLength counts the terminator. The extra byte and the floor of 1 keep the buffer usable
    // when the program reports 0.
    std::vector<char> name(static_cast<size_t>(maxLength > 0 ? maxLength : 1) + 1);
    for (GLint i = 0; i < count; i++)
    {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        m_GL.GetActiveAttrib(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size, &type,
                             name.data());
        // length excludes the terminator, so this three-character test never reads past the
        // returned name.
        if (length >= 3 && name[0] == 'g' && name[1] == 'l' && name[2] == '_') continue;
        names.emplace_back(name.data(), static_cast<size_t>(length));
        GLint location = m_GL.GetAttribLocation(program, names.back().c_str());
        uint8_t active = ActiveType(type);
        // For attributes, any kind coded above kConstantVec4 is marked unsupported, so only the
        // float and vector kinds pass as usable inputs.
        if (active > kConstantVec4) active = kActiveUnsupported;
        attributes.push_back({names.back().c_str(), static_cast<uint32_t>(length), location, active});
    }
    if (!InspectShaderAttributes(shader, attributes, m_iErrorVerbosity))
    {
        // Making program 0 current before the delete keeps m_iCurrentProgram from naming a deleted
        // program.
        UseProgram(0);
        m_GL.DeleteProgram(program);
        return false;
    }

    m_GL.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    m_GL.GetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    names.clear();
    names.reserve(static_cast<size_t>(count));
    std::vector<ActiveVariable> uniforms;
    // The buffer is resized for the uniform name length, which can differ from the attribute name
    // length.
    name.assign(static_cast<size_t>(maxLength > 0 ? maxLength : 1) + 1, '\0');
    for (GLint i = 0; i < count; i++)
    {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        m_GL.GetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size, &type,
                              name.data());
        if (length >= 3 && name[0] == 'g' && name[1] == 'l' && name[2] == '_') continue;
        names.emplace_back(name.data(), static_cast<size_t>(length));
        GLint location = m_GL.GetUniformLocation(program, names.back().c_str());
        uniforms.push_back({names.back().c_str(), static_cast<uint32_t>(length), location, ActiveType(type)});
    }
    if (!InspectShaderUniforms(shader, *data, uniforms, m_iErrorVerbosity))
    {
        UseProgram(0);
        m_GL.DeleteProgram(program);
        return false;
    }
    // Each sampler gets the texture unit equal to its slot index; for example, the sampler in slot
    // 1 reads from GL_TEXTURE1. A location below 0 means the program has no sampler for that unit.
    for (uint32_t unit = 0; unit < kMaxTextureUnits; unit++)
        if (data->samplerLocations[unit] >= 0) m_GL.Uniform1i(data->samplerLocations[unit], static_cast<GLint>(unit));
    // Holds one upload counter per uniform entry, starting at zero; Binder::UploadUniform
    // increments them.
    data->uploads.assign(data->uniforms.size(), 0);
    shader.programData = std::move(data);
    return true;
}

// Deletes the GL program, first making 0 current if this program is current. It also clears
// m_pBoundShader when that points at this shader, so later draws do not use a released program. It
// works when the shader has no program.
void OpenGL2Renderer::ReleaseProgram(OrvShader& shader)
{
    GL2Program* program = ProgramOf(&shader);
    if (program)
    {
        if (m_iCurrentProgram == program->program) UseProgram(0);
        m_GL.DeleteProgram(program->program);
    }
    if (m_pBoundShader == &shader) m_pBoundShader = nullptr;
    shader.programData.reset();
}

// When shader is null, PrepareLoadedShader supplies a new object, and this method deletes it if
// the build fails. When shader is given, its old program is released and it is rebuilt in place;
// the object stays with the caller even on failure. Templates get no program.
OrvShader* OpenGL2Renderer::LoadShader(OrvShader* shader, const char* vertexSource, const char* pixelSource,
                                       const char* vertexName, const char* pixelName)
{
    OrvShader* loaded = PrepareLoadedShader(shader, vertexSource, pixelSource, vertexName, pixelName);
    if (!loaded) return nullptr;
    if (shader) ReleaseProgram(*shader);
    if (loaded->IsTemplate()) return loaded;
    if (BuildProgram(*loaded)) return loaded;
    if (!shader) delete loaded;
    return nullptr;
}

OrvShader* OpenGL2Renderer::LoadShaderSPIRV(OrvShader*, const uint32_t*, uint32_t)
{
    ReportSpirvUnsupported();
    return nullptr;
}

// Rebuilds the program from the shader's current text and sets kAssignSamplers on success. Null
// and template shaders are ignored.
void OpenGL2Renderer::ReloadShader(OrvShader* shader)
{
    if (!shader || shader->IsTemplate()) return;
    ReleaseProgram(*shader);
    if (BuildProgram(*shader)) shader->flags |= ShaderFlags::kAssignSamplers;
}

// Releases only the GL program; the OrvShader object itself is not deleted here.
void OpenGL2Renderer::DeleteShader(OrvShader* shader)
{
    if (shader) ReleaseProgram(*shader);
}

void OpenGL2Renderer::SetShaderConstantSlot(OrvShader* shader, uint32_t uniform, OrvShaderConstantValue* constant)
{
    if (shader && shader->programData) SetUniformSlot(*shader->programData, uniform, constant);
}

// Adapter that BindShaderConstantsCommon drives to apply one draw's textures, uniforms and sampler
// units to this renderer's GL state and program.
class OpenGL2Renderer::Binder : public ShaderBindingTarget
{
public:
    Binder(OpenGL2Renderer& renderer, GL2Program& program) : m_Renderer(renderer), m_Program(program) {}

    // A null texture binds name 0, which clears the unit through the texture-unit cache.
    void BindUnitTexture(uint32_t unit, RendererTexture* texture) override
    {
        m_Renderer.BindTextureUnit(unit, texture ? AsGL2(texture)->name : 0);
    }

    void UploadUniform(const UniformEntry& entry, const OrvShaderConstantValue& constant) override
    {
        const GL2Functions& gl = m_Renderer.m_GL;
        GLint location = entry.location;
        // count is the number of array elements, not floats. For example, a vec3 array of 4 gives
        // Uniform3fv a count of 4, and it reads 12 floats.
        GLsizei count = static_cast<GLsizei>(constant.GetUploadCount());
        const float* values = constant.GetValues();
        // The constant's own type decides the upload, so its values are never read past their end.
        switch (constant.GetElementType())
        {
        case kConstantFloat:
            gl.Uniform1fv(location, count, values);
            break;
        case kConstantVec2:
            gl.Uniform2fv(location, count, values);
            break;
        case kConstantVec3:
            gl.Uniform3fv(location, count, values);
            break;
        case kConstantVec4:
            gl.Uniform4fv(location, count, values);
            break;
        case kConstantMat2:
            gl.UniformMatrix2fv(location, count, GL_FALSE, values);
            break;
        case kConstantMat3:
            gl.UniformMatrix3fv(location, count, GL_FALSE, values);
            break;
        case kConstantMat4:
            gl.UniformMatrix4fv(location, count, GL_FALSE, values);
            break;
        // Unknown element types upload nothing and are not counted.
        default:
            return;
        }
        // entry must be an element of m_Program.uniforms, because its position in that array
        // selects the counter. The bound check leaves any other entry uncounted.
        size_t index = static_cast<size_t>(&entry - m_Program.uniforms.data());
        if (index < m_Program.uploads.size()) m_Program.uploads[index]++;
    }

    void SetSamplerUnit(int32_t location, uint32_t unit) override
    {
        // Writes to whichever program is current; BindShaderConstants makes this one current
        // before the binder runs.
        m_Renderer.m_GL.Uniform1i(location, static_cast<GLint>(unit));
    }

private:
    OpenGL2Renderer& m_Renderer;
    GL2Program& m_Program;
};

// Returns kRendererNullHandle for a null shader and kRendererNoProgram when the shader has no
// built program. Otherwise it makes the program current and applies the constants and textures
// through a Binder.
int OpenGL2Renderer::BindShaderConstants(void*, OrvShader* shader, ShaderConstantList objectConstants,
                                         ShaderConstantList drawConstants, std::span<const TextureBinding> textures,
                                         RendererConstantBindings**)
{
    if (!shader) return kRendererNullHandle;
    GL2Program* program = ProgramOf(shader);
    if (!program) return kRendererNoProgram;
    UseProgram(program->program);
    Binder binder(*this, *program);
    BindShaderConstantsCommon(*shader, *program, objectConstants, drawConstants, textures, binder);
    return kRendererOk;
}

int OpenGL2Renderer::BindShaderConstantUpdates() { return ReportConstantUpdatesUnused(); }

} // namespace Orv
