// Linux main window on SDL2: one window, created able to carry an OpenGL context.
//
// SDL places a window by its client area; the engine speaks of the outer rectangle, so every
// position here is shifted by the frame the window manager reports (nothing under a bare X
// server, and nothing before the window is first shown). Fullscreen is SDL's desktop fullscreen,
// which keeps the desktop's mode. SDL asks the window manager for it and takes the display's size
// as the window's at once; on an X server without a window manager nobody would act on the request,
// so the window is moved and sized over the display here. The window icon stays the system's: SDL
// reads no icon files.
#include "linux_gl_window.h"
#include "platform/platform.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdio>

namespace Orv::Platform
{

namespace
{
SDL_Window* g_pMainWindow = nullptr;

bool StartVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        fprintf(stderr, "SDL video failed to start: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

struct Frame
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

Frame GetFrame()
{
    Frame frame;
    if (!g_pMainWindow || IsMainWindowFullscreen()) return frame;
    if (SDL_GetWindowBordersSize(g_pMainWindow, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        return Frame{};
    return frame;
}

// A window manager that follows the desktop conventions names its own window on the root window;
// only such a manager acts on a request to make a window fullscreen.
bool HasWindowManager(Display* display)
{
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* value = nullptr;
    int result = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &count, &remaining, &value);
    if (value) XFree(value);
    return result == Success && type == XA_WINDOW && count == 1;
}

void CoverDisplayWithoutWindowManager()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(g_pMainWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    if (HasWindowManager(display)) return;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(g_pMainWindow), 0), &bounds) != 0) return;
    XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XRaiseWindow(display, info.info.x11.window);
    XSync(display, False);
}
} // namespace

void* CreateMainWindow(int x, int y, int width, int height, bool fullscreen, bool outerSize)
{
    if (!StartVideo()) return nullptr;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_pMainWindow = CreateGLWindow("Orv", x, y, std::max(width, 1), std::max(height, 1), flags);
    if (!g_pMainWindow)
    {
        fprintf(stderr, "SDL could not create the window: %s\n", SDL_GetError());
        return nullptr;
    }
    // The frame is known only once the window manager has decorated a shown window.
    SDL_ShowWindow(g_pMainWindow);
    if (!fullscreen)
    {
        Frame frame = GetFrame();
        if (outerSize)
            SDL_SetWindowSize(g_pMainWindow, std::max(width - frame.left - frame.right, 1),
                              std::max(height - frame.top - frame.bottom, 1));
        SDL_SetWindowPosition(g_pMainWindow, x + frame.left, y + frame.top);
    }
    return g_pMainWindow;
}

void* GetMainWindow() { return g_pMainWindow; }

void GetPrimaryDisplaySize(int& width, int& height)
{
    width = 1024;
    height = 768;
    if (!StartVideo()) return;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
    {
        width = mode.w;
        height = mode.h;
    }
}

ScreenRect GetVirtualScreenRect()
{
    int width = 0, height = 0;
    GetPrimaryDisplaySize(width, height);
    ScreenRect result = {0, 0, width, height};
    int displays = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetNumVideoDisplays() : 0;
    bool first = true;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < displays; i++)
    {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (first)
        {
            left = bounds.x;
            top = bounds.y;
            right = bounds.x + bounds.w;
            bottom = bounds.y + bounds.h;
            first = false;
            continue;
        }
        left = std::min(left, bounds.x);
        top = std::min(top, bounds.y);
        right = std::max(right, bounds.x + bounds.w);
        bottom = std::max(bottom, bounds.y + bounds.h);
    }
    if (!first) result = {left, top, right - left, bottom - top};
    return result;
}

ScreenRect GetMainWindowRect()
{
    if (!g_pMainWindow) return {0, 0, 0, 0};
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(g_pMainWindow, &x, &y);
    SDL_GetWindowSize(g_pMainWindow, &width, &height);
    Frame frame = GetFrame();
    return {x - frame.left, y - frame.top, width + frame.left + frame.right, height + frame.top + frame.bottom};
}

void GetMainWindowClientSize(int& width, int& height)
{
    width = 0;
    height = 0;
    if (g_pMainWindow) SDL_GetWindowSize(g_pMainWindow, &width, &height);
}

void SetMainWindowRect(int x, int y, int width, int height)
{
    if (!g_pMainWindow || IsMainWindowFullscreen()) return;
    Frame frame = GetFrame();
    SDL_SetWindowSize(g_pMainWindow, std::max(width, 1), std::max(height, 1));
    SDL_SetWindowPosition(g_pMainWindow, x + frame.left, y + frame.top);
}

void SetMainWindowPosition(int x, int y)
{
    if (!g_pMainWindow || IsMainWindowFullscreen()) return;
    Frame frame = GetFrame();
    SDL_SetWindowPosition(g_pMainWindow, x + frame.left, y + frame.top);
}

void SetMainWindowTitle(const char* text)
{
    if (g_pMainWindow) SDL_SetWindowTitle(g_pMainWindow, text ? text : "");
}

void SetMainWindowResizable(bool resizable)
{
    if (g_pMainWindow) SDL_SetWindowResizable(g_pMainWindow, resizable ? SDL_TRUE : SDL_FALSE);
}

void SetMainWindowFullscreen(bool fullscreen)
{
    if (!g_pMainWindow) return;
    SDL_SetWindowFullscreen(g_pMainWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (fullscreen) CoverDisplayWithoutWindowManager();
}

bool IsMainWindowFullscreen()
{
    return g_pMainWindow && (SDL_GetWindowFlags(g_pMainWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SetMainWindowTopMost(bool topMost)
{
    if (g_pMainWindow) SDL_SetWindowAlwaysOnTop(g_pMainWindow, topMost ? SDL_TRUE : SDL_FALSE);
}

void SetMouseCapture(bool capture)
{
    // Capturing fails while the window has no focus; the release that follows is then harmless.
    if (g_pMainWindow) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

} // namespace Orv::Platform
