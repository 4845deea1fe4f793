// Engine-wide state of the frame cycle itself; families reach the running engine through
// engine_context.h instead.
#pragma once

#include "engine_context.h"

namespace Orv
{

struct FrameCycleState
{
    float frameTime = 0.016f;
    double previousFrameStamp = 0;
    double lastFrameEnd = 0;
    float smoothedFPS = 0;
    float targetFrameTime = 1.0f / 60.0f;
    int holdMode = 0; // 0 sleep then spin, 1 spin only, 2 no holding (vertical sync paces)
    bool externalPresent = false;
    void (*hostPresent)(void*) = nullptr;
    void* hostData = nullptr;
    bool screenCleared = false;
    int global3DDepth = 5000;

    float updateTime = 0;
    float drawing2DTime = 0;
    float presentTime = 0;
};

FrameCycleState& GetFrameCycle();

// Resets every family, deletes the renderer and returns the frame cycle, the clock, the error
// report and the shell to their state before InitGraphics, so one process can start the engine
// many times.
void ResetEngineState();

} // namespace Orv
