// The world facade: scale, gravity, switches, island-solver threads, point forces and the
// world's contact walk.
#include "common/source/base/error_report.h"
#include "physics_sprite.h"
#include "platform/platform.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <cmath>

namespace Orv
{

// Gives the game control of the physics world: the scale between virtual and physics units,
// gravity, continuous collision, sleeping, a polygon point limit, a thread count, point forces and
// a walk over the world's contacts. Most settings act on the shared physics state and do nothing
// when no world exists. Point forces are allocated here, stored in the state's force table under a
// free id and freed on deletion. The contact walk keeps a cursor in the shared state:
// GetFirstContact must set it before GetNextContact and the contact getters return anything but 0.
void Engine::SetPhysicsScale(float scale)
{
    // Not a number counts as too small.
    GetPhysicsState().scale = scale > 0.0001f ? scale : 0.0001f;
    // Runs after the new scale is stored, so the walls are rebuilt with it.
    RebuildPhysicsWalls();
}

float Engine::GetPhysicsScale() { return GetPhysicsState().scale; }

void Engine::SetPhysicsGravity(float x, float y)
{
    // Without a world the call is dropped without a message; only non-finite input is reported.
    if (!GetPhysicsState().world) return;
    if (!std::isfinite(x) || !std::isfinite(y))
    {
        ReportError("Failed to set physics gravity, the value is not a number");
        return;
    }
    GetPhysicsState().world->SetGravity(ToPhysics(x, y));
    // SetAwake also restarts the body's sleep time.
    for (b2Body* body = GetPhysicsState().world->GetBodyList(); body; body = body->GetNext())
        if (!body->IsAwake()) body->SetAwake(true);
}

float Engine::GetPhysicsGravityX()
{
    // Converted back to virtual units; 0 when there is no world.
    return GetPhysicsState().world ? ToVirtualX(GetPhysicsState().world->GetGravity().x) : 0;
}
float Engine::GetPhysicsGravityY()
{
    return GetPhysicsState().world ? ToVirtualY(GetPhysicsState().world->GetGravity().y) : 0;
}

void Engine::SetPhysicsDebugOn() { GetPhysicsState().debugView = true; }
void Engine::SetPhysicsDebugOff() { GetPhysicsState().debugView = false; }

void Engine::SetPhysicsCCD(int on)
{
    // Any value above 0 turns it on; 0 and negatives turn it off.
    if (GetPhysicsState().world) GetPhysicsState().world->SetContinuousPhysics(on > 0);
}

// Same rule as continuous collision: only values above 0 allow sleeping.
void Engine::SetPhysicsSleeping(int on)
{
    // Turning sleeping off in the library wakes every body.
    if (GetPhysicsState().world) GetPhysicsState().world->SetAllowSleeping(on > 0);
}

// Kept within 2 to 12: 20 becomes 12 and 0 becomes 2.
void Engine::SetPhysicsMaxPolygonPoints(int points) { GetPhysicsState().maxPolygonPoints = std::clamp(points, 2, 12); }

void Engine::SetPhysicsThreads(int threads)
{
    // The library solves its islands inside its own step; the count is kept for what the game
    // asks back, and the solving stays on the calling thread.
    if (threads < 0) threads = static_cast<int>(Platform::GetProcessorCount());
    // 0 is stored as given; only negatives are replaced by the processor count.
    GetPhysicsState().threads = threads;
}

int Engine::GetPhysicsThreads() { return GetPhysicsState().threads; }

//-----------------------------------------------------------------------------
// Point forces
//-----------------------------------------------------------------------------

uint32_t Engine::CreatePhysicsForce(float x, float y, float power, float limit, float range, int fade)
{
    // All values are checked before an id is taken, so refused input uses no id; 0 is the failure
    // result.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(power) || !std::isfinite(limit) ||
        !std::isfinite(range))
    {
        ReportError("Failed to add force, a value is not a number");
        return 0;
    }
    uint32_t id = GetPhysicsState().forces.FindFreeId();
    // 0 from FindFreeId means no id is free.
    if (id == 0)
    {
        ReportError("Failed to add force - no free force IDs found");
        return 0;
    }
    PhysicsForce* force = new PhysicsForce;
    force->id = id;
    // Position and range are stored in physics units, the range with the x conversion; power and
    // limit are kept as given, and fade is any value above 0.
    force->x = ToPhysicsX(x);
    force->y = ToPhysicsY(y);
    force->power = power;
    force->limit = limit;
    force->range = ToPhysicsX(range);
    force->fade = fade > 0;
    GetPhysicsState().forces.Add(force, id);
    return id;
}

void Engine::SetPhysicsForcePosition(uint32_t id, float x, float y)
{
    PhysicsForce* force = GetPhysicsState().forces.Find(id);
    if (!force)
    {
        ReportErrorF("Failed to set force position, force %u does not exist", id);
        return;
    }
    // Non-finite coordinates are ignored without a message, leaving the old position.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    force->x = ToPhysicsX(x);
    force->y = ToPhysicsY(y);
}

void Engine::SetPhysicsForcePower(uint32_t id, float power)
{
    PhysicsForce* force = GetPhysicsState().forces.Find(id);
    if (!force)
    {
        ReportErrorF("Failed to set force power, force %u does not exist", id);
        return;
    }
    if (std::isfinite(power)) force->power = power;
}

void Engine::SetPhysicsForceRange(uint32_t id, float range)
{
    PhysicsForce* force = GetPhysicsState().forces.Find(id);
    if (!force)
    {
        ReportErrorF("Failed to set force range, force %u does not exist", id);
        return;
    }
    if (std::isfinite(range)) force->range = ToPhysicsX(range);
}

// The force removed from the table is deleted here, since CreatePhysicsForce allocated it.
void Engine::DeletePhysicsForce(uint32_t id) { delete GetPhysicsState().forces.Remove(id); }

//-----------------------------------------------------------------------------
// The world's contact walk
//-----------------------------------------------------------------------------

namespace
{

// Skips contacts that are not touching, so the walk sees only touching ones.
b2Contact* NextTouching(b2Contact* contact)
{
    while (contact && !contact->IsTouching()) contact = contact->GetNext();
    return contact;
}

uint32_t SpriteIdOf(b2Fixture* fixture)
{
    // 0 when the fixture's body maps to no sprite.
    const cSprite* sprite = SpriteOfBody(fixture->GetBody());
    return sprite ? sprite->GetID() : 0;
}

} // namespace

int Engine::GetFirstContact()
{
    PhysicsFamilyState& physics = GetPhysicsState();
    // Resets the cursor, so calling this again begins the walk anew.
    physics.worldContact = physics.world ? NextTouching(physics.world->GetContactList()) : nullptr;
    return physics.worldContact ? 1 : 0;
}

int Engine::GetNextContact()
{
    PhysicsFamilyState& physics = GetPhysicsState();
    // Once the walk ends the cursor stays null and further calls keep returning 0.
    if (!physics.worldContact) return 0;
    physics.worldContact = NextTouching(physics.worldContact->GetNext());
    return physics.worldContact ? 1 : 0;
}

uint32_t Engine::GetContactSpriteID1()
{
    // Sprite 1 and sprite 2 follow the contact's fixture A and fixture B.
    return GetPhysicsState().worldContact ? SpriteIdOf(GetPhysicsState().worldContact->GetFixtureA()) : 0;
}

uint32_t Engine::GetContactSpriteID2()
{
    return GetPhysicsState().worldContact ? SpriteIdOf(GetPhysicsState().worldContact->GetFixtureB()) : 0;
}

float Engine::GetContactWorldX()
{
    if (!GetPhysicsState().worldContact) return 0;
    b2WorldManifold manifold;
    GetPhysicsState().worldContact->GetWorldManifold(&manifold);
    // Only the first manifold point is reported, even when the contact has two.
    return ToVirtualX(manifold.points[0].x);
}

float Engine::GetContactWorldY()
{
    if (!GetPhysicsState().worldContact) return 0;
    b2WorldManifold manifold;
    GetPhysicsState().worldContact->GetWorldManifold(&manifold);
    return ToVirtualY(manifold.points[0].y);
}

} // namespace Orv
