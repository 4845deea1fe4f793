// The [input] family's state: key tables, typed characters, mouse records, the pointer and
// touches, built by window events and rolled over once per frame.
//
// Sections:
//   [state]      the one input state
//   [keys]       KeyDown, KeyUp, the key tables and the modifier safety net
//   [text]       typed characters
//   [mouse]      mouse records and the pointer
//   [touch]      touch entries
//   [roll-over]  the per-frame step that fixes the edges
#include "input_state.h"

#include "common/source/core/engine_families.h"

#include "common/source/base/error_report.h"
#include "common/source/core/engine_clock.h"
#include "common/source/display/display.h"
#include "platform/platform.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace Orv
{

//-----------------------------------------------------------------------------
// [state]
//-----------------------------------------------------------------------------

InputState& GetInputState()
{
    static InputState state;
    return state;
}

namespace
{
void StartInput(Renderer&) { Input::ClearKeyTables(); }
const FamilyRegistration kInput({FamilyOrder::Input, &StartInput, &Input::Reset, nullptr, &Input::HandleEvent});
const FrameStepRegistration kRollOver(FrameStep::InputRollOver, [](float) { Input::RollOver(); });
const FrameStepRegistration kModifierKeys(FrameStep::ModifierKeys, [](float) { Input::ReleaseModifierKeys(); });
} // namespace

void Input::Reset() { GetInputState() = InputState{}; }

namespace
{
// The clock as last read: input never advances it, so a touch is timed against the same
// readings the frame cycle takes.
float ClockSeconds() { return static_cast<float>(GetEngineClock().seconds); }

// Adverts, virtual joysticks, virtual buttons, edit boxes and the text-entry overlay do not exist
// in this engine, so no press or touch is ever taken by one and bit 64 is never set here.
constexpr bool kPressTakenByControl = false;
} // namespace

//-----------------------------------------------------------------------------
// [keys]
//-----------------------------------------------------------------------------

void Input::KeyDown(uint32_t code)
{
    if (code >= kKeyCodes)
    {
        ReportWarningF("KeyDown index out of range: %u", code);
        return;
    }
    InputState& state = GetInputState();
    state.lastKey = static_cast<int>(code);
    state.keys[code] = 1;
    // Let go and pressed again within one frame: the key is held, and must not go up at the
    // roll-over.
    state.releasePending[code] = 0;
}

void Input::KeyUp(uint32_t code)
{
    if (code >= kKeyCodes)
    {
        ReportWarningF("KeyUp index out of range: %u", code);
        return;
    }
    InputState& state = GetInputState();
    // A key that went down since the last roll-over stays down until the next one, so a tap
    // shorter than a frame is still seen.
    if (!state.keysBefore[code] && state.keys[code])
        state.releasePending[code] = 1;
    else
        state.keys[code] = 0;
}

void Input::ClearKeyTables()
{
    InputState& state = GetInputState();
    memset(state.keys, 0, sizeof(state.keys));
    memset(state.keysBefore, 0, sizeof(state.keysBefore));
    memset(state.releasePending, 0, sizeof(state.releasePending));
}

void Input::ReleaseModifierKeys()
{
    // A modifier released while another window had the focus sends no key-up here; asking the
    // system after every frame keeps the sided codes from sticking.
    uint32_t held = Platform::GetModifierKeys();
    for (uint32_t side = 0; side < 6; side++)
        if (!(held & (1u << side))) KeyUp(kKeyLeftShift + side);
}

//-----------------------------------------------------------------------------
// [text]
//-----------------------------------------------------------------------------

void Input::CharacterInput(uint32_t codePoint)
{
    if (codePoint < 32 || codePoint > 0x10FFFF) return;
    InputState& state = GetInputState();
    state.lastCharacter = 0;
    state.arrivedCharacter = static_cast<int>(codePoint);

    // A character that does not fit whole is dropped: half a UTF-8 sequence would corrupt the
    // text, and writing past the end would corrupt memory.
    char bytes[4];
    uint32_t count = EncodeUTF8(codePoint, bytes);
    if (state.typedTextBytes + count > kTypedTextBytes) return;
    memcpy(state.typedText + state.typedTextBytes, bytes, count);
    state.typedTextBytes += count;
    state.typedText[state.typedTextBytes] = 0;
}

//-----------------------------------------------------------------------------
// [mouse]
//-----------------------------------------------------------------------------

void Input::MouseMove(uint32_t index, int x, int y)
{
    if (index >= kMouseRecords) return;
    float virtualX = WindowToVirtualX(static_cast<float>(x));
    float virtualY = WindowToVirtualY(static_cast<float>(y));
    InputState& state = GetInputState();
    MouseRecord& mouse = state.mice[index];
    if (!mouse.exists)
    {
        mouse = MouseRecord{};
        mouse.exists = true;
    }
    else if (!(mouse.flags & kMouseTakenByControl))
    {
        state.pointerX = virtualX;
        state.pointerY = virtualY;
    }
    mouse.x = virtualX;
    mouse.y = virtualY;
}

namespace
{
constexpr int kButtonDownBits[] = {kMouseLeft, kMouseRight, kMouseMiddle, kMouseFourth, kMouseFifth};
constexpr int kButtonBeforeBits[] = {kMouseLeftBefore, kMouseRightBefore, kMouseMiddleBefore, kMouseFourthBefore,
                                     kMouseFifthBefore};

int BeforeBit(int bit)
{
    for (size_t i = 0; i < std::size(kButtonDownBits); i++)
        if (kButtonDownBits[i] == bit) return kButtonBeforeBits[i];
    return 0;
}
} // namespace

void Input::MouseButton(uint32_t index, int bit, int down)
{
    if (index >= kMouseRecords) return;
    MouseRecord& mouse = GetInputState().mice[index];
    mouse.exists = true;
    if (down)
    {
        mouse.flags |= bit;
        mouse.releasePending &= ~bit;
        if (bit == kMouseLeft && kPressTakenByControl) mouse.flags |= kMouseTakenByControl;
        return;
    }
    // A touchpad tap, and many mice, press and let go within one frame. Like a key, a button that
    // went down since the last roll-over stays down until the next one, so the click is seen, by
    // the pointer too, which samples the left button only at the roll-over.
    if ((mouse.flags & bit) && !(mouse.flags & BeforeBit(bit)))
    {
        mouse.releasePending |= bit;
        return;
    }
    mouse.flags &= ~bit;
    if (bit == kMouseLeft) mouse.flags &= ~kMouseTakenByControl;
}

void Input::MouseWheel(uint32_t index, float amount)
{
    if (index >= kMouseRecords) return;
    MouseRecord& mouse = GetInputState().mice[index];
    mouse.exists = true;
    mouse.wheel += amount;
}

//-----------------------------------------------------------------------------
// [touch]
//-----------------------------------------------------------------------------

namespace
{
uint32_t StoredTouchId(uint32_t id) { return id ? id : kTouchIdZero; }

TouchEntry* FindTouch(uint32_t id, bool unreleasedOnly)
{
    for (TouchEntry& touch : GetInputState().touches)
        if (touch.active && touch.id == id && !(unreleasedOnly && touch.released)) return &touch;
    return nullptr;
}

TouchEntry* FreeTouchEntry()
{
    TouchEntry* touches = GetInputState().touches;
    if (!touches[kTouchEntries - 1].active) return &touches[kTouchEntries - 1];
    for (uint32_t i = kTouchEntries - 1; i-- > 0;)
        if (!touches[i].active) return &touches[i];
    return nullptr;
}

void MoveTouchTo(TouchEntry& touch, float x, float y)
{
    touch.previousX = touch.currentX;
    touch.previousY = touch.currentY;
    touch.currentX = x;
    touch.currentY = y;
    float dx = x - touch.startX;
    float dy = y - touch.startY;
    if (dx * dx + dy * dy > static_cast<float>(GetInputState().dragThresholdSquared)) touch.kind = kTouchDrag;
    if (!touch.takenByControl)
    {
        GetInputState().pointerX = x;
        GetInputState().pointerY = y;
    }
}
} // namespace

void Input::TouchPressed(uint32_t id, int x, int y)
{
    float virtualX = WindowToVirtualX(static_cast<float>(x));
    float virtualY = WindowToVirtualY(static_cast<float>(y));
    id = StoredTouchId(id);
    TouchEntry* touch = FindTouch(id, false);
    if (!touch) touch = FreeTouchEntry();
    if (!touch) return;

    *touch = TouchEntry{};
    touch->active = true;
    touch->id = id;
    touch->startTime = ClockSeconds();
    touch->startX = touch->currentX = touch->previousX = virtualX;
    touch->startY = touch->currentY = touch->previousY = virtualY;
    touch->takenByControl = kPressTakenByControl;
    if (!touch->takenByControl)
    {
        InputState& state = GetInputState();
        state.pointerX = state.lastTouchX = virtualX;
        state.pointerY = state.lastTouchY = virtualY;
    }
}

void Input::TouchMoved(uint32_t id, int x, int y)
{
    TouchEntry* touch = FindTouch(StoredTouchId(id), true);
    if (!touch) return;
    MoveTouchTo(*touch, WindowToVirtualX(static_cast<float>(x)), WindowToVirtualY(static_cast<float>(y)));
}

void Input::TouchReleased(uint32_t id, int x, int y)
{
    TouchEntry* touch = FindTouch(StoredTouchId(id), true);
    if (!touch) return;
    if (touch->kind == kTouchUndecided) touch->kind = kTouchTap;
    MoveTouchTo(*touch, WindowToVirtualX(static_cast<float>(x)), WindowToVirtualY(static_cast<float>(y)));
    touch->released = true;
    touch->duration = ClockSeconds() - touch->startTime;
}

//-----------------------------------------------------------------------------
// [roll-over]
//-----------------------------------------------------------------------------

namespace
{
// An arrow key pulls its axis a twentieth of the way to its end; a released axis drifts back.
void EmulateDirectionAxis(float& value, bool negativeHeld, bool positiveHeld)
{
    if (negativeHeld) value -= (value + 1) / 20;
    if (positiveHeld) value += (1 - value) / 20;
    if (negativeHeld || positiveHeld) return;
    if (value > 0.05f)
        value -= 0.05f;
    else if (value < -0.05f)
        value += 0.05f;
    else
        value = 0;
}

void EmulateDirectionAndJoystick(InputState& state)
{
    const uint8_t* keys = state.keys;
    EmulateDirectionAxis(state.directionX, keys[37], keys[39]);
    EmulateDirectionAxis(state.directionY, keys[38], keys[40]);

    float limit = keys[16] ? 0.5f : 1.0f;
    float step = 3.0f * Engine::GetFrameTime() * limit;
    bool left = keys['A'], right = keys['D'], up = keys['W'], down = keys['S'];
    if (left) state.joystickX -= step;
    if (right) state.joystickX += step;
    if (up) state.joystickY -= step;
    if (down) state.joystickY += step;
    // An axis let go springs back, slower while the other axis is being steered.
    if (!left && !right) state.joystickX *= (up || down) ? 0.9f : 0.8f;
    if (!up && !down) state.joystickY *= (left || right) ? 0.9f : 0.8f;
    state.joystickX = std::clamp(state.joystickX, -limit, limit);
    state.joystickY = std::clamp(state.joystickY, -limit, limit);
    float length = std::sqrt(state.joystickX * state.joystickX + state.joystickY * state.joystickY);
    if (length > limit)
    {
        state.joystickX *= limit / length;
        state.joystickY *= limit / length;
    }
}

void RollPointerOver(InputState& state)
{
    state.pointerDownBefore = state.pointerDown;
    state.pointerDown = 0;
    const MouseRecord& mouse = state.mice[0];
    if (mouse.exists && (mouse.flags & kMouseLeft) && !(mouse.flags & kMouseTakenByControl)) state.pointerDown = 1;
    if (!state.touchRegistered) return;
    for (const TouchEntry& touch : state.touches)
        if (touch.active && !touch.takenByControl) state.pointerDown = 1;
}

void RollTouchesOver(InputState& state)
{
    float now = ClockSeconds();
    for (TouchEntry& touch : state.touches)
    {
        if (!touch.active) continue;
        touch.duration = now - touch.startTime;
        if (!touch.released && touch.kind == kTouchUndecided && touch.duration > 1.0f) touch.kind = kTouchHeld;
    }
    for (TouchEntry& touch : state.touches)
        if (touch.active && touch.released) touch = TouchEntry{};
}

void RollMiceOver(InputState& state)
{
    for (MouseRecord& mouse : state.mice)
    {
        if (!mouse.exists) continue;
        for (size_t i = 0; i < std::size(kButtonDownBits); i++)
        {
            if (mouse.flags & kButtonDownBits[i])
                mouse.flags |= kButtonBeforeBits[i];
            else
                mouse.flags &= ~kButtonBeforeBits[i];
        }
        mouse.flags &= ~mouse.releasePending;
        if (mouse.releasePending & kMouseLeft) mouse.flags &= ~kMouseTakenByControl;
        mouse.releasePending = 0;
        mouse.wheelAtRollOver = mouse.wheel;
    }
}

void RollKeysOver(InputState& state)
{
    for (uint32_t code = 0; code < kKeyCodes; code++)
    {
        state.keysBefore[code] = state.keys[code];
        if (state.releasePending[code])
        {
            state.keys[code] = 0;
            state.releasePending[code] = 0;
        }
    }
}
} // namespace

void Input::RollOver()
{
    // Joysticks, virtual joysticks and virtual buttons do not exist in this engine, so nothing is
    // serviced before the edges; the sound voices are serviced by the frame cycle right after.
    InputState& state = GetInputState();
    EmulateDirectionAndJoystick(state);
    RollPointerOver(state);
    RollTouchesOver(state);
    RollMiceOver(state);
    state.lastCharacter = state.arrivedCharacter;
    RollKeysOver(state);
}

} // namespace Orv
