// The image family on a NullRenderer: sizing for the device, padding, messages, defaults,
// filters, built-in pictures and the GIF frame step.
#include "common/source/images/builtin/builtin_images.h"
#include "image_fixture.h"
#include "tests/support/gif_fixtures.h"
#include "tests/support/jpeg_fixtures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

using namespace Orv;
using Orv::Engine;

namespace
{

// Copies the four UV bound floats into a vector so one EXPECT_EQ can compare a whole set. Exactly
// four values are read from the pointer that GetValues returns.
std::vector<float> Bounds(cImage* image)
{
    const float* values = image->GetUVBounds().GetValues();
    return std::vector<float>(values, values + 4);
}

} // namespace

// An empty subclass, so the TEST_F cases below share ImageFixture's setup, its helpers (Image,
// Texture, WritePng, TakeReportedLines, At) and its m_pRenderer.
class ImageTest : public ImageFixture
{
};

TEST_F(ImageTest, PictureIsCentredInAPowerOfTwoTextureWithEdgeRepeatingMargins)
{
    // With false the device takes only power-of-two sizes, as the padding checked below shows. The
    // next test passes true and a 100-pixel width stays as it is. 4096 is the largest side, as the
    // size tests further down show.
    StartOnNullRenderer(4096, false);
    const std::array<uint8_t, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        white{255, 255, 255, 255}, grey{128, 128, 128, 255};
    Pixels pixels = Solid(100, 50, grey);
    // put writes one RGBA pixel into the row-major buffer, which is 100 pixels wide, at byte
    // offset (y * 100 + x) * 4. For example, (99, 49) starts at byte 19796.
    auto put = [&](uint32_t x, uint32_t y, std::array<uint8_t, 4> c)
    { std::copy(c.begin(), c.end(), pixels.begin() + static_cast<long>((y * 100 + x) * 4)); };
    // Each corner gets its own colour, so the texture checks can tell where the picture was placed
    // and which edge each margin copies.
    put(0, 0, red), put(99, 0, green), put(0, 49, blue), put(99, 49, white);
    WritePng("wide.png", 100, 50, pixels);

    cImage* image = Image(Engine::LoadImage("wide.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 100);
    EXPECT_EQ(image->GetHeight(), 50);
    // Each side is rounded up to the next power of two: 100 becomes 128 and 50 becomes 64.
    EXPECT_EQ(image->GetTextureWidth(), 128u);
    EXPECT_EQ(image->GetTextureHeight(), 64u);
    EXPECT_TRUE(image->IsPadded());
    // The picture is centred. The left margin is (128 - 100) / 2 = 14 texels and the top margin is
    // (64 - 50) / 2 = 7, giving U1 = 14/128 and V1 = 7/64. U2 and V2 add the picture's size: 14 +
    // 100 = 114 and 7 + 50 = 57.
    EXPECT_FLOAT_EQ(image->GetU1(), 14.0f / 128);
    EXPECT_FLOAT_EQ(image->GetV1(), 7.0f / 64);
    EXPECT_FLOAT_EQ(image->GetU2(), 114.0f / 128);
    EXPECT_FLOAT_EQ(image->GetV2(), 57.0f / 64);
    // The bounds give the picture's share of the texture first (100/128, 50/64), then its offset
    // (14/128, 7/64). The kUVBounds flag marks the texture as needing them; the unpadded image
    // below has {1, 1, 0, 0} and no flag.
    EXPECT_EQ(Bounds(image), (std::vector<float>{100.0f / 128, 50.0f / 64, 14.0f / 128, 7.0f / 64}));
    EXPECT_TRUE(image->GetTextureFlags() & TextureFlags::kUVBounds);

    Pixels texture = Texture(image);
    ASSERT_EQ(texture.size(), 128u * 64 * 4);
    auto rgba = [](std::array<uint8_t, 4> c) { return Pixels(c.begin(), c.end()); };
    struct Case
    {
        uint32_t x, y;
        std::array<uint8_t, 4> expected;
    };
    // The picture's last column is 14 + 99 = 113 and its last row is 7 + 49 = 56. Margin texels
    // copy the nearest edge texel, so the texture's corners repeat the picture's corners. (13, 7),
    // left of red, is red; (114, 57), below-right of white, is white.
    const Case cases[] = {
        {14, 7, red},  {113, 7, green}, {14, 56, blue},   {113, 56, white}, // the picture's corners
        {0, 0, red},   {127, 0, green}, {0, 63, blue},    {127, 63, white}, // the texture's corners
        {0, 30, grey}, {60, 0, grey},   {127, 30, grey},  {60, 63, grey},   // edges repeat their row or column
        {13, 7, red},  {14, 6, red},    {114, 57, white},
    };
    // At returns the four bytes of texel (x, y) in a texture of the given width. The streamed
    // coordinates identify a failing case.
    for (const Case& c : cases) EXPECT_EQ(At(texture, 128, c.x, c.y), rgba(c.expected)) << c.x << "," << c.y;

    // A picture already a power of two in size is used as it is.
    WritePng("exact.png", 128, 64, Solid(128, 64, grey));
    cImage* exact = Image(Engine::LoadImage("exact.png"));
    EXPECT_FALSE(exact->IsPadded());
    EXPECT_EQ(exact->GetTextureWidth(), 128u);
    EXPECT_EQ(exact->GetTextureHeight(), 64u);
    // With no margin the UVs span the whole texture, so U1 and V1 are 0 and U2 and V2 are 1.
    EXPECT_EQ(std::vector<float>({exact->GetU1(), exact->GetV1(), exact->GetU2(), exact->GetV2()}),
              (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(Bounds(exact), (std::vector<float>{1, 1, 0, 0}));
    EXPECT_FALSE(exact->GetTextureFlags() & TextureFlags::kUVBounds);
}

TEST_F(ImageTest, NonPowerOfTwoDevicesPadOnlyForMipmaps)
{
    // true describes a device that takes any size, so the plain load keeps its width of 100.
    StartOnNullRenderer(4096, true);
    WritePng("wide.png", 100, 50, Solid(100, 50, {9, 9, 9, 255}));
    cImage* plain = Image(Engine::LoadImage("wide.png"));
    EXPECT_FALSE(plain->IsPadded());
    EXPECT_EQ(plain->GetTextureWidth(), 100u);

    // This device cannot mipmap other sizes, so mipmapped pictures are padded after all.
    Engine::SetGenerateMipmaps(1);
    cImage* mipmapped = Image(Engine::LoadImage("wide.png"));
    EXPECT_TRUE(mipmapped->IsPadded());
    EXPECT_EQ(mipmapped->GetTextureWidth(), 128u);
    // Both low flag bits are expected on the image and also in the renderer's own record of the
    // texture, so the two agree on what was uploaded.
    EXPECT_EQ(mipmapped->GetTextureFlags() & 3u, 3u);
    EXPECT_EQ(m_pRenderer->GetTextureFlags(mipmapped->GetTexture()) & 3u, 3u);
}

TEST_F(ImageTest, PicturesLargerThanTheDeviceAreReducedOnceWithAWarning)
{
    // 4096 is the largest side allowed, and 5000 exceeds it.
    StartOnNullRenderer(4096, true);
    WritePng("big.png", 5000, 2500, Solid(5000, 2500, {10, 200, 30, 255}));
    cImage* image = Image(Engine::LoadImage("big.png"));
    ASSERT_NE(image, nullptr);
    // Reduction keeps the aspect ratio. The factor is 4096 / 5000 = 0.8192, so 2500 * 0.8192 =
    // 2048, and GetScale reports that factor. The warning is reported only once. The texel at
    // (4000, 2000) still holds the solid colour, so the reduced picture is filled to its far
    // corner.
    EXPECT_EQ(image->GetWidth(), 4096);
    EXPECT_EQ(image->GetHeight(), 2048);
    EXPECT_EQ(image->GetTextureWidth(), 4096u);
    EXPECT_FLOAT_EQ(image->GetScale(), 0.8192f);
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Image big.png is too large, resizing to 4096x2048"});
    EXPECT_EQ(At(Texture(image), 4096, 4000, 2000), (Pixels{10, 200, 30, 255}));
}

TEST_F(ImageTest, MissingFilesGiveTheMissingPictureUnlessSubstitutionIsOff)
{
    StartOnNullRenderer();
    // A missing file still gives a nonzero id. The image holds the 64 x 64 missing picture but
    // keeps the requested name.
    uint32_t id = Engine::LoadImage("nothere.png");
    EXPECT_NE(id, 0u);
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Could not find image: nothere.png"});
    EXPECT_EQ(Engine::GetImageWidth(id), 64.0f);
    EXPECT_EQ(Engine::GetImageHeight(id), 64.0f);
    EXPECT_EQ(Image(id)->GetName(), "nothere.png");

    // The GIF path reports two lines for a missing file, where the PNG path reports one.
    EXPECT_NE(Engine::LoadImage("nothere.gif"), 0u);
    EXPECT_EQ(TakeReportedLines(),
              (std::vector<std::string>{"Could not find file nothere.gif", "Failed to load gif image"}));

    // probe is a standalone cImage that is not in the engine's id table. With the flag set, the
    // first Load of a missing file fails instead of substituting. The second Load, with the flag
    // spent, succeeds with the 64-wide substitute.
    cImage probe;
    probe.SetNoSubstitute(true);
    EXPECT_FALSE(probe.Load("cached.png", false));
    EXPECT_TRUE(probe.Load("cached.png", false)); // the flag serves one load only
    EXPECT_EQ(probe.GetWidth(), 64);
}

TEST_F(ImageTest, BlackIsAlphaClearsOnlyPureBlack)
{
    StartOnNullRenderer();
    // There are four opaque black pixels in one row. Byte 4 * 1 + 2 is pixel 1's blue and byte 4 *
    // 2 is pixel 2's red, so only pixels 0 and 3 stay exactly (0, 0, 0).
    Pixels pixels = Solid(4, 1, {0, 0, 0, 255});
    pixels[4 * 1 + 2] = 1;   // (0, 0, 1)
    pixels[4 * 2 + 0] = 200; // (200, 0, 0)
    WritePng("black.png", 4, 1, pixels);

    // The extra argument 1 asks for black as alpha. Only exact black loses its alpha, and the
    // near-black pixels stay opaque. The alpha mask bit follows each texel's alpha, and the image
    // records transparency because a texel became clear.
    cImage* keyed = Image(Engine::LoadImage("black.png", 1));
    Pixels texture = Texture(keyed);
    EXPECT_EQ(At(texture, 4, 0, 0), (Pixels{0, 0, 0, 0}));
    EXPECT_EQ(At(texture, 4, 1, 0), (Pixels{0, 0, 1, 255}));
    EXPECT_EQ(At(texture, 4, 2, 0), (Pixels{200, 0, 0, 255}));
    EXPECT_TRUE(keyed->HasTransparency());
    EXPECT_FALSE(keyed->GetAlphaMaskBit(0, 0));
    EXPECT_TRUE(keyed->GetAlphaMaskBit(1, 0));

    // The same file loaded without the flag is a separate image, and its black stays opaque.
    cImage* plain = Image(Engine::LoadImage("black.png"));
    EXPECT_EQ(At(Texture(plain), 4, 0, 0), (Pixels{0, 0, 0, 255}));
    EXPECT_FALSE(plain->HasTransparency());
}

TEST_F(ImageTest, IdRulesOfTheLoadFunctions)
{
    StartOnNullRenderer();
    WritePng("a.png", 2, 2, Solid(2, 2, {1, 2, 3, 255}));
    // In a fresh engine the first automatic id is expected to be 100001. Id 5 is then filled
    // explicitly, so the duplicate-id cases below find it occupied.
    EXPECT_EQ(Engine::LoadImage("a.png"), 100001u);
    Engine::LoadImage(5, "a.png");
    EXPECT_EQ(Engine::GetImageExists(5), 1);
    // Drains the lines reported so far, so each case below sees only its own message.
    TakeReportedLines();

    struct Case
    {
        std::function<void()> call;
        const char* message;
    };
    // Each call must report exactly one line. Id 0 is refused, and an occupied id names the file
    // already in it. Scales of 0 or below are refused before loading, so the refused load into id
    // 7 leaves that id free, as checked after the loop. Calls on unknown id 77 report it by
    // number.
    const Case cases[] = {
        {[] { Engine::LoadImage(0, "b.png", 0); }, "Failed to add image b.png - image ID must be greater than 0"},
        {[] { Engine::LoadImage(5, "b.png"); },
         "Failed to add image b.png into image id 5 - image already added with a.png"},
        {[] { Engine::LoadImageResized(0, "b.png", 1, 1, 0); },
         "Failed to load resized image b.png - image ID must be greater than 0"},
        {[] { Engine::LoadImageResized(5, "b.png", 1, 1, 0); },
         "Failed to load resized image b.png into image id 5 - image already added with a.png"},
        {[] { Engine::LoadImageResized("a.png", 0, 1, 0); },
         "Failed to load resized image, scale values must be greater than 0"},
        {[] { Engine::LoadImageResized(7, "a.png", 1, -1, 0); },
         "Failed to load resized image, scale values must be greater than 0"},
        {[] { Engine::PreCacheImage("a.png", -1, 1); },
         "Failed to pre-cache image, scale values must be greater than 0"},
        {[] { Engine::GetImageWidth(77); }, "Image 77 does not exist"},
        {[] { Engine::SetImageWrapU(77, 1); }, "Image 77 does not exist"},
        {[] { Engine::LoadSubImage(77, "x"); }, "Image 77 does not exist"},
    };
    for (const Case& c : cases)
    {
        c.call();
        EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(Engine::GetImageExists(7), 0);
    // DeleteImage on an unknown id reports nothing, unlike the other calls on id 77.
    Engine::DeleteImage(12345); // unknown ids are ignored quietly
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});
    EXPECT_EQ(Engine::GetImageExists(77), 0);
}

TEST_F(ImageTest, DefaultsClampAndShapeTheFlagsOfLaterUploads)
{
    StartOnNullRenderer();
    WritePng("a.png", 4, 4, Solid(4, 4, {1, 2, 3, 255}));
    // With every default left as it is, an upload carries no flags. This is the baseline each case
    // is measured against.
    const uint32_t before = Image(Engine::LoadImage("a.png"))->GetTextureFlags();
    EXPECT_EQ(before, 0u);

    struct Case
    {
        void (*set)(uint32_t);
        uint32_t value;
        uint32_t flags;
    };
    // Min filter 0 sets two flags and mag filter 0 sets one. The out-of-range 7 and 2 give no
    // flags. A nonzero wrap such as 5 counts as repeat, and 3 is stored as 1, as checked after the
    // loop. A negative mipmap setting turns mipmaps off.
    const Case cases[] = {
        {Engine::SetDefaultMinFilter, 0, TextureFlags::kMinNearest | TextureFlags::kNearestPair},
        {Engine::SetDefaultMinFilter, 7, 0},
        {Engine::SetDefaultMagFilter, 0, TextureFlags::kMagNearest},
        {Engine::SetDefaultMagFilter, 2, 0},
        {Engine::SetDefaultWrapU, 1, TextureFlags::kRepeatU},
        {Engine::SetDefaultWrapU, 5, TextureFlags::kRepeatU},
        {Engine::SetDefaultWrapV, 1, TextureFlags::kRepeatV},
    };
    for (const Case& c : cases)
    {
        // GetImageDefaults returns a reference, so assigning a fresh ImageDefaults resets every
        // default. Each case then loads a new image to see the flags of its own upload.
        GetImageDefaults() = ImageDefaults{};
        c.set(c.value);
        cImage* image = Image(Engine::LoadImage("a.png"));
        EXPECT_EQ(image->GetTextureFlags(), c.flags) << c.value;
    }
    GetImageDefaults() = ImageDefaults{};
    Engine::SetDefaultWrapU(3);
    EXPECT_EQ(GetImageDefaults().wrapU, 1u);
    Engine::SetGenerateMipmaps(-1);
    EXPECT_FALSE(GetImageDefaults().generateMipmaps);
}

TEST_F(ImageTest, FilterAndWrapSettersRecordWhatTheTextureDoes)
{
    StartOnNullRenderer();
    WritePng("page.png", 64, 64, Solid(64, 64, {1, 2, 3, 255}));
    // The "<name> subimages.txt" file beside a picture lists cells as name:x:y:width:height. Here
    // it holds one 16 x 16 cell at the origin, which LoadSubImage uses below.
    WriteBytes(Media() / "page subimages.txt", "cell:0:0:16:16\n");
    uint32_t id = Engine::LoadImage("page.png");
    cImage* image = Image(id);

    // Nearest minification takes magnification along in the renderer, so the flags do too.
    Engine::SetImageMinFilter(id, 0);
    EXPECT_EQ(image->GetTextureFlags(),
              TextureFlags::kMinNearest | TextureFlags::kNearestPair | TextureFlags::kMagNearest);
    // Setting min back to 1 clears all three flags, including the mag flag that came with nearest
    // min. Mag must therefore be set on its own afterwards.
    Engine::SetImageMinFilter(id, 1);
    EXPECT_EQ(image->GetTextureFlags(), 0u);
    Engine::SetImageMagFilter(id, 0);
    EXPECT_EQ(image->GetTextureFlags(), TextureFlags::kMagNearest);
    Engine::SetImageMagFilter(id, 1);
    Engine::SetImageWrapU(id, 1);
    Engine::SetImageWrapV(id, 1);
    EXPECT_EQ(image->GetTextureFlags(), TextureFlags::kRepeatU | TextureFlags::kRepeatV);
    // The renderer's state for the texture is checked as well as the image's flags, so the two
    // cannot disagree.
    EXPECT_TRUE(m_pRenderer->GetTextureRepeatU(image->GetTexture()));
    EXPECT_TRUE(m_pRenderer->GetTextureRepeatV(image->GetTexture()));
    Engine::SetImageWrapU(id, 0);
    EXPECT_FALSE(m_pRenderer->GetTextureRepeatU(image->GetTexture()));
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});

    // A sub-image shares its root's texture, so it cannot change how it is sampled.
    uint32_t cell = Engine::LoadSubImage(id, "cell");
    // The flags are kept before the refused calls. Each refusal reports one line, with the U and V
    // wrap sharing one message, and leaves the flags unchanged.
    const uint32_t flags = Image(cell)->GetTextureFlags();
    Engine::SetImageMagFilter(cell, 0);
    Engine::SetImageMinFilter(cell, 0);
    Engine::SetImageWrapU(cell, 1);
    Engine::SetImageWrapV(cell, 1);
    EXPECT_EQ(TakeReportedLines(), (std::vector<std::string>{
                                       "Cannot set mag filter on a texture derived from an atlas texture.",
                                       "Cannot set min filter on a texture derived from an atlas texture.",
                                       "Cannot set UV repeat/clamp mode on a texture derived from an atlas texture.",
                                       "Cannot set UV repeat/clamp mode on a texture derived from an atlas texture.",
                                   }));
    EXPECT_EQ(Image(cell)->GetTextureFlags(), flags);
}

TEST_F(ImageTest, BuiltInPicturesAnswerToTheirNamesWithOrWithoutASlash)
{
    StartOnNullRenderer();
    struct Case
    {
        const char* name;
        int width, height;
        size_t subImages;
    };
    // A height of 0 marks sheets whose height is not fixed here, and such heights are skipped
    // below. subImages counts the named cells each picture brings. A leading slash finds the same
    // picture.
    const Case cases[] = {
        {"ascii.png", 256, 144, 0},  {"/ascii.png", 256, 144, 0},         {"asciiExt.png", 256, 192, 0},
        {"Missing.png", 64, 64, 0},  {"/JoystickOuter.png", 256, 256, 0}, {"JoystickInner.png", 128, 128, 0},
        {"Button.png", 128, 128, 0}, {"ButtonDown.png", 128, 128, 0},     {"Arial.png", 512, 0, 95},
        {"/Avenir.png", 512, 0, 95},
    };
    for (const Case& c : cases)
    {
        // Nothing named like this exists on disk: the data comes from inside the engine.
        cImage* image = Image(Engine::LoadImage(c.name, 1));
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->GetWidth(), c.width) << c.name;
        if (c.height)
        {
            EXPECT_EQ(image->GetHeight(), c.height) << c.name;
        }
        EXPECT_EQ(static_cast<size_t>(std::distance(image->GetSubImages().begin(), image->GetSubImages().end())),
                  c.subImages)
            << c.name;
    }
    // No load reported anything, so none fell back to the missing picture.
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});

    // The font sheets name their cells by character code, 32 to 126, each inside the sheet.
    uint32_t arial = Engine::LoadImage("Arial.png");
    for (int code = 32; code <= 126; code++)
    {
        // Cells are named by the decimal character code. Each one must exist, have a width, and
        // lie inside the sheet: x + width <= 512 and y + height <= the sheet's height.
        const SubImageEntry* entry = Image(arial)->FindSubImage(std::to_string(code).c_str());
        ASSERT_NE(entry, nullptr) << code;
        EXPECT_GT(entry->width, 0) << code;
        EXPECT_LE(entry->x + entry->width, 512) << code;
        EXPECT_LE(entry->y + entry->height, Image(arial)->GetHeight()) << code;
    }
    // "65" is the code for 'A'. The sub-image keeps the sheet image as its parent.
    uint32_t letter = Engine::LoadSubImage(arial, "65");
    EXPECT_NE(letter, 0u);
    EXPECT_EQ(Image(letter)->GetParent(), Image(arial));
    // The glyphs are white with their coverage as alpha: 'A' has solid pixels somewhere.
    const SubImageEntry* a = Image(arial)->FindSubImage("65");
    // The scan covers the cell's own width and height in the sub-image's coordinates. One set
    // alpha mask bit anywhere is enough.
    bool solid = false;
    for (int y = 0; y < static_cast<int>(a->height); y++)
        for (int x = 0; x < static_cast<int>(a->width); x++) solid |= Image(letter)->GetAlphaMaskBit(x, y);
    EXPECT_TRUE(solid);
}

TEST_F(ImageTest, GifFramesAdvanceByTheirDelaysAndJumpWhenTheClockGoesBack)
{
    StartOnNullRenderer();
    // A six-frame GIF from the test corpus is copied into the media folder under a new name.
    std::filesystem::copy_file(std::filesystem::path(BRIGHTLOOM_CORPUS_DIR) / "gif" / "welcome2.gif",
                               Media() / "welcome.gif");
    uint32_t id = Engine::LoadImage("welcome.gif");
    cImage* image = Image(id);
    ASSERT_EQ(image->GetFrameCount(), 6u);
    // An animated image is uploaded with neither of the two low flag bits that the mipmapped load
    // above had set.
    EXPECT_EQ(image->GetTextureFlags() & 3u, 0u);
    // Baseline upload count, so each later frame change can be matched to exactly one upload.
    const uint32_t uploads = m_pRenderer->GetCounters().textureUploads;

    struct Step
    {
        double now;
        size_t frame;
    };
    // Delays are one second; the first step only notes when the first frame began.
    const Step steps[] = {
        {10.0, 0}, {10.5, 0},  {11.0, 0}, {11.01, 1}, {11.5, 1}, {12.02, 2}, {11.95, 2}, // back, but by less than 0.1 s
        {11.9, 3},                                   // back by more than 0.1 s: at once
        {12.5, 3}, {12.95, 4}, {14.0, 5}, {15.5, 0}, // wraps to the first frame
    };
    // Each change restarts the frame's clock at that step's time. At 11.0, exactly one second
    // after 10.0, nothing changes; 11.01 passes it. Frame 2 starts at 12.02. 11.95 is only 0.07
    // earlier and changes nothing. 11.9 is 0.12 earlier, so it moves on at once and starts frame 3
    // at 11.9. That makes 12.95, 1.05 later, show frame 4.
    uint32_t changes = 0;
    size_t previous = 0;
    for (const Step& step : steps)
    {
        StepAnimatedImages(step.now);
        EXPECT_EQ(image->GetCurrentFrame(), step.frame) << step.now;
        changes += image->GetCurrentFrame() != previous;
        previous = image->GetCurrentFrame();
    }
    // A step that changes the frame uploads the texture once, and a step that leaves it unchanged
    // uploads nothing.
    EXPECT_EQ(m_pRenderer->GetCounters().textureUploads - uploads, changes);
    EXPECT_EQ(image->GetWidth(), 290);

    // Deleted images leave the animated list.
    Engine::DeleteImage(id);
    // The check is that this step completes without reaching the deleted image.
    StepAnimatedImages(100.0);
}

TEST_F(ImageTest, GifFramesShowTheCanvasOfTheirFrame)
{
    StartOnNullRenderer();
    std::filesystem::copy_file(std::filesystem::path(BRIGHTLOOM_CORPUS_DIR) / "gif" / "fire.gif", Media() / "fire.gif");
    cImage* image = Image(Engine::LoadImage("fire.gif"));
    // The test's own decoder builds a reference. Its first canvas must equal the engine's first
    // upload.
    DecodedGif reference;
    ASSERT_TRUE(LoadGifFile("fire.gif", reference));
    ASSERT_EQ(image->GetFrameCount(), 33u);
    Pixels expected(reference.first.pixels.begin(), reference.first.pixels.end());
    EXPECT_EQ(Texture(image), expected);
    // scratch is the work buffer that ApplyGifFrame is given on every call.
    PixelBuffer scratch;
    // This first step only notes the start time. Each later step is one second on and moves one
    // frame. Frame 0 returns at step 33, and step 34 ends on 34 % 33 = 1.
    StepAnimatedImages(1.0);
    // Through every frame and round to the first again.
    for (size_t step = 1; step <= 34; step++)
    {
        StepAnimatedImages(1.0 + static_cast<double>(step));
        const size_t frame = step % 33;
        ASSERT_EQ(image->GetCurrentFrame(), frame);
        // expected is updated in place, frame by frame, so the reference builds the canvas in the
        // same order the engine's texture must follow.
        ASSERT_TRUE(ApplyGifFrame(reference.frames[frame], expected.data(), 30, 60, scratch));
        EXPECT_EQ(Texture(image), expected) << frame;
    }
}

TEST_F(ImageTest, FramesOfAScreenMuchLargerThanThemShowEachInTurn)
{
    // Eight 1 x 1 white frames, each left in place, on a 512 x 512 black screen.
    StartOnNullRenderer();
    const std::vector<uint8_t> gif = Orv::Testing::SparseFramesGif(512);
    // The bytes are written unchanged in binary mode, so no newline translation alters the GIF.
    std::ofstream(Media() / "sparse.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    cImage* image = Image(Engine::LoadImage("sparse.gif"));
    ASSERT_EQ(image->GetFrameCount(), 8u);
    EXPECT_EQ(image->GetWidth(), 512);
    const Pixels white{255, 255, 255, 255}, black{0, 0, 0, 255};
    // This step notes the start. Each step 0.2 s later moves on by one frame, as the assertion
    // checks, and step 8 wraps to frame 0.
    StepAnimatedImages(1.0);
    for (size_t step = 0; step <= 8; step++)
    {
        if (step > 0) StepAnimatedImages(1.0 + 0.2 * static_cast<double>(step));
        const uint32_t frame = static_cast<uint32_t>(step % 8);
        ASSERT_EQ(image->GetCurrentFrame(), frame);
        Pixels texture = Texture(image);
        // After the last frame the first one fills the screen again: only its own pixel is left.
        for (uint32_t k = 0; k < 8; k++)
            EXPECT_EQ(At(texture, 512, Orv::Testing::SparseFrameX(512, k), Orv::Testing::SparseFrameY(512, k)),
                      k <= frame ? white : black)
                << "frame " << frame << ", pixel of frame " << k;
        // The screen's corners stay black, so nothing outside each frame's own pixel is drawn.
        EXPECT_EQ(At(texture, 512, 0, 0), black);
        EXPECT_EQ(At(texture, 512, 511, 511), black);
    }

    // With black as alpha every frame shown has its black see-through.
    cImage* clear = Image(Engine::LoadImage("sparse.gif", 1));
    StepAnimatedImages(10.0);
    StepAnimatedImages(10.2);
    StepAnimatedImages(10.4);
    ASSERT_EQ(clear->GetCurrentFrame(), 2u);
    Pixels texture = Texture(clear);
    EXPECT_EQ(At(texture, 512, 0, 0), (Pixels{0, 0, 0, 0}));
    for (uint32_t k = 0; k < 3; k++)
        EXPECT_EQ(At(texture, 512, Orv::Testing::SparseFrameX(512, k), Orv::Testing::SparseFrameY(512, k)), white) << k;
    EXPECT_TRUE(clear->HasTransparency());
}

TEST_F(ImageTest, AnimatedGifsClearAndRestoreTheShownFramesRectangle)
{
    // A red screen; a green pair cleared once shown; a white square put back once shown, over
    // the cleared pair; a last green pixel.
    StartOnNullRenderer();
    using Orv::Testing::GifFrameToWrite;
    // Each entry is left, top, width, height, then a digit string of palette indices and a last
    // value. Per the comment above, the entry with 2 is cleared once shown and the one with 3 is
    // put back.
    const std::vector<GifFrameToWrite> frames = {
        {0, 0, 5, 3, "111111111111111", 1},
        {1, 1, 2, 1, "22", 2},
        {0, 0, 2, 2, "3333", 3},
        {4, 2, 1, 1, "2", 1},
    };
    const std::vector<uint8_t> gif =
        Orv::Testing::MakeGif(5, 3, {10, 20, 200, 255, 0, 0, 0, 255, 0, 255, 255, 255}, 0, frames);
    WriteBytes(Media() / "disposal.gif", std::string(gif.begin(), gif.end()));
    cImage* image = Image(Engine::LoadImage("disposal.gif"));
    ASSERT_EQ(image->GetFrameCount(), 4u);

    // 'b' is the cleared colour, shown with alpha 0. The other letters are opaque.
    const std::map<char, Pixels> colours = {
        {'b', {10, 20, 200, 0}}, {'R', {255, 0, 0, 255}}, {'G', {0, 255, 0, 255}}, {'W', {255, 255, 255, 255}}};
    // Trace of the third canvas: the green pair's rectangle was cleared to 'b', then the white 2 x
    // 2 square overlaps it at (1, 1). The fourth canvas restores what was there before the square,
    // keeping the cleared pair, and adds green at (4, 2).
    const char* canvases[] = {"RRRRRRRRRRRRRRR", "RRRRRRGGRRRRRRR", "WWRRRWWbRRRRRRR", "RRRRRRbbRRRRRRG"};
    StepAnimatedImages(1.0);
    // Twice round: the first frame after the last starts again from its own fill.
    for (size_t step = 0; step < 8; step++)
    {
        if (step > 0) StepAnimatedImages(1.0 + 0.2 * static_cast<double>(step));
        ASSERT_EQ(image->GetCurrentFrame(), step % 4);
        Pixels expected;
        for (const char* letter = canvases[step % 4]; *letter; letter++)
            expected.insert(expected.end(), colours.at(*letter).begin(), colours.at(*letter).end());
        EXPECT_EQ(Texture(image), expected) << "step " << step;
    }
}

TEST_F(ImageTest, AJpegWhoseDataEndsEarlyShowsItsRowsAndNothingBelow)
{
    StartOnNullRenderer(); // at most 4096 a side
    // A real greyscale JPEG from the corpus supplies the data whose header is then rewritten.
    const std::string grey = ReadBytes(std::filesystem::path(BRIGHTLOOM_CORPUS_DIR) / "jpeg" / "hopper_gray.jpg");
    // 525 bytes whose header claims 11585 x 11585, cut inside the first row of 8 x 8 blocks.
    auto claiming = [&](uint16_t side)
    {
        std::vector<uint8_t> bytes =
            Orv::Testing::JpegClaimingSide(std::vector<uint8_t>(grey.begin(), grey.end()), side, 525);
        return std::string(bytes.begin(), bytes.end());
    };
    WriteBytes(Media() / "huge.jpg", claiming(11585));
    cImage* huge = Image(Engine::LoadImage("huge.jpg"));
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Image huge.jpg is too large, resizing to 4096x4096"});
    EXPECT_EQ(huge->GetWidth(), 4096);
    EXPECT_EQ(huge->GetHeight(), 4096);
    // Rows past the data stay clear, so the image records transparency. The reduction factor is
    // 4096 / 11585, about 0.354. Eight source rows cover about 2.83 reduced rows, so rows 0 to 2
    // are opaque at both ends.
    EXPECT_TRUE(huge->HasTransparency());
    // Eight rows of data reach three rows of the reduced picture (the third in part); the rest is
    // clear.
    Pixels texture = Texture(huge);
    ASSERT_EQ(texture.size(), size_t{4096} * 4096 * 4);
    for (uint32_t y = 0; y < 3; y++)
        EXPECT_TRUE(huge->GetAlphaMaskBit(0, static_cast<int>(y)) && huge->GetAlphaMaskBit(4095, static_cast<int>(y)))
            << y;
    // 4096 * 3 * 4 is the first byte of row 3, and every byte from there to the end must be zero.
    EXPECT_TRUE(std::all_of(texture.begin() + 4096 * 3 * 4, texture.end(), [](uint8_t b) { return b == 0; }));

    // Resized on request (with black as alpha, which has rows to work on too): a claim of 6000 x
    // 6000 at a quarter is 1500 x 1500, where the eight rows make two.
    WriteBytes(Media() / "large.jpg", claiming(6000));
    // 6000 * 0.25 = 1500, and the eight data rows become 8 * 0.25 = 2. That size is within the
    // limit, so no warning is reported.
    cImage* quarter = Image(Engine::LoadImageResized("large.jpg", 0.25f, 0.25f, 1));
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(quarter->GetWidth(), 1500);
    texture = Texture(quarter);
    ASSERT_EQ(texture.size(), size_t{1500} * 1500 * 4);
    for (uint32_t y = 0; y < 2; y++) EXPECT_TRUE(quarter->GetAlphaMaskBit(100, static_cast<int>(y))) << y;
    EXPECT_TRUE(std::all_of(texture.begin() + 1500 * 2 * 4, texture.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});

    // Within the device's limit the picture keeps its size, and the rows below the data are
    // cleared even in a buffer that held another picture: a white one deleted, whose memory comes
    // back as the spare through the next load.
    WritePng("white.png", 1024, 1024, Solid(1024, 1024, {255, 255, 255, 255}));
    WritePng("dot.png", 1, 1, Solid(1, 1, {1, 2, 3, 255}));
    Engine::DeleteImage(Engine::LoadImage("white.png"));
    Engine::LoadImage("dot.png");
    WriteBytes(Media() / "cut.jpg", claiming(1024));
    cImage* cut = Image(Engine::LoadImage("cut.jpg"));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetWidth(), 1024);
    EXPECT_EQ(cut->GetHeight(), 1024);
    texture = Texture(cut);
    ASSERT_EQ(texture.size(), size_t{1024} * 1024 * 4);
    // The alpha byte, at offset 3 of each texel, must be 255 across all eight full data rows. The
    // size is not reduced, so the row count is exact.
    for (size_t i = 3; i < size_t{1024} * 8 * 4; i += 4) ASSERT_EQ(texture[i], 255) << i / 4;
    // From row 8 on every byte is zero, so no white from the deleted picture shows through.
    EXPECT_TRUE(std::all_of(texture.begin() + 1024 * 8 * 4, texture.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(cut->HasTransparency());
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});
}

TEST_F(ImageTest, LoadImageResizedResamplesAndScalesItsSubImages)
{
    StartOnNullRenderer();
    WritePng("sheet.png", 100, 40, Solid(100, 40, {50, 60, 70, 255}));
    // The sheet has two cells: left at (0, 0), 50 x 40, and right at (50, 10), 50 x 30.
    WriteBytes(Media() / "sheet subimages.txt", "left:0:0:50:40\nright:50:10:50:30\n");
    cImage* half = Image(Engine::LoadImageResized("sheet.png", 0.5f, 0.5f, 0));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetWidth(), 50);
    EXPECT_EQ(half->GetHeight(), 20);
    EXPECT_FLOAT_EQ(half->GetScale(), 0.5f);
    const SubImageEntry* right = half->FindSubImage("right");
    ASSERT_NE(right, nullptr);
    // Each of x, y, width and height is scaled by 0.5, so right's 50, 10, 50, 30 becomes 25, 5,
    // 25, 15.
    EXPECT_EQ(std::vector<float>({right->x, right->y, right->width, right->height}),
              (std::vector<float>{25, 5, 25, 15}));
    EXPECT_EQ(At(Texture(half), 50, 10, 10), (Pixels{50, 60, 70, 255}));

    // Each side stays within the device.
    WritePng("long.png", 4000, 10, Solid(4000, 10, {1, 1, 1, 255}));
    // 4000 * 2 = 8000 is over 4096, so only the width is capped. The height, 10 * 2 = 20, is kept,
    // and unlike the automatic reduction the aspect ratio is not kept.
    cImage* longer = Image(Engine::LoadImageResized("long.png", 2, 2, 0));
    EXPECT_EQ(longer->GetWidth(), 4096);
    EXPECT_EQ(longer->GetHeight(), 20);
    EXPECT_EQ(TakeReportedLines(),
              std::vector<std::string>{
                  "LoadImageResized final image size is larger than the device can support, it will be reduced "
                  "to 4096x20"});
}

TEST_F(ImageTest, LoadImageResizedTakesAnAbsurdScaleAsTooLarge)
{
    // The device here allows at most 64 a side.
    StartOnNullRenderer(64);
    WritePng("small.png", 10, 4, Solid(10, 4, {1, 1, 1, 255}));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float scaleX, scaleY;
        int width, height;
    };
    // Such products have no integer value; they must not wrap to a 1 x 1 picture.
    const Case cases[] = {
        {1e30f, 1e30f, 64, 64}, {nan, 1, 64, 4}, {1, nan, 10, 64}, {inf, 0.5f, 64, 2}, {3e9f, 2, 64, 8},
    };
    for (const Case& c : cases)
    {
        cImage* image = Image(Engine::LoadImageResized("small.png", c.scaleX, c.scaleY, 0));
        ASSERT_NE(image, nullptr) << c.scaleX << " x " << c.scaleY;
        EXPECT_EQ(image->GetWidth(), c.width) << c.scaleX << " x " << c.scaleY;
        EXPECT_EQ(image->GetHeight(), c.height) << c.scaleX << " x " << c.scaleY;
        EXPECT_EQ(TakeReportedLines(),
                  std::vector<std::string>{"LoadImageResized final image size is larger than the device can "
                                           "support, it will be reduced to " +
                                           std::to_string(c.width) + "x" + std::to_string(c.height)})
            << c.scaleX << " x " << c.scaleY;
    }
}

TEST_F(ImageTest, WithoutARendererAnAbsurdScaleStopsAtTheLargestSideAnyDeviceHas)
{
    // No renderer is given. The cap then comes out as 16384 in the expected message, and 4 * 0.5 =
    // 2 for the height. Only the first reported line is checked.
    Engine::InitGraphics(nullptr, 3, 0);
    WritePng("small.png", 10, 4, Solid(10, 4, {1, 1, 1, 255}));
    Engine::LoadImageResized(1, "small.png", 1e30f, 0.5f, 0);
    std::vector<std::string> lines = TakeReportedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "LoadImageResized final image size is larger than the device can support, it will be "
                        "reduced to 16384x2");
}

TEST_F(ImageTest, AlphaOnlyPicturesAreTransparentWithoutAMask)
{
    StartOnNullRenderer(4096, false);
    // A standalone image built from raw data. kFormatAlpha takes one byte per pixel, so 3 x 2 = 6
    // bytes.
    cImage image;
    Pixels alpha = {0, 64, 128, 255, 9, 9};
    ASSERT_TRUE(image.LoadFromData(3, 2, alpha.data(), cImage::kFormatAlpha));
    EXPECT_TRUE(image.HasTransparency());
    // That texel's alpha is 128, yet its bit reads false, because an alpha-only picture keeps no
    // mask.
    EXPECT_FALSE(image.GetAlphaMaskBit(2, 0));
    EXPECT_EQ(image.GetTextureWidth(), 4u);
    EXPECT_EQ(image.GetTextureHeight(), 2u);
    RendererTexture* texture = image.GetTexture();
    uint8_t* data = nullptr;
    // GetImageData hands back a buffer that this test frees with delete[]. Its eight bytes are one
    // per texel of the 4 x 2 texture, and each row's extra texel repeats the row's last value: 128
    // and 9.
    uint32_t bytes = m_pRenderer->GetImageData(&texture, &data);
    EXPECT_EQ(Pixels(data, data + bytes), (Pixels{0, 64, 128, 128, 255, 9, 9, 9}));
    delete[] data;
    // A width of 0 is refused.
    EXPECT_FALSE(image.LoadFromData(0, 5, alpha.data(), cImage::kFormatRGBA));
}

TEST_F(ImageTest, TheFrameCycleStepsAnimatedImagesWithTheEngineClock)
{
    StartOnNullRenderer();
    std::filesystem::copy_file(std::filesystem::path(BRIGHTLOOM_CORPUS_DIR) / "gif" / "welcome2.gif",
                               Media() / "welcome.gif");
    cImage* image = Image(Engine::LoadImage("welcome.gif"));
    // The first Timer and Update pair only notes when frame 0 began.
    Engine::Timer();
    Engine::Update(0); // the first frame starts now
    // The advance is read as microseconds here. 0.9 s leaves frame 0, and a further 0.2 s (1.1 s
    // in all) passes the one-second delay, so the following Update shows frame 1.
    Orv::Headless::AdvanceClock(900000);
    Engine::Timer();
    Engine::Update(0);
    EXPECT_EQ(image->GetCurrentFrame(), 0u);
    Orv::Headless::AdvanceClock(200000);
    Engine::Timer();
    Engine::Update(0);
    EXPECT_EQ(image->GetCurrentFrame(), 1u);
}
