/*
 * Checks cString, the engine's string type. It stores text as UTF-8 and tracks both a byte length
 * and a character count. Input that is not valid UTF-8 is read as Windows-1252 and converted, and
 * Format works the same way on its format text. Format sizes the buffer from the formatted length,
 * Append drops the whole of any append that would pass kMaxBytes, and the helpers work in bytes or
 * characters. EncodeUTF8 is checked on its own, for values that have no UTF-8 form.
 */
#include "common/source/base/orv_string.h"

#include <gtest/gtest.h>

#include <string>

using Orv::cString;

TEST(String, KeepsByteAndCharacterLengths)
{
    struct Case
    {
        const char* text;
        uint32_t bytes, chars;
    };
    // Multi-byte sequences make the counts differ: 5 bytes are 3 characters, 3 bytes are 1, and 5
    // bytes are 2.
    for (Case c : {Case{"", 0, 0}, Case{"abc", 3, 3}, Case{"\xc3\xa9t\xc3\xa9", 5, 3}, Case{"\xe2\x82\xac", 3, 1},
                   Case{"\xf0\x9f\x98\x80!", 5, 2}})
    {
        cString s(c.text);
        EXPECT_EQ(s.GetLength(), c.bytes) << c.text;
        EXPECT_EQ(s.GetNumChars(), c.chars) << c.text;
        EXPECT_STREQ(s.GetStr(), c.text);
    }
}

TEST(String, TextThatIsNotUTF8IsTakenAsWindows1252)
{
    struct Case
    {
        const char* input;
        const char* utf8;
        uint32_t chars;
    };
    // Each byte that does not begin valid UTF-8 is mapped to its Windows-1252 character and
    // re-encoded. The counts show one character for each input byte.
    for (Case c : {Case{"caf\xe9", "caf\xc3\xa9", 4},   // e acute
                   Case{"\x80 5", "\xe2\x82\xac 5", 3}, // euro sign
                   Case{"\x93quoted\x94", "\xe2\x80\x9cquoted\xe2\x80\x9d", 8},
                   Case{"\x81", "\xc2\x81", 1},              // unassigned byte keeps its value
                   Case{"\xc0\xaf", "\xc3\x80\xc2\xaf", 2}}) // overlong form is not UTF-8
    {
        cString s;
        s.Append(c.input);
        EXPECT_STREQ(s.GetStr(), c.utf8) << c.input;
        EXPECT_EQ(s.GetNumChars(), c.chars);
    }
}

TEST(String, FormatConvertsAndAppendsNumbers)
{
    cString s;
    s.Format("Failed to create sprite %d, ID already exists", 5);
    EXPECT_STREQ(s.GetStr(), "Failed to create sprite 5, ID already exists");
    s.Format("%s", "");
    EXPECT_STREQ(s.GetStr(), "");
    EXPECT_EQ(s.GetLength(), 0u);
    // Only the format text is converted: 7 characters of literal text plus the 3 characters of
    // "-3" give 10.
    s.Format("Image \xe9 %d", -3); // a Windows-1252 format
    EXPECT_STREQ(s.GetStr(), "Image \xc3\xa9 -3");
    EXPECT_EQ(s.GetNumChars(), 10u);

    cString n("Sprite ");
    n.AppendUInt(4294967295u).Append(" does not exist");
    EXPECT_STREQ(n.GetStr(), "Sprite 4294967295 does not exist");
    cString d;
    d.AppendInt(-2147483647 - 1);
    EXPECT_STREQ(d.GetStr(), "-2147483648");
}

TEST(String, FormatSizesItsBufferByTheFormattedLength)
{
    cString s;
    s.Format("ab");
    EXPECT_EQ(s.GetCapacity(), 4u); // length raised to 3, then 3 + 3 / 2
    s.Format("%s", std::string(100, 'x').c_str());
    // 100 bytes give 100 + 100 / 2 = 150.
    EXPECT_EQ(s.GetCapacity(), 150u);
    s.Format("%s", std::string(60, 'x').c_str()); // 180 is not below 150: kept
    EXPECT_EQ(s.GetCapacity(), 150u);
    s.Format("%s", std::string(10, 'x').c_str()); // 30 is below 150: halved
    EXPECT_EQ(s.GetCapacity(), 75u);
    EXPECT_EQ(s.GetLength(), 10u);
}

TEST(String, AppendsPastTheCapAreIgnored)
{
    cString s;
    std::string big(cString::kMaxBytes - 2, 'a');
    s.Append(big.c_str());
    ASSERT_EQ(s.GetLength(), cString::kMaxBytes - 2);
    s.Append("abc"); // one byte too many: ignored whole
    EXPECT_EQ(s.GetLength(), cString::kMaxBytes - 2);
    s.Append("ab");
    EXPECT_EQ(s.GetLength(), cString::kMaxBytes);
}

TEST(String, HelpersWorkInBytesAndCharacters)
{
    cString s("a/b.c/d");
    EXPECT_EQ(s.Find('/'), 1);
    EXPECT_EQ(s.RevFind('/'), 5);
    EXPECT_EQ(s.FindStr("b.c"), 2);
    s.Replace('/', '_');
    EXPECT_STREQ(s.GetStr(), "a_b.c_d");
    s.Strip("._");
    EXPECT_STREQ(s.GetStr(), "abcd");

    cString u("\xc3\xa9\xc3\xa9xyz");
    u.TruncChars(3);
    EXPECT_STREQ(u.GetStr(), "\xc3\xa9\xc3\xa9x");
    EXPECT_EQ(u.GetNumChars(), 3u);

    cString self("abcdef");
    // Both calls read from the string's own buffer, and the results show the source was read in
    // full before the buffer changed.
    self.SetStr(self.GetStr() + 2); // a source inside the string itself
    EXPECT_STREQ(self.GetStr(), "cdef");
    self.Append(self.GetStr());
    EXPECT_STREQ(self.GetStr(), "cdefcdef");

    // The copy is a new[] array that the caller frees with delete[].
    char* copy = self.CopyToNew();
    EXPECT_STREQ(copy, "cdefcdef");
    delete[] copy;
}

// A surrogate or a value past U+10FFFF has no UTF-8 form: it becomes U+FFFD, never bytes that
// would make the text invalid.
TEST(StringUTF8, EncodingReplacesWhatIsNoCharacter)
{
    char out[4];
    // 0x41 takes 1 byte, and 0x10FFFF, the highest code point, takes 4.
    EXPECT_EQ(Orv::EncodeUTF8(0x41, out), 1u);
    EXPECT_EQ(Orv::EncodeUTF8(0x10FFFF, out), 4u);
    for (uint32_t bad : {0xD800u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu})
    {
        ASSERT_EQ(Orv::EncodeUTF8(bad, out), 3u) << bad;
        EXPECT_EQ(std::string(out, 3), "\xEF\xBF\xBD") << bad;
    }
}
