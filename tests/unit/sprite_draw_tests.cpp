// The draw manager on the NullRenderer: batching, draw order, passes, culling, capacity, single
// draws, vertices and UVs, the counters, the 2D view and the obsolete switches.
#include "common/source/base/radix_sort.h"
#include "common/source/sprites/view_2d.h"
#include "platform/headless/source/headless.h"
#include "sprite_fixture.h"

#include <array>
#include <cmath>
#include <random>

using Orv::cSprite;
using Orv::Engine;

namespace
{

// Fixture for the draw-manager tests: each test starts on a 1920 x 1080 device and virtual screen
// with the recording renderer, so every draw of a frame can be inspected.
class SpriteDrawTest : public SpriteFixture
{
protected:
    // The top-left x of each sprite in a batch, in the order the vertices were written.
    static std::vector<float> CornerXs(const RecordingRenderer::Draw& draw)
    {
        std::vector<float> xs;
        // Each sprite writes four vertices and six indices, so the loop stops at whichever runs
        // out first, since the vertex object may hold more vertices than the draw used. A draw of
        // count 30 gives five xs, and a single draw with count -1 gives -1 / 6 = 0, so no xs at
        // all.
        for (size_t i = 0; i + 3 < draw.vertices.size() && i / 4 < static_cast<size_t>(draw.count / 6); i += 4)
            xs.push_back(draw.vertices[i].x);
        return xs;
    }
};

TEST_F(SpriteDrawTest, AThousandCompatibleSpritesAreOneDrawCall)
{
    uint32_t image = MakeImage("one.png", 16, 16, {255, 255, 255, 255});
    for (int i = 0; i < 1000; i++)
    {
        uint32_t id = Engine::CreateSprite(image);
        // x runs up to 99 * 19 = 1881 and y up to 9 * 100 = 900, so every sprite stays on the 1920
        // x 1080 screen and none is culled out of the batch.
        Engine::SetSpritePosition(id, static_cast<float>(i % 100) * 19, static_cast<float>(i / 100) * 100);
    }
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 1u);
    // Six indices per sprite: 1000 * 6.
    EXPECT_EQ(draws[0].count, 6000);
    // RenderFrame resets the counters, so this is this frame's single upload for the whole batch.
    EXPECT_EQ(m_pRecorder->GetCounters().vertexUploads, 1u);
    EXPECT_EQ(Manager().GetBatchCount(), 1);
    EXPECT_EQ(Manager().GetSpritesInBatches(), 1000);
    EXPECT_EQ(Manager().GetEntriesDrawn(), 1000);
    EXPECT_EQ(draws[0].shader, Orv::GetDefaultShaders().texColor);
    EXPECT_EQ(draws[0].texture, Orv::FindImage(image)->GetTexture());
}

TEST_F(SpriteDrawTest, AlternatingImagesInDepthOrderAreOneCallEach)
{
    uint32_t images[2] = {MakeImage("a.png", 8, 8, {255, 0, 0, 255}), MakeImage("b.png", 8, 8, {0, 255, 0, 255})};
    for (int i = 0; i < 100; i++)
    {
        uint32_t id = Engine::CreateSprite(images[i % 2]);
        // Depth rises with each sprite while the image alternates, so no two neighbours in draw
        // order share a texture and each sprite becomes its own draw.
        Engine::SetSpriteDepth(id, i);
    }
    EXPECT_EQ(RenderFrame().size(), 100u);
    // The same sprites sorted by image instead batch into two.
    for (uint32_t id = 100001; id <= 100100; id++) Engine::SetSpriteDepth(id, (id % 2) ? 1 : 2);
    EXPECT_EQ(RenderFrame().size(), 2u);
}

TEST_F(SpriteDrawTest, AlphaBelowOneBreaksABatchOfOpaqueSprites)
{
    uint32_t image = MakeImage("opaque.png", 8, 8, {0, 0, 255, 255});
    uint32_t ids[3];
    for (uint32_t& id : ids) id = Engine::CreateSprite(image);
    EXPECT_EQ(RenderFrame().size(), 1u);
    // An alpha of 200 turns on blending for the middle sprite alone, so it can join neither the
    // opaque sprite before it nor the one after it, giving three draws.
    Engine::SetSpriteColorAlpha(ids[1], 200);
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_TRUE(draws[1].state.Has(Orv::StateBits::kBlend));
    EXPECT_FALSE(draws[0].state.Has(Orv::StateBits::kBlend));
    // Back at full alpha, the sprite's state matches its neighbours again and the three merge into
    // one batch.
    Engine::SetSpriteColorAlpha(ids[1], 255);
    EXPECT_EQ(RenderFrame().size(), 1u);
}

TEST_F(SpriteDrawTest, AnOpaqueSpriteIsHandedOverWithAnEqualDepthLettingThrough)
{
    uint32_t id = Engine::CreateSprite(0);
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 1u);
    // The sprite's own word keeps "less"; what the renderer gets lets an equal depth through.
    EXPECT_EQ(Sprite(id)->GetRenderState().DepthFunction(), Orv::kDepthLess);
    EXPECT_EQ(draws[0].state.DepthFunction(), Orv::kDepthLessEqual);
    // Mask of the depth-comparison field in the state word. Clearing it from both words shows that
    // the comparison is the only thing changed on the way to the renderer.
    constexpr uint32_t kComparison = Orv::StateBits::kDepthCompareMask << Orv::StateBits::kDepthCompareShift;
    EXPECT_EQ(draws[0].state.stateWord & ~kComparison, Sprite(id)->GetRenderState().stateWord & ~kComparison);
}

TEST_F(SpriteDrawTest, EqualDepthsDrawOldestFirstAndOtherDepthsBackToFront)
{
    uint32_t image = MakeImage("order.png", 8, 8, {0, 0, 0, 255});
    uint32_t ids[5];
    for (int i = 0; i < 5; i++)
    {
        ids[i] = Engine::CreateSprite(image);
        Engine::SetSpritePosition(ids[i], static_cast<float>(i) * 10, 0);
    }
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 1u);
    // All five share the default depth, so they keep creation order, left to right.
    EXPECT_EQ(CornerXs(draws[0]), (std::vector<float>{0, 10, 20, 30, 40}));

    // Depth 0 over depth 10, -5 over both, 6000 behind everything; a change needs no other call.
    Engine::SetSpriteDepth(ids[0], -5);
    Engine::SetSpriteDepth(ids[1], 0);
    // Depth 4000 goes to the back. ids[2] and ids[3] stay at the default depth of 10 in creation
    // order, then comes depth 0, and -5 is frontmost, hence 40, 20, 30, 10, 0.
    Engine::SetSpriteDepth(ids[4], 4000);
    auto& sorted = RenderFrame();
    ASSERT_EQ(sorted.size(), 1u);
    EXPECT_EQ(CornerXs(sorted[0]), (std::vector<float>{40, 20, 30, 10, 0}));
    // The vertex z is the depth divided by 10000, so 4000 gives 0.4.
    EXPECT_FLOAT_EQ(sorted[0].vertices[0].z, 0.4f);
}

// Another kind of list item: a text, an emitter. It notes how many draw calls came before its own.
class StubItem : public Orv::cManagedItem
{
public:
    // Keeps the renderer so Draw can read how many draws it had recorded at that moment.
    StubItem(int depth, RecordingRenderer* renderer) : m_iDepth(depth), m_pRenderer(renderer) {}
    int GetDepth() const override { return m_iDepth; }
    void Draw() override { drawnAfter.push_back(m_pRenderer->draws.size()); }
    // One entry per Draw call, holding the renderer's draw count at that time; its size tells how
    // often the item was drawn.
    std::vector<size_t> drawnAfter;

private:
    int m_iDepth;
    RecordingRenderer* m_pRenderer;
};

TEST_F(SpriteDrawTest, OtherItemsDrawThemselvesOverSpritesOfTheirDepth)
{
    // Depth 10 matches the default sprite depth, 6000 falls into the back pass, and -1 sits
    // between the default sprites and the one at -2.
    StubItem level(10, m_pRecorder), deep(6000, m_pRecorder), front(-1, m_pRecorder);
    Manager().AddText(&level);
    uint32_t image = MakeImage("items.png", 8, 8, {255, 255, 255, 255});
    Engine::CreateSprite(image);
    Engine::CreateSprite(image); // one batch with the first unless the text comes between
    Manager().AddParticles(&deep);
    Manager().AddText(&front);
    uint32_t nearer = Engine::CreateSprite(image);
    Engine::SetSpriteDepth(nearer, -2);
    RenderFrame();
    EXPECT_EQ(deep.drawnAfter, std::vector<size_t>{0});  // the back pass, before any sprite
    EXPECT_EQ(level.drawnAfter, std::vector<size_t>{1}); // after the depth-10 batch
    EXPECT_EQ(front.drawnAfter, std::vector<size_t>{1}); // before the depth -2 sprite
    // Two draws: the two depth-10 sprites together, and the depth -2 sprite alone, with the text
    // at -1 between them.
    EXPECT_EQ(m_pRecorder->draws.size(), 2u);
    // Entries count sprites and other items alike: three sprites plus three items.
    EXPECT_EQ(Manager().GetEntriesDrawn(), 6);
    Manager().RemoveText(&level);
    Manager().RemoveText(&front);
    Manager().RemoveParticles(&deep);
    RenderFrame();
    // Removed items are no longer called, so the count stays at the one frame before removal.
    EXPECT_EQ(level.drawnAfter.size(), 1u);
    EXPECT_EQ(Manager().GetEntriesDrawn(), 3);
}

TEST_F(SpriteDrawTest, ADeepSpriteIsDrawnInTheBackPass)
{
    uint32_t deep = Engine::CreateSprite(0);
    // Depth 6000 lies behind the global 3D depth, so only the back pass draws this sprite; the
    // other keeps the default depth.
    Engine::SetSpriteDepth(deep, 6000);
    Engine::CreateSprite(0);
    m_pRecorder->draws.clear();
    Engine::Render2DBack();
    ASSERT_EQ(m_pRecorder->draws.size(), 1u);
    EXPECT_EQ(m_pRecorder->draws[0].count, 6);
    // 6000 / 10000.
    EXPECT_FLOAT_EQ(m_pRecorder->draws[0].vertices[0].z, 0.6f);
    EXPECT_EQ(Manager().GetEntriesDrawn(), 1);
    Engine::Render2DFront();
    ASSERT_EQ(m_pRecorder->draws.size(), 2u);
    // The default depth of 10 gives 10 / 10000.
    EXPECT_FLOAT_EQ(m_pRecorder->draws[1].vertices[0].z, 0.001f);
    EXPECT_EQ(Manager().GetEntriesDrawn(), 2); // the front pass adds to the back pass's figures
    // The split follows the global 3D depth.
    Engine::SetGlobal3DDepth(7000);
    m_pRecorder->draws.clear();
    // With the split at 7000, depth 6000 now belongs to the front pass, so the back pass draws
    // nothing.
    Engine::Render2DBack();
    EXPECT_TRUE(m_pRecorder->draws.empty());
}

TEST_F(SpriteDrawTest, NothingIsSortedUploadedOrDrawnWithoutVisibleEntries)
{
    uint32_t hidden = Engine::CreateSprite(0);
    Engine::SetSpriteVisible(hidden, 0);
    uint32_t away = Engine::CreateSprite(0);
    // Far left of the screen, so this sprite is culled as well.
    Engine::SetSpritePosition(away, -500, 300);
    EXPECT_TRUE(RenderFrame().empty());
    const Orv::NullRenderer::Counters& counters = m_pRecorder->GetCounters();
    EXPECT_EQ(counters.vertexUploads, 0u);
    EXPECT_EQ(counters.indexUploads, 0u);
    EXPECT_EQ(counters.pipelineBinds, 0u);
    // Capacities stay at 0 because the arrays are only allocated once something visible needs
    // sorting.
    EXPECT_EQ(Manager().GetSortCapacity(), 0);
    EXPECT_EQ(Manager().GetVertexCapacity(), 0);
}

TEST_F(SpriteDrawTest, TheBoundingCircleDecidesWhatIsOnScreen)
{
    // A 100 x 100 sprite reaches 70.7 units from its centre whatever its angle.
    uint32_t id = Engine::CreateSprite(0);
    // Half the diagonal is sqrt(50² + 50²) ≈ 70.71, the radius of the circle tested against the
    // screen.
    Engine::SetSpriteSize(id, 100, 100);
    struct Case
    {
        float x, y;
        bool onScreen;
    };
    // Centred at -70, the circle reaches -70 + 70.71 = 0.71, which is on screen; at -71 it stops
    // at -0.29, which is off. On the right, 1990 - 70.71 = 1919.29 is inside the 1920 width, while
    // 1991 gives 1920.29.
    const Case cases[] = {{960, 540, true},  {-70, 540, true},   {-71, 540, false},
                          {1990, 540, true}, {1991, 540, false}, {960, -71, false}};
    for (const Case& c : cases)
    {
        // Positions by the offset point, which is the centre by default, so c.x and c.y are the
        // circle's centre.
        Engine::SetSpritePositionByOffset(id, c.x, c.y);
        EXPECT_EQ(Engine::GetSpriteInScreen(id), c.onScreen ? 1 : 0) << c.x << ", " << c.y;
        // An off-screen sprite must also drop out of the frame's draws, not only report 0.
        EXPECT_EQ(RenderFrame().size(), c.onScreen ? 1u : 0u) << c.x << ", " << c.y;
    }
    // Bands widen the visible area: 1920 x 1080 on a 1024 x 768 device shows 180 units more above.
    Engine::UpdateDeviceSize(1024, 768);
    // The device is 1024 / 1920 of the virtual width, so its 768 rows span 768 * 1920 / 1024 =
    // 1440 units. That is 360 more than 1080, split 180 above and 180 below. At -200 the circle
    // reaches -129.3, which is inside -180.
    Engine::SetSpritePositionByOffset(id, 960, -200);
    EXPECT_EQ(Engine::GetSpriteInScreen(id), 1);
}

TEST_F(SpriteDrawTest, SpritesFollowTheViewUnlessFixedToTheScreen)
{
    uint32_t id = Engine::CreateSprite(0);
    Engine::SetSpriteSize(id, 10, 10);
    // SetSpritePosition places the top-left corner, which becomes vertex 0.
    Engine::SetSpritePosition(id, 2000, 100);
    EXPECT_EQ(Engine::GetSpriteInScreen(id), 0);
    // The screen x is (world - offset) * zoom, so (2000 - 1000) * 1 = 1000 brings the sprite on
    // screen.
    Engine::SetViewOffset(1000, 0);
    EXPECT_EQ(Engine::GetSpriteInScreen(id), 1);
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 1000);
    Engine::SetViewZoom(1.5f);
    // (2000 - 1000) * 1.5 = 1500.
    EXPECT_FLOAT_EQ(RenderFrame()[0].vertices[0].x, 1500);
    Engine::FixSpriteToScreen(id, 1);
    // Fixed to the screen, the view no longer applies, and x 2000 is past the right edge again.
    EXPECT_EQ(Engine::GetSpriteInScreen(id), 0);
}

TEST_F(SpriteDrawTest, ViewConversions)
{
    struct Case
    {
        float offsetX, offsetY, zoom;
        int mode;
        float world, screenX, screenY;
    };
    // In mode 0, screen = (world - offset) * zoom, e.g. (100 - 20) * 2 = 160. In mode 1 the zoom
    // works about the centre (960, 540): (960 - 540) * 2 + 540 = 1380, and (100 - 10 - 960) * 2 +
    // 960 = -780. Each case is also run back through the inverse.
    const Case cases[] = {
        {0, 0, 1, 0, 100, 100, 100},  {50, 20, 1, 0, 100, 50, 80},    {50, 20, 2, 0, 100, 100, 160},
        {0, 0, 2, 1, 960, 960, 1380}, {10, 0, 2, 1, 100, -780, -340},
    };
    for (const Case& c : cases)
    {
        Engine::SetViewOffset(c.offsetX, c.offsetY);
        Engine::SetViewZoom(c.zoom);
        Engine::SetViewZoomMode(c.mode);
        EXPECT_FLOAT_EQ(Engine::WorldToScreenX(c.world), c.screenX);
        EXPECT_FLOAT_EQ(Engine::WorldToScreenY(c.world), c.screenY);
        EXPECT_FLOAT_EQ(Engine::ScreenToWorldX(c.screenX), c.world);
        EXPECT_FLOAT_EQ(Engine::ScreenToWorldY(c.screenY), c.world);
    }
    // A zoom of 0 is raised to 0.001, and the offset keeps the last case's 10.
    Engine::SetViewZoom(0);
    EXPECT_FLOAT_EQ(Engine::GetViewZoom(), 0.001f);
    EXPECT_FLOAT_EQ(Engine::GetViewOffsetX(), 10);
}

TEST_F(SpriteDrawTest, BatchesStopPast12000SpritesAndTheVertexArrayAt15000)
{
    uint32_t image = MakeImage("many.png", 2, 2, {255, 255, 255, 255});
    // All 20000 sprites share one image and the default position, so only the limits split them.
    for (int i = 0; i < 20000; i++) Engine::CreateSprite(image);
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 2u);
    // A batch closes once it holds more than 12000 sprites, so the first takes 12001 and the
    // second the remaining 7999.
    EXPECT_EQ(draws[0].count, 12001 * 6);
    EXPECT_EQ(draws[1].count, 7999 * 6);
    // The vertex array stops at 15000 sprites, below one and a half times 12001. The sort array
    // for 20000 entries grows to 20000 * 1.5 = 30000.
    EXPECT_EQ(Manager().GetVertexCapacity(), 15000);
    EXPECT_EQ(Manager().GetSortCapacity(), 30000);
}

TEST_F(SpriteDrawTest, CapacityGrowsByHalfAndShrinksAfterAHundredQuietFrames)
{
    uint32_t image = MakeImage("cap.png", 2, 2, {255, 255, 255, 255});
    std::vector<uint32_t> ids;
    for (int i = 0; i < 100; i++) ids.push_back(Engine::CreateSprite(image));
    RenderFrame();
    // 100 visible sprites give capacities of 100 * 1.5 = 150.
    EXPECT_EQ(Manager().GetVertexCapacity(), 150);
    EXPECT_EQ(Manager().GetSortCapacity(), 150);
    // The index buffer goes up once, when the capacity grows.
    EXPECT_EQ(m_pRecorder->GetCounters().indexUploads, 1u);

    for (int i = 10; i < 100; i++) Engine::SetSpriteVisible(ids[i], 0);
    // After 100 frames with only 10 sprites visible, the shrink count reaches 100 but the capacity
    // has not shrunk yet.
    for (int frame = 0; frame < 100; frame++) RenderFrame();
    EXPECT_EQ(Manager().GetSortCapacity(), 150);
    EXPECT_EQ(Manager().GetSortShrinkCount(), 100);
    // One busy frame in between starts the count again.
    for (int i = 10; i < 100; i++) Engine::SetSpriteVisible(ids[i], 1);
    RenderFrame();
    EXPECT_EQ(Manager().GetSortShrinkCount(), 0);
    for (int i = 10; i < 100; i++) Engine::SetSpriteVisible(ids[i], 0);
    for (int frame = 0; frame < 101; frame++) RenderFrame();
    // The 101st quiet frame shrinks the sort array to 10 * 1.5 = 15; the vertex array follows one
    // frame later.
    EXPECT_EQ(Manager().GetSortCapacity(), 15);
    EXPECT_EQ(Manager().GetVertexCapacity(), 150);
    RenderFrame();
    EXPECT_EQ(Manager().GetVertexCapacity(), 15);
    // RenderFrame resets the counters, so this single upload belongs to the frame that shrank the
    // vertex array.
    EXPECT_EQ(m_pRecorder->GetCounters().indexUploads, 1u);
    ASSERT_EQ(m_pRecorder->draws.size(), 1u);
    // The ten remaining sprites need 10 * 6 = 60 indices.
    EXPECT_EQ(m_pRecorder->draws[0].count, 60);
}

TEST_F(SpriteDrawTest, ScissorsPastAnyIntClipOnlyWhereTheyEnd)
{
    uint32_t image = MakeImage("far.png", 8, 8, {255, 255, 255, 255});
    uint32_t id = Engine::CreateSprite(image);
    // Runs the fixture's far scissor cases against the sprite's one draw.
    ExpectFarScissorsClipWhereTheyEnd([id](float x1, float y1, float x2, float y2)
                                      { Engine::SetSpriteScissor(id, x1, y1, x2, y2); });
}

TEST_F(SpriteDrawTest, SpritesThatNeedMoreThanABatchAreDrawnAlone)
{
    uint32_t image = MakeImage("alone.png", 8, 8, {255, 255, 255, 255});
    uint32_t extra = MakeImage("extra.png", 8, 8, {255, 255, 255, 255});
    uint32_t ids[5];
    for (uint32_t& id : ids) id = Engine::CreateSprite(image);
    // The corners are given larger first; the rectangle still runs from the smaller corner to the
    // larger one.
    Engine::SetSpriteScissor(ids[1], 100, 200, 10, 20);
    // A second image on stage 2 also keeps this sprite out of any batch.
    Engine::SetSpriteAdditionalImage(ids[3], extra, 2);
    auto& draws = RenderFrame();
    // Sprites 0, 2 and 4 cannot merge across the lone draws between them, so there are five draws.
    ASSERT_EQ(draws.size(), 5u);
    // A single draw is recorded with count -1, and its vertex object holds just its four vertices.
    EXPECT_EQ(draws[1].count, -1);
    EXPECT_EQ(draws[1].vertices.size(), 4u);
    // Corners (10, 20) and (100, 200) in device pixels, rows counted from the bottom.
    EXPECT_TRUE(draws[1].state.Has(Orv::StateBits::kOwnScissor));
    EXPECT_EQ(draws[1].state.scissorX, 10);
    // 1080 - 200 = 880. The width is 100 - 10 = 90 and the height 200 - 20 = 180.
    EXPECT_EQ(draws[1].state.scissorY, 1080 - 200);
    EXPECT_EQ(draws[1].state.scissorWidth, 90);
    EXPECT_EQ(draws[1].state.scissorHeight, 180);
    EXPECT_EQ(draws[3].count, -1);
    // Counted per frame: the two lone sprites.
    EXPECT_EQ(Orv::GetSpriteDrawCounters().singleDraws, 2u);
    Engine::SetSpriteScissor(ids[1], 0, 0, 0, 0);
    Engine::SetSpriteAdditionalImage(ids[3], 0, 2);
    // With the scissor and second image cleared, all five are alike again and form one batch.
    EXPECT_EQ(RenderFrame().size(), 1u);
}

TEST_F(SpriteDrawTest, AShaderWithPerSpriteConstantsDrawsEachSpriteAlone)
{
    // The vertex shader declares orv_spritepos and the pixel shader orv_spritesize. These
    // per-sprite values rule out batching.
    Orv::OrvShader* shader = m_pRecorder->LoadShader(
        nullptr,
        "attribute vec3 position;\nattribute vec4 color;\nuniform mat4 orv_Ortho;\nuniform vec2 orv_spritepos;\n",
        "uniform vec2 orv_spritesize;\n", "pos.vs", "pos.ps");
    ASSERT_NE(shader, nullptr);
    // A static, so the captureless lambda below can reach the shader.
    static Orv::OrvShader* s_pShader = nullptr;
    s_pShader = shader;
    // The lookup resolves only shader id 7.
    Orv::SetSpriteShaderLookup([](uint32_t id) { return id == 7 ? s_pShader : nullptr; });
    uint32_t a = Engine::CreateSprite(0), b = Engine::CreateSprite(0);
    Engine::SetSpriteSize(b, 30, 40);
    Engine::SetSpritePositionByOffset(b, 500, 600);
    Engine::SetSpriteShader(a, 7);
    Engine::SetSpriteShader(b, 7);
    // An unknown id reports an error and leaves b on shader 7, as the second draw shows.
    Engine::SetSpriteShader(b, 8);
    EXPECT_EQ(LastError(), "Shader 8 does not exist");
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].shader, shader);
    // The uniforms hold the last sprite drawn, b: its offset point 500, 600 and its size 30 x 40.
    EXPECT_EQ(m_pRecorder->GetUniformValues(shader, "orv_spritepos"), (std::vector<float>{500, 600}));
    EXPECT_EQ(m_pRecorder->GetUniformValues(shader, "orv_spritesize"), (std::vector<float>{30, 40}));
    Engine::SetSpriteShader(a, 0);
    // Id 0 returns an imageless sprite to the default colour shader.
    EXPECT_EQ(Sprite(a)->GetShader(), Orv::GetDefaultShaders().color);
    // The sprites go first, while the shader still exists, then the lookup, then the shader
    // itself.
    Engine::DeleteAllSprites();
    Orv::SetSpriteShaderLookup(nullptr);
    m_pRecorder->DeleteShader(shader);
    delete shader;
}

TEST_F(SpriteDrawTest, VerticesOfATurnedFlippedSpriteWithABorder)
{
    // A sub-image of an atlas: UVs from its rectangle of the parent's texture.
    WritePng("atlas.png", 64, 32, Solid(64, 32, {255, 255, 255, 255}));
    // The cell's rectangle, as the expected UVs below read it: x 16, y 0, 32 wide and 16 high
    // within the 64 x 32 atlas.
    WriteBytes(Media() / "atlas subimages.txt", "cell:16:0:32:16\n");
    uint32_t atlas = Engine::LoadImage("atlas.png");
    uint32_t cell = Engine::LoadSubImage(atlas, "cell");
    ASSERT_NE(cell, 0u);
    uint32_t id = Engine::CreateSprite(cell);
    EXPECT_FLOAT_EQ(Sprite(id)->GetUVBorder(), 0.5f);
    Engine::SetSpriteSize(id, 40, 20);
    Engine::SetSpritePositionByOffset(id, 100, 100);
    Engine::SetSpriteAngle(id, 90);
    Engine::SetSpriteFlip(id, 1, 0);
    Engine::SetSpriteColor(id, 255, 0, 51, 255);
    // For z, -5 / 10000 = -0.0005; for blue, 51 / 255 = 0.2.
    Engine::SetSpriteDepth(id, -5);
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, Orv::FindImage(atlas)->GetTexture());
    const auto& v = draws[0].vertices;
    // Turned clockwise a quarter: the top-left corner (-20, -10) lands at (110, 80).
    const float expected[4][2] = {{110, 80}, {90, 80}, {110, 120}, {90, 120}};
    // Vertices come in the order top-left, bottom-left, top-right, bottom-right. Each (x, y) turns
    // to (-y, x) about the centre, so bottom-left (-20, 10) lands at (90, 80).
    for (int i = 0; i < 4; i++)
    {
        EXPECT_NEAR(v[i].x, expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(v[i].y, expected[i][1], 1e-4f) << i;
        EXPECT_FLOAT_EQ(v[i].z, -0.0005f);
        EXPECT_FLOAT_EQ(v[i].g, 0);
        EXPECT_FLOAT_EQ(v[i].b, 0.2f);
    }
    // Half a texel in on each side, then left and right swapped.
    float uL = (16 + 0.5f) / 64, uR = (48 - 0.5f) / 64, vT = 0.5f / 32, vB = (16 - 0.5f) / 32;
    // The flip gives the top-left vertex the right edge's u and the top-right vertex the left
    // edge's u.
    EXPECT_FLOAT_EQ(v[0].u, uR);
    EXPECT_FLOAT_EQ(v[2].u, uL);
    EXPECT_FLOAT_EQ(v[0].v, vT);
    EXPECT_FLOAT_EQ(v[1].v, vB);
}

TEST_F(SpriteDrawTest, UVOffsetScaleExplicitUVsAndSnapping)
{
    uint32_t image = MakeImage("uv.png", 8, 8, {255, 255, 255, 255});
    uint32_t id = Engine::CreateSprite(image);
    // u = offset + corner / scale: the right edge is 0.25 + 1 / 2 = 0.75, and the bottom is 0.5 +
    // 1 / 4 = 0.75.
    Engine::SetSpriteUVOffset(id, 0.25f, 0.5f);
    Engine::SetSpriteUVScale(id, 2, 4);
    auto v = RenderFrame()[0].vertices;
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[3].u, 0.75f);
    EXPECT_FLOAT_EQ(v[3].v, 0.75f);
    // Explicit UVs replace the offset and scale, and the eight values fill vertices 0 to 3 as u, v
    // pairs.
    Engine::SetSpriteUV(id, 1, 2, 3, 4, 5, 6, 7, 8);
    v = RenderFrame()[0].vertices;
    for (int i = 0; i < 4; i++)
    {
        EXPECT_FLOAT_EQ(v[i].u, static_cast<float>(2 * i + 1));
        EXPECT_FLOAT_EQ(v[i].v, static_cast<float>(2 * i + 2));
    }
    // On a device half the virtual size a device pixel is two units wide.
    Engine::UpdateDeviceSize(960, 540);
    Engine::SetSpritePosition(id, 10.6f, 3.4f);
    // Snapping moves positions to whole device pixels. 10.6 / 2 = 5.3 rounds to 5, giving x 10;
    // 3.4 / 2 = 1.7 rounds to 2, giving y 4. The 8-unit width then puts the right edge at 18.
    Engine::SetSpriteSnap(id, 1);
    v = RenderFrame()[0].vertices;
    EXPECT_FLOAT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[0].y, 4);
    EXPECT_FLOAT_EQ(v[3].x, 18);
}

TEST_F(SpriteDrawTest, AnImagelessSpriteUsesTheColourShaderWithoutATexture)
{
    uint32_t image = MakeImage("tex.png", 8, 8, {255, 255, 255, 255});
    Engine::CreateSprite(image);
    Engine::CreateSprite(0);
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 2u);
    // The textured sprite hands over one texture and the imageless one none, so they cannot share
    // a batch.
    EXPECT_EQ(draws[0].textureCount, 1u);
    EXPECT_EQ(draws[1].shader, Orv::GetDefaultShaders().color);
    EXPECT_EQ(draws[1].textureCount, 0u);
}

TEST_F(SpriteDrawTest, RenderCountsEachFramesSpritesAndFill)
{
    uint32_t image = MakeImage("fill.png", 8, 8, {255, 255, 255, 255});
    for (int i = 0; i < 3; i++)
    {
        uint32_t id = Engine::CreateSprite(image);
        Engine::SetSpriteSize(id, 10.4f, 20.6f);
    }
    Engine::UpdateDeviceSize(960, 540); // half size: 5.2 x 10.3 device pixels round to 5 x 10
    for (int frame = 0; frame < 2; frame++)
    {
        RenderFrame();
        // Both frames report the same figures, so the counters start again with each frame rather
        // than adding up.
        EXPECT_EQ(Orv::GetSpriteDrawCounters().spritesDrawn, 3u);
        // 5 x 10 = 50 device pixels per sprite, times three sprites.
        EXPECT_EQ(Orv::GetSpriteDrawCounters().pixelsDrawn, 3u * 50u);
    }
    Engine::Update(0.016f);
    EXPECT_EQ(Manager().GetManagedSprites(), 3);
}

TEST_F(SpriteDrawTest, DrawSpriteDrawsOneSpriteNow)
{
    uint32_t id = Engine::CreateSprite(0);
    m_pRecorder->draws.clear();
    // DrawSprite draws at once, outside Render, as a single draw of count -1.
    Engine::DrawSprite(id);
    ASSERT_EQ(m_pRecorder->draws.size(), 1u);
    EXPECT_EQ(m_pRecorder->draws[0].count, -1);
    // Vertex 3 is the bottom-right corner, so the imageless sprite at 0 is 10 wide.
    EXPECT_FLOAT_EQ(m_pRecorder->draws[0].vertices[3].x, 10);
    Engine::SetSpriteVisible(id, 0);
    // A hidden sprite is not drawn, even on request.
    Engine::DrawSprite(id);
    EXPECT_EQ(m_pRecorder->draws.size(), 1u);
    Engine::DrawSprite(5);
    EXPECT_EQ(LastError(), "Sprite 5 does not exist");
}

TEST_F(SpriteDrawTest, ObsoleteSortSwitchesSayGoodbyeOnceEach)
{
    for (int i = 0; i < 2; i++)
    {
        // Each switch is called twice, yet only one message per switch appears.
        Engine::SetSortCreated();
        Engine::SetSortDepth();
        Engine::SetSortTextures();
        Engine::SetSortTransparentDepth();
    }
    const auto& boxes = Orv::Headless::GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].caption, "Message");
    EXPECT_EQ(boxes[0].text,
              "SetSortCreated() has been removed from Brightloom and no longer does anything, it should be removed "
              "from your code");
    // rfind from position 0 tests that the text starts with this prefix.
    EXPECT_EQ(boxes[3].text.rfind("SetSortTransparentDepth() has been removed", 0), 0u);
}

TEST(RadixSortTest, SortsStablyByKeyAndLeavesSortedInputAlone)
{
    struct Item
    {
        uint32_t key;
        int order;
    };
    std::mt19937 random(7);
    std::vector<Item> items(5000), scratch(5000);
    for (int i = 0; i < 5000; i++)
        items[static_cast<size_t>(i)] = Item{static_cast<uint32_t>(random()) % 50 * 0x01010101u ^ 0x80000000u, i};
    std::vector<Item> expected = items;
    // std::stable_sort gives the reference order, with ties kept in input order.
    std::stable_sort(expected.begin(), expected.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    // The result may lie in either buffer, so the returned pointer is read.
    Item* sorted = Orv::RadixSortByKey(items.data(), scratch.data(), items.size());
    for (size_t i = 0; i < items.size(); i++)
    {
        ASSERT_EQ(sorted[i].key, expected[i].key) << i;
        ASSERT_EQ(sorted[i].order, expected[i].order) << i;
    }
    std::vector<Item> inOrder = expected;
    // Input that is already sorted comes back in its own array.
    EXPECT_EQ(Orv::RadixSortByKey(inOrder.data(), scratch.data(), inOrder.size()), inOrder.data());
    // Signed depths with the sign bit flipped sort as signed numbers.
    std::vector<Item> depths = {{static_cast<uint32_t>(10) ^ 0x80000000u, 0},
                                {static_cast<uint32_t>(-5) ^ 0x80000000u, 1},
                                {static_cast<uint32_t>(0) ^ 0x80000000u, 2}};
    // Flipping the sign bit maps -5 to 0x7FFFFFFB, 0 to 0x80000000 and 10 to 0x8000000A, so
    // unsigned order matches signed order: -5, 0, 10.
    Item* byDepth = Orv::RadixSortByKey(depths.data(), scratch.data(), depths.size());
    EXPECT_EQ(byDepth[0].order, 1);
    EXPECT_EQ(byDepth[2].order, 0);
}

} // namespace
