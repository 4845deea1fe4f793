// The window procedure: each raw window event from the platform becomes input, a display update,
// a frame or a quit request.
//
// Sections:
//   [keys]    the Windows key translation: sided modifiers, top-row and keypad digits
//   [text]    typed text, one code point at a time
//   [size]    size changes and the frame they run
//   [events]  the dispatch
#include "common/source/engine.h"
#include "common/source/input/input_state.h"
#include "common/source/window/main_window.h"
#include "frame_cycle.h"
#include "renderer/renderer.h"
#include "shell.h"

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
// [size]
//-----------------------------------------------------------------------------

// A live resize can hold the message loop up, so the size change draws a frame of its own, unless
// one is already running (a size change made by the game's own frame).
void RunFrameForNewSize()
{
    ShellState& shell = GetShellState();
    if (!shell.engineInitialised || shell.insideFrame || Engine::IsCapturingImage() || !shell.app.loop) return;
    try
    {
        if (Renderer* renderer = GetRenderer()) renderer->BeginFrame();
        shell.insideFrame = true;
        shell.app.loop();
        shell.insideFrame = false;
    }
    catch (...)
    {
        ShowUncaughtException("(WM_SIZING) ");
        shell.quit = true;
    }
}

void OnResized(bool maximised)
{
    GetMainWindowState().maximised = maximised;
    Platform::SetMainWindowTopMost(maximised);
    Engine::UpdateDeviceSize(0, 0);
    RunFrameForNewSize();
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

void OnActivated()
{
    MainWindowState& window = GetMainWindowState();
    if (window.maximised) Platform::SetMainWindowTopMost(true);
    if (window.activatedBefore) GetFrameCycle().resumed = true;
    window.activatedBefore = true;
}

void OnDeactivated()
{
    // Button releases that happen in another window never arrive here.
    Input::MouseButton(0, kMouseLeft, 0);
    Input::MouseButton(0, kMouseRight, 0);
    Input::MouseButton(0, kMouseMiddle, 0);
    if (GetMainWindowState().maximised) Platform::SetMainWindowTopMost(false);
    Input::KeyUp(18);
}

} // namespace

void HandleWindowEvent(const Platform::Event& event)
{
    using Platform::EventType;
    switch (event.type)
    {
    case EventType::Quit:
        break;
    case EventType::Close:
        Platform::PostQuit();
        break;
    case EventType::Resized:
        OnResized(event.maximised);
        break;
    case EventType::Activated:
        OnActivated();
        break;
    case EventType::Deactivated:
        OnDeactivated();
        break;
    case EventType::MoveSizeFinished:
        if (GetShellState().engineInitialised) SaveWindowPosition();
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
        Input::MouseMove(0, event.x, event.y);
        break;
    case EventType::MouseButton:
        Input::MouseButton(0, MouseBit(event.button), event.down ? 1 : 0);
        Platform::SetMouseCapture(event.down);
        break;
    case EventType::MouseWheel:
        Input::MouseWheel(0, static_cast<float>(event.wheelDelta) / 40.0f);
        break;
    case EventType::TouchDown:
        Input::TouchPressed(event.touchId, event.x, event.y);
        break;
    case EventType::TouchMove:
        Input::TouchMoved(event.touchId, event.x, event.y);
        break;
    case EventType::TouchUp:
        Input::TouchReleased(event.touchId, event.x, event.y);
        break;
    }
}

} // namespace Orv
