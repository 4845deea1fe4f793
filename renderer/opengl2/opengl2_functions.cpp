/*
 * Fills a table of OpenGL entry points by asking a caller-supplied lookup function for each name,
 * and reports what could not be found. Find does each probe: it tries a primary name, then an
 * optional second name, and stores the result in the slot, null included. The lookups run in four
 * groups, and each group handles a miss differently. The base group and the shader, buffer and
 * blend group stop at the first miss and record its name in missingRequired. The mipmap entry may
 * be missing with no report. Frame-buffer misses are collected and the lookup carries on.
 */
#include "opengl2_functions.h"

namespace Orv
{

namespace
{

// F is the slot's function-pointer type. The untyped address is converted to it, so the slot's
// declared type alone decides how the caller later invokes it.
template <typename F> bool Find(F& slot, GLLookup lookup, const char* name, const char* fallback = nullptr)
{
    void* address = lookup(name);
    // The fallback is asked for only when the primary name yields null. For example,
    // "glGenerateMipmapEXT" is probed only after "glGenerateMipmap" comes back null.
    if (!address && fallback) address = lookup(fallback);
    // The slot is written even on failure, so a miss leaves it null rather than holding whatever
    // it had before.
    slot = reinterpret_cast<F>(address);
    // The return value reports only whether an address was found. It says nothing about whether
    // the driver implements the call correctly.
    return address != nullptr;
}

} // namespace

// The caller tests missingRequired for null to learn whether every required entry was found.
// Frame-buffer misses never make the load fail.
GL2LoadResult LoadGL2Functions(GL2Functions& gl, GLLookup lookup)
{
    // Both the list and missingRequired start empty, so a result returned early holds exactly one
    // name there.
    GL2LoadResult result;
    // Every slot is reset first, so after an early return all slots from the missing one onwards
    // are null. For example, if "glClear" is missing, Clear and every later slot, including all
    // the shader slots, stay null.
    gl = GL2Functions{};

// A base-group miss reports the exact name that was probed and ends the whole lookup, so later
// groups are never probed.
#define BRIGHTLOOM_GL_BASE(member, name)                                                                               \
    if (!Find(gl.member, lookup, name))                                                                                \
    {                                                                                                                  \
        result.missingRequired = name;                                                                                 \
        return result;                                                                                                 \
    }
    // The order of these lines decides which name is reported. Only the first missing one is
    // named, because nothing after it is looked up.
    BRIGHTLOOM_GL_BASE(GetError, "glGetError")
    BRIGHTLOOM_GL_BASE(GetIntegerv, "glGetIntegerv")
    BRIGHTLOOM_GL_BASE(Enable, "glEnable")
    BRIGHTLOOM_GL_BASE(Disable, "glDisable")
    BRIGHTLOOM_GL_BASE(Clear, "glClear")
    BRIGHTLOOM_GL_BASE(ClearColor, "glClearColor")
    BRIGHTLOOM_GL_BASE(ClearDepth, "glClearDepth")
    BRIGHTLOOM_GL_BASE(ClearStencil, "glClearStencil")
    BRIGHTLOOM_GL_BASE(Viewport, "glViewport")
    BRIGHTLOOM_GL_BASE(Scissor, "glScissor")
    BRIGHTLOOM_GL_BASE(DepthMask, "glDepthMask")
    BRIGHTLOOM_GL_BASE(DepthFunc, "glDepthFunc")
    BRIGHTLOOM_GL_BASE(DepthRange, "glDepthRange")
    BRIGHTLOOM_GL_BASE(PolygonOffset, "glPolygonOffset")
    BRIGHTLOOM_GL_BASE(CullFace, "glCullFace")
    BRIGHTLOOM_GL_BASE(FrontFace, "glFrontFace")
    BRIGHTLOOM_GL_BASE(PixelStorei, "glPixelStorei")
    BRIGHTLOOM_GL_BASE(ReadPixels, "glReadPixels")
    BRIGHTLOOM_GL_BASE(ReadBuffer, "glReadBuffer")
    BRIGHTLOOM_GL_BASE(DrawBuffer, "glDrawBuffer")
    BRIGHTLOOM_GL_BASE(GenTextures, "glGenTextures")
    BRIGHTLOOM_GL_BASE(DeleteTextures, "glDeleteTextures")
    BRIGHTLOOM_GL_BASE(BindTexture, "glBindTexture")
    BRIGHTLOOM_GL_BASE(TexImage2D, "glTexImage2D")
    BRIGHTLOOM_GL_BASE(TexSubImage2D, "glTexSubImage2D")
    BRIGHTLOOM_GL_BASE(TexParameteri, "glTexParameteri")
    BRIGHTLOOM_GL_BASE(GetTexImage, "glGetTexImage")
    BRIGHTLOOM_GL_BASE(DrawArrays, "glDrawArrays")
    BRIGHTLOOM_GL_BASE(DrawElements, "glDrawElements")
#undef BRIGHTLOOM_GL_BASE

    Find(gl.GenerateMipmap, lookup, "glGenerateMipmap", "glGenerateMipmapEXT");

// A miss here only appends the name to missingFrameBuffer, and the lookup goes on. Only the
// extension spellings are probed, with no core-name fallback, so a driver that exports just the
// core names shows up as missing here.
#define BRIGHTLOOM_GL_FRAMEBUFFER(member, name)                                                                        \
    if (!Find(gl.member, lookup, name)) result.missingFrameBuffer.push_back(name);
    // missingFrameBuffer keeps this order, and a name appears at most once because each name is
    // probed once.
    BRIGHTLOOM_GL_FRAMEBUFFER(BindFramebuffer, "glBindFramebufferEXT")
    BRIGHTLOOM_GL_FRAMEBUFFER(GenFramebuffers, "glGenFramebuffersEXT")
    BRIGHTLOOM_GL_FRAMEBUFFER(FramebufferTexture2D, "glFramebufferTexture2DEXT")
    BRIGHTLOOM_GL_FRAMEBUFFER(FramebufferRenderbuffer, "glFramebufferRenderbufferEXT")
    BRIGHTLOOM_GL_FRAMEBUFFER(CheckFramebufferStatus, "glCheckFramebufferStatusEXT")
    BRIGHTLOOM_GL_FRAMEBUFFER(DeleteFramebuffers, "glDeleteFramebuffersEXT")
    BRIGHTLOOM_GL_FRAMEBUFFER(BindRenderbuffer, "glBindRenderbufferEXT")
    BRIGHTLOOM_GL_FRAMEBUFFER(DeleteRenderbuffers, "glDeleteRenderbuffersEXT")
    BRIGHTLOOM_GL_FRAMEBUFFER(GenRenderbuffers, "glGenRenderbuffersEXT")
    BRIGHTLOOM_GL_FRAMEBUFFER(RenderbufferStorage, "glRenderbufferStorageEXT")
#undef BRIGHTLOOM_GL_FRAMEBUFFER

    // The first missing one ends the lookup: the renderer cannot run without any of them.
#define BRIGHTLOOM_GL_REQUIRED(member, reported, lookedUp, fallback)                                                   \
    if (!Find(gl.member, lookup, lookedUp, fallback))                                                                  \
    {                                                                                                                  \
        result.missingRequired = reported;                                                                             \
        return result;                                                                                                 \
    }
    BRIGHTLOOM_GL_REQUIRED(CreateShader, "glCreateShader", "glCreateShader", nullptr)
    BRIGHTLOOM_GL_REQUIRED(ShaderSource, "glShaderSource", "glShaderSourceARB", nullptr)
    BRIGHTLOOM_GL_REQUIRED(CompileShader, "glCompileShader", "glCompileShaderARB", nullptr)
    BRIGHTLOOM_GL_REQUIRED(GetShaderiv, "glGetShaderiv", "glGetShaderiv", nullptr)
    BRIGHTLOOM_GL_REQUIRED(DeleteShader, "glDeleteShader", "glDeleteShader", nullptr)
    BRIGHTLOOM_GL_REQUIRED(AttachShader, "glAttachShader", "glAttachShader", nullptr)
    BRIGHTLOOM_GL_REQUIRED(BindAttribLocation, "glBindAttribLocation", "glBindAttribLocation", nullptr)
    BRIGHTLOOM_GL_REQUIRED(LinkProgram, "glLinkProgram", "glLinkProgramARB", nullptr)
    BRIGHTLOOM_GL_REQUIRED(GetProgramiv, "glGetProgramiv", "glGetProgramiv", nullptr)
    BRIGHTLOOM_GL_REQUIRED(GetUniformLocation, "glGetUniformLocation", "glGetUniformLocation", nullptr)
    BRIGHTLOOM_GL_REQUIRED(DisableVertexAttribArray, "glDisableVertexAttribArray", "glDisableVertexAttribArray",
                           nullptr)
    BRIGHTLOOM_GL_REQUIRED(EnableVertexAttribArray, "glEnableVertexAttribArray", "glEnableVertexAttribArray", nullptr)
    BRIGHTLOOM_GL_REQUIRED(VertexAttribPointer, "glVertexAttribPointer", "glVertexAttribPointer", nullptr)
    BRIGHTLOOM_GL_REQUIRED(VertexAttrib4fv, "glVertexAttrib4fv", "glVertexAttrib4fv", nullptr)
    BRIGHTLOOM_GL_REQUIRED(CreateProgram, "glCreateProgram", "glCreateProgram", nullptr)
    BRIGHTLOOM_GL_REQUIRED(DeleteProgram, "glDeleteProgram", "glDeleteProgram", nullptr)
    BRIGHTLOOM_GL_REQUIRED(UseProgram, "glUseProgram", "glUseProgram", nullptr)
    BRIGHTLOOM_GL_REQUIRED(UniformMatrix2fv, "glUniformMatrix2fv", "glUniformMatrix2fv", nullptr)
    BRIGHTLOOM_GL_REQUIRED(UniformMatrix3fv, "glUniformMatrix3fv", "glUniformMatrix3fv", nullptr)
    BRIGHTLOOM_GL_REQUIRED(UniformMatrix4fv, "glUniformMatrix4fv", "glUniformMatrix4fv", nullptr)
    BRIGHTLOOM_GL_REQUIRED(Uniform1i, "glUniform1i", "glUniform1i", nullptr)
    BRIGHTLOOM_GL_REQUIRED(Uniform1f, "glUniform1f", "glUniform1f", nullptr)
    BRIGHTLOOM_GL_REQUIRED(Uniform2f, "glUniform2f", "glUniform2f", nullptr)
    BRIGHTLOOM_GL_REQUIRED(Uniform3f, "glUniform3f", "glUniform3f", nullptr)
    BRIGHTLOOM_GL_REQUIRED(Uniform4f, "glUniform4f", "glUniform4f", nullptr)
    BRIGHTLOOM_GL_REQUIRED(Uniform1fv, "glUniform1fv", "glUniform1fv", nullptr)
    BRIGHTLOOM_GL_REQUIRED(Uniform2fv, "glUniform2fv", "glUniform2fv", nullptr)
    BRIGHTLOOM_GL_REQUIRED(Uniform3fv, "glUniform3fv", "glUniform3fv", nullptr)
    BRIGHTLOOM_GL_REQUIRED(Uniform4fv, "glUniform4fv", "glUniform4fv", nullptr)
    BRIGHTLOOM_GL_REQUIRED(GetShaderInfoLog, "glGetShaderInfoLog", "glGetShaderInfoLog", nullptr)
    BRIGHTLOOM_GL_REQUIRED(GetProgramInfoLog, "glGetProgramInfoLog", "glGetProgramInfoLog", nullptr)
    BRIGHTLOOM_GL_REQUIRED(GetActiveUniform, "glGetActiveUniform", "glGetActiveUniform", nullptr)
    BRIGHTLOOM_GL_REQUIRED(GetActiveAttrib, "glGetActiveAttrib", "glGetActiveAttrib", nullptr)
    BRIGHTLOOM_GL_REQUIRED(GetAttribLocation, "glGetAttribLocation", "glGetAttribLocation", nullptr)
    BRIGHTLOOM_GL_REQUIRED(GenBuffers, "glGenBuffers", "glGenBuffers", nullptr)
    BRIGHTLOOM_GL_REQUIRED(BindBuffer, "glBindBuffer", "glBindBuffer", nullptr)
    BRIGHTLOOM_GL_REQUIRED(BufferData, "glBufferData", "glBufferData", nullptr)
    BRIGHTLOOM_GL_REQUIRED(BufferSubData, "glBufferSubData", "glBufferSubData", nullptr)
    BRIGHTLOOM_GL_REQUIRED(DeleteBuffers, "glDeleteBuffers", "glDeleteBuffers", nullptr)
    BRIGHTLOOM_GL_REQUIRED(ActiveTexture, "glActiveTexture", "glActiveTexture", nullptr)
    // The extension's name is all capitals; a mixed-case spelling would never be found.
    BRIGHTLOOM_GL_REQUIRED(BlendFuncSeparate, "glBlendFuncSeparate", "glBlendFuncSeparate", "glBlendFuncSeparateEXT")
#undef BRIGHTLOOM_GL_REQUIRED

    return result;
}

} // namespace Orv
