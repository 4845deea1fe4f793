// The main window on the headless platform: creation and the saved position, the window-size
// algorithm, the facade's small setters, and the window procedure's window events.
#include "common/source/core/frame_cycle.h"
#include "common/source/core/shell.h"
#include "common/source/files/folders.h"
#include "common/source/input/input_state.h"
#include "common/source/window/main_window.h"
#include "engine_fixture.h"
#include "renderer/null/null_renderer.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

using Orv::Engine;
using Orv::Headless::GetWindowRecord;
using Orv::Platform::Event;
using Orv::Platform::EventType;

// Fixture for every test below: the base engine fixture plus a rebuilt write folder, with helpers
// that write and read the saved window position as raw bytes and feed single events to the window
// procedure.
class WindowTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Orv::ResetFolderState();
        Orv::BuildWriteFolder();
        // Drops whatever lines the folder setup reported, so a test's TakeReportedLines sees only
        // what its own calls report, as the empty check in TheSavedPositionIsTheOuterRectangle
        // needs.
        TakeReportedLines();
    }

    void TearDown() override
    {
        // Folder state is reset before the base fixture tears down, the reverse of SetUp's order.
        Orv::ResetFolderState();
        EngineTest::TearDown();
    }

    std::filesystem::path PositionFile() const
    {
        // The window code reads this file when the window is created and writes it after a
        // finished move; it sits below the write folder built in SetUp.
        return m_Root / "appdata" / "OrvApps" / "brightloom_tests" / "window_position.dat";
    }

    // Each value becomes four bytes, lowest first, in the order left, right, top, bottom that the
    // tests use; for example {200, 1224, 100, 868} is a 1024 x 768 rectangle at 200, 100, and the
    // default 16 bytes hold exactly four values.
    void WritePositionFile(std::initializer_list<int32_t> values, size_t bytes = 16) const
    {
        std::string data;
        for (int32_t value : values)
            for (int shift = 0; shift < 32; shift += 8)
                data.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
        // Cuts the data or pads it with zero bytes to the given length; passing 8 keeps only left
        // and right.
        data.resize(bytes);
        std::ofstream(PositionFile(), std::ios::binary) << data;
    }

    std::string ReadPositionFile() const
    {
        std::ifstream in(PositionFile(), std::ios::binary);
        // Reads the whole file as bytes; a missing file gives an empty string, because the stream
        // fails at once.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The same little-endian encoding as WritePositionFile but without padding, for comparing
    // against what the window code saved.
    static std::string Bytes(std::initializer_list<int32_t> values)
    {
        std::string data;
        for (int32_t value : values)
            for (int shift = 0; shift < 32; shift += 8)
                data.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
        return data;
    }

    // Only type and maximised are set; every other Event field keeps its default, which is enough
    // for the window events sent here.
    static void Send(EventType type, bool maximised = false)
    {
        Event event;
        event.type = type;
        event.maximised = maximised;
        Orv::HandleWindowEvent(event);
    }

    // Hands a null renderer of the given size to the engine and returns the pointer, so tests can
    // read its counters afterwards.
    static Orv::NullRenderer* StartOnNullRenderer(uint32_t width, uint32_t height)
    {
        auto* renderer = new Orv::NullRenderer(width, height);
        Engine::InitGraphicsOn(renderer);
        return renderer;
    }
};

//-----------------------------------------------------------------------------
// Creation
//-----------------------------------------------------------------------------

TEST_F(WindowTest, ANewWindowIsFittedToTheDesktopAndCentred)
{
    Orv::Headless::SetPrimaryDisplaySize(1366, 768);
    // 1920 x 1080 does not fit the 1366 x 768 desktop; the expected 1223 x 688 keeps the 16:9
    // shape (1920 * 688 / 1080 = 1223.1), and x 71 is (1366 - 1223) / 2 rounded down.
    ASSERT_NE(Orv::CreateEngineWindow(1920, 1080, -1, -1, false), nullptr);
    const auto& window = GetWindowRecord();
    EXPECT_EQ(window.clientWidth, 1223);
    EXPECT_EQ(window.clientHeight, 688);
    EXPECT_EQ(window.x, 71);
    EXPECT_EQ(window.y, 15);
    EXPECT_EQ(window.title, "Orv");
    EXPECT_FALSE(window.fullscreen);
    // Creating the window also registers it for touch input.
    EXPECT_TRUE(Orv::GetInputState().touchRegistered);
}

TEST_F(WindowTest, TheSavedPositionIsTheOuterRectangle)
{
    // A frame of 8, 31, 8, 8 pixels takes 16 across and 39 down away from the client area.
    Orv::Headless::SetWindowFrame({8, 31, 8, 8});
    // Left 200, right 1224, top 100, bottom 868 is a 1024 x 768 outer rectangle whose corner
    // overrides the 10, 10 given to CreateEngineWindow.
    WritePositionFile({200, 1224, 100, 868});
    Orv::CreateEngineWindow(1024, 768, 10, 10, false);
    const auto& window = GetWindowRecord();
    EXPECT_EQ(window.x, 200);
    EXPECT_EQ(window.y, 100);
    EXPECT_EQ(window.clientWidth, 1024 - 16);
    EXPECT_EQ(window.clientHeight, 768 - 39);
    // A readable file produces no reported lines.
    EXPECT_TRUE(TakeReportedLines().empty());
}

TEST_F(WindowTest, ADamagedOrShortPositionFileStillGivesAWindowOnScreen)
{
    struct Case
    {
        std::initializer_list<int32_t> values;
        size_t bytes;
        int x, y, width, height;
    };
    // First case: a 50 x 50 rectangle grows to 100 x 100 at its saved corner. Second: the zero
    // height also grows to 100. Third: a 1024 x 768 rectangle at 5000, 4000 is pulled back to 1920
    // - 1024 = 896 and 1080 - 768 = 312 on the default 1920 x 1080 desktop.
    const Case cases[] = {
        {{300, 350, 300, 350}, 16, 300, 300, 100, 100},
        {{300, 1300, 0, 0}, 8, 300, 0, 1000, 100}, // top and bottom missing read as 0
        {{5000, 6024, 4000, 4768}, 16, 896, 312, 1024, 768},
    };
    for (const Case& c : cases)
    {
        // Each case starts from a fresh headless window, so one case's window record does not
        // carry into the next.
        Orv::Headless::ResetWindow();
        WritePositionFile(c.values, c.bytes);
        Orv::CreateEngineWindow(1024, 768, 10, 10, false);
        const auto& window = GetWindowRecord();
        EXPECT_EQ(window.x, c.x) << c.bytes;
        EXPECT_EQ(window.y, c.y) << c.bytes;
        EXPECT_EQ(window.clientWidth, c.width) << c.bytes;
        EXPECT_EQ(window.clientHeight, c.height) << c.bytes;
    }
}

TEST_F(WindowTest, AFullscreenWindowCoversTheDesktopAndIgnoresTheFile)
{
    // The same file that places the window in TheSavedPositionIsTheOuterRectangle has no effect
    // here.
    WritePositionFile({200, 1224, 100, 868});
    Orv::CreateEngineWindow(1024, 768, 10, 10, true);
    const auto& window = GetWindowRecord();
    EXPECT_TRUE(window.fullscreen);
    EXPECT_EQ(window.x, 0);
    // 1920 x 1080 is the headless desktop when no display size is set.
    EXPECT_EQ(window.clientWidth, 1920);
    EXPECT_EQ(window.clientHeight, 1080);
}

TEST_F(WindowTest, AWindowThatCannotBeCreatedTakesNoTouches)
{
    // When creation fails, CreateEngineWindow returns null and the window is not registered for
    // touch input.
    Orv::Headless::SetWindowCreationFails(true);
    EXPECT_EQ(Orv::CreateEngineWindow(1024, 768, -1, -1, false), nullptr);
    EXPECT_FALSE(Orv::GetInputState().touchRegistered);
    // Without a window every window function does nothing.
    Engine::SetWindowSize(640, 480, 0);
    Engine::SetWindowPosition(1, 1);
    Engine::SetWindowTitle("Gemrow");
    Engine::SetWindowAllowResize(0);
    EXPECT_FALSE(GetWindowRecord().exists);
    EXPECT_EQ(Engine::IsCapturingImage(), 0);
}

//-----------------------------------------------------------------------------
// Window size
//-----------------------------------------------------------------------------

TEST_F(WindowTest, SetWindowSizeFitsTheClientAreaAndKeepsTheWindowOnScreen)
{
    Orv::Headless::SetPrimaryDisplaySize(1366, 768);
    Orv::CreateEngineWindow(1024, 768, -1, -1, false);
    // Moving to 1000, 400 first means the enlarged window would run past the right and bottom
    // edges.
    Engine::SetWindowPosition(1000, 400);
    Engine::SetWindowSize(1920, 1080, 0);
    const auto& window = GetWindowRecord();
    EXPECT_EQ(window.clientWidth, 1223);
    EXPECT_EQ(window.clientHeight, 688);
    // The window is shifted so that its right and bottom edges meet the 1366 x 768 desktop: 1366 -
    // 1223 = 143 and 768 - 688 = 80.
    EXPECT_EQ(window.x, 1366 - 1223);
    EXPECT_EQ(window.y, 768 - 688);
    EXPECT_EQ(Orv::Headless::GetWaitingEventCount(), 1u) << "the size change is reported as an event";
}

TEST_F(WindowTest, SizeZeroMeansTheDeviceSizeOfTheFirstCallElseTheDesktop)
{
    Orv::CreateEngineWindow(1024, 768, 0, 0, false);
    // A height of -7 gives the same result as 0; with no renderer the desktop's 1920 x 1080 is
    // fitted to 1777 x 1000, the same 16:9 fit as 1223 x 688 on the smaller desktop.
    Engine::SetWindowSize(0, -7, 0);
    EXPECT_EQ(GetWindowRecord().clientWidth, 1777) << "no renderer: the desktop, fitted";
    EXPECT_EQ(GetWindowRecord().clientHeight, 1000);

    // The second half starts from a clean engine, so that the SetWindowSize below counts as the
    // first call again.
    Orv::ResetEngineState();
    Orv::CreateEngineWindow(800, 600, 0, 0, false);
    StartOnNullRenderer(800, 600);
    // This first call sees the device at 800 x 600; UpdateDeviceSize then moves the device to the
    // new 1024 x 768 client size.
    Engine::SetWindowSize(1024, 768, 0);
    Engine::UpdateDeviceSize(0, 0);
    ASSERT_EQ(Engine::GetDeviceWidth(), 1024);
    Engine::SetWindowSize(0, 0, 0);
    EXPECT_EQ(GetWindowRecord().clientWidth, 800) << "the default is the device size at the first call";
    EXPECT_EQ(GetWindowRecord().clientHeight, 600);
}

TEST_F(WindowTest, ASizeChangeHandsTheNewClientSizeToTheDisplay)
{
    Orv::CreateEngineWindow(800, 600, 0, 0, false);
    StartOnNullRenderer(800, 600);
    Engine::SetWindowSize(1024, 768, 0);
    EXPECT_EQ(Engine::GetDeviceWidth(), 800) << "the platform reports the change as an event";
    // Dispatching the queued size event is what updates the device size.
    EXPECT_TRUE(Orv::DispatchNextEvent());
    EXPECT_EQ(Engine::GetDeviceWidth(), 1024);
    EXPECT_EQ(Engine::GetDeviceHeight(), 768);
}

TEST_F(WindowTest, FullscreenAndBackReturnsToTheRememberedPosition)
{
    Orv::CreateEngineWindow(1024, 768, 300, 200, false);
    // Width and height 0 with fullscreen set to 1 cover the desktop; the windowed corner at 300,
    // 200 is kept for later.
    Engine::SetWindowSize(0, 0, 1);
    const auto& window = GetWindowRecord();
    EXPECT_TRUE(window.fullscreen);
    EXPECT_TRUE(Orv::GetEngineContext().fullscreen);
    EXPECT_EQ(window.clientWidth, 1920);

    Engine::SetWindowPosition(5, 5);
    // The resize flag is still stored, although the style of the fullscreen window is left alone.
    Engine::SetWindowAllowResize(0);
    EXPECT_EQ(window.x, 0) << "a fullscreen window is not moved";
    EXPECT_TRUE(window.resizable) << "nor restyled";
    EXPECT_FALSE(Orv::GetMainWindowState().allowResize);

    // Leaving fullscreen puts the window back at its remembered corner with the new client size.
    Engine::SetWindowSize(640, 480, 0);
    EXPECT_FALSE(window.fullscreen);
    EXPECT_FALSE(Orv::GetEngineContext().fullscreen);
    EXPECT_EQ(window.x, 300);
    EXPECT_EQ(window.y, 200);
    EXPECT_EQ(window.clientWidth, 640);
    EXPECT_EQ(window.clientHeight, 480);
}

TEST_F(WindowTest, ASizeChangeDecidesVerticalSyncAgainOnlyWhenItWasAskedFor)
{
    Orv::CreateEngineWindow(1024, 768, 0, 0, false);
    Orv::NullRenderer* renderer = StartOnNullRenderer(1024, 768);
    // Counts are compared against whatever InitGraphicsOn already caused.
    uint32_t calls = renderer->GetCounters().vsyncCalls;

    // Going fullscreen turns vertical sync on through the renderer once and sets the hold mode to
    // 2.
    Engine::SetWindowSize(0, 0, 1);
    EXPECT_EQ(renderer->GetCounters().vsyncCalls, calls + 1);
    EXPECT_EQ(renderer->GetCounters().lastVSync, 1);
    EXPECT_EQ(Orv::GetFrameCycle().holdMode, 2);

    Engine::SetWindowSize(0, 0, 1);
    EXPECT_EQ(renderer->GetCounters().vsyncCalls, calls + 1) << "already fullscreen: nothing happens";

    // SetSyncRate(60, 0) comes before the windowed change; after it, that change makes no vsync
    // call and the hold mode returns to 0.
    Engine::SetSyncRate(60, 0);
    calls = renderer->GetCounters().vsyncCalls;
    Engine::SetWindowSize(640, 480, 0);
    EXPECT_EQ(renderer->GetCounters().vsyncCalls, calls);
    EXPECT_EQ(Orv::GetFrameCycle().holdMode, 0);
}

TEST_F(WindowTest, TitleAndResizingReachTheWindow)
{
    Orv::CreateEngineWindow(1024, 768, 0, 0, false);
    // The title bytes pass through unchanged.
    Engine::SetWindowTitle("Gemrow \xE2\x80\x93 level 1");
    Engine::SetWindowAllowResize(0);
    EXPECT_EQ(GetWindowRecord().title, "Gemrow \xE2\x80\x93 level 1");
    EXPECT_FALSE(GetWindowRecord().resizable);
    // A value of 2 also turns resizing back on.
    Engine::SetWindowAllowResize(2);
    EXPECT_TRUE(GetWindowRecord().resizable);
}

//-----------------------------------------------------------------------------
// Window events
//-----------------------------------------------------------------------------

TEST_F(WindowTest, TheFinishedMoveIsSavedOnceTheEngineRunsAndTheWindowIsLargeEnough)
{
    // With this frame, the 1024 x 768 client has an outer size of 1040 x 807, which is what the
    // saved rectangle below records.
    Orv::Headless::SetWindowFrame({8, 31, 8, 8});
    Orv::CreateEngineWindow(1024, 768, 0, 0, false);
    Engine::SetWindowPosition(120, 80);

    Send(EventType::MoveSizeFinished);
    EXPECT_FALSE(std::filesystem::exists(PositionFile())) << "not before the engine is initialised";

    // Set by hand, because nothing else in this test starts the engine.
    Orv::GetShellState().engineInitialised = true;
    Send(EventType::MoveSizeFinished);
    // The file holds the outer rectangle as left, right, top, bottom: 120, 1160, 80, 887.
    EXPECT_EQ(ReadPositionFile(), Bytes({120, 120 + 1040, 80, 80 + 807}));

    // A minimised window's rectangle is tiny and must not replace the real one.
    Orv::Platform::SetMainWindowRect(0, 0, 100 - 16, 400);
    Send(EventType::MoveSizeFinished);
    EXPECT_EQ(ReadPositionFile(), Bytes({120, 120 + 1040, 80, 80 + 807}));
}

TEST_F(WindowTest, AMaximisedWindowIsTopMostWhileActive)
{
    Orv::CreateEngineWindow(1024, 768, 0, 0, false);
    // A maximised resize makes the window top-most; after that, deactivation clears it, and
    // activation restores it only while the last resize was maximised.
    Send(EventType::Resized, true);
    EXPECT_TRUE(GetWindowRecord().topMost);
    Send(EventType::Deactivated);
    EXPECT_FALSE(GetWindowRecord().topMost);
    Send(EventType::Activated);
    EXPECT_TRUE(GetWindowRecord().topMost);
    Send(EventType::Resized, false);
    // A restored resize clears top-most, and later activations no longer bring it back.
    EXPECT_FALSE(GetWindowRecord().topMost);
    Send(EventType::Deactivated);
    Send(EventType::Activated);
    EXPECT_FALSE(GetWindowRecord().topMost);
}

TEST_F(WindowTest, EveryActivationButTheFirstRaisesTheResumedIndicatorForOneFrame)
{
    Orv::CreateEngineWindow(1024, 768, 0, 0, false);
    Engine::InitGraphics(nullptr, 3, 0);
    // The first activation after start-up is not a resume.
    Send(EventType::Activated);
    EXPECT_FALSE(Orv::GetEngineContext().resumed);
    Send(EventType::Deactivated);
    // A later activation is, and the flag stays up until the next Sync.
    Send(EventType::Activated);
    EXPECT_TRUE(Orv::GetEngineContext().resumed);
    Engine::Sync();
    EXPECT_FALSE(Orv::GetEngineContext().resumed);
}

TEST_F(WindowTest, TheMouseIsCapturedWhileAButtonIsHeld)
{
    Orv::CreateEngineWindow(1024, 768, 0, 0, false);
    Event button;
    button.type = EventType::MouseButton;
    button.button = Orv::Platform::MouseButtonId::Middle;
    button.down = true;
    // Pressing the button takes the capture, and releasing it gives the capture back.
    Orv::HandleWindowEvent(button);
    EXPECT_TRUE(GetWindowRecord().mouseCaptured);
    button.down = false;
    Orv::HandleWindowEvent(button);
    EXPECT_FALSE(GetWindowRecord().mouseCaptured);
}

TEST_F(WindowTest, ClosingTheWindowPostsTheQuitThatStopsTheLoop)
{
    Orv::CreateEngineWindow(1024, 768, 0, 0, false);
    // Close turns into a posted quit message rather than setting quit directly.
    Send(EventType::Close);
    EXPECT_FALSE(Orv::GetShellState().quit) << "the close only posts the quit";
    EXPECT_TRUE(Orv::DispatchNextEvent());
    EXPECT_TRUE(Orv::GetShellState().quit);
    // Once the quit has been dispatched, the queue is empty.
    EXPECT_FALSE(Orv::DispatchNextEvent());
}
