// The physics world: its state, start-up and reset, the four walls, the step, the point forces
// and the destruction listener.
//
// Sections:
//   [state]    the family's state, start-up and reset
//   [walls]    the boundary walls and their rebuild on every change of the virtual area
//   [step]     StepPhysics, the point forces, forgetting contact walks
#include "common/source/base/error_report.h"
#include "common/source/core/engine_clock.h"
#include "common/source/core/engine_context.h"
#include "common/source/core/engine_families.h"
#include "common/source/sprites/sprite_state.h"
#include "physics_sprite.h"
#include "platform/platform.h"
#include <brightloom/engine.h>

#include <cmath>

namespace Orv
{

//-----------------------------------------------------------------------------
// [state]
//-----------------------------------------------------------------------------

namespace
{

void StartPhysics(Renderer&)
{
    SpritePhysicsHooks& hooks = GetSpriteState().physicsHooks;
    hooks.moved = &SpritePhysics::Moved;
    hooks.reshape = &SpritePhysics::Reshape;
    hooks.release = &SpritePhysics::Release;
    hooks.scaleShapes = &SpritePhysics::ScaleShapes;
    hooks.mirrorShapes = &SpritePhysics::MirrorShapes;
    hooks.copy = &SpritePhysics::Copy;
    hooks.viewChanged = &RemovePhysicsWalls;
    CreatePhysicsWorld();
    ListenToVirtualArea(&RebuildPhysicsWalls);
}

void ResetPhysics()
{
    // Each Release takes the last link, so its DropRecord moves no other record and the loop
    // shortens the arrays by one a turn until they are empty.
    PhysicsFamilyState& physics = GetPhysicsState();
    // Sprites outlive this reset: they let go of their records (bodies and shapes) now, while the
    // world still exists, and stop calling into physics.
    while (!physics.links.empty()) SpritePhysics::Release(*physics.links.back().sprite);
    GetSpriteState().physicsHooks = SpritePhysicsHooks{};
    // The joints go before the world is reset, while the world that owns them still exists.
    DeleteAllJoints();
    // Each point force is taken out of the table and freed; Clear then empties whatever the table
    // still holds.
    for (PhysicsForce* force = physics.forces.First(); force; force = physics.forces.Next())
    {
        physics.forces.Remove(force->id);
        delete force;
    }
    physics.forces.Clear();
    // Resetting the world destroys every body left, the ground and the walls among them, so their
    // pointers are nulled below.
    physics.world.reset();
    ReleasePhysicsDebugDraw();
    // These values match the field defaults of PhysicsFamilyState, so the next start finds the
    // family as new.
    physics.scale = 0.2f;
    physics.velocityIterations = 10;
    physics.positionIterations = 10;
    physics.ground = nullptr;
    for (b2Body*& wall : physics.walls) wall = nullptr;
    physics.debugView = false;
    physics.maxPolygonPoints = 8;
    physics.threads = 0;
    physics.contactSprite = nullptr;
    physics.worldContact = nullptr;
    physics.distanceSprite = nullptr;
    physics.collisionSprite = nullptr;
    physics.pulleyPending = false;
    physics.pendingPolygon.clear();
    physics.pendingPolygonSprite = 0;
    physics.pendingPolygonShape = 0;
    physics.steppedThisFrame = false;
}

const FamilyRegistration kPhysics({FamilyOrder::Physics, &StartPhysics, &ResetPhysics});

// A game that steps the world itself during a frame gets no second step from Update. Either way
// the sprites take their bodies' places before anything reads or draws them.
void StepPhysicsInFrame(float step)
{
    // StepPhysics sets steppedThisFrame, so a game that stepped the world itself earlier in this
    // frame gets no second step here. Clearing the flag lets the next frame step again.
    if (!GetPhysicsState().steppedThisFrame) Engine::StepPhysics(step);
    GetPhysicsState().steppedThisFrame = false;
    // The write-back runs whether or not this call stepped, so the sprites always show their
    // bodies' places.
    SpritePhysics::WriteBackBodies();
}

const FrameStepRegistration kStepPhysics(FrameStep::Physics, &StepPhysicsInFrame);
const FrameStepRegistration kDebugView(FrameStep::PhysicsDebugView, [](float) { DrawPhysicsDebugView(); });

} // namespace

// Keeps the joint table free of joints the world destroys along with one of their bodies.
void MyDestructionListener::SayGoodbye(b2Joint* joint) { GetPhysicsState().joints.Remove(JointId(joint)); }

void CreatePhysicsWorld()
{
    PhysicsFamilyState& physics = GetPhysicsState();
    // Gravity points towards the bottom wall, which sits at y = h + 1 in virtual units.
    physics.world = std::make_unique<b2World>(b2Vec2(0, 10));
    physics.world->SetDestructionListener(&physics.destructionListener);
    // The mapping comes before the walls because ToPhysicsY divides by the display stretch.
    ComputeDisplayMapping();
    b2BodyDef ground;
    // A default body definition gives a static body with no fixtures.
    physics.ground = physics.world->CreateBody(&ground);
    for (int side = kWallBottom; side <= kWallTop; side++) SetPhysicsWall(static_cast<WallSide>(side), true);
    // The first walls stand for the default 100 x 100 area, a little outside it.
    const DisplayState& display = GetDisplay();
    // For a 100 x 100 area, WallGeometry puts the bottom and right walls at 101. Moving them to
    // 101.1 keeps them as far outside the area as the left and top walls at -1.1. The next
    // RebuildPhysicsWalls places every wall by WallGeometry again.
    if (display.virtualWidth == 100 && display.virtualHeight == 100)
    {
        physics.walls[kWallBottom]->SetTransform(ToPhysics(50, 101.1f), 0);
        physics.walls[kWallRight]->SetTransform(ToPhysics(101.1f, 50), 0);
    }
    physics.threads = static_cast<int>(Platform::GetProcessorCount());
}

//-----------------------------------------------------------------------------
// [walls]
//-----------------------------------------------------------------------------

namespace
{

// Centre and half extents of a wall in virtual units, for the current virtual area.
void WallGeometry(WallSide side, b2Vec2& centre, b2Vec2& half)
{
    // Each wall is 2 units thick, just outside the area. For w = h = 100, the bottom wall has
    // centre (50, 101) and half (50, 1), so it spans y 100 to 102. The left wall spans x -2.1 to
    // -0.1.
    const float w = static_cast<float>(GetDisplay().virtualWidth), h = static_cast<float>(GetDisplay().virtualHeight);
    switch (side)
    {
    case kWallBottom:
        centre.Set(w / 2, h + 1);
        half.Set(w / 2, 1);
        break;
    case kWallRight:
        centre.Set(w + 1, h / 2);
        half.Set(1, h / 2);
        break;
    case kWallLeft:
        centre.Set(-1.1f, h / 2);
        half.Set(1, h / 2);
        break;
    case kWallTop:
        centre.Set(w / 2, -1.1f);
        half.Set(w / 2, 1);
        break;
    }
}

void GiveWallFixture(b2Body& wall, WallSide side)
{
    b2Vec2 centre(0, 0), half(0, 0);
    WallGeometry(side, centre, half);
    // The box is built about the body's origin, so the body's transform places the wall. The half
    // height goes through ToPhysicsY, which applies the stretch.
    wall.SetTransform(ToPhysics(centre.x, centre.y), 0);
    b2PolygonShape box;
    box.SetAsBox(ToPhysicsX(half.x), ToPhysicsY(half.y));
    b2FixtureDef def;
    def.shape = &box;
    def.density = 0;
    wall.CreateFixture(&def);
}

} // namespace

void SetPhysicsWall(WallSide side, bool present)
{
    PhysicsFamilyState& physics = GetPhysicsState();
    if (!physics.world) return;
    b2Body*& wall = physics.walls[side];
    // Asking for a wall that is already there, or removing one that is gone, does nothing, so
    // repeated calls leave the world as it is.
    if (present && !wall)
    {
        b2BodyDef def;
        wall = physics.world->CreateBody(&def);
        GiveWallFixture(*wall, side);
    }
    else if (!present && wall)
    {
        // Contact edges die with the body, so the walks forget them before the wall is destroyed.
        ForgetContactWalks();
        physics.world->DestroyBody(wall);
        wall = nullptr;
    }
}

void RebuildPhysicsWalls()
{
    if (!GetPhysicsState().world) return;
    // The wall bodies stay; only their boxes are remade for the new area.
    ForgetContactWalks();
    for (int side = kWallBottom; side <= kWallTop; side++)
    {
        b2Body* wall = GetPhysicsState().walls[side];
        if (!wall) continue;
        // GiveWallFixture gives each wall one fixture, so dropping the first fixture clears the
        // wall before its new box.
        if (b2Fixture* fixture = wall->GetFixtureList()) wall->DestroyFixture(fixture);
        GiveWallFixture(*wall, static_cast<WallSide>(side));
    }
}

void RemovePhysicsWalls()
{
    for (int side = kWallBottom; side <= kWallTop; side++) SetPhysicsWall(static_cast<WallSide>(side), false);
}

// Any nonzero value turns the wall on.
void Engine::SetPhysicsWallBottom(int on) { SetPhysicsWall(kWallBottom, on != 0); }
void Engine::SetPhysicsWallRight(int on) { SetPhysicsWall(kWallRight, on != 0); }
void Engine::SetPhysicsWallLeft(int on) { SetPhysicsWall(kWallLeft, on != 0); }
void Engine::SetPhysicsWallTop(int on) { SetPhysicsWall(kWallTop, on != 0); }

//-----------------------------------------------------------------------------
// [step]
//-----------------------------------------------------------------------------

void ForgetContactWalks()
{
    PhysicsFamilyState& physics = GetPhysicsState();
    physics.worldContact = nullptr;
    if (cSprite* sprite = physics.contactSprite) SpritePhysics::ContactCursor(*sprite) = nullptr;
    physics.contactSprite = nullptr;
    if (cSprite* sprite = physics.collisionSprite) SpritePhysics::LastContact(*sprite) = nullptr;
    physics.collisionSprite = nullptr;
}

void ApplyPhysicsForces()
{
    PhysicsFamilyState& physics = GetPhysicsState();
    // This is reached from StepPhysics only when the world exists.
    if (physics.forces.Count() == 0) return;
    for (PhysicsForce* force = physics.forces.First(); force; force = physics.forces.Next())
    {
        const b2Vec2 origin(force->x, force->y);
        for (b2Body* body = physics.world->GetBodyList(); body; body = body->GetNext())
        {
            if (body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;
            // The vector runs from the force's point to the body's centre of mass, so a positive
            // power pushes away from the point.
            b2Vec2 away = body->GetWorldCenter() - origin;
            float distance = away.Length();
            // The lower bound keeps the division by distance below away from zero.
            if (distance > force->range || distance < b2_epsilon) continue;
            // Full power at the centre; with fading, nothing at the edge of the range.
            float power = force->power;
            // With power 10, range 4 and distance 1, fading gives 10 × (1 - 1/4) = 7.5.
            if (force->fade && force->range > 0) power *= 1.0f - distance / force->range;
            // The clamp keeps the sign: power -20 with limit 5 becomes -5, a pull of 5.
            if (force->limit > 0) power = b2Clamp(power, -force->limit, force->limit);
            // The vector has length |power| along the line from the point; a negative power turns
            // it towards the point.
            body->ApplyForceToCenter((power / distance) * away, true);
        }
    }
}

void Engine::StepPhysics(float step)
{
    PhysicsFamilyState& physics = GetPhysicsState();
    cClock& clock = GetEngineClock();
    clock.Update();
    double start = clock.seconds;
    // Set before the step, so the frame's own step in StepPhysicsInFrame is skipped.
    physics.steppedThisFrame = true;
    // Contacts held by the walks and the collision query may be destroyed by the step, so they are
    // forgotten first, along with the distance query's sprite.
    physics.worldContact = nullptr;
    physics.distanceSprite = nullptr;
    if (cSprite* sprite = physics.collisionSprite) SpritePhysics::LastContact(*sprite) = nullptr;
    physics.collisionSprite = nullptr;
    if (cSprite* sprite = physics.contactSprite) SpritePhysics::ContactCursor(*sprite) = nullptr;
    physics.contactSprite = nullptr;
    // A non-finite step, or no world, skips the step, but the time is still measured and stored.
    if (physics.world && std::isfinite(step))
    {
        ApplyPhysicsForces();
        physics.world->Step(step, physics.velocityIterations, physics.positionIterations);
    }
    clock.Update();
    GetEngineContext().physicsTime = static_cast<float>(clock.seconds - start);
}

} // namespace Orv
