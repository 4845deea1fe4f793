// The [input] family's facade: pointer, raw key and raw mouse queries. None changes state.
#include "input_state.h"
#include <brightloom/engine.h>

namespace Orv
{

namespace
{
// Mouse-button answers come from record 0 and are 0 while a control holds the press.
const MouseRecord* ButtonRecord()
{
    // Every mouse-button query reads record 0 only; its flags hold each button's down bit and that
    // bit's copy from the last roll-over.
    const MouseRecord& mouse = GetInputState().mice[0];
    // With no mouse event yet, or while a control holds the left press, the button queries all
    // answer 0 through the null return.
    if (!mouse.exists || (mouse.flags & kMouseTakenByControl)) return nullptr;
    return &mouse;
}

// Pressed holds for the whole frame after the roll-over that saw the press: left down gives flags
// 1 with bit 8 clear, so the answer is 1; the next roll-over sets bit 8 and the answer drops to 0.
int ButtonPressed(int bit, int bitBefore)
{
    const MouseRecord* mouse = ButtonRecord();
    return mouse && (mouse->flags & bit) && !(mouse->flags & bitBefore) ? 1 : 0;
}

// The mirror of ButtonPressed: the down bit is clear now but its copy from the last roll-over is
// still set.
int ButtonReleased(int bit, int bitBefore)
{
    const MouseRecord* mouse = ButtonRecord();
    return mouse && !(mouse->flags & bit) && (mouse->flags & bitBefore) ? 1 : 0;
}

int ButtonState(int bit)
{
    const MouseRecord* mouse = ButtonRecord();
    return mouse && (mouse->flags & bit) ? 1 : 0;
}
} // namespace

// Both pointer fields change only at the roll-over, so this edge, like the release edge below,
// stays the same for the whole frame.
int Engine::GetPointerPressed()
{
    const InputState& state = GetInputState();
    return state.pointerDown && !state.pointerDownBefore ? 1 : 0;
}

int Engine::GetPointerReleased()
{
    const InputState& state = GetInputState();
    return !state.pointerDown && state.pointerDownBefore ? 1 : 0;
}

int Engine::GetPointerState() { return GetInputState().pointerDown ? 1 : 0; }
float Engine::GetPointerX() { return GetInputState().pointerX; }
float Engine::GetPointerY() { return GetInputState().pointerY; }

int Engine::GetRawKeyState(uint32_t key)
{
    // Codes at or past kKeyCodes (512) answer 0 instead of reading past the tables; the sided
    // codes 257-262 and the top-row digits 263-272 are in range.
    if (key >= kKeyCodes) return 0;
    return GetInputState().keys[key] ? 1 : 0;
}

int Engine::GetRawKeyPressed(uint32_t key)
{
    if (key >= kKeyCodes) return 0;
    const InputState& state = GetInputState();
    return state.keys[key] && !state.keysBefore[key] ? 1 : 0;
}

int Engine::GetRawKeyReleased(uint32_t key)
{
    if (key >= kKeyCodes) return 0;
    const InputState& state = GetInputState();
    return !state.keys[key] && state.keysBefore[key] ? 1 : 0;
}

// The last code passed to KeyDown: the key-down handler raises the sided and digit codes first and
// the raw code last, so a nonzero raw code is what stays here.
int Engine::GetRawLastKey() { return GetInputState().lastKey; }

float Engine::GetRawMouseX()
{
    const MouseRecord& mouse = GetInputState().mice[0];
    // Answers 0 until some mouse event has made record 0 exist.
    return mouse.exists ? mouse.x : 0.0f;
}

float Engine::GetRawMouseY()
{
    const MouseRecord& mouse = GetInputState().mice[0];
    return mouse.exists ? mouse.y : 0.0f;
}

float Engine::GetRawMouseWheel()
{
    const MouseRecord& mouse = GetInputState().mice[0];
    return mouse.exists ? mouse.wheel : 0.0f;
}

float Engine::GetRawMouseWheelDelta()
{
    const MouseRecord& mouse = GetInputState().mice[0];
    // The wheel only accumulates and the roll-over copies it, so this is the motion since then:
    // wheel 6 with a copy of 3 gives 3.
    return mouse.exists ? mouse.wheel - mouse.wheelAtRollOver : 0.0f;
}

// Each button passes its down bit with the matching before bit from input_state.h; a mismatched
// pair would compare two different buttons.
int Engine::GetRawMouseLeftPressed() { return ButtonPressed(kMouseLeft, kMouseLeftBefore); }
int Engine::GetRawMouseLeftReleased() { return ButtonReleased(kMouseLeft, kMouseLeftBefore); }
int Engine::GetRawMouseLeftState() { return ButtonState(kMouseLeft); }
int Engine::GetRawMouseRightPressed() { return ButtonPressed(kMouseRight, kMouseRightBefore); }
int Engine::GetRawMouseRightReleased() { return ButtonReleased(kMouseRight, kMouseRightBefore); }
int Engine::GetRawMouseRightState() { return ButtonState(kMouseRight); }
int Engine::GetRawMouseMiddlePressed() { return ButtonPressed(kMouseMiddle, kMouseMiddleBefore); }
int Engine::GetRawMouseMiddleReleased() { return ButtonReleased(kMouseMiddle, kMouseMiddleBefore); }
int Engine::GetRawMouseMiddleState() { return ButtonState(kMouseMiddle); }
int Engine::GetRawMouseFourthPressed() { return ButtonPressed(kMouseFourth, kMouseFourthBefore); }
int Engine::GetRawMouseFourthReleased() { return ButtonReleased(kMouseFourth, kMouseFourthBefore); }
int Engine::GetRawMouseFourthState() { return ButtonState(kMouseFourth); }
int Engine::GetRawMouseFifthPressed() { return ButtonPressed(kMouseFifth, kMouseFifthBefore); }
int Engine::GetRawMouseFifthReleased() { return ButtonReleased(kMouseFifth, kMouseFifthBefore); }
int Engine::GetRawMouseFifthState() { return ButtonState(kMouseFifth); }

} // namespace Orv
