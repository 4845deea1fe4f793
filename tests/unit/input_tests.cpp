// Input state: key and button edges across frames, the Windows key translation, the pointer,
// touches, typed text and the keyboard stand-ins for direction and joystick.
#include "common/source/core/shell.h"
#include "common/source/display/display.h"
#include "common/source/input/input_state.h"
#include "engine_fixture.h"
#include "renderer/null/null_renderer.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

using Orv::Engine;
using Orv::Platform::Event;
using Orv::Platform::EventType;
using Orv::Platform::MouseButtonId;

namespace
{
// Each helper below builds one Event and passes it straight to Orv::HandleWindowEvent, so the
// input state changes at once and the tests decide where the frame boundaries fall by calling
// Engine::Sync themselves.
void Send(const Event& event) { Orv::HandleWindowEvent(event); }

// Only the type, key code and modifier flags are set; the other fields keep their defaults. The
// modifiers are a bitmask of the Orv::Platform kMod flags, and plain keys pass 0.
void Key(EventType type, uint32_t code, uint32_t modifiers = 0)
{
    Event event;
    event.type = type;
    event.key = code;
    event.modifiers = modifiers;
    Send(event);
}
void KeyDown(uint32_t code, uint32_t modifiers = 0) { Key(EventType::KeyDown, code, modifiers); }
void KeyUp(uint32_t code, uint32_t modifiers = 0) { Key(EventType::KeyUp, code, modifiers); }

// A true down is a press and a false down is a release of that one button.
void Button(MouseButtonId button, bool down)
{
    Event event;
    event.type = EventType::MouseButton;
    event.button = button;
    event.down = down;
    Send(event);
}

// The x and y are window coordinates. The touchId matters only for touch events, so mouse moves
// leave it at 0.
void Positioned(EventType type, int x, int y, uint32_t touchId = 0)
{
    Event event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.touchId = touchId;
    Send(event);
}

// The delta is in raw wheel units: the wheel test below shows that 120 gives a delta of 3.
void Wheel(int delta)
{
    Event event;
    event.type = EventType::MouseWheel;
    event.wheelDelta = delta;
    Send(event);
}

// The snprintf copies at most the size of event.text and always ends the copy with a zero byte, so
// an overlong string is cut rather than overrunning the buffer.
void Text(const char* utf8)
{
    Event event;
    event.type = EventType::Text;
    snprintf(event.text, sizeof(event.text), "%s", utf8);
    Send(event);
}

void Simple(EventType type)
{
    Event event;
    event.type = type;
    Send(event);
}

// Scans codes 0 to 599, past the 512 the input accepts, so a stray code at 512 or above would also
// show up. Comparing whole sets checks both the codes that must be held and that no extra code is
// held.
std::set<uint32_t> KeysDown()
{
    std::set<uint32_t> down;
    for (uint32_t code = 0; code < 600; code++)
        if (Engine::GetRawKeyState(code)) down.insert(code);
    return down;
}

// The three reads for one key or button within a frame. The defaulted == compares all three
// fields, and operator<< lets gtest print both sides of a failed comparison.
struct Edges
{
    int pressed, state, released;
    bool operator==(const Edges&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Edges& e)
{
    return out << "{pressed " << e.pressed << ", state " << e.state << ", released " << e.released << "}";
}
// The order is always pressed, state, released, the same order the expected Edges literals in the
// tests use.
Edges KeyEdges(uint32_t code)
{
    return {Engine::GetRawKeyPressed(code), Engine::GetRawKeyState(code), Engine::GetRawKeyReleased(code)};
}
// The pointer's edges use the same order as the key and button edges.
Edges PointerEdges() { return {Engine::GetPointerPressed(), Engine::GetPointerState(), Engine::GetPointerReleased()}; }
} // namespace

// Sets up graphics before each test and then drops whatever lines start-up reported, so a test
// that checks TakeReportedLines sees only the lines it causes.
class InputTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::InitGraphics(nullptr, 3, 0);
        TakeReportedLines();
    }
};

//-----------------------------------------------------------------------------
// Keys
//-----------------------------------------------------------------------------

// A frame, as the game sees it: the waiting events are handled, App::Loop reads the edges, and
// its Sync rolls the input over. So the queries below come after the events and before Sync.

TEST_F(InputTest, AKeyTappedBetweenTwoFramesIsDownForOneFrameAndReleasedInTheNext)
{
    // Both events arrive before the roll-over, so the frame sees a press with the key still down.
    // The release only shows after the first Sync, and the second Sync clears it.
    KeyDown('A');
    KeyUp('A');
    EXPECT_EQ(KeyEdges('A'), (Edges{1, 1, 0})) << "the key stays down until the roll-over";
    Engine::Sync();
    EXPECT_EQ(KeyEdges('A'), (Edges{0, 0, 1}));
    Engine::Sync();
    EXPECT_EQ(KeyEdges('A'), (Edges{0, 0, 0}));
}

TEST_F(InputTest, AKeyTappedAndPressedAgainBetweenTwoFramesIsHeld)
{
    KeyDown('A');
    KeyUp('A');
    // The second key-down comes before the roll-over and cancels the release that was waiting, so
    // Sync leaves the key held rather than released.
    KeyDown('A');
    EXPECT_EQ(KeyEdges('A'), (Edges{1, 1, 0}));
    Engine::Sync();
    EXPECT_EQ(KeyEdges('A'), (Edges{0, 1, 0})) << "the key is still held";
    KeyUp('A');
    EXPECT_EQ(KeyEdges('A'), (Edges{0, 0, 1}));
}

TEST_F(InputTest, AHeldKeyIsPressedInOneFrameAndReleasedInOneFrame)
{
    KeyDown(27);
    EXPECT_EQ(KeyEdges(27), (Edges{1, 1, 0}));
    Engine::Sync();
    KeyDown(27); // auto-repeat changes nothing
    EXPECT_EQ(KeyEdges(27), (Edges{0, 1, 0}));
    Engine::Sync();
    KeyUp(27);
    EXPECT_EQ(KeyEdges(27), (Edges{0, 0, 1})) << "a key held since an earlier frame goes up at once";
    Engine::Sync();
    EXPECT_EQ(KeyEdges(27), (Edges{0, 0, 0}));
    // The last key recorded is still 27 after its release and two roll-overs.
    EXPECT_EQ(Engine::GetRawLastKey(), 27);
}

TEST_F(InputTest, TheKeyTranslationAlsoSetsTheEngineCodes)
{
    using namespace Orv::Platform;
    struct Case
    {
        uint32_t code;
        uint32_t modifiers;
        std::set<uint32_t> down;
    };
    // Each case lists every code down after one key-down. For example, '1' (49) also holds 264 and
    // '0' (48) holds 263, so a digit d also holds 263 + d. Codes 96 to 105 also hold the character
    // '0' + (code − 96). Code 18 with only the left-shift flag sets no extra code, 'A' with shift
    // sets only 65, and code 0 sets nothing.
    const Case cases[] = {
        {'1', 0, {49, 264}},
        {'0', 0, {48, 263}},
        {'9', 0, {57, 272}},
        {97, 0, {97, 49}},
        {96, 0, {96, 48}},
        {105, 0, {105, 57}},
        {16, kModLeftShift, {16, 257}},
        {16, kModRightShift, {16, 258}},
        {17, kModLeftControl | kModRightControl, {17, 259, 260}},
        {18, kModRightAlt, {18, 262}},
        {18, kModLeftShift, {18}},
        {'A', kModLeftShift, {65}},
        {0, 0, {}},
    };
    for (const Case& c : cases)
    {
        // The reset keeps the codes of one case from leaking into the next case's set.
        Orv::Input::Reset();
        KeyDown(c.code, c.modifiers);
        EXPECT_EQ(KeysDown(), c.down) << "code " << c.code;
        Engine::Sync();
        // The key-up reports no modifiers, and the set must come out empty, so the extra codes are
        // released along with the key.
        KeyUp(c.code, 0);
        EXPECT_EQ(KeysDown(), std::set<uint32_t>{}) << "code " << c.code;
    }
}

TEST_F(InputTest, AModifierKeyUpReleasesOnlyTheSidesReportedUp)
{
    using namespace Orv::Platform;
    KeyDown(16, kModLeftShift);
    // The second key-down reports both sides, so after Sync codes 16, 257 and 258 are all held.
    KeyDown(16, kModLeftShift | kModRightShift);
    Engine::Sync();
    // The flags on a key-up name the sides still held. Here right shift is still reported, so only
    // 258 stays down, while 16 and the left-side 257 go up.
    KeyUp(16, kModRightShift);
    EXPECT_EQ(KeysDown(), (std::set<uint32_t>{258}));
}

TEST_F(InputTest, AfterEachPresentSidedModifiersTheSystemReportsUpAreReleased)
{
    // This test starts from a clean engine on a null renderer, so that Sync runs the present path
    // whose modifier check is being tested.
    Orv::ResetEngineState();
    Engine::InitGraphicsOn(new Orv::NullRenderer(1024, 768));
    using namespace Orv::Platform;
    Event altDown;
    altDown.type = EventType::KeyDown;
    altDown.key = 18;
    altDown.modifiers = kModLeftAlt;
    // PushEvent only queues the event. DispatchNextEvent then handles it and returns true because
    // one event was waiting.
    Orv::Headless::PushEvent(altDown); // the system now reports left alt held
    EXPECT_TRUE(Orv::DispatchNextEvent());
    Engine::Sync();
    EXPECT_EQ(KeysDown(), (std::set<uint32_t>{18, 261}));
    // The alt key goes up while another window has the focus: no key-up arrives.
    Orv::Headless::SetModifierKeys(0);
    Engine::Sync();
    // Only the roll-over's query of the system modifier state releases 261; no key-up event was
    // sent.
    EXPECT_EQ(KeyEdges(261), (Edges{0, 0, 1}));
    EXPECT_EQ(Engine::GetRawKeyState(18), 1) << "only the sided codes are asked about";
}

TEST_F(InputTest, KeyCodesFrom512OnWarnAndChangeNothing)
{
    // 511 is the highest accepted code, so it is both held and recorded as the last key.
    Orv::Input::KeyDown(511);
    EXPECT_EQ(Engine::GetRawLastKey(), 511);
    TakeReportedLines();

    // Each out-of-range call reports exactly one line naming the function and the code, and
    // changes neither the held set nor the last key.
    Orv::Input::KeyDown(600);
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"KeyDown index out of range: 600"});
    Orv::Input::KeyUp(512);
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"KeyUp index out of range: 512"});
    EXPECT_EQ(Engine::GetRawLastKey(), 511);
    EXPECT_EQ(KeysDown(), std::set<uint32_t>{511});
    // Queries with codes out of range return 0, even for the largest uint32_t value.
    EXPECT_EQ(Engine::GetRawKeyState(0xFFFFFFFFu), 0);
    EXPECT_EQ(Engine::GetRawKeyPressed(512), 0);
    EXPECT_EQ(Engine::GetRawKeyReleased(512), 0);
}

TEST_F(InputTest, LosingTheFocusReleasesAltAndTheThreeMainButtons)
{
    KeyDown(18, Orv::Platform::kModLeftAlt);
    for (MouseButtonId button :
         {MouseButtonId::Left, MouseButtonId::Right, MouseButtonId::Middle, MouseButtonId::Extra1})
        Button(button, true);
    Engine::Sync();
    // Deactivation releases key 18 but leaves its sided code 261 held. It also releases the left,
    // right and middle buttons, while the fourth button stays down.
    Simple(EventType::Deactivated);
    EXPECT_EQ(Engine::GetRawKeyReleased(18), 1);
    EXPECT_EQ(Engine::GetRawKeyState(261), 1);
    EXPECT_EQ(Engine::GetRawMouseLeftReleased(), 1);
    EXPECT_EQ(Engine::GetRawMouseRightReleased(), 1);
    EXPECT_EQ(Engine::GetRawMouseMiddleReleased(), 1);
    EXPECT_EQ(Engine::GetRawMouseFourthState(), 1);
    Engine::Sync();
    // The pointer samples the left button at the roll-over, so it shows the release only after the
    // next Sync.
    EXPECT_EQ(Engine::GetPointerReleased(), 1);
}

//-----------------------------------------------------------------------------
// Mouse and pointer
//-----------------------------------------------------------------------------

// A touchpad tap, and many mice, press and let go between two frames. The click must not be lost,
// nor seen twice: the raw button reads it in the frame the events arrive and the pointer, which
// samples the left button at the roll-over, in the frame after.
TEST_F(InputTest, PressesAndReleasesBetweenTwoRollOversLeaveOneClickOrAHeldButton)
{
    // The raw edges are read in the frame the events arrive and after each of two more roll-overs.
    // The pointer edges are read after each of three roll-overs, one frame later than the raw
    // ones, as the section comment explains.
    struct Case
    {
        const char* name;
        std::vector<bool> downs; // the left button's events between two roll-overs
        Edges raw[3];            // before the first Sync, then after each of two more
        Edges pointer[3];        // after each of three Syncs
    };
    const Case cases[] = {
        {"a click", {true, false}, {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}, {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"two clicks are seen once",
         {true, false, true, false},
         {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}},
         {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"a click and a press: held",
         {true, false, true},
         {{1, 1, 0}, {0, 1, 0}, {0, 1, 0}},
         {{1, 1, 0}, {0, 1, 0}, {0, 1, 0}}},
        {"a press", {true}, {{1, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {{1, 1, 0}, {0, 1, 0}, {0, 1, 0}}},
        {"a release of a button that is up",
         {false},
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Orv::Input::Reset();
        // Before any Sync the pointer still shows nothing, whatever the events were.
        for (bool down : c.downs) Button(MouseButtonId::Left, down);
        // For "a release of a button that is up", every edge stays 0 in every frame: a release
        // alone makes no edge.
        EXPECT_EQ(PointerEdges(), (Edges{0, 0, 0}));
        for (int frame = 0; frame < 3; frame++)
        {
            EXPECT_EQ((Edges{Engine::GetRawMouseLeftPressed(), Engine::GetRawMouseLeftState(),
                             Engine::GetRawMouseLeftReleased()}),
                      c.raw[frame])
                << "raw, frame " << frame;
            Engine::Sync();
            EXPECT_EQ(PointerEdges(), c.pointer[frame]) << "pointer, after roll-over " << frame + 1;
        }
    }
}

TEST_F(InputTest, APointerPressIsVisibleForExactlyTheFrameAfterTheRollOverThatSawIt)
{
    Button(MouseButtonId::Left, true);
    EXPECT_EQ(PointerEdges(), (Edges{0, 0, 0})) << "the pointer samples the button at the roll-over";
    Engine::Sync();
    EXPECT_EQ(PointerEdges(), (Edges{1, 1, 0}));
    Engine::Sync();
    EXPECT_EQ(PointerEdges(), (Edges{0, 1, 0}));
    Button(MouseButtonId::Left, false);
    Engine::Sync();
    EXPECT_EQ(PointerEdges(), (Edges{0, 0, 1}));
    Engine::Sync();
    EXPECT_EQ(PointerEdges(), (Edges{0, 0, 0}));
}

namespace
{
// Pairs each button id with its own three getters, so one loop can drive every button. Read calls
// them in pressed, state, released order.
struct ButtonCase
{
    MouseButtonId button;
    int (*pressed)();
    int (*state)();
    int (*released)();
    Edges Read() const { return {pressed(), state(), released()}; }
};
// The table has five entries; Extra1 and Extra2 read through the Fourth and Fifth getters.
const ButtonCase kButtonCases[] = {
    {MouseButtonId::Left, Engine::GetRawMouseLeftPressed, Engine::GetRawMouseLeftState,
     Engine::GetRawMouseLeftReleased},
    {MouseButtonId::Right, Engine::GetRawMouseRightPressed, Engine::GetRawMouseRightState,
     Engine::GetRawMouseRightReleased},
    {MouseButtonId::Middle, Engine::GetRawMouseMiddlePressed, Engine::GetRawMouseMiddleState,
     Engine::GetRawMouseMiddleReleased},
    {MouseButtonId::Extra1, Engine::GetRawMouseFourthPressed, Engine::GetRawMouseFourthState,
     Engine::GetRawMouseFourthReleased},
    {MouseButtonId::Extra2, Engine::GetRawMouseFifthPressed, Engine::GetRawMouseFifthState,
     Engine::GetRawMouseFifthReleased},
};
} // namespace

TEST_F(InputTest, EachMouseButtonHasItsOwnEdges)
{
    for (const ButtonCase& c : kButtonCases)
    {
        Orv::Input::Reset();
        EXPECT_EQ(c.state(), 0) << "no mouse record yet";
        Button(c.button, true);
        int downCount = 0;
        // The states are summed over all five buttons, so exactly one button must be down: a press
        // never sets another button's state.
        for (const ButtonCase& other : kButtonCases) downCount += other.state();
        EXPECT_EQ(downCount, 1) << static_cast<int>(c.button);
        EXPECT_EQ(c.Read(), (Edges{1, 1, 0})) << static_cast<int>(c.button);
        Engine::Sync();
        EXPECT_EQ(c.Read(), (Edges{0, 1, 0})) << static_cast<int>(c.button);
        Button(c.button, false);
        EXPECT_EQ(c.Read(), (Edges{0, 0, 1})) << static_cast<int>(c.button);
        Engine::Sync();
        EXPECT_EQ(c.Read(), (Edges{0, 0, 0})) << static_cast<int>(c.button);
    }
}

TEST_F(InputTest, EveryButtonClickedInsideOneFrameIsDownUntilTheRollOverAndReleasedAfterIt)
{
    for (const ButtonCase& c : kButtonCases)
    {
        Orv::Input::Reset();
        Button(c.button, true);
        Button(c.button, false);
        EXPECT_EQ(c.Read(), (Edges{1, 1, 0})) << static_cast<int>(c.button);
        Engine::Sync();
        EXPECT_EQ(c.Read(), (Edges{0, 0, 1})) << static_cast<int>(c.button);
        Engine::Sync();
        EXPECT_EQ(c.Read(), (Edges{0, 0, 0})) << static_cast<int>(c.button);
    }
}

TEST_F(InputTest, TheFirstMoveCreatesTheMouseWithoutMovingThePointer)
{
    // The mouse position reads 0 before any move arrives.
    EXPECT_EQ(Engine::GetRawMouseX(), 0.0f);
    Positioned(EventType::MouseMove, 40, 30);
    // The first move converts the window position to virtual units with WindowToVirtualX and
    // WindowToVirtualY, but it leaves the pointer at 0.
    EXPECT_EQ(Engine::GetRawMouseX(), Orv::WindowToVirtualX(40));
    EXPECT_EQ(Engine::GetRawMouseY(), Orv::WindowToVirtualY(30));
    EXPECT_EQ(Engine::GetPointerX(), 0.0f);
    Positioned(EventType::MouseMove, 50, 60);
    // From the second move on, the pointer follows the mouse.
    EXPECT_EQ(Engine::GetPointerX(), Orv::WindowToVirtualX(50));
    EXPECT_EQ(Engine::GetPointerY(), Orv::WindowToVirtualY(60));
}

TEST_F(InputTest, OneWheelNotchGivesADeltaOfThreeForOneFrame)
{
    Wheel(120);
    // A 120 notch gives 3, so the raw amount is scaled by 3/120. The delta lasts one frame, while
    // GetRawMouseWheel keeps the running total: 3 + (−6) = −3 after the second Sync.
    EXPECT_FLOAT_EQ(Engine::GetRawMouseWheelDelta(), 3.0f);
    Engine::Sync();
    EXPECT_FLOAT_EQ(Engine::GetRawMouseWheelDelta(), 0.0f);
    EXPECT_FLOAT_EQ(Engine::GetRawMouseWheel(), 3.0f);
    Wheel(-120);
    Wheel(-120);
    EXPECT_FLOAT_EQ(Engine::GetRawMouseWheelDelta(), -6.0f) << "notches within a frame add up";
    Engine::Sync();
    EXPECT_FLOAT_EQ(Engine::GetRawMouseWheel(), -3.0f);
}

//-----------------------------------------------------------------------------
// Touches
//-----------------------------------------------------------------------------

class TouchTest : public InputTest
{
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // Touches reach the pointer only while touchRegistered is set, as the last touch test
        // shows, so every touch test turns it on.
        Orv::GetInputState().touchRegistered = true;
    }

    // Only active entries are searched, so a cleared touch gives nullptr.
    static const Orv::TouchEntry* Find(uint32_t id)
    {
        for (const Orv::TouchEntry& touch : Orv::GetInputState().touches)
            if (touch.active && touch.id == id) return &touch;
        return nullptr;
    }

    // Lets the given time pass. Input reads the clock as the frame cycle last read it, so the
    // time shows from the roll-over after next.
    static void HoldFor(double seconds)
    {
        // The seconds are turned into microseconds for AdvanceClock. Two Syncs are needed because
        // of the delay explained above.
        Orv::Headless::AdvanceClock(static_cast<int64_t>(seconds * 1e6));
        Engine::Sync();
        Engine::Sync();
    }
};

TEST_F(TouchTest, ATouchHeldMoreThanASecondIsHeldAndOneLetGoEarlierIsATap)
{
    struct Case
    {
        double heldSeconds;
        bool released;
        int kind;
    };
    // A touch held past one second is held whether or not it is let go. A touch let go earlier is
    // a tap. A touch still down at 0.5 s is undecided.
    const Case cases[] = {{1.5, false, Orv::kTouchHeld},
                          {0.5, true, Orv::kTouchTap},
                          {0.5, false, Orv::kTouchUndecided},
                          {1.5, true, Orv::kTouchHeld}};
    for (const Case& c : cases)
    {
        Orv::Input::Reset();
        // The reset clears touchRegistered too, so it is set again for each case.
        Orv::GetInputState().touchRegistered = true;
        Positioned(EventType::TouchDown, 10, 10, 7);
        Engine::Sync();
        HoldFor(c.heldSeconds);
        if (c.released) Positioned(EventType::TouchUp, 12, 12, 7);
        const Orv::TouchEntry* touch = Find(7);
        ASSERT_NE(touch, nullptr);
        EXPECT_EQ(touch->kind, c.kind) << c.heldSeconds << (c.released ? " released" : " held");
        // The duration also counts the Sync that follows the touch-down, so it may run up to 0.1 s
        // past the held time but never falls short of it.
        EXPECT_GE(touch->duration, c.heldSeconds);
        EXPECT_LT(touch->duration, c.heldSeconds + 0.1);
        Engine::Sync();
        EXPECT_EQ(Find(7) == nullptr, c.released) << "a released touch is cleared at the roll-over";
    }
}

TEST_F(TouchTest, MovingMoreThanSixUnitsFromTheStartMakesADrag)
{
    // Without a renderer a window pixel is a virtual unit.
    Positioned(EventType::TouchDown, 100, 100, 1);
    // A move to (106, 100) is exactly 6 units from the start, which is not more than six.
    Positioned(EventType::TouchMove, 106, 100, 1);
    EXPECT_EQ(Find(1)->kind, Orv::kTouchUndecided) << "exactly six units is not yet a drag";
    // The point (105, 104) is √41, about 6.4 units, from (100, 100), so it makes a drag. previousX
    // keeps 106, the x before this move.
    Positioned(EventType::TouchMove, 105, 104, 1);
    EXPECT_EQ(Find(1)->kind, Orv::kTouchDrag);
    EXPECT_EQ(Find(1)->previousX, 106.0f);
    Positioned(EventType::TouchMove, 100, 100, 1);
    Positioned(EventType::TouchUp, 100, 100, 1);
    EXPECT_EQ(Find(1)->kind, Orv::kTouchDrag) << "a drag stays a drag";
    // The pointer follows the touch back to x = 100.
    EXPECT_EQ(Engine::GetPointerX(), 100.0f);
}

TEST_F(TouchTest, EntriesAreTakenFromTheTenthDownAndAnEleventhTouchIsDropped)
{
    // Touches 0 to 10 go down. The first one takes entry 9 and each later one takes the entry
    // below it, so entry k holds id 9 − k and id 10 finds no free entry.
    for (uint32_t id = 0; id < 11; id++) Positioned(EventType::TouchDown, static_cast<int>(id), 0, id);
    const Orv::TouchEntry* touches = Orv::GetInputState().touches;
    EXPECT_EQ(touches[9].id, Orv::kTouchIdZero) << "id 0 is stored as the low 28 bits set";
    for (uint32_t entry = 0; entry < 9; entry++) EXPECT_EQ(touches[entry].id, 9 - entry);
    EXPECT_EQ(Find(10), nullptr);

    // A touch that arrives again with a live id restarts in its own entry.
    Positioned(EventType::TouchDown, 50, 50, 3);
    // Id 3 sits in entry 6 (9 − 3), and its new start of 50 shows that it restarted there and took
    // no other entry.
    EXPECT_EQ(touches[6].startX, 50.0f);
}

TEST_F(TouchTest, ATapInsideOneFrameIsSeenByThePointer)
{
    Positioned(EventType::TouchDown, 30, 40, 5);
    Positioned(EventType::TouchUp, 30, 40, 5);
    Engine::Sync();
    // The touch was pressed and let go before the roll-over, yet the pointer shows a press at the
    // touch's position. The release follows at the next roll-over.
    EXPECT_EQ(PointerEdges(), (Edges{1, 1, 0}));
    EXPECT_EQ(Engine::GetPointerX(), 30.0f);
    Engine::Sync();
    EXPECT_EQ(PointerEdges(), (Edges{0, 0, 1}));

    // With touchRegistered cleared, the same touch-down leaves the pointer up.
    Orv::GetInputState().touchRegistered = false;
    Positioned(EventType::TouchDown, 30, 40, 5);
    Engine::Sync();
    EXPECT_EQ(Engine::GetPointerState(), 0) << "touches count for the pointer only on a window registered for them";
}

//-----------------------------------------------------------------------------
// Typed text
//-----------------------------------------------------------------------------

TEST_F(InputTest, TypedCharactersArePublishedAtTheRollOver)
{
    const Orv::InputState& state = Orv::GetInputState();
    Text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"); // a, e acute, euro sign, a face
    // The characters are held until the roll-over, so lastCharacter is still 0 here. At the Sync
    // it becomes the last code point of the text.
    EXPECT_EQ(state.lastCharacter, 0);
    Engine::Sync();
    EXPECT_EQ(state.lastCharacter, 0x1F600);
    EXPECT_EQ(std::string(state.typedText), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");

    Orv::Input::CharacterInput(13);
    Orv::Input::CharacterInput(0x110000);
    Text("\x80z\xE2\x82"); // a stray continuation byte and a cut-off sequence are skipped
    Engine::Sync();
    EXPECT_EQ(state.lastCharacter, 'z');
    // The first text takes 1 + 2 + 3 + 4 = 10 bytes and the 'z' adds one more, so neither 13 nor
    // 0x110000 added any byte, and the text carries over from the earlier roll-over.
    EXPECT_EQ(state.typedTextBytes, 11u);

    // A lone surrogate has no UTF-8 form: the text takes U+FFFD, so it stays valid UTF-8.
    Orv::Input::CharacterInput(0xD800);
    Engine::Sync();
    // The replacement goes in right after the 11 bytes already there.
    EXPECT_EQ(std::string(state.typedText).substr(11), "\xEF\xBF\xBD");
}

TEST_F(InputTest, TheTypedTextKeepsWholeCharactersWithinItsThousandBytes)
{
    const Orv::InputState& state = Orv::GetInputState();
    for (int i = 0; i < 1023; i++) Orv::Input::CharacterInput('x');
    // 1023 bytes are used, so only one byte of room is left and the two-byte character is left out
    // of the text.
    Orv::Input::CharacterInput(0xE9); // two bytes do not fit
    EXPECT_EQ(state.typedTextBytes, 1023u);
    EXPECT_EQ(state.arrivedCharacter, 0xE9) << "the character still arrives";
    Orv::Input::CharacterInput('y');
    Orv::Input::CharacterInput('z');
    // The 'y' fills the last byte, so 'z' is dropped. The text holds 1024 bytes and the zero byte
    // at index 1024 still ends it.
    EXPECT_EQ(state.typedTextBytes, 1024u);
    EXPECT_EQ(state.typedText[1023], 'y');
    EXPECT_EQ(state.typedText[1024], 0);
}

//-----------------------------------------------------------------------------
// Keyboard stand-ins for direction and joystick
//-----------------------------------------------------------------------------

TEST_F(InputTest, ArrowKeysPullTheDirectionAndItDriftsBackWhenLetGo)
{
    const Orv::InputState& state = Orv::GetInputState();
    // While the key is held, each roll-over moves directionX one twentieth of the way to −1: first
    // 0 − 1/20 = −0.05, then −0.05 − 0.95/20 = −0.0975.
    KeyDown(37);
    Engine::Sync(); // the key is seen from this roll-over on
    EXPECT_FLOAT_EQ(state.directionX, -0.05f);
    Engine::Sync();
    EXPECT_FLOAT_EQ(state.directionX, -0.05f - 0.95f / 20);
    KeyUp(37);
    // Once the key is let go, directionX moves back by 0.05 per frame: −0.0975 becomes −0.0475.
    // The next step stops at 0 rather than crossing past it.
    Engine::Sync();
    EXPECT_FLOAT_EQ(state.directionX, -0.0475f);
    Engine::Sync();
    EXPECT_EQ(state.directionX, 0.0f);
    EXPECT_EQ(state.directionY, 0.0f);
}

TEST_F(InputTest, WasdSteersTheJoystickWithinItsLimit)
{
    const Orv::InputState& state = Orv::GetInputState();
    KeyDown('D');
    // The joystick moves 3 × frame time per roll-over toward the held key, so after 100 more
    // frames it has reached its limit of 1.
    float frameTime = Engine::GetFrameTime();
    Engine::Sync();
    EXPECT_FLOAT_EQ(state.joystickX, 3 * frameTime);
    for (int frame = 0; frame < 100; frame++) Engine::Sync();
    EXPECT_FLOAT_EQ(state.joystickX, 1.0f);

    // With two keys held the vector grows along both axes, but its length is cut back to 1.
    KeyDown('S');
    for (int frame = 0; frame < 100; frame++) Engine::Sync();
    EXPECT_NEAR(std::hypot(state.joystickX, state.joystickY), 1.0f, 1e-6f) << "the vector is cut to the limit";

    // The limit drops to 0.5 on the first roll-over with shift held.
    KeyDown(16, Orv::Platform::kModLeftShift);
    Engine::Sync();
    EXPECT_NEAR(std::hypot(state.joystickX, state.joystickY), 0.5f, 1e-6f) << "shift halves the limit";

    KeyUp('D');
    KeyUp('S');
    KeyUp(16);
    float x = state.joystickX;
    Engine::Sync();
    // With every key let go, each roll-over multiplies joystickX by 0.8.
    EXPECT_FLOAT_EQ(state.joystickX, x * 0.8f);
}
