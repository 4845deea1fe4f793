// Linux GL context on SDL2: the window's pixel format, the context, buffer swaps, the swap
// interval and entry points by name.
//
// The context is a compatibility one of whatever version the driver offers, which runs OpenGL 2
// code as it stands. On X11 the format is fixed when the window is created, so the choice of
// surface, the 4-sample request and its fallback happen there (CreateGLWindow); the context then
// reports what the window got.
#include "linux_gl_window.h"
#include "platform/platform.h"
#include "renderer/opengl2/opengl2_factory.h"
#include "renderer/renderer_selection.h"

#include <cstdio>

namespace Orv::Platform
{

namespace
{
// Whether the main window's plain surface was chosen rather than fallen back to.
bool g_bPlainChosen = false;

void SetFormat(bool multisample)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
}

bool LoadLibraryOnce()
{
    static bool loaded = false;
    if (loaded) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    loaded = SDL_GL_LoadLibrary(nullptr) == 0;
    return loaded;
}
} // namespace

// The OpenGL 2 back end is linked with this platform; registering it here, from a call the
// selection makes, keeps it in every program without a whole-archive link.
void RegisterGraphicsBackEnds() { RegisterOpenGL2Factory(&CreateOpenGL2Renderer); }

SDL_Window* CreateGLWindow(const char* title, int x, int y, int width, int height, Uint32 flags)
{
    g_bPlainChosen = ChoosePlainSurface();
    SDL_Window* window = nullptr;
    if (!g_bPlainChosen)
    {
        SetFormat(true);
        window = SDL_CreateWindow(title, x, y, width, height, flags);
        if (window) return window;
    }
    // Accelerated and sampled may both be more than a software driver offers.
    SetFormat(false);
    window = SDL_CreateWindow(title, x, y, width, height, flags);
    if (window) return window;
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, -1);
    window = SDL_CreateWindow(title, x, y, width, height, flags);
    if (window) return window;
    // A video driver without OpenGL at all (SDL's dummy driver, say) still gets a window: its
    // events and placement work, and a context asked for later fails with its own report.
    return SDL_CreateWindow(title, x, y, width, height, flags & ~static_cast<Uint32>(SDL_WINDOW_OPENGL));
}

void* CreateGLContext(void* window, GLSurface& surface)
{
    surface = GLSurface::PlainFallback;
    if (!window) return nullptr;
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context)
    {
        fprintf(stderr, "SDL could not create an OpenGL context: %s\n", SDL_GetError());
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(sdlWindow, context) != 0)
    {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    int samples = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) == 0 && samples > 0)
        surface = GLSurface::Multisampled;
    else if (g_bPlainChosen)
        surface = GLSurface::PlainChosen;
    return context;
}

void DeleteGLContext(void* context)
{
    if (!context) return;
    if (SDL_GL_GetCurrentContext() == context) SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

bool MakeGLContextCurrent(void* window, void* context)
{
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), static_cast<SDL_GLContext>(context)) == 0;
}

void SwapGLBuffers(void* window)
{
    if (window) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
}

bool SetGLSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void* GetGLProcAddress(const char* name)
{
    if (!name || !LoadLibraryOnce()) return nullptr;
    return SDL_GL_GetProcAddress(name);
}

void GetGLDrawableSize(void* window, int& width, int& height)
{
    width = height = 0;
    if (window) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &width, &height);
}

} // namespace Orv::Platform
