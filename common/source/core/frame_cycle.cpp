// The engine's heart beat: start-up on a window, and the frame (Update, Render, Swap).
//
// Sections:
//   [state]     frame-cycle state and the per-frame steps other families attach to
//   [start-up]  InitGraphics, InitGraphicsOn, InitExternal
//   [frame]     Sync, Update, Render, Swap
//   [timing]    sync rate, vertical sync, clock queries, profiling times
#include "frame_cycle.h"

#include "common/source/audio/music.h"
#include "common/source/audio/sound.h"
#include "common/source/base/error_report.h"
#include "common/source/base/random.h"
#include "common/source/display/display.h"
#include "common/source/engine.h"
#include "common/source/files/folders.h"
#include "common/source/images/image.h"
#include "common/source/input/input_state.h"
#include "common/source/particles/particle_emitter.h"
#include "common/source/physics/physics_state.h"
#include "common/source/sprites/sprite_manager.h"
#include "common/source/text/text.h"
#include "engine_clock.h"
#include "engine_families.h"
#include "platform/platform.h"
#include "renderer/renderer.h"
#include "renderer/renderer_selection.h"
#include "renderer/shader_constants.h"
#include "shell.h"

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

void PlatformStartUp()
{
    Platform::GetCounter();
    uint32_t seed = Platform::GetRandomSeed();
    SeedRandom(seed);
    srand(seed);
    StartSoundSystem();
    cClock& clock = GetEngineClock();
    clock.Update();
    GetFrameCycle().previousFrameStamp = clock.seconds;
    SetErrorModeInternal(1);
}

// The defaults of a new renderer: the shader constants and multisampling first, then every
// family in its order, then vertical sync, so a fresh engine runs with vertical sync until the
// game sets a sync rate.
void CreateDefaults()
{
    Renderer& renderer = *GetFrameCycle().renderer;
    InitEngineShaderConstants(renderer.GetCapabilities().deviceYPointsDown);
    renderer.SetAntialiasMode(0);
    StartEngineFamilies(renderer);
    Engine::SetVSync(1);
}

// The start-up shared by a selected back end and one handed in by a test or tool.
void StartOnRenderer(void* window, Renderer* renderer, uint32_t width, uint32_t height)
{
    FrameCycleState& state = GetFrameCycle();
    ApplyDefaultVirtualResolution();
    GetEngineClock().Start();
    state.window = window;
    BuildWriteFolder();
    PlatformStartUp();
    state.externalPresent = false;
    state.hostPresent = nullptr;
    state.hostData = nullptr;
    if (renderer && renderer->Init() != 0)
    {
        delete renderer;
        renderer = nullptr;
        ReportError("Failed to initialise renderer");
    }
    if (renderer) state.renderer = SetupRendererWindow(renderer, window, width, height);
    if (state.renderer) CreateDefaults();
}

} // namespace

//-----------------------------------------------------------------------------
// [start-up]
//-----------------------------------------------------------------------------

void Engine::InitGraphics(void* window, int renderMode, int)
{
    FrameCycleState& state = GetFrameCycle();
    if (renderMode == 3)
    {
        GetEngineClock().Start();
        BuildWriteFolder();
        state.window = nullptr;
        PlatformStartUp();
        return;
    }
    // Selection happens after the platform start-up, so its failures are reported, not thrown.
    ApplyDefaultVirtualResolution();
    GetEngineClock().Start();
    state.window = window;
    BuildWriteFolder();
    PlatformStartUp();
    state.externalPresent = false;
    Renderer* renderer = SelectRenderer(renderMode);
    if (!renderer) return;
    int width = 0, height = 0;
    if (window) Platform::GetMainWindowClientSize(width, height);
    state.renderer = SetupRendererWindow(renderer, window, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (state.renderer) CreateDefaults();
}

void Engine::InitGraphicsOn(Renderer* renderer)
{
    // The main window, when the program made one, is the window the back end draws in.
    void* window = Platform::GetMainWindow();
    int width = 0, height = 0;
    if (window) Platform::GetMainWindowClientSize(width, height);
    StartOnRenderer(window, renderer, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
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
    FrameCycleState& state = GetFrameCycle();
    ApplyDefaultVirtualResolution();
    GetEngineClock().Start();
    BuildWriteFolder();
    PlatformStartUp();
    state.externalPresent = true;
    state.hostPresent = hostPresent;
    state.hostData = hostData;
    state.window = nullptr;
    state.renderer = StartExternalOpenGL2(width, height);
    if (state.renderer) CreateDefaults();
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
    if (!state.renderer) return;

    cClock& clock = GetEngineClock();
    SetShaderTimeConstants(clock.seconds);
    StepAnimatedImages(clock.seconds);

    PhaseTimer timer;
    if (step == 0) step = state.frameTime;
    if (!state.physicsStepped) StepPhysics(step);
    state.physicsStepped = false;
    GetSpriteManager().Update(step);
    UpdateParticleEmitters(step);
    UpdateTexts(step);
    state.updateTime = timer.Elapsed();
}

void Engine::Render()
{
    if (!GetFrameCycle().renderer) return;
    RenderShadowMap();
    Render2DBack();
    Render3D();
    Render2DFront();
}

void Engine::RenderShadowMap() {}

void Engine::Render2DBack()
{
    FrameCycleState& state = GetFrameCycle();
    if (!state.renderer) return;
    PhaseTimer timer;
    ResetSpriteDrawCounters();
    GetSpriteManager().Draw(state.global3DDepth, 2);
    state.drawing2DTime = timer.Elapsed();
}

void Engine::Render3D()
{
    FrameCycleState& state = GetFrameCycle();
    if (!state.renderer) return;
    PhaseTimer timer;
    state.drawing3DTime = timer.Elapsed();
}

void Engine::Render2DFront()
{
    FrameCycleState& state = GetFrameCycle();
    if (!state.renderer) return;
    PhaseTimer timer;
    GetSpriteManager().Draw(state.global3DDepth, 1);
    DrawPhysicsDebugView();
    DrawPrintText();
    state.drawing2DTime += timer.Elapsed();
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

    state.resumed = false;
    Input::RollOver();
    UpdateSounds();
    UpdateMusic();

    PhaseTimer presentTimer;
    if (state.renderer)
    {
        PresentFrame(state.renderer);
        Input::ReleaseModifierKeys();
        ClearScreenForFrame(state.renderer);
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
    if (!state.renderer) return;
    state.vsyncRequested = false;
    state.renderer->SetVSync(on);
    state.vsyncRequested = on > 0;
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
float Engine::GetPhysicsTime() { return GetFrameCycle().physicsTime; }
float Engine::GetDrawing2DTime() { return GetFrameCycle().drawing2DTime; }
float Engine::GetDrawing3DTime() { return GetFrameCycle().drawing3DTime; }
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
    FrameCycleState& state = GetFrameCycle();
    delete state.renderer;
    state = FrameCycleState{};
    GetEngineClock() = cClock{};
    ResetErrorReport();
    ResetShellState();
}
} // namespace Orv
