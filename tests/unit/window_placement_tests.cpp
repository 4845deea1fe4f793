// The main window's geometry as tables: fitting to the desktop, placing a new window, keeping a
// rectangle on the displays, and restoring a saved rectangle.
#include "common/source/window/window_placement.h"

#include <gtest/gtest.h>

#include <climits>

using Orv::Platform::ScreenRect;

namespace
{
// Formats a rectangle as "{x, y, width, height}" so failure messages are readable, and so the
// restore test can compare whole rectangles as one string.
std::string Show(const ScreenRect& r)
{
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + "}";
}
} // namespace

TEST(WindowPlacementTest, SizesAreFittedToTheDesktopKeepingTheirAspect)
{
    struct Case
    {
        int width, height, desktopWidth, desktopHeight;
        int fittedWidth, fittedHeight;
    };
    // The room is the desktop less 15 wide and 80 high. For 3000 x 500 on 1920 x 1080, the width
    // becomes 1905 and the height 500 * 1905 / 3000 = 317.5, which is truncated to 317. A zero or
    // negative side becomes 1, and the other side is kept.
    const Case cases[] = {
        {1920, 1080, 1366, 768, 1223, 688},   // the room is 1351 x 688; the height limits
        {1024, 768, 1920, 1080, 1024, 768},   // fits already
        {1905, 1000, 1920, 1080, 1905, 1000}, // exactly the room
        {3000, 500, 1920, 1080, 1905, 317},   // wider than the room: the width limits
        {800, 2000, 1920, 1080, 400, 1000},   // taller than the room
        {1920, 1080, 1920, 1080, 1777, 1000}, // a full-HD request on a full-HD desktop
        {0, 0, 1920, 1080, 1, 1},
        {-5, 10, 1920, 1080, 1, 10},
    };
    for (const Case& c : cases)
    {
        int width = c.width, height = c.height;
        // Width and height are passed by reference and are rewritten in place, so copies are taken
        // to keep the table intact.
        Orv::FitWindowToDesktop(width, height, c.desktopWidth, c.desktopHeight);
        EXPECT_EQ(width, c.fittedWidth) << c.width << " x " << c.height << " on " << c.desktopWidth;
        EXPECT_EQ(height, c.fittedHeight) << c.width << " x " << c.height << " on " << c.desktopWidth;
    }
}

TEST(WindowPlacementTest, ANewWindowIsCentredOrMovedOntoTheDesktop)
{
    struct Case
    {
        int x, y, width, height;
        int placedX, placedY;
    };
    // Desktop 1920 x 1080.
    const Case cases[] = {
        {-1, -1, 1024, 768, 448, 131}, // vertical centre 50 pixels higher
        {448, 156, 1024, 768, 448, 156},  {-20, -30, 1024, 768, 0, 0},
        {1000, 500, 1024, 768, 896, 312}, {-1, -1, 1905, 1000, 7, 15},
    };
    for (const Case& c : cases)
    {
        int x = c.x, y = c.y;
        Orv::PlaceOnDesktop(x, y, c.width, c.height, 1920, 1080);
        EXPECT_EQ(x, c.placedX) << c.x << ", " << c.y;
        EXPECT_EQ(y, c.placedY) << c.x << ", " << c.y;
    }
}

TEST(WindowPlacementTest, ARectangleIsKeptInsideTheUnionOfTheDisplays)
{
    struct Case
    {
        ScreenRect screen;
        int x, y, width, height;
        int keptX, keptY;
    };
    // In the second case, 1500 + 800 overruns 1920, so x becomes 1920 - 800 = 1120; y becomes 1080
    // - 600 = 480.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 100, 100, 800, 600, 100, 100},
        {{0, 0, 1920, 1080}, 1500, 900, 800, 600, 1120, 480},
        {{-1920, 0, 3840, 1080}, -2000, -10, 800, 600, -1920, 0}, // a display left of the primary one
        {{0, 0, 1920, 1080}, 100, 100, 2500, 600, 0, 100},        // wider than the screen: the left edge wins
    };
    for (const Case& c : cases)
    {
        int x = c.x, y = c.y;
        Orv::KeepInsideScreen(x, y, c.width, c.height, c.screen);
        EXPECT_EQ(x, c.keptX) << c.x << ", " << c.y << " on " << Show(c.screen);
        EXPECT_EQ(y, c.keptY) << c.x << ", " << c.y << " on " << Show(c.screen);
    }
}

TEST(WindowPlacementTest, ASavedRectangleIsRestoredOnScreenWithSaneSizes)
{
    struct Case
    {
        const char* what;
        int32_t left, right, top, bottom;
        ScreenRect screen;
        ScreenRect restored;
    };
    const ScreenRect primary = {0, 0, 1920, 1080};
    // Width is right - left and height is bottom - top, with 100 as the least size. A rectangle
    // off every display keeps its size and moves just inside. A span that overflows int32, or one
    // larger than the displays, restores as the whole screen rectangle.
    const Case cases[] = {
        {"as saved", 100, 1124, 50, 818, primary, {100, 50, 1024, 768}},
        {"50 x 50 restores as 100 x 100", 300, 350, 300, 350, primary, {300, 300, 100, 100}},
        {"a short file reads as zeros", 0, 0, 0, 0, primary, {0, 0, 100, 100}},
        {"right before left", 500, 400, 500, 400, primary, {500, 500, 100, 100}},
        {"on a display since removed", 2200, 3224, 100, 868, primary, {896, 100, 1024, 768}},
        {"above and left of every display", -3000, -2000, -900, -100, primary, {0, 0, 1000, 800}},
        {"on the remaining left display", -1500, -476, 200, 968, {-1920, 0, 3840, 1080}, {-1500, 200, 1024, 768}},
        {"sizes that overflow", INT_MIN, INT_MAX, INT_MIN, INT_MAX, primary, primary},
        {"larger than every display", 10, 5000, 10, 3000, primary, primary},
    };
    for (const Case& c : cases)
    {
        // The saved edges arrive as left, right, top, bottom, not in x, y order.
        ScreenRect r = Orv::RestoreSavedWindow(c.left, c.right, c.top, c.bottom, c.screen);
        EXPECT_EQ(Show(r), Show(c.restored)) << c.what;
    }
}
