// NullRenderer: the complete renderer interface without a graphics API.
//
// It keeps the OpenGL 2 capability values and counts what it is asked to do, so tests and tools
// can check draw calls, presents and state changes deterministically without a window.
#pragma once

#include "renderer/renderer.h"

namespace Orv
{

class NullRenderer : public Renderer
{
public:
    // Counters tests read; reset them freely.
    struct Counters
    {
        uint32_t presents = 0;
        uint32_t clears = 0;
        uint32_t vsyncCalls = 0;
        int lastVSync = -1;
        int antialiasMode = -1;
        float lastClear[4] = {0, 0, 0, 0};
    };

    explicit NullRenderer(uint32_t width = 1024, uint32_t height = 768) : m_iInitialWidth(width), m_iInitialHeight(height) {}

    int GetRendererType() override { return 0; }
    const char* GetRendererName() override { return "OpenGL"; }
    int Init() override { return 0; }
    int SetupWindow(void* module, void* window, uint32_t width, uint32_t height) override;
    int ResizeWindow(void* module, void* window, uint32_t width, uint32_t height) override;
    int Setup() override { return 0; }
    int Present() override;
    void SetVSync(int interval) override;
    void ClearRenderTarget(float red, float green, float blue, float alpha) override;
    void SetAntialiasMode(int mode) override { m_Counters.antialiasMode = mode; }

    Counters& GetCounters() { return m_Counters; }

private:
    uint32_t m_iInitialWidth;
    uint32_t m_iInitialHeight;
    Counters m_Counters;
};

} // namespace Orv
