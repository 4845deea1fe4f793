// The window procedure: each raw window event from the platform goes to the families that take
// events (input, the window's own state), then becomes a display update, a frame or a quit request.
#include "engine_context.h"
#include "engine_families.h"
#include "renderer/renderer.h"
#include "shell.h"
#include <brightloom/engine.h>

namespace Orv
{

namespace
{

// A live resize can hold the message loop up, so the size change draws a frame of its own, unless
// one is already running (a size change made by the game's own frame).
void RunFrameForNewSize()
{
    ShellState& shell = GetShellState();
    if (!shell.engineInitialised || shell.insideFrame || Engine::IsCapturingImage() || !shell.app.loop) return;
    try
    {
        if (Renderer* renderer = GetRenderer()) renderer->BeginFrame();
        shell.insideFrame = true;
        shell.app.loop();
        shell.insideFrame = false;
    }
    catch (...)
    {
        ShowUncaughtException("(WM_SIZING) ");
        shell.quit = true;
    }
}

} // namespace

void HandleWindowEvent(const Platform::Event& event)
{
    SendEventToFamilies(event);
    switch (event.type)
    {
    case Platform::EventType::Close:
        Platform::PostQuit();
        break;
    case Platform::EventType::Resized:
        Engine::UpdateDeviceSize(0, 0);
        RunFrameForNewSize();
        break;
    default:
        break;
    }
}

} // namespace Orv
