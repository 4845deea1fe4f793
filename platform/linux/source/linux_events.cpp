// Linux event pump on SDL2: takes SDL events one at a time and translates them into the
// engine's raw window events.
//
// Implemented: close, size and maximise changes, focus, the end of a move or resize, keys as
// Windows virtual-key codes with the sided modifiers, committed text, mouse motion, the five
// mouse buttons, the vertical wheel, touch.
// Left out: text being composed by an input method, the horizontal wheel, game controllers,
// drag and drop.
// Limits: keys whose symbol is a Latin letter follow the keyboard layout; every other key is
// named by its place on a US keyboard. With Num Lock off the keypad answers as the navigation
// keys it doubles as. X11 says nothing when the user lets go of a window being dragged, so a
// move or resize counts as finished once no further one has arrived for 300 ms; nor does it tell
// the user's moves from the program's, so a size the game sets is remembered too. Alt+F4 belongs
// to the window manager, which closes the window as its close button would.
#include "platform/platform.h"

#include <SDL.h>
#include <array>
#include <cmath>
#include <cstring>

namespace Orv::Platform
{

namespace
{

//-----------------------------------------------------------------------------
// Key translation
//-----------------------------------------------------------------------------

struct KeyRange
{
    SDL_Scancode first, last;
    uint8_t code; // code of the first scancode; the rest follow in order
};

constexpr KeyRange kKeyTable[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, 65},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, 49},
    {SDL_SCANCODE_0, SDL_SCANCODE_0, 48},
    {SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_MINUS, SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_EQUALS, SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_NONUSHASH, SDL_SCANCODE_NONUSHASH, 220},
    {SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_GRAVE, SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_COMMA, SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_PERIOD, SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_NONUSBACKSLASH, 226},
    {SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, 112},
    {SDL_SCANCODE_F13, SDL_SCANCODE_F24, 124},
    {SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_PAUSE, SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_HOME, SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_END, SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, 37},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_UP, SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, 97},
    {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_APPLICATION, SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_MUTE, SDL_SCANCODE_MUTE, 173},
    {SDL_SCANCODE_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 175},
    {SDL_SCANCODE_VOLUMEDOWN, SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LCTRL, 17},
    {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
    {SDL_SCANCODE_LALT, SDL_SCANCODE_LALT, 18},
    {SDL_SCANCODE_LGUI, SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RCTRL, SDL_SCANCODE_RCTRL, 17},
    {SDL_SCANCODE_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
    {SDL_SCANCODE_RALT, SDL_SCANCODE_RALT, 18},
    {SDL_SCANCODE_RGUI, SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_AUDIONEXT, SDL_SCANCODE_AUDIONEXT, 176},
    {SDL_SCANCODE_AUDIOPREV, SDL_SCANCODE_AUDIOPREV, 177},
    {SDL_SCANCODE_AUDIOSTOP, SDL_SCANCODE_AUDIOSTOP, 178},
    {SDL_SCANCODE_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 179},
};

// The keypad with Num Lock off: Insert, End, Down, Page Down, Left, Clear, Right, Home, Up,
// Page Up for 0-9, and Delete for the decimal point.
constexpr KeyRange kKeypadNavigationTable[] = {
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_1, 35},           {SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_2, 40},
    {SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_3, 34},           {SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_4, 37},
    {SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_5, 12},           {SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_6, 39},
    {SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_7, 36},           {SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_8, 38},
    {SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_9, 33},           {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_0, 45},
    {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 46},
};

using KeyLookup = std::array<uint8_t, SDL_NUM_SCANCODES>;

template <size_t N> constexpr KeyLookup BuildKeyLookup(const KeyRange (&table)[N])
{
    KeyLookup lookup{};
    for (const KeyRange& range : table)
        for (int scancode = range.first; scancode <= range.last; scancode++)
            lookup[static_cast<size_t>(scancode)] = static_cast<uint8_t>(range.code + (scancode - range.first));
    return lookup;
}

constexpr KeyLookup kKeyLookup = BuildKeyLookup(kKeyTable);
constexpr KeyLookup kKeypadNavigationLookup = BuildKeyLookup(kKeypadNavigationTable);

uint32_t TranslateKey(const SDL_Keysym& key)
{
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<uint32_t>(key.sym - SDLK_a + 'A');
    auto scancode = static_cast<size_t>(key.scancode);
    if (scancode >= kKeyLookup.size()) return 0;
    if (!(key.mod & KMOD_NUM) && kKeypadNavigationLookup[scancode]) return kKeypadNavigationLookup[scancode];
    return kKeyLookup[scancode];
}

uint32_t TranslateModifiers(Uint16 mod)
{
    uint32_t result = 0;
    if (mod & KMOD_LSHIFT) result |= kModLeftShift;
    if (mod & KMOD_RSHIFT) result |= kModRightShift;
    if (mod & KMOD_LCTRL) result |= kModLeftControl;
    if (mod & KMOD_RCTRL) result |= kModRightControl;
    if (mod & KMOD_LALT) result |= kModLeftAlt;
    if (mod & KMOD_RALT) result |= kModRightAlt;
    return result;
}

//-----------------------------------------------------------------------------
// Event translation
//-----------------------------------------------------------------------------

constexpr Uint64 kMoveSizeSettleMs = 300;
bool g_bMoveSizePending = false;
Uint64 g_iLastMoveSizeTicks = 0;

bool IsMainWindow(Uint32 windowId)
{
    auto* window = static_cast<SDL_Window*>(GetMainWindow());
    return window && SDL_GetWindowID(window) == windowId;
}

// Only a framed window in its normal state is moved or sized by the user; the rectangles of a
// fullscreen, maximised or minimised window are not the ones to remember.
bool IsPlacedByUser()
{
    auto* window = static_cast<SDL_Window*>(GetMainWindow());
    constexpr Uint32 kNotPlaced = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
    return window && !(SDL_GetWindowFlags(window) & kNotPlaced);
}

void NoteMoveOrSize()
{
    if (!IsPlacedByUser()) return;
    g_bMoveSizePending = true;
    g_iLastMoveSizeTicks = SDL_GetTicks64();
}

void TouchPosition(const SDL_TouchFingerEvent& finger, Event& out)
{
    int width = 0, height = 0;
    GetMainWindowClientSize(width, height);
    out.x = static_cast<int>(finger.x * static_cast<float>(width));
    out.y = static_cast<int>(finger.y * static_cast<float>(height));
    out.touchId = static_cast<uint32_t>(finger.fingerId);
}

bool TranslateWindowEvent(const SDL_WindowEvent& window, Event& out)
{
    if (!IsMainWindow(window.windowID)) return false;
    switch (window.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        out.type = EventType::Close;
        return true;
    case SDL_WINDOWEVENT_MOVED:
        NoteMoveOrSize();
        return false;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        NoteMoveOrSize();
        [[fallthrough]];
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    {
        auto* main = static_cast<SDL_Window*>(GetMainWindow());
        out.type = EventType::Resized;
        out.maximised = (SDL_GetWindowFlags(main) & SDL_WINDOW_MAXIMIZED) != 0;
        return true;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.type = EventType::Activated;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.type = EventType::Deactivated;
        return true;
    default:
        return false;
    }
}

bool TranslateMouseButton(Uint8 button, MouseButtonId& out)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        out = MouseButtonId::Left;
        return true;
    case SDL_BUTTON_RIGHT:
        out = MouseButtonId::Right;
        return true;
    case SDL_BUTTON_MIDDLE:
        out = MouseButtonId::Middle;
        return true;
    case SDL_BUTTON_X1:
        out = MouseButtonId::Extra1;
        return true;
    case SDL_BUTTON_X2:
        out = MouseButtonId::Extra2;
        return true;
    default:
        return false;
    }
}

// False for the SDL events the engine has no use for.
bool Translate(const SDL_Event& sdl, Event& out)
{
    out = Event{};
    switch (sdl.type)
    {
    case SDL_QUIT:
        out.type = EventType::Quit;
        return true;
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(sdl.window, out);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.type = sdl.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        out.key = TranslateKey(sdl.key.keysym);
        out.modifiers = TranslateModifiers(sdl.key.keysym.mod);
        return true;
    case SDL_TEXTINPUT:
        out.type = EventType::Text;
        static_assert(sizeof(out.text) >= sizeof(sdl.text.text));
        memcpy(out.text, sdl.text.text, sizeof(sdl.text.text));
        out.text[sizeof(out.text) - 1] = 0;
        return true;
    case SDL_MOUSEMOTION:
        out.type = EventType::MouseMove;
        out.x = sdl.motion.x;
        out.y = sdl.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.type = EventType::MouseButton;
        out.down = sdl.type == SDL_MOUSEBUTTONDOWN;
        return TranslateMouseButton(sdl.button.button, out.button);
    case SDL_MOUSEWHEEL:
    {
        out.type = EventType::MouseWheel;
        float notches = sdl.wheel.preciseY;
        if (sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        out.wheelDelta = static_cast<int>(std::lround(notches * 120.0f));
        return out.wheelDelta != 0;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        out.type = sdl.type == SDL_FINGERDOWN ? EventType::TouchDown
                   : sdl.type == SDL_FINGERUP ? EventType::TouchUp
                                              : EventType::TouchMove;
        TouchPosition(sdl.tfinger, out);
        return true;
    default:
        return false;
    }
}

} // namespace

bool PollEvent(Event& event)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl))
        if (Translate(sdl, event)) return true;
    if (g_bMoveSizePending && SDL_GetTicks64() - g_iLastMoveSizeTicks >= kMoveSizeSettleMs)
    {
        g_bMoveSizePending = false;
        if (!IsPlacedByUser()) return false;
        event = Event{};
        event.type = EventType::MoveSizeFinished;
        return true;
    }
    return false;
}

void PostQuit()
{
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

uint32_t GetModifierKeys() { return TranslateModifiers(static_cast<Uint16>(SDL_GetModState())); }

} // namespace Orv::Platform
