// The entry point of Windows programs: the same as main.cpp's, as a GUI program. The command line
// is ignored, as it is everywhere. Both forms are here so the program links whether or not it is
// built for the wide-character entry (-municode); the runtime calls whichever it was built for.
#include "common/source/core/shell.h"
#include <brightloom/app.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN 1
#endif
#include <windows.h>

namespace
{
int RunApp()
{
    Orv::AppEntryPoints app;
    app.begin = &App::Begin;
    app.loop = &App::Loop;
    app.end = &App::End;
    return Orv::RunApplication(app);
}
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunApp(); }

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return RunApp(); }
