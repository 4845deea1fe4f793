// The entry point of Windows programs: the same as main.cpp's, as a GUI program. The command line
// is ignored, as it is everywhere. Both forms are here so the program links whether or not it is
// built for the wide-character entry (-municode); the runtime calls whichever it was built for.
#include "run_app.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN 1
#endif
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunApp(); }

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return RunApp(); }
