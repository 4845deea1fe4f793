// Keys on Win32: the window messages already speak the engine's language (virtual-key codes, shift,
// control and alt as 16, 17 and 18 for either side), so translation only guards the range and reads
// which side of each modifier is held.
#pragma once

#include <cstdint>

namespace Orv::Platform::Win32
{

// The engine's key code for a key message's virtual-key code; 0 for a code outside 1-254 (the
// keys of a real keyboard), which the engine then ignores.
uint32_t TranslateVirtualKey(uint64_t virtualKey);

// Whether the key with this sided virtual-key code (VK_LSHIFT, VK_RCONTROL, ...) is down.
using KeyDownQuery = bool (*)(int virtualKey);

// The sided modifier mask (kModLeftShift, ...) from a query of the six sided keys.
uint32_t ReadModifierMask(KeyDownQuery isDown);

// The two system queries: the state as of the message being handled (for key events, so that the
// mask says what was held once that key took effect), and the state right now (for the check after
// each present that no modifier is left down).
bool IsKeyDownForMessage(int virtualKey);
bool IsKeyDownNow(int virtualKey);

} // namespace Orv::Platform::Win32
