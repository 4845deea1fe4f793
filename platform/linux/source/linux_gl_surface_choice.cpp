// Which surface the main window asks for: 4 samples a pixel, or a plain one.
//
// A software rasteriser resolves a 4-sample surface on the processor every frame, even with
// multisampling switched off, and that costs more than drawing the frame itself (about 5 ms at
// 1920 x 1080 on Mesa's llvmpipe). The driver only says what it is once a context exists, and on
// X11 the format is fixed when the window is created, so a hidden 1 x 1 window with a plain
// context asks first. BRIGHTLOOM_MSAA=0 or 4 overrides the choice either way.
#include "linux_gl_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Orv::Platform
{

namespace
{

constexpr unsigned kGLRenderer = 0x1F01;
using GetStringFunction = const unsigned char* (*)(unsigned);

// The renderer string of a plain context on a hidden window; empty when none can be made.
std::string AskRendererName()
{
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    std::string name;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window)
    {
        if (SDL_GLContext context = SDL_GL_CreateContext(window))
        {
            auto getString = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
            const unsigned char* text = getString ? getString(kGLRenderer) : nullptr;
            if (text) name = reinterpret_cast<const char*>(text);
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    if (previousContext) SDL_GL_MakeCurrent(previousWindow, previousContext);
    return name;
}

bool IsSoftwareRasteriser(const std::string& renderer)
{
    for (const char* mark : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (renderer.find(mark) != std::string::npos) return true;
    return false;
}

// The driver does not change while the program runs: ask it once.
bool ProbeSoftwareRasteriserOnce()
{
    static const bool software = []
    {
        const std::string renderer = AskRendererName();
        if (!IsSoftwareRasteriser(renderer)) return false;
        fprintf(stderr,
                "The OpenGL driver is a software rasteriser (%s): the window gets a plain surface without "
                "multisampling. BRIGHTLOOM_MSAA=4 asks for 4 samples.\n",
                renderer.c_str());
        return true;
    }();
    return software;
}

} // namespace

bool ChoosePlainSurface()
{
    if (const char* forced = getenv("BRIGHTLOOM_MSAA"))
    {
        if (strcmp(forced, "0") == 0) return true;
        if (strcmp(forced, "4") == 0) return false;
        static bool warned = false;
        if (!warned) fprintf(stderr, "BRIGHTLOOM_MSAA is \"%s\", not 0 or 4: the driver decides\n", forced);
        warned = true;
    }
    return ProbeSoftwareRasteriserOnce();
}

} // namespace Orv::Platform
