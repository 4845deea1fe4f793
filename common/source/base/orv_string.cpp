/*
 * Checks, counts and encodes UTF-8, converts Windows-1252 to it, and builds cString on these
 * helpers. Most writes go through AppendN, which copies valid UTF-8 unchanged and otherwise
 * converts each byte as Windows-1252. It updates the byte length and code-point count together and
 * keeps a zero terminator after the content. Reserve grows the buffer to half again what is
 * needed, and ClearTemp empties the string but keeps the buffer. A source that lies inside the
 * string's own buffer is copied out first, because growing could free it.
 */
#include "orv_string.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace Orv
{

//-----------------------------------------------------------------------------
// UTF-8 and Windows-1252
//-----------------------------------------------------------------------------

bool IsValidUTF8(const char* text, uint32_t bytes)
{
    // Each sequence is decoded from its lead byte: the high bits give how many continuation bytes
    // follow, and the low bits start the code point.
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    uint32_t i = 0;
    while (i < bytes)
    {
        unsigned char c = s[i];
        uint32_t extra;
        uint32_t codePoint;
        if (c < 0x80)
        {
            i++;
            continue;
        }
        else if ((c & 0xE0) == 0xC0)
        {
            extra = 1;
            codePoint = c & 0x1F;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            extra = 2;
            codePoint = c & 0x0F;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            extra = 3;
            codePoint = c & 0x07;
        }
        else
            return false;
        // The lead byte and its continuations must all lie before the end: with bytes 5, i 3 and
        // extra 2 only one continuation remains, so the text fails.
        if (bytes - i <= extra) return false;
        for (uint32_t k = 1; k <= extra; k++)
        {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past the last plane are not UTF-8.
        static const uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        // For example, C0 80 decodes to 0 with one continuation, below the 0x80 minimum for two
        // bytes, so it is rejected.
        if (codePoint < kMinimum[extra] || codePoint > 0x10FFFF) return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
        i += extra + 1;
    }
    return true;
}

// Counts every byte that is not a continuation byte (10xxxxxx), which on valid UTF-8 is the
// code-point count: C3 A9 counts as one.
uint32_t CountUTF8Chars(const char* text, uint32_t bytes)
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < bytes; i++)
    {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) count++;
    }
    return count;
}

// Code points of bytes 0x80-0x9F; the five unassigned bytes keep their own value.
static const uint16_t kWin1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte count follows the code point's range; U+20AC, for example, takes three bytes, E2 82 AC.
uint32_t EncodeUTF8(uint32_t codePoint, char* out)
{
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
    if (codePoint < 0x80)
    {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800)
    {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000)
    {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

// With out null it only measures, so a caller sizes the buffer on one pass and writes on a second.
// No terminator is written.
uint32_t ConvertWin1252ToUTF8(const char* text, uint32_t bytes, char* out)
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < bytes; i++)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t codePoint = c;
        // Bytes 0xA0 to 0xFF are their own code points, and only 0x80 to 0x9F go through the
        // table. Every result is below 0x10000, so one input byte becomes at most three: 0x80
        // gives E2 82 AC, and 0xE9 gives C3 A9.
        if (c >= 0x80 && c < 0xA0) codePoint = kWin1252High[c - 0x80];
        if (codePoint < 0x80)
        {
            if (out) out[n] = static_cast<char>(codePoint);
            n += 1;
        }
        else if (codePoint < 0x800)
        {
            if (out)
            {
                out[n] = static_cast<char>(0xC0 | (codePoint >> 6));
                out[n + 1] = static_cast<char>(0x80 | (codePoint & 0x3F));
            }
            n += 2;
        }
        else
        {
            if (out)
            {
                out[n] = static_cast<char>(0xE0 | (codePoint >> 12));
                out[n + 1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
                out[n + 2] = static_cast<char>(0x80 | (codePoint & 0x3F));
            }
            n += 3;
        }
    }
    return n;
}

//-----------------------------------------------------------------------------
// cString
//-----------------------------------------------------------------------------

cString::cString(cString&& other) noexcept
    : m_pData(std::exchange(other.m_pData, nullptr)), m_iLength(std::exchange(other.m_iLength, 0)),
      m_iNumChars(std::exchange(other.m_iNumChars, 0)), m_iCapacity(std::exchange(other.m_iCapacity, 0))
{
}

cString& cString::operator=(const cString& other)
{
    if (this != &other) SetStr(other);
    return *this;
}

// Frees this string's buffer and takes the other's. The other is left with no buffer, which GetStr
// answers as empty.
cString& cString::operator=(cString&& other) noexcept
{
    if (this != &other)
    {
        delete[] m_pData;
        m_pData = std::exchange(other.m_pData, nullptr);
        m_iLength = std::exchange(other.m_iLength, 0);
        m_iNumChars = std::exchange(other.m_iNumChars, 0);
        m_iCapacity = std::exchange(other.m_iCapacity, 0);
    }
    return *this;
}

cString& cString::operator=(const char* text)
{
    SetStr(text);
    return *this;
}

// One byte beyond the content is kept for the terminator. Growth adds half again, so Reserve(10)
// on a smaller buffer allocates 16. Content and terminator are carried over, so a caller may
// append straight after.
void cString::Reserve(uint32_t bytes)
{
    if (bytes + 1 <= m_iCapacity) return;
    uint32_t capacity = bytes + 1 + bytes / 2;
    char* data = new char[capacity];
    if (m_iLength) memcpy(data, m_pData, m_iLength);
    data[m_iLength] = 0;
    delete[] m_pData;
    m_pData = data;
    m_iCapacity = capacity;
}

void cString::Recount() { m_iNumChars = CountUTF8Chars(GetStr(), m_iLength); }

void cString::ClearTemp()
{
    m_iLength = 0;
    m_iNumChars = 0;
    if (m_pData) m_pData[0] = 0;
}

void cString::Clear()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_iLength = m_iNumChars = m_iCapacity = 0;
}

// When text points into this string's own buffer, ClearTemp would erase it before it was read, so
// the text is copied into a new string that is then moved in. strnlen stops at kMaxBytes + 1, so
// an overlong text is measured only to just past the limit, and AppendN then refuses it.
void cString::SetStr(const char* text)
{
    if (text && m_pData && text >= m_pData && text < m_pData + m_iCapacity)
    {
        cString copy(text);
        *this = std::move(copy);
        return;
    }
    ClearTemp();
    if (text) AppendN(text, static_cast<uint32_t>(strnlen(text, kMaxBytes + 1)));
}

// Copies the terminator with the content and takes the other's character count, since a cString's
// content is already UTF-8. An empty source leaves the buffer in place.
void cString::SetStr(const cString& other)
{
    if (&other == this) return;
    ClearTemp();
    if (other.m_iLength == 0) return;
    Reserve(other.m_iLength);
    memcpy(m_pData, other.m_pData, other.m_iLength + 1);
    m_iLength = other.m_iLength;
    m_iNumChars = other.m_iNumChars;
}

void cString::SetStrN(const char* text, uint32_t bytes)
{
    ClearTemp();
    AppendN(text, bytes);
}

cString& cString::Append(const char* text)
{
    if (!text) return *this;
    return AppendN(text, static_cast<uint32_t>(strnlen(text, kMaxBytes + 1)));
}

// An append that would pass kMaxBytes leaves the string unchanged.
cString& cString::AppendN(const char* text, uint32_t bytes)
{
    if (!text || bytes == 0) return *this;
    if (IsValidUTF8(text, bytes))
    {
        // Written as kMaxBytes minus the length so it cannot overflow, which holds because the
        // length never exceeds kMaxBytes.
        if (bytes > kMaxBytes - m_iLength) return *this;
        // The source may live inside this string's own buffer.
        if (text >= m_pData && text < m_pData + m_iCapacity)
        {
            // Reserve may move the buffer and free the source, so the bytes go to a separate
            // string first. Appending that string takes the UTF-8 path.
            cString copy;
            copy.AppendN(text, bytes);
            return Append(copy);
        }
        Reserve(m_iLength + bytes);
        memcpy(m_pData + m_iLength, text, bytes);
        m_iNumChars += CountUTF8Chars(text, bytes);
        m_iLength += bytes;
        m_pData[m_iLength] = 0;
        return *this;
    }
    // This first pass only measures the converted size, so the limit is checked and the buffer
    // grown once before the second pass writes.
    uint32_t converted = ConvertWin1252ToUTF8(text, bytes, nullptr);
    if (converted > kMaxBytes - m_iLength) return *this;
    // This is the same own-buffer case as above. Here the copy converts, so the final append adds
    // UTF-8.
    if (text >= m_pData && text < m_pData + m_iCapacity)
    {
        cString copy;
        copy.AppendN(text, bytes);
        return Append(copy);
    }
    Reserve(m_iLength + converted);
    ConvertWin1252ToUTF8(text, bytes, m_pData + m_iLength);
    // Each input byte has become one code point; the count is taken from the converted bytes.
    m_iNumChars += CountUTF8Chars(m_pData + m_iLength, converted);
    m_iLength += converted;
    m_pData[m_iLength] = 0;
    return *this;
}

// A single byte of 0x80 or more is never valid UTF-8, so it is converted: 0xE9 appends C3 A9.
cString& cString::AppendChar(char c) { return AppendN(&c, 1); }

cString& cString::AppendUInt(uint32_t value)
{
    char digits[16];
    int n = snprintf(digits, sizeof(digits), "%u", value);
    return AppendN(digits, static_cast<uint32_t>(n));
}

cString& cString::AppendInt(int32_t value)
{
    char digits[16];
    int n = snprintf(digits, sizeof(digits), "%d", value);
    return AppendN(digits, static_cast<uint32_t>(n));
}

void cString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void cString::FormatV(const char* format, va_list args)
{
    ClearTemp();
    if (!format) return;
    cString converted;
    uint32_t formatBytes = static_cast<uint32_t>(strlen(format));
    // The format is made UTF-8 before use, so its literal text comes out converted.
    if (!IsValidUTF8(format, formatBytes))
    {
        converted.AppendN(format, formatBytes);
        format = converted.GetStr();
    }

    va_list measure;
    // vsnprintf consumes a va_list, so measuring works on a copy and the original stays for the
    // real write. With a null buffer and size 0 it returns the length needed, without the
    // terminator.
    va_copy(measure, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int measured = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (measured < 0 || static_cast<uint32_t>(measured) > kMaxBytes) return;

    uint32_t n = static_cast<uint32_t>(measured);
    // Capacity must exceed n to fit the terminator. Growing to n + n/2 would give only 1 for n =
    // 1, so raising n to 3 makes even the smallest buffer 4 bytes.
    if (n < 3) n = 3;
    // The buffer grows when too small and halves when it is more than three times the need:
    // capacity 300 with n 50 becomes 150. Halving still leaves room, since capacity is then at
    // least 3n + 1. Content is not kept, as the string was already cleared.
    uint32_t capacity = m_iCapacity;
    if (n >= capacity)
        capacity = n + n / 2;
    else if (3 * n < capacity)
        capacity = capacity / 2;
    if (capacity != m_iCapacity)
    {
        delete[] m_pData;
        m_pData = new char[capacity];
        m_iCapacity = capacity;
    }
    int written = vsnprintf(m_pData, capacity, format, args);
#pragma GCC diagnostic pop
    if (written < 0)
    {
        ClearTemp();
        return;
    }
    m_iLength = static_cast<uint32_t>(written);
    // Arguments may carry Windows-1252 text of their own.
    if (!IsValidUTF8(m_pData, m_iLength))
    {
        // A temporary string takes the buffer and frees it when it goes out of scope, while this
        // string gets its empty one. AppendN then rebuilds this string from those bytes,
        // converting as Windows-1252 and counting characters.
        cString raw;
        std::swap(raw.m_pData, m_pData);
        std::swap(raw.m_iCapacity, m_iCapacity);
        raw.m_iLength = m_iLength;
        m_iLength = 0;
        AppendN(raw.m_pData, raw.m_iLength);
        return;
    }
    Recount();
}

// Compares bytes, so a byte of 0x80 or more can match inside a multibyte character.
int cString::Find(char c) const
{
    for (uint32_t i = 0; i < m_iLength; i++)
        if (m_pData[i] == c) return static_cast<int>(i);
    return -1;
}

int cString::RevFind(char c) const
{
    for (uint32_t i = m_iLength; i > 0; i--)
        if (m_pData[i - 1] == c) return static_cast<int>(i - 1);
    return -1;
}

// strstr stops at a zero byte, so only content before the first one is searched.
int cString::FindStr(const char* str) const
{
    if (!str || !m_pData) return -1;
    const char* found = strstr(m_pData, str);
    return found ? static_cast<int>(found - m_pData) : -1;
}

// The length is checked first so memcmp never reads past the content. prefix must not be null,
// since strlen is called on it.
bool cString::StartsWith(const char* prefix) const
{
    size_t n = strlen(prefix);
    return n <= m_iLength && memcmp(GetStr(), prefix, n) == 0;
}

bool cString::EndsWith(const char* suffix) const
{
    size_t n = strlen(suffix);
    return n <= m_iLength && memcmp(GetStr() + m_iLength - n, suffix, n) == 0;
}

// Works on bytes. When replace is zero the length is measured again: replacing 'a' with 0 in cat
// gives length 1. When either byte is 0x80 or more, characters may change, so they are recounted.
// Between ASCII bytes the count stays the same.
void cString::Replace(char find, char replace)
{
    for (uint32_t i = 0; i < m_iLength; i++)
        if (m_pData[i] == find) m_pData[i] = replace;
    if (replace == 0 || (static_cast<unsigned char>(find) | static_cast<unsigned char>(replace)) >= 0x80)
    {
        m_iLength = static_cast<uint32_t>(strlen(GetStr()));
        Recount();
    }
}

// Compacts in place, keeping each byte not found in chars. strchr also finds the terminator of
// chars, so a zero byte inside the content is always removed. If nothing was removed, there is
// nothing to recount.
void cString::Strip(const char* chars)
{
    uint32_t out = 0;
    for (uint32_t i = 0; i < m_iLength; i++)
        if (!strchr(chars, m_pData[i])) m_pData[out++] = m_pData[i];
    if (out == m_iLength) return;
    m_iLength = out;
    m_pData[out] = 0;
    Recount();
}

// Only shortens, cutting at a byte; a cut at or past the length changes nothing.
void cString::Trunc(uint32_t bytes)
{
    if (bytes >= m_iLength) return;
    m_iLength = bytes;
    m_pData[bytes] = 0;
    Recount();
}

void cString::TruncChars(uint32_t chars)
{
    // Walks the lead bytes and cuts where character number chars would start. For 61 C3 A9 62 with
    // chars 2, the leads at 0 and 1 are counted and byte 2 is a continuation. The lead at 3 is
    // where the cut falls, keeping 61 C3 A9.
    if (chars >= m_iNumChars) return;
    uint32_t seen = 0;
    for (uint32_t i = 0; i < m_iLength; i++)
    {
        if ((static_cast<unsigned char>(m_pData[i]) & 0xC0) != 0x80)
        {
            if (seen == chars)
            {
                Trunc(i);
                return;
            }
            seen++;
        }
    }
}

// A start past the end gives an empty result, and bytes is clamped to what remains. The slice goes
// through AppendN, so one that begins or ends inside a character is not valid UTF-8 and is
// converted as Windows-1252.
void cString::SubStr(uint32_t start, uint32_t bytes, cString& out) const
{
    out.ClearTemp();
    if (start >= m_iLength) return;
    if (bytes > m_iLength - start) bytes = m_iLength - start;
    out.AppendN(m_pData + start, bytes);
}

// A null argument compares as an empty string, in strcmp's byte order.
int cString::CompareTo(const char* other) const { return strcmp(GetStr(), other ? other : ""); }

// The terminator is copied too, so an empty string gives a one-byte copy holding only the zero.
char* cString::CopyToNew() const
{
    char* copy = new char[m_iLength + 1];
    memcpy(copy, GetStr(), m_iLength + 1);
    return copy;
}

} // namespace Orv
