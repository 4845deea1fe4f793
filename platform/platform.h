// The services the engine asks of the operating system, and nothing more.
//
// A program links exactly one implementation: brightloom_sdl (Linux: SDL2 and POSIX) or
// brightloom_headless (tests and tools: a virtual clock, recorded message boxes, no window).
// Everything here is called from the main thread unless a comment says otherwise.
//
// Sections:
//   [clock]        high-resolution counter, sleep, processor count
//   [diagnostics]  debugger output stream, message boxes
//   [files]        executable path, special folders, folder and file operations
//   [window]       the main window: create, size, move, title, fullscreen, displays
//   [events]       the message pump that turns window events into the engine's input events
//   [gl context]   an OpenGL context on the main window, entry points by name
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orv::Platform
{

//-----------------------------------------------------------------------------
// [clock]
//-----------------------------------------------------------------------------

int64_t GetCounter();          // high-resolution counter; thread-safe
int64_t GetCounterFrequency(); // counter ticks per second (may be 0 if the system has none)
void SleepMs(uint32_t ms);     // thread-safe
uint32_t GetProcessorCount();
uint32_t GetRandomSeed(); // a value that differs between runs (headless: fixed)

//-----------------------------------------------------------------------------
// [diagnostics]
//-----------------------------------------------------------------------------

// Writes one piece of text to the debugger output stream as given (no line feed added).
void DebugOutput(const char* text);

enum class MessageBoxKind
{
    Error,   // the uncaught-exception box: no owner window
    Message, // an application message: top-most, owned by the main window if there is one
};

// Shows a modal box with an OK button and waits until it is closed.
void ShowMessageBox(const char* caption, const char* text, MessageBoxKind kind);

//-----------------------------------------------------------------------------
// [files]
//
// Paths are UTF-8 with '/' separators. Results that name a folder end in '/'.
//-----------------------------------------------------------------------------

std::string GetExecutablePath();     // full path of the running program, empty if unknown
std::string GetLocalAppDataFolder(); // per-user application data, empty if unknown
std::string GetDocumentsFolder();    // the user's documents folder, empty if unknown
bool IsAbsolutePath(const char* path);

enum class PathKind
{
    None,
    File,
    Folder,
};
PathKind GetPathKind(const char* path);
bool MakeFolder(const char* path);   // creates one folder; its parent must exist
bool RemoveFolder(const char* path); // removes one empty folder
bool RemoveFile(const char* path);
bool SetWorkingFolder(const char* path);

struct FolderEntry
{
    std::string name;
    bool isFolder;
};
// Lists a folder's entries without "." and "..". False if the folder cannot be opened.
bool ListFolder(const char* path, std::vector<FolderEntry>& entries);

//-----------------------------------------------------------------------------
// [window]
//
// One main window. Its handle is opaque to the core; the GL context section takes it as given.
// Sizes are client-area pixels. The window is created able to carry an OpenGL context.
//-----------------------------------------------------------------------------

// Creates the main window with its client area at (x, y) on the virtual screen. Null on failure.
void* CreateMainWindow(int x, int y, int width, int height, bool fullscreen);
void* GetMainWindow(); // null before CreateMainWindow
void GetPrimaryDisplaySize(int& width, int& height);

//-----------------------------------------------------------------------------
// [events]
//-----------------------------------------------------------------------------

//-----------------------------------------------------------------------------
// [gl context]
//-----------------------------------------------------------------------------

} // namespace Orv::Platform
