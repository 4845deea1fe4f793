// The program entry point on Linux: hands the App to the engine's shell, which creates the
// window, starts the engine and runs the message loop. Command-line arguments are ignored.
#include "common/source/core/app.h"
#include "common/source/core/shell.h"

int main()
{
    Orv::AppEntryPoints app;
    app.begin = &App::Begin;
    app.loop = &App::Loop;
    app.end = &App::End;
    return Orv::RunApplication(app);
}
