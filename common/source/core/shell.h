// The application shell: the entry point's start-up and message loop, and the window procedure
// that turns the platform's window events into input, display updates, frames and quitting.
//
// The platform's entry point only calls RunApplication with the App's three functions; the rest
// lives here so that tests can run it on the headless platform with a scripted App.
#pragma once

#include "platform/platform.h"

namespace Orv
{

struct AppEntryPoints
{
    void (*begin)() = nullptr;
    int (*loop)() = nullptr; // 1 ends the program
    void (*end)() = nullptr;
};

// The three process-wide flags. None is ever cleared once set, except insideFrame.
struct ShellState
{
    bool engineInitialised = false; // InitGraphics has returned
    bool insideFrame = false;       // an App::Loop call is running
    bool quit = false;              // the message loop stops
    AppEntryPoints app;
};

ShellState& GetShellState();
void ResetShellState();

// Creates the window, starts the engine, runs App::Begin and the message loop, then App::End.
// Returns 0 when App::End returns.
int RunApplication(const AppEntryPoints& app);

// Takes one waiting window event and hands it to the window procedure; false when none waited.
// A quit event also sets the quit flag.
bool DispatchNextEvent();

// The window procedure.
void HandleWindowEvent(const Platform::Event& event);

// Builds the write folder and creates the application's 1024 x 768 window, centred on the desktop
// or where it last was; null on failure. The window family provides it.
void* OpenApplicationWindow();

// The box that ends the application: prefix, "Uncaught exception: ", two line feeds and the last
// error, captioned "Error".
void ShowUncaughtException(const char* prefix);

} // namespace Orv
