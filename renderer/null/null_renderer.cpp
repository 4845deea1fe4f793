#include "null_renderer.h"

namespace Orv
{

int NullRenderer::SetupWindow(void*, void*, uint32_t width, uint32_t height)
{
    // Without a window there is no client size to take; keep the size the test asked for.
    m_iSurfaceWidth = width ? width : m_iInitialWidth;
    m_iSurfaceHeight = height ? height : m_iInitialHeight;
    return 0;
}

int NullRenderer::ResizeWindow(void*, void*, uint32_t width, uint32_t height)
{
    m_iSurfaceWidth = width;
    m_iSurfaceHeight = height;
    return 0;
}

int NullRenderer::Present()
{
    m_Counters.presents++;
    return 0;
}

void NullRenderer::SetVSync(int interval)
{
    m_Counters.vsyncCalls++;
    m_Counters.lastVSync = interval;
}

void NullRenderer::ClearRenderTarget(float red, float green, float blue, float alpha)
{
    m_Counters.clears++;
    m_Counters.lastClear[0] = red;
    m_Counters.lastClear[1] = green;
    m_Counters.lastClear[2] = blue;
    m_Counters.lastClear[3] = alpha;
}

} // namespace Orv
