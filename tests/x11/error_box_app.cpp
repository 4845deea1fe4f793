// A program whose first frame raises an error in the stop mode, so the message loop shows the
// uncaught-exception box and waits on it. tests/x11/error_box_signal_test.py starts it on a bare X
// server and signals it while the box is up.
//
// With ERROR_BOX_APP_MODE=signalled-first in the environment the program sends itself SIGTERM
// just before the error, as a signal that arrives while the frame is still running would.
#include <brightloom/app.h>
#include <brightloom/engine.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
bool g_bSignalledFirst = false;
}

void App::Begin()
{
    const char* mode = getenv("ERROR_BOX_APP_MODE");
    g_bSignalledFirst = mode && strcmp(mode, "signalled-first") == 0;
}

int App::Loop()
{
    Orv::Engine::SetErrorMode(2);
    if (g_bSignalledFirst) raise(SIGTERM);
    printf("raising the error\n");
    fflush(stdout);
    Orv::Engine::SetSpritePosition(12345, 0, 0); // no such sprite
    return 1;
}

void App::End() { exit(0); }
