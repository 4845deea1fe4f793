// The [display] family of the facade: virtual resolution, aspect, device size, scissor, colours.
#include "common/source/base/error_report.h"
#include "common/source/core/engine_context.h"
#include "display.h"
#include "platform/platform.h"
#include "renderer/renderer.h"
#include <brightloom/engine.h>

namespace Orv
{

namespace
{

// Implements the display commands by writing the shared display state and then recomputing the
// mapping from it. Virtual resolution and aspect changes go through the helper, which recomputes
// the mapping before notifying listeners, so listeners read the new mapping. Device-size updates
// only recompute, and only when the device size actually changed; they never notify. Colours are
// stored as 0-1 floats for the frame clear, and the screen bounds read the band sizes of the last
// mapping.
void AfterVirtualAreaChange()
{
    ComputeDisplayMapping();
    NotifyVirtualAreaListeners();
}

// Maps a 0-255 channel to 0-1; for example, 51 gives 0.2.
float Channel(int value) { return static_cast<float>(value) / 255.0f; }

} // namespace

void Engine::SetVirtualResolution(int width, int height)
{
    DisplayState& display = GetDisplay();
    // Zero or negative sizes become 1, so the aspect division below never divides by zero.
    display.virtualWidth = width > 0 ? width : 1;
    display.virtualHeight = height > 0 ? height : 1;
    // The aspect is reset to the virtual area's own, so 1024 x 768 gives 1.333 with a stretch of
    // 1, and any fixed aspect is dropped.
    display.displayAspect = static_cast<float>(display.virtualWidth) / static_cast<float>(display.virtualHeight);
    display.stretch = 1.0f;
    AfterVirtualAreaChange();
}

void Engine::SetDisplayAspect(float aspect)
{
    // Without a renderer nothing is stored, not even the requested aspect.
    if (!GetRenderer()) return;
    DisplayState& display = GetDisplay();
    if (aspect == 0)
    {
        display.displayAspect = static_cast<float>(display.virtualWidth) / static_cast<float>(display.virtualHeight);
        display.aspectFollowsDevice = false;
    }
    else if (aspect < 0)
    {
        // With no device size yet, the old aspect stays but following is still switched on, so the
        // next device update supplies it.
        if (display.deviceWidth > 0 && display.deviceHeight > 0)
            display.displayAspect = static_cast<float>(display.deviceWidth) / static_cast<float>(display.deviceHeight);
        display.aspectFollowsDevice = true;
    }
    else
    {
        // A fixed aspect ends following the device; otherwise the next resize would undo it.
        display.displayAspect = aspect;
        display.aspectFollowsDevice = false;
    }
    // A shown aspect of 1.5 on a 100 x 100 virtual area gives a stretch of 1.5.
    display.stretch =
        display.displayAspect / (static_cast<float>(display.virtualWidth) / static_cast<float>(display.virtualHeight));
    AfterVirtualAreaChange();
}

float Engine::GetDisplayAspect() { return GetDisplay().displayAspect; }

void Engine::UpdateDeviceSize(uint32_t width, uint32_t height)
{
    DisplayState& display = GetDisplay();
    Renderer* renderer = GetRenderer();
    int oldDeviceWidth = display.deviceWidth, oldDeviceHeight = display.deviceHeight;
    int oldWindowWidth = display.windowWidth, oldWindowHeight = display.windowHeight;
    // Window and device pixels are taken to be the same size here.
    display.deviceWidth = display.windowWidth = static_cast<int>(width);
    display.deviceHeight = display.windowHeight = static_cast<int>(height);

    // A zero size means the caller doesn't know it, so the client size is read from the window and
    // the renderer is resized to match.
    if (width == 0 || height == 0)
    {
        int clientWidth = 0, clientHeight = 0;
        if (GetEngineContext().window) Platform::GetMainWindowClientSize(clientWidth, clientHeight);
        display.deviceWidth = display.windowWidth = clientWidth;
        display.deviceHeight = display.windowHeight = clientHeight;
        if (renderer && renderer->ResizeWindow(nullptr, GetEngineContext().window, static_cast<uint32_t>(clientWidth),
                                               static_cast<uint32_t>(clientHeight)) != 0)
            ReportError("Failed to resize renderer window");
    }

    // A minimised window has no client area; the picture keeps the size it had.
    if (display.deviceWidth <= 0 || display.deviceHeight <= 0)
    {
        display.deviceWidth = oldDeviceWidth;
        display.deviceHeight = oldDeviceHeight;
    }
    if (display.windowWidth <= 0 || display.windowHeight <= 0)
    {
        display.windowWidth = oldWindowWidth;
        display.windowHeight = oldWindowHeight;
    }

    if (renderer) renderer->WindowResized();
    // While drawing into an image, the target's size stands in for the device, so the resolution
    // constant is left alone.
    if (!display.imageTarget)
        GetEngineShaderConstants().resolution.SetVector2(static_cast<float>(display.deviceWidth),
                                                         static_cast<float>(display.deviceHeight));
    // A followed aspect is retaken from the device; for example, 1920 x 1080 gives 1.778, and on a
    // 100 x 100 area the stretch is also 1.778.
    if (display.aspectFollowsDevice && display.deviceWidth > 0 && display.deviceHeight > 0)
    {
        display.displayAspect = static_cast<float>(display.deviceWidth) / static_cast<float>(display.deviceHeight);
        display.stretch = display.displayAspect /
                          (static_cast<float>(display.virtualWidth) / static_cast<float>(display.virtualHeight));
    }
    // A change to the window size alone doesn't recompute the mapping.
    if (display.deviceWidth != oldDeviceWidth || display.deviceHeight != oldDeviceHeight) ComputeDisplayMapping();
}

void Engine::SetScissor(float x1, float y1, float x2, float y2) { SetDisplayScissor(x1, y1, x2, y2); }

void Engine::SetClearColor(int red, int green, int blue)
{
    DisplayState& display = GetDisplay();
    // The border tracks the clear colour only while the two are equal, so a separately set border
    // colour survives later clear colour changes.
    bool borderFollows = display.borderColor[0] == display.clearColor[0] &&
                         display.borderColor[1] == display.clearColor[1] &&
                         display.borderColor[2] == display.clearColor[2];
    display.clearColor[0] = Channel(red);
    display.clearColor[1] = Channel(green);
    display.clearColor[2] = Channel(blue);
    if (borderFollows)
        for (int i = 0; i < 3; i++) display.borderColor[i] = display.clearColor[i];
}

void Engine::SetBorderColor(int red, int green, int blue)
{
    DisplayState& display = GetDisplay();
    display.borderColor[0] = Channel(red);
    display.borderColor[1] = Channel(green);
    display.borderColor[2] = Channel(blue);
}

// The bounds widen the virtual area by the bands; for example, with a width of 100 and a borderX
// of 12.5, left is -12.5 and right is 112.5.
float Engine::GetScreenBoundsLeft() { return -GetDisplay().borderX; }
float Engine::GetScreenBoundsRight() { return static_cast<float>(GetDisplay().virtualWidth) + GetDisplay().borderX; }
float Engine::GetScreenBoundsTop() { return -GetDisplay().borderY; }
float Engine::GetScreenBoundsBottom() { return static_cast<float>(GetDisplay().virtualHeight) + GetDisplay().borderY; }
int Engine::GetVirtualWidth() { return GetDisplay().virtualWidth; }
int Engine::GetVirtualHeight() { return GetDisplay().virtualHeight; }
int Engine::GetDeviceWidth() { return GetDisplay().deviceWidth; }
int Engine::GetDeviceHeight() { return GetDisplay().deviceHeight; }

} // namespace Orv
