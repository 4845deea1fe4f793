// The headless window: no pixels, only the geometry and styles a test can set and read back.
//
// It behaves like a desktop window manager that answers at once: a framed window's outer
// rectangle is its client area plus the frame a test chose (none by default), fullscreen covers
// the primary display, and every change of the client size queues a Resized event as a real
// system would.
#include "headless.h"
#include "platform/platform.h"

namespace Orv
{

namespace
{
// The virtual screen follows the primary size until SetVirtualScreen sets it explicitly.
struct HeadlessDisplays
{
    int desktopWidth = 1920;
    int desktopHeight = 1080;
    bool virtualScreenSet = false;
    Platform::ScreenRect virtualScreen = {0, 0, 0, 0};
};

HeadlessDisplays g_Displays;
Headless::WindowRecord g_Window;
Headless::WindowFrame g_Frame;
bool g_bCreationFails = false;
// Outer rectangle saved on entering fullscreen and restored on leaving it.
Platform::ScreenRect g_WindowedBeforeFullscreen = {0, 0, 0, 0};

// A fullscreen window has no decoration, so its frame counts as zero; otherwise the test's frame
// applies.
Headless::WindowFrame CurrentFrame() { return g_Window.fullscreen ? Headless::WindowFrame{} : g_Frame; }

// Only a change of client size queues Resized, so a pure move never does; it goes through
// PushEvent and joins injected events in order.
void QueueResized(int oldWidth, int oldHeight)
{
    if (g_Window.clientWidth == oldWidth && g_Window.clientHeight == oldHeight) return;
    Platform::Event event;
    event.type = Platform::EventType::Resized;
    event.maximised = false;
    Headless::PushEvent(event);
}

// Places the outer top-left at (x, y) with the given client size.
void Place(int x, int y, int clientWidth, int clientHeight)
{
    // The old size is kept before being overwritten so QueueResized can compare it.
    int oldWidth = g_Window.clientWidth;
    int oldHeight = g_Window.clientHeight;
    g_Window.x = x;
    g_Window.y = y;
    g_Window.clientWidth = clientWidth;
    g_Window.clientHeight = clientHeight;
    QueueResized(oldWidth, oldHeight);
}
} // namespace

namespace Headless
{
void SetPrimaryDisplaySize(int width, int height)
{
    g_Displays.desktopWidth = width;
    g_Displays.desktopHeight = height;
}

void SetVirtualScreen(int x, int y, int width, int height)
{
    g_Displays.virtualScreenSet = true;
    g_Displays.virtualScreen = {x, y, width, height};
}

void SetWindowFrame(const WindowFrame& frame) { g_Frame = frame; }
void SetWindowCreationFails(bool fails) { g_bCreationFails = fails; }
const WindowRecord& GetWindowRecord() { return g_Window; }

void ResetWindow()
{
    g_Displays = HeadlessDisplays{};
    g_Window = WindowRecord{};
    g_Frame = WindowFrame{};
    g_bCreationFails = false;
    g_WindowedBeforeFullscreen = {0, 0, 0, 0};
}
} // namespace Headless

namespace Platform
{

// Creation queues no Resized event. With outerSize the frame is subtracted: frame {8, 31, 8, 8}
// and 800 x 600 give a client of 784 x 561; when fullscreen the frame is zero and the size is
// taken as given.
void* CreateMainWindow(int x, int y, int width, int height, bool fullscreen, bool outerSize)
{
    if (g_bCreationFails) return nullptr;
    // A fresh record, so title and styles from an earlier window are dropped.
    g_Window = Headless::WindowRecord{};
    g_Window.exists = true;
    g_Window.fullscreen = fullscreen;
    g_Window.title = "Orv";
    Headless::WindowFrame frame = CurrentFrame();
    if (outerSize)
    {
        width -= frame.left + frame.right;
        height -= frame.top + frame.bottom;
    }
    g_Window.x = x;
    g_Window.y = y;
    g_Window.clientWidth = width;
    g_Window.clientHeight = height;
    return &g_Window;
}

void* GetMainWindow() { return g_Window.exists ? &g_Window : nullptr; }

void GetPrimaryDisplaySize(int& width, int& height)
{
    width = g_Displays.desktopWidth;
    height = g_Displays.desktopHeight;
}

ScreenRect GetVirtualScreenRect()
{
    if (g_Displays.virtualScreenSet) return g_Displays.virtualScreen;
    return {0, 0, g_Displays.desktopWidth, g_Displays.desktopHeight};
}

// Client plus frame: the 784 x 561 client above reports 800 x 600.
ScreenRect GetMainWindowRect()
{
    if (!g_Window.exists) return {0, 0, 0, 0};
    Headless::WindowFrame frame = CurrentFrame();
    return {g_Window.x, g_Window.y, g_Window.clientWidth + frame.left + frame.right,
            g_Window.clientHeight + frame.top + frame.bottom};
}

void GetMainWindowClientSize(int& width, int& height)
{
    width = g_Window.exists ? g_Window.clientWidth : 0;
    height = g_Window.exists ? g_Window.clientHeight : 0;
}

// Width and height are the client size here; ignored while fullscreen or with no window.
void SetMainWindowRect(int x, int y, int width, int height)
{
    if (!g_Window.exists || g_Window.fullscreen) return;
    Place(x, y, width, height);
}

// Moves never change the client size, so no Resized event is queued.
void SetMainWindowPosition(int x, int y)
{
    if (!g_Window.exists || g_Window.fullscreen) return;
    g_Window.x = x;
    g_Window.y = y;
}

void SetMainWindowTitle(const char* text)
{
    if (g_Window.exists) g_Window.title = text ? text : "";
}

void SetMainWindowResizable(bool resizable)
{
    if (g_Window.exists) g_Window.resizable = resizable;
}

void SetMainWindowFullscreen(bool fullscreen)
{
    // Asking for the current state does nothing, so the saved rectangle is not overwritten and no
    // event is queued.
    if (!g_Window.exists || g_Window.fullscreen == fullscreen) return;
    if (fullscreen)
    {
        // Read before fullscreen is set, because CurrentFrame drops the frame once fullscreen.
        g_WindowedBeforeFullscreen = GetMainWindowRect();
        g_Window.fullscreen = true;
        Place(0, 0, g_Displays.desktopWidth, g_Displays.desktopHeight);
        return;
    }
    g_Window.fullscreen = false;
    const ScreenRect& before = g_WindowedBeforeFullscreen;
    // The current frame is taken off the saved outer size: 800 x 600 with frame {8, 31, 8, 8}
    // restores a 784 x 561 client.
    Place(before.x, before.y, before.width - g_Frame.left - g_Frame.right,
          before.height - g_Frame.top - g_Frame.bottom);
}

bool IsMainWindowFullscreen() { return g_Window.exists && g_Window.fullscreen; }

void SetMainWindowTopMost(bool topMost)
{
    if (g_Window.exists) g_Window.topMost = topMost;
}

void SetMouseCapture(bool capture)
{
    if (g_Window.exists) g_Window.mouseCaptured = capture;
}

} // namespace Platform

} // namespace Orv
