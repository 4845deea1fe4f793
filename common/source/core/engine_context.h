// The running engine as its families see it: the renderer, the window it draws in, and the few
// flags that a family sets for the frame cycle or reads from it.
#pragma once

namespace Orv
{

class Renderer;

struct EngineContext
{
    Renderer* renderer = nullptr; // null in render mode 3 and after a failed start
    void* window = nullptr;       // the window the renderer draws in; null without one
    bool fullscreen = false;      // set and cleared by the window's size changes
    bool vsyncRequested = false;  // the last SetVSync asked for it; a fullscreen change asks again
    bool resumed = false;         // the window came back from the background since the last Swap
    float physicsTime = 0;        // the last physics step's profiling time
};

EngineContext& GetEngineContext();
inline Renderer* GetRenderer() { return GetEngineContext().renderer; }

// Shows the finished back buffer: through the host's callback when the engine was started on a
// host's context, else with the renderer's Present.
void PresentFrame(Renderer* renderer);

} // namespace Orv
