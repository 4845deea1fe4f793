// The window procedure's input events: keys with their sided and digit codes, typed text, mouse
// buttons, moves and wheel, and touches, turned into the input state's events.
//
// Sections:
//   [keys]    the Windows key translation: sided modifiers, top-row and keypad digits
//   [text]    typed text, one code point at a time
//   [events]  the dispatch
#include "input_state.h"
#include "platform/platform.h"
#include <brightloom/engine.h>

namespace Orv
{

namespace
{

//-----------------------------------------------------------------------------
// [keys]
//-----------------------------------------------------------------------------

// Shift, control and alt arrive as one code for both sides; the engine also keeps each side.
struct SidedModifier
{
    uint32_t code;
    uint32_t leftBit, rightBit;
    uint32_t leftCode, rightCode;
};

constexpr SidedModifier kSidedModifiers[] = {
    {16, Platform::kModLeftShift, Platform::kModRightShift, 257, 258},
    {17, Platform::kModLeftControl, Platform::kModRightControl, 259, 260},
    {18, Platform::kModLeftAlt, Platform::kModRightAlt, 261, 262},
};

bool IsTopRowDigit(uint32_t code) { return code >= '0' && code <= '9'; }
bool IsKeypadDigit(uint32_t code) { return code >= 96 && code <= 105; }

void OnKeyDown(uint32_t code, uint32_t modifiers)
{
    for (const SidedModifier& modifier : kSidedModifiers)
    {
        if (code != modifier.code) continue;
        if (modifiers & modifier.leftBit) Input::KeyDown(modifier.leftCode);
        if (modifiers & modifier.rightBit) Input::KeyDown(modifier.rightCode);
    }
    if (IsTopRowDigit(code)) Input::KeyDown(kKeyTopRowDigit0 + (code - '0'));
    if (IsKeypadDigit(code)) Input::KeyDown(code - 48);
    if (code) Input::KeyDown(code);
}

void OnKeyUp(uint32_t code, uint32_t modifiers)
{
    for (const SidedModifier& modifier : kSidedModifiers)
    {
        if (code != modifier.code) continue;
        if (!(modifiers & modifier.leftBit)) Input::KeyUp(modifier.leftCode);
        if (!(modifiers & modifier.rightBit)) Input::KeyUp(modifier.rightCode);
    }
    if (IsTopRowDigit(code)) Input::KeyUp(kKeyTopRowDigit0 + (code - '0'));
    if (IsKeypadDigit(code)) Input::KeyUp(code - 48);
    if (code) Input::KeyUp(code);
}

//-----------------------------------------------------------------------------
// [text]
//-----------------------------------------------------------------------------

// Decodes UTF-8 text; a byte that does not start a well-formed sequence is skipped.
void OnText(const char* text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes)
    {
        unsigned char lead = *bytes;
        int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
        if (extra < 0)
        {
            bytes++;
            continue;
        }
        uint32_t codePoint = extra == 0 ? lead : lead & (0x3Fu >> extra);
        int taken = 1;
        for (; taken <= extra && (bytes[taken] & 0xC0) == 0x80; taken++)
            codePoint = (codePoint << 6) | (bytes[taken] & 0x3Fu);
        bytes += taken;
        if (taken > extra) Input::CharacterInput(codePoint);
    }
}

//-----------------------------------------------------------------------------
// [events]
//-----------------------------------------------------------------------------

int MouseBit(Platform::MouseButtonId button)
{
    switch (button)
    {
    case Platform::MouseButtonId::Left:
        return kMouseLeft;
    case Platform::MouseButtonId::Right:
        return kMouseRight;
    case Platform::MouseButtonId::Middle:
        return kMouseMiddle;
    case Platform::MouseButtonId::Extra1:
        return kMouseFourth;
    case Platform::MouseButtonId::Extra2:
        return kMouseFifth;
    }
    return 0;
}

} // namespace

void Input::HandleEvent(const Platform::Event& event)
{
    using Platform::EventType;
    switch (event.type)
    {
    case EventType::Deactivated:
        // Button releases that happen in another window never arrive here.
        MouseButton(0, kMouseLeft, 0);
        MouseButton(0, kMouseRight, 0);
        MouseButton(0, kMouseMiddle, 0);
        KeyUp(18);
        break;
    case EventType::KeyDown:
        OnKeyDown(event.key, event.modifiers);
        break;
    case EventType::KeyUp:
        OnKeyUp(event.key, event.modifiers);
        break;
    case EventType::Text:
        OnText(event.text);
        break;
    case EventType::MouseMove:
        MouseMove(0, event.x, event.y);
        break;
    case EventType::MouseButton:
        MouseButton(0, MouseBit(event.button), event.down ? 1 : 0);
        Platform::SetMouseCapture(event.down);
        break;
    case EventType::MouseWheel:
        MouseWheel(0, static_cast<float>(event.wheelDelta) / 40.0f);
        break;
    case EventType::TouchDown:
        TouchPressed(event.touchId, event.x, event.y);
        break;
    case EventType::TouchMove:
        TouchMoved(event.touchId, event.x, event.y);
        break;
    case EventType::TouchUp:
        TouchReleased(event.touchId, event.x, event.y);
        break;
    default:
        break;
    }
}

} // namespace Orv
