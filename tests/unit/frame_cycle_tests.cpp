/*
 * Tests for the per-frame cycle on the headless clock: Sync holds frames to the sync rate by
 * sleeping and then spinning, and records a capped frame time and a 5%-smoothed FPS. AdvanceClock
 * moves the clock by hand and GetSleptMilliseconds sums the sleeps, so pacing can be checked
 * exactly. Further tests cover the timer queries, renderer selection and its failures, the
 * counters of a NullRenderer, the random generator and the global 3D depth.
 */
#include "common/source/base/error_report.h"
#include "engine_fixture.h"
#include "renderer/null/null_renderer.h"

#include <cmath>

using Orv::Engine;
using Orv::Headless::AdvanceClock;
using Orv::Headless::GetSleptMilliseconds;

class FrameCycleTest : public EngineTest
{
protected:
    // A 1024x768 NullRenderer is created and started on, and the pointer is kept so tests can read
    // its counters.
    Orv::NullRenderer* StartOnNullRenderer()
    {
        auto* renderer = new Orv::NullRenderer(1024, 768);
        Engine::InitGraphicsOn(renderer);
        return renderer;
    }
};

TEST_F(FrameCycleTest, BeforeAnySwapTheFrameTimeIsTheDefault)
{
    Engine::InitGraphics(nullptr, 3, 0);
    // Until a frame has been timed, the frame time is 0.016 s and the FPS is 0.
    EXPECT_FLOAT_EQ(Engine::GetFrameTime(), 0.016f);
    EXPECT_EQ(Engine::GetScreenFPS(), 0.0f);
}

TEST_F(FrameCycleTest, ErrorModeIsStopUntilStartUpEndsThenReport)
{
    // Errors stop the program until start-up ends, and are only reported after it.
    EXPECT_EQ(Engine::GetErrorMode(), 2);
    Engine::InitGraphics(nullptr, 3, 0);
    EXPECT_EQ(Engine::GetErrorMode(), 1);
}

TEST_F(FrameCycleTest, SixtyFramesPerSecondAreHeldAndSmoothedByFivePercent)
{
    Engine::InitGraphics(nullptr, 3, 0);
    Engine::SetSyncRate(60, 0);
    float expectedFPS = 0;
    // Frame 0 is left out of the frame-time check because there is no earlier frame to measure it
    // from.
    for (int frame = 0; frame < 120; frame++)
    {
        Engine::Sync();
        float frameTime = Engine::GetFrameTime();
        if (frame > 0)
        {
            EXPECT_NEAR(frameTime, 1.0 / 60.0, 2e-5) << frame;
        }
        // The smoothing is repeated in the same float steps, so the exact ASSERT_EQ holds. At 60
        // fps, frame 0 gives 0 × 0.95 + 60 × 0.05 = 3.
        expectedFPS = expectedFPS * 0.95f + (1.0f / frameTime) * 0.05f;
        ASSERT_EQ(Engine::GetScreenFPS(), expectedFPS) << frame;
    }
    // Sleeping gets within 3 ms of the target each frame; the rest is spun.
    EXPECT_GE(GetSleptMilliseconds(), 119u * 13u);
    // Each frame lasts about 16.7 ms and sleeps about 13 to 14 ms of it.
    EXPECT_LE(GetSleptMilliseconds(), 120u * 14u);
}

TEST_F(FrameCycleTest, HoldModeOneSpinsWithoutSleeping)
{
    Engine::InitGraphics(nullptr, 3, 0);
    // Hold mode 1 reaches 1/60 s by spinning alone.
    Engine::SetSyncRate(60, 1);
    for (int frame = 0; frame < 5; frame++) Engine::Sync();
    EXPECT_NEAR(Engine::GetFrameTime(), 1.0 / 60.0, 2e-5);
    EXPECT_EQ(GetSleptMilliseconds(), 0u);
}

TEST_F(FrameCycleTest, ARateOfAHalfOrLessRemovesTheLimit)
{
    Engine::InitGraphics(nullptr, 3, 0);
    // At 0.5 or less there is no hold, so two Syncs advance the clock by under 100 µs and never
    // sleep.
    Engine::SetSyncRate(0.5f, 0);
    int64_t before = Orv::Headless::GetClockMicroseconds();
    Engine::Sync();
    Engine::Sync();
    EXPECT_LT(Orv::Headless::GetClockMicroseconds() - before, 100);
    EXPECT_EQ(GetSleptMilliseconds(), 0u);
}

// After a one-second stall the frame time is capped at 0.2 s, but the FPS smoothing uses the real
// elapsed time.
TEST_F(FrameCycleTest, ASlowFrameIsCappedButSmoothedUncapped)
{
    Engine::InitGraphics(nullptr, 3, 0);
    Engine::SetSyncRate(60, 0);
    for (int frame = 0; frame < 30; frame++) Engine::Sync();
    float before = Engine::GetScreenFPS();
    AdvanceClock(1000000); // the game stalls for a second
    Engine::Sync();
    EXPECT_EQ(Engine::GetFrameTime(), 0.2f);
    // The elapsed time is the stall plus the 1/60 s hold, which gives about 0.983 fps to blend in
    // at 5%.
    float uncapped = static_cast<float>(1.0 / (1.0 + 1.0 / 60.0));
    EXPECT_NEAR(Engine::GetScreenFPS(), before * 0.95f + uncapped * 0.05f, 1e-3);
    EXPECT_NEAR(before - Engine::GetScreenFPS(), 0.05f * (before - uncapped), 1e-3);
}

// ResetTimer zeroes Timer, but the next frame is still held to 1/60 s counted from the last Sync,
// so the 4 ms before the reset count toward it.
TEST_F(FrameCycleTest, ResetTimerRestartsTheClockButNotTheFrame)
{
    Engine::InitGraphics(nullptr, 3, 0);
    Engine::SetSyncRate(60, 0);
    Engine::Sync();
    AdvanceClock(5000000);
    Engine::Sync();
    EXPECT_GT(Engine::Timer(), 5.0f);
    AdvanceClock(4000);
    Engine::ResetTimer();
    EXPECT_LT(Engine::Timer(), 0.001f);
    Engine::Sync();
    EXPECT_NEAR(Engine::GetFrameTime(), 1.0 / 60.0, 2e-5);
}

TEST_F(FrameCycleTest, ClockQueriesShareOneReading)
{
    Engine::InitGraphics(nullptr, 3, 0);
    Engine::ResetTimer();
    AdvanceClock(2499999);
    // 2,499,999 µs reads as 2500 ms but as 2 whole seconds.
    EXPECT_EQ(Engine::GetMilliseconds(), 2500);
    EXPECT_EQ(Engine::GetSeconds(), 2);
    AdvanceClock(500000);
    EXPECT_NEAR(Engine::GetRunTime(), 3.0f, 1e-5);
}

// With no renderer, Update and Render measure nothing and stay at 0, but Sync still holds the 30
// fps rate.
TEST_F(FrameCycleTest, WithoutARendererSwapStillPacesTheLoop)
{
    Engine::InitGraphics(nullptr, 3, 0);
    Engine::Update(0);
    Engine::Render();
    EXPECT_EQ(Engine::GetUpdateTime(), 0.0f);
    EXPECT_EQ(Engine::GetDrawing2DTime(), 0.0f);
    Engine::SetSyncRate(30, 0);
    Engine::Sync();
    Engine::Sync();
    EXPECT_NEAR(Engine::GetFrameTime(), 1.0 / 30.0, 2e-5);
}

TEST_F(FrameCycleTest, ARendererStartsWithVerticalSyncAndPresentsEachFrame)
{
    Orv::NullRenderer* renderer = StartOnNullRenderer();
    // A renderer starts with vertical sync on and antialiasing off.
    EXPECT_EQ(renderer->GetCounters().lastVSync, 1);
    EXPECT_EQ(renderer->GetCounters().antialiasMode, 0);
    // Vertical sync paces the frames: no hold, so no time passes but the frame's own reads.
    int64_t before = Orv::Headless::GetClockMicroseconds();
    Engine::Sync();
    EXPECT_LT(Orv::Headless::GetClockMicroseconds() - before, 100);
    // Each Sync presents once and clears once.
    EXPECT_EQ(renderer->GetCounters().presents, 1u);
    EXPECT_EQ(renderer->GetCounters().clears, 1u);

    Engine::SetSyncRate(60, 0);
    // Setting a sync rate turns vertical sync off, so the clock hold paces the frames from here
    // on.
    EXPECT_EQ(renderer->GetCounters().lastVSync, 0);
    Engine::Sync();
    Engine::Sync();
    EXPECT_NEAR(Engine::GetFrameTime(), 1.0 / 60.0, 2e-5);
    EXPECT_EQ(renderer->GetCounters().presents, 3u);
}

// RenderShadowMap and Render3D add no draws, binds or clears, and the next Sync records 3D time as
// 0 and 2D time above 0.
TEST_F(FrameCycleTest, TheAbsent3DPassesDrawNothingAndTakeNoTime)
{
    Orv::NullRenderer* renderer = StartOnNullRenderer();
    Engine::Sync();
    const Orv::NullRenderer::Counters before = renderer->GetCounters();
    Engine::RenderShadowMap();
    Engine::Render3D();
    EXPECT_EQ(renderer->GetCounters().drawCalls, before.drawCalls);
    EXPECT_EQ(renderer->GetCounters().pipelineBinds, before.pipelineBinds);
    EXPECT_EQ(renderer->GetCounters().clears, before.clears);
    EXPECT_EQ(renderer->GetCounters().frameBufferBinds, before.frameBufferBinds);
    // The 2D passes around them are measured; the 3D pass has nothing to measure.
    Engine::Sync();
    EXPECT_GT(Engine::GetDrawing2DTime(), 0.0f);
    EXPECT_EQ(Engine::GetDrawing3DTime(), 0.0f);
}

// Modes 0, 1, 2 and 7 each fail with their own message and leave no renderer, yet the error mode
// still changes to report and a frame still runs.
TEST_F(FrameCycleTest, RenderSelectionFailuresAreReportedAndLeaveNoRenderer)
{
    struct Case
    {
        int mode;
        const char* message;
    };
    for (Case c : {Case{0, "No supported renderer found"}, Case{1, "Failed to initialise Vulkan"},
                   Case{2, "Failed to initialise OpenGL2"}, Case{7, "Unknown render mode parameter"}})
    {
        // Each case starts from a fresh engine, so the error mode checked is the one this start
        // set.
        Orv::ResetEngineState();
        Orv::Headless::ClearDebugOutput();
        Engine::InitGraphics(nullptr, c.mode, 0);
        EXPECT_EQ(LastError(), c.message) << c.mode;
        EXPECT_EQ(Orv::GetRenderer(), nullptr);
        EXPECT_EQ(Engine::GetErrorMode(), 1);
        Engine::Sync(); // the frame still runs
    }
}

TEST_F(FrameCycleTest, ExternalStartChecksItsArguments)
{
    Engine::SetErrorMode(1);
    // A null swap function combined with mode 1 gives two reports, in this order.
    Engine::InitExternal(nullptr, 1, 640, 480, nullptr, nullptr);
    EXPECT_EQ(TakeReportedLines(),
              (std::vector<std::string>{"Orv was initialised with InitExternal but no swap function was given",
                                        "InitExternal is currently only supported by the OpenGL2 renderer"}));
}

// The generator is a linear congruential one: seed × 214013 + 2531011 at each step, returning the
// top 16 bits. With seed 0, the first value is 2531011 >> 16 = 38.
TEST_F(FrameCycleTest, TheEngineGeneratorFollowsItsRecurrence)
{
    Engine::SetRandomSeed(1);
    uint32_t seed = 1;
    for (int i = 0; i < 5; i++)
    {
        seed = seed * 214013u + 2531011u;
        EXPECT_EQ(Engine::Random(), seed >> 16);
    }
    Engine::SetRandomSeed(0);
    EXPECT_EQ(Engine::Random(), 2531011u >> 16);
}

TEST_F(FrameCycleTest, GlobalDepthDefaultsTo5000)
{
    EXPECT_EQ(Engine::GetGlobal3DDepth(), 5000);
    Engine::SetGlobal3DDepth(100);
    EXPECT_EQ(Engine::GetGlobal3DDepth(), 100);
}
