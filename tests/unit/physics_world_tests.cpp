// The physics world: units, gravity, walls and their rebuilds, the step and the write-back, the
// thread count, and the game's case of a settling board.
#include "physics_fixture.h"

#include "common/source/core/frame_cycle.h"
#include "platform/platform.h"

#include <cmath>
#include <functional>

using Orv::Engine;

namespace
{

class PhysicsWorldTest : public PhysicsFixture
{
};

TEST_F(PhysicsWorldTest, VirtualGravityBecomesWorldGravityThroughTheScale)
{
    ASSERT_FLOAT_EQ(Orv::GetDisplay().stretch, 1.0f);
    EXPECT_NEAR(World().GetGravity().x, 0, 1e-6);
    EXPECT_NEAR(World().GetGravity().y, 10, 1e-5);
    EXPECT_NEAR(Engine::GetPhysicsGravityY(), 500, 1e-3);

    // With a stretched display the vertical axis is divided by the stretch.
    Engine::SetDisplayAspect(1920.0f / 540.0f);
    Engine::SetPhysicsGravity(0, 500);
    EXPECT_NEAR(World().GetGravity().y, 5, 1e-5);
}

TEST_F(PhysicsWorldTest, TheScaleNeverFallsBelowOneTenThousandth)
{
    for (float scale : {0.0f, -3.0f, 0.00001f, std::nanf("")})
    {
        Engine::SetPhysicsScale(scale);
        EXPECT_FLOAT_EQ(Engine::GetPhysicsScale(), 0.0001f) << scale;
    }
    Engine::SetPhysicsScale(0.5f);
    EXPECT_FLOAT_EQ(Engine::GetPhysicsScale(), 0.5f);
}

TEST_F(PhysicsWorldTest, GravityWakesSleepingBodies)
{
    uint32_t id = DynamicBox(900, 1000, 60, 60);
    RunFrames(400);
    ASSERT_FALSE(Body(id)->IsAwake());
    Engine::SetPhysicsGravity(0, -500);
    EXPECT_TRUE(Body(id)->IsAwake());
    RunFrames(30);
    EXPECT_LT(Engine::GetSpriteYByOffset(id), 1000);
}

TEST_F(PhysicsWorldTest, ADroppedSpriteNeverPassesTheBottomWall)
{
    uint32_t id = DynamicBox(900, 100, 60, 60);
    Engine::SetSpritePhysicsRestitution(id, 0.8f);
    float lowest = 0;
    for (int frame = 0; frame < 600; frame++)
    {
        RunFrames(1);
        lowest = std::max(lowest, Engine::GetSpriteYByOffset(id) + 30);
    }
    // The bottom face is y = 1080; the polygon skins let the box sink by at most half a unit.
    EXPECT_LE(lowest, 1080.6f);
    EXPECT_GT(lowest, 1075.0f);
}

TEST_F(PhysicsWorldTest, WallsFollowTheVirtualAreaAndCanBeRemoved)
{
    Orv::PhysicsFamilyState& physics = Orv::GetPhysicsState();
    Engine::SetVirtualResolution(800, 600);
    uint32_t id = DynamicBox(400, 100, 40, 40);
    RunFrames(240);
    EXPECT_NEAR(Engine::GetSpriteYByOffset(id) + 20, 600, 1);

    // A scale change rebuilds the walls for the same area at the new scale.
    Engine::SetPhysicsScale(0.05f);
    b2Body* bottom = physics.walls[Orv::kWallBottom];
    EXPECT_NEAR(bottom->GetPosition().y, 601 * 0.05f, 1e-4);

    Engine::SetPhysicsWallBottom(0);
    EXPECT_EQ(physics.walls[Orv::kWallBottom], nullptr);
    Engine::SetSpritePositionByOffset(id, 400, 500);
    RunFrames(120);
    EXPECT_GT(Engine::GetSpriteYByOffset(id), 700);

    // A removed wall stays away through rebuilds until it is asked for again.
    Engine::SetVirtualResolution(1000, 600);
    EXPECT_EQ(physics.walls[Orv::kWallBottom], nullptr);
    Engine::SetPhysicsWallBottom(1);
    ASSERT_NE(physics.walls[Orv::kWallBottom], nullptr);
    EXPECT_NEAR(physics.walls[Orv::kWallBottom]->GetPosition().x, 500 * 0.05f, 1e-4);
}

TEST_F(PhysicsWorldTest, MovingOrZoomingTheViewTakesAllFourWallsAway)
{
    Orv::PhysicsFamilyState& physics = Orv::GetPhysicsState();
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"offset", [] { Engine::SetViewOffset(100, 50); }},
        {"zoom", [] { Engine::SetViewZoom(2); }},
        {"the same offset again", [] { Engine::SetViewOffset(Engine::GetViewOffsetX(), Engine::GetViewOffsetY()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::SetPhysicsWallBottom(1);
        Engine::SetPhysicsWallRight(1);
        Engine::SetPhysicsWallLeft(1);
        Engine::SetPhysicsWallTop(1);
        for (b2Body* wall : physics.walls) ASSERT_NE(wall, nullptr);
        c.change();
        for (b2Body* wall : physics.walls) EXPECT_EQ(wall, nullptr);
    }
    // Nothing is left of them in the world: a dropped sprite falls past the bottom edge.
    Engine::SetViewOffset(0, 0);
    Engine::SetViewZoom(1);
    uint32_t id = DynamicBox(900, 900, 40, 40);
    RunFrames(60);
    EXPECT_GT(Engine::GetSpriteYByOffset(id), 1100);
    // A wall asked for again comes back where it belongs.
    Engine::SetPhysicsWallBottom(1);
    ASSERT_NE(physics.walls[Orv::kWallBottom], nullptr);
    EXPECT_NEAR(physics.walls[Orv::kWallBottom]->GetPosition().y, 1081 * 0.02f, 1e-4);
}

TEST_F(PhysicsWorldTest, AStepInTheFrameStopsUpdateFromSteppingAgain)
{
    uint32_t id = DynamicBox(900, 100, 60, 60);
    Engine::StepPhysics(kFrame);
    EXPECT_TRUE(Orv::GetPhysicsState().steppedThisFrame);
    Engine::Update(kFrame);
    EXPECT_FALSE(Orv::GetPhysicsState().steppedThisFrame);
    // One step of gravity, not two.
    EXPECT_NEAR(Engine::GetSpritePhysicsVelocityY(id), 500 * kFrame, 0.01f);
    Engine::Update(kFrame);
    EXPECT_NEAR(Engine::GetSpritePhysicsVelocityY(id), 2 * 500 * kFrame, 0.01f);
}

TEST_F(PhysicsWorldTest, TheWriteBackKeepsTheBodysAngleUnreducedAndSkipsInactiveSprites)
{
    uint32_t id = DynamicBox(900, 100, 60, 60);
    Engine::SetPhysicsGravity(0, 0);
    Engine::SetSpritePhysicsAngularVelocity(id, 10);
    RunFrames(60);
    EXPECT_GT(Engine::GetSpriteAngleRad(id), 7.0f);

    Engine::SetSpriteActive(id, 0);
    Engine::SetSpritePhysicsVelocity(id, 300, 0);
    float x = Engine::GetSpriteXByOffset(id);
    RunFrames(10);
    EXPECT_FLOAT_EQ(Engine::GetSpriteXByOffset(id), x);
    Engine::SetSpriteActive(id, 1);
    RunFrames(1);
    EXPECT_GT(Engine::GetSpriteXByOffset(id), x + 40);
}

TEST_F(PhysicsWorldTest, TheThreadCountIsKept)
{
    EXPECT_EQ(Engine::GetPhysicsThreads(), static_cast<int>(Orv::Platform::GetProcessorCount()));
    Engine::SetPhysicsThreads(3);
    EXPECT_EQ(Engine::GetPhysicsThreads(), 3);
    Engine::SetPhysicsThreads(0);
    EXPECT_EQ(Engine::GetPhysicsThreads(), 0);
    Engine::SetPhysicsThreads(-1);
    EXPECT_EQ(Engine::GetPhysicsThreads(), static_cast<int>(Orv::Platform::GetProcessorCount()));
    // The world steps the same with any count.
    uint32_t id = DynamicBox(900, 100, 60, 60);
    RunFrames(10);
    EXPECT_GT(Engine::GetSpriteYByOffset(id), 130);
}

TEST_F(PhysicsWorldTest, APointForcePushesDynamicBodiesInRangeOnly)
{
    Engine::SetPhysicsGravity(0, 0);
    uint32_t near = DynamicBox(500, 500, 20, 20);
    uint32_t far = DynamicBox(1500, 500, 20, 20);
    uint32_t force = Engine::CreatePhysicsForce(450, 510, 50, 0, 200, 0);
    ASSERT_NE(force, 0u);
    RunFrames(10);
    EXPECT_GT(Engine::GetSpritePhysicsVelocityX(near), 0);
    EXPECT_FLOAT_EQ(Engine::GetSpritePhysicsVelocityX(far), 0);

    Engine::SetPhysicsForcePosition(4242, 0, 0);
    EXPECT_EQ(Reported(), "Failed to set force position, force 4242 does not exist");
    Engine::DeletePhysicsForce(force);
    EXPECT_EQ(Orv::GetPhysicsState().forces.Count(), 0u);
}

// The game drops its board of 62 x 62 blocks in rows of ten on a 64-unit pitch and waits for
// every block to come to rest; the same run must give the same board.
std::vector<float> SettleBoard(int& framesToSettle)
{
    std::vector<uint32_t> blocks;
    for (int i = 0; i < 89; i++)
    {
        float x = 640 + 64.0f * static_cast<float>(i % 10);
        float y = 1000 - 64.0f * static_cast<float>(i / 10) - 300;
        uint32_t id = PhysicsFixture::Box(x, y, 62, 62);
        Engine::SetSpritePhysicsOn(id, 2);
        Engine::SetSpritePhysicsCanRotate(id, 0);
        Engine::SetSpritePhysicsFriction(id, 0.3f);
        Engine::SetSpritePhysicsRestitution(id, 0);
        blocks.push_back(id);
    }
    framesToSettle = -1;
    for (int frame = 1; frame <= 1200 && framesToSettle < 0; frame++)
    {
        Engine::Update(1.0f / 60.0f);
        bool resting = frame > 10;
        for (uint32_t id : blocks) resting = resting && std::fabs(Engine::GetSpritePhysicsVelocityY(id)) <= 2;
        if (resting) framesToSettle = frame;
    }
    std::vector<float> positions;
    for (uint32_t id : blocks)
    {
        positions.push_back(Engine::GetSpriteXByOffset(id));
        positions.push_back(Engine::GetSpriteYByOffset(id));
    }
    Engine::DeleteAllSprites();
    return positions;
}

TEST_F(PhysicsWorldTest, TheGameBoardSettlesAndSettlesTheSameWayTwice)
{
    int first = 0, second = 0;
    std::vector<float> a = SettleBoard(first);
    // A fresh engine for the second run, as a game started again would have.
    TearDown();
    SetUp();
    std::vector<float> b = SettleBoard(second);
    ASSERT_GT(first, 0) << "the board never came to rest";
    EXPECT_LT(first, 600);
    EXPECT_EQ(first, second);
    EXPECT_EQ(a, b);
    // Every block ends inside the screen, above the floor.
    for (size_t i = 1; i < a.size(); i += 2) EXPECT_LE(a[i] + 31, 1080.6f);
}

} // namespace
