// Windows main window: one top-level window of the class "ORVWINDOW".
//
// Windowed, it is an overlapped window (caption, system menu, sizing border, minimise and maximise
// boxes); fullscreen, a borderless popup covering the primary display. Sizes asked for are client
// sizes and are turned into outer sizes by the system's frame adjustment for the style in use.
// The icon is "icon.ico" from the working folder when there is one, else the program's own icon
// resource, else the system's.
#include "win32_window.h"
#include "platform/platform.h"
#include "win32_text.h"

#include <algorithm>

namespace Orv::Platform
{

namespace
{
constexpr wchar_t kWindowClass[] = L"ORVWINDOW";
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kFullscreenStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kWindowedExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
constexpr DWORD kFullscreenExStyle = WS_EX_APPWINDOW;
constexpr int kIconResource = 104;

HWND g_hMainWindow = nullptr;
bool g_bResizable = true;

HINSTANCE ModuleInstance() { return GetModuleHandleW(nullptr); }

bool RegisterWindowClass()
{
    static bool registered = false;
    if (registered) return true;
    HINSTANCE instance = ModuleInstance();
    auto icon = static_cast<HICON>(LoadImageW(nullptr, L"icon.ico", IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
    if (!icon) icon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Win32::MainWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowClass;
    registered = RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    if (!registered) DebugOutput("    > Failed to register the window class\n");
    return registered;
}

bool IsPopup(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_POPUP) != 0; }

// The outer size of a client area in the given styles.
SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle)
{
    RECT rect = {0, 0, width, height};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

DWORD CurrentStyle() { return static_cast<DWORD>(GetWindowLongPtrW(g_hMainWindow, GWL_STYLE)); }
DWORD CurrentExStyle() { return static_cast<DWORD>(GetWindowLongPtrW(g_hMainWindow, GWL_EXSTYLE)); }

// The maximise box follows the allow-resize flag; a popup has no box to change.
DWORD WindowedStyle() { return g_bResizable ? kWindowedStyle : (kWindowedStyle & ~static_cast<DWORD>(WS_MAXIMIZEBOX)); }
} // namespace

bool Win32::IsMainWindowResizable() { return g_bResizable; }

void* CreateMainWindow(int x, int y, int width, int height, bool fullscreen, bool outerSize)
{
    if (!RegisterWindowClass()) return nullptr;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const DWORD style = fullscreen ? kFullscreenStyle : WindowedStyle();
    if (!outerSize && !fullscreen)
    {
        SIZE outer = OuterSize(width, height, style, kWindowedExStyle);
        width = outer.cx;
        height = outer.cy;
    }
    HWND window = CreateWindowExW(0, kWindowClass, L"Orv", style, x, y, width, height, nullptr, nullptr,
                                  ModuleInstance(), nullptr);
    if (!window)
    {
        DebugOutput("    > Failed to create the window\n");
        return nullptr;
    }
    g_hMainWindow = window;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    Win32::RegisterForTouch(window);
    return window;
}

void* GetMainWindow() { return g_hMainWindow; }

void GetPrimaryDisplaySize(int& width, int& height)
{
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
}

ScreenRect GetVirtualScreenRect()
{
    return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

ScreenRect GetMainWindowRect()
{
    RECT rect;
    if (!g_hMainWindow || !GetWindowRect(g_hMainWindow, &rect)) return {0, 0, 0, 0};
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void GetMainWindowClientSize(int& width, int& height)
{
    width = 0;
    height = 0;
    RECT rect;
    if (!g_hMainWindow || !GetClientRect(g_hMainWindow, &rect)) return;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

void SetMainWindowRect(int x, int y, int width, int height)
{
    if (!g_hMainWindow || IsPopup(g_hMainWindow)) return;
    SIZE outer = OuterSize(std::max(width, 1), std::max(height, 1), CurrentStyle(), CurrentExStyle());
    SetWindowPos(g_hMainWindow, nullptr, x, y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetMainWindowPosition(int x, int y)
{
    if (!g_hMainWindow || IsPopup(g_hMainWindow)) return;
    SetWindowPos(g_hMainWindow, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetMainWindowTitle(const char* text)
{
    if (!g_hMainWindow) return;
    const std::u16string title = Win32::Utf8ToUtf16(text ? text : "");
    SetWindowTextW(g_hMainWindow, reinterpret_cast<const wchar_t*>(title.c_str()));
}

void SetMainWindowResizable(bool resizable)
{
    if (!g_hMainWindow) return;
    g_bResizable = resizable;
    if (IsPopup(g_hMainWindow)) return;
    // Keep the visible, minimised and maximised bits the window has now.
    const DWORD kept = CurrentStyle() & ~kWindowedStyle;
    SetWindowLongPtrW(g_hMainWindow, GWL_STYLE, static_cast<LONG_PTR>(kept | WindowedStyle()));
    SetWindowPos(g_hMainWindow, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void SetMainWindowFullscreen(bool fullscreen)
{
    if (!g_hMainWindow || fullscreen == IsPopup(g_hMainWindow)) return;
    int desktopWidth = 0, desktopHeight = 0;
    GetPrimaryDisplaySize(desktopWidth, desktopHeight);
    if (fullscreen)
    {
        // A window that already has the desktop's size would get no size change, and some drivers
        // then keep the old frame; one pixel less makes the change real.
        ScreenRect rect = GetMainWindowRect();
        if (rect.width == desktopWidth && rect.height == desktopHeight)
            SetWindowPos(g_hMainWindow, nullptr, 0, 0, desktopWidth - 1, desktopHeight - 1,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowLongPtrW(g_hMainWindow, GWL_STYLE, static_cast<LONG_PTR>(kFullscreenStyle | WS_VISIBLE));
        SetWindowLongPtrW(g_hMainWindow, GWL_EXSTYLE, static_cast<LONG_PTR>(kFullscreenExStyle));
        SetWindowPos(g_hMainWindow, nullptr, 0, 0, desktopWidth, desktopHeight, SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    else
    {
        // The caller places and sizes the window next; only the frame comes back here.
        SetWindowLongPtrW(g_hMainWindow, GWL_STYLE, static_cast<LONG_PTR>(WindowedStyle() | WS_VISIBLE));
        SetWindowLongPtrW(g_hMainWindow, GWL_EXSTYLE, static_cast<LONG_PTR>(kWindowedExStyle));
        SetWindowPos(g_hMainWindow, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // Whether the compositor paces the frames depends on fullscreen.
    Win32::ReapplySwapInterval();
}

bool IsMainWindowFullscreen() { return g_hMainWindow && IsPopup(g_hMainWindow); }

void SetMainWindowTopMost(bool topMost)
{
    if (!g_hMainWindow) return;
    SetWindowPos(g_hMainWindow, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void SetMouseCapture(bool capture)
{
    if (!g_hMainWindow) return;
    if (capture)
        SetCapture(g_hMainWindow);
    else if (GetCapture() == g_hMainWindow)
        ReleaseCapture();
}

} // namespace Orv::Platform
