// Sprite bodies: modes, the "needs a body" rule, rotation, moves from the sprite side, friction
// and restitution mixing, mass, filters, shapes and their rebuilds, contact walks, and bad input.
#include "physics_fixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using Orv::Engine;
using Orv::SpritePhysics;

namespace
{

// Adds nothing to PhysicsFixture. Below, Box gives a sprite with no body and DynamicBox gives one
// with a dynamic body.
class PhysicsBodyTest : public PhysicsFixture
{
};

TEST_F(PhysicsBodyTest, ModesSwitchOffAndBackOnWithTheOldType)
{
    // Switching off a sprite with no body says nothing. An unknown mode reports and makes no body.
    uint32_t id = Box(100, 100, 50, 50);
    Engine::SetSpritePhysicsOff(id);
    EXPECT_EQ(Reported(), "");
    Engine::SetSpritePhysicsOn(id, 4);
    EXPECT_EQ(Reported(), "Unrecognised physics mode for sprite " + std::to_string(id));
    EXPECT_EQ(Body(id), nullptr);

    struct Case
    {
        int mode;
        b2BodyType type;
    } cases[] = {{1, b2_staticBody}, {2, b2_dynamicBody}, {3, b2_kinematicBody}};
    for (const Case& c : cases)
    {
        uint32_t sprite = Box(100, 100, 50, 50);
        Engine::SetSpritePhysicsOn(sprite, c.mode);
        ASSERT_NE(Body(sprite), nullptr);
        EXPECT_EQ(Body(sprite)->GetType(), c.type);
        EXPECT_EQ(Engine::GetSpriteShapeNumber(sprite), 1) << "a shapeless sprite gets a box";
    }

    // Switching off keeps the body but disables it. Switching back on with mode 1 re-enables it
    // and leaves it dynamic, so the mode only counts when a body is made.
    uint32_t dynamic = DynamicBox(100, 100, 50, 50);
    Engine::SetSpritePhysicsOff(dynamic);
    EXPECT_FALSE(Body(dynamic)->IsEnabled());
    EXPECT_EQ(Engine::GetSpritePhysicsIsOn(dynamic), 0);
    Engine::SetSpritePhysicsOn(dynamic, 1);
    EXPECT_TRUE(Body(dynamic)->IsEnabled());
    EXPECT_EQ(Body(dynamic)->GetType(), b2_dynamicBody);

    // Deleting the body leaves the box shape with the sprite.
    Engine::SetSpritePhysicsDelete(dynamic);
    EXPECT_EQ(Body(dynamic), nullptr);
    EXPECT_EQ(Engine::GetSpriteShapeNumber(dynamic), 1) << "shapes stay with the sprite";
}

TEST_F(PhysicsBodyTest, FunctionsThatNeedABodyReportAndReturnZero)
{
    // The sprite has no body, so every call below takes the not-set-up path.
    uint32_t id = Box(100, 100, 50, 50);
    const std::string message = "Sprite " + std::to_string(id) + " is not setup for physics";
    std::vector<std::pair<const char*, std::function<float()>>> getters = {
        {"velocity y", [id] { return Engine::GetSpritePhysicsVelocityY(id); }},
        {"velocity x", [id] { return Engine::GetSpritePhysicsVelocityX(id); }},
        {"angular velocity", [id] { return Engine::GetSpritePhysicsAngularVelocity(id); }},
        {"mass", [id] { return Engine::GetSpritePhysicsMass(id); }},
        {"centre x", [id] { return Engine::GetSpritePhysicsCOMX(id); }},
        {"first contact", [id] { return static_cast<float>(Engine::GetSpriteFirstContact(id)); }},
    };
    for (auto& [name, getter] : getters)
    {
        // Each getter must return 0 and report the sprite by id.
        EXPECT_EQ(getter(), 0) << name;
        EXPECT_EQ(Reported(), message) << name;
    }
    std::vector<std::pair<const char*, std::function<void()>>> setters = {
        {"can rotate", [id] { Engine::SetSpritePhysicsCanRotate(id, 0); }},
        {"friction", [id] { Engine::SetSpritePhysicsFriction(id, 1); }},
        {"restitution", [id] { Engine::SetSpritePhysicsRestitution(id, 1); }},
        {"velocity", [id] { Engine::SetSpritePhysicsVelocity(id, 1, 1); }},
        {"impulse", [id] { Engine::SetSpritePhysicsImpulse(id, 0, 0, 1, 1); }},
        {"mass", [id] { Engine::SetSpritePhysicsMass(id, 3); }},
        {"shape friction", [id] { Engine::SetSpritePhysicsFriction(id, 1, 1); }},
    };
    for (auto& [name, setter] : setters)
    {
        setter();
        EXPECT_EQ(Reported(), message) << name;
    }
    // An unknown sprite gets the missing-sprite message instead of the no-body one.
    Engine::GetSpritePhysicsVelocityY(999);
    EXPECT_EQ(Reported(), "Sprite 999 does not exist");
}

TEST_F(PhysicsBodyTest, AFixedRotationKeepsTheAngleThroughCollisions)
{
    // A ramp tilted under one corner of the falling box would spin it if it could turn.
    uint32_t ramp = Box(700, 900, 500, 40);
    // A 500 × 40 box turned 20° and made static, so falling boxes land on a slope.
    Engine::SetSpriteAngle(ramp, 20);
    Engine::SetSpritePhysicsOn(ramp, 1);
    uint32_t fixed = DynamicBox(760, 600, 60, 60);
    uint32_t free = DynamicBox(1000, 600, 60, 60);
    Engine::SetSpritePhysicsCanRotate(fixed, 0);
    EXPECT_TRUE(Body(fixed)->IsFixedRotation());
    float largestTurn = 0;
    // Over 240 frames the fixed box's angle must never leave exactly 0, while the free box turns
    // by more than 0.1 radians.
    for (int frame = 0; frame < 240; frame++)
    {
        RunFrames(1);
        largestTurn = std::max(largestTurn, std::fabs(Body(fixed)->GetAngle()));
    }
    EXPECT_EQ(largestTurn, 0.0f);
    EXPECT_GT(std::fabs(Body(free)->GetAngle()), 0.1f);
    // Allowing rotation again clears fixed rotation on the same body.
    Engine::SetSpritePhysicsCanRotate(fixed, 1);
    EXPECT_FALSE(Body(fixed)->IsFixedRotation());
}

TEST_F(PhysicsBodyTest, MovingASpriteMovesItsBodyAndStopsIt)
{
    uint32_t id = DynamicBox(900, 100, 60, 60);
    // Twenty frames of falling build a downward speed over 100.
    RunFrames(20);
    ASSERT_GT(Engine::GetSpritePhysicsVelocityY(id), 100);
    // Moving from the sprite side places the body at pixels × 0.02 (300 → 6, 200 → 4), zeroes its
    // velocity and wakes it.
    Engine::SetSpritePositionByOffset(id, 300, 200);
    EXPECT_FLOAT_EQ(Engine::GetSpritePhysicsVelocityY(id), 0);
    EXPECT_NEAR(Body(id)->GetPosition().x, 300 * 0.02f, 1e-5);
    EXPECT_NEAR(Body(id)->GetPosition().y, 200 * 0.02f, 1e-5);
    EXPECT_TRUE(Body(id)->IsAwake());

    // Setting the angle stops the spin too: 90° becomes π/2 radians, with angular velocity 0.
    Engine::SetSpritePhysicsAngularVelocity(id, 3);
    Engine::SetSpriteAngle(id, 90);
    EXPECT_FLOAT_EQ(Engine::GetSpritePhysicsAngularVelocity(id), 0);
    EXPECT_NEAR(Body(id)->GetAngle(), 1.5707964f, 1e-5);

    // A place the world cannot hold is refused; the body stays.
    Engine::SetSpritePositionByOffset(id, std::nanf(""), 10);
    EXPECT_EQ(Reported(),
              "Failed to move the physics body of sprite " + std::to_string(id) + ", its position is not a number");
    // After the refused NaN move the body is still at x 6.
    EXPECT_NEAR(Body(id)->GetPosition().x, 300 * 0.02f, 1e-5);
}

TEST_F(PhysicsBodyTest, FrictionAndRestitutionReachFixturesAndMixIntoContacts)
{
    uint32_t floor = Box(600, 1000, 600, 40);
    Engine::SetSpritePhysicsOn(floor, 1);
    uint32_t block = DynamicBox(800, 900, 60, 60);
    RunFrames(60);
    // After 60 frames the block rests on the floor. Their contact is found by walking the block's
    // contact edges.
    b2Contact* contact = nullptr;
    for (b2ContactEdge* edge = Body(block)->GetContactList(); edge; edge = edge->next)
        if (edge->other == Body(floor)) contact = edge->contact;
    ASSERT_NE(contact, nullptr);
    // Friction mixes as the square root of the product, sqrt(0.8 × 0.2) = 0.4. The contact found
    // before the change already shows it, so the setters reach live contacts as well as fixtures.
    Engine::SetSpritePhysicsFriction(floor, 0.8f);
    Engine::SetSpritePhysicsFriction(block, 0.2f);
    EXPECT_FLOAT_EQ(Body(block)->GetFixtureList()->GetFriction(), 0.2f);
    EXPECT_NEAR(contact->GetFriction(), std::sqrt(0.8f * 0.2f), 1e-6);
    // Restitution mixes as the larger of the two. 0.6 wins against the floor; 0.05 then gives 0.1,
    // which is the floor's own value.
    Engine::SetSpritePhysicsRestitution(block, 0.6f);
    EXPECT_FLOAT_EQ(contact->GetRestitution(), 0.6f);
    Engine::SetSpritePhysicsRestitution(block, 0.05f);
    EXPECT_FLOAT_EQ(contact->GetRestitution(), 0.1f) << "the larger of the two";
}

TEST_F(PhysicsBodyTest, TheCentreOfMassStartsAtTheOffsetPointAndMassCanBeSet)
{
    uint32_t id = Box(100, 100, 100, 50);
    Engine::SetSpriteOffset(id, 10, 10);
    Engine::SetSpritePhysicsOn(id, 2);
    // The centre of mass reads (0, 0) at the start, relative to the offset point set at (10, 10).
    EXPECT_FLOAT_EQ(Engine::GetSpritePhysicsCOMX(id), 0);
    EXPECT_FLOAT_EQ(Engine::GetSpritePhysicsCOMY(id), 0);
    // Box of 2 x 1 physics units at density 1.
    EXPECT_NEAR(Engine::GetSpritePhysicsMass(id), 2.0f, 1e-4);
    // A mass that was set survives moving the centre of mass.
    Engine::SetSpritePhysicsMass(id, 5);
    EXPECT_FLOAT_EQ(Engine::GetSpritePhysicsMass(id), 5);
    Engine::SetSpritePhysicsCOM(id, 20, 0);
    EXPECT_NEAR(Engine::GetSpritePhysicsCOMX(id), 20, 1e-3);
    EXPECT_FLOAT_EQ(Engine::GetSpritePhysicsMass(id), 5);
    // Setting the density recomputes mass from the shapes, so 2 × 2 = 4 replaces the set mass of
    // 5.
    Engine::SetSpritePhysicsDensity(id, 2);
    EXPECT_NEAR(Engine::GetSpritePhysicsMass(id), 4.0f, 1e-4);
}

TEST_F(PhysicsBodyTest, BadNumbersAreRefusedAndTheWorldStaysUsable)
{
    // Every call passes NaN or infinity and must be refused with the prefix followed by its
    // quantity.
    uint32_t id = DynamicBox(900, 100, 60, 60);
    const float nan = std::nanf("");
    const std::string prefix = "Failed to set sprite " + std::to_string(id) + " physics ";
    std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"velocity", [&] { Engine::SetSpritePhysicsVelocity(id, nan, 0); }},
        {"angular velocity", [&] { Engine::SetSpritePhysicsAngularVelocity(id, INFINITY); }},
        {"impulse", [&] { Engine::SetSpritePhysicsImpulse(id, 0, 0, nan, 1); }},
        {"force", [&] { Engine::SetSpritePhysicsForce(id, nan, 0, 1, 1); }},
        {"mass", [&] { Engine::SetSpritePhysicsMass(id, nan); }},
        {"density", [&] { Engine::SetSpritePhysicsDensity(id, nan); }},
        {"centre of mass", [&] { Engine::SetSpritePhysicsCOM(id, nan, 0); }},
    };
    for (auto& [what, call] : cases)
    {
        call();
        EXPECT_EQ(Reported(), prefix + what + ", the value is not a number");
    }
    // A negative density and a tiny shape with mass are held to what the world accepts.
    Engine::SetSpritePhysicsDensity(id, -3);
    // A negative density is held to 0.
    EXPECT_EQ(Body(id)->GetFixtureList()->GetDensity(), 0.0f);
    // A box of 0.001 × 0.001 px still gets a body.
    uint32_t speck = DynamicBox(500, 100, 0.001f, 0.001f);
    ASSERT_NE(Body(speck), nullptr);
    // NaN gravity is refused with its own message.
    Engine::SetPhysicsGravity(nan, 0);
    EXPECT_EQ(Reported(), "Failed to set physics gravity, the value is not a number");
    // After 30 frames the box has fallen past 100 with a finite position.
    RunFrames(30);
    EXPECT_TRUE(std::isfinite(Engine::GetSpriteYByOffset(id)));
    EXPECT_GT(Engine::GetSpriteYByOffset(id), 100);
}

// Every facade function whose floats reach the physics library, fed values that are not
// numbers: each is refused before the library sees it (it would end the process on one of its
// assertions), and the body is as it was.
TEST_F(PhysicsBodyTest, NonFiniteValuesNeverReachTheBody)
{
    uint32_t id = DynamicBox(900, 300, 60, 60);
    // An extra circle gives the body two fixtures to count.
    Engine::AddSpriteShapeCircle(id, 50, 0, 10);
    uint32_t other = DynamicBox(1100, 300, 60, 60);
    RunFrames(3); // moving, so a zeroed velocity would show
    // A hinge, a mouse joint and a point force give the joint and force setters real targets.
    uint32_t hinge = Engine::CreateRevoluteJoint(id, other, 1000, 330, 0);
    uint32_t mouse = Engine::CreateMouseJoint(other, 1100, 200, 1000);
    uint32_t force = Engine::CreatePhysicsForce(0, 0, 1, 1, 1, 0);
    ASSERT_NE(hinge, 0u);
    ASSERT_NE(mouse, 0u);
    ASSERT_NE(force, 0u);
    // Discards messages from the setup.
    TakeReportedLines();
    const std::string sprite = "Failed to set sprite " + std::to_string(id);
    struct Case
    {
        const char* name;
        std::function<void(float)> call;
        std::string message; // empty: refused without a word, or a message not checked here
    };
    const std::vector<Case> cases = {
        {"size", [&](float v) { Engine::SetSpriteSize(id, v, v); }, sprite + " size, the value is not a number"},
        {"size, one side", [&](float v) { Engine::SetSpriteSize(id, 60, v); },
         sprite + " size, the value is not a number"},
        {"scale", [&](float v) { Engine::SetSpriteScale(id, v, 1); }, sprite + " scale, the value is not a number"},
        {"scale by offset", [&](float v) { Engine::SetSpriteScaleByOffset(id, 1, v); },
         sprite + " scale, the value is not a number"},
        {"offset", [&](float v) { Engine::SetSpriteOffset(id, v, 0); }, sprite + " offset, the value is not a number"},
        {"position", [&](float v) { Engine::SetSpritePosition(id, v, 0); }, ""},
        {"position by offset", [&](float v) { Engine::SetSpritePositionByOffset(id, 0, v); }, ""},
        {"x", [&](float v) { Engine::SetSpriteX(id, v); }, ""},
        {"y", [&](float v) { Engine::SetSpriteY(id, v); }, ""},
        {"angle", [&](float v) { Engine::SetSpriteAngle(id, v); }, ""},
        {"angle in radians", [&](float v) { Engine::SetSpriteAngleRad(id, v); }, ""},
        {"box shape", [&](float v) { Engine::SetSpriteShapeBox(id, 0, 0, v, 10, 0); }, ""},
        {"box shape angle", [&](float v) { Engine::AddSpriteShapeBox(id, 0, 0, 10, 10, v); }, ""},
        {"box shape, one shape", [&](float v) { Engine::SetSpriteShapeBox(id, v, 0, 10, 10, 0, 2); }, ""},
        {"circle shape", [&](float v) { Engine::SetSpriteShapeCircle(id, v, 0, 10); }, ""},
        {"circle radius", [&](float v) { Engine::AddSpriteShapeCircle(id, 0, 0, v); }, ""},
        {"circle shape, one shape", [&](float v) { Engine::SetSpriteShapeCircle(id, 0, v, 10, 2); }, ""},
        {"polygon shape",
         [&](float v)
         {
             Engine::SetSpriteShapePolygon(id, 3, 0, 0, 0);
             Engine::SetSpriteShapePolygon(id, 3, 1, v, 0);
             Engine::SetSpriteShapePolygon(id, 3, 2, 0, 10);
         },
         ""},
        {"added polygon",
         [&](float v)
         {
             Engine::AddSpriteShapePolygon(id, 3, 0, 0, 0);
             Engine::AddSpriteShapePolygon(id, 3, 1, 10, 0);
             Engine::AddSpriteShapePolygon(id, 3, 2, 0, v);
         },
         ""},
        {"friction", [&](float v) { Engine::SetSpritePhysicsFriction(id, v); }, ""},
        {"friction, one shape", [&](float v) { Engine::SetSpritePhysicsFriction(id, v, 2); }, ""},
        {"restitution", [&](float v) { Engine::SetSpritePhysicsRestitution(id, v); }, ""},
        {"restitution, one shape", [&](float v) { Engine::SetSpritePhysicsRestitution(id, v, 1); }, ""},
        {"density", [&](float v) { Engine::SetSpritePhysicsDensity(id, v); }, ""},
        {"density, one shape", [&](float v) { Engine::SetSpritePhysicsDensity(id, v, 2); }, ""},
        {"damping", [&](float v) { Engine::SetSpritePhysicsDamping(id, v); }, ""},
        {"angular damping", [&](float v) { Engine::SetSpritePhysicsAngularDamping(id, v); }, ""},
        {"velocity", [&](float v) { Engine::SetSpritePhysicsVelocity(id, 0, v); }, ""},
        {"angular velocity", [&](float v) { Engine::SetSpritePhysicsAngularVelocity(id, v); }, ""},
        {"force", [&](float v) { Engine::SetSpritePhysicsForce(id, 900, 300, v, 0); }, ""},
        {"impulse", [&](float v) { Engine::SetSpritePhysicsImpulse(id, v, 300, 1, 0); }, ""},
        {"torque", [&](float v) { Engine::SetSpritePhysicsTorque(id, v); }, ""},
        {"angular impulse", [&](float v) { Engine::SetSpritePhysicsAngularImpulse(id, v); }, ""},
        {"mass", [&](float v) { Engine::SetSpritePhysicsMass(id, v); }, ""},
        {"centre of mass", [&](float v) { Engine::SetSpritePhysicsCOM(id, 0, v); }, ""},
        {"gravity", [&](float v) { Engine::SetPhysicsGravity(0, v); }, ""},
        {"step", [&](float v) { Engine::StepPhysics(v); }, ""},
        {"point force", [&](float v) { Engine::CreatePhysicsForce(900, 300, v, 1, 100, 0); }, ""},
        {"point force position", [&](float v) { Engine::SetPhysicsForcePosition(force, v, 0); }, ""},
        {"point force power", [&](float v) { Engine::SetPhysicsForcePower(force, v); }, ""},
        {"point force range", [&](float v) { Engine::SetPhysicsForceRange(force, v); }, ""},
        {"distance joint", [&](float v) { Engine::CreateDistanceJoint(id, other, v, 300, 1100, 300, 0); }, ""},
        {"revolute joint", [&](float v) { Engine::CreateRevoluteJoint(id, other, 1000, v, 0); }, ""},
        {"prismatic joint", [&](float v) { Engine::CreatePrismaticJoint(id, other, 1000, 300, v, 0, 0); }, ""},
        {"line joint", [&](float v) { Engine::CreateLineJoint(id, other, v, 300, 1, 0, 0); }, ""},
        {"weld joint", [&](float v) { Engine::CreateWeldJoint(id, other, 1000, v, 0); }, ""},
        {"rope joint", [&](float v) { Engine::CreateRopeJoint(id, other, 900, 300, 1100, 300, v, 0); }, ""},
        {"mouse joint", [&](float v) { Engine::CreateMouseJoint(id, v, 300, 100); }, ""},
        {"mouse joint force", [&](float v) { Engine::CreateMouseJoint(id, 900, 300, v); }, ""},
        {"gear joint", [&](float v) { Engine::CreateGearJoint(hinge, hinge, v); }, ""},
        {"pulley ratio", [&](float v) { Engine::CreatePulleyJoint2(id, other, v, 0); }, ""},
        {"pulley points",
         [&](float v)
         {
             Engine::CreatePulleyJoint2(id, other, 1, 0);
             Engine::FinishPulleyJoint(900, 100, 1100, 100, 900, v, 1100, 300);
         },
         ""},
        {"joint limit", [&](float v) { Engine::SetJointLimitOn(hinge, v, 10); }, ""},
        {"joint motor", [&](float v) { Engine::SetJointMotorOn(hinge, 1, v); }, ""},
        {"mouse target", [&](float v) { Engine::SetJointMouseTarget(mouse, v, 0); }, ""},
        {"mouse force", [&](float v) { Engine::SetJointMouseMaxForce(mouse, v); }, ""},
        {"joint spring", [&](float v) { Engine::SetJointDamping(mouse, v, 1); }, ""},
    };
    // Snapshot of the body's pose, motion and mass data, its fixture and joint counts, the
    // sprite's size and offset, and the world's gravity.
    struct State
    {
        b2Vec2 position, velocity;
        float angle, spin, mass, inertia;
        int fixtures, joints;
        float width, height, offsetX, offsetY;
        b2Vec2 gravity;
    };
    auto state = [&]
    {
        b2Body* body = Body(id);
        int fixtures = 0;
        // Counts fixtures by walking the body's list.
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) fixtures++;
        return State{body->GetPosition(),
                     body->GetLinearVelocity(),
                     body->GetAngle(),
                     body->GetAngularVelocity(),
                     body->GetMass(),
                     body->GetInertia(),
                     fixtures,
                     World().GetJointCount(),
                     Engine::GetSpriteWidth(id),
                     Engine::GetSpriteHeight(id),
                     Engine::GetSpriteOffsetX(id),
                     Engine::GetSpriteOffsetY(id),
                     World().GetGravity()};
    };
    // Every case runs with NaN and both infinities. Exact float comparison also fails if a field
    // turned into NaN, since NaN never equals itself.
    for (float v : {std::nanf(""), INFINITY, -INFINITY})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(v));
            const State before = state();
            c.call(v);
            std::string said = Reported();
            // Only cases with a message have their report compared; the rest need only leave the
            // state unchanged.
            if (!c.message.empty())
            {
                EXPECT_EQ(said, c.message);
            }
            const State after = state();
            EXPECT_EQ(after.position, before.position);
            EXPECT_EQ(after.velocity, before.velocity);
            EXPECT_EQ(after.angle, before.angle);
            EXPECT_EQ(after.spin, before.spin);
            EXPECT_EQ(after.mass, before.mass);
            EXPECT_EQ(after.inertia, before.inertia);
            EXPECT_EQ(after.fixtures, before.fixtures);
            EXPECT_EQ(after.joints, before.joints);
            EXPECT_EQ(after.width, before.width);
            EXPECT_EQ(after.height, before.height);
            EXPECT_EQ(after.offsetX, before.offsetX);
            EXPECT_EQ(after.offsetY, before.offsetY);
            EXPECT_EQ(after.gravity, before.gravity);
            // A refused place leaves the sprite where its body is.
            SpritePhysics::WriteBack(*Sprite(id));
        }
    }
    // A finite scale can still make a size past the float range.
    Engine::SetSpriteScale(id, 1e38f, 1);
    // 1e38 × a width of 60 is 6e39, past FLT_MAX, so it is refused and the width stays 60.
    EXPECT_EQ(Reported(), sprite + " scale, the value is too large");
    EXPECT_EQ(Engine::GetSpriteWidth(id), 60);
    // The world still steps to finite positions afterwards.
    RunFrames(30);
    EXPECT_TRUE(std::isfinite(Engine::GetSpriteXByOffset(id)));
    EXPECT_TRUE(std::isfinite(Engine::GetSpriteYByOffset(id)));
}

TEST_F(PhysicsBodyTest, FiltersKeepCategoriesApart)
{
    uint32_t floor = Box(600, 1000, 600, 40);
    Engine::SetSpritePhysicsOn(floor, 1);
    uint32_t passes = DynamicBox(700, 800, 40, 40);
    uint32_t lands = DynamicBox(900, 800, 40, 40);
    // Bit numbers start at 1 (bit n is 1 << (n − 1)). Setting bit 2 and clearing bit 1 leaves
    // categoryBits 2, and clearing collide bit 2 takes the mask from 0xFFFF to 0xFFFD.
    Engine::SetSpriteCategoryBit(floor, 2, 1);
    Engine::SetSpriteCategoryBit(floor, 1, 0);
    Engine::SetSpriteCollideBit(passes, 2, 0);
    EXPECT_EQ(Body(floor)->GetFixtureList()->GetFilterData().categoryBits, 2);
    EXPECT_EQ(Body(passes)->GetFixtureList()->GetFilterData().maskBits, 0xFFFD);
    Engine::SetSpriteCollideBit(passes, 17, 1); // ignored
    EXPECT_EQ(Body(passes)->GetFixtureList()->GetFilterData().maskBits, 0xFFFD);
    // 40000 is outside the 16-bit signed group range of −32768..32767.
    Engine::SetSpriteGroup(lands, 40000);
    EXPECT_EQ(Body(lands)->GetFixtureList()->GetFilterData().groupIndex, 0) << "out of range becomes 0";
    // After 60 frames the bottom of lands (offset point + half height 20) rests on the floor's top
    // at 1000, while passes falls through.
    RunFrames(60);
    EXPECT_NEAR(Engine::GetSpriteYByOffset(lands) + 20, 1000, 1);
    EXPECT_GT(Engine::GetSpriteYByOffset(passes), 1000);

    // The per-shape forms take a shape number from 1. The floor has one shape, so 2 and 3 are
    // missing.
    Engine::SetSpriteGroup(floor, 1, 2);
    EXPECT_EQ(Reported(), "Failed to set shape group, shape 2 does not exist");
    Engine::SetSpriteCategoryBits(floor, 1, 3);
    EXPECT_EQ(Reported(), "Failed to set shape category bits, shape 3 does not exist");
}

TEST_F(PhysicsBodyTest, PerShapeSettersReachOneShapeAndNameAMissingOne)
{
    uint32_t id = Box(100, 100, 60, 60);
    Engine::AddSpriteShapeCircle(id, 40, 0, 10);
    // Shape numbers in the facade are 1 for the box and 2 for the circle; FixtureOf takes 0 and 1.
    Engine::SetSpritePhysicsOn(id, 2);
    ASSERT_EQ(Engine::GetSpriteShapeNumber(id), 2);
    // Friction on shape 2 reaches only the circle, and the box keeps 0.3.
    Engine::SetSpritePhysicsFriction(id, 0.9f, 2);
    b2Fixture* circle = SpritePhysics::FixtureOf(*Sprite(id), 1);
    b2Fixture* box = SpritePhysics::FixtureOf(*Sprite(id), 0);
    EXPECT_FLOAT_EQ(circle->GetFriction(), 0.9f);
    EXPECT_FLOAT_EQ(box->GetFriction(), 0.3f);
    // The sensor goes on shape 1, the box.
    Engine::SetSpritePhysicsIsSensor(id, 1, 1);
    EXPECT_TRUE(box->IsSensor());
    EXPECT_FALSE(circle->IsSensor());

    struct Case
    {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[id] { Engine::SetSpritePhysicsFriction(id, 1, 3); }, "Failed to set shape friction, shape 3 does not exist"},
        {[id] { Engine::SetSpritePhysicsRestitution(id, 1, 0); },
         "Failed to set shape restitution, shape 0 does not exist"},
        {[id] { Engine::SetSpritePhysicsDensity(id, 1, 5); }, "Failed to set shape density, shape 5 does not exist"},
        {[id] { Engine::SetSpritePhysicsIsSensor(id, 1, 3); }, "Failed to set shape sensor, shape 3 does not exist"},
        {[id] { Engine::SetSpriteCategoryBit(id, 1, 1, 3); },
         "Failed to set shape category bit, shape 3 does not exist"},
        {[id] { Engine::SetSpriteShape(id, 2, 4); }, "Cannot set the shape, shapeID 4 does not exist"},
        {[id] { Engine::SetSpriteShape(id, 7); }, "Unrecognised physics shape for sprite "},
    };
    for (const Case& c : cases)
    {
        c.call();
        std::string reported = Reported();
        // Messages are compared as prefixes, since the last one continues with the sprite id.
        EXPECT_EQ(reported.rfind(c.message, 0), 0u) << reported;
    }
}

TEST_F(PhysicsBodyTest, ASizeChangeRebuildsTheShapeAndKeepsTheFixtureSettings)
{
    uint32_t id = DynamicBox(100, 100, 40, 40);
    Engine::SetSpritePhysicsFriction(id, 0.7f);
    // Size 100 × 20 rebuilds the box with its right edge at 50 px × 0.02 = 1.0. One fixture
    // remains, still with friction 0.7.
    Engine::SetSpriteSize(id, 100, 20);
    const b2Shape* shape = SpritePhysics::MainShape(*Sprite(id));
    ASSERT_EQ(shape->GetType(), b2Shape::e_polygon);
    const b2PolygonShape* box = static_cast<const b2PolygonShape*>(shape);
    float right = -1e9f;
    for (int i = 0; i < box->m_count; i++) right = std::max(right, box->m_vertices[i].x);
    EXPECT_NEAR(right, 50 * 0.02f, 1e-5);
    ASSERT_NE(Body(id)->GetFixtureList(), nullptr);
    EXPECT_EQ(Body(id)->GetFixtureList()->GetNext(), nullptr) << "the old fixture went";
    EXPECT_FLOAT_EQ(Body(id)->GetFixtureList()->GetFriction(), 0.7f);
    // The collision radius is the half-diagonal hypot(1.0, 0.2) plus 0.01.
    EXPECT_NEAR(SpritePhysics::CollisionRadius(*Sprite(id)), std::hypot(1.0f, 0.2f) + 0.01f, 1e-4);

    // Scaling about the top-left corner moves the offset point, and the body with it.
    Engine::SetSpriteScale(id, 2, 2);
    // The body follows the moved offset point, at pixels × 0.02.
    EXPECT_NEAR(Body(id)->GetPosition().x, Engine::GetSpriteXByOffset(id) * 0.02f, 1e-4);
    EXPECT_NEAR(Body(id)->GetPosition().y, Engine::GetSpriteYByOffset(id) * 0.02f, 1e-4);
}

// Every shape follows a flip or a scale, whether it came from the shape type or from
// coordinates, main or extra. The sprite is 40 x 40 with its offset point at (500, 500) and a
// dynamic body, so a mirrored outline with the wrong winding would be refused by the library.
TEST_F(PhysicsBodyTest, FlipsAndScalesMoveEveryShape)
{
    // An offset from the offset point and the hit test result expected there.
    struct Probe
    {
        float dx, dy;
        int hit;
    };
    struct Case
    {
        const char* name;
        std::function<void(uint32_t)> shapes;
        std::function<void(uint32_t)> change;
        std::vector<Probe> probes; // from the offset point, after the change
    };
    // A radius-20 circle centred 100 px right of the offset point. A horizontal flip moves it to
    // −100, so −100 and −115 hit and +100 misses.
    auto circleRight = [](uint32_t id) { Engine::AddSpriteShapeCircle(id, 100, 0, 20); };
    // A triangle (−10,60), (10,60), (0,120) narrowing to its tip. Flipped vertically it spans y
    // −60..−120, and at −110 its half-width is 10 × 10/60 ≈ 1.7, so x 8 misses while x 0 hits.
    auto triangleBelow = [](uint32_t id)
    {
        Engine::AddSpriteShapePolygon(id, 3, 0, -10, 60);
        Engine::AddSpriteShapePolygon(id, 3, 1, 10, 60);
        Engine::AddSpriteShapePolygon(id, 3, 2, 0, 120);
    };
    // Scale 2, 1 moves the circle's centre to 200 with radius 20 × 2 = 40, so 235 hits and 245
    // misses; the box becomes 80 × 40, so 39 and 19 hit and 21 misses. Each scale call sets the
    // scale outright: after (1, 2) the centre is back at 100 with radius 40. Half scale takes the
    // triangle to y 30..60. Scale 3 makes a radius of 10 into 30.
    const Case cases[] = {
        {"horizontal flip, extra circle",
         circleRight,
         [](uint32_t id) { Engine::SetSpriteFlip(id, 1, 0); },
         {{-100, 0, 1}, {-115, 0, 1}, {100, 0, 0}}},
        {"vertical flip, extra polygon",
         triangleBelow,
         [](uint32_t id) { Engine::SetSpriteFlip(id, 0, 1); },
         {{0, -70, 1}, {0, -110, 1}, {0, 70, 0}, {8, -110, 0}}},
        {"both flips, circle and polygon",
         [&](uint32_t id)
         {
             circleRight(id);
             triangleBelow(id);
         },
         [](uint32_t id) { Engine::SetSpriteFlip(id, 1, 1); },
         {{-100, 0, 1}, {0, -70, 1}, {100, 0, 0}, {0, 70, 0}}},
        {"flipped and back",
         circleRight,
         [](uint32_t id)
         {
             Engine::SetSpriteFlip(id, 1, 0);
             Engine::SetSpriteFlip(id, 0, 0);
         },
         {{100, 0, 1}, {-100, 0, 0}}},
        {"main shape by coordinates, flipped",
         [](uint32_t id) { Engine::SetSpriteShapeCircle(id, 30, 0, 10); },
         [](uint32_t id) { Engine::SetSpriteFlip(id, 1, 0); },
         {{-30, 0, 1}, {30, 0, 0}}},
        {"scale by the offset point: centres by each factor, the radius by the larger",
         circleRight,
         [](uint32_t id) { Engine::SetSpriteScaleByOffset(id, 2, 1); },
         {{200, 0, 1}, {235, 0, 1}, {245, 0, 0}, {100, 0, 0}, {39, 0, 1}, {0, 19, 1}, {0, 21, 0}}},
        {"two uneven scales: the radius follows the larger factor, not their product",
         circleRight,
         [](uint32_t id)
         {
             Engine::SetSpriteScaleByOffset(id, 2, 1);
             Engine::SetSpriteScaleByOffset(id, 1, 2);
         },
         {{100, 0, 1}, {137, 0, 1}, {143, 0, 0}, {200, 0, 0}}},
        {"scale down, polygon",
         triangleBelow,
         [](uint32_t id) { Engine::SetSpriteScaleByOffset(id, 0.5f, 0.5f); },
         {{0, 35, 1}, {0, 58, 1}, {0, 65, 0}, {0, 100, 0}}},
        {"main shape by coordinates, scaled",
         [](uint32_t id) { Engine::SetSpriteShapeCircle(id, 0, 0, 10); },
         [](uint32_t id) { Engine::SetSpriteScaleByOffset(id, 3, 3); },
         {{28, 0, 1}, {0, -28, 1}, {32, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A 40 × 40 box whose offset point is moved to (500, 500), so each probe is measured from
        // there.
        uint32_t id = Box(480, 480, 40, 40);
        Engine::SetSpritePositionByOffset(id, 500, 500);
        c.shapes(id);
        // The body exists before the change, so the change has to rebuild its fixtures.
        Engine::SetSpritePhysicsOn(id, 2);
        c.change(id);
        // No message: a mirrored outline wound the wrong way would have been refused with a
        // report.
        ASSERT_EQ(Reported(), "");
        for (const Probe& probe : c.probes)
        {
            SCOPED_TRACE(std::to_string(probe.dx) + ", " + std::to_string(probe.dy));
            EXPECT_EQ(Engine::GetSpriteHitTest(id, 500 + probe.dx, 500 + probe.dy), probe.hit);
        }
        // The body's fixtures are built on the moved shapes and still weigh something.
        for (int index = 0; index < Engine::GetSpriteShapeNumber(id); index++)
        {
            const b2Shape* shape = SpritePhysics::Shape(*Sprite(id), index);
            const b2Fixture* fixture = SpritePhysics::FixtureOf(*Sprite(id), index);
            ASSERT_NE(fixture, nullptr);
            b2MassData fromShape, fromFixture;
            shape->ComputeMass(&fromShape, 1);
            fixture->GetShape()->ComputeMass(&fromFixture, 1);
            EXPECT_FLOAT_EQ(fromFixture.center.x, fromShape.center.x);
            EXPECT_FLOAT_EQ(fromFixture.center.y, fromShape.center.y);
            EXPECT_FLOAT_EQ(fromFixture.mass, fromShape.mass);
        }
        EXPECT_GT(Engine::GetSpritePhysicsMass(id), 0);
        Engine::DeleteSprite(id);
    }
}

TEST_F(PhysicsBodyTest, ImageShapesFollowTheOpaquePixels)
{
    // A 32 x 32 picture whose opaque part is a diamond: the circle reaches its tips, the polygon
    // keeps at most the allowed points and stays inside the picture.
    Pixels pixels = Solid(32, 32, {0, 0, 0, 0});
    // Opaque where |x − 16| + |y − 16| < 12. Drawn at 64 × 64 the diamond's tips lie about 24 px
    // from the centre.
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            if (std::abs(x - 16) + std::abs(y - 16) < 12) pixels[(y * 32 + x) * 4 + 3] = 255;
    WritePng("diamond.png", 32, 32, pixels);
    uint32_t image = Engine::LoadImage("diamond.png");
    uint32_t id = Engine::CreateSprite(image);
    Engine::SetSpriteSize(id, 64, 64);

    Engine::SetSpriteShape(id, 1);
    const b2Shape* shape = SpritePhysics::MainShape(*Sprite(id));
    ASSERT_EQ(shape->GetType(), b2Shape::e_circle);
    EXPECT_NEAR(shape->m_radius, 24 * 0.02f, 2 * 0.02f) << "the diamond's tips, not the picture's corners";

    // Even a limit above 8 keeps the polygon to 8 points at most, with every vertex within 26 px ×
    // 0.02.
    for (int limit : {12, 5, 3})
    {
        Engine::SetPhysicsMaxPolygonPoints(limit);
        Engine::SetSpriteShape(id, 3);
        shape = SpritePhysics::MainShape(*Sprite(id));
        ASSERT_EQ(shape->GetType(), b2Shape::e_polygon);
        const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
        EXPECT_LE(polygon->m_count, std::min(limit, 8)) << limit;
        EXPECT_GE(polygon->m_count, 3);
        for (int i = 0; i < polygon->m_count; i++) EXPECT_LE(polygon->m_vertices[i].Length(), 26 * 0.02f) << limit;
    }
    // Two points cannot make a polygon: the box stands in.
    Engine::SetPhysicsMaxPolygonPoints(0);
    // A limit of 0 is raised to 2.
    EXPECT_EQ(Orv::GetPhysicsState().maxPolygonPoints, 2);
    Engine::SetSpriteShape(id, 3);
    const b2PolygonShape* box = static_cast<const b2PolygonShape*>(SpritePhysics::MainShape(*Sprite(id)));
    EXPECT_EQ(box->m_count, 4);
    // The box stands in for the polygon, its corner at half of 64 each way: hypot(32, 32) × 0.02.
    EXPECT_NEAR(box->m_vertices[0].Length(), std::hypot(32.0f, 32.0f) * 0.02f, 1e-4);
}

TEST_F(PhysicsBodyTest, PolygonsByPointsRefuseBadCounts)
{
    uint32_t id = Box(100, 100, 60, 60);
    // Counts of 2 and 13 fall outside 3..12.
    Engine::SetSpriteShapePolygon(id, 2, 0, 0, 0);
    EXPECT_EQ(Reported(), "Failed to set polygon shape for sprite " + std::to_string(id) + ", it needs 3 to 12 points");
    Engine::SetSpriteShapePolygon(id, 13, 0, 0, 0);
    EXPECT_FALSE(Reported().empty());
    // Twelve points on a circle: the shape holds the library's eight.
    for (int i = 0; i < 12; i++)
    {
        // 0.5235988 rad is 30°, so the twelve points lie evenly 30 px from the centre.
        float angle = static_cast<float>(i) * 0.5235988f;
        Engine::SetSpriteShapePolygon(id, 12, i, 30 * std::cos(angle), 30 * std::sin(angle));
    }
    EXPECT_EQ(Reported(), "");
    const b2Shape* shape = SpritePhysics::MainShape(*Sprite(id));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(shape)->m_count, 8);
    // Points that enclose nothing.
    for (int i = 0; i < 3; i++) Engine::SetSpriteShapePolygon(id, 3, i, static_cast<float>(i), 0);
    EXPECT_EQ(Reported(),
              "Failed to set polygon shape for sprite " + std::to_string(id) + ", the points enclose no area");
    // A given shape is kept through size changes.
    Engine::SetSpriteSize(id, 200, 200);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(SpritePhysics::MainShape(*Sprite(id)))->m_count, 8);
}

TEST_F(PhysicsBodyTest, ContactWalksFindTouchingSpritesAndSurviveDeletion)
{
    uint32_t floor = Box(600, 1000, 600, 40);
    Engine::SetSpritePhysicsOn(floor, 1);
    uint32_t a = DynamicBox(700, 900, 60, 60);
    uint32_t b = DynamicBox(800, 900, 60, 60);
    // After 60 frames both boxes rest on the floor.
    RunFrames(60);

    ASSERT_EQ(Engine::GetSpriteFirstContact(floor), 1);
    std::vector<uint32_t> touching;
    // The sprite walk visits each contact once, and every contact point lies on the floor's top at
    // y 1000.
    do
    {
        touching.push_back(Engine::GetSpriteContactSpriteID(floor));
        EXPECT_NEAR(Engine::GetSpriteContactWorldY(floor), 1000, 1);
    } while (Engine::GetSpriteNextContact(floor));
    std::sort(touching.begin(), touching.end());
    EXPECT_EQ(touching, (std::vector<uint32_t>{a, b}));

    int worldContacts = 0;
    // Every world contact must involve the floor or report a sprite id of 0. There are at least
    // the two box contacts.
    for (int more = Engine::GetFirstContact(); more; more = Engine::GetNextContact())
    {
        uint32_t first = Engine::GetContactSpriteID1(), second = Engine::GetContactSpriteID2();
        EXPECT_TRUE(first == floor || second == floor || first == 0 || second == 0);
        worldContacts++;
    }
    EXPECT_GE(worldContacts, 2);

    // Deleting the sprite at the cursor, or the walking sprite, ends the walk quietly.
    ASSERT_EQ(Engine::GetSpriteFirstContact(floor), 1);
    // Deleting the sprite under the cursor makes the next step return 0 and the id read 0.
    // Deleting the floor during the world walk ends it without a report.
    Engine::DeleteSprite(Engine::GetSpriteContactSpriteID(floor));
    EXPECT_EQ(Engine::GetSpriteNextContact(floor), 0);
    EXPECT_EQ(Engine::GetSpriteContactSpriteID(floor), 0u);
    ASSERT_EQ(Engine::GetFirstContact(), 1);
    Engine::DeleteSprite(floor);
    EXPECT_EQ(Engine::GetNextContact(), 0);
    EXPECT_EQ(Reported(), "");
}

TEST_F(PhysicsBodyTest, AClonedSpriteHasNoBody)
{
    uint32_t id = DynamicBox(100, 100, 60, 60);
    // The clone keeps the box shape but gets no body.
    uint32_t copy = Engine::CloneSprite(id);
    EXPECT_EQ(Body(copy), nullptr);
    EXPECT_EQ(Engine::GetSpriteShapeNumber(copy), 1) << "the box the body was made with";
    Engine::SetSpritePhysicsOn(copy, 2);
    // Turning physics on for the copy makes a body of its own.
    EXPECT_NE(Body(copy), Body(id));
}

TEST_F(PhysicsBodyTest, AClonedSpriteHasItsOwnCopyOfEveryShape)
{
    // A 100 x 100 sprite whose shapes are a circle of radius 30 at its offset point and an extra
    // circle of radius 20 at (100, 0): a plain rectangle would answer in the corners and not at
    // x + 100.
    uint32_t id = Box(450, 450, 100, 100);
    // The main circle has radius 30 at the offset point, given by coordinates; the extra one has
    // radius 20 at (100, 0).
    Engine::SetSpriteShapeCircle(id, 0, 0, 30);
    Engine::AddSpriteShapeCircle(id, 100, 0, 20);
    uint32_t copy = Engine::CloneSprite(id);
    EXPECT_EQ(Engine::GetSpriteShapeNumber(copy), 2);
    EXPECT_EQ(Engine::GetSpriteShape(copy), 1) << "circle";
    Engine::SetSpritePositionByOffset(copy, 1000, 500);
    struct Probe
    {
        float dx, dy;
        int hit;
    };
    // 115 lies inside the extra circle (15 < 20) and 125 outside. (±45, ±45) lie inside a 100 ×
    // 100 rectangle but 63.6 from the centre, outside radius 30.
    const Probe probes[] = {{0, 0, 1}, {100, 0, 1}, {115, 0, 1}, {45, 45, 0}, {-45, -45, 0}, {125, 0, 0}};
    for (const Probe& probe : probes)
    {
        SCOPED_TRACE(std::to_string(probe.dx) + ", " + std::to_string(probe.dy));
        EXPECT_EQ(Engine::GetSpriteHitTest(copy, 1000 + probe.dx, 500 + probe.dy), probe.hit);
        // The source sits at (500, 500) and must answer the same as the copy.
        EXPECT_EQ(Engine::GetSpriteHitTest(id, 500 + probe.dx, 500 + probe.dy), probe.hit);
    }
    // The main circle was given by coordinates: on the copy too a size change keeps it.
    Engine::SetSpriteSize(copy, 400, 400);
    // A 400 × 400 rectangle would contain (45, 45); the kept circle of radius 30 does not.
    EXPECT_EQ(Engine::GetSpriteHitTest(copy, 1000 + 45, 500 + 45), 0);
    // The copies are the clone's own: a body takes a fixture for each, and the source's shapes
    // outlive the clone.
    Engine::SetSpritePhysicsOn(copy, 2);
    int fixtures = 0;
    for (b2Fixture* fixture = Body(copy)->GetFixtureList(); fixture; fixture = fixture->GetNext()) fixtures++;
    EXPECT_EQ(fixtures, 2);
    // The copy's shapes are separate objects, and once the clone is deleted the source's extra
    // circle still answers at (600, 500).
    EXPECT_NE(SpritePhysics::Shape(*Sprite(copy), 1), SpritePhysics::Shape(*Sprite(id), 1));
    Engine::DeleteSprite(copy);
    EXPECT_EQ(Engine::GetSpriteHitTest(id, 600, 500), 1);
}

// Each sprite with a body or shapes has one physics record; deleting a sprite moves another's
// record into the hole it leaves. Every survivor must keep its own body, shapes and settings.
TEST_F(PhysicsBodyTest, DeletingSpritesLeavesEveryOtherSpritesBodyShapesAndSettings)
{
    // Each survivor's expected offset-point x (left + 30), its shape type and its category bit.
    struct Made
    {
        uint32_t id;
        float x;
        int shape; // 1 circle, 2 box
        uint32_t category;
    };
    std::vector<Made> made;
    for (int i = 0; i < 6; i++)
    {
        const float x = 200 + 250.0f * static_cast<float>(i);
        uint32_t id = DynamicBox(x, 100, 60, 60);
        // Odd i gets a circle, even i a box, and each sprite gets category 1 << i.
        const int shape = i % 2 ? 1 : 2;
        Engine::SetSpriteShape(id, shape);
        Engine::SetSpriteCategoryBits(id, 1u << i);
        made.push_back({id, x + 30, shape, 1u << i});
    }
    // This sprite has shapes but no body, so its record is deleted too.
    uint32_t shapesOnly = Box(50, 50, 20, 20); // a record without a body
    Engine::SetSpriteShape(shapesOnly, 1);
    // Deleting sprites 0, 2 and 5 and the shapes-only sprite leaves holes that other records are
    // moved into.
    for (size_t gone : {0u, 2u, 5u}) Engine::DeleteSprite(made[gone].id);
    Engine::DeleteSprite(shapesOnly);
    RunFrames(20);
    for (size_t kept : {1u, 3u, 4u})
    {
        const Made& sprite = made[kept];
        SCOPED_TRACE(sprite.id);
        ASSERT_NE(Body(sprite.id), nullptr);
        // The body must still map back to its own sprite.
        EXPECT_EQ(Orv::SpriteOfBody(Body(sprite.id)), Sprite(sprite.id));
        // Straight down means no sideways drift from another sprite's body.
        EXPECT_NEAR(Engine::GetSpriteXByOffset(sprite.id), sprite.x, 0.01f) << "falls straight down";
        EXPECT_GT(Engine::GetSpriteYByOffset(sprite.id), 150);
        EXPECT_EQ(Engine::GetSpriteShape(sprite.id), sprite.shape);
        EXPECT_EQ(Body(sprite.id)->GetFixtureList()->GetFilterData().categoryBits, sprite.category);
        // A clone takes the settings of the record that moved, not of the one that was there.
        uint32_t copy = Engine::CloneSprite(sprite.id);
        Engine::SetSpritePhysicsOn(copy, 2);
        EXPECT_EQ(Body(copy)->GetFixtureList()->GetFilterData().categoryBits, sprite.category);
        EXPECT_EQ(Engine::GetSpriteShape(copy), sprite.shape);
    }
}

} // namespace
