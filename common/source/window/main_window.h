// Engine-internal side of the [window] family: the main window's creation, its remembered state
// and the position file.
#pragma once

namespace Orv
{

namespace Platform
{
struct Event;
}

struct MainWindowState
{
    bool maximised = false;
    bool allowResize = true;
    bool defaultSizeTaken = false; // the first SetWindowSize took the device size as the default
    int defaultWidth = 0, defaultHeight = 0;
    int savedLeft = 0, savedTop = 0; // windowed position while fullscreen
    bool activatedBefore = false;
};

MainWindowState& GetMainWindowState();

// Creates the main window with a client size fitted to the desktop at (x, y) (-1 centres), or
// where "/window_position.dat" in the write folder says it last was. Null on failure.
void* CreateEngineWindow(int width, int height, int x, int y, bool fullscreen);

// The window-size algorithm; the over-size flag skips fitting the size to the desktop.
void ApplyWindowSize(int width, int height, bool fullscreen, bool overSize);

// Writes the window's outer rectangle to "/window_position.dat" when it is larger than 100 x 100.
void SaveWindowPosition();

// The window procedure's part for the window itself: maximising, activation, a finished move.
void HandleMainWindowEvent(const Platform::Event& event);

} // namespace Orv
