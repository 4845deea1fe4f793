// The geometry of the main window, without the window: how a requested size is fitted to the
// desktop, where a new window goes, and how a saved rectangle is brought back on screen.
// Everything here is a pure computation on the numbers it is given.
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace Orv
{

// Room left on the desktop for a window's client area: the frame, the caption and a task bar.
constexpr int kDesktopRoomMarginWidth = 15;
constexpr int kDesktopRoomMarginHeight = 80;
// A restored window is never smaller than this; a smaller one is never saved.
constexpr int kMinSavedWindowSize = 100;

// Sizes become at least 1, then shrink to the desktop minus the margins, keeping the aspect ratio.
void FitWindowToDesktop(int& width, int& height, int desktopWidth, int desktopHeight);

// (x, y) of -1 centres the window on the desktop (vertically 50 pixels higher); the window is then
// moved onto the desktop if it starts before it or reaches past its right or bottom edge.
void PlaceOnDesktop(int& x, int& y, int width, int height, int desktopWidth, int desktopHeight);

// Moves (x, y) so a window of the given size lies inside the screen rectangle as far as it fits:
// left if it reaches past the right edge, up past the bottom, then right and down to the
// rectangle's left and top edges.
void KeepInsideScreen(int& x, int& y, int width, int height, const Platform::ScreenRect& screen);

// The outer rectangle a saved "/window_position.dat" describes (left, right, top, bottom), brought
// back inside the union of the displays. Sizes are at least kMinSavedWindowSize and at most the
// union's, so a damaged file cannot ask for a window larger than every display together.
Platform::ScreenRect RestoreSavedWindow(int32_t left, int32_t right, int32_t top, int32_t bottom,
                                        const Platform::ScreenRect& screen);

} // namespace Orv
