// Windows message pump and window procedure.
//
// PollEvent takes the thread's waiting messages one at a time without waiting, translates and
// dispatches each; the window procedure turns what it receives into the engine's events, which
// PollEvent then hands out in order. WM_QUIT is translated and dispatched like any other message
// before it becomes the Quit event.
//
// While the user drags the window's frame or caption the system runs a loop of its own inside the
// dispatch, and PollEvent does not return until the drag ends. Events arising in that loop (the
// size changes above all) go straight to the engine's window procedure instead of the queue, so
// the picture keeps up with the new size while the drag goes on.
//
// The procedure also answers the system: the client area is never erased (the frame cycle draws
// all of it), WM_PAINT only validates, and with resizing forbidden the sizing borders answer as a
// plain border and the system menu's Size command is swallowed. Touch input is looked up in
// USER32.dll at run time, as systems without touch lack the functions.
#include "common/source/core/shell.h"
#include "platform/platform.h"
#include "win32_keys.h"
#include "win32_messages.h"
#include "win32_window.h"

#include <deque>
#include <vector>

namespace Orv::Platform
{

namespace
{
std::deque<Event> g_Queue;
Win32::MessageTranslator g_Translator;
bool g_bInsideMoveSize = false;

void Deliver(const Event& event)
{
    if (g_bInsideMoveSize)
        HandleWindowEvent(event);
    else
        g_Queue.push_back(event);
}

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP;
}

//-----------------------------------------------------------------------------
// Touch
//-----------------------------------------------------------------------------

struct TouchFunctions
{
    using CloseHandle = BOOL(WINAPI*)(HTOUCHINPUT);
    using GetInfo = BOOL(WINAPI*)(HTOUCHINPUT, UINT, PTOUCHINPUT, int);
    using Register = BOOL(WINAPI*)(HWND, ULONG);
    CloseHandle close = nullptr;
    GetInfo getInfo = nullptr;
    Register registerWindow = nullptr;
};

template <typename Function> Function Lookup(HMODULE library, const char* name)
{
    // The cast goes through void* so the compiler accepts one function type standing for another.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const TouchFunctions& GetTouchFunctions()
{
    static const TouchFunctions functions = []
    {
        TouchFunctions found;
        HMODULE user = LoadLibraryW(L"USER32.dll");
        if (!user) return found;
        found.close = Lookup<TouchFunctions::CloseHandle>(user, "CloseTouchInputHandle");
        found.getInfo = Lookup<TouchFunctions::GetInfo>(user, "GetTouchInputInfo");
        found.registerWindow = Lookup<TouchFunctions::Register>(user, "RegisterTouchWindow");
        return found;
    }();
    return functions;
}

LRESULT HandleTouch(HWND window, WPARAM wParam, LPARAM lParam)
{
    const TouchFunctions& touch = GetTouchFunctions();
    const UINT count = LOWORD(wParam);
    auto handle = reinterpret_cast<HTOUCHINPUT>(lParam);
    if (!touch.getInfo || !touch.close || count == 0) return DefWindowProcW(window, WM_TOUCH, wParam, lParam);
    std::vector<TOUCHINPUT> inputs(count);
    if (touch.getInfo(handle, count, inputs.data(), sizeof(TOUCHINPUT)))
    {
        for (const TOUCHINPUT& input : inputs)
        {
            Event event;
            if (!Win32::TouchEventType(input.dwFlags, event.type)) continue;
            // Hundredths of a screen pixel.
            POINT point = {input.x / 100, input.y / 100};
            ScreenToClient(window, &point);
            event.x = point.x;
            event.y = point.y;
            event.touchId = input.dwID;
            Deliver(event);
        }
    }
    touch.close(handle);
    return 0;
}

//-----------------------------------------------------------------------------
// The rest of the procedure's table
//-----------------------------------------------------------------------------

constexpr UINT kDwmCompositionChanged = 0x031E; // WM_DWMCOMPOSITIONCHANGED

LRESULT HitTest(HWND window, WPARAM wParam, LPARAM lParam)
{
    LRESULT hit = DefWindowProcW(window, WM_NCHITTEST, wParam, lParam);
    if (Win32::IsMainWindowResizable()) return hit;
    const bool sizing = (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) || hit == HTSIZE;
    return sizing ? HTBORDER : hit;
}
} // namespace

LRESULT CALLBACK Win32::MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_ERASEBKGND:
        return 0;
    case WM_PAINT:
        ValidateRect(window, nullptr);
        return 0;
    case WM_NCHITTEST:
        return HitTest(window, wParam, lParam);
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_SIZE && !IsMainWindowResizable()) return 0;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_ENTERSIZEMOVE:
        g_bInsideMoveSize = true;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_TOUCH:
        return HandleTouch(window, wParam, lParam);
    case kDwmCompositionChanged:
        ReapplySwapInterval();
        return 0;
    default:
        break;
    }
    if (message == WM_EXITSIZEMOVE) g_bInsideMoveSize = false;

    const uint32_t modifiers = IsKeyMessage(message) ? ReadModifierMask(&IsKeyDownForMessage) : 0;
    Event event;
    const MessageOutcome outcome = g_Translator.Translate(message, wParam, lParam, modifiers, event);
    if (outcome.hasEvent) Deliver(event);
    if (outcome.callDefault) return DefWindowProcW(window, message, wParam, lParam);
    return outcome.result;
}

void Win32::RegisterForTouch(HWND window)
{
    const TouchFunctions& touch = GetTouchFunctions();
    if (touch.registerWindow) touch.registerWindow(window, TWF_WANTPALM);
}

bool PollEvent(Event& event)
{
    if (!g_Queue.empty())
    {
        event = g_Queue.front();
        g_Queue.pop_front();
        return true;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (message.message == WM_QUIT)
        {
            // Whatever the dispatch queued comes first; the quit follows it.
            g_Queue.push_back(Event{});
        }
        if (!g_Queue.empty())
        {
            event = g_Queue.front();
            g_Queue.pop_front();
            return true;
        }
    }
    return false;
}

void PostQuit() { PostQuitMessage(0); }

} // namespace Orv::Platform
