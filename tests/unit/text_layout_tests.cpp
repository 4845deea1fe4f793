// Text layout on the NullRenderer: line heights, wrapping by width and by count, alignment,
// spacing, size, moving, rotation, the hit test and the character mapping.
#include "text_fixture.h"

#include <cmath>
#include <limits>

using Orv::Engine;

namespace
{

using TextLayoutTest = TextFixture;

TEST_F(TextLayoutTest, EmptyStringAndTrailingNewlineHeights)
{
    uint32_t empty = MakeText("");
    Engine::SetTextLineSpacing(empty, 3);
    EXPECT_FLOAT_EQ(Engine::GetTextTotalWidth(empty), 0);
    EXPECT_FLOAT_EQ(Engine::GetTextTotalHeight(empty), -3);
    EXPECT_EQ(Engine::GetTextLines(empty), 1);
    EXPECT_TRUE(RenderFrame().empty());

    // The newline opens a second line, but an empty last line adds no height.
    uint32_t two = MakeText("ab\n");
    EXPECT_EQ(Engine::GetTextLines(two), 2);
    EXPECT_FLOAT_EQ(Engine::GetTextTotalHeight(two), 10);
    uint32_t three = MakeText("ab\ncd");
    Engine::SetTextLineSpacing(three, 2);
    EXPECT_FLOAT_EQ(Engine::GetTextTotalHeight(three), 22);
    EXPECT_FLOAT_EQ(Top(three, 3), 12);
}

TEST_F(TextLayoutTest, WrapsByWidthAtTheLastSpaceOrAfterTheLastCharacterThatFits)
{
    struct Case
    {
        const char* string;
        float maxWidth;
        uint32_t firstOfSecondLine;
        int lines;
    };
    const Case cases[] = {
        {"abc def", 45, 4, 2},     // five characters are 50 wide: the line ends with the space
        {"abcdefg", 45, 4, 2},     // no space: four characters fit
        {"abcdefghijk", -3, 5, 3}, // the count test first holds on the fifth character
        {"abc def", 0, 7, 1},      // no wrapping
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.string);
        uint32_t id = MakeText(c.string);
        Engine::SetTextPosition(id, 100, 200);
        Engine::SetTextMaxWidth(id, c.maxWidth);
        EXPECT_EQ(Engine::GetTextLines(id), c.lines);
        for (uint32_t i = 0; i < Text(id)->GetLength(); i++)
        {
            float line = c.maxWidth < 0 ? static_cast<float>(i / 5) : i >= c.firstOfSecondLine ? 1.0f : 0.0f;
            EXPECT_FLOAT_EQ(Top(id, i), 200 + 10 * line) << i;
        }
        if (c.firstOfSecondLine < Text(id)->GetLength())
        {
            EXPECT_FLOAT_EQ(Left(id, c.firstOfSecondLine), 100);
        }
    }
}

TEST_F(TextLayoutTest, CentredLineBrokenAtASpaceIgnoresTheSpace)
{
    uint32_t id = MakeText("ab cd");
    Engine::SetTextSpacing(id, 2);
    Engine::SetTextAlignment(id, 1);
    Engine::SetTextPosition(id, 500, 0);
    Engine::SetTextMaxWidth(id, 35);
    ASSERT_EQ(Engine::GetTextLines(id), 2);
    // "ab" and the spacing between them are 22 wide, centred on 500.
    EXPECT_NEAR(Left(id, 0), 489, 1e-3);
    EXPECT_NEAR(Left(id, 1), 501, 1e-3);
    EXPECT_NEAR(Left(id, 3), 489, 1e-3);

    Engine::SetTextAlignment(id, 2);
    EXPECT_NEAR(Left(id, 1) + 10, 500, 1e-3);
    Engine::SetTextAlignment(id, 7); // clamped to right
    EXPECT_EQ(Text(id)->GetAlignment(), 2);
}

TEST_F(TextLayoutTest, NegativeSpacingOverlapsCharacters)
{
    uint32_t id = MakeText("abc", 70);
    Engine::SetTextSpacing(id, -13);
    EXPECT_FLOAT_EQ(Left(id, 1) - Left(id, 0), 57);
    EXPECT_FLOAT_EQ(Engine::GetTextTotalWidth(id), 3 * 70 - 2 * 13);
}

TEST_F(TextLayoutTest, FontSheetCellsGiveAutomaticWidths)
{
    uint32_t sheet = MakeImage("wide.png", 512, 300, {255, 255, 255, 255});
    uint32_t id = Engine::CreateText("");
    Engine::SetTextFontImage(id, sheet);
    Engine::SetTextSize(id, 70);
    Engine::SetTextString(id, "AB");
    // Cells of 32 x 50 pixels at a height of 70.
    EXPECT_NEAR(Char(id, 0)->GetWidth(), 44.8f, 1e-4);
    EXPECT_NEAR(Engine::GetTextTotalWidth(id), 89.6f, 1e-3);
    Orv::cImage* cell = Char(id, 0)->GetImage();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetWidth(), 32);
    EXPECT_EQ(cell->GetHeight(), 50);
    EXPECT_EQ(cell->GetName(), "Fixed Width Letter");
}

TEST_F(TextLayoutTest, SizeGivesControlCharactersTheSpaceWidthUntilTheNextString)
{
    uint32_t id = MakeText("ab\ncd");
    EXPECT_NEAR(Engine::GetTextTotalWidth(id), 20, 1e-3);
    Engine::SetTextSize(id, 20);
    EXPECT_NEAR(Engine::GetTextTotalWidth(id), 60, 1e-3); // the newline takes a space cell
    Engine::SetTextString(id, "ab\ncd");
    EXPECT_NEAR(Engine::GetTextTotalWidth(id), 40, 1e-3);
    Engine::SetTextSize(id, -5);
    EXPECT_FLOAT_EQ(Engine::GetTextSize(id), 0);
}

TEST_F(TextLayoutTest, MovingKeepsTheLayoutAndCharacterOffsets)
{
    uint32_t id = MakeText("abc");
    Engine::SetTextCharPosition(id, 1, 50, 60);
    for (float step : {1.0f, 2.0f, 3.0f}) Engine::SetTextPosition(id, 10 * step, 5 * step);
    EXPECT_FLOAT_EQ(Engine::GetTextX(id), 30);
    EXPECT_FLOAT_EQ(Engine::GetTextY(id), 15);
    EXPECT_FLOAT_EQ(Left(id, 0), 30);
    EXPECT_FLOAT_EQ(Left(id, 2), 50);
    EXPECT_FLOAT_EQ(Engine::GetTextCharX(id, 1), 50);
    EXPECT_FLOAT_EQ(Engine::GetTextCharY(id, 1), 60);
    // A new layout puts the character back.
    Engine::SetTextSpacing(id, 0);
    EXPECT_FLOAT_EQ(Engine::GetTextCharX(id, 1), 10);
    // Out-of-range indices are ignored silently.
    Engine::SetTextCharPosition(id, 3, 1, 1);
    EXPECT_FLOAT_EQ(Engine::GetTextCharX(id, 99), 0);
    EXPECT_TRUE(TakeReportedLines().empty());
}

// Lines are measured from the text's own top, so where the text stands changes nothing of its
// size: far out a float cannot tell y from y + 4, and an infinite y made the height NaN.
TEST_F(TextLayoutTest, MeasuredSizeDoesNotDependOnThePosition)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float positions[][2] = {{0, 0},
                                  {0, 3e9f},
                                  {-5e8f, -3e9f},
                                  {7.7e30f, 7.7e30f},
                                  {inf, inf},
                                  {-inf, -inf},
                                  {std::nanf(""), std::nanf("")}};
    for (int alignment = 0; alignment <= 2; alignment++)
    {
        for (const auto& position : positions)
        {
            SCOPED_TRACE(testing::Message()
                         << "alignment " << alignment << " at " << position[0] << ", " << position[1]);
            uint32_t id = MakeText("", 4);
            Engine::SetTextAlignment(id, alignment);
            Engine::SetTextLineSpacing(id, 1);
            Engine::SetTextPosition(id, position[0], position[1]);
            Engine::SetTextString(id, "ab\ncde\nf");
            EXPECT_EQ(Engine::GetTextLines(id), 3);
            EXPECT_NEAR(Engine::GetTextTotalWidth(id), 12, 1e-4);
            EXPECT_FLOAT_EQ(Engine::GetTextTotalHeight(id), 14);
            // A move keeps the measure, and so does the next layout at the new place.
            Engine::SetTextPosition(id, position[1], position[0]);
            Engine::SetTextSpacing(id, 0);
            EXPECT_FLOAT_EQ(Engine::GetTextTotalHeight(id), 14);
            Engine::DeleteText(id);
        }
    }
}

TEST_F(TextLayoutTest, RotationTurnsCharactersAboutTheTextPosition)
{
    uint32_t id = MakeText("ab");
    Engine::SetTextPosition(id, 100, 100);
    Engine::SetTextAngle(id, 90);
    // Character 1's centre (15, 5) from the origin turns to (-5, 15).
    Orv::cSprite* second = Char(id, 1);
    EXPECT_NEAR(second->GetX(), 95, 1e-3);
    EXPECT_NEAR(second->GetY(), 115, 1e-3);
    EXPECT_NEAR(second->GetAngle(), 3.1415927f / 2, 1e-5);
    EXPECT_NEAR(Engine::GetTextAngle(id), 90, 1e-3);
    // A character's own angle survives a new string at angle 0.
    Engine::SetTextAngle(id, 0);
    Engine::SetTextCharAngle(id, 0, 30);
    Engine::SetTextString(id, "cd");
    EXPECT_NEAR(Engine::GetTextCharAngle(id, 0), 30, 1e-3);
    EXPECT_NEAR(Engine::GetTextCharAngle(id, 1), 0, 1e-3);
}

TEST_F(TextLayoutTest, HitTestIsStrictlyInsideTheBoxAndTheScissor)
{
    uint32_t id = MakeText("abcd");
    Engine::SetTextPosition(id, 100, 100);
    struct Case
    {
        int alignment;
        float x, y;
        int hit;
    };
    const Case cases[] = {
        {0, 101, 101, 1}, {0, 100, 101, 0}, {0, 139, 109, 1}, {0, 140, 105, 0}, {0, 120, 110, 0},
        {1, 81, 105, 1},  {1, 79, 105, 0},  {2, 61, 105, 1},  {2, 101, 105, 0},
    };
    for (const Case& c : cases)
    {
        Engine::SetTextAlignment(id, c.alignment);
        EXPECT_EQ(Engine::GetTextHitTest(id, c.x, c.y), c.hit) << c.alignment << " " << c.x << "," << c.y;
    }
    Engine::SetTextAlignment(id, 0);
    Engine::SetTextScissor(id, 120, 90, 100, 200); // stored sorted
    EXPECT_EQ(Engine::GetTextHitTest(id, 110, 105), 1);
    EXPECT_EQ(Engine::GetTextHitTest(id, 130, 105), 0);
}

TEST_F(TextLayoutTest, CodePointsMapToWindows1252OrTheQuestionMark)
{
    struct Case
    {
        const char* utf8;
        uint32_t code;
    };
    const Case cases[] = {
        {"\xE2\x82\xAC", 128}, // euro sign
        {"\xD0\x99", 63},      // code point 1049
        {"\xC5\x92", 140},     // OE ligature
        {"\xE2\x84\xA2", 153}, // trade mark
        {"\xC3\xA9", 233},     // e acute, Latin-1 as it stands
        {"\xF0\x9F\x98\x80", 63},
    };
    uint32_t id = MakeText("");
    const Orv::ExtendedCharacterTable* extended = Orv::GetExtendedCharacterTable(Orv::GetDefaultExtendedFontImage());
    const Orv::BaseCharacterTable* base = Orv::GetBaseCharacterTable(Orv::FindImage(m_iSheet));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        Engine::SetTextString(id, c.utf8);
        ASSERT_EQ(Engine::GetTextLength(id), 1);
        EXPECT_EQ(Text(id)->GetCharCode(0), c.code);
        Orv::cImage* expected = c.code >= 128 ? (*extended)[c.code - 128] : (*base)[c.code - 32];
        EXPECT_EQ(Char(id, 0)->GetImage(), expected);
    }
}

TEST_F(TextLayoutTest, TextThatIsNotUtf8IsOneCharacterPerByte)
{
    uint32_t id = MakeText("a\x80\xE9z"); // Windows-1252: a, euro, e acute, z
    ASSERT_EQ(Engine::GetTextLength(id), 4);
    EXPECT_EQ(Text(id)->GetCharCode(1), 128u);
    EXPECT_EQ(Text(id)->GetCharCode(2), 233u);
    EXPECT_EQ(Text(id)->GetCharCode(3), static_cast<uint32_t>('z'));
}

TEST_F(TextLayoutTest, ShorterStringsHideSlotsAndKeepThem)
{
    uint32_t id = MakeText("abcdef");
    Orv::cSprite* last = Char(id, 5);
    Engine::SetTextString(id, "ab");
    EXPECT_EQ(Text(id)->GetSlotCount(), 6u);
    EXPECT_FALSE(last->HasFlag(Orv::cSprite::kVisible));
    EXPECT_EQ(Text(id)->GetCharSprite(5), nullptr);
    Engine::SetTextString(id, "abcdef");
    EXPECT_EQ(Char(id, 5), last);
    EXPECT_TRUE(last->HasFlag(Orv::cSprite::kVisible));
}

} // namespace
