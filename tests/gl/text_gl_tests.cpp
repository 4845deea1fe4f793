// Texts on a real OpenGL 2 window: the built-in font, a font sheet read from a PNG and a
// TrueType font, each read back: glyph pixels inside the characters' boxes, background between
// the lines.
#include "common/source/images/decode/image_decode.h"
#include "gl_fixture.h"

#include <fstream>

using Orv::Engine;

namespace
{

class TextGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || !Orv::GetRenderer()) return;
        m_Folder = std::filesystem::temp_directory_path() / ("brightloom_gl_text_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder);
        // One virtual unit per device pixel.
        Engine::SetVirtualResolution(kWidth, kHeight);
        NextFrame();
    }

    void TearDown() override
    {
        GLTest::TearDown();
        if (!m_Folder.empty()) std::filesystem::remove_all(m_Folder);
    }

    struct Count
    {
        int bright = 0; // some channel above 128
        int red = 0;    // red above 128, green and blue below 64
    };

    // The pixels of a rectangle in device pixels from the top-left corner.
    static Count CountPixels(int x, int y, int width, int height)
    {
        uint8_t* pixels = nullptr;
        Renderer()->GetScreenPixels(&pixels, static_cast<uint32_t>(x), static_cast<uint32_t>(kHeight - y - height),
                                    static_cast<uint32_t>(width), static_cast<uint32_t>(height));
        Count count;
        for (int i = 0; i < width * height; i++)
        {
            const uint8_t* p = pixels + i * 4;
            if (p[0] > 128 || p[1] > 128 || p[2] > 128) count.bright++;
            if (p[0] > 128 && p[1] < 64 && p[2] < 64) count.red++;
        }
        delete[] pixels;
        return count;
    }

    std::filesystem::path m_Folder;
};

TEST_F(TextGLTest, BuiltInFontDrawsGlyphsAndLeavesTheLineGapEmpty)
{
    uint32_t id = Engine::CreateText("####\n####");
    Engine::SetTextSize(id, 64);
    Engine::SetTextLineSpacing(id, 40);
    Engine::SetTextPosition(id, 100, 100);
    float width = Engine::GetTextTotalWidth(id);
    ASSERT_GT(width, 64);
    Engine::Render();
    int w = static_cast<int>(width);
    EXPECT_GT(CountPixels(100, 100, w, 64).bright, 200);
    EXPECT_GT(CountPixels(100, 204, w, 64).bright, 200);
    EXPECT_EQ(CountPixels(100, 166, w, 36).bright, 0); // the line gap
    EXPECT_EQ(CountPixels(100 + w + 4, 100, 100, 168).bright, 0);
    NextFrame();
}

TEST_F(TextGLTest, PngFontSheetDrawsItsCells)
{
    // 16 x 6 cells of 8 pixels: only the cell of "A" (code 65, row 2, column 1) is red.
    std::vector<uint8_t> pixels(128 * 48 * 4, 0);
    for (int y = 16; y < 24; y++)
        for (int x = 8; x < 16; x++)
        {
            uint8_t* p = &pixels[static_cast<size_t>(y * 128 + x) * 4];
            p[0] = 255;
            p[3] = 255;
        }
    std::vector<uint8_t> png;
    ASSERT_TRUE(Orv::EncodePNG(pixels.data(), 128, 48, png));
    std::ofstream(m_Folder / "sheet.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Engine::SetDefaultMagFilter(0);
    uint32_t sheet = Engine::LoadImage(("raw:" + (m_Folder / "sheet.png").string()).c_str());
    uint32_t id = Engine::CreateText("");
    Engine::SetTextFontImage(id, sheet);
    Engine::SetTextSize(id, 40);
    Engine::SetTextPosition(id, 200, 300);
    Engine::SetTextString(id, "A B\nA");
    Engine::Render();
    EXPECT_EQ(CountPixels(204, 304, 32, 32).red, 32 * 32); // first A
    EXPECT_EQ(CountPixels(284, 300, 40, 40).bright, 0);    // B has a transparent cell
    EXPECT_EQ(CountPixels(204, 344, 32, 32).red, 32 * 32); // A on the second line
    ExpectColour(250, 320, {0, 0, 0, 255});                // the space
    NextFrame();
}

TEST_F(TextGLTest, TrueTypeFontDrawsGlyphs)
{
    const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    TakeReported();
    uint32_t font = Engine::LoadFont((std::string("raw:") + file).c_str());
    ASSERT_NE(font, 0u);
    uint32_t id = Engine::CreateText("");
    Engine::SetTextFont(id, font);
    Engine::SetTextSize(id, 48);
    Engine::SetTextLineSpacing(id, 30);
    Engine::SetTextPosition(id, 300, 200);
    Engine::SetTextString(id, "HHHH\nHHHH");
    int w = static_cast<int>(Engine::GetTextTotalWidth(id));
    ASSERT_GT(w, 48);
    Engine::Render();
    EXPECT_GT(CountPixels(300, 200, w, 48).bright, 300);
    EXPECT_GT(CountPixels(300, 278, w, 48).bright, 300);
    EXPECT_EQ(CountPixels(300, 252, w, 22).bright, 0); // between the lines
    EXPECT_TRUE(TakeReported().empty());
    NextFrame();
}

} // namespace
