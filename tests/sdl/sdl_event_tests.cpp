// The Linux platform's event pump on SDL's dummy video driver: SDL events pushed by hand must come
// out of Platform::PollEvent as the engine's raw window events, and a quick click goes on through
// the window procedure to the input state. The dummy driver needs no display, so these run in every
// build.
#include "common/source/core/frame_cycle.h"
#include "common/source/core/shell.h"
#include "platform/platform.h"
#include <brightloom/engine.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Orv::Platform::Event;
using Orv::Platform::EventType;
using Orv::Platform::MouseButtonId;

// The client size of the main window; touch positions are scaled by it, so a finger at 0.25 across
// lands at 160.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// One main window is shared by every test. SetUp empties the queue, and the helpers build zeroed
// SDL events, push them onto SDL's queue and read back what Platform::PollEvent makes of them.
class SDLEventTest : public ::testing::Test
{
protected:
    // The main window lives for the whole process, so one is made for the whole run.
    static void SetUpTestSuite()
    {
        // Set before the window is created, so it is made on the dummy driver, which needs no
        // display.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        // s_pWindow stays null when creation fails; SetUp then fails each test with SDL's error
        // instead of letting WindowId use a null window.
        s_pWindow = Orv::Platform::CreateMainWindow(10, 20, kWidth, kHeight, false);
    }

    void SetUp() override
    {
        ASSERT_NE(s_pWindow, nullptr) << "no main window on the dummy driver: " << SDL_GetError();
        // Emptying the queue here leaves each test's Take with only the events that test pushed.
        Take(); // what creating and showing the window queued
        // GetModifierKeys follows SDL's modifier state, which the modifier test changes; clearing
        // it in SetUp and TearDown keeps that state from reaching another test.
        SDL_SetModState(KMOD_NONE);
    }

    void TearDown() override { SDL_SetModState(KMOD_NONE); }

    // Every translated event waiting. The end of a move or resize is reported once the window has
    // been still for a while, so it can turn up at any point; it is left out here.
    static std::vector<Event> Take()
    {
        std::vector<Event> events;
        Event event;
        // PollEvent gives false once SDL's queue has nothing left that it translates; events it
        // drops never come out, so the vector holds the translated ones in queue order.
        while (Orv::Platform::PollEvent(event))
            if (event.type != EventType::MoveSizeFinished) events.push_back(event);
        return events;
    }

    // A failed ASSERT in a void helper only leaves the helper, so the test goes on and reports the
    // later failures too.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // The one event a pushed SDL event turns into.
    static Event TranslateOne(const SDL_Event& sdl)
    {
        Push(sdl);
        std::vector<Event> events = Take();
        // A wrong count is recorded but not fatal; an empty result returns a default Event, so the
        // caller's field checks fail rather than reading past an empty vector.
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? Event{} : events[0];
    }

    // True when the pushed SDL event is dropped.
    static bool IsDropped(const SDL_Event& sdl)
    {
        Push(sdl);
        // True only when nothing at all comes out, so a push that turns into any event, of
        // whatever type, is not counted as dropped.
        return Take().empty();
    }

    static SDL_Event Make(Uint32 type)
    {
        SDL_Event event;
        // The union is zeroed, so every field a test leaves unset, such as the window id, the
        // timestamp or the mouse position, reads as zero.
        SDL_zero(event);
        event.type = type;
        return event;
    }

    static SDL_Event Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod)
    {
        SDL_Event event = Make(type);
        // Key events carry the main window's id, as events SDL makes for that window would.
        event.key.windowID = WindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        return event;
    }

    static SDL_Event WindowEvent(Uint8 what, Uint32 windowId)
    {
        SDL_Event event = Make(SDL_WINDOWEVENT);
        event.window.windowID = windowId;
        event.window.event = what;
        return event;
    }

    // s_pWindow is an opaque pointer that on this platform is the SDL_Window, so SDL gives its id.
    static Uint32 WindowId() { return SDL_GetWindowID(static_cast<SDL_Window*>(s_pWindow)); }

    // An inline static needs no definition outside the class.
    static inline void* s_pWindow = nullptr;
};

//-----------------------------------------------------------------------------
// Keys
//-----------------------------------------------------------------------------

constexpr SDL_Keycode kUSLayout = SDLK_UNKNOWN; // the symbol a US layout gives that place

// sym is the symbol the layout prints at that place, and kUSLayout asks the test to take SDL's own
// symbol for the scancode. expected is the virtual key code the engine should report, 0 for keys
// that have none.
struct KeyCase
{
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    uint32_t expected;
};

// Letters follow the layout's symbol (the A place printing q gives 'Q') and come out upper case
// with or without shift, while digits follow the place ('1' even when the layout prints '&').
// Keypad digits and the point depend on KMOD_NUM; divide, plus and enter do not. Keypad equals,
// keys past F24 and unknown or out-of-range scancodes still give an event, with code 0.
const KeyCase kKeyCases[] = {
    {"letter", SDL_SCANCODE_A, kUSLayout, KMOD_NONE, 'A'},
    {"last letter", SDL_SCANCODE_Z, kUSLayout, KMOD_NONE, 'Z'},
    {"letter with shift held", SDL_SCANCODE_M, SDLK_m, KMOD_LSHIFT, 'M'},
    {"letter follows the layout", SDL_SCANCODE_A, SDLK_q, KMOD_NONE, 'Q'},
    {"layout letter on a US punctuation place", SDL_SCANCODE_SEMICOLON, SDLK_m, KMOD_NONE, 'M'},
    {"digit", SDL_SCANCODE_1, kUSLayout, KMOD_NONE, '1'},
    {"digit 9", SDL_SCANCODE_9, kUSLayout, KMOD_NONE, '9'},
    {"digit 0 comes after 9 among scancodes", SDL_SCANCODE_0, kUSLayout, KMOD_NONE, '0'},
    {"digit place whatever the layout prints", SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_NONE, '1'},
    {"escape", SDL_SCANCODE_ESCAPE, kUSLayout, KMOD_NONE, 27},
    {"return", SDL_SCANCODE_RETURN, kUSLayout, KMOD_NONE, 13},
    {"backspace", SDL_SCANCODE_BACKSPACE, kUSLayout, KMOD_NONE, 8},
    {"tab", SDL_SCANCODE_TAB, kUSLayout, KMOD_NONE, 9},
    {"space", SDL_SCANCODE_SPACE, kUSLayout, KMOD_NONE, 32},
    {"minus", SDL_SCANCODE_MINUS, kUSLayout, KMOD_NONE, 189},
    {"grave", SDL_SCANCODE_GRAVE, kUSLayout, KMOD_NONE, 192},
    {"non-US hash answers as backslash", SDL_SCANCODE_NONUSHASH, kUSLayout, KMOD_NONE, 220},
    {"non-US backslash", SDL_SCANCODE_NONUSBACKSLASH, kUSLayout, KMOD_NONE, 226},
    {"F1", SDL_SCANCODE_F1, kUSLayout, KMOD_NONE, 112},
    {"F12", SDL_SCANCODE_F12, kUSLayout, KMOD_NONE, 123},
    {"F13 continues after F12", SDL_SCANCODE_F13, kUSLayout, KMOD_NONE, 124},
    {"F24", SDL_SCANCODE_F24, kUSLayout, KMOD_NONE, 135},
    {"left", SDL_SCANCODE_LEFT, kUSLayout, KMOD_NONE, 37},
    {"up", SDL_SCANCODE_UP, kUSLayout, KMOD_NONE, 38},
    {"right", SDL_SCANCODE_RIGHT, kUSLayout, KMOD_NONE, 39},
    {"down", SDL_SCANCODE_DOWN, kUSLayout, KMOD_NONE, 40},
    {"page up", SDL_SCANCODE_PAGEUP, kUSLayout, KMOD_NONE, 33},
    {"page down", SDL_SCANCODE_PAGEDOWN, kUSLayout, KMOD_NONE, 34},
    {"end", SDL_SCANCODE_END, kUSLayout, KMOD_NONE, 35},
    {"home", SDL_SCANCODE_HOME, kUSLayout, KMOD_NONE, 36},
    {"insert", SDL_SCANCODE_INSERT, kUSLayout, KMOD_NONE, 45},
    {"delete", SDL_SCANCODE_DELETE, kUSLayout, KMOD_NONE, 46},
    {"left shift", SDL_SCANCODE_LSHIFT, kUSLayout, KMOD_LSHIFT, 16},
    {"right shift", SDL_SCANCODE_RSHIFT, kUSLayout, KMOD_RSHIFT, 16},
    {"left control", SDL_SCANCODE_LCTRL, kUSLayout, KMOD_LCTRL, 17},
    {"right control", SDL_SCANCODE_RCTRL, kUSLayout, KMOD_RCTRL, 17},
    {"left alt", SDL_SCANCODE_LALT, kUSLayout, KMOD_LALT, 18},
    {"right alt", SDL_SCANCODE_RALT, kUSLayout, KMOD_RALT, 18},
    {"left system key", SDL_SCANCODE_LGUI, kUSLayout, KMOD_NONE, 91},
    {"right system key", SDL_SCANCODE_RGUI, kUSLayout, KMOD_NONE, 92},
    {"keypad 0 with num lock", SDL_SCANCODE_KP_0, kUSLayout, KMOD_NUM, 96},
    {"keypad 1 with num lock", SDL_SCANCODE_KP_1, kUSLayout, KMOD_NUM, 97},
    {"keypad 9 with num lock", SDL_SCANCODE_KP_9, kUSLayout, KMOD_NUM, 105},
    {"keypad point with num lock", SDL_SCANCODE_KP_PERIOD, kUSLayout, KMOD_NUM, 110},
    {"keypad 0 without num lock is insert", SDL_SCANCODE_KP_0, kUSLayout, KMOD_NONE, 45},
    {"keypad 1 without num lock is end", SDL_SCANCODE_KP_1, kUSLayout, KMOD_NONE, 35},
    {"keypad 5 without num lock is clear", SDL_SCANCODE_KP_5, kUSLayout, KMOD_NONE, 12},
    {"keypad 8 without num lock is up", SDL_SCANCODE_KP_8, kUSLayout, KMOD_NONE, 38},
    {"keypad 9 without num lock is page up", SDL_SCANCODE_KP_9, kUSLayout, KMOD_NONE, 33},
    {"keypad point without num lock is delete", SDL_SCANCODE_KP_PERIOD, kUSLayout, KMOD_NONE, 46},
    {"keypad divide ignores num lock", SDL_SCANCODE_KP_DIVIDE, kUSLayout, KMOD_NONE, 111},
    {"keypad plus ignores num lock", SDL_SCANCODE_KP_PLUS, kUSLayout, KMOD_NONE, 107},
    {"keypad enter is return", SDL_SCANCODE_KP_ENTER, kUSLayout, KMOD_NONE, 13},
    {"num lock", SDL_SCANCODE_NUMLOCKCLEAR, kUSLayout, KMOD_NUM, 144},
    {"mute", SDL_SCANCODE_MUTE, kUSLayout, KMOD_NONE, 173},
    {"play", SDL_SCANCODE_AUDIOPLAY, kUSLayout, KMOD_NONE, 179},
    {"keypad equals has no code", SDL_SCANCODE_KP_EQUALS, kUSLayout, KMOD_NONE, 0},
    {"the key after F24 has no code", SDL_SCANCODE_EXECUTE, kUSLayout, KMOD_NONE, 0},
    {"unknown scancode", SDL_SCANCODE_UNKNOWN, kUSLayout, KMOD_NONE, 0},
    {"scancode past SDL's range", static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 3), kUSLayout, KMOD_NONE, 0},
};

TEST_F(SDLEventTest, KeysArriveAsVirtualKeyCodesOnTheWayDownAndUp)
{
    for (const KeyCase& c : kKeyCases)
    {
        SCOPED_TRACE(c.name);
        // SDL's own symbol for the scancode stands in wherever a case names no layout symbol.
        SDL_Keycode sym = c.sym != kUSLayout ? c.sym : SDL_GetKeyFromScancode(c.scancode);
        // Down and up are both queued before one Take, so the test also shows that their order
        // holds and that the up carries the same code as the down.
        Push(Key(SDL_KEYDOWN, c.scancode, sym, c.mod));
        Push(Key(SDL_KEYUP, c.scancode, sym, c.mod));
        std::vector<Event> events = Take();
        ASSERT_EQ(events.size(), 2u) << "a key without a code is still reported, as 0";
        EXPECT_EQ(events[0].type, EventType::KeyDown);
        EXPECT_EQ(events[0].key, c.expected);
        EXPECT_EQ(events[1].type, EventType::KeyUp);
        EXPECT_EQ(events[1].key, c.expected);
    }
}

TEST_F(SDLEventTest, ModifiersArriveSidedOnKeysAndOnRequest)
{
    using namespace Orv::Platform;
    struct Case
    {
        Uint16 sdl;
        uint32_t expected;
    };
    // KMOD_SHIFT, KMOD_CTRL and KMOD_ALT cover both sides, so each sets both of its bits. Caps,
    // num, GUI and mode set nothing, and caps with right shift keeps only the right shift bit.
    const Case cases[] = {
        {KMOD_NONE, 0},
        {KMOD_LSHIFT, kModLeftShift},
        {KMOD_RSHIFT, kModRightShift},
        {KMOD_LCTRL, kModLeftControl},
        {KMOD_RCTRL, kModRightControl},
        {KMOD_LALT, kModLeftAlt},
        {KMOD_RALT, kModRightAlt},
        {KMOD_LCTRL | KMOD_RALT, kModLeftControl | kModRightAlt},
        {KMOD_SHIFT | KMOD_CTRL | KMOD_ALT,
         kModLeftShift | kModRightShift | kModLeftControl | kModRightControl | kModLeftAlt | kModRightAlt},
        // Locks and the system keys are no modifiers here.
        {KMOD_CAPS | KMOD_NUM | KMOD_GUI | KMOD_MODE, 0},
        {KMOD_CAPS | KMOD_RSHIFT, kModRightShift},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sdl);
        // On key events the modifiers come from the event's own mod field, both going down and
        // coming up.
        EXPECT_EQ(TranslateOne(Key(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b, c.sdl)).modifiers, c.expected);
        EXPECT_EQ(TranslateOne(Key(SDL_KEYUP, SDL_SCANCODE_B, SDLK_b, c.sdl)).modifiers, c.expected);
        // GetModifierKeys reads SDL's current state rather than the last event, so that state is
        // set to the same value before asking; TearDown clears it afterwards.
        SDL_SetModState(static_cast<SDL_Keymod>(c.sdl));
        EXPECT_EQ(GetModifierKeys(), c.expected);
    }
}

//-----------------------------------------------------------------------------
// Text
//-----------------------------------------------------------------------------

TEST_F(SDLEventTest, TextArrivesAsUTF8AndAlwaysEndsInAZero)
{
    SDL_Event text = Make(SDL_TEXTINPUT);
    text.text.windowID = WindowId();
    const char* typed = "\xC3\xA9\xE2\x82\xAC!"; // e acute, euro sign, '!'
    // The six bytes and their zero fit SDL's text buffer.
    strcpy(text.text.text, typed);
    Event event = TranslateOne(text);
    EXPECT_EQ(event.type, EventType::Text);
    EXPECT_STREQ(event.text, typed);

    // A full buffer without its zero is cut one byte short rather than read past.
    memset(text.text.text, 'x', sizeof(text.text.text));
    // With no zero anywhere, the translation is expected to fill the engine's buffer with x but
    // set its last byte to zero.
    event = TranslateOne(text);
    EXPECT_EQ(event.type, EventType::Text);
    EXPECT_EQ(std::string(event.text), std::string(sizeof(event.text) - 1, 'x'));
}

//-----------------------------------------------------------------------------
// Mouse and touch
//-----------------------------------------------------------------------------

TEST_F(SDLEventTest, MouseMotionCarriesTheClientPosition)
{
    // Negative positions and ones past the client height (-5 and 700 against 480) are expected to
    // come through unclamped.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{321, 47}, std::pair{-5, 700}})
    {
        SDL_Event motion = Make(SDL_MOUSEMOTION);
        motion.motion.windowID = WindowId();
        motion.motion.x = x;
        motion.motion.y = y;
        Event event = TranslateOne(motion);
        EXPECT_EQ(event.type, EventType::MouseMove);
        EXPECT_EQ(event.x, x);
        EXPECT_EQ(event.y, y);
    }
}

TEST_F(SDLEventTest, FiveMouseButtonsGoDownAndUpAndOthersAreDropped)
{
    struct Case
    {
        Uint8 sdl;
        MouseButtonId expected;
    };
    const Case cases[] = {
        {SDL_BUTTON_LEFT, MouseButtonId::Left},     {SDL_BUTTON_RIGHT, MouseButtonId::Right},
        {SDL_BUTTON_MIDDLE, MouseButtonId::Middle}, {SDL_BUTTON_X1, MouseButtonId::Extra1},
        {SDL_BUTTON_X2, MouseButtonId::Extra2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.sdl));
        // The state always agrees with the type, so this does not show which of the two the
        // translation reads.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        {
            SDL_Event button = Make(type);
            button.button.windowID = WindowId();
            button.button.button = c.sdl;
            button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            // The position is set but not checked here.
            button.button.x = 12;
            button.button.y = 34;
            Event event = TranslateOne(button);
            EXPECT_EQ(event.type, EventType::MouseButton);
            EXPECT_EQ(event.button, c.expected);
            EXPECT_EQ(event.down, type == SDL_MOUSEBUTTONDOWN);
        }
    }

    // A sixth button is skipped, and the pump goes on to the event behind it.
    SDL_Event sixth = Make(SDL_MOUSEBUTTONDOWN);
    // Button 6 is pushed ahead of a quit, so Take shows that PollEvent skips it and still returns
    // the quit in the same drain.
    sixth.button.button = 6;
    Push(sixth);
    Push(Make(SDL_QUIT));
    std::vector<Event> events = Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EventType::Quit);
}

// A touchpad tap: the press and its release wait in SDL's queue together, and the message loop
// hands both to the window procedure before the next frame.
TEST_F(SDLEventTest, AClickWhoseReleaseWaitsWithItsPressIsSeenOnceByButtonAndPointer)
{
    // The frame steps below run through the engine, so it is started on the test window first.
    Orv::Engine::InitGraphics(s_pWindow, 3, 0);
    Orv::Engine::SetSyncRate(0, 0);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    {
        SDL_Event button = Make(type);
        button.button.windowID = WindowId();
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        // Press and release are both queued before any dispatch, as a quick tap leaves them.
        Push(button);
    }
    while (Orv::DispatchNextEvent()) continue;

    using Orv::Engine;
    // After dispatch, and before any frame, the raw button reads pressed and still down, though
    // its release has also been handled.
    EXPECT_EQ(Engine::GetRawMouseLeftPressed(), 1);
    EXPECT_EQ(Engine::GetRawMouseLeftState(), 1);
    Engine::Sync();
    // The release is held back one frame: the first Sync shows the press on the pointer and the
    // raw release, the second shows the pointer release, and the third leaves nothing.
    EXPECT_EQ(Engine::GetPointerPressed(), 1);
    EXPECT_EQ(Engine::GetRawMouseLeftReleased(), 1);
    Engine::Sync();
    EXPECT_EQ(Engine::GetPointerReleased(), 1);
    Engine::Sync();
    EXPECT_EQ(Engine::GetPointerState() + Engine::GetPointerPressed() + Engine::GetPointerReleased(), 0);
    // The engine state is reset so later tests in this process start without this test's input or
    // frames.
    Orv::ResetEngineState();
}

TEST_F(SDLEventTest, TheWheelGivesOneHundredTwentyPerNotchAwayFromTheUser)
{
    struct Case
    {
        const char* name;
        Sint32 x, y;
        float preciseY;
        Uint32 direction;
        // With 0 the event must be dropped rather than reported as a zero step.
        int expected; // 0: no event
    };
    // The delta is preciseY times 120, rounded to the nearest, and negated when flipped: -0.254
    // gives -30.48 and so -30, and 0.002 gives 0.24, which rounds to 0 and is dropped. The
    // touchpad case has y 0 but preciseY 0.5 and still gives 60, so the precise value is the one
    // used.
    const Case cases[] = {
        {"one notch away", 0, 1, 1.0f, SDL_MOUSEWHEEL_NORMAL, 120},
        {"one notch towards", 0, -1, -1.0f, SDL_MOUSEWHEEL_NORMAL, -120},
        {"three notches at once", 0, 3, 3.0f, SDL_MOUSEWHEEL_NORMAL, 360},
        {"flipped by natural scrolling", 0, 1, 1.0f, SDL_MOUSEWHEEL_FLIPPED, -120},
        {"half a notch from a touchpad", 0, 0, 0.5f, SDL_MOUSEWHEEL_NORMAL, 60},
        {"a smooth step rounds to the nearest", 0, 0, -0.254f, SDL_MOUSEWHEEL_NORMAL, -30},
        {"too small to count", 0, 0, 0.002f, SDL_MOUSEWHEEL_NORMAL, 0},
        {"horizontal only", 2, 0, 0.0f, SDL_MOUSEWHEEL_NORMAL, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SDL_Event wheel = Make(SDL_MOUSEWHEEL);
        wheel.wheel.windowID = WindowId();
        wheel.wheel.x = c.x;
        wheel.wheel.y = c.y;
        // The horizontal amount is the same in both fields; with no vertical part the event is
        // expected to be dropped.
        wheel.wheel.preciseX = static_cast<float>(c.x);
        wheel.wheel.preciseY = c.preciseY;
        wheel.wheel.direction = c.direction;
        if (c.expected == 0)
        {
            EXPECT_TRUE(IsDropped(wheel));
            continue;
        }
        Event event = TranslateOne(wheel);
        EXPECT_EQ(event.type, EventType::MouseWheel);
        EXPECT_EQ(event.wheelDelta, c.expected);
    }
}

TEST_F(SDLEventTest, TouchesArriveInClientPixelsWithTheirFinger)
{
    struct Case
    {
        Uint32 sdl;
        EventType expected;
    };
    for (const Case& c : {Case{SDL_FINGERDOWN, EventType::TouchDown}, Case{SDL_FINGERMOTION, EventType::TouchMove},
                          Case{SDL_FINGERUP, EventType::TouchUp}})
    {
        SDL_Event finger = Make(c.sdl);
        finger.tfinger.touchId = 1;
        finger.tfinger.fingerId = 7;
        finger.tfinger.x = 0.25f;
        finger.tfinger.y = 0.5f;
        // Positions are fractions of the client size: 0.25 x 640 is 160 and 0.5 x 480 is 240. The
        // id reported is the finger's (7), not the touch device's (1).
        Event event = TranslateOne(finger);
        EXPECT_EQ(event.type, c.expected);
        EXPECT_EQ(event.x, kWidth / 4);
        EXPECT_EQ(event.y, kHeight / 2);
        EXPECT_EQ(event.touchId, 7u);
    }
}

//-----------------------------------------------------------------------------
// Window and quitting
//-----------------------------------------------------------------------------

TEST_F(SDLEventTest, WindowEventsOfTheMainWindowBecomeEngineEvents)
{
    struct Case
    {
        const char* name;
        Uint8 sdl;
        bool reported;
        EventType expected;
    };
    // Size changes, minimising and restoring all arrive as Resized; a move gives nothing at once,
    // and Take leaves out the MoveSizeFinished that may follow later.
    const Case cases[] = {
        {"close", SDL_WINDOWEVENT_CLOSE, true, EventType::Close},
        {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, true, EventType::Activated},
        {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, true, EventType::Deactivated},
        {"size changed", SDL_WINDOWEVENT_SIZE_CHANGED, true, EventType::Resized},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, true, EventType::Resized},
        {"restored", SDL_WINDOWEVENT_RESTORED, true, EventType::Resized},
        {"moved: only remembered until the move ends", SDL_WINDOWEVENT_MOVED, false, {}},
        {"shown", SDL_WINDOWEVENT_SHOWN, false, {}},
        {"exposed", SDL_WINDOWEVENT_EXPOSED, false, {}},
        {"mouse entered", SDL_WINDOWEVENT_ENTER, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.reported)
        {
            EXPECT_TRUE(IsDropped(WindowEvent(c.sdl, WindowId())));
            continue;
        }
        Event event = TranslateOne(WindowEvent(c.sdl, WindowId()));
        EXPECT_EQ(event.type, c.expected);
        // None of these events reports the window as maximised.
        EXPECT_FALSE(event.maximised);
        // Any other window's events are not the engine's.
        EXPECT_TRUE(IsDropped(WindowEvent(c.sdl, WindowId() + 100)));
    }
}

TEST_F(SDLEventTest, QuitComesFromTheSystemOrFromPostQuit)
{
    EXPECT_EQ(TranslateOne(Make(SDL_QUIT)).type, EventType::Quit);
    // PostQuit queues a quit that the next poll returns, just as a system quit is returned.
    Orv::Platform::PostQuit();
    std::vector<Event> events = Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EventType::Quit);
}

TEST_F(SDLEventTest, EventsTheEngineHasNoUseForAreSkippedInOrder)
{
    // Of the six events pushed, only the key and the quit translate; the rest, a joystick axis
    // with a nonzero value and a user event among them, must be skipped without stopping the drain
    // or changing the order.
    Push(Make(SDL_KEYMAPCHANGED));
    Push(Make(SDL_CLIPBOARDUPDATE));
    SDL_Event axis = Make(SDL_JOYAXISMOTION);
    axis.jaxis.value = 1000;
    Push(axis);
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x, KMOD_NONE));
    Push(Make(SDL_USEREVENT));
    Push(Make(SDL_QUIT));
    std::vector<Event> events = Take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, EventType::KeyDown);
    EXPECT_EQ(events[0].key, 'X');
    EXPECT_EQ(events[1].type, EventType::Quit);
}

} // namespace
