// The headless platform has no OpenGL: every context call fails, so a program linked with the
// OpenGL 2 back end still links and simply gets no such renderer.
#include "platform/platform.h"

namespace Orv::Platform
{

void RegisterGraphicsBackEnds() {}

void* CreateGLContext(void*, GLSurface& surface)
{
    surface = GLSurface::PlainFallback;
    return nullptr;
}

void DeleteGLContext(void*) {}
bool MakeGLContextCurrent(void*, void*) { return false; }
void SwapGLBuffers(void*) {}
bool SetGLSwapInterval(int) { return false; }
void* GetGLProcAddress(const char*) { return nullptr; }

void GetGLDrawableSize(void*, int& width, int& height) { width = height = 0; }

} // namespace Orv::Platform
