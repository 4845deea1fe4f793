// Texts drawn through the draw manager on the NullRenderer: batches and passes, depth order
// against sprites, the view, the scissor, font images and their deletion, the print text,
// TrueType fonts and the engine's messages for bad input.
#include "common/source/display/default_shaders.h"
#include "common/source/text/text_truetype.h"
#include "text_fixture.h"

#include <array>
#include <filesystem>
#include <limits>
#include <set>

using Orv::Engine;

namespace
{

// The system font, named as the test program reaches the build machine's file system.
constexpr const char* kDejaVu = BRIGHTLOOM_HOST_ROOT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Adds two texture lookups for comparing against draw calls: one for an image by id, and one for
// the root of the built-in font image.
class TextDrawTest : public TextFixture
{
protected:
    // The image must exist, because the FindImage result is used without a null check.
    static Orv::RendererTexture* TextureOf(uint32_t imageId) { return Orv::FindImage(imageId)->GetTexture(); }
    static Orv::RendererTexture* BuiltinBaseTexture() { return Orv::GetDefaultFontImage()->GetRoot()->GetTexture(); }
};

TEST_F(TextDrawTest, BaseAndExtendedCharactersAreTwoBatchesExtendedFirst)
{
    // One base, one extended and one base character. The extended character draws first, from the
    // default extended font image, as 6 indices for one quad. The two base characters follow as 12
    // on the fixture's sheet.
    uint32_t id = MakeText("a\xE2\x82\xAC"
                           "b");
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture, Orv::GetDefaultExtendedFontImage()->GetTexture());
    EXPECT_EQ(draws[0].count, 6);
    EXPECT_EQ(draws[1].texture, TextureOf(m_iSheet));
    EXPECT_EQ(draws[1].count, 12);
    EXPECT_EQ(draws[1].shader, Orv::GetDefaultShaders().texColor);
    // One font image for both ranges: a single pass.
    Engine::SetTextExtendedFontImage(id, m_iSheet);
    EXPECT_EQ(RenderFrame().size(), 1u);
    // A hidden text issues no draws.
    Engine::SetTextVisible(id, 0);
    EXPECT_TRUE(RenderFrame().empty());
}

TEST_F(TextDrawTest, MoreThan14900CharactersOfOneImageTakeAnotherBatch)
{
    uint32_t id = MakeText("");
    Engine::SetTextSize(id, 5);
    Engine::SetTextMaxWidth(id, 1900);
    // Size 5 with a max width of 1900 lays out 15000 characters. One batch takes 14901, and the
    // other 99 go to a second draw, at 6 indices a character.
    Engine::SetTextString(id, std::string(15000, 'x').c_str());
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].count, 14901 * 6);
    EXPECT_EQ(draws[1].count, 99 * 6);
}

TEST_F(TextDrawTest, TextsSortAgainstSpritesByDepth)
{
    uint32_t picture = MakeImage("red.png", 8, 8, {255, 0, 0, 255});
    uint32_t back = Engine::CreateSprite(picture);
    Engine::SetSpriteDepth(back, 10);
    uint32_t text = MakeText("hi");
    Engine::SetTextDepth(text, 5);
    uint32_t front = Engine::CreateSprite(picture);
    Engine::SetSpriteDepth(front, 1);
    // Depths 10, 5 and 1 draw back to front: far sprite, text, near sprite. The text between them
    // splits the two sprites into separate draws.
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].texture, TextureOf(picture));
    EXPECT_EQ(draws[1].texture, TextureOf(m_iSheet));
    EXPECT_EQ(draws[2].texture, TextureOf(picture));
    EXPECT_NEAR(draws[1].vertices[0].z, 5.0f / 10000.0f, 1e-7);

    Engine::SetTextDepth(text, 20);
    auto& again = RenderFrame();
    ASSERT_EQ(again.size(), 2u); // the two sprites batch together once the text is behind them
    EXPECT_EQ(again[0].texture, TextureOf(m_iSheet));
}

TEST_F(TextDrawTest, FixedTextsIgnoreTheViewAndScissorsBecomePixels)
{
    uint32_t id = MakeText("a");
    Engine::SetTextPosition(id, 100, 100);
    // A view offset of 50 moves a text at x 100 to 50 on screen. A fixed text ignores the offset.
    Engine::SetViewOffset(50, 0);
    EXPECT_FLOAT_EQ(RenderFrame()[0].vertices[0].x, 50);
    Engine::FixTextToScreen(id, 1);
    EXPECT_FLOAT_EQ(RenderFrame()[0].vertices[0].x, 100);

    // The scissor from 10, 20 to 110, 70 becomes a 100 x 50 pixel rectangle in the render state.
    Engine::SetTextScissor(id, 10, 20, 110, 70);
    const Orv::RenderState& state = RenderFrame()[0].state;
    EXPECT_TRUE(state.Has(Orv::StateBits::kOwnScissor));
    EXPECT_EQ(state.scissorWidth, 100);
    EXPECT_EQ(state.scissorHeight, 50);
    // Changing transparency rebuilds the state, but the scissor bit stays.
    Engine::SetTextTransparency(id, 2);
    EXPECT_TRUE(RenderFrame()[0].state.Has(Orv::StateBits::kOwnScissor));
    // An empty rectangle removes the text's own scissor.
    Engine::SetTextScissor(id, 0, 0, 0, 0);
    EXPECT_FALSE(RenderFrame()[0].state.Has(Orv::StateBits::kOwnScissor));
}

TEST_F(TextDrawTest, ScissorsPastAnyIntClipOnlyWhereTheyEnd)
{
    uint32_t id = MakeText("a");
    // ExpectFarScissorsClipWhereTheyEnd supplies the cases; the lambda only passes each rectangle
    // to this text.
    ExpectFarScissorsClipWhereTheyEnd([id](float x1, float y1, float x2, float y2)
                                      { Engine::SetTextScissor(id, x1, y1, x2, y2); });
}

TEST_F(TextDrawTest, DefaultFontImagesApplyAtTheNextDrawAndRevertWhenDeleted)
{
    uint32_t sheet = MakeFontSheet("default.png", 12);
    std::vector<uint32_t> texts;
    for (int i = 0; i < 50; i++) texts.push_back(Engine::CreateText("abc"));
    // All fifty texts exist before the default changes, and each picks it up at the next draw.
    Engine::SetTextDefaultFontImage(sheet);
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 50u);
    EXPECT_EQ(draws[0].texture, TextureOf(sheet));

    // Deleting the default font image moves every text back to the built-in font at once and
    // reports nothing.
    Engine::DeleteImage(sheet);
    for (uint32_t id : texts) EXPECT_EQ(Char(id, 0)->GetImage()->GetRoot(), Orv::GetDefaultFontImage());
    auto& after = RenderFrame();
    ASSERT_EQ(after.size(), 50u);
    EXPECT_EQ(after[0].texture, BuiltinBaseTexture());
    EXPECT_TRUE(TakeReportedLines().empty());

    // A default replaced and then deleted before any draw leaves nothing dangling either.
    uint32_t first = MakeFontSheet("first.png", 8);
    Engine::SetTextDefaultFontImage(first);
    RenderFrame();
    uint32_t second = MakeFontSheet("second.png", 9);
    Engine::SetTextDefaultFontImage(second);
    // The first default was drawn once, then replaced, then deleted. The texts are already on the
    // second, so nothing points at the freed image.
    Engine::DeleteImage(first);
    EXPECT_EQ(RenderFrame()[0].texture, TextureOf(second));
    // 0 restores the built-in default.
    Engine::SetTextDefaultFontImage(0);
    EXPECT_EQ(RenderFrame()[0].texture, BuiltinBaseTexture());
}

TEST_F(TextDrawTest, DeletingAnOwnFontImageUsedByManyTextsFallsBackToTheDefaults)
{
    uint32_t atlas = MakeFontSheet("own.png", 10);
    std::vector<uint32_t> texts;
    for (int i = 0; i < 20; i++)
    {
        texts.push_back(Engine::CreateText("abc"));
        Engine::SetTextFontImage(texts.back(), atlas);
        // The same image is both the base and the extended font for all twenty texts.
        Engine::SetTextExtendedFontImage(texts.back(), atlas);
    }
    RenderFrame();
    // After the deletion, each text falls back to the defaults and still draws.
    Engine::DeleteImage(atlas);
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 20u);
    EXPECT_EQ(draws[0].texture, BuiltinBaseTexture());
    Engine::DeleteText(texts[0]);
    Engine::DeleteText(texts[0]); // unknown ids do nothing
    EXPECT_EQ(RenderFrame().size(), 19u);
}

// A text keeps spare character sprites past its string. Whichever way it stopped drawing from a
// font image, none of its slots, spare or shown, may keep a cell of that image once it is deleted.
TEST_F(TextDrawTest, DeletedFontImagesLeaveNoCellInAnySlot)
{
    struct Case
    {
        const char* name;
        bool extended;  // the image is an extended font image and the string uses that range
        bool asDefault; // the image is the engine default, not the text's own
        bool toOther;   // the text then takes another own image of the same kind, else none
    };
    const Case cases[] = {
        {"own base, then another", false, false, true},       {"own base, then none", false, false, false},
        {"default base, then an own one", false, true, true}, {"own extended, then another", true, false, true},
        {"own extended, then none", true, false, false},      {"default extended, then an own one", true, true, true},
    };
    // Each case builds its own images and text and deletes them at the end, so no case sees
    // another's state.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // An extended sheet has 8 rows and a base sheet 6.
        const uint32_t rows = c.extended ? 8 : 6;
        const char* longer = c.extended ? "\xC3\x80\xC3\x81\xC3\x82\xC3\x83\xC3\x84" : "ABCDE";
        const char* shorter = c.extended ? "\xC3\x80\xC3\x81" : "AB";
        auto setOwn = [&](uint32_t text, uint32_t image)
        {
            if (c.extended)
                Engine::SetTextExtendedFontImage(text, image);
            else
                Engine::SetTextFontImage(text, image);
        };

        uint32_t gone = MakeFontSheet("gone.png", 10, rows);
        uint32_t other = MakeFontSheet("other.png", 12, rows);
        if (c.asDefault)
            c.extended ? Engine::SetTextDefaultExtendedFontImage(gone) : Engine::SetTextDefaultFontImage(gone);
        uint32_t id = Engine::CreateText("");
        if (!c.asDefault) setOwn(id, gone);
        Engine::SetTextSize(id, 20);
        Engine::SetTextString(id, longer);
        // Five characters, then two, leaves three spare slots still holding cells of gone.
        Engine::SetTextString(id, shorter);
        // The text stops drawing from gone before it is deleted, yet the deletion must still clear
        // gone's cells from every slot.
        setOwn(id, c.toOther ? other : 0);
        RenderFrame();

        // The cells are compared by address only: after the deletion they are freed.
        std::set<const Orv::cImage*> cells;
        Orv::cImage* image = Orv::FindImage(gone);
        if (c.extended)
            for (const Orv::cImage* cell : *Orv::GetExtendedCharacterTable(image)) cells.insert(cell);
        else
            for (const Orv::cImage* cell : *Orv::GetBaseCharacterTable(image)) cells.insert(cell);
        cells.erase(nullptr);
        Engine::DeleteImage(gone);
        // Five slots: the two shown plus three spares.
        ASSERT_EQ(Text(id)->GetSlotCount(), 5u);
        for (uint32_t slot = 0; slot < 5; slot++)
            ASSERT_EQ(cells.count(Text(id)->GetSlotSprite(slot)->GetImage()), 0u) << "slot " << slot;

        // The spare slots come back into use with cells of the font now in force.
        Engine::SetTextSize(id, 30);
        // The longer string at size 30 brings all five slots back into use.
        Engine::SetTextString(id, longer);
        const Orv::cImage* expected = c.toOther    ? Orv::FindImage(other)
                                      : c.extended ? Orv::GetDefaultExtendedFontImage()
                                                   : Orv::GetDefaultFontImage();
        for (uint32_t k = 0; k < 5; k++) EXPECT_EQ(Char(id, k)->GetImage()->GetRoot(), expected) << "character " << k;
        auto& draws = RenderFrame();
        ASSERT_FALSE(draws.empty());
        // The last draw holds the five characters, at 6 indices each.
        EXPECT_EQ(draws.back().count, 5 * 6);
        EXPECT_TRUE(TakeReportedLines().empty());

        Engine::DeleteText(id);
        Engine::DeleteImage(other);
    }
}

TEST_F(TextDrawTest, FontImagesWithNamedSubImagesTakeCellsByCode)
{
    WritePng("named.png", 64, 32, Solid(64, 32, {255, 255, 255, 255}));
    // Names are character codes, and there is no entry for 66.
    WriteBytes(Media() / "named subimages.txt", "32:0:0:8:16\n65:8:0:16:16\n128:24:0:16:8\n");
    uint32_t sheet = Engine::LoadImage("named.png");
    uint32_t id = Engine::CreateText("");
    Engine::SetTextFontImage(id, sheet);
    Engine::SetTextExtendedFontImage(id, sheet);
    Engine::SetTextSize(id, 16);
    // At size 16, a character's width follows its cell's shape at that height: a 16 x 16 cell
    // stays 16, 8 x 16 becomes 8, and 16 x 8 becomes 32.
    Engine::SetTextString(id, "AB\xE2\x82\xAC");
    EXPECT_FLOAT_EQ(Char(id, 0)->GetWidth(), 16); // "65"
    EXPECT_FLOAT_EQ(Char(id, 1)->GetWidth(), 8);  // no "66": the space's cell
    EXPECT_FLOAT_EQ(Char(id, 2)->GetWidth(), 32); // "128", 16 x 8
    EXPECT_EQ(Char(id, 1)->GetImage()->GetName(), "32");
}

TEST_F(TextDrawTest, GridCellsOfASubImageFontAreOffsetIntoItsTexture)
{
    WritePng("atlas.png", 256, 128, Solid(256, 128, {255, 255, 255, 255}));
    // The font sub image starts at 64, 32 and is 160 wide. Cut into 16 columns, each cell is 10
    // wide, which the u values below show.
    WriteBytes(Media() / "atlas subimages.txt", "font:64:32:160:60\n");
    uint32_t atlas = Engine::LoadImage("atlas.png");
    uint32_t font = Engine::LoadSubImage(atlas, "font");
    uint32_t id = Engine::CreateText("");
    Engine::SetTextFontImage(id, font);
    Engine::SetTextString(id, "!"); // code 33: the second cell of the first row
    Orv::cImage* cell = Char(id, 0)->GetImage();
    EXPECT_NEAR(cell->GetU1(), (64.0f + 10) / 256, 1e-6);
    EXPECT_NEAR(cell->GetV1(), 32.0f / 128, 1e-6);
    EXPECT_NEAR(cell->GetU2(), (64.0f + 20) / 256, 1e-6);
    // The cell draws from the atlas's own texture.
    EXPECT_EQ(RenderFrame()[0].texture, TextureOf(atlas));
}

TEST_F(TextDrawTest, PrintFillsTheFrontPassOnceAndFollowsTheVirtualWidth)
{
    Orv::cText* print = Orv::GetPrintText();
    ASSERT_NE(print, nullptr);
    // At the 1920 x 1080 virtual resolution, the print text is 64 units high, at depth 0 and fixed
    // to the screen.
    EXPECT_FLOAT_EQ(print->GetSize(), 64);
    EXPECT_EQ(print->GetDepth(), 0);
    EXPECT_TRUE(print->IsFixedToScreen());
    EXPECT_GE(print->GetSlotCount(), 100u);

    Engine::Print("Score");
    Engine::PrintC(12);
    // Print ends its line and PrintC does not, so 12 and -3 share the second line. The final
    // newline makes three lines.
    Engine::Print(-3);
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, BuiltinBaseTexture());
    EXPECT_EQ(print->GetString(), "Score\n12-3\n");
    EXPECT_EQ(print->GetLineCount(), 3);
    EXPECT_TRUE(RenderFrame().empty()); // the buffer was emptied

    // Halving the virtual resolution halves the default print size, from 64 to 32.
    Engine::SetVirtualResolution(960, 540);
    EXPECT_FLOAT_EQ(print->GetSize(), 32);
    // Once the size has been set by hand, it stays at 20 when the resolution changes.
    Engine::SetPrintSize(20);
    Engine::SetVirtualResolution(1920, 1080);
    EXPECT_FLOAT_EQ(print->GetSize(), 20);
}

TEST_F(TextDrawTest, BadFontImagesAndHugeStringsAreReportedAndDrawWhatTheyCan)
{
    uint32_t tiny = MakeImage("tiny.png", 1, 1, {255, 255, 255, 255});
    uint32_t id = Engine::CreateText("");
    // A 1 x 1 image is too small to cut a font grid from. It is reported, and nothing draws.
    Engine::SetTextFontImage(id, tiny);
    Engine::SetTextString(id, "abc");
    auto lines = TakeReportedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("too small"), std::string::npos) << lines[0];
    EXPECT_TRUE(RenderFrame().empty());

    uint32_t big = MakeText("");
    // A million characters is cut to kMaxCharacters, with a report.
    Engine::SetTextString(big, std::string(1000000, 'w').c_str());
    EXPECT_EQ(Engine::GetTextLength(big), static_cast<int>(Orv::cText::kMaxCharacters));
    lines = TakeReportedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("too long"), std::string::npos) << lines[0];
    Engine::SetTextString(big, "");
    EXPECT_FLOAT_EQ(Engine::GetTextTotalWidth(big), 0);
}

TEST_F(TextDrawTest, UnknownIdsGetTheEngineMessages)
{
    struct Case
    {
        void (*call)();
        const char* message;
    };
    // Each call's last error is compared. The default extended case prints 4294967295 as -1, while
    // the GetTextX case prints 4000000000 unsigned.
    const Case cases[] = {
        {[] { Engine::SetTextSize(77, 3); }, "Text 77 does not exist"},
        {[] { Engine::GetTextX(4000000000u); }, "Text 4000000000 does not exist"},
        {[] { Engine::SetTextDefaultFontImage(55); },
         "Failed to set text default font image - Image 55 does not exist"},
        {[] { Engine::SetTextDefaultExtendedFontImage(4294967295u); },
         "Failed to set text default extended font image - Image -1 does not exist"},
        {[] { Engine::SetTextFontImage(9, 0); }, "Failed to set text font image - Text 9 does not exist"},
        {[] { Engine::SetTextExtendedFontImage(9, 0); },
         "Failed to set text extended font image - Text 9 does not exist"},
        {[] { Engine::SetTextFont(9, 0); }, "Failed to set text font - Text 9 does not exist"},
        {[] { Engine::SetTextCharColor(9, 0, 1, 2, 3, 4); }, "Text 9 does not exist"},
    };
    for (const Case& c : cases)
    {
        c.call();
        EXPECT_EQ(LastError(), c.message);
    }
    uint32_t id = Engine::CreateText("x");
    Engine::SetTextFontImage(id, 55);
    EXPECT_EQ(LastError(), "Failed to set text font image - Image 55 does not exist");
    Engine::SetTextExtendedFontImage(id, 55);
    EXPECT_EQ(LastError(), "Failed to set text extended font image - Image 55 does not exist");
    Engine::SetTextFont(id, 3);
    EXPECT_EQ(LastError(), "Failed to set text font - Font 3 does not exist");
    // Creating a text over an existing id is refused.
    Engine::CreateText(id, "again");
    EXPECT_EQ(LastError(), "Failed to add text " + std::to_string(id) + " - ID already exists");
    // An unknown id reads 0.
    EXPECT_EQ(Engine::GetTextX(123), 0);
}

TEST_F(TextDrawTest, TrueTypeTextsSnapTheirSizeAndDrawFromGlyphPages)
{
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    uint32_t font = Engine::LoadFont((std::string("raw:") + kDejaVu).c_str());
    ASSERT_NE(font, 0u);
    uint32_t id = Engine::CreateText("");
    Engine::SetTextSize(id, 30.4f);
    // Once the TrueType font is set, 30.4 snaps to 30 whole device pixels.
    Engine::SetTextFont(id, font);
    EXPECT_FLOAT_EQ(Engine::GetTextSize(id), 30); // one virtual unit is one device pixel here
    Engine::SetTextString(id, "Hi \xE2\x82\xAC");
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 1u);      // every glyph on one page
    EXPECT_EQ(draws[0].count, 3 * 6); // the space has no pixels
    // The font shader is used when the defaults provide one, otherwise texColor.
    EXPECT_EQ(draws[0].shader,
              Orv::GetDefaultShaders().font ? Orv::GetDefaultShaders().font : Orv::GetDefaultShaders().texColor);
    float width = Engine::GetTextTotalWidth(id);
    EXPECT_GT(width, 30);

    // A tab is four spaces wide; bold glyphs are wider.
    Engine::SetTextString(id, " ");
    float space = Engine::GetTextTotalWidth(id);
    Engine::SetTextString(id, "\t");
    EXPECT_NEAR(Engine::GetTextTotalWidth(id), 4 * space, 1e-3);
    Engine::SetTextString(id, "Hi \xE2\x82\xAC");
    Orv::cImage* plain = Char(id, 0)->GetImage();
    // Bold swaps the glyph image and widens the text.
    Engine::SetTextBold(id, 1);
    EXPECT_NE(Char(id, 0)->GetImage(), plain);
    EXPECT_GT(Engine::GetTextTotalWidth(id), width);

    // Back to the font images; deleting the font leaves its texts on them too.
    Engine::SetTextFontImage(id, 0);
    EXPECT_EQ(RenderFrame()[0].texture, Orv::GetDefaultExtendedFontImage()->GetTexture());
    uint32_t other = Engine::CreateText("abc");
    Engine::SetTextFont(other, font);
    // After DeleteFont, the other text has no font, and a frame is still drawn with it.
    Engine::DeleteFont(font);
    EXPECT_EQ(Text(other)->GetFont(), nullptr);
    RenderFrame();
}

TEST_F(TextDrawTest, TrueTypeSizesRoundToDevicePixelsAndFollowTheDisplay)
{
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Engine::SetVirtualResolution(960, 540); // two device pixels a unit
    uint32_t id = Engine::CreateText("ab");
    Engine::SetTextSize(id, 10.3f);
    Engine::SetTextFont(id, 0); // the default TrueType font
    // At two device pixels a unit, 10.3 is 20.6 pixels, which rounds to 21 pixels, or 10.5 units.
    EXPECT_FLOAT_EQ(Engine::GetTextSize(id), 10.5f);
    Engine::SetTextPosition(id, 10.3f, 0.2f); // moves snap to whole device pixels
    // 10.3 becomes 21 pixels, or 10.5 units. 0.2 becomes 0.4 pixels, which rounds to 0.
    EXPECT_FLOAT_EQ(Text(id)->GetLayoutX(), 10.5f);
    EXPECT_FLOAT_EQ(Text(id)->GetLayoutY(), 0);
    // The given position is kept for reading back; only the layout snaps.
    EXPECT_FLOAT_EQ(Engine::GetTextX(id), 10.3f);

    Engine::SetVirtualResolution(1920, 1080);
    RenderFrame();
    // At one pixel a unit, the size is snapped again at the next draw, giving 10.
    EXPECT_FLOAT_EQ(Engine::GetTextSize(id), 10);
    Engine::SetTextSize(id, -4); // nothing to draw, nothing to break
    EXPECT_FLOAT_EQ(Engine::GetTextSize(id), 0);
    RenderFrame();
    EXPECT_TRUE(TakeReportedLines().empty());
}

// Found by fuzzing: a size whose pixel count passed an int wrapped to an unrelated small one.
TEST_F(TextDrawTest, HugeTrueTypeSizesStayHugeAndDrawFromTheLargestGlyphSet)
{
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    uint32_t id = Engine::CreateText("ab");
    Engine::SetTextFont(id, 0);
    const float largest = static_cast<float>(Orv::cFont::kMaxTextPixels); // one unit is one pixel here
    for (float size : {3e9f, 1e30f, std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(size);
        Engine::SetTextSize(id, size);
        // Every oversized request is held at kMaxTextPixels, and glyphs come from the largest set,
        // scaled by kMaxTextPixels / kMaxSetPixels.
        EXPECT_FLOAT_EQ(Engine::GetTextSize(id), largest);
        EXPECT_FLOAT_EQ(Text(id)->GetGlyphScale(), largest / Orv::cFont::kMaxSetPixels);
        // A width of more than half the size shows the size stayed huge instead of wrapping to a
        // small one.
        EXPECT_GT(Engine::GetTextTotalWidth(id), largest / 2);
        RenderFrame();
    }
    EXPECT_TRUE(TakeReportedLines().empty());
}

TEST_F(TextDrawTest, TrueTypeFilesThatAreNotFontsAreRefused)
{
    WriteBytes(Media() / "fake.ttf", "this is not a font at all");
    // Text that is not a font and a missing file are refused with different messages.
    EXPECT_EQ(Engine::LoadFont("fake.ttf"), 0u);
    EXPECT_EQ(LastError(), "Failed to load font fake.ttf - it is not a TrueType font");
    EXPECT_EQ(Engine::LoadFont("missing.ttf"), 0u);
    EXPECT_EQ(LastError(), "Failed to load font missing.ttf - the file could not be opened");
}

TEST_F(TextDrawTest, NewDefaultFontsSwitchThePrintTextAndLaterTexts)
{
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    uint32_t before = Engine::CreateText("a");
    // The switch affects the print text and texts created afterwards. The earlier text keeps no
    // font.
    Engine::UseNewDefaultFonts(1);
    EXPECT_NE(Orv::GetPrintText()->GetFont(), nullptr);
    uint32_t after = Engine::CreateText("a");
    EXPECT_NE(Text(after)->GetFont(), nullptr);
    EXPECT_EQ(Text(before)->GetFont(), nullptr);
    Engine::Print("glyphs");
    EXPECT_FALSE(RenderFrame().empty());
    // Switching back resets only the print text; the later text keeps its font.
    Engine::UseNewDefaultFonts(0);
    EXPECT_EQ(Orv::GetPrintText()->GetFont(), nullptr);
    EXPECT_NE(Text(after)->GetFont(), nullptr);
}

} // namespace
