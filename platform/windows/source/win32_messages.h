// The window procedure's input table: one Win32 message in, at most one engine event out, and
// how the procedure answers the system. Kept apart from the window itself so that it can be
// checked message by message.
#pragma once

#include "platform/platform.h"

#include "win32_system.h"

namespace Orv::Platform::Win32
{

struct MessageOutcome
{
    bool hasEvent = false;   // the event was filled in
    bool callDefault = true; // the message also goes to the system's default processing
    LRESULT result = 0;      // the answer when it does not
};

class MessageTranslator
{
public:
    // `modifiers` is the sided modifier mask as of this message; only key events carry it.
    MessageOutcome Translate(UINT message, WPARAM wParam, LPARAM lParam, uint32_t modifiers, Event& out);

private:
    // A character beyond the basic plane arrives as two WM_CHAR messages.
    char16_t m_HighSurrogate = 0;

    bool TextFromUnit(WPARAM unit, Event& out);
};

// The touch-input flags a touch point carries, as an engine event type; false for a point that is
// none of down, move or up (a hover report, say). Down wins over move, move over up.
bool TouchEventType(DWORD flags, EventType& type);

} // namespace Orv::Platform::Win32
