// Joints: ids and their messages, the kinds and their refusals, the pulley pair, motors and
// limits, and joints leaving the table with their bodies.
#include "physics_fixture.h"

#include <cmath>
#include <functional>

using Orv::Engine;

namespace
{

// Three 40 x 40 boxes in a row at y = 400: a and b are dynamic, so joints between them can be
// made, while plain never gets physics and serves the refusals that need a sprite without a body.
class PhysicsJointTest : public PhysicsFixture
{
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        a = DynamicBox(400, 400, 40, 40);
        b = DynamicBox(600, 400, 40, 40);
        plain = Box(800, 400, 40, 40);
    }

    uint32_t a = 0, b = 0, plain = 0;
};

// Ids given by the engine start at 100001 and count up in call order, so the seven calls in the
// list take 100001 to 100007.
TEST_F(PhysicsJointTest, EveryKindIsMadeUnderItsOwnOrAChosenId)
{
    std::vector<uint32_t> ids = {
        Engine::CreateDistanceJoint(a, b, 420, 420, 620, 420, 0),
        Engine::CreateRevoluteJoint(a, b, 500, 420, 0),
        Engine::CreatePrismaticJoint(a, b, 500, 420, 1, 0, 0),
        Engine::CreateLineJoint(a, b, 500, 420, 0, 1, 0),
        Engine::CreateWeldJoint(a, b, 500, 420, 0),
        Engine::CreateRopeJoint(a, b, 420, 420, 620, 420, 300, 0),
        Engine::CreateMouseJoint(a, 420, 420, 1000),
    };
    for (size_t i = 0; i < ids.size(); i++) EXPECT_EQ(ids[i], 100001u + i);
    // A gear couples the second bodies of its two joints.
    uint32_t third = DynamicBox(400, 600, 40, 40);
    // This prismatic joint takes 100008, which is why the gear that follows expects 100009 and the
    // finished pulley 100010.
    uint32_t slider = Engine::CreatePrismaticJoint(a, third, 420, 620, 1, 0, 0);
    EXPECT_EQ(Engine::CreateGearJoint(ids[1], slider, 1), 100009u);
    // A pulley takes two calls: the id comes only from FinishPulleyJoint, and finishing without
    // this first call is refused, as the next test shows.
    Engine::CreatePulleyJoint2(a, b, 1, 0);
    EXPECT_EQ(Engine::FinishPulleyJoint(420, 200, 620, 200, 420, 420, 620, 420), 100010u);
    // A joint made under a chosen id keeps that id, here 7, instead of taking the next one in the
    // sequence.
    Engine::CreateWeldJoint(7, a, b, 500, 420, 0);
    EXPECT_EQ(Engine::GetJointExists(7), 1);
    EXPECT_EQ(Reported(), "");
    // Thirty frames with all of these joints acting on a must still leave it at a finite position.
    RunFrames(30);
    EXPECT_TRUE(std::isfinite(Engine::GetSpriteXByOffset(a)));
}

// Joint 5 is made first so that the "already exists" case and the motor-on-a-weld case have a
// joint to hit.
TEST_F(PhysicsJointTest, RefusalsHaveTheirMessages)
{
    Engine::CreateWeldJoint(5, a, b, 500, 420, 0);
    struct Case
    {
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[&] { Engine::CreateWeldJoint(0, a, b, 500, 420, 0); }, "Invalid joint ID, must be greater than 0"},
        {[&] { Engine::CreateRevoluteJoint(5, a, b, 500, 420, 0); }, "Joint 5 already exists"},
        {[&] { Engine::CreateRevoluteJoint(a, plain, 500, 420, 0); },
         "Failed to create joint on sprite - sprite not set up for physics"},
        {[&] { Engine::CreateDistanceJoint(plain, a, 0, 0, 1, 1, 0); },
         "Failed to create distance joint on sprite - sprite not set up for physics"},
        {[&] { Engine::CreateMouseJoint(plain, 0, 0, 10); },
         "Failed to create mouse joint on sprite - sprite not set up for physics"},
        {[&] { Engine::FinishPulleyJoint(0, 0, 1, 1, 2, 2, 3, 3); },
         "You must call CreatePulleyJoint2 before calling FinishPulleyJoint"},
        {[&] { Engine::SetJointMotorOn(5, 10, 10); },
         "Attempted to set joint motor on a joint that doesn't support motors, ID:5"},
        {[&] { Engine::DeleteJoint(77); }, "Joint 77 does not exist"},
        {[&] { Engine::CreateWeldJoint(a, a, 500, 420, 0); },
         "Failed to create joint, a joint needs two different sprites"},
        {[&] { Engine::CreateGearJoint(5, 5, 1); },
         "Failed to create gear joint, both joints must be revolute or prismatic joints"},
        {[&] { Engine::CreatePrismaticJoint(a, b, 500, 420, 0, 0, 0); },
         "Failed to create joint, the axis has no length"},
        {[&] { Engine::CreateRevoluteJoint(a, 9999, 500, 420, 0); }, "Sprite 9999 does not exist"},
    };
    for (const Case& c : cases)
    {
        c.call();
        // Reported drains the lines, so each case is compared with only its own message.
        EXPECT_EQ(Reported(), c.message);
    }
    // None of the refused calls added a joint, so only weld 5 is left.
    EXPECT_EQ(Orv::GetPhysicsState().joints.Count(), 1u);
}

TEST_F(PhysicsJointTest, AJointLeavesTheTableWithItsSprite)
{
    uint32_t revolute = Engine::CreateRevoluteJoint(a, b, 500, 420, 0);
    uint32_t prismatic = Engine::CreatePrismaticJoint(a, DynamicBox(400, 600, 40, 40), 420, 620, 1, 0, 0);
    uint32_t other = Engine::CreateWeldJoint(b, DynamicBox(700, 400, 40, 40), 650, 420, 0);
    uint32_t gear = Engine::CreateGearJoint(revolute, prismatic, 2);
    // The four joints are the revolute, the prismatic, the weld and the gear built on the first
    // two.
    ASSERT_EQ(Orv::GetPhysicsState().joints.Count(), 4u);
    // Deleting a takes away both joints on its body, and with them the gear that depends on them;
    // the weld between b and the third box is not touched.
    Engine::DeleteSprite(a);
    EXPECT_EQ(Engine::GetJointExists(revolute), 0);
    EXPECT_EQ(Engine::GetJointExists(prismatic), 0);
    EXPECT_EQ(Engine::GetJointExists(gear), 0) << "a gear goes before its joints";
    EXPECT_EQ(Engine::GetJointExists(other), 1);
    // Turning b's physics off is enough to remove the weld that hangs on its body.
    Engine::SetSpritePhysicsDelete(b);
    EXPECT_EQ(Engine::GetJointExists(other), 0);
    EXPECT_EQ(Orv::GetPhysicsState().joints.Count(), 0u);
    // The world still steps once no joints are left in the table.
    RunFrames(5);
}

TEST_F(PhysicsJointTest, DeletingAGearedJointTakesTheGearWithIt)
{
    uint32_t revolute = Engine::CreateRevoluteJoint(a, b, 500, 420, 0);
    uint32_t second = Engine::CreateRevoluteJoint(b, DynamicBox(700, 400, 40, 40), 650, 420, 0);
    uint32_t gear = Engine::CreateGearJoint(revolute, second, 1);
    ASSERT_NE(gear, 0u);
    Engine::DeleteJoint(revolute);
    EXPECT_EQ(Engine::GetJointExists(gear), 0);
    RunFrames(5);
}

TEST_F(PhysicsJointTest, ADistanceJointHoldsItsLengthAndAMotorTurns)
{
    Engine::SetPhysicsGravity(0, 0);
    // Both anchors sit on the box centres, 420 and 620, so the rod is 200 units long; with gravity
    // off, b's sideways push must swing it around a and not stretch the rod.
    uint32_t rod = Engine::CreateDistanceJoint(a, b, 420, 420, 620, 420, 0);
    Engine::SetSpritePhysicsVelocity(b, 0, 300);
    RunFrames(60);
    float dx = Engine::GetSpriteXByOffset(b) - Engine::GetSpriteXByOffset(a);
    float dy = Engine::GetSpriteYByOffset(b) - Engine::GetSpriteYByOffset(a);
    EXPECT_NEAR(std::hypot(dx, dy), 200, 2);
    Engine::DeleteJoint(rod);

    Engine::SetSpritePhysicsOn(plain, 1);
    Engine::SetSpritePhysicsDelete(plain);
    // The hinge sits on a's centre, so the motor has to turn b around it.
    uint32_t hinge = Engine::CreateRevoluteJoint(a, b, 420, 420, 0);
    Engine::SetJointMotorOn(hinge, 90, 1000);
    RunFrames(30);
    EXPECT_GT(std::fabs(Engine::GetSpritePhysicsAngularVelocity(b)), 0.5f);
    Engine::SetJointLimitOn(hinge, 10, -10); // swapped into order
    Engine::SetJointMotorOff(hinge);
    EXPECT_EQ(Reported(), "");
}

// With gravity off, a mouse joint with a force of 1000 has 180 frames, three seconds, to drag a's
// centre from (420, 420) to within 5 units of (900, 700).
TEST_F(PhysicsJointTest, AMouseJointPullsItsSpriteToTheTarget)
{
    Engine::SetPhysicsGravity(0, 0);
    uint32_t mouse = Engine::CreateMouseJoint(a, 420, 420, 1000);
    Engine::SetJointMouseTarget(mouse, 900, 700);
    RunFrames(180);
    EXPECT_NEAR(Engine::GetSpriteXByOffset(a), 900, 5);
    EXPECT_NEAR(Engine::GetSpriteYByOffset(a), 700, 5);
    // Setting a mouse target on a weld is refused with a message that names the joint.
    Engine::SetJointMouseTarget(Engine::CreateWeldJoint(a, b, 500, 420, 0), 0, 0);
    EXPECT_EQ(Reported().find("is not a mouse joint") != std::string::npos, true);
}

} // namespace
