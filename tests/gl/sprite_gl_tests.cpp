// Sprites through the draw manager on a real OpenGL 2 window: depth order, turned and mirrored
// pictures, and which of two sprites at the same depth ends on top, read back pixel for pixel.
#include "common/source/images/decode/image_decode.h"
#include "common/source/images/image.h"
#include "gl_fixture.h"

#include <fstream>

using Orv::Engine;

namespace
{

class SpriteGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || !Orv::GetRenderer()) return;
        m_Folder = std::filesystem::temp_directory_path() / ("brightloom_gl_sprites_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder);
        // One virtual unit per device pixel, and exact texels.
        Engine::SetVirtualResolution(kWidth, kHeight);
        Engine::SetDefaultMagFilter(0);
        Engine::SetDefaultMinFilter(0);
        NextFrame();
    }

    void TearDown() override
    {
        GLTest::TearDown();
        if (!m_Folder.empty()) std::filesystem::remove_all(m_Folder);
    }

    // A 64 x 64 picture in four quarters: red top-left, green top-right, blue bottom-left, white
    // bottom-right.
    uint32_t QuarterImage()
    {
        std::vector<uint8_t> pixels(64 * 64 * 4);
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
            {
                uint8_t* p = &pixels[static_cast<size_t>(y * 64 + x) * 4];
                bool right = x >= 32, bottom = y >= 32;
                p[0] = (right == bottom) ? 255 : 0;
                p[1] = right ? 255 : 0;
                p[2] = bottom ? 255 : 0;
                p[3] = 255;
            }
        std::vector<uint8_t> png;
        EXPECT_TRUE(Orv::EncodePNG(pixels.data(), 64, 64, png));
        std::ofstream(m_Folder / "quarters.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return Engine::LoadImage(("raw:" + (m_Folder / "quarters.png").string()).c_str());
    }

    // An untextured square of one colour.
    static uint32_t Square(float x, float y, float size, int depth, std::array<int, 4> colour)
    {
        uint32_t id = Engine::CreateSprite(0);
        Engine::SetSpriteSize(id, size, size);
        Engine::SetSpritePosition(id, x, y);
        Engine::SetSpriteDepth(id, depth);
        Engine::SetSpriteColor(id, colour[0], colour[1], colour[2], colour[3]);
        return id;
    }

    std::filesystem::path m_Folder;
};

constexpr GLTest::Pixel kRed = {255, 0, 0, 255};
constexpr GLTest::Pixel kGreen = {0, 255, 0, 255};
constexpr GLTest::Pixel kBlue = {0, 0, 255, 255};
constexpr GLTest::Pixel kWhite = {255, 255, 255, 255};
constexpr GLTest::Pixel kBlack = {0, 0, 0, 255};

TEST_F(SpriteGLTest, DepthDecidesWhatIsOnTopTurnedAndMirroredPicturesLandWhereExpected)
{
    // Made nearest first, so only the depths can put them in the right order.
    Square(150, 250, 200, -5, {0, 0, 255, 255});
    Square(200, 200, 200, 0, {0, 255, 0, 255});
    Square(100, 100, 200, 10, {255, 0, 0, 255});

    uint32_t image = QuarterImage();
    ASSERT_NE(image, 0u);
    // A quarter turn clockwise takes the top-left quarter to the top-right.
    uint32_t turned = Engine::CreateSprite(image);
    Engine::SetSpriteSize(turned, 128, 128);
    Engine::SetSpritePositionByOffset(turned, 600, 300);
    Engine::SetSpriteAngle(turned, 90);
    // Mirrored left to right, and behind a blended square that covers its right half.
    uint32_t mirrored = Engine::CreateSprite(image);
    Engine::SetSpriteSize(mirrored, 128, 128);
    Engine::SetSpritePositionByOffset(mirrored, 850, 300);
    Engine::SetSpriteFlip(mirrored, 1, 0);
    Square(850, 236, 128, 5, {0, 0, 0, 128});

    Engine::Render();

    ExpectColour(150, 150, kRed);   // the deepest square alone
    ExpectColour(250, 220, kGreen); // depth 0 over depth 10
    ExpectColour(260, 300, kBlue);  // depth -5 over both
    ExpectColour(380, 230, kGreen);
    ExpectColour(50, 50, kBlack);

    ExpectColour(600 - 32, 300 - 32, kBlue);
    ExpectColour(600 + 32, 300 - 32, kRed);
    ExpectColour(600 + 32, 300 + 32, kGreen);
    ExpectColour(600 - 32, 300 + 32, kWhite);

    ExpectColour(850 - 32, 300 - 32, kGreen);
    ExpectColour(850 - 32, 300 + 32, kWhite);
    // Half of each colour on the right: the mirrored red and blue under half black.
    ExpectColour(850 + 32, 300 - 32, {128, 0, 0, 255}, 2);
    ExpectColour(850 + 32, 300 + 32, {0, 0, 128, 255}, 2);
}

// Two overlapping sprites at one depth: the later one is on top, whether they are opaque (which
// write depth), blended (which do not), or one of each, and whether they share a draw call.
TEST_F(SpriteGLTest, AtTheSameDepthTheLaterSpriteIsOnTop)
{
    struct Case
    {
        const char* what;
        std::array<int, 4> first, second;
        Pixel overlap;
    };
    const Case cases[] = {
        {"opaque over opaque", {255, 0, 0, 255}, {0, 255, 0, 255}, kGreen},
        {"blended over blended", {255, 0, 0, 128}, {0, 0, 255, 128}, {64, 0, 128, 255}},
        {"opaque over blended", {0, 255, 0, 128}, {255, 0, 0, 255}, kRed},
        {"blended over opaque", {255, 0, 0, 255}, {0, 255, 0, 128}, {127, 128, 0, 255}},
    };
    float x = 20;
    for (const Case& c : cases)
    {
        Square(x, 100, 100, 10, c.first);
        Square(x + 50, 150, 100, 10, c.second);
        x += 250;
    }
    // The same on textured sprites of one image, which share a batch.
    uint32_t image = QuarterImage();
    uint32_t under = Engine::CreateSprite(image);
    Engine::SetSpritePosition(under, 20, 400);
    uint32_t over = Engine::CreateSprite(image);
    Engine::SetSpritePosition(over, 52, 400);

    Engine::Render();

    x = 20;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectColour(static_cast<int>(x) + 75, 175, c.overlap, 2);
        x += 250;
    }
    // The later sprite's red quarter lies over the earlier one's green quarter.
    ExpectColour(52 + 16, 400 + 16, kRed);
}

} // namespace
