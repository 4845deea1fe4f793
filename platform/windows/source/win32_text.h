// UTF-8 and UTF-16 conversions for the Windows platform. The engine speaks UTF-8; every Win32 call
// the platform makes takes and gives UTF-16. Written out here rather than through the system's
// converters so that the rules (what happens to broken input) are the same everywhere and can be
// tested without Windows.
#pragma once

#include <cstdint>
#include <string>

namespace Orv::Platform::Win32
{

// Bytes that do not form a valid UTF-8 sequence (stray continuation bytes, overlong forms,
// surrogates, values past U+10FFFF, a sequence cut short) become U+FFFD each, so a bad name still
// reaches the system in one piece instead of being cut off.
std::u16string Utf8ToUtf16(const char* text);

// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const char16_t* text, size_t length);
std::string Utf16ToUtf8(const char16_t* text);

// Paths from the system use '\'; the engine's use '/'. A trailing separator is dropped, as the
// engine appends its own ("C:\Users\me\AppData\Local\" gives "C:/Users/me/AppData/Local").
std::string ToEnginePath(std::string path);

} // namespace Orv::Platform::Win32
