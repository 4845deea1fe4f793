// The renderer interface as the engine uses it, on the NullRenderer: capabilities, back-end
// selection through a registered factory, external start, and the refusals and result codes
// every back end shares.
#include "common/source/display/default_shaders.h"
#include "engine_fixture.h"
#include "renderer/null/null_renderer.h"
#include "renderer/renderer_selection.h"

using Orv::Engine;
using Orv::NullRenderer;

namespace
{

// A back end whose set-up steps can be made to fail.
class FailingRenderer : public NullRenderer
{
public:
    // It is static, so every renderer the factory makes sees it, and TearDown puts it back to 0.
    static inline int s_iFailAt = 0; // 1 Init, 2 SetupWindow, 3 Setup
    // It gives 1 in place of the base's result only when Init is the chosen step.
    int Init() override { return s_iFailAt == 1 ? 1 : NullRenderer::Init(); }
    int SetupWindow(void* module, void* window, uint32_t width, uint32_t height) override
    {
        // SetupWindow fails with 2, not 1, so its failure can be told apart from the others.
        return s_iFailAt == 2 ? 2 : NullRenderer::SetupWindow(module, window, width, height);
    }
    int Setup() override { return s_iFailAt == 3 ? 1 : NullRenderer::Setup(); }
};

// Once registered, this stands in for the OpenGL 2 back end; with s_iFailAt at 0 it acts exactly
// as a NullRenderer.
Orv::Renderer* CreateFailingRenderer() { return new FailingRenderer; }

int g_iHostPresents = 0;
// It counts presents globally and also through the int that the host passes as data.
void HostPresent(void* data)
{
    g_iHostPresents++;
    *static_cast<int*>(data) += 1;
}

} // namespace

class RendererTest : public EngineTest
{
protected:
    // Unregistering the factory and clearing the fail point before the engine's tear-down keeps
    // either from carrying into the next test.
    void TearDown() override
    {
        Orv::RegisterOpenGL2Factory(nullptr);
        FailingRenderer::s_iFailAt = 0;
        EngineTest::TearDown();
    }

    // It starts the engine directly on a 1024 x 768 NullRenderer and drains the start-up lines, so
    // LastError and Reported see only what the test itself causes.
    NullRenderer* Start()
    {
        auto* renderer = new NullRenderer(1024, 768);
        Engine::InitGraphicsOn(renderer);
        TakeReportedLines();
        return renderer;
    }
};

TEST_F(RendererTest, TheNullBackEndReportsTheOpenGL2Capabilities)
{
    NullRenderer* renderer = Start();
    const Orv::RendererCapabilities& caps = renderer->GetCapabilities();
    // The four unnamed capabilities are compared as one vector, so a mismatch shows all four
    // values together.
    EXPECT_EQ((std::vector<uint32_t>{caps.unnamedCapabilities[0], caps.unnamedCapabilities[1],
                                     caps.unnamedCapabilities[2], caps.unnamedCapabilities[3]}),
              (std::vector<uint32_t>{1, 1, 0, 1}));
    EXPECT_EQ(caps.supportsNPOT, 1u);
    EXPECT_EQ(caps.supportsNPOTMipmaps, 0u);
    EXPECT_EQ(caps.unnamedCapabilityOffInOpenGL2, 0u);
    EXPECT_EQ(caps.unnamedCapabilityOnEverywhere, 1u);
    EXPECT_EQ(caps.renderToImageFlipsY, 1u);
    EXPECT_EQ(caps.deviceYPointsDown, 0u);
    EXPECT_EQ(caps.unnamedCapabilityVulkanOnly, 0u);
    EXPECT_EQ(caps.invertedDepth, 0u);
    // The three unnamed queries all answer 0 on this back end.
    EXPECT_EQ((std::vector<int>{renderer->QueryUnnamedCapability1(), renderer->QueryUnnamedCapability2(),
                                renderer->QueryUnnamedCapability3()}),
              (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(renderer->GetRendererType(), 0);
    EXPECT_STREQ(renderer->GetRendererName(), "OpenGL");
    EXPECT_EQ(renderer->GetDeviceName(), nullptr);
    // Alpha and 24-bit depth images are accepted, but 32-bit depth is not.
    EXPECT_TRUE(renderer->IsImageFormatSupported(Orv::kImageAlpha));
    EXPECT_TRUE(renderer->IsImageFormatSupported(Orv::kImageDepth24));
    EXPECT_FALSE(renderer->IsImageFormatSupported(Orv::kImageDepth32));
}

TEST_F(RendererTest, SelectionReachesTheRegisteredOpenGL2BackEnd)
{
    struct Case
    {
        int mode;
        int failAt;
        const char* lastLine;
        bool started;
    };
    // Mode 0 falls through to "No supported renderer found" when OpenGL 2 fails, and mode 2 stops
    // at OpenGL 2's own failure. Mode 1 asks for Vulkan, so it fails even with nothing made to
    // fail.
    const Case cases[] = {
        {0, 0, "Using OpenGL2", true},
        {2, 0, "Using OpenGL2", true},
        {0, 1, "No supported renderer found", false},
        {2, 1, "Failed to initialise OpenGL2", false},
        {1, 0, "Failed to initialise Vulkan", false},
        {2, 2, "Failed to setup renderer window", false},
        {2, 3, "Failed to setup renderer", false},
    };
    for (const Case& c : cases)
    {
        // Each case begins from a reset engine and empty output, so neither the renderer nor the
        // lines of the previous case leak in; the factory is then registered again.
        Orv::ResetEngineState();
        Orv::Headless::ClearDebugOutput();
        Orv::RegisterOpenGL2Factory(&CreateFailingRenderer);
        FailingRenderer::s_iFailAt = c.failAt;
        Engine::InitGraphics(nullptr, c.mode, 0);
        std::vector<std::string> lines = TakeReportedLines();
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " failing at " << c.failAt);
        ASSERT_FALSE(lines.empty());
        // On success the expected line is the first one reported, "Using OpenGL2", and on failure
        // it is the last one, the final refusal.
        EXPECT_EQ(c.started ? lines.front() : lines.back(), c.lastLine);
        EXPECT_EQ(Orv::GetRenderer() != nullptr, c.started);
        // The default colour shader exists only when the renderer started, so it follows started
        // the same way the renderer does.
        EXPECT_EQ(Orv::GetDefaultShaders().color != nullptr, c.started);
    }
}

TEST_F(RendererTest, AnExternalStartDrawsOnTheHostsContextAndPresentsThroughIt)
{
    Orv::RegisterOpenGL2Factory(&CreateFailingRenderer);
    int presents = 0;
    g_iHostPresents = 0;
    // The host gives the size, a present callback and the data pointer the callback receives; the
    // factory's FailingRenderer is used with no fail point set.
    Engine::InitExternal(nullptr, 0, 800, 600, &HostPresent, &presents);
    ASSERT_NE(Orv::GetRenderer(), nullptr);
    // No selection messages: the OpenGL 2 back end is taken directly.
    for (const std::string& line : TakeReportedLines()) EXPECT_EQ(line.find("Using"), std::string::npos) << line;
    // The device size is taken from the InitExternal arguments.
    EXPECT_EQ(Engine::GetDeviceWidth(), 800);
    EXPECT_EQ(Engine::GetDeviceHeight(), 600);
    // The cast holds because the registered factory makes a FailingRenderer, which derives from
    // NullRenderer.
    auto* renderer = static_cast<NullRenderer*>(Orv::GetRenderer());
    Engine::Sync();
    Engine::Sync();
    // Each Sync presents through the host's callback, once for each of the two calls, and the back
    // end's own present counter stays at 0.
    EXPECT_EQ(presents, 2);
    EXPECT_EQ(renderer->GetCounters().presents, 0u);

    struct Case
    {
        int failAt;
        const char* message;
    };
    // An external start gives its own messages: an Init failure reads "Failed to initialise
    // renderer", not the OpenGL2 wording used by InitGraphics.
    for (Case c : {Case{1, "Failed to initialise renderer"}, Case{3, "Failed to setup renderer"}})
    {
        Orv::ResetEngineState();
        Orv::RegisterOpenGL2Factory(&CreateFailingRenderer);
        FailingRenderer::s_iFailAt = c.failAt;
        Engine::InitExternal(nullptr, 0, 800, 600, &HostPresent, &presents);
        EXPECT_EQ(Orv::GetRenderer(), nullptr);
        // A failed external start leaves no renderer, and its reason is the last error.
        EXPECT_EQ(LastError(), c.message);
    }
}

TEST_F(RendererTest, DrawingNeedsABoundShaderAndLayout)
{
    NullRenderer* renderer = Start();
    Orv::RendererVertices* vertices = nullptr;
    renderer->CreateVertices(sizeof(Orv::Vertex2D), &vertices);
    Orv::Vertex2D quad[3] = {};
    renderer->SetVertices(vertices, quad, 3);

    // With nothing bound yet, the draw is refused before the missing layout is even looked at.
    EXPECT_EQ(renderer->DrawVertices(nullptr, vertices, -1), Orv::kRendererNoShaderBound);
    EXPECT_EQ(LastError(), "You must call BindPipeline with a valid shader before DrawVertices");
    Orv::RenderState state;
    // Binding with a null layout still returns 0, so the missing layout only shows at draw time.
    EXPECT_EQ(renderer->BindPipeline(nullptr, Orv::GetDefaultShaders().color, &state, nullptr, nullptr), 0);
    EXPECT_EQ(renderer->DrawVertices(nullptr, vertices, -1), Orv::kRendererNoLayoutBound);
    EXPECT_EQ(LastError(), "You must call BindPipeline with a valid vertex layout before DrawVertices");
    // A refused draw is not counted as a draw call.
    EXPECT_EQ(renderer->GetCounters().drawCalls, 0u);
    renderer->DeleteVertices(vertices);
}

TEST_F(RendererTest, DrawsCountVerticesAndPolygons)
{
    NullRenderer* renderer = Start();
    Orv::OrvShader* shader = Orv::GetDefaultShaders().color;
    Orv::RenderState state;
    Orv::VertexLayout layout;
    Orv::BuildVertex2DLayout(*shader, layout);
    Orv::RendererVertices* vertices = nullptr;
    renderer->CreateVertices(sizeof(Orv::Vertex2D), &vertices);
    Orv::Vertex2D corners[8] = {};
    // These are two quads of six indices each; all eight vertices are used.
    const uint16_t indices[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    renderer->SetVertices(vertices, corners, 8);

    struct Case
    {
        bool indexed;
        uint8_t primitive;
        int count;
        int32_t vertices, polygons;
    };
    // A strip of 4 vertices makes 4 - 2 = 2 triangles. A count of -1 draws all 8 uploaded
    // vertices, giving 8 / 3 = 2 whole triangles. Twelve indices make 4 triangles, and lines make
    // no polygons.
    const Case cases[] = {
        {false, Orv::kPrimitiveTriangleStrip, 4, 4, 2}, {false, Orv::kPrimitiveTriangles, -1, 8, 2},
        {false, Orv::kPrimitiveTriangles, 100, 8, 2}, // never past the uploaded data
        {true, Orv::kPrimitiveTriangles, 12, 8, 4},   // indexed draws count every vertex of the object
        {true, Orv::kPrimitiveLines, 6, 8, 0},
    };
    for (const Case& c : cases)
    {
        // Indices are set only for the last two cases, which come after the draws without indices.
        if (c.indexed) renderer->SetIndices(vertices, indices, 12);
        layout.primitive = c.primitive;
        // The counters are reset before each draw, so every case reads only its own totals.
        renderer->ResetStatistics();
        renderer->BindPipeline(nullptr, shader, &state, &layout, nullptr);
        ASSERT_EQ(renderer->DrawVertices(nullptr, vertices, c.count), 0);
        // The totals are read from the capabilities structure, where the back end keeps them.
        EXPECT_EQ(renderer->GetCapabilities().vertexCounter, c.vertices) << c.count;
        EXPECT_EQ(renderer->GetCapabilities().polygonCounter, c.polygons) << c.count;
    }
    renderer->DeleteVertices(vertices);
}

TEST_F(RendererTest, PartialUpdatesStayInsideTheirBuffers)
{
    NullRenderer* renderer = Start();
    Orv::RendererVertices* vertices = nullptr;
    renderer->CreateVertices(sizeof(Orv::Vertex2D), &vertices);
    Orv::Vertex2D corners[4] = {};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    renderer->SetVertices(vertices, corners, 4);
    renderer->SetIndices(vertices, indices, 6);

    // An offset of 3 plus 2 vertices reaches 5, past the 4 uploaded, so the update is refused with
    // its message.
    EXPECT_EQ(renderer->UpdateVertices(vertices, corners, 3, 2), Orv::kRendererVertexRange);
    EXPECT_EQ(LastError(), "Vertex data update for offset 3 with 2 vertices exceeds total number of vertices 4");
    // An offset of 5 plus 2 indices reaches 7, past the 6 uploaded.
    EXPECT_EQ(renderer->UpdateIndices(vertices, indices, 5, 2), Orv::kRendererIndexRange);
    EXPECT_EQ(LastError(), "Index data update for offset 5 with 2 indices exceeds total number of indices 6");
    // A count large enough to wrap a 32-bit sum is still past the end.
    EXPECT_EQ(renderer->UpdateVertices(vertices, corners, 1, 0xFFFFFFFFu), Orv::kRendererVertexRange);

    // The second field of the vertex is y, set here to 2 and checked on vertex 3 after the update.
    Orv::Vertex2D moved = {1, 2, 3, 0, 0, 0, 1, 0, 0};
    // An offset of 3 with 1 vertex ends exactly at 4, so the update is accepted.
    EXPECT_EQ(renderer->UpdateVertices(vertices, &moved, 3, 1), 0);
    const auto* data = reinterpret_cast<const Orv::Vertex2D*>(renderer->GetVertexData(vertices)->data());
    EXPECT_EQ(data[3].y, 2.0f);
    // A null vertices object is refused with its own code, whatever the range.
    EXPECT_EQ(renderer->UpdateVertices(nullptr, &moved, 0, 1), Orv::kRendererNullHandle);
    renderer->DeleteVertices(vertices);
}

TEST_F(RendererTest, TextureRefusals)
{
    NullRenderer* renderer = Start();
    Orv::RendererTexture* texture = nullptr;
    std::vector<uint8_t> pixels(100 * 64 * 4, 7);
    // An unknown format fails with a nonzero code and leaves the texture pointer null.
    EXPECT_NE(renderer->CreateImage2D(12, 100, 64, pixels.data(), 0, &texture), 0);
    EXPECT_EQ(LastError(), "Image format 12 is not recognised");
    EXPECT_EQ(texture, nullptr);

    // A 100 x 64 RGBA image is made without mipmaps, so it has only level 0 and level 1 is
    // refused.
    ASSERT_EQ(renderer->CreateImage2D(Orv::kImageRGBA, 100, 64, pixels.data(), 0, &texture), 0);
    std::vector<uint8_t> patch(4 * 4, 9);
    EXPECT_EQ(renderer->UpdateSubImage2D(texture, 1, 0, 0, 2, 2, patch.data()), Orv::kRendererNoMipLevel);
    EXPECT_EQ(LastError(), "Image mipmap level 1 does not exist, image has 1 mip levels");
    uint8_t* read = nullptr;
    // The result is the byte count, 100 * 64 * 4 = 25600, and the test frees the returned array
    // with delete[].
    ASSERT_EQ(renderer->GetImageData(&texture, &read), pixels.size());
    EXPECT_EQ(read[0], 7); // unchanged
    delete[] read;

    // Repeat needs a power-of-two side; clamping is always allowed.
    renderer->SetImageWrapU(texture, 1);
    // The width of 100 is not a power of two, so repeat on U is refused and U stays clamped; the
    // height of 64 lets V repeat.
    EXPECT_EQ(LastError(), "Cannot set image wrap mode to repeat on an image that is not a power of two in size when "
                           "using OpenGL2");
    EXPECT_FALSE(renderer->GetTextureRepeatU(texture));
    renderer->SetImageWrapV(texture, 1);
    EXPECT_TRUE(renderer->GetTextureRepeatV(texture));
    renderer->SetImageWrapV(texture, 0);
    EXPECT_FALSE(renderer->GetTextureRepeatV(texture));

    // Generating mipmaps marks the texture as having them.
    renderer->SetImageSampleSettings(texture, Orv::TextureFlags::kGenerateMipmaps);
    // After mipmaps are generated the flags read 3, and the level 1 update refused earlier is now
    // accepted.
    EXPECT_EQ(renderer->GetTextureFlags(texture), 3u);
    EXPECT_EQ(renderer->UpdateSubImage2D(texture, 1, 0, 0, 2, 2, patch.data()), 0);
    renderer->DeleteImage(texture, 1);
}

TEST_F(RendererTest, AnAdoptedBufferBecomesTheTexturesStorageAndAFreedOneComesBack)
{
    NullRenderer* renderer = Start();
    Orv::RendererTexture* texture = nullptr;
    // The buffer is 4 x 2 x 4 = 32 bytes, each set to 7.
    Orv::PixelBuffer pixels(4 * 2 * 4, 7);
    const uint8_t* storage = pixels.data();

    // Too small for the texture: refused, the buffer stays with the caller.
    EXPECT_EQ(renderer->AdoptImage2D(Orv::kImageRGBA, 4, 3, pixels, 0, &texture), Orv::kRendererNullHandle);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(pixels.data(), storage);

    const uint32_t uploads = renderer->GetCounters().textureUploads;
    // A 4 x 2 image fits exactly; the adopt counts as one upload and empties the caller's buffer.
    ASSERT_EQ(renderer->AdoptImage2D(Orv::kImageRGBA, 4, 2, pixels, 0, &texture), 0);
    EXPECT_EQ(renderer->GetCounters().textureUploads, uploads + 1);
    EXPECT_EQ(pixels.capacity(), 0u); // taken, not copied: nothing to hand back yet
    uint8_t* read = nullptr;
    ASSERT_EQ(renderer->GetImageData(&texture, &read), 32u);
    EXPECT_EQ(read[31], 7);
    delete[] read;

    // A re-created texture gives up its old storage; a deleted one's comes back on the next adopt.
    Orv::PixelBuffer next(32, 9);
    // Adopting into a texture that already exists hands its old storage back through the new
    // buffer, so next now holds the first buffer's memory.
    ASSERT_EQ(renderer->AdoptImage2D(Orv::kImageRGBA, 4, 2, next, 0, &texture), 0);
    EXPECT_EQ(next.data(), storage);
    renderer->DeleteImage(texture, 1);
    texture = nullptr;
    Orv::PixelBuffer third(32, 5);
    // After the delete, the freed storage returns through third, which ends with at least 32
    // bytes, while the texture reads back third's value 5.
    ASSERT_EQ(renderer->AdoptImage2D(Orv::kImageRGBA, 4, 2, third, 0, &texture), 0);
    EXPECT_GE(third.capacity(), 32u);
    ASSERT_EQ(renderer->GetImageData(&texture, &read), 32u);
    EXPECT_EQ(read[0], 5);
    delete[] read;
    renderer->DeleteImage(texture, 1);
}

TEST_F(RendererTest, AFrameBufferWithoutAnyTargetIsIncomplete)
{
    NullRenderer* renderer = Start();
    Orv::RendererFrameBuffer* frameBuffer = nullptr;
    // With neither a colour nor a depth target, creation fails as incomplete and reports the two
    // lines checked below.
    EXPECT_EQ(renderer->CreateFrameBuffer(nullptr, nullptr, 0, &frameBuffer), Orv::kRendererFrameBufferIncomplete);
    std::vector<std::string> lines = TakeReportedLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT",
                                               "CreateFrameBuffer error: 56"}));
    renderer->DeleteFrameBuffer(frameBuffer);
}

TEST_F(RendererTest, BlendFactorsTheOpenGL2BackEndCannotUseBecomeOneOrZero)
{
    NullRenderer* renderer = Start();
    Orv::OrvShader* shader = Orv::GetDefaultShaders().color;
    Orv::VertexLayout layout;
    struct Case
    {
        uint32_t source, destination, appliedSource, appliedDestination;
    };
    // Some factors are kept only on one side: SrcAlphaSaturate and OneMinusSrcColor pass as source
    // and destination, but swapped they become One and Zero. SrcColor as source and DstColor as
    // destination also become One and Zero, and an unknown value such as 15 becomes One.
    const Case cases[] = {
        {Orv::kBlendSrcAlpha, Orv::kBlendOneMinusSrcAlpha, Orv::kBlendSrcAlpha, Orv::kBlendOneMinusSrcAlpha},
        {Orv::kBlendSrcColor, Orv::kBlendDstColor, Orv::kBlendOne, Orv::kBlendZero},
        {Orv::kBlendOneMinusSrcColor, Orv::kBlendSrcAlphaSaturate, Orv::kBlendOne, Orv::kBlendZero},
        {Orv::kBlendSrcAlphaSaturate, Orv::kBlendOneMinusSrcColor, Orv::kBlendSrcAlphaSaturate,
         Orv::kBlendOneMinusSrcColor},
        {15, Orv::kBlendDstAlpha, Orv::kBlendOne, Orv::kBlendDstAlpha},
    };
    for (const Case& c : cases)
    {
        // A fresh state for each case keeps the previous case's blend from carrying over.
        Orv::RenderState state;
        state.SetBlend(c.source, c.destination);
        renderer->BindPipeline(nullptr, shader, &state, &layout, nullptr);
        EXPECT_TRUE(renderer->GetBoundState().blendOn);
        EXPECT_EQ(renderer->GetBoundState().blendSource, c.appliedSource) << c.source;
        EXPECT_EQ(renderer->GetBoundState().blendDestination, c.appliedDestination) << c.destination;
    }
}

TEST_F(RendererTest, ScissorOfTheRecordOrTheRenderer)
{
    NullRenderer* renderer = Start();
    Orv::OrvShader* shader = Orv::GetDefaultShaders().color;
    Orv::VertexLayout layout;
    Orv::RenderState state;
    // A state without its own rectangle takes the renderer's global scissor, so its height of 40
    // appears as scissor[3].
    renderer->SetGlobalScissor(10, 20, 30, 40);
    renderer->BindPipeline(nullptr, shader, &state, &layout, nullptr);
    EXPECT_TRUE(renderer->GetBoundState().scissorOn);
    EXPECT_EQ(renderer->GetBoundState().scissor[3], 40);

    // With kOwnScissor set, the state's rectangle wins: scissorX becomes scissor[0] and
    // scissorHeight becomes scissor[3].
    state.stateWord |= Orv::StateBits::kOwnScissor;
    state.scissorX = 1;
    state.scissorHeight = 2;
    renderer->BindPipeline(nullptr, shader, &state, &layout, nullptr);
    EXPECT_EQ(renderer->GetBoundState().scissor[0], 1);
    EXPECT_EQ(renderer->GetBoundState().scissor[3], 2);

    // All zero switches clipping off for every draw without its own rectangle.
    state.stateWord = 0;
    renderer->SetGlobalScissor(0, 0, 0, 0);
    renderer->BindPipeline(nullptr, shader, &state, &layout, nullptr);
    EXPECT_FALSE(renderer->GetBoundState().scissorOn);
}

TEST_F(RendererTest, ConstantUpdatesByTheirOwnCallAreNotUsed)
{
    NullRenderer* renderer = Start();
    // The separate update call fails with a nonzero result and the message that it is not used.
    EXPECT_NE(renderer->BindShaderConstantUpdates(), 0);
    EXPECT_EQ(LastError(), "BindShaderConstantUpdates currently not used");
    // A null shader is refused as a null handle, while a default-made shader with no program gets
    // kRendererNoProgram.
    EXPECT_EQ(renderer->BindShaderConstants(nullptr, nullptr, {}, {}, {}, nullptr), Orv::kRendererNullHandle);
    Orv::OrvShader empty;
    EXPECT_EQ(renderer->BindShaderConstants(nullptr, &empty, {}, {}, {}, nullptr), Orv::kRendererNoProgram);
}
