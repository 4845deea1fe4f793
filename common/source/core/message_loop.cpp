// The application's start-up and message loop: every waiting window event is handled before the
// next frame, and a frame runs only when none is waiting. The frame rate itself is held by the
// engine's Sync inside App::Loop.
#include "common/source/base/orv_string.h"
#include "shell.h"
#include <brightloom/engine.h>

namespace Orv
{

ShellState& GetShellState()
{
    static ShellState state;
    return state;
}

void ResetShellState() { GetShellState() = ShellState{}; }

void ShowUncaughtException(const char* prefix)
{
    cString lastError;
    Engine::GetLastError(lastError);
    cString text(prefix);
    text.Append("Uncaught exception: \n\n").Append(lastError);
    Platform::ShowMessageBox("Error", text.GetStr(), Platform::MessageBoxKind::Error);
}

bool DispatchNextEvent()
{
    Platform::Event event;
    if (!Platform::PollEvent(event)) return false;
    if (event.type == Platform::EventType::Quit) GetShellState().quit = true;
    HandleWindowEvent(event);
    return true;
}

namespace
{
void StartUp(ShellState& shell)
{
    // The window reads its saved position from the write folder, so the company is named first.
    Engine::SetCompanyName("My Company");
    void* window = OpenApplicationWindow();
    Engine::InitGraphics(window, 0, 0);
    shell.engineInitialised = true;
    shell.app.begin();
}

void RunFrame(ShellState& shell)
{
    int result = 0;
    try
    {
        if (Engine::IsCapturingImage())
        {
            Platform::SleepMs(10);
            return;
        }
        shell.insideFrame = true;
        result = shell.app.loop();
    }
    catch (...)
    {
        ShowUncaughtException("");
        shell.quit = true;
        return;
    }
    if (result == 1) shell.quit = true;
    shell.insideFrame = false;
}
} // namespace

int RunApplication(const AppEntryPoints& app)
{
    ShellState& shell = GetShellState();
    shell.app = app;
    try
    {
        StartUp(shell);
    }
    catch (...)
    {
        ShowUncaughtException("");
        shell.quit = true;
    }
    while (!shell.quit)
    {
        if (DispatchNextEvent()) continue;
        RunFrame(shell);
    }
    shell.app.end();
    return 0;
}

} // namespace Orv
