// The window procedure's window events: maximising, activation and the end of a move or resize.
#include "common/source/core/engine_context.h"
#include "common/source/core/shell.h"
#include "main_window.h"
#include "platform/platform.h"

namespace Orv
{

// The first activation is the window appearing, so only a later one marks the engine context as
// resumed. Activation and deactivation change the top-most state only while the last resize
// reported the window maximised, and a resize that is not maximised drops it.
void HandleMainWindowEvent(const Platform::Event& event)
{
    using Platform::EventType;
    MainWindowState& window = GetMainWindowState();
    switch (event.type)
    {
    case EventType::Resized:
        window.maximised = event.maximised;
        Platform::SetMainWindowTopMost(event.maximised);
        break;
    case EventType::Activated:
        if (window.maximised) Platform::SetMainWindowTopMost(true);
        if (window.activatedBefore) GetEngineContext().resumed = true;
        window.activatedBefore = true;
        break;
    case EventType::Deactivated:
        if (window.maximised) Platform::SetMainWindowTopMost(false);
        break;
    case EventType::MoveSizeFinished:
        if (GetShellState().engineInitialised) SaveWindowPosition();
        break;
    default:
        break;
    }
}

} // namespace Orv
