// The engine's heart beat: start-up on a window, and the frame (Update, Render, Swap).
//
// Sections:
//   [state]     the frame-cycle state and the engine context the families see
//   [start-up]  InitGraphics, InitGraphicsOn, InitExternal
//   [frame]     Sync, Update, Render, Swap
//   [timing]    sync rate, vertical sync, clock queries, profiling times
#include "frame_cycle.h"

#include "common/source/base/error_report.h"
#include "common/source/base/random.h"
#include "engine_clock.h"
#include "engine_families.h"
#include "platform/platform.h"
#include "renderer/renderer.h"
#include "renderer/renderer_selection.h"
#include "renderer/shader_constants.h"
#include "shell.h"
#include <brightloom/engine.h>

#include <cmath>
#include <cstdlib>

namespace Orv
{

//-----------------------------------------------------------------------------
// [state]
//-----------------------------------------------------------------------------

FrameCycleState& GetFrameCycle()
{
    static FrameCycleState state;
    return state;
}

EngineContext& GetEngineContext()
{
    static EngineContext context;
    return context;
}

namespace
{

// Seconds since the last clock update, for the profiling times.
class PhaseTimer
{
public:
    PhaseTimer()
    {
        GetEngineClock().Update();
        m_dStart = GetEngineClock().seconds;
    }
    float Elapsed()
    {
        GetEngineClock().Update();
        return static_cast<float>(GetEngineClock().seconds - m_dStart);
    }

private:
    double m_dStart;
};

// The start every Init form shares, before any renderer is chosen: the families prepare (the
// default virtual resolution when drawing, the write folder, the sound system), the generators are
// seeded, the frame measurement begins and errors stop stopping the application.
void StartEngine(void* window, bool drawing)
{
    FrameCycleState& state = GetFrameCycle();
    GetEngineClock().Start();
    GetEngineContext().window = window;
    PrepareEngineFamilies(drawing);
    Platform::GetCounter();
    uint32_t seed = Platform::GetRandomSeed();
    SeedRandom(seed);
    srand(seed);
    cClock& clock = GetEngineClock();
    clock.Update();
    state.previousFrameStamp = clock.seconds;
    state.externalPresent = false;
    state.hostPresent = nullptr;
    state.hostData = nullptr;
    SetErrorModeInternal(1);
}

// The defaults of a new renderer: the shader constants and multisampling first, then every
// family in its order, then vertical sync, so a fresh engine runs with vertical sync until the
// game sets a sync rate.
void UseRenderer(Renderer* renderer)
{
    GetEngineContext().renderer = renderer;
    if (!renderer) return;
    InitEngineShaderConstants(renderer->GetCapabilities().deviceYPointsDown);
    renderer->SetAntialiasMode(0);
    StartEngineFamilies(*renderer);
    Engine::SetVSync(1);
}

Renderer* SetUpOnWindow(Renderer* renderer, void* window)
{
    int width = 0, height = 0;
    if (window) Platform::GetMainWindowClientSize(width, height);
    return SetupRendererWindow(renderer, window, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

} // namespace

//-----------------------------------------------------------------------------
// [start-up]
//-----------------------------------------------------------------------------

void Engine::InitGraphics(void* window, int renderMode, int)
{
    if (renderMode == 3)
    {
        StartEngine(nullptr, false);
        return;
    }
    // Selection happens after the start, so its failures are reported, not thrown.
    StartEngine(window, true);
    Renderer* renderer = SelectRenderer(renderMode);
    if (renderer) UseRenderer(SetUpOnWindow(renderer, window));
}

void Engine::InitGraphicsOn(Renderer* renderer)
{
    // The main window, when the program made one, is the window the back end draws in.
    void* window = Platform::GetMainWindow();
    StartEngine(window, true);
    if (renderer && renderer->Init() != 0)
    {
        delete renderer;
        renderer = nullptr;
        ReportError("Failed to initialise renderer");
    }
    if (renderer) UseRenderer(SetUpOnWindow(renderer, window));
}

void Engine::InitExternal(void*, int renderMode, uint32_t width, uint32_t height, void (*hostPresent)(void*),
                          void* hostData)
{
    if (!hostPresent) ReportWarning("Orv was initialised with InitExternal but no swap function was given");
    if (renderMode != 0)
    {
        ReportError("InitExternal is currently only supported by the OpenGL2 renderer");
        return;
    }
    StartEngine(nullptr, true);
    FrameCycleState& state = GetFrameCycle();
    state.externalPresent = true;
    state.hostPresent = hostPresent;
    state.hostData = hostData;
    UseRenderer(StartExternalOpenGL2(width, height));
}

//-----------------------------------------------------------------------------
// [frame]
//-----------------------------------------------------------------------------

void Engine::Sync()
{
    Update(0);
    Render();
    Swap();
}

void Engine::Update(float step)
{
    FrameCycleState& state = GetFrameCycle();
    if (!GetRenderer()) return;

    SetShaderTimeConstants(GetEngineClock().seconds);
    RunFrameSteps(FrameStep::AnimatedImages, FrameStep::AnimatedImages, step);

    PhaseTimer timer;
    if (step == 0) step = state.frameTime;
    RunFrameSteps(FrameStep::Physics, FrameStep::Texts, step);
    state.updateTime = timer.Elapsed();
}

void Engine::Render()
{
    if (!GetRenderer()) return;
    RenderShadowMap();
    Render2DBack();
    Render3D();
    Render2DFront();
}

void Engine::Render2DBack()
{
    if (!GetRenderer()) return;
    PhaseTimer timer;
    RunFrameSteps(FrameStep::BackSprites, FrameStep::BackSprites, 0);
    GetFrameCycle().drawing2DTime = timer.Elapsed();
}

void Engine::Render2DFront()
{
    if (!GetRenderer()) return;
    PhaseTimer timer;
    RunFrameSteps(FrameStep::FrontSprites, FrameStep::PrintText, 0);
    GetFrameCycle().drawing2DTime += timer.Elapsed();
}

void PresentFrame(Renderer* renderer)
{
    FrameCycleState& state = GetFrameCycle();
    if (state.externalPresent)
    {
        if (state.hostPresent) state.hostPresent(state.hostData);
    }
    else if (renderer)
    {
        renderer->Present();
    }
}

void Engine::Swap()
{
    FrameCycleState& state = GetFrameCycle();
    cClock& clock = GetEngineClock();

    GetEngineContext().resumed = false;
    RunFrameSteps(FrameStep::InputRollOver, FrameStep::Music, 0);

    PhaseTimer presentTimer;
    if (Renderer* renderer = GetRenderer())
    {
        PresentFrame(renderer);
        RunFrameSteps(FrameStep::ModifierKeys, FrameStep::ClearScreen, 0);
        state.screenCleared = true;
    }
    state.presentTime = presentTimer.Elapsed();

    // Hold the frame rate: sleep to within 3 ms of the target (sleep is coarse), then spin.
    if (state.targetFrameTime > 0 && (state.holdMode == 0 || state.holdMode == 1))
    {
        if (state.holdMode == 0)
        {
            double remaining = state.targetFrameTime - (clock.seconds - state.lastFrameEnd);
            int ms = static_cast<int>(std::floor(remaining * 1000.0));
            if (ms > 3) Platform::SleepMs(static_cast<uint32_t>(ms - 3));
        }
        do
        {
            clock.Update();
        } while (clock.seconds - state.lastFrameEnd < state.targetFrameTime);
    }

    clock.Update();
    double now = clock.seconds;
    state.lastFrameEnd = now;
    state.frameTime = static_cast<float>(now - state.previousFrameStamp);
    state.previousFrameStamp = now;
    float rate = state.frameTime > 0 ? 1.0f / state.frameTime : 60.0f;
    state.smoothedFPS = state.smoothedFPS * 0.95f + rate * 0.05f;
    if (state.frameTime > 0.2f) state.frameTime = 0.2f;
}

//-----------------------------------------------------------------------------
// [timing]
//-----------------------------------------------------------------------------

void Engine::SetSyncRate(float fps, int mode)
{
    SetVSync(0);
    FrameCycleState& state = GetFrameCycle();
    state.holdMode = mode ? 1 : 0;
    state.targetFrameTime = fps <= 0.5f ? 0.0f : 1.0f / fps;
}

void Engine::SetVSync(int on)
{
    FrameCycleState& state = GetFrameCycle();
    Renderer* renderer = GetRenderer();
    if (!renderer) return;
    GetEngineContext().vsyncRequested = false;
    renderer->SetVSync(on);
    GetEngineContext().vsyncRequested = on > 0;
    state.holdMode = on > 0 ? 2 : 0;
}

float Engine::GetFrameTime() { return GetFrameCycle().frameTime; }
float Engine::GetScreenFPS() { return GetFrameCycle().smoothedFPS; }

float Engine::Timer()
{
    GetEngineClock().Update();
    return static_cast<float>(GetEngineClock().seconds);
}

float Engine::GetRunTime() { return Timer(); }

int Engine::GetSeconds()
{
    GetEngineClock().Update();
    return static_cast<int>(std::floor(GetEngineClock().seconds));
}

int Engine::GetMilliseconds()
{
    GetEngineClock().Update();
    return GetEngineClock().milliseconds;
}

void Engine::ResetTimer()
{
    FrameCycleState& state = GetFrameCycle();
    cClock& clock = GetEngineClock();
    state.previousFrameStamp -= clock.seconds;
    state.lastFrameEnd -= clock.seconds;
    clock.Start();
}

float Engine::GetUpdateTime() { return GetFrameCycle().updateTime; }
float Engine::GetPhysicsTime() { return GetEngineContext().physicsTime; }
float Engine::GetDrawing2DTime() { return GetFrameCycle().drawing2DTime; }
float Engine::GetPresentTime() { return GetFrameCycle().presentTime; }

void Engine::SetGlobal3DDepth(int depth) { GetFrameCycle().global3DDepth = depth; }
int Engine::GetGlobal3DDepth() { return GetFrameCycle().global3DDepth; }

} // namespace Orv

namespace Orv
{
void ResetEngineState()
{
    // Families first, newest first: they let go of their objects while the renderer still exists.
    ResetEngineFamilies();
    delete GetRenderer();
    GetEngineContext() = EngineContext{};
    GetFrameCycle() = FrameCycleState{};
    GetEngineClock() = cClock{};
    ResetErrorReport();
    ResetShellState();
}
} // namespace Orv
