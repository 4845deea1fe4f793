// 2D joints between the bodies of physics sprites, kept in the joint table under engine-chosen
// or given ids. Anchors and axes are in virtual units; angles in degrees.
//
// Sections:
//   [table]     adding joints, deleting them, gears that depend on them
//   [create]    one function pair per kind of joint
//   [change]    limits, motors, mouse targets, springs, reaction forces
#include "common/source/base/error_report.h"
#include "physics_sprite.h"
#include <brightloom/engine.h>

#include <cmath>

namespace Orv
{

//-----------------------------------------------------------------------------
// [table]
//-----------------------------------------------------------------------------

namespace
{

// Creates, changes and deletes joints between physics bodies, keeping each in the shared joint
// table under an id that is also written into the joint's user data. Each kind has an inner
// function that takes id 0 to choose a free id, plus two public forms: one returns the chosen id,
// and the other takes an id checked first by CanUseJointId. Each creation looks up the bodies or
// joints it needs, checks the id and values, converts virtual units to physics units and passes
// the definition to AddJoint. Deleting a joint first deletes any gear joints built on it, and
// pulley joints take two calls, CreatePulleyJoint2 then FinishPulleyJoint.
constexpr float kDegreesToRadians = 0.017453292f;

// A gear joint keeps pointers to its two joints; it has to go before either of them does.
void DestroyGearsOf(b2Joint* joint)
{
    PhysicsFamilyState& physics = GetPhysicsState();
    b2Joint* other = physics.world->GetJointList();
    while (other)
    {
        // Read before any destroy, since the current joint may be freed in this pass.
        b2Joint* next = other->GetNext();
        if (other->GetType() == e_gearJoint)
        {
            b2GearJoint* gear = static_cast<b2GearJoint*>(other);
            if (gear->GetJoint1() == joint || gear->GetJoint2() == joint)
            {
                // Removed from the table before the library frees the joint, while JointId can
                // still read it.
                physics.joints.Remove(JointId(gear));
                physics.world->DestroyJoint(gear);
            }
        }
        other = next;
    }
}

void DestroyJoint(b2Joint* joint)
{
    // Gears go first so none is left pointing at the destroyed joint.
    DestroyGearsOf(joint);
    GetPhysicsState().joints.Remove(JointId(joint));
    GetPhysicsState().world->DestroyJoint(joint);
}

// Whether a given id may be used; reports why not.
bool CanUseJointId(uint32_t id)
{
    // 0 is the choose-an-id value and the failure result, so it is refused as a given id.
    if (id == 0)
    {
        ReportError("Invalid joint ID, must be greater than 0");
        return false;
    }
    if (GetPhysicsState().joints.Find(id))
    {
        ReportErrorF("Joint %u already exists", id);
        return false;
    }
    return true;
}

// Creates the joint under the id (0 chooses one); returns the id, 0 on refusal.
uint32_t AddJoint(uint32_t id, b2JointDef& def)
{
    PhysicsFamilyState& physics = GetPhysicsState();
    // Returns 0 without a message when there is no world or either body is missing.
    if (!physics.world || !def.bodyA || !def.bodyB) return 0;
    // One body on both sides is refused, for example sprite 5 joined to sprite 5.
    if (def.bodyA == def.bodyB)
    {
        ReportError("Failed to create joint, a joint needs two different sprites");
        return 0;
    }
    if (id == 0)
    {
        id = physics.joints.FindFreeId();
        if (id == 0)
        {
            ReportError("Failed to create joint - no free joint IDs found");
            return 0;
        }
    }
    else if (!CanUseJointId(id))
    {
        return 0;
    }
    // The id is written into the definition's user data before creation, so the library joint
    // carries it from the start.
    def.userData.pointer = id;
    b2Joint* joint = physics.world->CreateJoint(&def);
    physics.joints.Add(joint, id);
    return id;
}

// The body of a sprite a joint is made on, or null after the message.
b2Body* JointBody(uint32_t spriteId, const char* refusal)
{
    cSprite* sprite = FindSpriteOrReport(spriteId);
    if (!sprite) return nullptr;
    // A sprite without a body gets the caller's message rather than the sprite lookup's.
    b2Body* body = SpritePhysics::Body(*sprite);
    if (!body) ReportError(refusal);
    return body;
}

constexpr const char* kJointRefusal = "Failed to create joint on sprite - sprite not set up for physics";

// 0 passes here, since AddJoint chooses the id later.
bool JointIdFree(uint32_t id) { return id == 0 || CanUseJointId(id); }

bool FiniteValues(std::initializer_list<float> values)
{
    for (float value : values)
        if (!std::isfinite(value)) return false;
    return true;
}

bool CheckJointValues(std::initializer_list<float> values)
{
    if (FiniteValues(values)) return true;
    ReportError("Failed to create joint, a value is not a number");
    return false;
}

b2Joint* FindJointOrReport(uint32_t id)
{
    b2Joint* joint = GetPhysicsState().joints.Find(id);
    if (!joint) ReportErrorF("Joint %u does not exist", id);
    return joint;
}

} // namespace

// Drops the gear joints built on any non-gear joint of this body, so no gear outlives a joint it
// points to.
void ForgetGearsOfBody(b2Body* body)
{
    if (!GetPhysicsState().world) return;
    for (b2JointEdge* edge = body->GetJointList(); edge;)
    {
        // The next edge is saved first, as DestroyGearsOf may destroy joints on this body.
        b2JointEdge* next = edge->next;
        if (edge->joint->GetType() != e_gearJoint) DestroyGearsOf(edge->joint);
        edge = next;
    }
}

void DeleteAllJoints()
{
    PhysicsFamilyState& physics = GetPhysicsState();
    // Walks the table itself, removing each entry; without a world the joints are only forgotten,
    // not destroyed.
    for (b2Joint* joint = physics.joints.First(); joint; joint = physics.joints.Next())
    {
        physics.joints.Remove(JointId(joint));
        if (physics.world) physics.world->DestroyJoint(joint);
    }
    physics.joints.Clear();
}

void Engine::DeleteJoint(uint32_t id)
{
    // Goes through DestroyJoint so dependent gears are deleted with it.
    if (b2Joint* joint = FindJointOrReport(id)) DestroyJoint(joint);
}

int Engine::GetJointExists(uint32_t id) { return GetPhysicsState().joints.Find(id) ? 1 : 0; }

//-----------------------------------------------------------------------------
// [create]
//-----------------------------------------------------------------------------

namespace
{

uint32_t DistanceJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x1, float y1, float x2, float y2,
                       int collide)
{
    const char* refusal = "Failed to create distance joint on sprite - sprite not set up for physics";
    b2Body* a = JointBody(sprite1, refusal);
    // The second sprite is looked up only after the first succeeds, so at most one message is
    // reported.
    b2Body* b = a ? JointBody(sprite2, refusal) : nullptr;
    // Checks run in order: bodies, then id, then values.
    if (!b || !JointIdFree(id) || !CheckJointValues({x1, y1, x2, y2})) return 0;
    b2DistanceJointDef def;
    // Initialize takes the rest length from the distance between the two anchors.
    def.Initialize(a, b, ToPhysics(x1, y1), ToPhysics(x2, y2));
    def.collideConnected = collide > 0;
    return AddJoint(id, def);
}

uint32_t RevoluteJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x, float y, int collide)
{
    b2Body* a = JointBody(sprite1, kJointRefusal);
    b2Body* b = a ? JointBody(sprite2, kJointRefusal) : nullptr;
    if (!b || !JointIdFree(id) || !CheckJointValues({x, y})) return 0;
    b2RevoluteJointDef def;
    def.Initialize(a, b, ToPhysics(x, y));
    def.collideConnected = collide > 0;
    return AddJoint(id, def);
}

// The unit axis of a prismatic or line joint, or false after the message.
bool JointAxis(float vx, float vy, b2Vec2& axis)
{
    axis = ToPhysics(vx, vy);
    // Normalize returns the length before scaling to 1, so an axis of (0, 0) or a tiny one gives
    // at most b2_epsilon and is refused.
    if (std::isfinite(axis.x) && std::isfinite(axis.y) && axis.Normalize() > b2_epsilon) return true;
    ReportError("Failed to create joint, the axis has no length");
    return false;
}

uint32_t PrismaticJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x, float y, float vx, float vy,
                        int collide)
{
    b2Body* a = JointBody(sprite1, kJointRefusal);
    b2Body* b = a ? JointBody(sprite2, kJointRefusal) : nullptr;
    b2Vec2 axis;
    if (!b || !JointIdFree(id) || !CheckJointValues({x, y}) || !JointAxis(vx, vy, axis)) return 0;
    b2PrismaticJointDef def;
    def.Initialize(a, b, ToPhysics(x, y), axis);
    def.collideConnected = collide > 0;
    return AddJoint(id, def);
}

uint32_t LineJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x, float y, float vx, float vy, int collide)
{
    b2Body* a = JointBody(sprite1, kJointRefusal);
    b2Body* b = a ? JointBody(sprite2, kJointRefusal) : nullptr;
    b2Vec2 axis;
    if (!b || !JointIdFree(id) || !CheckJointValues({x, y}) || !JointAxis(vx, vy, axis)) return 0;
    // The line joint is built on the library's wheel joint, which is why the wheel cases below
    // apply to it.
    b2WheelJointDef def;
    def.Initialize(a, b, ToPhysics(x, y), axis);
    def.collideConnected = collide > 0;
    return AddJoint(id, def);
}

uint32_t WeldJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x, float y, int collide)
{
    b2Body* a = JointBody(sprite1, kJointRefusal);
    b2Body* b = a ? JointBody(sprite2, kJointRefusal) : nullptr;
    if (!b || !JointIdFree(id) || !CheckJointValues({x, y})) return 0;
    b2WeldJointDef def;
    def.Initialize(a, b, ToPhysics(x, y));
    def.collideConnected = collide > 0;
    return AddJoint(id, def);
}

// A rope keeps the anchors at most its length apart: a distance joint free below that length.
uint32_t RopeJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x1, float y1, float x2, float y2,
                   float length, int collide)
{
    b2Body* a = JointBody(sprite1, kJointRefusal);
    b2Body* b = a ? JointBody(sprite2, kJointRefusal) : nullptr;
    if (!b || !JointIdFree(id) || !CheckJointValues({x1, y1, x2, y2, length})) return 0;
    b2DistanceJointDef def;
    def.Initialize(a, b, ToPhysics(x1, y1), ToPhysics(x2, y2));
    // With minLength 0 the anchors may come any closer, and maxLength caps how far apart they go.
    // Example: anchors 5 physics units apart with length 3 give maxLength 3, and the rest length
    // is pulled down from 5 to 3.
    def.minLength = 0;
    // Lengths at or below 0 are raised to b2_linearSlop so the rope keeps a positive maximum.
    def.maxLength = b2Max(ToPhysicsX(length), b2_linearSlop);
    def.length = b2Min(def.length, def.maxLength);
    def.collideConnected = collide > 0;
    return AddJoint(id, def);
}

uint32_t MouseJoint(uint32_t id, uint32_t spriteId, float x, float y, float maxForce)
{
    b2Body* body = JointBody(spriteId, "Failed to create mouse joint on sprite - sprite not set up for physics");
    if (!body || !JointIdFree(id) || !CheckJointValues({x, y, maxForce})) return 0;
    b2MouseJointDef def;
    // The ground body stands as body A, and the sprite's body is pulled toward the target.
    def.bodyA = GetPhysicsState().ground;
    def.bodyB = body;
    def.target = ToPhysics(x, y);
    // A negative force becomes 0.
    def.maxForce = b2Max(maxForce, 0.0f);
    // Stiffness and damping come from a 5 Hz frequency and a damping ratio of 0.7, worked out from
    // the bodies' masses.
    b2LinearStiffness(def.stiffness, def.damping, 5.0f, 0.7f, def.bodyA, def.bodyB);
    // Woken so a sleeping body follows the target at once.
    body->SetAwake(true);
    return AddJoint(id, def);
}

uint32_t GearJoint(uint32_t id, uint32_t joint1, uint32_t joint2, float ratio)
{
    b2Joint* first = FindJointOrReport(joint1);
    b2Joint* second = first ? FindJointOrReport(joint2) : nullptr;
    if (!second || !JointIdFree(id) || !CheckJointValues({ratio})) return 0;
    auto geared = [](const b2Joint* joint)
    { return joint->GetType() == e_revoluteJoint || joint->GetType() == e_prismaticJoint; };
    // Only revolute and prismatic joints are accepted; other kinds are reported and no gear is
    // made.
    if (!geared(first) || !geared(second))
    {
        ReportError("Failed to create gear joint, both joints must be revolute or prismatic joints");
        return 0;
    }
    b2GearJointDef def;
    def.joint1 = first;
    def.joint2 = second;
    // Each gear side is the second body of its source joint.
    def.bodyA = first->GetBodyB();
    def.bodyB = second->GetBodyB();
    def.ratio = ratio;
    return AddJoint(id, def);
}

uint32_t FinishPulley(uint32_t id, float groundX1, float groundY1, float groundX2, float groundY2, float x1, float y1,
                      float x2, float y2)
{
    PhysicsFamilyState& physics = GetPhysicsState();
    if (!physics.pulleyPending)
    {
        ReportError("You must call CreatePulleyJoint2 before calling FinishPulleyJoint");
        return 0;
    }
    // Cleared before the checks, so any failure below needs a fresh CreatePulleyJoint2.
    physics.pulleyPending = false;
    // The sprites are looked up again: either may have lost its body since the first call.
    b2Body* a = JointBody(physics.pulleySprites[0], kJointRefusal);
    b2Body* b = a ? JointBody(physics.pulleySprites[1], kJointRefusal) : nullptr;
    if (!b || !JointIdFree(id) || !CheckJointValues({groundX1, groundY1, groundX2, groundY2, x1, y1, x2, y2})) return 0;
    b2Vec2 groundA = ToPhysics(groundX1, groundY1), groundB = ToPhysics(groundX2, groundY2);
    b2Vec2 anchorA = ToPhysics(x1, y1), anchorB = ToPhysics(x2, y2);
    // An anchor within b2_linearSlop of its ground point would give a rope of no length, so it is
    // refused before the library sees it.
    if (b2Distance(groundA, anchorA) < b2_linearSlop || b2Distance(groundB, anchorB) < b2_linearSlop)
    {
        ReportError("Failed to create pulley joint, an anchor lies on its ground point");
        return 0;
    }
    b2PulleyJointDef def;
    // Ratio and collide come from the first call.
    def.Initialize(a, b, groundA, groundB, anchorA, anchorB, physics.pulleyRatio);
    def.collideConnected = physics.pulleyCollide;
    return AddJoint(id, def);
}

} // namespace

uint32_t Engine::CreateDistanceJoint(uint32_t sprite1, uint32_t sprite2, float x1, float y1, float x2, float y2,
                                     int collide)
{
    return DistanceJoint(0, sprite1, sprite2, x1, y1, x2, y2, collide);
}

void Engine::CreateDistanceJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x1, float y1, float x2,
                                 float y2, int collide)
{
    // CanUseJointId reports a bad id here; the inner function checks it again with the same
    // result.
    if (CanUseJointId(id)) DistanceJoint(id, sprite1, sprite2, x1, y1, x2, y2, collide);
}

uint32_t Engine::CreateRevoluteJoint(uint32_t sprite1, uint32_t sprite2, float x, float y, int collide)
{
    return RevoluteJoint(0, sprite1, sprite2, x, y, collide);
}

void Engine::CreateRevoluteJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x, float y, int collide)
{
    if (CanUseJointId(id)) RevoluteJoint(id, sprite1, sprite2, x, y, collide);
}

uint32_t Engine::CreatePrismaticJoint(uint32_t sprite1, uint32_t sprite2, float x, float y, float vx, float vy,
                                      int collide)
{
    return PrismaticJoint(0, sprite1, sprite2, x, y, vx, vy, collide);
}

void Engine::CreatePrismaticJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x, float y, float vx, float vy,
                                  int collide)
{
    if (CanUseJointId(id)) PrismaticJoint(id, sprite1, sprite2, x, y, vx, vy, collide);
}

uint32_t Engine::CreateLineJoint(uint32_t sprite1, uint32_t sprite2, float x, float y, float vx, float vy, int collide)
{
    return LineJoint(0, sprite1, sprite2, x, y, vx, vy, collide);
}

void Engine::CreateLineJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x, float y, float vx, float vy,
                             int collide)
{
    if (CanUseJointId(id)) LineJoint(id, sprite1, sprite2, x, y, vx, vy, collide);
}

uint32_t Engine::CreateWeldJoint(uint32_t sprite1, uint32_t sprite2, float x, float y, int collide)
{
    return WeldJoint(0, sprite1, sprite2, x, y, collide);
}

void Engine::CreateWeldJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x, float y, int collide)
{
    if (CanUseJointId(id)) WeldJoint(id, sprite1, sprite2, x, y, collide);
}

uint32_t Engine::CreateRopeJoint(uint32_t sprite1, uint32_t sprite2, float x1, float y1, float x2, float y2,
                                 float length, int collide)
{
    return RopeJoint(0, sprite1, sprite2, x1, y1, x2, y2, length, collide);
}

void Engine::CreateRopeJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x1, float y1, float x2, float y2,
                             float length, int collide)
{
    if (CanUseJointId(id)) RopeJoint(id, sprite1, sprite2, x1, y1, x2, y2, length, collide);
}

uint32_t Engine::CreateMouseJoint(uint32_t spriteId, float x, float y, float maxForce)
{
    return MouseJoint(0, spriteId, x, y, maxForce);
}

void Engine::CreateMouseJoint(uint32_t id, uint32_t spriteId, float x, float y, float maxForce)
{
    if (CanUseJointId(id)) MouseJoint(id, spriteId, x, y, maxForce);
}

uint32_t Engine::CreateGearJoint(uint32_t joint1, uint32_t joint2, float ratio)
{
    return GearJoint(0, joint1, joint2, ratio);
}

void Engine::CreateGearJoint(uint32_t id, uint32_t joint1, uint32_t joint2, float ratio)
{
    if (CanUseJointId(id)) GearJoint(id, joint1, joint2, ratio);
}

void Engine::CreatePulleyJoint2(uint32_t sprite1, uint32_t sprite2, float ratio, int collide)
{
    PhysicsFamilyState& physics = GetPhysicsState();
    // Any earlier half-made pulley is dropped first, so a refused call leaves nothing pending.
    physics.pulleyPending = false;
    b2Body* a = JointBody(sprite1, kJointRefusal);
    b2Body* b = a ? JointBody(sprite2, kJointRefusal) : nullptr;
    if (!b) return;
    // !(ratio > b2_epsilon) also catches not-a-number, and 0 and negatives are refused.
    if (!(ratio > b2_epsilon) || !std::isfinite(ratio))
    {
        ReportError("Failed to create pulley joint, the ratio must be greater than 0");
        return;
    }
    physics.pulleyPending = true;
    physics.pulleySprites[0] = sprite1;
    physics.pulleySprites[1] = sprite2;
    physics.pulleyRatio = ratio;
    physics.pulleyCollide = collide > 0;
}

uint32_t Engine::FinishPulleyJoint(float groundX1, float groundY1, float groundX2, float groundY2, float x1, float y1,
                                   float x2, float y2)
{
    return FinishPulley(0, groundX1, groundY1, groundX2, groundY2, x1, y1, x2, y2);
}

void Engine::FinishPulleyJoint(uint32_t id, float groundX1, float groundY1, float groundX2, float groundY2, float x1,
                               float y1, float x2, float y2)
{
    if (!CanUseJointId(id))
    {
        // An unusable id also cancels the pending pulley, as the failures inside FinishPulley do.
        GetPhysicsState().pulleyPending = false;
        return;
    }
    FinishPulley(id, groundX1, groundY1, groundX2, groundY2, x1, y1, x2, y2);
}

//-----------------------------------------------------------------------------
// [change]
//-----------------------------------------------------------------------------

void Engine::SetJointLimitOn(uint32_t id, float lower, float upper)
{
    b2Joint* joint = FindJointOrReport(id);
    // Non-finite limits are ignored without a message.
    if (!joint || !std::isfinite(lower) || !std::isfinite(upper)) return;
    // Limits may come in either order: 90 and -30 are swapped to -30 and 90.
    if (lower > upper) std::swap(lower, upper);
    switch (joint->GetType())
    {
    case e_revoluteJoint:
        // Revolute limits are angles turned from degrees to radians; prismatic and wheel limits
        // are distances in virtual units.
        static_cast<b2RevoluteJoint*>(joint)->SetLimits(lower * kDegreesToRadians, upper * kDegreesToRadians);
        static_cast<b2RevoluteJoint*>(joint)->EnableLimit(true);
        break;
    case e_prismaticJoint:
        static_cast<b2PrismaticJoint*>(joint)->SetLimits(ToPhysicsX(lower), ToPhysicsX(upper));
        static_cast<b2PrismaticJoint*>(joint)->EnableLimit(true);
        break;
    case e_wheelJoint:
        static_cast<b2WheelJoint*>(joint)->SetLimits(ToPhysicsX(lower), ToPhysicsX(upper));
        static_cast<b2WheelJoint*>(joint)->EnableLimit(true);
        break;
    default:
        ReportErrorF("Attempted to set joint limit on a joint that doesn't support limits, ID:%u", id);
        break;
    }
}

void Engine::SetJointLimitOff(uint32_t id)
{
    b2Joint* joint = FindJointOrReport(id);
    if (!joint) return;
    // Other joint kinds are left alone without a message.
    if (joint->GetType() == e_revoluteJoint) static_cast<b2RevoluteJoint*>(joint)->EnableLimit(false);
    if (joint->GetType() == e_prismaticJoint) static_cast<b2PrismaticJoint*>(joint)->EnableLimit(false);
    if (joint->GetType() == e_wheelJoint) static_cast<b2WheelJoint*>(joint)->EnableLimit(false);
}

void Engine::SetJointMotorOn(uint32_t id, float speed, float maxForce)
{
    b2Joint* joint = FindJointOrReport(id);
    if (!joint || !std::isfinite(speed) || !std::isfinite(maxForce)) return;
    switch (joint->GetType())
    {
    case e_revoluteJoint:
    {
        b2RevoluteJoint* revolute = static_cast<b2RevoluteJoint*>(joint);
        // Revolute and wheel speeds are degrees per second turned to radians; the prismatic speed
        // is a virtual distance converted with the x scale. maxForce passes unconverted as torque
        // or force.
        revolute->SetMotorSpeed(speed * kDegreesToRadians);
        revolute->SetMaxMotorTorque(maxForce);
        revolute->EnableMotor(true);
        break;
    }
    case e_prismaticJoint:
    {
        b2PrismaticJoint* prismatic = static_cast<b2PrismaticJoint*>(joint);
        prismatic->SetMotorSpeed(ToPhysicsX(speed));
        prismatic->SetMaxMotorForce(maxForce);
        prismatic->EnableMotor(true);
        break;
    }
    case e_wheelJoint:
    {
        b2WheelJoint* wheel = static_cast<b2WheelJoint*>(joint);
        wheel->SetMotorSpeed(speed * kDegreesToRadians);
        wheel->SetMaxMotorTorque(maxForce);
        wheel->EnableMotor(true);
        break;
    }
    default:
        ReportErrorF("Attempted to set joint motor on a joint that doesn't support motors, ID:%u", id);
        // Returns here, so an unsupported joint leaves its bodies as they were.
        return;
    }
    // Both bodies are woken, since a sleeping body would not respond to the new motor.
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

void Engine::SetJointMotorOff(uint32_t id)
{
    b2Joint* joint = FindJointOrReport(id);
    if (!joint) return;
    if (joint->GetType() == e_revoluteJoint) static_cast<b2RevoluteJoint*>(joint)->EnableMotor(false);
    if (joint->GetType() == e_prismaticJoint) static_cast<b2PrismaticJoint*>(joint)->EnableMotor(false);
    if (joint->GetType() == e_wheelJoint) static_cast<b2WheelJoint*>(joint)->EnableMotor(false);
}

void Engine::SetJointMouseTarget(uint32_t id, float x, float y)
{
    b2Joint* joint = FindJointOrReport(id);
    if (!joint || !std::isfinite(x) || !std::isfinite(y)) return;
    if (joint->GetType() != e_mouseJoint)
    {
        ReportErrorF("Joint %u is not a mouse joint", id);
        return;
    }
    static_cast<b2MouseJoint*>(joint)->SetTarget(ToPhysics(x, y));
}

void Engine::SetJointMouseMaxForce(uint32_t id, float maxForce)
{
    b2Joint* joint = FindJointOrReport(id);
    // A negative or not-a-number force is ignored without a message.
    if (!joint || !(maxForce >= 0) || !std::isfinite(maxForce)) return;
    if (joint->GetType() != e_mouseJoint)
    {
        ReportErrorF("Joint %u is not a mouse joint", id);
        return;
    }
    static_cast<b2MouseJoint*>(joint)->SetMaxForce(maxForce);
}

void Engine::SetJointDamping(uint32_t id, float damping, float frequency)
{
    b2Joint* joint = FindJointOrReport(id);
    // Negative and non-finite input is ignored without a message.
    if (!joint || !(damping >= 0) || !(frequency >= 0) || !std::isfinite(damping) || !std::isfinite(frequency)) return;
    float stiffness = 0, dampingCoefficient = 0;
    b2Body* a = joint->GetBodyA();
    b2Body* b = joint->GetBodyB();
    switch (joint->GetType())
    {
    case e_distanceJoint:
        // Frequency and damping ratio become the stiffness and damping coefficient the library
        // uses, worked out from the bodies' masses; the library call takes frequency before
        // damping, the reverse of this method's parameters.
        b2LinearStiffness(stiffness, dampingCoefficient, frequency, damping, a, b);
        static_cast<b2DistanceJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2DistanceJoint*>(joint)->SetDamping(dampingCoefficient);
        break;
    case e_mouseJoint:
        b2LinearStiffness(stiffness, dampingCoefficient, frequency, damping, a, b);
        static_cast<b2MouseJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2MouseJoint*>(joint)->SetDamping(dampingCoefficient);
        break;
    case e_wheelJoint:
        b2LinearStiffness(stiffness, dampingCoefficient, frequency, damping, a, b);
        static_cast<b2WheelJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2WheelJoint*>(joint)->SetDamping(dampingCoefficient);
        break;
    case e_weldJoint:
        // The weld spring is angular, so its conversion uses the bodies' rotational inertia.
        b2AngularStiffness(stiffness, dampingCoefficient, frequency, damping, a, b);
        static_cast<b2WeldJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2WeldJoint*>(joint)->SetDamping(dampingCoefficient);
        break;
    default:
        ReportErrorF("Joint %u has no spring to damp", id);
        break;
    }
}

namespace
{

// Reaction values are impulses times the inverse step: a 0.02 s frame gives 50, and a frame time
// of 0 or below falls back to 60.
float InverseStep()
{
    float frame = Engine::GetFrameTime();
    return frame > 0 ? 1.0f / frame : 60.0f;
}

} // namespace

float Engine::GetJointReactionForceX(uint32_t id)
{
    b2Joint* joint = FindJointOrReport(id);
    // The force is converted back to virtual units per axis; the torque below is returned as the
    // library gives it.
    return joint ? ToVirtualX(joint->GetReactionForce(InverseStep()).x) : 0;
}

float Engine::GetJointReactionForceY(uint32_t id)
{
    b2Joint* joint = FindJointOrReport(id);
    return joint ? ToVirtualY(joint->GetReactionForce(InverseStep()).y) : 0;
}

float Engine::GetJointReactionTorque(uint32_t id)
{
    b2Joint* joint = FindJointOrReport(id);
    return joint ? joint->GetReactionTorque(InverseStep()) : 0;
}

} // namespace Orv
