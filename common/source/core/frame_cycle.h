// Engine-wide state of the frame cycle, for the engine's own families (not for games).
#pragma once

#include <cstdint>

namespace Orv
{

class Renderer;

struct FrameCycleState
{
    float frameTime = 0.016f;
    double previousFrameStamp = 0;
    double lastFrameEnd = 0;
    float smoothedFPS = 0;
    float targetFrameTime = 1.0f / 60.0f;
    int holdMode = 0; // 0 sleep then spin, 1 spin only, 2 no holding (vertical sync paces)
    bool vsyncRequested = false;
    bool fullscreen = false;
    bool physicsStepped = false;
    bool externalPresent = false;
    void (*hostPresent)(void*) = nullptr;
    void* hostData = nullptr;
    bool screenCleared = false;
    bool resumed = false;
    int global3DDepth = 5000;

    float updateTime = 0;
    float physicsTime = 0;
    float drawing2DTime = 0;
    float drawing3DTime = 0;
    float presentTime = 0;

    void* window = nullptr;
    Renderer* renderer = nullptr;
};

FrameCycleState& GetFrameCycle();
inline Renderer* GetRenderer() { return GetFrameCycle().renderer; }

// Shows the finished back buffer: through the host's callback when the engine was started on a
// host's context, else with the renderer's Present.
void PresentFrame(Renderer* renderer);

} // namespace Orv

namespace Orv
{
// Resets every family, deletes the renderer and returns the frame cycle, the clock, the error
// report and the shell to their state before InitGraphics, so one process can start the engine
// many times.
void ResetEngineState();
} // namespace Orv
