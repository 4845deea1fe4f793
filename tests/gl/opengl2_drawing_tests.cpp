// The OpenGL 2 back end drawing on a real window: clears, bands, the draw protocol, blending,
// scissors, depth, and the state cache.
#include "gl_fixture.h"

#include <algorithm>

using Orv::Engine;

namespace
{
const GLTest::Pixel kBorder = {200, 30, 30, 0};
const GLTest::Pixel kContent = {30, 30, 200, 0};
} // namespace

// Modes 0 and 2 both start this back end. Each pass must name the renderer "OpenGL", report "Using
// OpenGL2" and size the device to the window.
TEST_F(GLTest, BothModesThatReachOpenGL2SayWhichBackEndRuns)
{
    for (int mode : {0, 2})
    {
        // Each pass starts from a reset engine, so mode 2 is not judged on the renderer that mode
        // 0 left behind.
        Orv::ResetEngineState();
        // Drains older reports, so the search below sees only the warnings from this start.
        TakeReported();
        Engine::SetWarningCallback(&Record);
        Engine::InitGraphics(Window(), mode, 0);
        ASSERT_NE(Orv::GetRenderer(), nullptr) << mode;
        EXPECT_STREQ(Orv::GetRenderer()->GetRendererName(), "OpenGL");
        std::vector<std::string> reported = TakeReported();
        EXPECT_NE(std::find(reported.begin(), reported.end(), "Using OpenGL2"), reported.end()) << mode;
        EXPECT_EQ(Engine::GetDeviceWidth(), kWidth);
        EXPECT_EQ(Engine::GetDeviceHeight(), kHeight);
        EXPECT_GT(Orv::GetRenderer()->GetCapabilities().maxTextureSize, 0u);
    }
}

// The two opposite corners and a middle pixel must all read back the clear colour.
TEST_F(GLTest, AClearedFrameReadsBackTheClearColour)
{
    // A virtual size equal to the device leaves no bands, so the whole window, corners included,
    // is content.
    Engine::SetVirtualResolution(kWidth, kHeight);
    Engine::SetClearColor(40, 80, 160);
    NextFrame();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, kHeight - 1}, std::pair{512, 384}})
        ExpectColour(x, y, {40, 80, 160, 0});
}

// Fitting keeps the aspect. 1920 x 1080 scales by 1024/1920, giving 1024 x 576 with (768 - 576) /
// 2 = 96 band rows above and below. 600 x 600 scales by 768/600, giving 768 x 768 with (1024 -
// 768) / 2 = 128 band columns on each side. The probes sit just inside and just outside each edge.
TEST_F(GLTest, BandsTakeTheBorderColourAndTheContentTheClearColour)
{
    struct Case
    {
        int virtualWidth, virtualHeight;
        std::vector<std::pair<int, int>> border, content; // device pixels from the top-left
    };
    const Case cases[] = {
        // Letterbox: content 1024 x 576 from row 96.
        {1920, 1080, {{512, 0}, {512, 95}, {0, 672}, {1023, 767}}, {{512, 96}, {0, 384}, {1023, 384}, {512, 671}}},
        // Pillarbox: content 768 x 768 from column 128.
        {600, 600, {{0, 384}, {127, 0}, {896, 384}, {1023, 767}}, {{128, 0}, {512, 384}, {895, 767}}},
    };
    for (const Case& c : cases)
    {
        Engine::SetVirtualResolution(c.virtualWidth, c.virtualHeight);
        Engine::SetBorderColor(kBorder[0], kBorder[1], kBorder[2]);
        Engine::SetClearColor(kContent[0], kContent[1], kContent[2]);
        NextFrame();
        // The trace covers only the pixel checks, so each failure names its virtual size.
        SCOPED_TRACE(testing::Message() << c.virtualWidth << " x " << c.virtualHeight);
        for (auto [x, y] : c.border) ExpectColour(x, y, kBorder);
        for (auto [x, y] : c.content) ExpectColour(x, y, kContent);
    }
}

// Virtual coordinates map through the same fit as the bands. At 1920 x 1080 the scale is
// 1024/1920, so x 960 lands on 512 and y 540 on 288 + 96 = 384. The edges 1920 and 1080 end before
// pixels 1024 and 672, hence 1023 and 671 inclusive. Likewise 480 x 270 ends before 256 and 144 +
// 96 = 240.
TEST_F(GLTest, AQuadThroughTheDrawProtocolLandsOnItsDevicePixels)
{
    struct Case
    {
        int virtualWidth, virtualHeight;
        float x0, y0, x1, y1;
        int left, top, right, bottom; // covered device pixels, inclusive
    };
    const Case cases[] = {
        {kWidth, kHeight, 100, 100, 200, 150, 100, 100, 199, 149},
        {1920, 1080, 960, 540, 1920, 1080, 512, 384, 1023, 671},
        {1920, 1080, 0, 0, 480, 270, 0, 96, 255, 239},
    };
    // Every case runs once for each Indices value, so the non-indexed and both indexed paths must
    // cover exactly the same pixels.
    for (Indices indices : {Indices::None, Indices::Short, Indices::Int})
        for (const Case& c : cases)
        {
            Engine::SetVirtualResolution(c.virtualWidth, c.virtualHeight);
            Engine::SetClearColor(0, 0, 0);
            NextFrame();
            DrawQuad(c.x0, c.y0, c.x1, c.y1, {0, 1, 0, 1}, {}, 0, indices);
            SCOPED_TRACE(testing::Message() << "indices " << static_cast<int>(indices) << ", quad " << c.x0 << ","
                                            << c.y0 << " " << c.x1 << "," << c.y1);
            const Pixel green = {0, 255, 0, 0}, black = {0, 0, 0, 0};
            ExpectColour(c.left, c.top, green);
            ExpectColour(c.right, c.bottom, green);
            ExpectColour(c.left, c.bottom, green);
            // A pixel just outside each edge must stay black. The guards skip neighbours that
            // would fall off the window.
            if (c.left > 0) ExpectColour(c.left - 1, c.top, black);
            if (c.top > 0) ExpectColour(c.left, c.top - 1, black);
            if (c.right < kWidth - 1) ExpectColour(c.right + 1, c.bottom, black);
            if (c.bottom < kHeight - 1) ExpectColour(c.right, c.bottom + 1, black);
        }
}

// Half-transparent red over blue: red gets 255 * 0.5, about 128, and blue keeps 255 * (1 - 0.5),
// again about 128. The tolerance of 1 absorbs rounding.
TEST_F(GLTest, OrdinaryAlphaBlendingMixesColourAndAccumulatesAlpha)
{
    Engine::SetVirtualResolution(kWidth, kHeight);
    Engine::SetClearColor(0, 0, 255);
    NextFrame();
    Orv::RenderState blend;
    blend.SetBlend(Orv::kBlendSrcAlpha, Orv::kBlendOneMinusSrcAlpha);
    DrawQuad(0, 0, 100, 100, {1, 0, 0, 0.5f}, blend);
    ExpectColour(50, 50, {128, 0, 128, 0}, 1);

    // Destination alpha is only checked when the window's frame buffer stores alpha; otherwise
    // GL_ALPHA_BITS stays 0.
    GLint alphaBits = 0;
    Renderer()->GetFunctions().GetIntegerv(GL_ALPHA_BITS, &alphaBits);
    if (alphaBits > 0)
    {
        // The target's alpha gathers coverage: 0.5 on a cleared 0, then 0.5 more of what is left.
        EXPECT_NEAR(ReadPixel(50, 50)[3], 128, 1);
        // Second pass: alpha becomes 0.5 + 0.5 * (1 - 0.5) = 0.75, about 191. Red becomes 0.5 *
        // 255 + 0.5 * 128, about 191, and blue 0.5 * 128 = 64.
        DrawQuad(0, 0, 100, 100, {1, 0, 0, 0.5f}, blend);
        EXPECT_NEAR(ReadPixel(50, 50)[3], 191, 1);
        ExpectColour(50, 50, {191, 0, 64, 0}, 1);
    }
    // Blending off: the quad replaces what is there.
    DrawQuad(0, 0, 100, 100, {1, 0, 0, 0.5f});
    // The default RenderState has no blending, so exact red is written whatever the quad's alpha.
    ExpectColour(50, 50, {255, 0, 0, 0});
}

TEST_F(GLTest, AUserScissorClipsUntilItIsRemoved)
{
    Engine::SetVirtualResolution(kWidth, kHeight);
    Engine::SetClearColor(0, 0, 0);
    NextFrame();
    // Pixel 511,383 is inside while columns from 512 and rows from 384 are outside, so the
    // rectangle covers columns 0 to 511 and rows 0 to 383, counted from the top-left.
    Engine::SetScissor(0, 0, 512, 384);
    DrawQuad(0, 0, kWidth, kHeight, {0, 1, 0, 1});
    ExpectColour(100, 100, {0, 255, 0, 0});
    ExpectColour(511, 383, {0, 255, 0, 0});
    ExpectColour(512, 100, {0, 0, 0, 0});
    ExpectColour(100, 384, {0, 0, 0, 0});

    // An all-zero rectangle removes the scissor, so a full-window quad reaches 900,700 again.
    Engine::SetScissor(0, 0, 0, 0);
    DrawQuad(0, 0, kWidth, kHeight, {1, 0, 0, 1});
    ExpectColour(900, 700, {255, 0, 0, 0});
}

TEST_F(GLTest, TheDepthTestKeepsTheNearerQuad)
{
    Engine::SetVirtualResolution(kWidth, kHeight);
    NextFrame();
    Orv::RenderState depth;
    depth.stateWord |= Orv::StateBits::kDepthTest | Orv::StateBits::kDepthWrite;
    // With "less", green at 0.6 loses to the stored 0.2, and blue at 0.1 then wins.
    depth.SetDepthFunction(Orv::kDepthLess);
    DrawQuad(0, 0, 100, 100, {1, 0, 0, 1}, depth, 0.2f);
    DrawQuad(0, 0, 100, 100, {0, 1, 0, 1}, depth, 0.6f);
    ExpectColour(50, 50, {255, 0, 0, 0});
    DrawQuad(0, 0, 100, 100, {0, 0, 1, 1}, depth, 0.1f);
    ExpectColour(50, 50, {0, 0, 255, 0});
    // Without the test the later quad wins whatever its depth.
    DrawQuad(0, 0, 100, 100, {0, 1, 0, 1}, {}, 0.9f);
    // The default state has no depth test, so green at 0.9 overwrites the nearer blue.
    ExpectColour(50, 50, {0, 255, 0, 0});
}

TEST_F(GLTest, TheProjectionIsUploadedOnceForTwoDrawsAndAgainAfterAResize)
{
    Engine::SetVirtualResolution(kWidth, kHeight);
    NextFrame();
    Orv::OrvShader* shader = Orv::GetDefaultShaders().color;
    // Counting starts after the frame begins, so only this test's draws are measured. Two draws
    // under one projection upload once; the new size from UpdateDeviceSize forces exactly one more
    // upload.
    uint32_t before = Renderer()->GetUniformUploads(shader, "orv_Ortho");
    DrawQuad(0, 0, 10, 10, {1, 1, 1, 1});
    DrawQuad(20, 20, 30, 30, {1, 1, 1, 1});
    EXPECT_EQ(Renderer()->GetUniformUploads(shader, "orv_Ortho"), before + 1);
    Engine::UpdateDeviceSize(800, 600);
    DrawQuad(0, 0, 10, 10, {1, 1, 1, 1});
    DrawQuad(20, 20, 30, 30, {1, 1, 1, 1});
    EXPECT_EQ(Renderer()->GetUniformUploads(shader, "orv_Ortho"), before + 2);
}

TEST_F(GLTest, AttributesAreSetUpOnceForTheSameBufferAndProgram)
{
    Engine::SetVirtualResolution(kWidth, kHeight);
    DrawQuad(0, 0, 10, 10, {1, 1, 1, 1});
    uint32_t setups = Renderer()->GetAttributeSetups();
    // Drawing the same buffer again, with its program still bound, must not repeat the attribute
    // setup.
    ASSERT_EQ(Renderer()->DrawVertices(nullptr, m_Vertices[0], -1), 0);
    ASSERT_EQ(Renderer()->DrawVertices(nullptr, m_Vertices[0], -1), 0);
    EXPECT_EQ(Renderer()->GetAttributeSetups(), setups);
    // Another buffer needs its own pointers.
    DrawQuad(0, 0, 10, 10, {1, 1, 1, 1}, {}, 0, Indices::Short);
    // The indexed draw uses another buffer and costs exactly one more setup.
    EXPECT_EQ(Renderer()->GetAttributeSetups(), setups + 1);
}

TEST_F(GLTest, DrawingNeedsABoundPipeline)
{
    Orv::RendererVertices* vertices = nullptr;
    Renderer()->CreateVertices(sizeof(Orv::Vertex2D), &vertices);
    m_Vertices[0] = vertices;
    Orv::Vertex2D corners[4] = {};
    Renderer()->SetVertices(vertices, corners, 4);
    // Clearing the cache drops the bound pipeline, so this draw finds no shader and returns the
    // error along with its message.
    Renderer()->ResetStateCache();
    EXPECT_EQ(Renderer()->DrawVertices(nullptr, vertices, -1), Orv::kRendererNoShaderBound);
    EXPECT_EQ(LastReported(), "You must call BindPipeline with a valid shader before DrawVertices");
}
