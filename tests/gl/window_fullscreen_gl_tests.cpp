// The main window going fullscreen and back on an X server without a window manager (the virtual
// X server of the test run has none): the window really covers the display, and the device size
// the engine draws at is always the window's real client size, as the X server has it.
#include "common/source/core/shell.h"
#include "gl_fixture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace
{

struct Size
{
    int width, height;
    bool operator==(const Size&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Size& size) { return out << size.width << " x " << size.height; }

class FullscreenTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(Window()), &info) || info.subsystem != SDL_SYSWM_X11)
            GTEST_SKIP() << "the window is not an X window";
        m_pDisplay = info.info.x11.display;
        m_XWindow = info.info.x11.window;
    }

    void TearDown() override
    {
        // The window outlives the test: leave it as the other tests expect it.
        if (Orv::GetRenderer()) Orv::Engine::SetWindowSize(kWidth, kHeight, 0);
        HandleWaitingEvents();
        GLTest::TearDown();
    }

    // What the X server says the window's size is, whatever SDL believes.
    Size RealSize() const
    {
        XWindowAttributes attributes = {};
        XSync(m_pDisplay, False);
        if (!XGetWindowAttributes(m_pDisplay, m_XWindow, &attributes)) return {0, 0};
        return {attributes.width, attributes.height};
    }

    static Size DeviceSize() { return {Orv::Engine::GetDeviceWidth(), Orv::Engine::GetDeviceHeight()}; }

    static Size DisplaySize()
    {
        int width = 0, height = 0;
        Orv::Platform::GetPrimaryDisplaySize(width, height);
        return {width, height};
    }

    // The size changes reach the engine as window events, as they would through the message loop.
    static void HandleWaitingEvents()
    {
        for (int i = 0; i < 1000 && Orv::DispatchNextEvent(); i++) continue;
    }

    Display* m_pDisplay = nullptr;
    ::Window m_XWindow = 0;
};

TEST_F(FullscreenTest, TheWindowCoversTheDisplayAndTheDeviceSizeIsAlwaysItsRealSize)
{
    HandleWaitingEvents();
    ASSERT_EQ(RealSize(), (Size{kWidth, kHeight}));
    ASSERT_NE(DisplaySize(), (Size{kWidth, kHeight})) << "the display must be larger than the window";

    // The size asked for is the windowed one's; fullscreen takes the display's.
    Orv::Engine::SetWindowSize(1280, 720, 1);
    HandleWaitingEvents();
    EXPECT_EQ(RealSize(), DisplaySize()) << "fullscreen leaves the window at its old size";
    EXPECT_EQ(DeviceSize(), RealSize());
    int drawableWidth = 0, drawableHeight = 0;
    Orv::Platform::GetGLDrawableSize(Window(), drawableWidth, drawableHeight);
    EXPECT_EQ((Size{drawableWidth, drawableHeight}), RealSize());

    Orv::Engine::SetWindowSize(800, 600, 0);
    HandleWaitingEvents();
    EXPECT_EQ(RealSize(), (Size{800, 600}));
    EXPECT_EQ(DeviceSize(), RealSize());

    // Twice in a row: the second request finds the window fullscreen already.
    Orv::Engine::SetWindowSize(0, 0, 1);
    Orv::Engine::SetWindowSize(0, 0, 1);
    HandleWaitingEvents();
    EXPECT_EQ(RealSize(), DisplaySize());
    EXPECT_EQ(DeviceSize(), RealSize());
}

} // namespace
