// UTF-8 and UTF-16 conversions (see win32_text.h).
#include "win32_text.h"

#include "common/source/base/orv_string.h"

namespace Orv::Platform::Win32
{

namespace
{
// Every broken sequence decodes to this one value, so each bad input byte shows up as a single
// U+FFFD.
constexpr uint32_t kReplacement = 0xFFFD;

// UTF-16 reserves D800 to DFFF for surrogate pairs, so only values up to U+10FFFF outside that
// range can be encoded.
bool IsScalarValue(uint32_t codePoint) { return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF); }

// Decodes one sequence at `text`; advances past it, or past one byte when it is broken.
uint32_t DecodeUtf8(const unsigned char*& text)
{
    // The lead byte is consumed at once, so a broken sequence costs exactly this one byte; ASCII
    // needs no more.
    const unsigned char lead = *text++;
    if (lead < 0x80) return lead;
    int extra = 0;
    uint32_t codePoint = 0, minimum = 0;
    // The lead's high bits give the number of continuation bytes, the payload bits and the
    // smallest value that length may encode. For example, 0xC3 matches 110xxxxx, so it gives one
    // extra byte and payload 0x03. Stray continuation bytes (0x80 to 0xBF) and leads from 0xF8 up
    // reach the replacement branch.
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    }
    else
        return kReplacement;
    // The continuation bytes are read through `next`, and `text` moves past them only on success.
    // For C3 A9 this gives (0x03 << 6) | 0x29 = 0xE9.
    const unsigned char* next = text;
    for (int i = 0; i < extra; i++)
    {
        if ((next[i] & 0xC0) != 0x80) return kReplacement; // also stops at the terminator
        codePoint = (codePoint << 6) | (next[i] & 0x3F);
    }
    // C0 80 decodes to 0, which is below 0x80, so it is overlong. ED A0 80 decodes to the
    // surrogate 0xD800. Both are replaced.
    if (codePoint < minimum || !IsScalarValue(codePoint)) return kReplacement;
    text = next + extra;
    return codePoint;
}
} // namespace

std::u16string Utf8ToUtf16(const char* text)
{
    std::u16string result;
    if (!text) return result;
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    while (*in)
    {
        uint32_t codePoint = DecodeUtf8(in);
        if (codePoint < 0x10000)
            result.push_back(static_cast<char16_t>(codePoint));
        else
        {
            // A value past the basic plane is split into a pair. For U+1F600: 0xF600 >> 10 = 0x3D
            // gives 0xD83D, and 0xF600 & 0x3FF = 0x200 gives 0xDE00.
            codePoint -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 | (codePoint >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 | (codePoint & 0x3FF)));
        }
    }
    return result;
}

std::string Utf16ToUtf8(const char16_t* text, size_t length)
{
    std::string result;
    if (!text) return result;
    result.reserve(length);
    char bytes[4];
    for (size_t i = 0; i < length; i++)
    {
        uint32_t unit = text[i];
        uint32_t codePoint = unit;
        // Only a high half followed by a low half inside `length` combines, and `i++` skips the
        // low half. Any other unit is passed on by itself.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            codePoint = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            i++;
        }
        result.append(bytes, EncodeUTF8(codePoint, bytes));
    }
    return result;
}

std::string Utf16ToUtf8(const char16_t* text)
{
    // A null pointer gives an empty string; otherwise the length is counted up to the terminating
    // zero.
    if (!text) return {};
    size_t length = 0;
    while (text[length]) length++;
    return Utf16ToUtf8(text, length);
}

std::string ToEnginePath(std::string path)
{
    // "C:\" becomes "C:/" and keeps its separator because it is three characters with ':' second.
    // A lone "/" is kept because its size is 1.
    for (char& c : path)
        if (c == '\\') c = '/';
    // A drive root keeps its separator: "C:" alone would name the drive's working folder.
    if (path.size() > 1 && path.back() == '/' && !(path.size() == 3 && path[1] == ':')) path.pop_back();
    return path;
}

} // namespace Orv::Platform::Win32
