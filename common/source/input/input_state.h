// Engine-internal side of the [input] family: the state that window events build and the
// roll-over that fixes each frame's edges.
//
// Events arrive between frames from the window procedure; the frame cycle rolls the state over
// once per frame at the start of Swap, and the facade queries (input_facade.cpp) answer from it.
// Edges are therefore stable for a whole frame. Main thread only.
#pragma once

#include <cstdint>

namespace Orv
{

namespace Platform
{
struct Event;
}

constexpr uint32_t kKeyCodes = 512;
constexpr uint32_t kMouseRecords = 4;
constexpr uint32_t kTouchEntries = 10;
constexpr uint32_t kTypedTextBytes = 1024;

// Engine key codes for keys the Windows codes do not tell apart.
constexpr uint32_t kKeyLeftShift = 257;    // 258 right shift, 259-260 control, 261-262 alt
constexpr uint32_t kKeyTopRowDigit0 = 263; // 263-272: the digits of the main keyboard

// Mouse record flag bits.
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kMouseMiddle = 4;
constexpr int kMouseFourth = 128;
constexpr int kMouseFifth = 256;
constexpr int kMouseTakenByControl = 64;
// Each down bit's copy from the last roll-over.
constexpr int kMouseLeftBefore = 8;
constexpr int kMouseRightBefore = 16;
constexpr int kMouseMiddleBefore = 32;
constexpr int kMouseFourthBefore = 512;
constexpr int kMouseFifthBefore = 1024;

// Stored in place of a touch id of 0, so that 0 can mean "no touch".
constexpr uint32_t kTouchIdZero = 0x0FFFFFFF;

enum TouchKind : int
{
    kTouchUndecided = 0,
    kTouchTap = 1,
    kTouchHeld = 2,
    kTouchDrag = 3,
};

struct MouseRecord
{
    bool exists = false;
    float x = 0, y = 0;
    float wheelAtRollOver = 0;
    float wheel = 0;
    int flags = 0;
    int releasePending = 0; // buttons pressed and let go since the last roll-over: down until the next
};

struct TouchEntry
{
    bool active = false;
    uint32_t id = 0;
    float startTime = 0;
    float duration = 0;
    float startX = 0, startY = 0;
    float currentX = 0, currentY = 0;
    float previousX = 0, previousY = 0;
    int kind = kTouchUndecided;
    bool released = false;
    bool takenByControl = false;
};

struct InputState
{
    uint8_t keys[kKeyCodes] = {};
    uint8_t keysBefore[kKeyCodes] = {};
    uint8_t releasePending[kKeyCodes] = {};
    int lastKey = 0;
    int arrivedCharacter = 0;
    int lastCharacter = 0;
    char typedText[kTypedTextBytes + 1] = {};
    uint32_t typedTextBytes = 0;

    MouseRecord mice[kMouseRecords];

    int pointerDown = 0;
    int pointerDownBefore = 0;
    float pointerX = 0, pointerY = 0;

    TouchEntry touches[kTouchEntries];
    bool touchRegistered = false; // the main window delivers touches
    int dragThresholdSquared = 36;
    float lastTouchX = 0, lastTouchY = 0;

    // Keyboard stand-ins for a tilt direction (arrow keys) and a joystick (W, A, S, D).
    float directionX = 0, directionY = 0;
    float joystickX = 0, joystickY = 0;
};

InputState& GetInputState();

namespace Input
{
// The events the window procedure raises. Positions are window (client-area) pixels.
void KeyDown(uint32_t code);
void KeyUp(uint32_t code);
void CharacterInput(uint32_t codePoint);
void MouseMove(uint32_t index, int x, int y);
void MouseButton(uint32_t index, int bit, int down);
void MouseWheel(uint32_t index, float amount);
void TouchPressed(uint32_t id, int x, int y);
void TouchMoved(uint32_t id, int x, int y);
void TouchReleased(uint32_t id, int x, int y);
// Takes the window procedure's input events (keys, text, mouse, touches, losing the focus) and
// raises the events above.
void HandleEvent(const Platform::Event& event);

void RollOver();            // once per frame, at the start of Swap
void ClearKeyTables();      // at InitGraphics
void ReleaseModifierKeys(); // after every present: sided modifiers the system reports up
void Reset();               // everything back to its state at process start
} // namespace Input

} // namespace Orv
