// Windows diagnostics: the debugger output stream and message boxes.
//
// The debugger output is OutputDebugString. A program started from a console, or with its error
// stream redirected, gets the same text there too, as the Linux build writes it to stderr; a
// program started from the desktop has no such stream and writes only to the debugger.
#include "platform/platform.h"
#include "win32_system.h"
#include "win32_text.h"

#include <cstring>

namespace Orv::Platform
{

namespace
{
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

void WriteToErrorStream(const char* text)
{
    HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(stream, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
}

bool IsPopup(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_POPUP) != 0; }
} // namespace

void DebugOutput(const char* text)
{
    if (!text) return;
    OutputDebugStringW(Wide(Win32::Utf8ToUtf16(text)));
    WriteToErrorStream(text);
}

void ShowMessageBox(const char* caption, const char* text, MessageBoxKind kind)
{
    const std::u16string wideCaption = Win32::Utf8ToUtf16(caption ? caption : "");
    const std::u16string wideText = Win32::Utf8ToUtf16(text ? text : "");
    if (kind == MessageBoxKind::Error)
    {
        // The program is ending: no owner, so the box shows even when the window is broken.
        MessageBoxW(nullptr, Wide(wideText), Wide(wideCaption), MB_OK);
        return;
    }
    HWND owner = static_cast<HWND>(GetMainWindow());
    // A fullscreen window would cover the box; it steps aside while the box is up.
    const bool minimise = owner && IsPopup(owner);
    if (minimise) ShowWindow(owner, SW_MINIMIZE);
    MessageBoxW(owner, Wide(wideText), Wide(wideCaption), MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
    if (minimise) ShowWindow(owner, SW_RESTORE);
}

} // namespace Orv::Platform
