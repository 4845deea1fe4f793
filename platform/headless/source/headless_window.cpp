// The headless window: no pixels, only the sizes and positions a test can read back.
#include "headless.h"
#include "platform/platform.h"

namespace Orv
{

namespace
{
struct HeadlessWindow
{
    int x, y, width, height;
    bool fullscreen;
};
HeadlessWindow g_Window;
bool g_bWindowCreated = false;
int g_iDisplayWidth = 1920;
int g_iDisplayHeight = 1080;
} // namespace

namespace Headless
{
void SetPrimaryDisplaySize(int width, int height)
{
    g_iDisplayWidth = width;
    g_iDisplayHeight = height;
}
} // namespace Headless

namespace Platform
{

void* CreateMainWindow(int x, int y, int width, int height, bool fullscreen)
{
    g_Window = {x, y, width, height, fullscreen};
    g_bWindowCreated = true;
    return &g_Window;
}

void* GetMainWindow() { return g_bWindowCreated ? &g_Window : nullptr; }

void GetPrimaryDisplaySize(int& width, int& height)
{
    width = g_iDisplayWidth;
    height = g_iDisplayHeight;
}

} // namespace Platform

} // namespace Orv
