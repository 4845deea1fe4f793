// cString: the engine's growable byte string.
//
// It always holds UTF-8. Text that arrives as anything else is taken to be Windows-1252 and
// converted, so a message built from an old file name still prints. Both the byte length and the
// character (code point) count are kept, since the facade speaks in characters and the C library
// in bytes. A string never grows beyond kMaxBytes; an append that would pass it is ignored.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace Orv
{

class cString
{
public:
    static constexpr uint32_t kMaxBytes = 100000000;

    cString() = default;
    cString(const char* text) { SetStr(text); }
    cString(const cString& other) { SetStr(other); }
    cString(cString&& other) noexcept;
    ~cString() { delete[] m_pData; }
    cString& operator=(const cString& other);
    cString& operator=(cString&& other) noexcept;
    cString& operator=(const char* text);

    // Never null: an empty string answers "".
    const char* GetStr() const { return m_pData ? m_pData : ""; }
    uint32_t GetLength() const { return m_iLength; }     // bytes
    uint32_t GetNumChars() const { return m_iNumChars; } // code points
    bool IsEmpty() const { return m_iLength == 0; }
    uint32_t GetCapacity() const { return m_iCapacity; }

    void SetStr(const char* text);
    void SetStr(const cString& other);
    void SetStrN(const char* text, uint32_t bytes);
    void ClearTemp(); // empty, keeps the buffer
    void Clear();     // empty, frees the buffer

    cString& Append(const char* text);
    cString& Append(const cString& text) { return Append(text.GetStr()); }
    cString& AppendN(const char* text, uint32_t bytes);
    cString& AppendChar(char c);
    cString& AppendUInt(uint32_t value); // "%u"
    cString& AppendInt(int32_t value);   // "%d"

    // printf-style; a format that is not UTF-8 is converted from Windows-1252 first. A format
    // that cannot be written leaves the string empty.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);

    // Byte-level helpers. Positions and counts are bytes.
    int Find(char c) const;             // first position, or -1
    int RevFind(char c) const;          // last position, or -1
    int FindStr(const char* str) const; // first position, or -1
    bool StartsWith(const char* prefix) const;
    bool EndsWith(const char* suffix) const;
    void Replace(char find, char replace);
    void Strip(const char* chars); // removes every byte found in chars
    void Trunc(uint32_t bytes);    // keeps the first bytes
    void TruncChars(uint32_t chars);
    void SubStr(uint32_t start, uint32_t bytes, cString& out) const;
    int CompareTo(const char* other) const;
    bool operator==(const char* other) const { return CompareTo(other) == 0; }
    bool operator!=(const char* other) const { return CompareTo(other) != 0; }

    // Hands the buffer to a C caller: a new[] copy the caller delete[]s.
    char* CopyToNew() const;

private:
    void Reserve(uint32_t bytes); // capacity for bytes plus terminator, keeps content
    void Recount();

    char* m_pData = nullptr;
    uint32_t m_iLength = 0;
    uint32_t m_iNumChars = 0;
    uint32_t m_iCapacity = 0;
};

// UTF-8 helpers shared by cString and the text families.
bool IsValidUTF8(const char* text, uint32_t bytes);
uint32_t CountUTF8Chars(const char* text, uint32_t bytes);
// Writes the 1 to 4 bytes of a code point; a surrogate or a value past U+10FFFF, which UTF-8 cannot
// carry, is written as U+FFFD. Returns the bytes written.
uint32_t EncodeUTF8(uint32_t codePoint, char* out);
// Appends the UTF-8 form of Windows-1252 text to out. Returns the bytes needed (out may be null).
uint32_t ConvertWin1252ToUTF8(const char* text, uint32_t bytes, char* out);

} // namespace Orv
