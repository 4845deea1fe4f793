// Key translation and the sided modifier state on Win32.
#include "win32_keys.h"
#include "platform/platform.h"

#include "win32_system.h"

namespace Orv::Platform::Win32
{

uint32_t TranslateVirtualKey(uint64_t virtualKey)
{
    // 255 is what a keyboard sends for a key the layout has no code for (some laptop keys).
    if (virtualKey == 0 || virtualKey >= 255) return 0;
    return static_cast<uint32_t>(virtualKey);
}

uint32_t ReadModifierMask(KeyDownQuery isDown)
{
    struct Side
    {
        int virtualKey;
        uint32_t bit;
    };
    static constexpr Side kSides[] = {
        {VK_LSHIFT, kModLeftShift},      {VK_RSHIFT, kModRightShift}, {VK_LCONTROL, kModLeftControl},
        {VK_RCONTROL, kModRightControl}, {VK_LMENU, kModLeftAlt},     {VK_RMENU, kModRightAlt},
    };
    uint32_t mask = 0;
    for (const Side& side : kSides)
        if (isDown(side.virtualKey)) mask |= side.bit;
    return mask;
}

bool IsKeyDownForMessage(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

bool IsKeyDownNow(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

} // namespace Orv::Platform::Win32

namespace Orv::Platform
{
uint32_t GetModifierKeys() { return Win32::ReadModifierMask(&Win32::IsKeyDownNow); }
} // namespace Orv::Platform
