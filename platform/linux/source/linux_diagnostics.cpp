// Linux diagnostics: the debugger output is stderr; message boxes are SDL's, and fall back to
// stderr when no display can show one.
#include "platform/platform.h"

#include <SDL.h>
#include <cstdio>

namespace Orv::Platform
{

void DebugOutput(const char* text)
{
    fputs(text, stderr);
    fflush(stderr);
}

void ShowMessageBox(const char* caption, const char* text, MessageBoxKind kind)
{
    (void)kind; // the main window, when there is one, is attached by the window layer
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) != 0)
    {
        fprintf(stderr, "[%s] %s\n", caption, text);
    }
}

} // namespace Orv::Platform
