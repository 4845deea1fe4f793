// The Windows platform's UTF-8 and UTF-16 conversions: every name and text the engine hands to the
// system, and every path the system hands back, goes through them.
#include "platform/windows/source/win32_text.h"

#include <gtest/gtest.h>

namespace
{
using Orv::Platform::Win32::ToEnginePath;
using Orv::Platform::Win32::Utf16ToUtf8;
using Orv::Platform::Win32::Utf8ToUtf16;

// One conversion case: a label for failures, the UTF-8 input and the UTF-16 it must become.
struct Utf8Case
{
    const char* name;
    const char* utf8;
    std::u16string utf16;
};

TEST(Win32Text, Utf8ToUtf16CoversEveryLengthAndReplacesBrokenSequences)
{
    // Each broken byte becomes its own U+FFFD, as the counts show: two for the overlong form,
    // three for the encoded surrogate, four past U+10FFFF. A sequence cut by a plain byte loses
    // only its lead byte, and the plain byte survives.
    const Utf8Case cases[] = {
        {"empty", "", u""},
        {"ascii", "media/a.png", u"media/a.png"},
        {"two bytes", "caf\xC3\xA9", u"caf\u00E9"},
        {"three bytes", "\xE2\x82\xAC 5", u"\u20AC 5"},
        {"four bytes become a surrogate pair", "\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
        {"stray continuation byte",
         "a\x80"
         "b",
         u"a\uFFFDb"},
        {"overlong form of '/'", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"sequence cut by the end", "x\xE2\x82", u"x\uFFFD\uFFFD"},
        {"sequence cut by a plain byte",
         "\xE2"
         "A",
         u"\uFFFDA"},
        {"Windows-1252 byte alone", "na\xEFve", u"na\uFFFDve"},
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;
    // Null input gives an empty string.
    EXPECT_EQ(Utf8ToUtf16(nullptr), u"");
}

TEST(Win32Text, Utf16ToUtf8JoinsPairsAndReplacesLoneHalves)
{
    EXPECT_EQ(Utf16ToUtf8(u"caf\u00E9 \u20AC"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F3B5!"), "\xF0\x9F\x8E\xB5!");
    const char16_t loneHigh[] = {u'a', 0xD83C, u'b', 0};
    EXPECT_EQ(Utf16ToUtf8(loneHigh), "a\xEF\xBF\xBD"
                                     "b");
    const char16_t loneLow[] = {0xDFB5, 0};
    EXPECT_EQ(Utf16ToUtf8(loneLow), "\xEF\xBF\xBD");
    // A high half at the very end of a counted string has nothing to pair with.
    const char16_t cut[] = {u'x', 0xD83C, 0xDFB5};
    // The count of 2 stops before the low half that follows in memory, so the high half is treated
    // as alone.
    EXPECT_EQ(Utf16ToUtf8(cut, 2), "x\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(nullptr), "");
}

TEST(Win32Text, ValidTextSurvivesTheRoundTrip)
{
    const char* texts[] = {"C:/Users/J\xC3\xB6rg/AppData/Local", "\xE6\x97\xA5\xE6\x9C\xAC",
                           "\xF0\x9F\x8E\xB5 music.ogg",
                           "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF"};
    // The inner string is a temporary that lives until the end of the full expression, so its
    // c_str stays valid for the outer call.
    for (const char* text : texts) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text).c_str()), text) << text;
}

TEST(Win32Text, SystemPathsTakeTheEnginesSeparators)
{
    // Backslashes become slashes and a trailing separator is dropped, except after a drive letter,
    // where C:/ is kept; a UNC prefix keeps both leading slashes.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Users\\me\\AppData\\Local", "C:/Users/me/AppData/Local"},
        {"C:\\Users\\me\\Documents\\", "C:/Users/me/Documents"},
        {"C:\\", "C:/"}, // the drive's root, not its working folder
        {"\\\\server\\share\\game.exe", "//server/share/game.exe"},
        {"", ""},
    };
    for (const auto& [system, engine] : cases) EXPECT_EQ(ToEnginePath(system), engine) << system;
}

} // namespace
