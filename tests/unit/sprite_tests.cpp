// The sprite family: ids and messages, defaults, the size rule, placement, angle, transparency,
// images, cloning and frame animation.
#include "sprite_fixture.h"

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using Orv::cSprite;
using Orv::Engine;
namespace StateBits = Orv::StateBits;

namespace
{

// Adds nothing to SpriteFixture. It gives these tests their own suite name and is the base that
// SpriteAnimationTest extends with a frame sheet.
class SpriteTest : public SpriteFixture
{
};

// Float pi, so the expected radians in the angle cases are written at the same float precision the
// readings are compared at.
constexpr float kPi = std::numbers::pi_v<float>;
// A new sprite's render state: depth tested and written with "less", counter-clockwise front
// faces, back faces culled, no blending.
constexpr uint32_t kOpaqueStateWord = StateBits::kDepthTest | StateBits::kDepthWrite |
                                      (Orv::kDepthLess << StateBits::kDepthCompareShift) | StateBits::kFrontFaceCCW |
                                      (Orv::kCullBack << StateBits::kCullShift);

TEST_F(SpriteTest, AnImagelessSpriteIsTenByTenWhiteAndUntextured)
{
    // No sprite exists yet, so the engine picks the first id of its range, 100001. The animation
    // tests rely on this start too, because their error message quotes sprite 100001.
    uint32_t id = Engine::CreateSprite(0);
    EXPECT_EQ(id, 100001u);
    // With no image, the base size falls back to 10 by 10 units.
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(id), 10);
    EXPECT_FLOAT_EQ(Engine::GetSpriteHeight(id), 10);
    for (auto channel : {Engine::GetSpriteColorRed, Engine::GetSpriteColorGreen, Engine::GetSpriteColorBlue,
                         Engine::GetSpriteColorAlpha})
        EXPECT_EQ(channel(id), 255);
    EXPECT_EQ(Engine::GetSpriteTransparency(id), 0);
    EXPECT_EQ(Engine::GetSpriteDepth(id), 10);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(id), 0);
    // The offset defaults to the centre, so the offset point sits half the width right of the
    // corner: 0 + 10 / 2 = 5.
    EXPECT_FLOAT_EQ(Engine::GetSpriteXByOffset(id), 5);
    cSprite* sprite = Sprite(id);
    // With no texture, the sprite uses the plain colour shader. Setting an image switches it to
    // texColor.
    EXPECT_EQ(sprite->GetShader(), Orv::GetDefaultShaders().color);
    // Every flag bit is compared, so any change to the default flag set fails here before it shows
    // up in a behaviour test.
    EXPECT_EQ(sprite->GetFlags(), cSprite::kVisible | cSprite::kActive | cSprite::kLayoutStale | cSprite::kColorsStale |
                                      cSprite::kLoop | cSprite::kFollowsView | cSprite::kRegistersWithImages |
                                      cSprite::kAutoWidth | cSprite::kAutoHeight | cSprite::kSharedImage |
                                      cSprite::kPlacedByCorner);
    // A new sprite starts with the full opaque word. The transparency test shows which bits change
    // once blending is on.
    EXPECT_EQ(sprite->GetRenderState().stateWord, kOpaqueStateWord);
    // Depth 10 gives z 0.001, which is depth / 10000. The text tests check the same scale, where
    // depth 5 gives 0.0005.
    EXPECT_FLOAT_EQ(sprite->GetZ(), 0.001f);
}

TEST_F(SpriteTest, TheImagelessHeightFollowsTheDisplayStretch)
{
    // The virtual aspect here is 1, so the display aspect of 2 is the whole stretch: the imageless
    // width stays 10 and the height becomes 10 * 2 = 20.
    Engine::SetVirtualResolution(100, 100);
    Engine::SetDisplayAspect(2.0f);
    uint32_t id = Engine::CreateSprite(0);
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(id), 10);
    EXPECT_FLOAT_EQ(Engine::GetSpriteHeight(id), 20);
}

TEST_F(SpriteTest, IdRulesAndMessages)
{
    uint32_t image = MakeImage("a.png", 8, 8, {255, 0, 0, 255});
    // Sprite 5 exists before the cases run. That gives the taken-id, clone-onto-taken, bad-stage
    // and frame cases a real sprite to act on.
    Engine::CreateSprite(5, image);
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* message; // nullptr: nothing reported
    };
    // Each case runs on its own and must report exactly its message as one line, or nothing when
    // the message is null. No case may create a sprite, which the checks after the loop confirm
    // for ids 5 and 6.
    const Case cases[] = {
        {"id 0", [] { Engine::CreateSprite(0, 0); }, "Failed to create sprite 0, ID must be greater than 0"},
        {"taken id", [] { Engine::CreateSprite(5, 0); }, "Failed to create sprite 5, ID already exists"},
        {"missing image, chosen id", [] { Engine::CreateSprite(6, 999); },
         "Failed to create sprite 6, Image 999 does not exist"},
        {"missing image", [] { EXPECT_EQ(Engine::CreateSprite(999), 0u); },
         "Failed to create sprite, Image 999 does not exist"},
        {"load into taken id", [] { Engine::LoadSprite(5, "a.png"); }, "Failed to create sprite 5, ID already exists"},
        {"missing sprite", [] { EXPECT_EQ(Engine::GetSpriteX(77), 0.0f); }, "Sprite 77 does not exist"},
        {"delete missing", [] { Engine::DeleteSprite(77); }, nullptr},
        {"exists", [] { EXPECT_EQ(Engine::GetSpriteExists(77), 0); }, nullptr},
        {"clone missing", [] { EXPECT_EQ(Engine::CloneSprite(77), 0u); },
         "Failed to clone sprite, Sprite 77 does not exist"},
        {"clone onto taken id", [] { Engine::CloneSprite(5, 5); }, "Failed to clone sprite, Sprite 5 already exists"},
        {"shader of missing sprite", [] { Engine::SetSpriteShader(77, 0); },
         "Failed to set shader for sprite 77 - sprite does not exist"},
        {"stage 8", [] { Engine::SetSpriteAdditionalImage(5, 0, 8); },
         "SetSpriteAdditionalImage using invalid stage index, must be in the range 1 to 7"},
        {"frame without frames", [] { Engine::SetSpriteFrame(5, 1); },
         "Tried to set an animation frame on a sprite (5) that has no animation"},
    };
    for (const Case& c : cases)
    {
        // Clears whatever earlier steps reported, so the lines read next belong to this call
        // alone.
        TakeReportedLines();
        c.call();
        std::vector<std::string> lines = TakeReportedLines();
        if (c.message)
        {
            // ASSERT ends the test on a wrong count, so lines[0] is never read from an empty
            // vector.
            ASSERT_EQ(lines.size(), 1u) << c.what;
            EXPECT_EQ(lines[0], c.message) << c.what;
        }
        else
        {
            EXPECT_TRUE(lines.empty()) << c.what;
        }
    }
    // The failed create with id 6 left no sprite behind, and the failed calls on 5 did not remove
    // it.
    EXPECT_EQ(Engine::GetSpriteExists(5), 1);
    EXPECT_EQ(Engine::GetSpriteExists(6), 0);
}

TEST_F(SpriteTest, EngineChosenIdsRestartAfterDeleteAll)
{
    Engine::CreateSprite(5, 0);
    // The explicit id 5 does not shift the engine range: the first chosen id is still 100001, then
    // 100002.
    EXPECT_EQ(Engine::CreateSprite(0), 100001u);
    EXPECT_EQ(Engine::CreateSprite(0), 100002u);
    // An explicit id far past the range start. The next chosen id still follows the last one
    // handed out.
    Engine::CreateSprite(3000000000u, 0);
    EXPECT_EQ(Engine::CreateDummySprite(), 100001u + 2); // the explicit id does not move the start
    // DeleteAllSprites removes explicit and chosen ids alike and restarts the count, so 100001 is
    // handed out again.
    Engine::DeleteAllSprites();
    EXPECT_EQ(Engine::GetSpriteExists(5), 0);
    EXPECT_EQ(Engine::CreateSprite(0), 100001u);
    // After one update the manager counts only the sprite made since the reset, so the deleted
    // sprites left no entries.
    Engine::Update(0.016f);
    EXPECT_EQ(Manager().GetManagedSprites(), 1);
}

TEST_F(SpriteTest, ADummySpriteIsNeverDrawn)
{
    uint32_t dummy = Engine::CreateDummySprite();
    // A dummy has no shader and is never put in the draw list, so a frame holding only a dummy
    // issues no draw calls.
    EXPECT_EQ(Sprite(dummy)->GetShader(), nullptr);
    EXPECT_FALSE(Sprite(dummy)->IsInDrawList());
    EXPECT_TRUE(RenderFrame().empty());
}

TEST_F(SpriteTest, SizeWithOneSideNegativeKeepsTheImageProportions)
{
    uint32_t image = MakeImage("wide.png", 64, 32, {0, 0, 255, 255});
    uint32_t id = Engine::CreateSprite(image);
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(id), 64);
    EXPECT_FLOAT_EQ(Engine::GetSpriteHeight(id), 32);
    struct Case
    {
        float width, height, expectedWidth, expectedHeight;
    };
    // The image is 64 x 32, a ratio of 2:1. Width 100 with height -1 gives 100 * 32 / 64 = 50.
    // Height 10 with width -1 gives 10 * 2 = 20. Both -1 gives the image size back. A zero side is
    // raised to 0.00001 rather than kept at 0.
    const Case cases[] = {
        {100, -1, 100, 50}, {-1, 10, 20, 10}, {-1, -1, 64, 32}, {30, 40, 30, 40}, {0, 0, 0.00001f, 0.00001f},
    };
    for (const Case& c : cases)
    {
        Engine::SetSpriteSize(id, c.width, c.height);
        EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(id), c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(Engine::GetSpriteHeight(id), c.expectedHeight) << c.width << " x " << c.height;
    }
    // On a display stretched twice as tall a derived height doubles, and a derived width halves.
    Engine::SetDisplayAspect(2.0f * 1920.0f / 1080.0f);
    // The display aspect is twice 1920 / 1080. The derived height 50 therefore becomes 100, and at
    // the next call the derived width 200 halves to 100.
    Engine::SetSpriteSize(id, 100, -1);
    EXPECT_FLOAT_EQ(Engine::GetSpriteHeight(id), 100);
    Engine::SetSpriteSize(id, -1, 100);
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(id), 100);
}

TEST_F(SpriteTest, PositionByOffsetAndByCorner)
{
    uint32_t id = Engine::CreateSprite(0);
    Engine::SetSpriteSize(id, 200, 100);
    // For 200 x 100, the centre offset is 100, 50. Putting that point at 960, 540 puts the corner
    // at 960 - 100 = 860 and 540 - 50 = 490.
    Engine::SetSpritePositionByOffset(id, 960, 540);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(id), 860);
    EXPECT_FLOAT_EQ(Engine::GetSpriteY(id), 490);
    EXPECT_FLOAT_EQ(Engine::GetSpriteXByOffset(id), 960);
    // Moving the corner carries the offset point along: 10 + 100 = 110 and 20 + 50 = 70.
    Engine::SetSpriteX(id, 10);
    Engine::SetSpriteY(id, 20);
    EXPECT_FLOAT_EQ(Engine::GetSpriteXByOffset(id), 110);
    EXPECT_FLOAT_EQ(Engine::GetSpriteYByOffset(id), 70);
}

TEST_F(SpriteTest, TheAngleIsKeptWithinOneTurn)
{
    uint32_t id = Engine::CreateSprite(0);
    // Degrees are wrapped into one turn before they are stored. -90 becomes 270, which is 3π/2.
    // 450 becomes 90. Both 360 and -720 become 0.
    const std::pair<float, float> cases[] = {{-90, 3 * kPi / 2}, {450, kPi / 2}, {360, 0}, {45, kPi / 4}, {-720, 0}};
    for (auto [degrees, radians] : cases)
    {
        Engine::SetSpriteAngle(id, degrees);
        EXPECT_NEAR(Engine::GetSpriteAngleRad(id), radians, 1e-5f) << degrees;
    }
    Engine::SetSpriteAngle(id, -90);
    EXPECT_NEAR(Engine::GetSpriteAngle(id), 270, 1e-3f);
    // The radian setter wraps the same way, so -π/2 is read back as 3π/2.
    Engine::SetSpriteAngleRad(id, -kPi / 2);
    EXPECT_NEAR(Engine::GetSpriteAngleRad(id), 3 * kPi / 2, 1e-5f);
}

TEST_F(SpriteTest, ResizingKeepsTheCornerOrTheOffsetPointAsLastPlaced)
{
    uint32_t byCorner = Engine::CreateSprite(0);
    Engine::SetSpriteSize(byCorner, 200, 100);
    Engine::SetSpritePosition(byCorner, 100, 50);
    // Placed by its corner, the sprite keeps the corner at 100, 50 when its size doubles. The
    // centre offset moves with the size, to 100 + 400 / 2 = 300.
    Engine::SetSpriteSize(byCorner, 400, 200);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(byCorner), 100);
    EXPECT_FLOAT_EQ(Engine::GetSpriteY(byCorner), 50);
    EXPECT_FLOAT_EQ(Engine::GetSpriteXByOffset(byCorner), 300);

    uint32_t byOffset = Engine::CreateSprite(0);
    Engine::SetSpriteSize(byOffset, 200, 100);
    Engine::SetSpritePositionByOffset(byOffset, 960, 540);
    // Placed by its offset, the sprite keeps the point at 960 when its size doubles. The corner
    // moves out to 960 - 400 / 2 = 760.
    Engine::SetSpriteSize(byOffset, 400, 200);
    EXPECT_FLOAT_EQ(Engine::GetSpriteXByOffset(byOffset), 960);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(byOffset), 760);

    // An explicit offset scales with the size instead of snapping back to the centre.
    Engine::SetSpriteOffset(byOffset, 40, 10);
    // Halving 400 x 200 to 200 x 100 halves the offset 40, 10 to 20, 5.
    Engine::SetSpriteSize(byOffset, 200, 100);
    EXPECT_FLOAT_EQ(Engine::GetSpriteOffsetX(byOffset), 20);
    EXPECT_FLOAT_EQ(Engine::GetSpriteOffsetY(byOffset), 5);
}

TEST_F(SpriteTest, SetSpriteOffsetLeavesTheSpriteWhereItIs)
{
    uint32_t id = Engine::CreateSprite(0);
    Engine::SetSpriteSize(id, 200, 100);
    Engine::SetSpritePosition(id, 300, 400);
    // Moving the offset to 0, 0 leaves the corner at 300, 400, so the offset point now reads the
    // same as the corner.
    Engine::SetSpriteOffset(id, 0, 0);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(id), 300);
    EXPECT_FLOAT_EQ(Engine::GetSpriteXByOffset(id), 300);
    EXPECT_FLOAT_EQ(Engine::GetSpriteYByOffset(id), 400);
}

TEST_F(SpriteTest, ScaleKeepsTheCornerAndScaleByOffsetThePivot)
{
    uint32_t id = Engine::CreateSprite(0);
    Engine::SetSpriteSize(id, 100, 50);
    Engine::SetSpritePosition(id, 10, 20);
    // Scale multiplies the 100 x 50 base, giving 200 x 150, and keeps the corner at 10, 20.
    Engine::SetSpriteScale(id, 2, 3);
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(id), 200);
    EXPECT_FLOAT_EQ(Engine::GetSpriteHeight(id), 150);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(id), 10);
    EXPECT_FLOAT_EQ(Engine::GetSpriteY(id), 20);
    EXPECT_FLOAT_EQ(Engine::GetSpriteScaleX(id), 2);
    // The pivot is read before rescaling, so the next check can show that scaling by offset holds
    // that point still.
    float pivotX = Engine::GetSpriteXByOffset(id);
    Engine::SetSpriteScaleByOffset(id, 1, 1);
    EXPECT_FLOAT_EQ(Engine::GetSpriteXByOffset(id), pivotX);
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(id), 100);
    Engine::SetSpriteScaleByOffset(id, 0, -4);
    // A zero scale is raised to 0.00001, like a zero size, so the width becomes 100 * 0.00001.
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(id), 100 * 0.00001f);
}

TEST_F(SpriteTest, AlphaSwitchesBetweenOpaqueAndBlendingUnlessTheImageHasAlpha)
{
    uint32_t opaqueImage = MakeImage("opaque.png", 4, 4, {10, 20, 30, 255});
    uint32_t softImage = MakeImage("soft.png", 4, 4, {10, 20, 30, 128});
    uint32_t opaque = Engine::CreateSprite(opaqueImage);
    uint32_t soft = Engine::CreateSprite(softImage);
    // An image with any alpha below 255 starts the sprite in mode 1. An image with only opaque
    // pixels starts it in mode 0.
    EXPECT_EQ(Engine::GetSpriteTransparency(opaque), 0);
    EXPECT_EQ(Engine::GetSpriteTransparency(soft), 1);

    // On an opaque image, any colour alpha under 255 switches blending on automatically.
    Engine::SetSpriteColorAlpha(opaque, 254);
    EXPECT_EQ(Engine::GetSpriteTransparency(opaque), 1);
    // Blending on with source alpha / one minus source alpha, no depth writes, less-or-equal.
    const uint32_t alphaFactors =
        (Orv::kBlendSrcAlpha << StateBits::kBlendSrcShift) | (Orv::kBlendOneMinusSrcAlpha << StateBits::kBlendDstShift);
    EXPECT_EQ(Sprite(opaque)->GetRenderState().stateWord,
              StateBits::kDepthTest | (Orv::kDepthLessEqual << StateBits::kDepthCompareShift) |
                  StateBits::kFrontFaceCCW | (Orv::kCullBack << StateBits::kCullShift) | StateBits::kBlend |
                  alphaFactors);
    // Going back to 255 returns the sprite to mode 0, restoring depth writes and the less compare.
    // The blend factor bits from mode 1 are left in the word, so it equals the opaque word ORed
    // with them.
    Engine::SetSpriteColorAlpha(opaque, 255);
    EXPECT_EQ(Engine::GetSpriteTransparency(opaque), 0);
    EXPECT_EQ(Sprite(opaque)->GetRenderState().stateWord, kOpaqueStateWord | alphaFactors); // factor bits stay
    // An image with alpha keeps mode 1 even when the colour is fully opaque. Only the stored alpha
    // reads back as 255.
    Engine::SetSpriteColor(soft, 255, 255, 255, 255);
    EXPECT_EQ(Engine::GetSpriteTransparency(soft), 1);
    EXPECT_EQ(Engine::GetSpriteColorAlpha(soft), 255);

    // Set by hand, the mode stays whatever the alpha does.
    Engine::SetSpriteTransparency(opaque, 0);
    // After a manual SetSpriteTransparency, alpha 100 no longer switches the mode.
    Engine::SetSpriteColorAlpha(opaque, 100);
    EXPECT_EQ(Engine::GetSpriteTransparency(opaque), 0);
    // Mode 2 uses one for both the source and the destination factor.
    Engine::SetSpriteTransparency(opaque, 2);
    EXPECT_EQ(Sprite(opaque)->GetRenderState().BlendSource(), Orv::kBlendOne);
    EXPECT_EQ(Sprite(opaque)->GetRenderState().BlendDestination(), Orv::kBlendOne);
    Engine::SetSpriteBlendModes(opaque, 4, 5);
    EXPECT_EQ(Sprite(opaque)->GetRenderState().BlendSource(), Orv::kBlendOne); // only mode 3 reads them
    // Switching to mode 3 applies the factors 4 and 5 stored earlier.
    Engine::SetSpriteTransparency(opaque, 3);
    EXPECT_EQ(Sprite(opaque)->GetRenderState().BlendSource(), 4u);
    EXPECT_EQ(Sprite(opaque)->GetRenderState().BlendDestination(), 5u);
    // While in mode 3, new factors take effect at once.
    Engine::SetSpriteBlendModes(opaque, 6, 7);
    EXPECT_EQ(Sprite(opaque)->GetRenderState().BlendSource(), 6u);
    EXPECT_EQ(Sprite(opaque)->GetBlendFactors(), 6 << 4 | 7); // source in the high four bits
}

TEST_F(SpriteTest, ColoursAreStoredUnclampedAndReadBackRounded)
{
    uint32_t id = Engine::CreateSprite(0);
    // Values outside 0..255 are stored as given. 300 is kept as 300 / 255 in the float channel and
    // read back as 300. -20 reads back as -20.
    Engine::SetSpriteColor(id, 300, -20, 128, 127);
    EXPECT_FLOAT_EQ(Sprite(id)->GetRed(), 300 / 255.0f);
    EXPECT_EQ(Engine::GetSpriteColorRed(id), 300);
    EXPECT_EQ(Engine::GetSpriteColorGreen(id), -20);
    EXPECT_EQ(Engine::GetSpriteColorAlpha(id), 127);
    // Alpha 127 is below 255, so blending is switched on automatically.
    EXPECT_EQ(Engine::GetSpriteTransparency(id), 1);
}

// Readings that go back to ints stop at the ends of the int range, with NaN as 0, instead of
// wrapping round to the other sign.
TEST_F(SpriteTest, ReadingsPastAnyIntAreHeldAtItsEnds)
{
    uint32_t id = Engine::CreateSprite(0);
    // As a float, INT_MAX rounds to a value just past the int range. It reads back as INT_MAX only
    // because readings are held at the ends.
    for (int channel : {INT_MAX, INT_MIN})
    {
        Engine::SetSpriteColorRed(id, channel);
        EXPECT_EQ(Engine::GetSpriteColorRed(id), channel);
    }

    uint32_t image = MakeImage("far.png", 64, 32, {1, 2, 3, 255});
    uint32_t pictured = Engine::CreateSprite(image);
    // A 64 x 32 image at 128 x 64 is two units a pixel, so a huge x maps to a pixel number beyond
    // any int.
    Engine::SetSpriteSize(pictured, 128, 64);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float at;
        int pixel;
    };
    // 4294967296 is a full 32-bit turn past zero. It must still read as INT_MAX, not as a small
    // wrapped number.
    for (const Case& c : {Case{1e30f, INT_MAX}, Case{-1e30f, INT_MIN}, Case{inf, INT_MAX}, Case{-inf, INT_MIN},
                          Case{std::nanf(""), 0}, Case{4294967296.0f, INT_MAX}})
    {
        EXPECT_EQ(Engine::GetSpritePixelFromX(pictured, c.at), c.pixel) << c.at;
        EXPECT_EQ(Engine::GetSpritePixelFromY(pictured, c.at), c.pixel) << c.at;
    }
}

TEST_F(SpriteTest, VisibilityNeedsAPositiveFlag)
{
    uint32_t id = Engine::CreateSprite(0);
    // Only values above zero count as visible. -1 reads back as hidden, and 7 reads back as 1, not
    // as 7.
    for (auto [flag, visible] : {std::pair{0, 0}, {-1, 0}, {1, 1}, {7, 1}})
    {
        Engine::SetSpriteVisible(id, flag);
        EXPECT_EQ(Engine::GetSpriteVisible(id), visible) << flag;
    }
}

TEST_F(SpriteTest, FlippingMirrorsTheOffsetPoint)
{
    uint32_t id = Engine::CreateSprite(0);
    Engine::SetSpriteSize(id, 100, 50);
    Engine::SetSpriteOffset(id, 10, 5);
    // A horizontal flip mirrors the offset x across the width: 100 - 10 = 90. The y stays 5.
    Engine::SetSpriteFlip(id, 1, 0);
    EXPECT_FLOAT_EQ(Engine::GetSpriteOffsetX(id), 90);
    EXPECT_FLOAT_EQ(Engine::GetSpriteOffsetY(id), 5);
    EXPECT_EQ(Engine::GetSpriteFlippedH(id), 1);
    // Adding the vertical flip mirrors y across the height: 50 - 5 = 45.
    Engine::SetSpriteFlip(id, 1, 1);
    EXPECT_FLOAT_EQ(Engine::GetSpriteOffsetX(id), 90);
    EXPECT_FLOAT_EQ(Engine::GetSpriteOffsetY(id), 45);
    // Clearing both flips gives back 10, 5, so flipping twice loses nothing.
    Engine::SetSpriteFlip(id, 0, 0);
    EXPECT_FLOAT_EQ(Engine::GetSpriteOffsetX(id), 10);
    EXPECT_FLOAT_EQ(Engine::GetSpriteOffsetY(id), 5);
}

TEST_F(SpriteTest, ChangingTheImageKeepsScaleAndDerivesTheShaderBorderAndSize)
{
    uint32_t small = MakeImage("small.png", 16, 8, {0, 255, 0, 255});
    uint32_t big = MakeImage("big.png", 64, 64, {0, 255, 0, 255});
    uint32_t id = Engine::CreateSprite(0);
    EXPECT_EQ(Sprite(id)->GetShader(), Orv::GetDefaultShaders().color);
    // The first image switches the shader to texColor. Because no size was ever set, the sprite
    // takes the image's 16 x 8.
    Engine::SetSpriteImage(id, small);
    EXPECT_EQ(Engine::GetSpriteImageID(id), small);
    EXPECT_EQ(Sprite(id)->GetShader(), Orv::GetDefaultShaders().texColor);
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(id), 16);
    EXPECT_FLOAT_EQ(Engine::GetSpriteHeight(id), 8);
    Engine::SetSpriteScale(id, 2, 2);
    // The scale of 2 is kept, so the new 64 x 64 base gives width 128.
    Engine::SetSpriteImage(id, big);
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(id), 128);
    EXPECT_FLOAT_EQ(Engine::GetSpriteScaleX(id), 2);
    // A size the game chose stays.
    Engine::SetSpriteSize(id, 30, 30);
    Engine::SetSpriteImage(id, small);
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(id), 30);

    // A missing image is reported, and the sprite keeps the image it had.
    Engine::SetSpriteImage(id, 999);
    EXPECT_EQ(LastError(), "Image 999 does not exist");
    EXPECT_EQ(Engine::GetSpriteImageID(id), small);
}

TEST_F(SpriteTest, DeletingAnImageLeavesItsSpritesWithoutOne)
{
    uint32_t image = MakeImage("gone.png", 8, 8, {0, 0, 0, 255});
    uint32_t extra = MakeImage("extra.png", 8, 8, {0, 0, 0, 255});
    uint32_t id = Engine::CreateSprite(image);
    // An extra image at stage 3 raises the highest used stage to 3.
    Engine::SetSpriteAdditionalImage(id, extra, 3);
    EXPECT_EQ(Sprite(id)->GetHighestStage(), 3);
    // Deleting that image clears its stage, so the highest stage falls back to 0.
    Engine::DeleteImage(extra);
    EXPECT_EQ(Sprite(id)->GetHighestStage(), 0);
    // Deleting the main image leaves id 0, a null image and the colour shader. The sprite still
    // produces one untextured draw.
    Engine::DeleteImage(image);
    EXPECT_EQ(Engine::GetSpriteImageID(id), 0u);
    EXPECT_EQ(Sprite(id)->GetImage(), nullptr);
    EXPECT_EQ(Sprite(id)->GetShader(), Orv::GetDefaultShaders().color);
    RenderFrame();
    EXPECT_EQ(m_pRecorder->draws.size(), 1u);
}

TEST_F(SpriteTest, CloningALoadSpriteSpriteWarnsOnceAndLoadsItsOwnImage)
{
    // LoadSprite gives the sprite an image it owns instead of an image id, so the image id reads
    // 0.
    WritePng("own.png", 8, 4, Solid(8, 4, {1, 2, 3, 255}));
    uint32_t source = Engine::LoadSprite("own.png");
    ASSERT_NE(source, 0u);
    EXPECT_TRUE(Sprite(source)->OwnsImage());
    EXPECT_EQ(Engine::GetSpriteImageID(source), 0u);
    Engine::SetSpriteColor(source, 10, 20, 30, 200);
    Engine::SetSpriteDepth(source, 42);
    Engine::SetSpritePosition(source, 7, 9);
    // Clears earlier lines, so only what the clones report is counted.
    TakeReportedLines();

    // Two clones of the same source produce a single warning line.
    uint32_t first = Engine::CloneSprite(source);
    uint32_t second = Engine::CloneSprite(source);
    std::vector<std::string> lines = TakeReportedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Warning, cloning a sprite created with LoadSprite will load the image multiple times, use "
                        "LoadImage and CreateSprite instead for better performance");

    cSprite* clone = Sprite(first);
    // Each clone loads its own copy: a different image object, owned by the clone, and a serial
    // higher than the source's.
    EXPECT_NE(clone->GetImage(), Sprite(source)->GetImage());
    EXPECT_TRUE(clone->OwnsImage());
    EXPECT_GT(clone->GetSerial(), Sprite(source)->GetSerial());
    EXPECT_EQ(Engine::GetSpriteColorGreen(first), 20);
    EXPECT_EQ(Engine::GetSpriteDepth(first), 42);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(first), 7);
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(first), 8);
    // The copied alpha of 200 is below 255, so the clone is in mode 1 as well.
    EXPECT_EQ(Engine::GetSpriteTransparency(first), 1);

    // Each clone owns its image, so deleting the source leaves the clones' images readable.
    Engine::DeleteSprite(source);
    EXPECT_EQ(Sprite(first)->GetImage()->GetWidth(), 8);
    EXPECT_EQ(Sprite(second)->GetImage()->GetName(), "own.png");
}

TEST_F(SpriteTest, AClonedSpriteSharesASharedImage)
{
    uint32_t image = MakeImage("shared.png", 8, 8, {1, 2, 3, 255});
    uint32_t source = Engine::CreateSprite(image);
    uint32_t clone = Engine::CloneSprite(source);
    // An image made by id is shared rather than reloaded, and cloning reports nothing.
    EXPECT_EQ(Sprite(clone)->GetImage(), Sprite(source)->GetImage());
    EXPECT_TRUE(TakeReportedLines().empty());
    // Cloning into the chosen id 77 keeps the same image id.
    Engine::CloneSprite(77, source);
    EXPECT_EQ(Engine::GetSpriteImageID(77), image);
    // Both users hear of the deletion.
    Engine::DeleteImage(image);
    EXPECT_EQ(Sprite(clone)->GetImage(), nullptr);
    EXPECT_EQ(Sprite(77)->GetImage(), nullptr);
}

TEST_F(SpriteTest, CoordinateHelpers)
{
    uint32_t image = MakeImage("pixels.png", 64, 32, {1, 2, 3, 255});
    uint32_t id = Engine::CreateSprite(image);
    // 128 x 64 on a 64 x 32 image is two units a pixel. The centre pivot is placed at 100, 100,
    // and the sprite is then turned 90 degrees.
    Engine::SetSpriteSize(id, 128, 64);
    Engine::SetSpritePositionByOffset(id, 100, 100);
    Engine::SetSpriteAngle(id, 90);
    // A point below the pivot on screen is along the sprite's own x axis once turned clockwise.
    EXPECT_NEAR(Engine::GetSpriteXFromWorld(id, 100, 110), 10, 1e-4f);
    EXPECT_NEAR(Engine::GetSpriteYFromWorld(id, 100, 110), 0, 1e-4f);
    // A point 10 to the left of the pivot lies 10 along the sprite's own y axis after the turn.
    EXPECT_NEAR(Engine::GetSpriteYFromWorld(id, 90, 100), 10, 1e-4f);
    // At two units a pixel, sprite x 10 is pixel 5. The reverse is checked below: pixel 5 gives
    // 10, and pixel 16 in y gives 32.
    EXPECT_EQ(Engine::GetSpritePixelFromX(id, 10), 5);
    EXPECT_EQ(Engine::GetSpritePixelFromY(id, 63), 32); // 31.5 rounds away from zero
    EXPECT_FLOAT_EQ(Engine::GetSpriteXFromPixel(id, 5), 10);
    EXPECT_FLOAT_EQ(Engine::GetSpriteYFromPixel(id, 16), 32);
    uint32_t plain = Engine::CreateSprite(0);
    // Without an image there are no pixels, so the pixel reading is 0.
    EXPECT_EQ(Engine::GetSpritePixelFromX(plain, 10), 0);
}

//-----------------------------------------------------------------------------
// Animation
//-----------------------------------------------------------------------------

class SpriteAnimationTest : public SpriteTest
{
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        // Four columns and two rows of 16 x 16 frames.
        m_iImage = MakeImage("strip.png", 64, 32, {200, 100, 50, 255});
        m_iSprite = Engine::CreateSprite(m_iImage);
        // The sprite is made first and then animated. Each test therefore starts with 8 frames,
        // frame 1 showing, and the sprite sized to one 16 x 16 frame.
        Engine::SetSpriteAnimation(m_iSprite, 16, 16, 8);
    }

    // Steps the sprites only, frame by frame.
    void Step(float seconds) { Manager().Update(seconds); }

    // Set in SetUp. The image id is kept so a test can give the sprite the same image again.
    uint32_t m_iImage = 0;
    uint32_t m_iSprite = 0;
};

TEST_F(SpriteAnimationTest, FramesAreCutRowByRowAndSizeTheSprite)
{
    EXPECT_EQ(Engine::GetSpriteFrameCount(m_iSprite), 8);
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(m_iSprite), 16);
    EXPECT_FLOAT_EQ(Engine::GetSpriteHeight(m_iSprite), 16);
    Engine::SetSpriteFrame(m_iSprite, 6); // second row, second column
    RenderFrame();
    ASSERT_EQ(m_pRecorder->draws.size(), 1u);
    // Vertex 0 is the quad's top left and vertex 3 its bottom right. Frame 6 is column 2 of row 2,
    // so u runs from 16/64 to 32/64 and v from 16/32 to 32/32.
    const Orv::Vertex2D& topLeft = m_pRecorder->draws[0].vertices[0];
    const Orv::Vertex2D& bottomRight = m_pRecorder->draws[0].vertices[3];
    EXPECT_FLOAT_EQ(topLeft.u, 0.25f);
    EXPECT_FLOAT_EQ(topLeft.v, 0.5f);
    EXPECT_FLOAT_EQ(bottomRight.u, 0.5f);
    EXPECT_FLOAT_EQ(bottomRight.v, 1.0f);
}

TEST_F(SpriteAnimationTest, TooManyFramesAreReportedAndTheOnesThatFitKept)
{
    Engine::SetSpriteScale(m_iSprite, 2, 2);
    TakeReportedLines();
    // Only two 32 x 32 frames fit in 64 x 32, so asking for 3 is reported and the 2 that fit are
    // kept.
    Engine::SetSpriteAnimation(m_iSprite, 32, 32, 3);
    EXPECT_EQ(LastError(), "Image is not big enough to have that many animation frames strip.png");
    EXPECT_EQ(Engine::GetSpriteFrameCount(m_iSprite), 2);
    // The new frame size is the base, the scale stays.
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(m_iSprite), 64);
    // A frame wider than the image (128 > 64) fits nowhere, leaving 0 frames.
    Engine::SetSpriteAnimation(m_iSprite, 128, 16, 1);
    EXPECT_EQ(Engine::GetSpriteFrameCount(m_iSprite), 0);
}

TEST_F(SpriteAnimationTest, PlayingStepsLoopsAndStops)
{
    // 10 fps, no loop, frames 2 to 4. Playback starts at once on frame 2.
    Engine::PlaySprite(m_iSprite, 10, 0, 2, 4);
    EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), 2);
    EXPECT_EQ(Engine::GetSpritePlaying(m_iSprite), 1);
    // 0.15 s holds one whole 0.1 s step, giving frame 3. The next 0.3 s would pass the end, so
    // playback halts on frame 4 and stops.
    Step(0.15f);
    EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), 3);
    Step(0.3f);
    EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), 4);
    EXPECT_EQ(Engine::GetSpritePlaying(m_iSprite), 0);

    // With looping on, passing the end wraps back to the first frame and playback stays on.
    Engine::PlaySprite(m_iSprite, 10, 1, 2, 4);
    Step(0.35f); // 2 -> 3 -> 4 -> 2
    EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), 2);
    EXPECT_EQ(Engine::GetSpritePlaying(m_iSprite), 1);

    // A range given backwards plays backwards.
    Engine::PlaySprite(m_iSprite, 10, 1, 5, 3);
    // Playing 5 down to 3, 0.25 s is two steps: 5 to 4 to 3. One more 0.1 s step wraps back to 5.
    Step(0.25f);
    EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), 3);
    Step(0.1f);
    EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), 5);

    // An inactive sprite does not move on.
    Engine::SetSpriteActive(m_iSprite, 0);
    Step(1);
    EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), 5);
    // The sprite was stopped while inactive, so reactivating it does not restart the frames.
    Engine::StopSprite(m_iSprite);
    Engine::SetSpriteActive(m_iSprite, 1);
    Step(1);
    EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), 5);
}

TEST_F(SpriteAnimationTest, PlayRangeDefaults)
{
    struct Case
    {
        int from, to, first, last;
    };
    // At 1000 fps, one second runs past any range, so each non-looping play ends on its last
    // frame. 0..0 means all frames. -3..99 is pulled into 1..8. 12..2 becomes 8 down to 2. An end
    // of 0 means the last frame.
    for (const Case& c : {Case{0, 0, 1, 8}, Case{-3, 99, 1, 8}, Case{12, 2, 8, 2}, Case{3, 0, 3, 8}})
    {
        Engine::PlaySprite(m_iSprite, 1000, 0, c.from, c.to);
        EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), c.first) << c.from << ".." << c.to;
        Step(1);
        EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), c.last) << c.from << ".." << c.to;
    }
    Engine::PlaySprite(m_iSprite); // 10 fps, looping, all frames
    // At 10 fps, 0.85 s is eight steps from frame 1: seven reach 8, and the eighth wraps to 1.
    Step(0.85f);
    EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), 1);
}

TEST_F(SpriteAnimationTest, FrameNumbersAreCheckedAndResumeNeedsARate)
{
    TakeReportedLines();
    // Frame 0 is reported and clamped up to 1. Frame 9 is clamped down to 8.
    Engine::SetSpriteFrame(m_iSprite, 0);
    EXPECT_EQ(LastError(), "Invalid frame number 0 for sprite (100001), should be in the range 1 to 8.");
    EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), 1);
    Engine::SetSpriteFrame(m_iSprite, 9);
    EXPECT_EQ(Engine::GetSpriteCurrentFrame(m_iSprite), 8);

    // Resuming before any play reports the misuse but still starts playback, using a fallback
    // delay of 1/60 s.
    Engine::ResumeSprite(m_iSprite);
    EXPECT_EQ(LastError(), "ResumeSprite called without first calling PlaySprite");
    EXPECT_FLOAT_EQ(Sprite(m_iSprite)->GetFrameDelay(), 1.0f / 60.0f);
    EXPECT_EQ(Engine::GetSpritePlaying(m_iSprite), 1);
    TakeReportedLines();
    // That resume set a rate, so stopping and resuming now reports nothing.
    Engine::StopSprite(m_iSprite);
    Engine::ResumeSprite(m_iSprite);
    EXPECT_TRUE(TakeReportedLines().empty());
}

TEST_F(SpriteAnimationTest, SubImagesWithoutAreaGiveNoFrames)
{
    // A negative size never reaches a sprite; a rectangle placed past the picture is cut to nothing.
    WritePng("sheet.png", 64, 32, Solid(64, 32, {1, 2, 3, 255}));
    // Each line is name:x:y:width:height. neg has a negative width, and gone starts at 100, 100,
    // outside the 64 x 32 picture.
    WriteBytes(Media() / "sheet subimages.txt", "neg:32:0:-16:16\ngone:100:100:16:16\n");
    uint32_t sheet = Engine::LoadImage("sheet.png");
    TakeReportedLines();
    // The negative-size entry is treated as absent: the lookup reports that the parent has no such
    // sub image and returns 0.
    EXPECT_EQ(Engine::LoadSubImage(sheet, "neg"), 0u);
    EXPECT_EQ(TakeReportedLines(),
              std::vector<std::string>{"Error loading sub image - Parent image does not contain sub image neg"});

    // gone exists but is cut to no area, so there is nothing to cut frames from.
    uint32_t sprite = Engine::CreateSprite(Engine::LoadSubImage(sheet, "gone"));
    Engine::SetSpriteAnimation(sprite, 16, 16, 4);
    EXPECT_EQ(LastError(), "Image is not big enough to have that many animation frames gone");
    EXPECT_EQ(Engine::GetSpriteFrameCount(sprite), 0);
}

TEST_F(SpriteAnimationTest, ANewImageDropsTheFrames)
{
    Engine::PlaySprite(m_iSprite);
    // Setting an image, even the same one, drops the frames, stops playback and brings the width
    // back to the whole 64.
    Engine::SetSpriteImage(m_iSprite, m_iImage);
    EXPECT_EQ(Engine::GetSpriteFrameCount(m_iSprite), 0);
    EXPECT_EQ(Engine::GetSpritePlaying(m_iSprite), 0);
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(m_iSprite), 64);
}

} // namespace
