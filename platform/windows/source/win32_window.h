// What the Windows main window shares with its window procedure and the GL context.
#pragma once

#include "win32_system.h"

namespace Orv::Platform::Win32
{

// The main window's procedure (win32_events.cpp).
LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Whether the user may drag the window's size (SetMainWindowResizable); the procedure asks.
bool IsMainWindowResizable();

// Registers the window for touch input with palms reported, when the system has touch at all.
void RegisterForTouch(HWND window);

// Re-applies the last swap interval asked for; the compositor's state decides what the driver
// gets (win32_gl_context.cpp). Called when composition is switched on or off, and when the window
// enters or leaves fullscreen.
void ReapplySwapInterval();

} // namespace Orv::Platform::Win32
