// OpenGL2Renderer: context, set-up, frames, clears and read-back.
#include "opengl2_objects.h"

#include "common/source/base/error_report.h"
#include "common/source/core/engine_context.h"
#include "common/source/display/display.h"
#include "platform/platform.h"
#include <brightloom/engine.h>

#include <cstdlib>
#include <cstring>

namespace Orv
{

// A null lookup falls back to the platform's GL address lookup. The lookup is only used later, by
// Setup.
OpenGL2Renderer::OpenGL2Renderer(GLLookup lookup) : m_Lookup(lookup ? lookup : &Platform::GetGLProcAddress) {}

OpenGL2Renderer::~OpenGL2Renderer() { ReleaseWindow(); }

// Init only fills in the capability values and always reports 0.
int OpenGL2Renderer::Init()
{
    SetOpenGL2Capabilities();
    return 0;
}

// The size is stored before the window check, so a host-managed context still gets the size passed
// in.
int OpenGL2Renderer::SetupWindow(void*, void* window, uint32_t width, uint32_t height)
{
    m_Caps.surfaceWidth = width;
    m_Caps.surfaceHeight = height;
    // No window: a host made its own context current and presents it itself.
    if (!window) return 0;

    // surface is read after the call as the kind of surface obtained. A multisampled surface
    // records 4 samples, and a plain fallback records 0 and logs a warning.
    Platform::GLSurface surface = Platform::GLSurface::PlainFallback;
    void* context = Platform::CreateGLContext(window, surface);
    if (!context)
    {
        ReportError("Make Current Failed");
        // On failure, 2 is returned and the window and context are not recorded, so ReleaseWindow
        // has nothing to delete.
        return 2;
    }
    if (surface == Platform::GLSurface::PlainFallback) ReportWarning("Multisample Choose Format Failed");
    m_Caps.surfaceSamples = surface == Platform::GLSurface::Multisampled ? 4 : 0;
    m_pWindow = window;
    m_pContext = context;
    // A zero width or height makes the drawable's actual size replace both values.
    if (width == 0 || height == 0)
    {
        int drawableWidth = 0, drawableHeight = 0;
        Platform::GetGLDrawableSize(window, drawableWidth, drawableHeight);
        m_Caps.surfaceWidth = static_cast<uint32_t>(drawableWidth);
        m_Caps.surfaceHeight = static_cast<uint32_t>(drawableHeight);
    }
    return 0;
}

// Only the stored size changes here. The viewport is set separately through SetViewport.
int OpenGL2Renderer::ResizeWindow(void*, void*, uint32_t width, uint32_t height)
{
    m_Caps.surfaceWidth = width;
    m_Caps.surfaceHeight = height;
    return 0;
}

int OpenGL2Renderer::Setup()
{
    GL2LoadResult loaded = LoadGL2Functions(m_GL, m_Lookup);
    // Each missing frame-buffer name gets its own message, and setup continues.
    for (const char* name : loaded.missingFrameBuffer)
    {
        cString text("Failed to get OpenGL extension ");
        text.Append(name);
        Engine::Message(text.GetStr());
    }
    if (loaded.missingRequired)
    {
        cString text("Failed to load OpenGL extension ");
        text.Append(loaded.missingRequired);
        Engine::Message(text.GetStr());
        Engine::Message("Your graphics card does not support one or more OpenGL features required by this program. "
                        "Please check if there are any driver updates available for your card.");
        // A missing required entry ends the process with status 0. Every later step calls through
        // the table and relies on it being filled.
        std::exit(0);
    }

    GLint value = 0;
    m_GL.GetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    m_Caps.maxTextureSize = static_cast<uint32_t>(value);
    m_GL.GetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &value);
    // The limits come as float components, and four make one vector. For example, 1024 components
    // give 256 vectors.
    m_Caps.maxVertexUniformVectors = static_cast<uint32_t>(value) / 4;
    m_GL.GetIntegerv(GL_MAX_FRAGMENT_UNIFORM_COMPONENTS, &value);
    m_Caps.maxFragmentUniformVectors = static_cast<uint32_t>(value) / 4;
    m_GL.GetIntegerv(GL_MAX_VARYING_FLOATS, &value);
    m_Caps.maxVaryingFloats = static_cast<uint32_t>(value);

    // Resetting must follow the load, because it calls GetIntegerv and DisableVertexAttribArray
    // through the table.
    ResetStateCache();
    // An alignment of 1 means pixel rows are read and uploaded with no padding at any width.
    m_GL.PixelStorei(GL_PACK_ALIGNMENT, 1);
    m_GL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m_GL.ClearColor(0, 0, 0, 0);
    // Inverted depth clears to 0, the far end of the mirrored range.
    m_GL.ClearDepth(m_Caps.invertedDepth ? 0.0 : 1.0);

    // The window shows a cleared first frame rather than whatever the driver left in it.
    const float* clear = GetDisplay().clearColor;
    // Clearing again after the present also leaves the buffer for the next frame holding the clear
    // colour.
    ClearRenderTarget(clear[0], clear[1], clear[2], 0);
    PresentFrame(this);
    ClearRenderTarget(clear[0], clear[1], clear[2], 0);
    return 0;
}

int OpenGL2Renderer::Present()
{
    // Errors queue up one flag each; out of memory can hide behind another.
    bool outOfMemory = false;
    for (int i = 0; i < 16; i++)
    {
        // A null GetError, as before Setup has run, counts as no error and ends the loop at once.
        GLenum error = m_GL.GetError ? m_GL.GetError() : GL_NO_ERROR;
        if (error == GL_NO_ERROR) break;
        // At most 16 queued errors are drained. Out of memory is noticed wherever it appears among
        // them.
        if (error == GL_OUT_OF_MEMORY) outOfMemory = true;
    }
    if (outOfMemory)
    {
        ReportError("Ran out of GPU memory, try using smaller or fewer images");
        // The throw happens before SwapGLBuffers, so this frame is never shown.
        throw 1;
    }
    Platform::SwapGLBuffers(m_pWindow);
    return 0;
}

void OpenGL2Renderer::ReleaseWindow()
{
    // Nulling both members makes a second call, such as from the destructor, delete nothing.
    if (m_pContext) Platform::DeleteGLContext(m_pContext);
    m_pContext = nullptr;
    m_pWindow = nullptr;
}

void OpenGL2Renderer::ResetStateCache()
{
    for (uint32_t& name : m_BoundTextures) name = 0;
    m_iActiveUnit = 255;
    m_iCurrentArrayBuffer = 0;
    m_iCurrentIndexBuffer = 0;
    m_iCurrentProgram = 0;
    m_bAttributesValid = false;
    m_pBoundShader = nullptr;
    m_pBoundLayout = nullptr;
    m_fDepthBias = m_fDepthRangeNear = m_fDepthRangeFar = -1;
    m_iBlendSource = m_iBlendDestination = m_iDepthFunction = kUnknown;
    m_iScissorOn = kUnknown;
    for (int16_t& value : m_AppliedScissor) value = -1;
    m_iCullMode = m_iFrontFace = m_iDepthTest = m_iDepthClamp = m_iDepthWrite = kUnknown;
    m_iStencilOn = m_iBlendOn = m_iPolygonOffset = kUnknown;
    // Which arrays are enabled is unknown too; switch them all off so the next draw knows.
    if (m_GL.DisableVertexAttribArray)
    {
        GLint locations = 0;
        m_GL.GetIntegerv(GL_MAX_VERTEX_ATTRIBS, &locations);
        // At most 32 locations are switched off, even when the driver reports more.
        // m_iEnabledAttributes is then reset to match.
        for (GLint location = 0; location < locations && location < 32; location++)
            m_GL.DisableVertexAttribArray(static_cast<GLuint>(location));
    }
    m_iEnabledAttributes = 0;
}

void OpenGL2Renderer::SetVSync(int interval) { Platform::SetGLSwapInterval(interval); }

// The rectangle is only stored here and is applied at the next BindPipeline whose state has no
// scissor of its own. Values above 32767 wrap in int16 and come back through ApplyScissor's uint16
// cast. For example, 40000 is stored as -25536 and sent as 40000.
void OpenGL2Renderer::SetGlobalScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    m_GlobalScissor[0] = static_cast<int16_t>(x);
    m_GlobalScissor[1] = static_cast<int16_t>(y);
    m_GlobalScissor[2] = static_cast<int16_t>(width);
    m_GlobalScissor[3] = static_cast<int16_t>(height);
}

void OpenGL2Renderer::SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    m_GL.Viewport(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
                  static_cast<GLsizei>(height));
}

void OpenGL2Renderer::ClearRenderTarget(float red, float green, float blue, float alpha)
{
    // glClear obeys the depth mask and the scissor box. Forcing depth write on and the scissor
    // off, through the caches, makes the clear cover the whole target.
    ApplyDepthWrite(true);
    SetEnabled(m_iScissorOn, GL_SCISSOR_TEST, false);
    m_GL.ClearColor(red, green, blue, alpha);
    m_GL.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void OpenGL2Renderer::ClearDepthBuffer()
{
    ApplyDepthWrite(true);
    SetEnabled(m_iScissorOn, GL_SCISSOR_TEST, false);
    m_GL.Clear(GL_DEPTH_BUFFER_BIT);
}

// Only mode 1 enables multisampling. Every other value disables it.
void OpenGL2Renderer::SetAntialiasMode(int mode)
{
    if (mode == 1)
        m_GL.Enable(GL_MULTISAMPLE);
    else
        m_GL.Disable(GL_MULTISAMPLE);
}

// The buffer is allocated with new[] and handed to the caller through pixels. A zero width or
// height still allocates one byte. Nothing is allocated when pixels is null.
void OpenGL2Renderer::GetScreenPixels(uint8_t** pixels, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    if (!pixels) return;
    size_t rowBytes = static_cast<size_t>(width) * 4;
    size_t bytes = rowBytes * height;
    uint8_t* buffer = new uint8_t[bytes ? bytes : 1];
    m_GL.ReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
                    static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    // The API hands the bottom row first.
    for (uint32_t top = 0, bottom = height ? height - 1 : 0; top < bottom; top++, bottom--)
    {
        // Row pairs are swapped from the outside in. For example, a height of 4 swaps rows 0 with
        // 3 and 1 with 2, and a height of 1 swaps nothing.
        uint8_t* a = buffer + rowBytes * top;
        uint8_t* b = buffer + rowBytes * bottom;
        for (size_t i = 0; i < rowBytes; i++) std::swap(a[i], b[i]);
    }
    *pixels = buffer;
}

// The name is turned into a location, and the uniform entry with the same location gives the index
// into uploads. The result is 0 with no program, no GetUniformLocation, or no matching entry.
uint32_t OpenGL2Renderer::GetUniformUploads(const OrvShader* shader, const char* name) const
{
    const GL2Program* program = ProgramOf(shader);
    if (!program || !m_GL.GetUniformLocation) return 0;
    GLint location = m_GL.GetUniformLocation(program->program, name);
    for (size_t i = 0; i < program->uniforms.size(); i++)
        if (program->uniforms[i].location == location) return program->uploads[i];
    return 0;
}

// A null texture gives 0. Otherwise the GL texture name is returned as stored.
uint32_t OpenGL2Renderer::GetTextureName(const RendererTexture* texture) const
{
    return texture ? AsGL2(texture)->name : 0;
}

} // namespace Orv
