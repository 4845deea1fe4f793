// Images on a real OpenGL 2 window: a loaded PNG and a region of an atlas drawn with the
// textured shader at their UVs, read back pixel for pixel.
#include "common/source/images/decode/image_decode.h"
#include "common/source/images/image.h"
#include "gl_fixture.h"

#include <fstream>

using Orv::Engine;

namespace
{

class ImageGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_Folder = std::filesystem::temp_directory_path() / ("brightloom_gl_images_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder);
    }

    void TearDown() override
    {
        GLTest::TearDown();
        std::filesystem::remove_all(m_Folder);
    }

    // Files live outside the media folder (the test binary's), so they are named by "raw:" path.
    std::string Raw(const char* name) const { return "raw:" + (m_Folder / name).string(); }

    void WriteFile(const char* name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(m_Folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The image at (x0, y0) - (x1, y1) in device pixels, through the draw protocol with the
    // textured shader, sampling the image's rectangle of its texture.
    void DrawImage(Orv::cImage* image, float x0, float y0, float x1, float y1)
    {
        Orv::Renderer* renderer = Orv::GetRenderer();
        Orv::OrvShader* shader = Orv::GetDefaultShaders().texColor;
        ASSERT_NE(shader, nullptr);
        if (!m_pQuad) renderer->CreateVertices(sizeof(Orv::Vertex2D), &m_pQuad);
        const float u1 = image->GetU1(), v1 = image->GetV1(), u2 = image->GetU2(), v2 = image->GetV2();
        const Orv::Vertex2D corners[4] = {{x0, y0, 0, 1, 1, 1, 1, u1, v1},
                                          {x0, y1, 0, 1, 1, 1, 1, u1, v2},
                                          {x1, y0, 0, 1, 1, 1, 1, u2, v1},
                                          {x1, y1, 0, 1, 1, 1, 1, u2, v2}};
        Orv::BuildVertex2DLayout(*shader, m_Layout);
        m_Layout.primitive = Orv::kPrimitiveTriangleStrip;
        const Orv::TextureBinding textures[1] = {{image->GetTexture(), &image->GetUVBounds()}};
        Orv::RenderState state;
        ASSERT_EQ(renderer->BindPipeline(nullptr, shader, &state, &m_Layout, nullptr), 0);
        ASSERT_EQ(renderer->BindShaderConstants(nullptr, shader, {}, {}, textures, nullptr), 0);
        ASSERT_EQ(renderer->SetVertices(m_pQuad, corners, 4), 0);
        ASSERT_EQ(renderer->DrawVertices(nullptr, m_pQuad, -1), 0);
    }

    void TearDownQuad()
    {
        if (m_pQuad && Orv::GetRenderer()) Orv::GetRenderer()->DeleteVertices(m_pQuad);
        m_pQuad = nullptr;
    }

    std::filesystem::path m_Folder;
    Orv::RendererVertices* m_pQuad = nullptr;
};

// A 64 x 32 page: the left half red, the right half four 16 x 16 quarters (blue, magenta above;
// green, white below).
std::vector<uint8_t> Page()
{
    std::vector<uint8_t> pixels(64 * 32 * 4);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 64; x++)
        {
            uint8_t* p = pixels.data() + (y * 64 + x) * 4;
            uint8_t colour[4] = {255, 0, 0, 255};
            if (x >= 32)
            {
                bool right = x >= 48, bottom = y >= 16;
                colour[0] = right ? 255 : 0;
                colour[1] = bottom ? 255 : 0;
                colour[2] = !bottom || right ? 255 : 0;
            }
            std::copy(colour, colour + 4, p);
        }
    return pixels;
}

} // namespace

TEST_F(ImageGLTest, APngAndAnAtlasRegionDrawTheirOwnPixels)
{
    std::vector<uint8_t> png;
    ASSERT_TRUE(Orv::EncodePNG(Page().data(), 64, 32, png));
    WriteFile("page.png", png);
    const std::string atlas = "\npage.png\nsize: 64,32\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
                              "quarters\n  rotate: false\n  xy: 32, 0\n  size: 32, 32\n  orig: 32, 32\n"
                              "  offset: 0, 0\n  index: -1\n";
    WriteFile("page.atlas", std::vector<uint8_t>(atlas.begin(), atlas.end()));

    TakeReported(); // the start-up's notes
    // Nearest sampling: every screen pixel shows exactly one texel.
    Engine::SetDefaultMagFilter(0);
    Engine::SetDefaultMinFilter(0);
    uint32_t page = Engine::LoadImage(Raw("page.png").c_str());
    uint32_t quarters = Engine::LoadSubImage(page, "quarters");
    ASSERT_NE(quarters, 0u) << LastReported();

    Engine::SetVirtualResolution(kWidth, kHeight);
    Engine::SetClearColor(0, 0, 0);
    NextFrame();
    // The whole picture at four times its size, and the region at eight times.
    DrawImage(Orv::FindImage(page), 0, 0, 256, 128);
    DrawImage(Orv::FindImage(quarters), 300, 0, 556, 256);

    const Pixel red = {255, 0, 0, 0}, blue = {0, 0, 255, 0}, magenta = {255, 0, 255, 0}, green = {0, 255, 0, 0},
                white = {255, 255, 255, 0}, black = {0, 0, 0, 0};
    struct Case
    {
        int x, y;
        Pixel expected;
    };
    const Case cases[] = {
        {2, 2, red},       {126, 125, red},   {130, 2, blue},    {253, 2, magenta},
        {130, 125, green}, {253, 125, white}, {257, 60, black}, // the PNG
        {302, 2, blue},    {554, 2, magenta}, {302, 254, green}, {554, 254, white},
        {420, 120, blue},  {436, 136, white}, {558, 100, black}, // the region alone, without the red half
    };
    for (const Case& c : cases) ExpectColour(c.x, c.y, c.expected);
    EXPECT_EQ(TakeReported(), std::vector<std::string>{});
    TearDownQuad();
}
