// The Windows window procedure's input table: each message becomes the engine event the Linux
// platform makes from the same user action, and the system gets the answer it expects.
#include "platform/windows/source/win32_keys.h"
#include "platform/windows/source/win32_messages.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orv::Platform;
using Win32::MessageOutcome;
using Win32::MessageTranslator;

// Packs x into the low 16 bits and y into the high 16 bits; the WORD casts turn negatives into
// their 16-bit two's complement, which the translator must read back as signed.
LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

TEST(Win32Messages, PointerMessagesBecomeMouseEvents)
{
    struct Case
    {
        const char* name;
        UINT message;
        WPARAM wParam;
        MouseButtonId button;
        bool down;
        LRESULT result;
    };
    // The plain buttons answer 0; the extra-button messages answer TRUE, as Windows expects for
    // WM_XBUTTONDOWN and WM_XBUTTONUP, and the high word of wParam names which extra button was
    // used.
    const Case cases[] = {
        {"left down", WM_LBUTTONDOWN, MK_LBUTTON, MouseButtonId::Left, true, 0},
        {"left up", WM_LBUTTONUP, 0, MouseButtonId::Left, false, 0},
        {"right down", WM_RBUTTONDOWN, MK_RBUTTON, MouseButtonId::Right, true, 0},
        {"right up", WM_RBUTTONUP, 0, MouseButtonId::Right, false, 0},
        {"middle down", WM_MBUTTONDOWN, MK_MBUTTON, MouseButtonId::Middle, true, 0},
        {"middle up", WM_MBUTTONUP, 0, MouseButtonId::Middle, false, 0},
        {"first extra down", WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), MouseButtonId::Extra1, true, TRUE},
        {"first extra up", WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), MouseButtonId::Extra1, false, TRUE},
        {"second extra down", WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2), MouseButtonId::Extra2, true, TRUE},
        {"second extra up", WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2), MouseButtonId::Extra2, false, TRUE},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh translator, so no state from an earlier message affects the
        // result; the point 10, 20 is not checked here.
        MessageTranslator translator;
        Event event;
        MessageOutcome outcome = translator.Translate(c.message, c.wParam, Point(10, 20), 0, event);
        ASSERT_TRUE(outcome.hasEvent) << c.name;
        EXPECT_FALSE(outcome.callDefault) << c.name;
        EXPECT_EQ(outcome.result, c.result) << c.name;
        EXPECT_EQ(event.type, EventType::MouseButton) << c.name;
        EXPECT_EQ(event.button, c.button) << c.name;
        EXPECT_EQ(event.down, c.down) << c.name;
    }

    // A button the engine has no name for is the system's business.
    MessageTranslator translator;
    Event event;
    // A high word of 3 is neither XBUTTON1 nor XBUTTON2.
    MessageOutcome outcome = translator.Translate(WM_XBUTTONDOWN, MAKEWPARAM(0, 3), 0, 0, event);
    EXPECT_FALSE(outcome.hasEvent);
    EXPECT_TRUE(outcome.callDefault);
}

TEST(Win32Messages, PositionsAndWheelAreSigned)
{
    MessageTranslator translator;
    Event event;
    // Captured moves left of or above the client area arrive as negative 16-bit values.
    translator.Translate(WM_MOUSEMOVE, 0, Point(-5, -300), 0, event);
    EXPECT_EQ(event.type, EventType::MouseMove);
    EXPECT_EQ(event.x, -5);
    EXPECT_EQ(event.y, -300);
    // Values in the positive range come back unchanged.
    translator.Translate(WM_MOUSEMOVE, 0, Point(1919, 1079), 0, event);
    EXPECT_EQ(event.x, 1919);
    EXPECT_EQ(event.y, 1079);

    // The wheel delta sits in the high word of wParam; -240 is two notches of 120 downward and
    // must stay negative.
    translator.Translate(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0, 0, event);
    EXPECT_EQ(event.type, EventType::MouseWheel);
    EXPECT_EQ(event.wheelDelta, -240);
    translator.Translate(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, 0, event);
    EXPECT_EQ(event.wheelDelta, 120);
}

TEST(Win32Messages, KeysKeepTheirCodesAndNeverReachTheSystem)
{
    struct Case
    {
        UINT message;
        WPARAM key;
        EventType type;
        uint32_t expected;
    };
    // Each expected code equals the virtual-key code passed in, so keys keep their codes; only 255
    // maps to 0.
    const Case cases[] = {
        {WM_KEYDOWN, 'A', EventType::KeyDown, 65},
        {WM_KEYUP, '1', EventType::KeyUp, 49},
        {WM_KEYDOWN, VK_NUMPAD1, EventType::KeyDown, 97},
        {WM_KEYDOWN, VK_ESCAPE, EventType::KeyDown, 27},
        {WM_KEYDOWN, VK_SHIFT, EventType::KeyDown, 16},
        // Alt and F10 come as system keys; Alt+F4 must not close the window.
        {WM_SYSKEYDOWN, VK_MENU, EventType::KeyDown, 18},
        {WM_SYSKEYDOWN, VK_F4, EventType::KeyDown, 115},
        {WM_SYSKEYUP, VK_F10, EventType::KeyUp, 121},
        // No code, or the code a keyboard sends for a key its layout does not name.
        {WM_KEYDOWN, 0, EventType::KeyDown, 0},
        {WM_KEYDOWN, 255, EventType::KeyDown, 0},
    };
    for (const Case& c : cases)
    {
        MessageTranslator translator;
        Event event;
        // Modifiers come from the caller and must reach the event unchanged, whatever the key.
        const uint32_t modifiers = kModLeftAlt | kModRightShift;
        MessageOutcome outcome = translator.Translate(c.message, c.key, 0, modifiers, event);
        ASSERT_TRUE(outcome.hasEvent) << c.key;
        EXPECT_FALSE(outcome.callDefault) << c.key;
        EXPECT_EQ(event.type, c.type) << c.key;
        EXPECT_EQ(event.key, c.expected) << c.key;
        EXPECT_EQ(event.modifiers, modifiers) << c.key;
    }
}

TEST(Win32Messages, CharactersArriveAsUtf8WithPairsJoined)
{
    MessageTranslator translator;
    Event event;
    // A character inside the basic plane becomes one Text event holding its UTF-8 bytes.
    EXPECT_TRUE(translator.Translate(WM_CHAR, u'\u00E9', 0, 0, event).hasEvent);
    EXPECT_EQ(event.type, EventType::Text);
    EXPECT_STREQ(event.text, "\xC3\xA9");

    // U+1F3B5 comes in two messages; only the second makes text.
    MessageOutcome first = translator.Translate(WM_CHAR, 0xD83C, 0, 0, event);
    // The high half is held inside the translator, so the low half must go to the same translator;
    // this message is answered with neither an event nor default handling.
    EXPECT_FALSE(first.hasEvent);
    EXPECT_FALSE(first.callDefault);
    EXPECT_TRUE(translator.Translate(WM_CHAR, 0xDFB5, 0, 0, event).hasEvent);
    EXPECT_STREQ(event.text, "\xF0\x9F\x8E\xB5");

    // A high half followed by a plain character: the plain one is not swallowed or joined.
    translator.Translate(WM_CHAR, 0xD83C, 0, 0, event);
    // A pending high half is dropped when a non-surrogate character arrives.
    EXPECT_TRUE(translator.Translate(WM_CHAR, u'x', 0, 0, event).hasEvent);
    EXPECT_STREQ(event.text, "x");
    // ... and a low half after that has lost its partner.
    EXPECT_TRUE(translator.Translate(WM_CHAR, 0xDFB5, 0, 0, event).hasEvent);
    EXPECT_STREQ(event.text, "\xEF\xBF\xBD");

    // WM_UNICHAR: the probe is answered 1 without text; a real character is text.
    MessageOutcome probe = translator.Translate(WM_UNICHAR, UNICODE_NOCHAR, 0, 0, event);
    EXPECT_FALSE(probe.hasEvent);
    EXPECT_FALSE(probe.callDefault);
    // UNICODE_NOCHAR asks whether WM_UNICHAR is supported, and answering 1 says yes, so the system
    // can send a full code point such as 0x1F3B5 in one message.
    EXPECT_EQ(probe.result, 1);
    EXPECT_TRUE(translator.Translate(WM_UNICHAR, 0x1F3B5, 0, 0, event).hasEvent);
    EXPECT_STREQ(event.text, "\xF0\x9F\x8E\xB5");
}

TEST(Win32Messages, WindowMessagesBecomeWindowEvents)
{
    MessageTranslator translator;
    Event event;

    MessageOutcome close = translator.Translate(WM_CLOSE, 0, 0, 0, event);
    EXPECT_EQ(event.type, EventType::Close);
    EXPECT_FALSE(close.callDefault) << "the default handling would destroy the window";

    // Maximised is taken from wParam; the size in lParam is not among the checks.
    translator.Translate(WM_SIZE, SIZE_MAXIMIZED, Point(1920, 1040), 0, event);
    EXPECT_EQ(event.type, EventType::Resized);
    EXPECT_TRUE(event.maximised);
    translator.Translate(WM_SIZE, SIZE_RESTORED, Point(800, 600), 0, event);
    EXPECT_FALSE(event.maximised);
    // Minimising still gives a Resized event, with maximised false.
    translator.Translate(WM_SIZE, SIZE_MINIMIZED, 0, 0, event);
    EXPECT_EQ(event.type, EventType::Resized);
    EXPECT_FALSE(event.maximised);

    MessageOutcome activated = translator.Translate(WM_ACTIVATE, WA_CLICKACTIVE, 0, 0, event);
    EXPECT_EQ(event.type, EventType::Activated);
    EXPECT_TRUE(activated.callDefault) << "the default handling gives the window the focus";
    // The low word WA_INACTIVE decides the event; the high word 1 does not change it.
    translator.Translate(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0, 0, event);
    EXPECT_EQ(event.type, EventType::Deactivated);

    // The end of a move or resize is passed on and still gets default handling.
    MessageOutcome finished = translator.Translate(WM_EXITSIZEMOVE, 0, 0, 0, event);
    EXPECT_EQ(event.type, EventType::MoveSizeFinished);
    EXPECT_TRUE(finished.callDefault);

    // Messages with no engine meaning go to the default handler and produce no event.
    for (UINT other : {WM_MOVE, WM_SETCURSOR, WM_NCLBUTTONDOWN, WM_TIMER})
    {
        MessageOutcome outcome = translator.Translate(other, 0, 0, 0, event);
        EXPECT_FALSE(outcome.hasEvent) << other;
        EXPECT_TRUE(outcome.callDefault) << other;
    }
}

TEST(Win32Messages, TouchFlagsChooseOneEvent)
{
    // When several action flags are set, down wins over move and move wins over up; INRANGE and
    // PRIMARY add nothing.
    const std::pair<DWORD, EventType> cases[] = {
        {TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY, EventType::TouchDown},
        {TOUCHEVENTF_MOVE | TOUCHEVENTF_INRANGE, EventType::TouchMove},
        {TOUCHEVENTF_UP, EventType::TouchUp},
        {TOUCHEVENTF_DOWN | TOUCHEVENTF_MOVE, EventType::TouchDown},
        {TOUCHEVENTF_MOVE | TOUCHEVENTF_UP, EventType::TouchMove},
    };
    for (const auto& [flags, expected] : cases)
    {
        // No case expects Quit, so an out-parameter left unset would fail the check.
        EventType type = EventType::Quit;
        ASSERT_TRUE(Win32::TouchEventType(flags, type)) << flags;
        EXPECT_EQ(type, expected) << flags;
    }
    EventType type = EventType::Quit;
    // Without a down, move or up flag, no event is chosen.
    EXPECT_FALSE(Win32::TouchEventType(TOUCHEVENTF_INRANGE | TOUCHEVENTF_PALM, type));
}

// Stands in for the system's key state in the modifier test.
int g_iDownKeys[8];
// The number of entries in g_iDownKeys that are in use; each case resets it and fills at most six
// of the eight slots.
int g_iDownCount = 0;
// Linear search over the keys listed as down; it is passed to ReadModifierMask in place of the
// system's key query.
bool IsDown(int key)
{
    for (int i = 0; i < g_iDownCount; i++)
        if (g_iDownKeys[i] == key) return true;
    return false;
}

TEST(Win32Messages, ModifierMaskTellsTheSidesApart)
{
    struct Case
    {
        std::initializer_list<int> down;
        uint32_t mask;
    };
    // 63 is the six low bits, so the six side flags together are expected to fill exactly those
    // bits.
    const Case cases[] = {
        {{}, 0},
        {{VK_LSHIFT}, kModLeftShift},
        {{VK_RSHIFT}, kModRightShift},
        {{VK_LCONTROL, VK_RMENU}, kModLeftControl | kModRightAlt}, // what AltGr reports
        {{VK_RCONTROL, VK_LMENU}, kModRightControl | kModLeftAlt},
        // The sideless codes say nothing about a side.
        {{VK_SHIFT, VK_CONTROL, VK_MENU}, 0},
        {{VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU}, 63},
    };
    for (const Case& c : cases)
    {
        g_iDownCount = 0;
        for (int key : c.down) g_iDownKeys[g_iDownCount++] = key;
        EXPECT_EQ(Win32::ReadModifierMask(&IsDown), c.mask) << g_iDownCount;
    }
}

} // namespace
