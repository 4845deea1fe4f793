// The program entry point: hands the App to the engine's shell, which creates the window, starts
// the engine and runs the message loop. Command-line arguments are ignored. A program that has
// its own main (a test runner, a tool) does not link this and needs no App.
#include "common/source/core/shell.h"
#include <brightloom/app.h>

int main()
{
    Orv::AppEntryPoints app;
    app.begin = &App::Begin;
    app.loop = &App::Loop;
    app.end = &App::End;
    return Orv::RunApplication(app);
}
