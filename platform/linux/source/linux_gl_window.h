// The Linux platform's own side of the GL context: the window format must be chosen before the
// window exists, so the main window is created through here.
#pragma once

#include <SDL.h>

namespace Orv::Platform
{

// SDL_CreateWindow with the engine's OpenGL format: 4 samples asked for unless ChoosePlainSurface
// says otherwise, the plain format when the system has no sampled one, and a window without OpenGL
// when the driver has none.
SDL_Window* CreateGLWindow(const char* title, int x, int y, int width, int height, Uint32 flags);

// True when the main window should get a plain surface on purpose: BRIGHTLOOM_MSAA=0, or a
// software rasteriser without BRIGHTLOOM_MSAA=4. Logs the software choice once.
bool ChoosePlainSurface();

} // namespace Orv::Platform
