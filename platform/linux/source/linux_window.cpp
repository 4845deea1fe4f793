// Linux main window on SDL2: one window, created able to carry an OpenGL context.
#include "platform/platform.h"

#include <SDL.h>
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
} // namespace

void* CreateMainWindow(int x, int y, int width, int height, bool fullscreen)
{
    if (!StartVideo()) return nullptr;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_pMainWindow = SDL_CreateWindow("", x, y, width, height, flags);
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

} // namespace Orv::Platform
