// Collision and overlap queries: sprite against sprite, point, box and circle, distances, the
// world's contacts between two bodies, and what the queries remember.
#include "physics_fixture.h"

#include "common/source/sprites/sprite_state.h"

#include <cmath>

using Orv::Engine;
using Orv::SpritePhysics;

namespace
{

// Adds nothing to PhysicsFixture; it gives these tests their own suite name.
class PhysicsCollisionTest : public PhysicsFixture
{
};

TEST_F(PhysicsCollisionTest, BoxesCollideWhileTheirGapIsInsideTheSkins)
{
    // At scale 0.02 the two skins of 0.01 physics units span one virtual unit.
    struct Case
    {
        // Space in virtual units between a's right edge at 162 and b's left edge; a negative value
        // makes the boxes overlap.
        float gap;
        int collides;
    } cases[] = {{-5, 1}, {0, 1}, {0.9f, 1}, {1.1f, 0}, {30, 0}};
    for (const Case& c : cases)
    {
        uint32_t a = Box(100, 100, 62, 62);
        // Gap 0.9 falls inside the one-unit span of the two skins, so the pair still collides,
        // while 1.1 falls outside it and does not.
        uint32_t b = Box(162 + c.gap, 100, 62, 62);
        EXPECT_EQ(Engine::GetSpriteCollision(a, b), c.collides) << c.gap;
        // Both argument orders are checked, so the answer must not depend on which sprite comes
        // first.
        EXPECT_EQ(Engine::GetSpriteCollision(b, a), c.collides) << c.gap;
    }
}

TEST_F(PhysicsCollisionTest, CirclesAndMixedPairs)
{
    // A circle made from an imageless sprite reaches its corners; these are given radius 20.
    uint32_t circle = Box(100, 100, 40, 40);
    Engine::SetSpriteShapeCircle(circle, 0, 0, 20);
    // The centres sit at x 120 and 165, 45 apart, against radii that sum to 40.
    uint32_t other = Box(145, 100, 40, 40);
    Engine::SetSpriteShapeCircle(other, 0, 0, 20);
    EXPECT_EQ(Engine::GetSpriteCollision(circle, other), 0) << "5 units apart";
    // The centres are now 39 apart, one unit less than the radii sum.
    Engine::SetSpritePosition(other, 139, 100);
    EXPECT_EQ(Engine::GetSpriteCollision(circle, other), 1);

    // A box corner sits outside the circle though the bounding squares overlap.
    uint32_t box = Box(136, 136, 40, 40);
    EXPECT_EQ(Engine::GetSpriteCollision(circle, box), 0);
    EXPECT_EQ(Engine::GetSpriteCollision(box, circle), 0);
    // The corner (125, 125) is now about 7.1 from the centre, well inside.
    Engine::SetSpritePosition(box, 125, 125);
    EXPECT_EQ(Engine::GetSpriteCollision(circle, box), 1);
    EXPECT_EQ(Engine::GetSpriteCollision(box, circle), 1);
}

TEST_F(PhysicsCollisionTest, ShapesAreMadeOnDemandAndMissingSpritesReported)
{
    uint32_t a = Box(100, 100, 50, 50);
    // No collision query has run yet, so the sprite has no shape.
    EXPECT_EQ(Engine::GetSpriteShapeNumber(a), 0);
    // An unknown id answers 0 and is reported, not treated as a hit.
    EXPECT_EQ(Engine::GetSpriteCollision(a, 4321), 0);
    EXPECT_EQ(Reported(), "Sprite 4321 does not exist");
    uint32_t b = Box(120, 100, 50, 50);
    // This query gave both sprites shape number 1.
    EXPECT_EQ(Engine::GetSpriteCollision(a, b), 1);
    EXPECT_EQ(Engine::GetSpriteShapeNumber(a), 1);
    EXPECT_EQ(Engine::GetSpriteShapeNumber(b), 1);
    // Visibility and bodies play no part.
    Engine::SetSpriteVisible(b, 0);
    EXPECT_EQ(Engine::GetSpriteCollision(a, b), 1);
}

TEST_F(PhysicsCollisionTest, HitFindsTheFrontmostSpriteHiddenOrNot)
{
    EXPECT_EQ(Engine::GetSpriteHit(10, 10), 0u);
    uint32_t back = Box(100, 100, 100, 100);
    // The sprites overlap over 150..200; there the front sprite's lower depth makes it win.
    uint32_t front = Box(150, 150, 100, 100);
    Engine::SetSpriteDepth(back, 10);
    Engine::SetSpriteDepth(front, 5);
    EXPECT_EQ(Engine::GetSpriteHit(175, 175), front);
    EXPECT_EQ(Engine::GetSpriteHit(120, 120), back);
    EXPECT_EQ(Engine::GetSpriteHit(500, 500), 0u);
    Engine::SetSpriteVisible(front, 0);
    EXPECT_EQ(Engine::GetSpriteHit(175, 175), front);

    // Equal depths: the later sprite in the table's walk wins.
    Engine::SetSpriteDepth(front, 10);
    // Walking the table the same way finds whichever of the two comes last, so the test makes no
    // assumption about insertion order.
    uint32_t later = 0;
    Orv::cIdMap<Orv::cSprite>& table = Orv::GetSpriteState().table;
    for (Orv::cSprite* sprite = table.First(); sprite; sprite = table.Next())
        if (sprite->GetID() == back || sprite->GetID() == front) later = sprite->GetID();
    EXPECT_EQ(Engine::GetSpriteHit(175, 175), later);

    // The filtered forms.
    Engine::SetSpriteCategoryBits(back, 4);
    Engine::SetSpriteGroup(front, 3);
    // At (175, 175) the front sprite covers the point, yet it lacks category 4, so the filter
    // passes over it to the back sprite.
    EXPECT_EQ(Engine::GetSpriteHitCategory(4, 175, 175), back);
    // Neither sprite carries category 8.
    EXPECT_EQ(Engine::GetSpriteHitCategory(8, 175, 175), 0u);
    EXPECT_EQ(Engine::GetSpriteHitGroup(3, 175, 175), front);
    // None of the queries since the first report produced a new message.
    EXPECT_EQ(Reported(), "");
}

TEST_F(PhysicsCollisionTest, ARotatedShapelessSpriteIsNotHitInItsBoundingCorners)
{
    // After the 45 degree turn, the diamond's tips lie about 70.7 from the centre (150, 150).
    uint32_t id = Box(100, 100, 100, 100);
    Engine::SetSpriteAngle(id, 45);
    // Centre (150, 150): the unrotated corner is outside the diamond, the tip is inside.
    EXPECT_EQ(Engine::GetSpriteHitTest(id, 105, 105), 0);
    EXPECT_EQ(Engine::GetSpriteHitTest(id, 150, 85), 1);
    EXPECT_EQ(Engine::GetSpriteHitTest(id, 150, 150), 1);
    EXPECT_EQ(Engine::GetSpriteHit(105, 105), 0u);
    EXPECT_EQ(Engine::GetSpriteShapeNumber(id), 0) << "the point test makes no shape";
    // With a shape the same holds.
    Engine::SetSpriteShape(id, 2);
    EXPECT_EQ(Engine::GetSpriteHitTest(id, 105, 105), 0);
    EXPECT_EQ(Engine::GetSpriteHitTest(id, 150, 85), 1);
}

TEST_F(PhysicsCollisionTest, AScissorLimitsTheHit)
{
    uint32_t id = Box(100, 100, 100, 100);
    // The scissor spans x 100..150 and y 100..200, so it keeps only the left half of the sprite.
    Engine::SetSpriteScissor(id, 100, 100, 150, 200);
    EXPECT_EQ(Engine::GetSpriteHitTest(id, 120, 120), 1);
    EXPECT_EQ(Engine::GetSpriteHitTest(id, 150, 120), 1) << "edges are inside";
    // The point is inside the sprite but right of the scissor.
    EXPECT_EQ(Engine::GetSpriteHitTest(id, 170, 120), 0);
}

TEST_F(PhysicsCollisionTest, SpritesFixedToTheScreenMeetTheWorldThroughTheView)
{
    // With the view moved 1000 units right, a sprite fixed to the screen at x 100 lies at world x
    // 1100.
    Engine::SetViewOffset(1000, 0);
    uint32_t world = Box(1100, 100, 50, 50);
    uint32_t screen = Box(100, 100, 50, 50);
    Engine::FixSpriteToScreen(screen, 1);
    EXPECT_EQ(Engine::GetSpriteCollision(world, screen), 1);
    EXPECT_EQ(Engine::GetSpriteHit(1120, 120) != 0, true);
    // The hit test takes world coordinates even for a screen-fixed sprite, so the sprite's own
    // screen position (120, 120) misses.
    EXPECT_EQ(Engine::GetSpriteHitTest(screen, 1120, 120), 1);
    EXPECT_EQ(Engine::GetSpriteHitTest(screen, 120, 120), 0);
}

TEST_F(PhysicsCollisionTest, BoxesAndCirclesAroundASprite)
{
    uint32_t id = Box(100, 100, 100, 100);
    Engine::SetSpriteAngle(id, 45);
    // The box reaches only 104, which covers a bounding corner that the diamond does not fill.
    EXPECT_EQ(Engine::GetSpriteInBox(id, 0, 0, 104, 104), 0) << "only the bounding corner";
    // The box spans y 80..90 and contains part of the top tip, which sits near y 79.3.
    EXPECT_EQ(Engine::GetSpriteInBox(id, 160, 90, 140, 80), 1) << "corners in any order";
    EXPECT_EQ(Engine::GetSpriteInBox(id, 400, 400, 500, 500), 0);
    EXPECT_EQ(Engine::GetSpriteInCircle(id, 100, 100, 10), 0);
    // The circle reaches down to y 80, just past the top tip.
    EXPECT_EQ(Engine::GetSpriteInCircle(id, 150, 70, 10), 1);
    EXPECT_EQ(Engine::GetSpriteInCircle(4444, 150, 70, 10), 0);
    EXPECT_EQ(Reported(), "Sprite 4444 does not exist");
}

TEST_F(PhysicsCollisionTest, DistancesAndTheirPoints)
{
    uint32_t a = Box(100, 100, 50, 50);
    // Edges face each other at 150 and 250, a raw gap of 100.
    uint32_t b = Box(250, 100, 50, 50);
    // The two polygon skins take one unit off the gap at scale 0.02.
    EXPECT_NEAR(Engine::GetSpriteDistance(a, b), 99, 0.01f);
    // The 0.6 tolerance allows for the skins moving each point off the drawn edge.
    EXPECT_NEAR(Engine::GetSpriteDistancePoint1X(), 150, 0.6f);
    EXPECT_NEAR(Engine::GetSpriteDistancePoint2X(), 250, 0.6f);
    // The facing edges are parallel, so the nearest point may fall anywhere along a's edge.
    EXPECT_GE(Engine::GetSpriteDistancePoint1Y(), 100);
    EXPECT_LE(Engine::GetSpriteDistancePoint1Y(), 150);
    // The remembered sprite goes with a step and with its deletion.
    Engine::StepPhysics(kFrame);
    EXPECT_EQ(Engine::GetSpriteDistancePoint1X(), 0);
    // The distance is measured again so that the deletion alone has to clear the remembered
    // points.
    Engine::GetSpriteDistance(a, b);
    Engine::DeleteSprite(a);
    EXPECT_EQ(Engine::GetSpriteDistancePoint2X(), 0);
}

TEST_F(PhysicsCollisionTest, PhysicsCollisionReadsTheWorldsContacts)
{
    uint32_t floor = Box(600, 1000, 600, 40);
    Engine::SetSpritePhysicsOn(floor, 1);
    uint32_t block = DynamicBox(800, 900, 60, 60);
    uint32_t away = DynamicBox(100, 100, 60, 60);
    uint32_t plain = Box(0, 0, 10, 10);
    // A sprite without physics makes the query answer 0 and report itself.
    EXPECT_EQ(Engine::GetPhysicsCollision(block, plain), 0);
    EXPECT_EQ(Reported(), "Sprite " + std::to_string(plain) + " not setup for physics");
    // Sixty frames let the block, whose bottom starts at 960, fall 40 units and rest on the
    // floor's top.
    RunFrames(60);
    EXPECT_EQ(Engine::GetPhysicsCollision(block, away), 0);
    // ASSERT stops the test here, so the getters below never read a contact that was not found.
    ASSERT_EQ(Engine::GetPhysicsCollision(block, floor), 1);
    EXPECT_NEAR(Engine::GetPhysicsCollisionWorldY(), 1000, 1);
    // This matches half of the block's 60-unit height.
    EXPECT_NEAR(Engine::GetPhysicsCollisionY(), 30, 1);
    // The stored contact dies with the other body; the getters then answer 0.
    Engine::DeleteSprite(floor);
    EXPECT_EQ(Engine::GetPhysicsCollisionWorldY(), 0);
}

} // namespace
