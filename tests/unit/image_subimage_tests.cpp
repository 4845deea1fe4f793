// Sub-images: side-file parsing, the corpus atlases, clipping, LoadSubImage and deletion order.
#include "image_fixture.h"

using namespace Orv;
using Orv::Engine;

namespace
{

// Hands a fixed list of strings to the line readers one at a time, so the side-file and atlas
// parsers can be driven without any file on disk.
class StringLines : public LineSource
{
public:
    // The list is moved in. Each line's c_str() stays valid while this object lives, because
    // m_Lines keeps owning the strings.
    explicit StringLines(std::vector<std::string> lines) : m_Lines(std::move(lines)) {}
    bool NextLine(cString& line) override
    {
        // Once every line has been handed out, this and every later call return false. An empty
        // list ends on the first call.
        if (m_iNext >= m_Lines.size()) return false;
        line.SetStr(m_Lines[m_iNext++].c_str());
        return true;
    }

private:
    std::vector<std::string> m_Lines;
    // Index of the next line to hand out; it only grows.
    size_t m_iNext = 0;
};

// A comparable, printable copy of an entry's name and rectangle, so EXPECT_EQ can compare whole
// lists of entries and show the mismatch.
struct Rect
{
    std::string name;
    float x, y, width, height;
    // The defaulted comparison compares the floats exactly. Expected values must therefore be the
    // exact floats the parser produces, such as 1.5, 2.25 or 1e28f.
    bool operator==(const Rect&) const = default;
};

// gtest uses this to print a Rect in failure messages, in the same name:x:y:width:height layout as
// a side-file line.
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << r.name << ":" << r.x << ":" << r.y << ":" << r.width << ":" << r.height;
}

// Keeps the order of the entries, so tests also check the order in which the readers add them.
std::vector<Rect> Rects(const std::vector<SubImageEntry>& entries)
{
    std::vector<Rect> rects;
    for (const SubImageEntry& e : entries) rects.push_back({e.name.GetStr(), e.x, e.y, e.width, e.height});
    return rects;
}

} // namespace

// Each case is one side-file line, whether the parser accepts it, and, if accepted, the rectangle
// it must yield.
TEST(SubImageLines, FieldsAndSeparators)
{
    struct Case
    {
        std::string line;
        bool accepted;
        Rect expected;
    };
    // The name limit sits between these two: 1023 characters are accepted and 1024 are refused.
    const std::string longName(1023, 'n'), tooLongName(1024, 'n');
    // longNumber is "1" followed by 28 zeros, 29 characters, and is accepted; the 30-character
    // tooLongNumber is refused.
    const std::string longNumber = "1" + std::string(28, '0'), tooLongNumber = "1" + std::string(29, '0');
    const Case cases[] = {
        {"ship:1:2:30:40", true, {"ship", 1, 2, 30, 40}},
        {"ship:1.5:2.25:3:4\r", true, {"ship", 1.5f, 2.25f, 3, 4}},
        {":0:0:1:1", true, {"", 0, 0, 1, 1}},
        {"odd:x:2:3:4", true, {"odd", 0, 2, 3, 4}}, // numbers read as floats: garbage reads as 0
        {"ship:1:2:3", false, {}},                  // three separators
        {"ship:1:2:3:4:5", false, {}},              // five separators
        {"", false, {}},
        {longName + ":1:2:3:4", true, {longName, 1, 2, 3, 4}},
        {tooLongName + ":1:2:3:4", false, {}},
        {"n:" + longNumber + ":2:3:4", true, {"n", 1e28f, 2, 3, 4}},
        {"n:1:2:3:" + tooLongNumber, false, {}},
    };
    // On a refused line the entry's contents are not checked, only the return value.
    for (const Case& c : cases)
    {
        SubImageEntry entry;
        // Only the first 40 characters of the line go into the failure message, to keep the
        // 1000-plus-character names out of it.
        ASSERT_EQ(ParseSubImageLine(c.line.c_str(), entry), c.accepted) << c.line.substr(0, 40);
        if (c.accepted)
        {
            EXPECT_EQ(Rects({entry})[0], c.expected);
        }
    }
}

// "broken" has no separators and "b:5:6:7:8:9" has five. Both are dropped, and the readable lines
// on either side stay in file order.
TEST(SubImageLines, MalformedLinesAreSkipped)
{
    StringLines lines({"a:1:2:3:4", "broken", "b:5:6:7:8:9", "c:0:0:1:1"});
    std::vector<SubImageEntry> entries;
    ReadSubImageLines(lines, entries);
    EXPECT_EQ(Rects(entries), (std::vector<Rect>{{"a", 1, 2, 3, 4}, {"c", 0, 0, 1, 1}}));
}

// Parse always passes the name "test.atlas", which is the name the reported messages below must
// carry.
class AtlasTest : public ImageFixture
{
protected:
    std::vector<SubImageEntry> Parse(std::vector<std::string> text)
    {
        StringLines lines(std::move(text));
        std::vector<SubImageEntry> entries;
        ReadAtlasLines(lines, "test.atlas", entries);
        return entries;
    }
};

// A size becomes a sub-image's pixel size and then a sprite's frame count, so a rectangle
// without area (or with no number for a size) must not get into the table.
TEST_F(AtlasTest, RectanglesWithoutAreaAreRefusedByBothReaders)
{
    Start();
    struct Case
    {
        const char* width;
        const char* height;
    };
    const Case cases[] = {
        {"-16", "16"}, {"16", "-16"}, {"0", "16"},   {"16", "0"},    {"-0", "16"},
        {"nan", "16"}, {"16", "NAN"}, {"inf", "16"}, {"16", "-inf"}, {"16", "1e39"}, // 1e39 reads as infinity
    };
    // Each bad width and height pair goes through both readers: the side-file reader first, then
    // the atlas reader.
    for (const Case& c : cases)
    {
        // For example "-16" and "16" give "-16:16", so the side-file line becomes
        // "neg:32:0:-16:16".
        const std::string size = std::string(c.width) + ":" + c.height;
        // A bad line is skipped like any malformed line: quietly, the lines around it kept.
        StringLines lines({"a:0:0:8:8", "neg:32:0:" + size, "b:8:0:8:8"});
        std::vector<SubImageEntry> entries;
        ReadSubImageLines(lines, entries);
        EXPECT_EQ(Rects(entries), (std::vector<Rect>{{"a", 0, 0, 8, 8}, {"b", 8, 0, 8, 8}})) << size;

        // An atlas stops at it, as at any region it cannot read, keeping the regions before.
        entries = Parse({"",
                         "p.png",
                         "size: 64,64",
                         "format: A",
                         "filter: L",
                         "repeat: none",
                         "a",
                         "r",
                         "xy: 0, 0",
                         "size: 8, 8",
                         "o",
                         "o",
                         "i",
                         "neg",
                         "r",
                         "xy: 32, 0",
                         std::string("size: ") + c.width + ", " + c.height,
                         "o",
                         "o",
                         "i",
                         "b",
                         "r",
                         "xy: 8, 0",
                         "size: 8, 8",
                         "o",
                         "o",
                         "i"});
        // Unlike the side-file reader, the atlas reader also drops "b", the region after the bad
        // one.
        EXPECT_EQ(Rects(entries), (std::vector<Rect>{{"a", 0, 0, 8, 8}})) << size;
        // Every bad size yields exactly one format message and no other reported line.
        EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Unrecognised .atlas file format: test.atlas"}) << size;
    }
}

TEST_F(AtlasTest, RegionsAfterThePageHeader)
{
    Start();
    // The name "  ship \t" and the value "20,30 " carry surrounding blanks that must not reach the
    // result. "rock" ends right after its size line and is still taken.
    auto entries = Parse({"", "page.png", "size: 64,64", "format: RGBA8888", "filter: Linear,Linear", "repeat: none",
                          "  ship \t", "  rotate: false", "  xy: 2, 3", "  size: 10, 12", "  orig: 10, 12",
                          "  offset: 0, 0", "  index: -1", "rock", "  rotate: false", "  xy: 20,30 ", "  size: 5,6"});
    // Only the xy and size lines set the rectangle; the orig, offset and index lines do not change
    // it.
    EXPECT_EQ(Rects(entries), (std::vector<Rect>{{"ship", 2, 3, 10, 12}, {"rock", 20, 30, 5, 6}}));
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});

    // A blank line with more after it starts a second page: refused, the first page's regions kept.
    entries = Parse({"", "p.png", "size: 8,8", "format: A", "filter: L", "repeat: none", "a", "r", "xy: 1, 1",
                     "size: 2, 2", "o", "o", "i", "", "p2.png", "size: 8,8"});
    EXPECT_EQ(Rects(entries), (std::vector<Rect>{{"a", 1, 1, 2, 2}}));
    EXPECT_EQ(
        TakeReportedLines(),
        std::vector<std::string>{"Orv does not support multiple textures inside a single .atlas file: test.atlas"});

    // A blank line that ends the file is nothing.
    entries = Parse({"", "p.png", "size: 8,8", "format: A", "filter: L", "repeat: none", "a", "r", "xy: 1, 1",
                     "size: 2, 2", "o", "o", "i", ""});
    // Only "a" is read, and no message is reported for the trailing blank line.
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});
}

TEST_F(AtlasTest, UnknownLayoutsStopWithoutInventingRegions)
{
    Start();
    // No "repeat: " line after the header.
    EXPECT_TRUE(Parse({"a", "b", "c"}).empty());
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Unrecognised .atlas file format: test.atlas"});

    // A region whose lines are not rotation, position and size (extra per-region lines) stops
    // the reading rather than taking "split:" numbers for a position.
    auto entries = Parse({"", "p.png", "size: 8,8", "format: A", "filter: L", "repeat: none", "a", "r", "xy: 1, 1",
                          "size: 2, 2", "o", "o", "i", "b", "r", "split: 1, 2, 3, 4", "xy: 5, 5"});
    // Region "a", complete before the unreadable region, is kept.
    EXPECT_EQ(Rects(entries), (std::vector<Rect>{{"a", 1, 1, 2, 2}}));
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Unrecognised .atlas file format: test.atlas"});

    // A region cut short by the end of the file is not added.
    entries = Parse({"", "p.png", "size: 8,8", "format: A", "filter: L", "repeat: none", "a", "r", "xy: 1, 1"});
    // Region "a" stops after its xy line, so it has no size and is not added; the same format
    // message is reported.
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Unrecognised .atlas file format: test.atlas"});
}

// Each corpus atlas is copied next to a solid square PNG that has the same stem and the page's
// size. Loading that picture must then read the atlas as its side file.
TEST_F(AtlasTest, CorpusAtlasesBesideAPagePicture)
{
    StartOnNullRenderer();
    struct Case
    {
        const char* file;
        uint32_t pageSize;
        size_t regions;
        const char* message; // the stop, if any
    };
    // The reader takes a six-line page header (blank, name, size, format, filter, repeat) and
    // five lines per region. Older headers without a size line, per-region split lines and the
    // newer bounds format are not that layout.
    const Case cases[] = {
        {"packed.atlas", 128, 45, nullptr},
        {"yoba.atlas", 2048, 1, "Orv does not support multiple textures inside a single .atlas file: yoba.atlas"},
        {"pack.atlas", 256, 0, "Unrecognised .atlas file format: pack.atlas"},
        {"uiskin.atlas", 256, 0, "Unrecognised .atlas file format: uiskin.atlas"},
        {"testAtlas.atlas", 256, 0, "Unrecognised .atlas file format: testAtlas.atlas"},
    };
    for (const Case& c : cases)
    {
        // For example "packed.atlas" gives the stem "packed", so the picture written is
        // "packed.png".
        std::string stem = std::filesystem::path(c.file).stem().string();
        // copy_file with default options fails if the target already exists, so every case needs a
        // distinct file name.
        std::filesystem::copy_file(std::filesystem::path(BRIGHTLOOM_CORPUS_DIR) / "atlas" / c.file, Media() / c.file);
        WritePng(stem + ".png", c.pageSize, c.pageSize, Solid(c.pageSize, c.pageSize, {5, 6, 7, 255}));
        cImage* page = Image(Engine::LoadImage((stem + ".png").c_str()));
        ASSERT_NE(page, nullptr) << c.file;
        // The number of sub-images is counted by walking the range that GetSubImages returns.
        size_t count = static_cast<size_t>(std::distance(page->GetSubImages().begin(), page->GetSubImages().end()));
        EXPECT_EQ(count, c.regions) << c.file;
        std::vector<std::string> expected;
        if (c.message) expected.push_back(c.message);
        EXPECT_EQ(TakeReportedLines(), expected) << c.file;
        // Every region that was read must have a name and a positive width, and must lie inside
        // its page.
        for (const SubImageEntry& entry : page->GetSubImages())
        {
            EXPECT_FALSE(entry.name.IsEmpty()) << c.file;
            EXPECT_GT(entry.width, 0) << c.file;
            EXPECT_LE(entry.x + entry.width, static_cast<float>(c.pageSize)) << c.file;
            EXPECT_LE(entry.y + entry.height, static_cast<float>(c.pageSize)) << c.file;
        }
    }

    // Repeated names are animation frames: the lookup finds the one read last (newest first).
    cImage* packed = Image(Engine::LoadImage("packed.png"));
    const SubImageEntry* first = packed->FindSubImage("ts1");
    ASSERT_NE(first, nullptr);
    // Only the size 16 x 16 is fixed here. The position is taken from the entry found, since which
    // frame comes first depends on the order of reading.
    EXPECT_EQ(Rects({*first})[0], (Rect{"ts1", first->x, first->y, 16, 16}));
    cImage* yoba = Image(Engine::LoadImage("yoba.png"));
    const SubImageEntry* only = yoba->FindSubImage("dovolnyyoba");
    ASSERT_NE(only, nullptr);
    // The region ends at 2 + 1959 = 1961, which stays inside the 2048 page.
    EXPECT_EQ(Rects({*only})[0], (Rect{"dovolnyyoba", 2, 2, 1959, 1959}));
}

class SubImageTest : public ImageFixture
{
};

TEST_F(SubImageTest, SideFileRectanglesAreScaledAndCutAtThePictureEdge)
{
    StartOnNullRenderer();
    WritePng("sheet.png", 64, 32, Solid(64, 32, {1, 2, 3, 255}));
    // The side file is named after the picture's stem plus " subimages.txt". The first line ends
    // in CRLF and the last line, "bad line", is dropped.
    WriteBytes(Media() / "sheet subimages.txt",
               "inside:8:4:16:8\r\npast right:50:0:30:10\npast bottom:0:20:8:40\nleft of zero:-5:-3:10:10\n"
               "beyond:100:100:5:5\nbad line\n");
    cImage* sheet = Image(Engine::LoadImage("sheet.png"));
    std::vector<Rect> rects;
    for (const SubImageEntry& e : sheet->GetSubImages())
        rects.push_back({e.name.GetStr(), e.x, e.y, e.width, e.height});
    // Newest first.
    EXPECT_EQ(rects, (std::vector<Rect>{{"beyond", 64, 32, 0, 0},
                                        {"left of zero", 0, 0, 10, 10},
                                        {"past bottom", 0, 20, 8, 12},
                                        {"past right", 50, 0, 14, 10},
                                        {"inside", 8, 4, 16, 8}}));
    // Neither the CRLF line nor the malformed line reports anything.
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});

    // The " subimages.txt" file wins over an ".atlas" file beside the same picture.
    WriteBytes(Media() / "sheet.atlas", "garbage\n");
    Engine::LoadImage("sheet.png");
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});
}

TEST_F(SubImageTest, APaddedPictureCutsRectanglesAtItsOwnEdgeNotTheTexture)
{
    // With non-power-of-two textures refused, 37 x 21 gets padded up to 64 x 32.
    StartOnNullRenderer(4096, false);
    // 37 x 21 is padded into 64 x 32 at (13, 5); the margin repeats the picture's edge pixels,
    // which a sub-image must never show.
    WritePng("sheet.png", 37, 21, Solid(37, 21, {1, 2, 3, 255}));
    struct Case
    {
        const char* sideFile;
        const char* text;
    };
    // The same two rectangles, once in the side-file format and once in the atlas format.
    const Case cases[] = {
        {"sheet subimages.txt", "past:30:15:20:20\nfar:40:30:5:5\n"},
        {"sheet.atlas", "\nsheet.png\nsize: 37,21\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                        "past\n  rotate: false\n  xy: 30, 15\n  size: 20, 20\n  orig: 20, 20\n  offset: 0, 0\n"
                        "  index: -1\nfar\n  rotate: false\n  xy: 40, 30\n  size: 5, 5\n  orig: 5, 5\n"
                        "  offset: 0, 0\n  index: -1\n"},
    };
    struct Expected
    {
        const char* name;
        Rect rect;
        int width, height;
    };
    // "past": 30 + 20 is cut at the picture's width of 37, leaving 7, and 15 + 20 is cut at its
    // height of 21, leaving 6. The texture's 64 x 32 is not the limit.
    const Expected expected[] = {
        {"past", {"past", 30, 15, 7, 6}, 7, 6},
        {"far", {"far", 37, 21, 0, 0}, 0, 0}, // placed past the picture: nothing left of it
    };
    for (const Case& c : cases)
    {
        // Both side files are removed so only this case's file is beside the picture. remove
        // returns false, without throwing, when the file is absent.
        std::filesystem::remove(Media() / "sheet subimages.txt");
        std::filesystem::remove(Media() / "sheet.atlas");
        WriteBytes(Media() / c.sideFile, c.text);
        uint32_t sheet = Engine::LoadImage("sheet.png");
        cImage* root = Image(sheet);
        ASSERT_NE(root, nullptr) << c.sideFile;
        ASSERT_TRUE(root->IsPadded());
        EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{}) << c.sideFile;
        for (const Expected& e : expected)
        {
            const SubImageEntry* entry = root->FindSubImage(e.name);
            ASSERT_NE(entry, nullptr) << c.sideFile << " " << e.name;
            EXPECT_EQ(Rects({*entry})[0], e.rect) << c.sideFile;
            cImage* part = Image(Engine::LoadSubImage(sheet, e.name));
            ASSERT_NE(part, nullptr) << c.sideFile << " " << e.name;
            EXPECT_EQ(part->GetWidth(), e.width) << c.sideFile << " " << e.name;
            EXPECT_EQ(part->GetHeight(), e.height) << c.sideFile << " " << e.name;
            // The UVs must stay inside the picture's own area of the texture: u from 13/64 to (13
            // + 37)/64 = 50/64, and v from 5/32 to (5 + 21)/32 = 26/32.
            EXPECT_GE(part->GetU1(), 13.0f / 64) << c.sideFile << " " << e.name;
            EXPECT_GE(part->GetV1(), 5.0f / 32) << c.sideFile << " " << e.name;
            EXPECT_LE(part->GetU2(), 50.0f / 64) << c.sideFile << " " << e.name;
            EXPECT_LE(part->GetV2(), 26.0f / 32) << c.sideFile << " " << e.name;
        }
        // Each case ends by deleting the sheet before the next case loads it again with a
        // different side file.
        Engine::DeleteImage(sheet);
    }
}

TEST_F(SubImageTest, SubImagesUseTheirRectangleOfTheRootTexture)
{
    // With non-power-of-two textures refused, 100 x 50 is padded into 128 x 64.
    StartOnNullRenderer(4096, false);
    // 100 x 50 is padded into 128 x 64 at (14, 7): sub-image UVs add the picture's offset.
    WritePng("sheet.png", 100, 50, Solid(100, 50, {1, 2, 3, 255}));
    WriteBytes(Media() / "sheet subimages.txt", "cell:10:20:30.5:16\n");
    uint32_t sheet = Engine::LoadImage("sheet.png");
    uint32_t cell = Engine::LoadSubImage(sheet, "cell");
    cImage* image = Image(cell);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetParent(), Image(sheet));
    EXPECT_EQ(image->GetName(), "cell");
    // For example U1 = (10 + 14)/128, U2 = (10 + 30.5 + 14)/128, and V2 = (20 + 16 + 7)/64.
    EXPECT_FLOAT_EQ(image->GetU1(), 10.0f / 128 + 14.0f / 128);
    EXPECT_FLOAT_EQ(image->GetV1(), 20.0f / 64 + 7.0f / 64);
    EXPECT_FLOAT_EQ(image->GetU2(), 40.5f / 128 + 14.0f / 128);
    EXPECT_FLOAT_EQ(image->GetV2(), 36.0f / 64 + 7.0f / 64);
    // The fractional width 30.5 gives a width of 30 and a texture width of 30.
    EXPECT_EQ(image->GetWidth(), 30);
    EXPECT_EQ(image->GetHeight(), 16);
    EXPECT_EQ(image->GetTextureWidth(), 30u);
    EXPECT_TRUE(image->GetTextureFlags() & TextureFlags::kUVBounds);
    EXPECT_EQ(image->GetTexture(), Image(sheet)->GetTexture());
    const float* bounds = image->GetUVBounds().GetValues();
    // bounds[0] is the width share 30.5/128, and bounds[2] equals U1, 24/128.
    EXPECT_FLOAT_EQ(bounds[0], 30.5f / 128);
    EXPECT_FLOAT_EQ(bounds[2], 24.0f / 128);

    // Loading from a sub-image reports two lines for this one call. The next call, for the missing
    // name "nothing", reports one line.
    Engine::LoadSubImage(cell, "cell");
    Engine::LoadSubImage(sheet, "nothing");
    EXPECT_EQ(TakeReportedLines(),
              (std::vector<std::string>{"Error loading sub image - Cannot load sub images from other sub images ",
                                        "Error loading sub image - Parent image does not contain sub image cell",
                                        "Error loading sub image - Parent image does not contain sub image nothing"}));
    // This three-argument form targets an image that already holds "cell", so it is refused with
    // the message below.
    Engine::LoadSubImage(cell, sheet, "cell");
    EXPECT_EQ(
        TakeReportedLines(),
        std::vector<std::string>{"Failed to load sub image cell into image id 100002 - image already added with cell"});
}

TEST_F(SubImageTest, AlphaMaskOfASubImageIsItsPartOfTheRoot)
{
    StartOnNullRenderer(4096, false);
    Pixels pixels = Solid(20, 10, {9, 9, 9, 255});
    // Index (5 * 20 + 12) * 4 + 3 = 451 is the alpha byte of pixel (12, 5).
    pixels[(5 * 20 + 12) * 4 + 3] = 0; // one transparent pixel at (12, 5)
    WritePng("mask.png", 20, 10, pixels);
    WriteBytes(Media() / "mask subimages.txt", "part:10:4:6:4\n");
    uint32_t root = Engine::LoadImage("mask.png");
    cImage* part = Image(Engine::LoadSubImage(root, "part"));
    // The root's mask bit is clear at the transparent pixel and set at its opaque neighbour.
    EXPECT_FALSE(Image(root)->GetAlphaMaskBit(12, 5));
    EXPECT_TRUE(Image(root)->GetAlphaMaskBit(11, 5));
    // The part starts at (10, 4), so the root's pixel (12, 5) is the part's pixel (2, 1).
    EXPECT_FALSE(part->GetAlphaMaskBit(2, 1));
    EXPECT_TRUE(part->GetAlphaMaskBit(1, 1));
    // The part contains the transparent pixel, so it reports transparency.
    EXPECT_TRUE(part->HasTransparency());
}

TEST_F(SubImageTest, DeletingARootDeletesItsSubImagesAndASubImageLeavesItsRoot)
{
    StartOnNullRenderer();
    WritePng("sheet.png", 32, 32, Solid(32, 32, {1, 2, 3, 255}));
    WriteBytes(Media() / "sheet subimages.txt", "a:0:0:8:8\nb:8:0:8:8\n");
    uint32_t sheet = Engine::LoadImage("sheet.png");
    uint32_t a = Engine::LoadSubImage(sheet, "a");
    uint32_t b = Engine::LoadSubImage(sheet, "b");
    // This image is loaded through the object itself rather than through Engine. It still counts
    // among the root's derived images, making three in all.
    auto* unnamed = new cImage(); // engine-made, without an id (a font cell)
    ASSERT_TRUE(unnamed->LoadSubImage(Image(sheet), "a"));
    EXPECT_EQ(Image(sheet)->GetDerivedImages().size(), 3u);

    // Deleting a sub-image removes it from the root's derived list and leaves the root in place.
    Engine::DeleteImage(a);
    EXPECT_EQ(Image(sheet)->GetDerivedImages().size(), 2u);
    EXPECT_EQ(Engine::GetImageExists(sheet), 1);

    // Deleting the root also removes "b", which the test never deleted itself.
    Engine::DeleteImage(sheet);
    EXPECT_EQ(Engine::GetImageExists(sheet), 0);
    EXPECT_EQ(Engine::GetImageExists(b), 0);
    // None of these deletions reports anything.
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});
    // The unnamed cell went with its root; AddressSanitizer would see it otherwise.
}
