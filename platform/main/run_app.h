// Hands the program's App to the engine's shell, which creates the window, starts the engine and
// runs the message loop. Shared by the entry points of every platform.
#pragma once

#include "common/source/core/shell.h"
#include <brightloom/app.h>

inline int RunApp()
{
    Orv::AppEntryPoints app;
    app.begin = &App::Begin;
    app.loop = &App::Loop;
    app.end = &App::End;
    return Orv::RunApplication(app);
}
