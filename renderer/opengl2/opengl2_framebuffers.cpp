// OpenGL2Renderer: frame buffers (render targets) through the frame-buffer-object extension.
#include "opengl2_objects.h"

#include "common/source/base/error_report.h"

namespace Orv
{

namespace
{
// Reports the status by its name, or as a number when it is not one of the five listed, then
// always logs the CreateFrameBuffer error code; it is also called with
// GL_FRAMEBUFFER_UNSUPPORTED_EXT when the extension's entry points were not found.
void ReportIncomplete(GLenum status)
{
    switch (status)
    {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
        ReportError("GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT");
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
        ReportError("GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT");
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
        ReportError("GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER");
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
        ReportError("GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER");
        break;
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
        ReportError("GL_FRAMEBUFFER_UNSUPPORTED");
        break;
    default:
        ReportErrorF("Framebuffer error: %u", static_cast<unsigned>(status));
        break;
    }
    LogMessage("Error", __FILE__, __LINE__, "CreateFrameBuffer error: %d", kRendererFrameBufferIncomplete);
}
} // namespace

// An existing target in *handle is deleted first; the new object is stored in *handle before the
// GL calls, so even after an incomplete result the caller holds it and must delete it through
// DeleteFrameBuffer.
int OpenGL2Renderer::CreateFrameBuffer(RendererTexture* colorHandle, RendererTexture* depthHandle, int forceDepth,
                                       RendererFrameBuffer** handle)
{
    if (!handle) return kRendererNullHandle;
    if (*handle)
    {
        DeleteFrameBuffer(*handle);
        *handle = nullptr;
    }
    // Without these entry points nothing is created and *handle stays null.
    if (!m_GL.GenFramebuffers || !m_GL.CheckFramebufferStatus)
    {
        ReportIncomplete(GL_FRAMEBUFFER_UNSUPPORTED_EXT);
        return kRendererFrameBufferIncomplete;
    }

    auto* frameBuffer = new GL2FrameBuffer;
    frameBuffer->color = AsGL2(colorHandle);
    frameBuffer->depth = AsGL2(depthHandle);
    *handle = frameBuffer;
    m_GL.GenFramebuffers(1, &frameBuffer->name);
    // Bound directly, not through BindFrameBuffer, so m_pBoundFrameBuffer keeps naming the
    // engine's current target until it is restored below.
    m_GL.BindFramebuffer(GL_FRAMEBUFFER_EXT, frameBuffer->name);

    if (frameBuffer->color)
    {
        m_GL.FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, frameBuffer->color->name,
                                  0);
    }
    else
    {
        // A target with no colour image would otherwise count as incomplete for its draw and read
        // buffers; turning both off lets a depth-only target pass the check.
        m_GL.DrawBuffer(GL_NONE);
        m_GL.ReadBuffer(GL_NONE);
    }
    if (frameBuffer->depth)
    {
        m_GL.FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, frameBuffer->depth->name,
                                  0);
    }
    else if (forceDepth && frameBuffer->color)
    {
        // Asked-for depth with no depth image: a 24-bit depth renderbuffer sized to the colour
        // image, e.g. a 512 by 256 colour texture gets a 512 by 256 depth buffer.
        m_GL.GenRenderbuffers(1, &frameBuffer->depthRenderBuffer);
        m_GL.BindRenderbuffer(GL_RENDERBUFFER_EXT, frameBuffer->depthRenderBuffer);
        m_GL.RenderbufferStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24,
                                 static_cast<GLsizei>(frameBuffer->color->width),
                                 static_cast<GLsizei>(frameBuffer->color->height));
        m_GL.FramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                     frameBuffer->depthRenderBuffer);
        frameBuffer->flags |= 0x10000;
    }

    GLenum status = m_GL.CheckFramebufferStatus(GL_FRAMEBUFFER_EXT);
    // Back to the target the engine believes is bound, complete or not: drawing must never land
    // in a half-made target.
    m_GL.BindFramebuffer(GL_FRAMEBUFFER_EXT, m_pBoundFrameBuffer ? m_pBoundFrameBuffer->name : 0);
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT) return kRendererOk;
    ReportIncomplete(status);
    return kRendererFrameBufferIncomplete;
}

// Binds the default frame buffer first when this target is current, so m_pBoundFrameBuffer never
// points at freed memory; the attached textures are left alone and stay the caller's.
void OpenGL2Renderer::DeleteFrameBuffer(RendererFrameBuffer* handle)
{
    if (!handle) return;
    GL2FrameBuffer* frameBuffer = AsGL2(handle);
    if (m_pBoundFrameBuffer == frameBuffer) BindFrameBuffer(nullptr, nullptr);
    if (frameBuffer->name && m_GL.DeleteFramebuffers) m_GL.DeleteFramebuffers(1, &frameBuffer->name);
    if (frameBuffer->depthRenderBuffer && m_GL.DeleteRenderbuffers)
        m_GL.DeleteRenderbuffers(1, &frameBuffer->depthRenderBuffer);
    delete frameBuffer;
}

// The command buffer is ignored: GL binds immediately. Binding the current target again returns at
// once without touching GL.
int OpenGL2Renderer::BindFrameBuffer(void*, RendererFrameBuffer* handle)
{
    GL2FrameBuffer* frameBuffer = handle ? AsGL2(handle) : nullptr;
    if (frameBuffer == m_pBoundFrameBuffer) return kRendererOk;
    // With no entry point the bound target stays unchanged and the caller gets the null-handle
    // code.
    if (!m_GL.BindFramebuffer) return kRendererNullHandle;
    // What was drawn into a mipmapped image only reaches its smaller levels when they are made again.
    GL2FrameBuffer* leaving = m_pBoundFrameBuffer;
    if (leaving && leaving->color && (leaving->color->flags & GL2TextureFlags::kGeneratesMipmaps) &&
        m_GL.GenerateMipmap)
    {
        // Goes through BindForEdit because GenerateMipmap acts on the active unit's texture; unit
        // 0 ends up holding the colour image.
        BindForEdit(*leaving->color);
        m_GL.GenerateMipmap(GL_TEXTURE_2D);
    }
    // Null binds name 0, the window's own frame buffer.
    m_GL.BindFramebuffer(GL_FRAMEBUFFER_EXT, frameBuffer ? frameBuffer->name : 0);
    m_pBoundFrameBuffer = frameBuffer;
    return kRendererOk;
}

} // namespace Orv
