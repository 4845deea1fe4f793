/*
 * Picks and starts the renderer for a render mode, using a back-end factory that is registered at
 * run time rather than called directly. SelectRenderer only creates a renderer and runs Init.
 * SetupRendererWindow or StartExternalOpenGL2 then run SetupWindow and then Setup. On any failure
 * they delete the renderer, so the caller ends up with either a fully set-up renderer or null.
 */
#include "renderer_selection.h"

#include "common/source/base/error_report.h"
#include "platform/platform.h"

namespace Orv
{

namespace
{
// Stays null until RegisterOpenGL2Factory sets it; while it is null, StartOpenGL2 returns null.
RendererFactory g_pOpenGL2Factory = nullptr;

// There is no Vulkan back end in this engine; mode 0 falls through to OpenGL 2.
Renderer* CreateVulkanRenderer() { return nullptr; }

Renderer* StartOpenGL2()
{
    // Runs before the factory is read, so any registration it makes is seen on the next line.
    Platform::RegisterGraphicsBackEnds();
    Renderer* renderer = g_pOpenGL2Factory ? g_pOpenGL2Factory() : nullptr;
    // A back end whose Init fails is deleted here, so callers get null rather than a renderer that
    // is only half started.
    if (renderer && renderer->Init() != 0)
    {
        delete renderer;
        renderer = nullptr;
    }
    return renderer;
}
} // namespace

void RegisterOpenGL2Factory(RendererFactory factory) { g_pOpenGL2Factory = factory; }

Renderer* SelectRenderer(int renderMode)
{
    switch (renderMode)
    {
    case 0:
    {
        Renderer* renderer = nullptr;
        // The previous error mode is saved and put back whatever CreateVulkanRenderer returns, so
        // mode 1 applies only to the Vulkan attempt.
        int previousMode = GetErrorMode();
        SetErrorModeInternal(1);
        renderer = CreateVulkanRenderer();
        SetErrorModeInternal(previousMode);
        if (renderer)
        {
            LogMessage("Info", __FILE__, __LINE__, "Using Vulkan");
            return renderer;
        }
        renderer = StartOpenGL2();
        if (!renderer)
        {
            LogMessage("Error", __FILE__, __LINE__, "No supported renderer found");
            return nullptr;
        }
        LogMessage("Info", __FILE__, __LINE__, "Using OpenGL2");
        return renderer;
    }
    // Mode 1 asks for Vulkan alone, with no fallback to OpenGL 2.
    case 1:
    {
        Renderer* renderer = CreateVulkanRenderer();
        if (!renderer) ReportError("Failed to initialise Vulkan");
        return renderer;
    }
    case 2:
    {
        Renderer* renderer = StartOpenGL2();
        if (!renderer)
        {
            ReportError("Failed to initialise OpenGL2");
            return nullptr;
        }
        LogMessage("Info", __FILE__, __LINE__, "Using OpenGL2");
        return renderer;
    }
    default:
        ReportError("Unknown render mode parameter");
        return nullptr;
    }
}

Renderer* SetupRendererWindow(Renderer* renderer, void* window, uint32_t width, uint32_t height)
{
    // On failure the renderer is deleted, so the caller must drop its own pointer and use only the
    // returned one. Setup runs only after the window succeeded.
    if (renderer->SetupWindow(nullptr, window, width, height) != 0)
    {
        delete renderer;
        ReportError("Failed to setup renderer window");
        return nullptr;
    }
    if (renderer->Setup() != 0)
    {
        delete renderer;
        ReportError("Failed to setup renderer");
        return nullptr;
    }
    return renderer;
}

Renderer* StartExternalOpenGL2(uint32_t width, uint32_t height)
{
    Renderer* renderer = StartOpenGL2();
    if (!renderer)
    {
        ReportError("Failed to initialise renderer");
        return nullptr;
    }
    // Without a window the back end creates no context; it draws on the one the host made current.
    if (renderer->SetupWindow(nullptr, nullptr, width, height) != 0 || renderer->Setup() != 0)
    {
        // The || short-circuits, so Setup runs only when SetupWindow returned 0.
        delete renderer;
        ReportError("Failed to setup renderer");
        return nullptr;
    }
    return renderer;
}

} // namespace Orv
