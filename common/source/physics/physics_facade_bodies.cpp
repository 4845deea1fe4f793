// The sprite physics facade: modes, body settings and motion, mass, filters, per-shape settings
// and the contact walk of one sprite.
//
// Sections:
//   [lookup]    sprite, body and shape lookups with their messages
//   [modes]     on, off, delete
//   [settings]  rotation, friction, restitution, density, sensor, damping, bullet
//   [filters]   group, category and collide bits
//   [motion]    velocities, forces, impulses, mass and centre of mass
//   [contacts]  the touching contacts of one sprite
#include "common/source/base/error_report.h"
#include "physics_sprite.h"
#include <brightloom/engine.h>

#include <cmath>

namespace Orv
{

//-----------------------------------------------------------------------------
// [lookup]
//-----------------------------------------------------------------------------

namespace
{

// A sprite with a body, or null after the message for a missing sprite or body.
cSprite* FindBodySprite(uint32_t id)
{
    // Two different messages can be reported: one for a missing sprite and one for a sprite
    // without a body.
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return nullptr;
    if (!SpritePhysics::Body(*sprite))
    {
        ReportErrorF("Sprite %u is not setup for physics", id);
        return nullptr;
    }
    return sprite;
}

b2Body* FindBody(uint32_t id)
{
    cSprite* sprite = FindBodySprite(id);
    return sprite ? SpritePhysics::Body(*sprite) : nullptr;
}

// The fixture of a 1-based shape number; a number beyond the shapes gets the family's message.
b2Fixture* FindShapeFixture(uint32_t id, int shape, const char* family)
{
    cSprite* sprite = FindBodySprite(id);
    if (!sprite) return nullptr;
    // Shape numbers start at 1, so 1 maps to fixture index 0; zero and negative numbers find no
    // fixture and get the message.
    b2Fixture* fixture = shape >= 1 ? SpritePhysics::FixtureOf(*sprite, shape - 1) : nullptr;
    if (!fixture) ReportErrorF("Failed to set shape %s, shape %d does not exist", family, shape);
    return fixture;
}

bool Finite(float a, float b = 0, float c = 0, float d = 0)
{
    // Unused arguments default to 0, which is finite, so one call covers setters with one, two or
    // four values.
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

bool CheckFinite(uint32_t id, const char* what, float a, float b = 0, float c = 0, float d = 0)
{
    if (Finite(a, b, c, d)) return true;
    ReportErrorF("Failed to set sprite %u physics %s, the value is not a number", id, what);
    return false;
}

// Every contact of the body gets the friction and restitution its two fixtures mix to now.
void RemixContacts(b2Body& body)
{
    // Existing contacts keep the friction and restitution mixed when they were created, so without
    // this walk a change would only reach new contacts.
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next)
    {
        b2Contact* contact = edge->contact;
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        // This uses the same mixing as Box2D: the geometric mean for friction and the larger value
        // for restitution. For example, frictions 0.4 and 0.9 give sqrt(0.36) = 0.6.
        contact->SetFriction(std::sqrt(a->GetFriction() * b->GetFriction()));
        contact->SetRestitution(b2Max(a->GetRestitution(), b->GetRestitution()));
    }
}

} // namespace

//-----------------------------------------------------------------------------
// [modes]
//-----------------------------------------------------------------------------

void Engine::SetSpritePhysicsOn(uint32_t id, int mode)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    // Mode 1 is static, 2 dynamic and 3 kinematic; anything else is rejected before any body is
    // touched.
    if (mode < 1 || mode > 3)
    {
        ReportErrorF("Unrecognised physics mode for sprite %u", id);
        return;
    }
    // A sprite that already has a body is only re-enabled; its body type is left unchanged,
    // whatever mode is given.
    if (b2Body* body = SpritePhysics::Body(*sprite))
    {
        body->SetEnabled(true);
        return;
    }
    static constexpr b2BodyType kTypes[3] = {b2_staticBody, b2_dynamicBody, b2_kinematicBody};
    // mode - 1 indexes the table; for example, mode 2 selects kTypes[1], a dynamic body.
    SpritePhysics::CreateBody(*sprite, kTypes[mode - 1]);
}

void Engine::SetSpritePhysicsOff(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    b2Body* body = SpritePhysics::Body(*sprite);
    if (!body) return;
    ForgetContactWalks();
    // Cleared before the body is disabled, because Box2D destroys a disabled body's contacts,
    // including the edge the cursor points to.
    SpritePhysics::ContactCursor(*sprite) = nullptr;
    body->SetEnabled(false);
}

void Engine::SetSpritePhysicsDelete(uint32_t id)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) SpritePhysics::DestroyBody(*sprite);
}

int Engine::GetSpritePhysicsIsOn(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return 0;
    b2Body* body = SpritePhysics::Body(*sprite);
    // Returns 1 only when the sprite has a body and that body is enabled.
    return body && body->IsEnabled() ? 1 : 0;
}

//-----------------------------------------------------------------------------
// [settings]
//-----------------------------------------------------------------------------

void Engine::SetSpritePhysicsCanRotate(uint32_t id, int rotate)
{
    b2Body* body = FindBody(id);
    if (!body) return;
    // Zero and negative values fix the rotation; any positive value allows it.
    bool fixed = rotate <= 0;
    // Returns early when the setting is unchanged, so the angular velocity and mass data are left
    // as they are.
    if (body->IsFixedRotation() == fixed) return;
    body->SetAngularVelocity(0);
    body->SetFixedRotation(fixed);
    // Box2D's SetFixedRotation recomputes the body's mass data, so the sprite's own mass step runs
    // again after it.
    SpritePhysics::CentreMassOnOrigin(*body);
}

void Engine::SetSpritePhysicsFriction(uint32_t id, float friction)
{
    b2Body* body = FindBody(id);
    if (!body || !CheckFinite(id, "friction", friction)) return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        fixture->SetFriction(friction);
    // After a fixture changes, every contact of the body is remixed, not only that fixture's.
    RemixContacts(*body);
}

void Engine::SetSpritePhysicsFriction(uint32_t id, float friction, int shape)
{
    b2Fixture* fixture = FindShapeFixture(id, shape, "friction");
    if (!fixture || !CheckFinite(id, "friction", friction)) return;
    fixture->SetFriction(friction);
    RemixContacts(*fixture->GetBody());
}

void Engine::SetSpritePhysicsRestitution(uint32_t id, float restitution)
{
    b2Body* body = FindBody(id);
    if (!body || !CheckFinite(id, "restitution", restitution)) return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        fixture->SetRestitution(restitution);
    RemixContacts(*body);
}

void Engine::SetSpritePhysicsRestitution(uint32_t id, float restitution, int shape)
{
    b2Fixture* fixture = FindShapeFixture(id, shape, "restitution");
    if (!fixture || !CheckFinite(id, "restitution", restitution)) return;
    fixture->SetRestitution(restitution);
    RemixContacts(*fixture->GetBody());
}

void Engine::SetSpritePhysicsDensity(uint32_t id, float density)
{
    b2Body* body = FindBody(id);
    if (!body || !CheckFinite(id, "density", density)) return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        fixture->SetDensity(SafeDensity(*fixture->GetShape(), density));
    SpritePhysics::CentreMassOnOrigin(*body);
}

void Engine::SetSpritePhysicsDensity(uint32_t id, float density, int shape)
{
    b2Fixture* fixture = FindShapeFixture(id, shape, "density");
    if (!fixture || !CheckFinite(id, "density", density)) return;
    fixture->SetDensity(SafeDensity(*fixture->GetShape(), density));
    SpritePhysics::CentreMassOnOrigin(*fixture->GetBody());
}

void Engine::SetSpritePhysicsIsSensor(uint32_t id, int sensor)
{
    b2Body* body = FindBody(id);
    if (!body) return;
    // Any value greater than zero makes every fixture a sensor; zero or less clears it.
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        fixture->SetSensor(sensor > 0);
}

void Engine::SetSpritePhysicsIsSensor(uint32_t id, int sensor, int shape)
{
    if (b2Fixture* fixture = FindShapeFixture(id, shape, "sensor")) fixture->SetSensor(sensor > 0);
}

void Engine::SetSpritePhysicsDamping(uint32_t id, float damping)
{
    b2Body* body = FindBody(id);
    // Damping applies to the whole body; there is no per-shape form.
    if (body && CheckFinite(id, "damping", damping)) body->SetLinearDamping(damping);
}

void Engine::SetSpritePhysicsAngularDamping(uint32_t id, float damping)
{
    b2Body* body = FindBody(id);
    if (body && CheckFinite(id, "angular damping", damping)) body->SetAngularDamping(damping);
}

void Engine::SetSpritePhysicsIsBullet(uint32_t id, int bullet)
{
    if (b2Body* body = FindBody(id)) body->SetBullet(bullet > 0);
}

//-----------------------------------------------------------------------------
// [filters]
//-----------------------------------------------------------------------------

namespace
{

// Applies a filter change to every fixture of the sprite's body, or to one shape's.
template <typename Change> void ChangeFilters(cSprite& sprite, int shape, Change change)
{
    b2Body* body = SpritePhysics::Body(sprite);
    if (!body) return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
    {
        // Shape 0 selects every fixture; a positive number keeps only the fixture at that 1-based
        // position.
        if (shape >= 1 && fixture != SpritePhysics::FixtureOf(sprite, shape - 1)) continue;
        // The filter is read, changed and written back, so the fields the change leaves alone keep
        // their values. SetFilterData also makes Box2D refilter the fixture's contacts.
        b2Filter filter = fixture->GetFilterData();
        change(filter);
        fixture->SetFilterData(filter);
    }
}

// The sprite for a per-shape filter setter; a number beyond the shapes gets the message.
cSprite* FindFilterShape(uint32_t id, int shape, const char* family)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return nullptr;
    // Checks the sprite's shape list rather than its fixtures. A sprite without a body can pass
    // this check, and ChangeFilters then does nothing.
    if (shape < 1 || !SpritePhysics::Shape(*sprite, shape - 1))
    {
        ReportErrorF("Failed to set shape %s, shape %d does not exist", family, shape);
        return nullptr;
    }
    return sprite;
}

// A group outside the 16-bit signed range becomes 0. For example, 40000 and -32768 both map to 0.
int16 GroupValue(int group) { return (group < -32767 || group > 32767) ? 0 : static_cast<int16>(group); }

uint16 WithBit(uint16 bits, int bit, int on)
{
    // Bits are numbered from 1, so bit 3 gives mask 0x4. Every caller rejects numbers outside 1 to
    // 16 before calling.
    uint16 mask = static_cast<uint16>(1u << (bit - 1));
    return on ? static_cast<uint16>(bits | mask) : static_cast<uint16>(bits & ~mask);
}

} // namespace

void Engine::SetSpriteGroup(uint32_t id, int group)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    int16 value = GroupValue(group);
    // The whole-sprite setters also store the value on the sprite, so they take effect on a sprite
    // without a body. The per-shape forms change fixtures only.
    SpritePhysics::SetGroup(*sprite, value);
    ChangeFilters(*sprite, 0, [value](b2Filter& filter) { filter.groupIndex = value; });
}

void Engine::SetSpriteGroup(uint32_t id, int group, int shape)
{
    cSprite* sprite = FindFilterShape(id, shape, "group");
    if (!sprite) return;
    int16 value = GroupValue(group);
    ChangeFilters(*sprite, shape, [value](b2Filter& filter) { filter.groupIndex = value; });
}

void Engine::SetSpriteCategoryBits(uint32_t id, uint32_t bits)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    SpritePhysics::SetCategoryBits(*sprite, bits);
    // Fixtures keep only the low 16 bits, while the sprite keeps the full value. For example,
    // 0x10001 becomes category 0x0001 on the fixtures.
    uint16 value = static_cast<uint16>(bits & 0xFFFF);
    ChangeFilters(*sprite, 0, [value](b2Filter& filter) { filter.categoryBits = value; });
}

void Engine::SetSpriteCategoryBits(uint32_t id, uint32_t bits, int shape)
{
    cSprite* sprite = FindFilterShape(id, shape, "category bits");
    if (!sprite) return;
    uint16 value = static_cast<uint16>(bits & 0xFFFF);
    ChangeFilters(*sprite, shape, [value](b2Filter& filter) { filter.categoryBits = value; });
}

void Engine::SetSpriteCategoryBit(uint32_t id, int bit, int on)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite || bit < 1 || bit > 16) return;
    // The sprite's stored bits are updated separately from each fixture's own bits, so fixtures
    // that differ from the sprite keep their other bits.
    SpritePhysics::SetCategoryBits(*sprite,
                                   WithBit(static_cast<uint16>(SpritePhysics::CategoryBits(*sprite)), bit, on));
    ChangeFilters(*sprite, 0, [=](b2Filter& filter) { filter.categoryBits = WithBit(filter.categoryBits, bit, on); });
}

void Engine::SetSpriteCategoryBit(uint32_t id, int bit, int on, int shape)
{
    cSprite* sprite = FindFilterShape(id, shape, "category bit");
    if (!sprite || bit < 1 || bit > 16) return;
    ChangeFilters(*sprite, shape,
                  [=](b2Filter& filter) { filter.categoryBits = WithBit(filter.categoryBits, bit, on); });
}

void Engine::SetSpriteCollideBits(uint32_t id, uint32_t bits)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    SpritePhysics::SetCollideBits(*sprite, bits);
    uint16 value = static_cast<uint16>(bits & 0xFFFF);
    ChangeFilters(*sprite, 0, [value](b2Filter& filter) { filter.maskBits = value; });
}

void Engine::SetSpriteCollideBits(uint32_t id, uint32_t bits, int shape)
{
    cSprite* sprite = FindFilterShape(id, shape, "collide bits");
    if (!sprite) return;
    uint16 value = static_cast<uint16>(bits & 0xFFFF);
    ChangeFilters(*sprite, shape, [value](b2Filter& filter) { filter.maskBits = value; });
}

void Engine::SetSpriteCollideBit(uint32_t id, int bit, int on)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite || bit < 1 || bit > 16) return;
    // As with the category bit, the stored collide bits are truncated to 16 bits before the bit is
    // changed.
    SpritePhysics::SetCollideBits(*sprite, WithBit(static_cast<uint16>(SpritePhysics::CollideBits(*sprite)), bit, on));
    ChangeFilters(*sprite, 0, [=](b2Filter& filter) { filter.maskBits = WithBit(filter.maskBits, bit, on); });
}

void Engine::SetSpriteCollideBit(uint32_t id, int bit, int on, int shape)
{
    cSprite* sprite = FindFilterShape(id, shape, "collide bit");
    if (!sprite || bit < 1 || bit > 16) return;
    ChangeFilters(*sprite, shape, [=](b2Filter& filter) { filter.maskBits = WithBit(filter.maskBits, bit, on); });
}

//-----------------------------------------------------------------------------
// [motion]
//-----------------------------------------------------------------------------

void Engine::SetSpritePhysicsVelocity(uint32_t id, float vx, float vy)
{
    b2Body* body = FindBody(id);
    // Static bodies are left alone and no message is reported.
    if (!body || !CheckFinite(id, "velocity", vx, vy) || body->GetType() == b2_staticBody) return;
    body->SetLinearVelocity(ToPhysics(vx, vy));
    // Only a non-zero velocity wakes the body, so setting zero does not wake a sleeping body.
    if (vx != 0 || vy != 0) body->SetAwake(true);
}

void Engine::SetSpritePhysicsAngularVelocity(uint32_t id, float velocity)
{
    b2Body* body = FindBody(id);
    if (!body || !CheckFinite(id, "angular velocity", velocity) || body->GetType() == b2_staticBody) return;
    // The angular velocity is passed through without unit conversion.
    body->SetAngularVelocity(velocity);
    if (velocity != 0) body->SetAwake(true);
}

void Engine::SetSpritePhysicsForce(uint32_t id, float x, float y, float vx, float vy)
{
    b2Body* body = FindBody(id);
    if (!body || !CheckFinite(id, "force", x, y, vx, vy) || body->GetType() != b2_dynamicBody) return;
    // (x, y) is the world point where the force is applied and (vx, vy) is the force, both
    // converted to physics units. Only dynamic bodies respond; the body is woken.
    body->ApplyForce(ToPhysics(vx, vy), ToPhysics(x, y), true);
}

void Engine::SetSpritePhysicsImpulse(uint32_t id, float x, float y, float vx, float vy)
{
    b2Body* body = FindBody(id);
    if (!body || !CheckFinite(id, "impulse", x, y, vx, vy) || body->GetType() != b2_dynamicBody) return;
    // The impulse is applied at the world point (x, y), as with the force setter; only dynamic
    // bodies respond.
    body->ApplyLinearImpulse(ToPhysics(vx, vy), ToPhysics(x, y), true);
}

void Engine::SetSpritePhysicsTorque(uint32_t id, float torque)
{
    b2Body* body = FindBody(id);
    if (!body || !CheckFinite(id, "torque", torque) || body->GetType() != b2_dynamicBody) return;
    // Torque and angular impulse are passed through without unit conversion, and only dynamic
    // bodies take them.
    body->ApplyTorque(torque, true);
}

void Engine::SetSpritePhysicsAngularImpulse(uint32_t id, float impulse)
{
    b2Body* body = FindBody(id);
    if (!body || !CheckFinite(id, "angular impulse", impulse) || body->GetType() != b2_dynamicBody) return;
    body->ApplyAngularImpulse(impulse, true);
}

void Engine::SetSpritePhysicsMass(uint32_t id, float mass)
{
    b2Body* body = FindBody(id);
    if (!body || !CheckFinite(id, "mass", mass)) return;
    b2MassData data;
    body->GetMassData(&data);
    // The inertia about the centre is carried over; about the origin it follows the new mass.
    float centreInertia = data.I - data.mass * b2Dot(data.center, data.center);
    data.mass = mass;
    data.I = centreInertia > 0 ? centreInertia + mass * b2Dot(data.center, data.center) : 0;
    body->SetMassData(&data);
}

void Engine::SetSpritePhysicsCOM(uint32_t id, float x, float y)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    // A missing body returns here without a message, unlike the other body setters.
    b2Body* body = SpritePhysics::Body(*sprite);
    if (!body || !CheckFinite(id, "centre of mass", x, y)) return;
    b2MassData data;
    body->GetMassData(&data);
    float centreInertia = data.I - data.mass * b2Dot(data.center, data.center);
    // The new centre is in the body's local physics coordinates, and the inertia about the centre
    // is carried over to it.
    data.center = ToPhysics(x, y);
    data.I = centreInertia > 0 ? centreInertia + data.mass * b2Dot(data.center, data.center) : 0;
    body->SetMassData(&data);
}

float Engine::GetSpritePhysicsMass(uint32_t id)
{
    b2Body* body = FindBody(id);
    // The mass is returned in physics units, without conversion.
    return body ? body->GetMass() : 0;
}

float Engine::GetSpritePhysicsCOMX(uint32_t id)
{
    b2Body* body = FindBody(id);
    // The local centre is converted to virtual units, the same units SetSpritePhysicsCOM takes.
    return body ? ToVirtualX(body->GetLocalCenter().x) : 0;
}

float Engine::GetSpritePhysicsCOMY(uint32_t id)
{
    b2Body* body = FindBody(id);
    return body ? ToVirtualY(body->GetLocalCenter().y) : 0;
}

float Engine::GetSpritePhysicsVelocityX(uint32_t id)
{
    b2Body* body = FindBody(id);
    return body ? ToVirtualX(body->GetLinearVelocity().x) : 0;
}

float Engine::GetSpritePhysicsVelocityY(uint32_t id)
{
    b2Body* body = FindBody(id);
    return body ? ToVirtualY(body->GetLinearVelocity().y) : 0;
}

float Engine::GetSpritePhysicsAngularVelocity(uint32_t id)
{
    b2Body* body = FindBody(id);
    return body ? body->GetAngularVelocity() : 0;
}

//-----------------------------------------------------------------------------
// [contacts]
//-----------------------------------------------------------------------------

namespace
{

b2ContactEdge* NextTouching(b2ContactEdge* edge)
{
    while (edge && !edge->contact->IsTouching()) edge = edge->next;
    return edge;
}

// The current contact of the cursor sprite, or null after a message.
b2ContactEdge* CurrentEdge(uint32_t id)
{
    cSprite* sprite = FindBodySprite(id);
    // Only the sprite that last called GetSpriteFirstContact has a live cursor. Any other sprite
    // gets null here without a message.
    if (!sprite || GetPhysicsState().contactSprite != sprite) return nullptr;
    return SpritePhysics::ContactCursor(*sprite);
}

} // namespace

int Engine::GetSpriteFirstContact(uint32_t id)
{
    PhysicsFamilyState& physics = GetPhysicsState();
    cSprite* sprite = FindBodySprite(id);
    if (!sprite) return 0;
    // Only one cursor is live at a time: the previous walk is cleared when a different sprite
    // starts a new one.
    if (physics.contactSprite && physics.contactSprite != sprite)
        SpritePhysics::ContactCursor(*physics.contactSprite) = nullptr;
    physics.contactSprite = sprite;
    b2ContactEdge* edge = NextTouching(SpritePhysics::Body(*sprite)->GetContactList());
    SpritePhysics::ContactCursor(*sprite) = edge;
    // Returns 1 when the cursor sits on a touching contact. Calling GetSpriteNextContact until it
    // returns 0 visits every touching contact once.
    return edge ? 1 : 0;
}

int Engine::GetSpriteNextContact(uint32_t id)
{
    b2ContactEdge* edge = CurrentEdge(id);
    if (!edge) return 0;
    edge = NextTouching(edge->next);
    // At the end of the list the cursor becomes null, so further calls return 0 until
    // GetSpriteFirstContact starts a new walk.
    SpritePhysics::ContactCursor(*GetPhysicsState().contactSprite) = edge;
    return edge ? 1 : 0;
}

uint32_t Engine::GetSpriteContactSpriteID(uint32_t id)
{
    b2ContactEdge* edge = CurrentEdge(id);
    if (!edge) return 0;
    cSprite* other = SpriteOfBody(edge->other);
    // Returns 0 when the other body does not belong to a sprite.
    return other ? other->GetID() : 0;
}

float Engine::GetSpriteContactWorldX(uint32_t id)
{
    b2ContactEdge* edge = CurrentEdge(id);
    if (!edge) return 0;
    b2WorldManifold manifold;
    edge->contact->GetWorldManifold(&manifold);
    // Gives the contact's first manifold point in world virtual units, computed when this getter
    // is called.
    return ToVirtualX(manifold.points[0].x);
}

float Engine::GetSpriteContactWorldY(uint32_t id)
{
    b2ContactEdge* edge = CurrentEdge(id);
    if (!edge) return 0;
    b2WorldManifold manifold;
    edge->contact->GetWorldManifold(&manifold);
    return ToVirtualY(manifold.points[0].y);
}

} // namespace Orv
