// The window's surface: a software rasteriser gets a plain one on purpose, without the warning of
// a driver that has no sampled format, and BRIGHTLOOM_MSAA forces either choice.
//
// The format is fixed when the main window is created, and a process has one main window, so each
// case starts the engine in a child process of its own.
#include "common/source/core/frame_cycle.h"
#include "platform/platform.h"
#include "renderer/renderer.h"
#include <brightloom/engine.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

bool g_bWarnedNoSampledFormat = false;

void Record(const char* message)
{
    if (strcmp(message, "Multisample Choose Format Failed") == 0) g_bWarnedNoSampledFormat = true;
}

bool IsSoftwareRasteriser()
{
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(Orv::Platform::GetGLProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01) : nullptr; // GL_RENDERER
    return name && strstr(reinterpret_cast<const char*>(name), "llvmpipe");
}

// Runs in the child: starts the engine on a new main window and prints what surface it got.
[[noreturn]] void StartAndReport(const char* msaa)
{
    if (msaa)
        setenv("BRIGHTLOOM_MSAA", msaa, 1);
    else
        unsetenv("BRIGHTLOOM_MSAA");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("brightloom_surface_tests_" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);

    Orv::Engine::SetWarningCallback(&Record);
    void* window = Orv::Platform::CreateMainWindow(0, 0, 640, 480, false);
    if (window) Orv::Engine::InitGraphics(window, 2, 0);
    const Orv::Renderer* renderer = Orv::GetRenderer();
    if (!renderer)
    {
        fprintf(stderr, "no OpenGL window\n");
        _exit(1);
    }
    fprintf(stderr, "samples=%u warned=%d software=%d\n", renderer->GetCapabilities().surfaceSamples,
            g_bWarnedNoSampledFormat ? 1 : 0, IsSoftwareRasteriser() ? 1 : 0);
    Orv::ResetEngineState();
    std::filesystem::remove_all(data);
    _exit(0);
}

class WindowSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display can be opened for an OpenGL window";
    }
};

TEST_F(WindowSurfaceTest, ASoftwareRasteriserGetsAPlainSurfaceWithoutTheFallbackWarning)
{
    // On a GPU the 4-sample surface is asked for as before.
    EXPECT_EXIT(StartAndReport(nullptr), ::testing::ExitedWithCode(0),
                "samples=0 warned=0 software=1|samples=4 warned=0 software=0");
}

TEST_F(WindowSurfaceTest, TheEnvironmentForcesEitherSurface)
{
    EXPECT_EXIT(StartAndReport("0"), ::testing::ExitedWithCode(0), "samples=0 warned=0");
    EXPECT_EXIT(StartAndReport("4"), ::testing::ExitedWithCode(0), "samples=4 warned=0");
    // Anything else leaves the choice to the driver, as if unset.
    EXPECT_EXIT(StartAndReport("2"), ::testing::ExitedWithCode(0),
                "samples=0 warned=0 software=1|samples=4 warned=0 software=0");
}

} // namespace
