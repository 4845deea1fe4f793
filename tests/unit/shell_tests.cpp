// The application shell with a scripted App: start-up, the message loop, the three process-wide
// flags and the uncaught-exception box.
#include "common/source/base/error_report.h"
#include "common/source/core/shell.h"
#include "common/source/files/folders.h"
#include "engine_fixture.h"

#include <fstream>
#include <functional>

using Orv::Engine;
using Orv::Platform::Event;
using Orv::Platform::EventType;

namespace
{
// Script holds the callbacks and counters that the three entry points below read. Each test fills
// it before RunScriptedApp, and SetUp clears it.
struct Script
{
    std::function<void()> begin;
    std::function<int(int frame)> loop; // frames counted from 0
    int frames = 0;
    int ends = 0;
};
Script g_Script;

void ScriptBegin()
{
    if (g_Script.begin) g_Script.begin();
}

int ScriptLoop()
{
    // frames counts every loop call, so the value passed on is the zero-based frame index. With no
    // loop set, returning 1 ends the run after a single frame.
    int frame = g_Script.frames++;
    return g_Script.loop ? g_Script.loop(frame) : 1;
}

void ScriptEnd() { g_Script.ends++; }

int RunScriptedApp()
{
    Orv::AppEntryPoints app;
    app.begin = ScriptBegin;
    app.loop = ScriptLoop;
    app.end = ScriptEnd;
    // RunApplication drives begin, then loop frame by frame, then end.
    return Orv::RunApplication(app);
}

void Push(EventType type)
{
    Event event;
    event.type = type;
    // Events go into the headless queue, which the shell drains between frames.
    Orv::Headless::PushEvent(event);
}
} // namespace

class ShellTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Folder state is reset both here and in TearDown so write paths from one test never reach
        // the next.
        Orv::ResetFolderState();
        g_Script = Script{};
    }

    void TearDown() override
    {
        Orv::ResetFolderState();
        EngineTest::TearDown();
    }

    const std::vector<Orv::Headless::RecordedMessageBox>& Boxes() { return Orv::Headless::GetMessageBoxes(); }
};

TEST_F(ShellTest, AnErrorInBeginShowsTheBoxAndNoFrameRuns)
{
    g_Script.begin = []
    {
        // In error mode 2 the report reaches the shell as an uncaught exception. It shows one
        // Error box, runs no frame, and still calls end once.
        Engine::SetErrorMode(2);
        Orv::ReportError("Image 12 does not exist");
    };
    EXPECT_EQ(RunScriptedApp(), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Error");
    EXPECT_EQ(Boxes()[0].text, "Uncaught exception: \n\nImage 12 does not exist");
    EXPECT_EQ(g_Script.frames, 0);
    EXPECT_EQ(g_Script.ends, 1);
}

TEST_F(ShellTest, StartUpCentresTheWindowAndInitialisesBeforeBegin)
{
    bool initialisedInBegin = false;
    g_Script.begin = [&] { initialisedInBegin = Orv::GetShellState().engineInitialised; };
    RunScriptedApp();
    EXPECT_TRUE(initialisedInBegin);
    const auto& window = Orv::Headless::GetWindowRecord();
    // The 1024x768 window is centred on the 1920x1080 headless screen: x = 448 and y = 156.
    EXPECT_EQ(window.x, (1920 - 1024) / 2);
    EXPECT_EQ(window.y, (1080 - 768) / 2);
    EXPECT_EQ(window.clientWidth, 1024);
    EXPECT_EQ(window.clientHeight, 768);
    char* writePath = Engine::GetWritePath();
    EXPECT_EQ(std::string(writePath),
              (m_Root / "appdata" / "OrvApps" / "My Company" / "brightloom_tests").generic_string() + "/");
    delete[] writePath;
    EXPECT_EQ(g_Script.frames, 1);
    EXPECT_EQ(g_Script.ends, 1);
}

TEST_F(ShellTest, EveryWaitingEventIsHandledBeforeTheNextFrame)
{
    std::vector<size_t> waitingAtFrame;
    g_Script.begin = []
    {
        for (int i = 0; i < 5; i++) Push(EventType::MouseMove);
    };
    g_Script.loop = [&](int frame)
    {
        // A count of 0 at frames 1 and 2 shows that both the five moves pushed in begin and the
        // three pushed during frame 0 were all handled before those frames.
        waitingAtFrame.push_back(Orv::Headless::GetWaitingEventCount());
        EXPECT_TRUE(Orv::GetShellState().insideFrame);
        if (frame == 0)
            for (int i = 0; i < 3; i++) Push(EventType::MouseMove);
        return frame == 2 ? 1 : 0;
    };
    RunScriptedApp();
    EXPECT_EQ(waitingAtFrame, (std::vector<size_t>{0, 0, 0}));
    EXPECT_FALSE(Orv::GetShellState().insideFrame);
    EXPECT_TRUE(Orv::GetShellState().quit);
}

TEST_F(ShellTest, ClosingTheWindowEndsTheLoopBeforeAnotherFrame)
{
    // A close queued during begin stops the loop before frame 0, yet end still runs once.
    g_Script.begin = [] { Push(EventType::Close); };
    g_Script.loop = [](int) { return 0; };
    RunScriptedApp();
    EXPECT_EQ(g_Script.frames, 0);
    EXPECT_EQ(g_Script.ends, 1);
}

TEST_F(ShellTest, AnErrorInAFrameShowsTheBoxAndEndsTheApplication)
{
    g_Script.loop = [](int frame)
    {
        if (frame == 1)
        {
            Engine::SetErrorMode(2);
            Orv::ReportError("Sprite 4 does not exist");
        }
        return 0;
    };
    RunScriptedApp();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Uncaught exception: \n\nSprite 4 does not exist");
    // Frames 0 and 1 ran; the error in frame 1 stops any further frame.
    EXPECT_EQ(g_Script.frames, 2);
    EXPECT_EQ(g_Script.ends, 1);
}

TEST_F(ShellTest, ASizeChangeBetweenFramesRunsOneFrameButNeverInsideAFrame)
{
    std::vector<bool> fromSizeChange;
    g_Script.loop = [&](int frame)
    {
        // A true value means a queued event was still waiting when the frame started.
        fromSizeChange.push_back(Orv::Headless::GetWaitingEventCount() > 0);
        if (frame == 0)
        {
            // A size change made by the game's own frame must not start a nested frame.
            Event resized;
            resized.type = EventType::Resized;
            Orv::HandleWindowEvent(resized);
            Push(EventType::Resized);
            Push(EventType::MouseMove);
        }
        return frame == 2 ? 1 : 0;
    };
    RunScriptedApp();
    // Frame 1 runs from the queued size change while the mouse move still waits.
    EXPECT_EQ(fromSizeChange, (std::vector<bool>{false, true, false}));
}

TEST_F(ShellTest, AnErrorInTheSizeChangeFrameIsBoxedWithItsOwnPrefix)
{
    g_Script.begin = [] { Push(EventType::Resized); };
    g_Script.loop = [](int) -> int
    {
        Engine::SetErrorMode(2);
        Orv::ReportError("Text 3 does not exist");
        return 0;
    };
    RunScriptedApp();
    ASSERT_EQ(Boxes().size(), 1u);
    // The frame that started from the queued size change reports with the "(WM_SIZING)" prefix
    // rather than the plain one.
    EXPECT_EQ(Boxes()[0].text, "(WM_SIZING) Uncaught exception: \n\nText 3 does not exist");
    EXPECT_EQ(g_Script.frames, 1);
}

TEST_F(ShellTest, AWindowMovedInOneRunStartsThereInTheNext)
{
    g_Script.begin = []
    {
        Engine::SetWindowPosition(40, 30);
        Push(EventType::MoveSizeFinished);
    };
    RunScriptedApp();

    // Engine, window, folder and script state are reset, but not what the first run kept when the
    // move finished, so the second run starts at 40,30 with the same client size.
    Orv::ResetEngineState();
    Orv::Headless::ResetWindow();
    Orv::ResetFolderState();
    g_Script = Script{};
    RunScriptedApp();
    const auto& window = Orv::Headless::GetWindowRecord();
    EXPECT_EQ(window.x, 40);
    EXPECT_EQ(window.y, 30);
    EXPECT_EQ(window.clientWidth, 1024);
    EXPECT_EQ(window.clientHeight, 768);
}
