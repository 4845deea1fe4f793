/*
 * Works out the main window's geometry from plain numbers: fitting a client size to the desktop,
 * placing a new window on it, and pulling a position or a saved rectangle back inside a screen
 * rectangle. KeepInsideScreen and RestoreSavedWindow share one 64-bit clamp, and their results are
 * narrowed back to int.
 */
#include "window_placement.h"

#include <algorithm>

namespace Orv
{

namespace
{
// Widened so that sizes and positions read from a file cannot overflow while they are moved.
void KeepInside(int64_t& x, int64_t& y, int64_t width, int64_t height, const Platform::ScreenRect& screen)
{
    int64_t right = static_cast<int64_t>(screen.x) + screen.width;
    int64_t bottom = static_cast<int64_t>(screen.y) + screen.height;
    // Right and bottom edges come first, so a window larger than the screen ends on its left and
    // top edges: screen x 0 width 800, window width 1000 at x 50 goes to -200, then 0.
    if (x + width > right) x = right - width;
    if (y + height > bottom) y = bottom - height;
    if (x < screen.x) x = screen.x;
    if (y < screen.y) y = screen.y;
}
} // namespace

void FitWindowToDesktop(int& width, int& height, int desktopWidth, int desktopHeight)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    double roomWidth = desktopWidth - kDesktopRoomMarginWidth;
    double roomHeight = desktopHeight - kDesktopRoomMarginHeight;
    double aspect = static_cast<double>(width) / height;
    // Example: a 1920 x 1080 desktop leaves 1905 x 1000; a 3000 x 1000 request is wider than that
    // room's shape and too wide, so height becomes 1000 * 1905 / 3000 = 635 and width 1905.
    if (aspect > roomWidth / roomHeight && width > roomWidth)
    {
        // Height is scaled first because it needs the width from before it is overwritten.
        height = static_cast<int>(height * roomWidth / width);
        width = static_cast<int>(roomWidth);
    }
    else if (height > roomHeight)
    {
        width = static_cast<int>(width * roomHeight / height);
        height = static_cast<int>(roomHeight);
    }
}

void PlaceOnDesktop(int& x, int& y, int width, int height, int desktopWidth, int desktopHeight)
{
    // Centred 50 pixels high, so the task bar does not cover the bottom of the window.
    if (x == -1) x = (desktopWidth - width) / 2;
    if (y == -1) y = (desktopHeight - height - 50) / 2;
    x = std::max(x, 0);
    y = std::max(y, 0);
    // Applied after the clamp to zero, so a window wider than the desktop ends at a negative x:
    // width 1400 on 1280 gives -120.
    if (x + width > desktopWidth) x = desktopWidth - width;
    if (y + height > desktopHeight) y = desktopHeight - height;
}

void KeepInsideScreen(int& x, int& y, int width, int height, const Platform::ScreenRect& screen)
{
    int64_t wideX = x, wideY = y;
    KeepInside(wideX, wideY, width, height, screen);
    x = static_cast<int>(wideX);
    y = static_cast<int>(wideY);
}

Platform::ScreenRect RestoreSavedWindow(int32_t left, int32_t right, int32_t top, int32_t bottom,
                                        const Platform::ScreenRect& screen)
{
    int64_t maxWidth = std::max<int64_t>(kMinSavedWindowSize, screen.width);
    int64_t maxHeight = std::max<int64_t>(kMinSavedWindowSize, screen.height);
    // Widened before subtracting, so right minus left cannot overflow; left 100, right 50 gives
    // -50, raised to 100.
    int64_t width = std::clamp<int64_t>(static_cast<int64_t>(right) - left, kMinSavedWindowSize, maxWidth);
    int64_t height = std::clamp<int64_t>(static_cast<int64_t>(bottom) - top, kMinSavedWindowSize, maxHeight);
    int64_t x = left, y = top;
    KeepInside(x, y, width, height, screen);
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)};
}

} // namespace Orv
