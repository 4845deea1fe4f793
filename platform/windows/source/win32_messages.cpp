// The window procedure's input table (see win32_messages.h).
#include "win32_messages.h"

#include "common/source/base/orv_string.h"
#include "win32_keys.h"
#include "win32_text.h"

#include <windowsx.h>

namespace Orv::Platform::Win32
{

namespace
{
MessageOutcome Handled(LRESULT result = 0) { return {true, false, result}; }
MessageOutcome HandledWithoutEvent(LRESULT result = 0) { return {false, false, result}; }
MessageOutcome EventAndDefault() { return {true, true, 0}; }
MessageOutcome NotMine() { return {false, true, 0}; }

void SetText(uint32_t codePoint, Event& out)
{
    out.type = EventType::Text;
    const uint32_t length = EncodeUTF8(codePoint, out.text);
    out.text[length] = 0;
}

MessageOutcome Button(MouseButtonId button, bool down, Event& out, LRESULT result = 0)
{
    out.type = EventType::MouseButton;
    out.button = button;
    out.down = down;
    return Handled(result);
}
} // namespace

bool MessageTranslator::TextFromUnit(WPARAM unit, Event& out)
{
    const auto value = static_cast<char16_t>(unit);
    if (value >= 0xD800 && value <= 0xDBFF)
    {
        m_HighSurrogate = value;
        return false;
    }
    uint32_t codePoint = value;
    if (value >= 0xDC00 && value <= 0xDFFF)
    {
        // A low half without its high half is broken input: it stands for U+FFFD.
        codePoint = m_HighSurrogate ? 0x10000 + ((m_HighSurrogate - 0xD800u) << 10) + (value - 0xDC00u) : 0xFFFD;
    }
    else if (m_HighSurrogate)
    {
        // The high half waited in vain; what arrived is a character of its own.
        m_HighSurrogate = 0;
    }
    m_HighSurrogate = 0;
    SetText(codePoint, out);
    return true;
}

MessageOutcome MessageTranslator::Translate(UINT message, WPARAM wParam, LPARAM lParam, uint32_t modifiers, Event& out)
{
    out = Event{};
    switch (message)
    {
    case WM_CLOSE:
        // The engine posts the quit request itself; the system must not destroy the window.
        out.type = EventType::Close;
        return Handled();
    case WM_SIZE:
        out.type = EventType::Resized;
        out.maximised = wParam == SIZE_MAXIMIZED;
        return Handled();
    case WM_ACTIVATE:
        out.type = LOWORD(wParam) == WA_INACTIVE ? EventType::Deactivated : EventType::Activated;
        return EventAndDefault(); // the default handling gives the window the keyboard focus
    case WM_EXITSIZEMOVE:
        out.type = EventType::MoveSizeFinished;
        return EventAndDefault();
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Never to the default handling: Alt+F4 and the menu keys are the game's keys.
        out.type = message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        out.key = TranslateVirtualKey(static_cast<uint64_t>(wParam));
        out.modifiers = modifiers;
        return Handled();
    case WM_CHAR:
        return TextFromUnit(wParam, out) ? Handled() : HandledWithoutEvent();
    case WM_UNICHAR:
        // The probe asks whether the window takes WM_UNICHAR at all.
        if (wParam == UNICODE_NOCHAR) return HandledWithoutEvent(1);
        SetText(static_cast<uint32_t>(wParam), out);
        return Handled();
    case WM_MOUSEMOVE:
        out.type = EventType::MouseMove;
        out.x = GET_X_LPARAM(lParam);
        out.y = GET_Y_LPARAM(lParam);
        return Handled();
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return Button(MouseButtonId::Left, message == WM_LBUTTONDOWN, out);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return Button(MouseButtonId::Right, message == WM_RBUTTONDOWN, out);
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return Button(MouseButtonId::Middle, message == WM_MBUTTONDOWN, out);
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    {
        const bool down = message == WM_XBUTTONDOWN;
        // The system expects TRUE back for the extra buttons it knows.
        switch (GET_XBUTTON_WPARAM(wParam))
        {
        case XBUTTON1:
            return Button(MouseButtonId::Extra1, down, out, TRUE);
        case XBUTTON2:
            return Button(MouseButtonId::Extra2, down, out, TRUE);
        default:
            return NotMine();
        }
    }
    case WM_MOUSEWHEEL:
        out.type = EventType::MouseWheel;
        out.wheelDelta = GET_WHEEL_DELTA_WPARAM(wParam);
        return Handled();
    default:
        return NotMine();
    }
}

bool TouchEventType(DWORD flags, EventType& type)
{
    if (flags & TOUCHEVENTF_DOWN)
        type = EventType::TouchDown;
    else if (flags & TOUCHEVENTF_MOVE)
        type = EventType::TouchMove;
    else if (flags & TOUCHEVENTF_UP)
        type = EventType::TouchUp;
    else
        return false;
    return true;
}

} // namespace Orv::Platform::Win32
