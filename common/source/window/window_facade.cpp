// The [window] family: creating the main window, its size, position, title and resizing, and the
// file that remembers where it was.
//
// Sections:
//   [state]          what the engine remembers about the window
//   [position file]  "/window_position.dat": left, right, top, bottom as little-endian int32
//   [creation]       the window the entry point creates
//   [size]           the window-size algorithm
//   [facade]         SetWindowSize, SetWindowPosition, SetWindowTitle, SetWindowAllowResize
#include "main_window.h"

#include "common/source/core/engine_families.h"

#include "common/source/core/engine_context.h"
#include "common/source/core/shell.h"
#include "common/source/files/file.h"
#include "common/source/files/folders.h"
#include "common/source/input/input_state.h"
#include "platform/platform.h"
#include "window_placement.h"
#include <brightloom/engine.h>

#include <algorithm>

namespace Orv
{

//-----------------------------------------------------------------------------
// [state]
//-----------------------------------------------------------------------------

MainWindowState& GetMainWindowState()
{
    static MainWindowState state;
    return state;
}

namespace
{
void ResetMainWindow() { GetMainWindowState() = MainWindowState{}; }
const FamilyRegistration kWindow({FamilyOrder::Window, nullptr, &ResetMainWindow, nullptr, &HandleMainWindowEvent});
} // namespace

//-----------------------------------------------------------------------------
// [position file]
//-----------------------------------------------------------------------------

namespace
{
constexpr const char* kPositionFile = "/window_position.dat";

// A missing file is not an error: the window simply goes where it was asked to. A short file
// reads as zeros, which the minimum size then corrects.
bool LoadWindowPosition(int32_t& left, int32_t& right, int32_t& top, int32_t& bottom)
{
    if (!cFile::Exists(kPositionFile)) return false;
    cFile file;
    if (!file.OpenToRead(kPositionFile)) return false;
    left = file.ReadInteger();
    right = file.ReadInteger();
    top = file.ReadInteger();
    bottom = file.ReadInteger();
    return true;
}
} // namespace

void SaveWindowPosition()
{
    // A minimised window's rectangle is tiny; saving it would lose the real one.
    Platform::ScreenRect rect = Platform::GetMainWindowRect();
    if (rect.width <= kMinSavedWindowSize || rect.height <= kMinSavedWindowSize) return;
    cFile file;
    if (!file.OpenToWrite(kPositionFile, false)) return;
    file.WriteInteger(rect.x);
    file.WriteInteger(rect.x + rect.width);
    file.WriteInteger(rect.y);
    file.WriteInteger(rect.y + rect.height);
}

//-----------------------------------------------------------------------------
// [creation]
//-----------------------------------------------------------------------------

void* CreateEngineWindow(int width, int height, int x, int y, bool fullscreen)
{
    int desktopWidth = 0, desktopHeight = 0;
    Platform::GetPrimaryDisplaySize(desktopWidth, desktopHeight);
    FitWindowToDesktop(width, height, desktopWidth, desktopHeight);
    PlaceOnDesktop(x, y, width, height, desktopWidth, desktopHeight);

    bool outerSize = false;
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    if (fullscreen)
    {
        x = 0;
        y = 0;
        width = desktopWidth;
        height = desktopHeight;
    }
    else if (LoadWindowPosition(left, right, top, bottom))
    {
        Platform::ScreenRect rect = RestoreSavedWindow(left, right, top, bottom, Platform::GetVirtualScreenRect());
        x = rect.x;
        y = rect.y;
        width = rect.width;
        height = rect.height;
        outerSize = true;
    }

    void* window = Platform::CreateMainWindow(x, y, width, height, fullscreen, outerSize);
    // Touches reach every window this platform creates.
    if (window) GetInputState().touchRegistered = true;
    return window;
}

void* OpenApplicationWindow()
{
    // The window reads its saved position from the write folder, so the folder is built before the
    // window exists; InitGraphics builds the same folder again.
    BuildWriteFolder();
    int screenWidth = 0, screenHeight = 0;
    Platform::GetPrimaryDisplaySize(screenWidth, screenHeight);
    return CreateEngineWindow(1024, 768, (screenWidth - 1024) / 2, (screenHeight - 768) / 2, false);
}

//-----------------------------------------------------------------------------
// [size]
//-----------------------------------------------------------------------------

namespace
{
void TakeDefaultSizeOnce(MainWindowState& window)
{
    if (window.defaultSizeTaken) return;
    window.defaultSizeTaken = true;
    window.defaultWidth = Engine::GetDeviceWidth();
    window.defaultHeight = Engine::GetDeviceHeight();
}

void EnterFullscreen(MainWindowState& window, EngineContext& cycle)
{
    if (cycle.fullscreen) return;
    cycle.fullscreen = true;
    Platform::ScreenRect rect = Platform::GetMainWindowRect();
    window.savedLeft = rect.x;
    window.savedTop = rect.y;
    // The platform's fullscreen covers the desktop by itself; there is no compositor whose
    // vertical-sync handling a change of style would disturb.
    if (!Platform::IsMainWindowFullscreen()) Platform::SetMainWindowFullscreen(true);
}

void ApplyWindowedSize(MainWindowState& window, EngineContext& cycle, int width, int height, bool overSize)
{
    int desktopWidth = 0, desktopHeight = 0;
    Platform::GetPrimaryDisplaySize(desktopWidth, desktopHeight);
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == 0) width = window.defaultWidth ? window.defaultWidth : desktopWidth;
    if (height == 0) height = window.defaultHeight ? window.defaultHeight : desktopHeight;
    if (!overSize) FitWindowToDesktop(width, height, desktopWidth, desktopHeight);

    Platform::ScreenRect rect = Platform::GetMainWindowRect();
    int x = cycle.fullscreen ? window.savedLeft : rect.x;
    int y = cycle.fullscreen ? window.savedTop : rect.y;
    KeepInsideScreen(x, y, width, height, Platform::GetVirtualScreenRect());
    if (Platform::IsMainWindowFullscreen()) Platform::SetMainWindowFullscreen(false);
    Platform::SetMainWindowRect(x, y, width, height);
    cycle.fullscreen = false;
}
} // namespace

void ApplyWindowSize(int width, int height, bool fullscreen, bool overSize)
{
    if (!Platform::GetMainWindow()) return;
    MainWindowState& window = GetMainWindowState();
    EngineContext& cycle = GetEngineContext();
    TakeDefaultSizeOnce(window);
    if (fullscreen)
    {
        if (cycle.fullscreen) return;
        EnterFullscreen(window, cycle);
    }
    else
    {
        ApplyWindowedSize(window, cycle, width, height, overSize);
    }
    // Fullscreen decides the swap interval SetVSync hands over, so decide it again.
    if (cycle.vsyncRequested && cycle.renderer) Engine::SetVSync(1);
}

//-----------------------------------------------------------------------------
// [facade]
//-----------------------------------------------------------------------------

void Engine::SetWindowSize(int width, int height, int fullscreen)
{
    ApplyWindowSize(width, height, fullscreen != 0, false);
}

void Engine::SetWindowPosition(int x, int y)
{
    if (!Platform::GetMainWindow() || Platform::IsMainWindowFullscreen()) return;
    Platform::SetMainWindowPosition(x, y);
}

void Engine::SetWindowTitle(const char* text)
{
    if (!Platform::GetMainWindow()) return;
    Platform::SetMainWindowTitle(text ? text : "");
}

void Engine::SetWindowAllowResize(int allow)
{
    if (!Platform::GetMainWindow()) return;
    MainWindowState& window = GetMainWindowState();
    window.allowResize = allow != 0;
    if (!Platform::IsMainWindowFullscreen()) Platform::SetMainWindowResizable(window.allowResize);
}

} // namespace Orv
