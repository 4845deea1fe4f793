// Renderer: the one interface all drawing goes through.
//
// The engine core never calls a graphics API; it asks the active renderer. Exactly one exists at a
// time, owned by the engine from initialisation on. Back ends: OpenGL2Renderer (renderer/opengl2)
// and NullRenderer (renderer/null, no graphics API, counts what it is asked to do).
#pragma once

#include <cstdint>

namespace Orv
{

class Renderer
{
public:
    virtual ~Renderer() = default;

    // identity
    virtual int GetRendererType() = 0;          // 0 OpenGL 2, 2 Vulkan
    virtual const char* GetRendererName() = 0;  // "OpenGL" or "Vulkan"

    // set-up; 0 is success
    virtual int Init() = 0;
    virtual int SetupWindow(void* module, void* window, uint32_t width, uint32_t height) = 0;
    virtual int ResizeWindow(void* module, void* window, uint32_t width, uint32_t height) = 0;
    virtual int Setup() = 0;

    // frame
    virtual int Present() = 0;
    virtual void SetVSync(int interval) = 0;
    virtual void ClearRenderTarget(float red, float green, float blue, float alpha) = 0;
    virtual void SetAntialiasMode(int mode) = 0;

    uint32_t GetSurfaceWidth() const { return m_iSurfaceWidth; }
    uint32_t GetSurfaceHeight() const { return m_iSurfaceHeight; }

protected:
    uint32_t m_iSurfaceWidth = 0;
    uint32_t m_iSurfaceHeight = 0;
};

} // namespace Orv
