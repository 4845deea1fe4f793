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

PhysicsFamilyState g_Physics;

namespace
{

void StartPhysics(Renderer&)
{
    SpritePhysicsHooks& hooks = g_Sprites.physicsHooks;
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
    // Sprites outlive this reset: they let go of their records (bodies and shapes) now, while the
    // world still exists, and stop calling into physics.
    while (!g_Physics.links.empty()) SpritePhysics::Release(*g_Physics.links.back().sprite);
    g_Sprites.physicsHooks = SpritePhysicsHooks{};
    DeleteAllJoints();
    for (PhysicsForce* force = g_Physics.forces.First(); force; force = g_Physics.forces.Next())
    {
        g_Physics.forces.Remove(force->id);
        delete force;
    }
    g_Physics.forces.Clear();
    g_Physics.world.reset();
    ReleasePhysicsDebugDraw();
    g_Physics.scale = 0.2f;
    g_Physics.velocityIterations = 10;
    g_Physics.positionIterations = 10;
    g_Physics.ground = nullptr;
    for (b2Body*& wall : g_Physics.walls) wall = nullptr;
    g_Physics.debugView = false;
    g_Physics.maxPolygonPoints = 8;
    g_Physics.threads = 0;
    g_Physics.contactSprite = nullptr;
    g_Physics.worldContact = nullptr;
    g_Physics.distanceSprite = nullptr;
    g_Physics.collisionSprite = nullptr;
    g_Physics.pulleyPending = false;
    g_Physics.pendingPolygon.clear();
    g_Physics.pendingPolygonSprite = 0;
    g_Physics.pendingPolygonShape = 0;
    g_Physics.steppedThisFrame = false;
}

const FamilyRegistration kPhysics({FamilyOrder::Physics, &StartPhysics, &ResetPhysics});

// A game that steps the world itself during a frame gets no second step from Update. Either way
// the sprites take their bodies' places before anything reads or draws them.
void StepPhysicsInFrame(float step)
{
    if (!g_Physics.steppedThisFrame) Engine::StepPhysics(step);
    g_Physics.steppedThisFrame = false;
    SpritePhysics::WriteBackBodies();
}

const FrameStepRegistration kStepPhysics(FrameStep::Physics, &StepPhysicsInFrame);
const FrameStepRegistration kDebugView(FrameStep::PhysicsDebugView, [](float) { DrawPhysicsDebugView(); });

} // namespace

void MyDestructionListener::SayGoodbye(b2Joint* joint) { g_Physics.joints.Remove(JointId(joint)); }

void CreatePhysicsWorld()
{
    g_Physics.world = std::make_unique<b2World>(b2Vec2(0, 10));
    g_Physics.world->SetDestructionListener(&g_Physics.destructionListener);
    ComputeDisplayMapping();
    b2BodyDef ground;
    g_Physics.ground = g_Physics.world->CreateBody(&ground);
    for (int side = kWallBottom; side <= kWallTop; side++) SetPhysicsWall(static_cast<WallSide>(side), true);
    // The first walls stand for the default 100 x 100 area, a little outside it.
    const DisplayState& display = GetDisplay();
    if (display.virtualWidth == 100 && display.virtualHeight == 100)
    {
        g_Physics.walls[kWallBottom]->SetTransform(ToPhysics(50, 101.1f), 0);
        g_Physics.walls[kWallRight]->SetTransform(ToPhysics(101.1f, 50), 0);
    }
    g_Physics.threads = static_cast<int>(Platform::GetProcessorCount());
}

//-----------------------------------------------------------------------------
// [walls]
//-----------------------------------------------------------------------------

namespace
{

// Centre and half extents of a wall in virtual units, for the current virtual area.
void WallGeometry(WallSide side, b2Vec2& centre, b2Vec2& half)
{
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
    if (!g_Physics.world) return;
    b2Body*& wall = g_Physics.walls[side];
    if (present && !wall)
    {
        b2BodyDef def;
        wall = g_Physics.world->CreateBody(&def);
        GiveWallFixture(*wall, side);
    }
    else if (!present && wall)
    {
        ForgetContactWalks();
        g_Physics.world->DestroyBody(wall);
        wall = nullptr;
    }
}

void RebuildPhysicsWalls()
{
    if (!g_Physics.world) return;
    ForgetContactWalks();
    for (int side = kWallBottom; side <= kWallTop; side++)
    {
        b2Body* wall = g_Physics.walls[side];
        if (!wall) continue;
        if (b2Fixture* fixture = wall->GetFixtureList()) wall->DestroyFixture(fixture);
        GiveWallFixture(*wall, static_cast<WallSide>(side));
    }
}

void RemovePhysicsWalls()
{
    for (int side = kWallBottom; side <= kWallTop; side++) SetPhysicsWall(static_cast<WallSide>(side), false);
}

void Engine::SetPhysicsWallBottom(int on) { SetPhysicsWall(kWallBottom, on != 0); }
void Engine::SetPhysicsWallRight(int on) { SetPhysicsWall(kWallRight, on != 0); }
void Engine::SetPhysicsWallLeft(int on) { SetPhysicsWall(kWallLeft, on != 0); }
void Engine::SetPhysicsWallTop(int on) { SetPhysicsWall(kWallTop, on != 0); }

//-----------------------------------------------------------------------------
// [step]
//-----------------------------------------------------------------------------

void ForgetContactWalks()
{
    g_Physics.worldContact = nullptr;
    if (cSprite* sprite = g_Physics.contactSprite) SpritePhysics::ContactCursor(*sprite) = nullptr;
    g_Physics.contactSprite = nullptr;
    if (cSprite* sprite = g_Physics.collisionSprite) SpritePhysics::LastContact(*sprite) = nullptr;
    g_Physics.collisionSprite = nullptr;
}

void ApplyPhysicsForces()
{
    if (g_Physics.forces.Count() == 0) return;
    for (PhysicsForce* force = g_Physics.forces.First(); force; force = g_Physics.forces.Next())
    {
        const b2Vec2 origin(force->x, force->y);
        for (b2Body* body = g_Physics.world->GetBodyList(); body; body = body->GetNext())
        {
            if (body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;
            b2Vec2 away = body->GetWorldCenter() - origin;
            float distance = away.Length();
            if (distance > force->range || distance < b2_epsilon) continue;
            // Full power at the centre; with fading, nothing at the edge of the range.
            float power = force->power;
            if (force->fade && force->range > 0) power *= 1.0f - distance / force->range;
            if (force->limit > 0) power = b2Clamp(power, -force->limit, force->limit);
            body->ApplyForceToCenter((power / distance) * away, true);
        }
    }
}

void Engine::StepPhysics(float step)
{
    cClock& clock = GetEngineClock();
    clock.Update();
    double start = clock.seconds;
    g_Physics.steppedThisFrame = true;
    g_Physics.worldContact = nullptr;
    g_Physics.distanceSprite = nullptr;
    if (cSprite* sprite = g_Physics.collisionSprite) SpritePhysics::LastContact(*sprite) = nullptr;
    g_Physics.collisionSprite = nullptr;
    if (cSprite* sprite = g_Physics.contactSprite) SpritePhysics::ContactCursor(*sprite) = nullptr;
    g_Physics.contactSprite = nullptr;
    if (g_Physics.world && std::isfinite(step))
    {
        ApplyPhysicsForces();
        g_Physics.world->Step(step, g_Physics.velocityIterations, g_Physics.positionIterations);
    }
    clock.Update();
    GetEngineContext().physicsTime = static_cast<float>(clock.seconds - start);
}

} // namespace Orv
