// The OpenGL entry points the OpenGL 2 back end calls, all looked up at run time by name.
//
// Nothing here links against a GL library: the platform hands over the driver's entry points by
// name, so a program that cannot get OpenGL still starts and reports it.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

namespace Orv
{

struct GL2Functions
{
    // OpenGL 1.1, present in every driver.
    decltype(&::glGetError) GetError = nullptr;
    decltype(&::glGetIntegerv) GetIntegerv = nullptr;
    decltype(&::glEnable) Enable = nullptr;
    decltype(&::glDisable) Disable = nullptr;
    decltype(&::glClear) Clear = nullptr;
    decltype(&::glClearColor) ClearColor = nullptr;
    decltype(&::glClearDepth) ClearDepth = nullptr;
    decltype(&::glClearStencil) ClearStencil = nullptr;
    decltype(&::glViewport) Viewport = nullptr;
    decltype(&::glScissor) Scissor = nullptr;
    decltype(&::glDepthMask) DepthMask = nullptr;
    decltype(&::glDepthFunc) DepthFunc = nullptr;
    decltype(&::glDepthRange) DepthRange = nullptr;
    decltype(&::glPolygonOffset) PolygonOffset = nullptr;
    decltype(&::glCullFace) CullFace = nullptr;
    decltype(&::glFrontFace) FrontFace = nullptr;
    decltype(&::glPixelStorei) PixelStorei = nullptr;
    decltype(&::glReadPixels) ReadPixels = nullptr;
    decltype(&::glReadBuffer) ReadBuffer = nullptr;
    decltype(&::glDrawBuffer) DrawBuffer = nullptr;
    decltype(&::glGenTextures) GenTextures = nullptr;
    decltype(&::glDeleteTextures) DeleteTextures = nullptr;
    decltype(&::glBindTexture) BindTexture = nullptr;
    decltype(&::glTexImage2D) TexImage2D = nullptr;
    decltype(&::glTexSubImage2D) TexSubImage2D = nullptr;
    decltype(&::glTexParameteri) TexParameteri = nullptr;
    decltype(&::glGetTexImage) GetTexImage = nullptr;
    decltype(&::glDrawArrays) DrawArrays = nullptr;
    decltype(&::glDrawElements) DrawElements = nullptr;

    // Optional.
    PFNGLGENERATEMIPMAPPROC GenerateMipmap = nullptr; // else automatic mipmap generation

    // Frame-buffer extension: render-to-image fails without it, nothing else does.
    PFNGLBINDFRAMEBUFFEREXTPROC BindFramebuffer = nullptr;
    PFNGLGENFRAMEBUFFERSEXTPROC GenFramebuffers = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC FramebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC CheckFramebufferStatus = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC DeleteFramebuffers = nullptr;
    PFNGLBINDRENDERBUFFEREXTPROC BindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSEXTPROC DeleteRenderbuffers = nullptr;
    PFNGLGENRENDERBUFFERSEXTPROC GenRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEEXTPROC RenderbufferStorage = nullptr;

    // Required: shaders, buffers, texture units, separate blending.
    PFNGLCREATESHADERPROC CreateShader = nullptr;
    PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
    PFNGLCOMPILESHADERPROC CompileShader = nullptr;
    PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
    PFNGLDELETESHADERPROC DeleteShader = nullptr;
    PFNGLATTACHSHADERPROC AttachShader = nullptr;
    PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation = nullptr;
    PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
    PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
    PFNGLVERTEXATTRIB4FVPROC VertexAttrib4fv = nullptr;
    PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
    PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
    PFNGLUSEPROGRAMPROC UseProgram = nullptr;
    PFNGLUNIFORMMATRIX2FVPROC UniformMatrix2fv = nullptr;
    PFNGLUNIFORMMATRIX3FVPROC UniformMatrix3fv = nullptr;
    PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv = nullptr;
    PFNGLUNIFORM1IPROC Uniform1i = nullptr;
    PFNGLUNIFORM1FPROC Uniform1f = nullptr;
    PFNGLUNIFORM2FPROC Uniform2f = nullptr;
    PFNGLUNIFORM3FPROC Uniform3f = nullptr;
    PFNGLUNIFORM4FPROC Uniform4f = nullptr;
    PFNGLUNIFORM1FVPROC Uniform1fv = nullptr;
    PFNGLUNIFORM2FVPROC Uniform2fv = nullptr;
    PFNGLUNIFORM3FVPROC Uniform3fv = nullptr;
    PFNGLUNIFORM4FVPROC Uniform4fv = nullptr;
    PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
    PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog = nullptr;
    PFNGLGETACTIVEUNIFORMPROC GetActiveUniform = nullptr;
    PFNGLGETACTIVEATTRIBPROC GetActiveAttrib = nullptr;
    PFNGLGETATTRIBLOCATIONPROC GetAttribLocation = nullptr;
    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;
    PFNGLBUFFERSUBDATAPROC BufferSubData = nullptr;
    PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate = nullptr;
};

// Finds an entry point by name; null when the driver has none.
using GLLookup = void* (*)(const char* name);

struct GL2LoadResult
{
    std::vector<const char*> missingFrameBuffer; // names to report, in lookup order
    const char* missingRequired = nullptr;       // the first missing required one, which ends the lookup
};

// Looks everything up in a fixed order: the OpenGL 1.1 base, the optional ones, the frame-buffer
// extension, then the required ones. Names reported are the core names, even where an older
// name is the one looked up.
GL2LoadResult LoadGL2Functions(GL2Functions& gl, GLLookup lookup);

} // namespace Orv
