// Engine-wide state of the 2D physics family: the world, its walls and ground, the unit
// conversions, the joint and force tables, and what the contact walks and the collision queries
// remember between calls.
//
// Units: the game speaks virtual units; the world works in physics units (metres). With physics
// scale k and display stretch s, a virtual point (x, y) is (x k, y k / s) in the world.
#pragma once

#include "common/source/base/idmap.h"
#include "common/source/display/display.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Orv
{

class cSprite;
class PhysicsDebugDraw;

// A point force that pushes (or, with a negative power, pulls) every dynamic body in range.
struct PhysicsForce
{
    uint32_t id = 0;
    float x = 0, y = 0; // physics units
    float power = 0;
    float limit = 0; // largest force on one body
    float range = 0; // physics units
    bool fade = false;
};

// What physics holds of one sprite besides its body: its shapes (owned here; each fixture copies
// one), its collision settings and the cursors of the walks over its contacts. A sprite has a
// record from the first time physics keeps anything of it until it is deleted or the family resets.
struct PhysicsRecord
{
    b2Shape* shape = nullptr;          // the main shape
    std::vector<b2Shape*> extraShapes; // shapes 1.. in the order they were added
    int shapeType = 0;                 // the main shape's internal type (physics_sprite.h)
    bool explicitShape = false;        // the main shape was given by coordinates: size changes keep it
    float collisionRadius = 0;         // physics units about the offset point
    int group = 0;
    uint32_t categoryBits = 1;
    uint32_t collideBits = 0xFFFF;
    b2ContactEdge* contactCursor = nullptr;         // the walk over this sprite's touching contacts
    b2Contact* lastContact = nullptr;               // found by the last collision query from this sprite
    std::unique_ptr<b2DistanceOutput> lastDistance; // the last distance query from this sprite

    bool HasShapes() const { return shape != nullptr || !extraShapes.empty(); }
};

// The part of a sprite's record the write-back reads every frame, kept apart so the walk reads
// 16 bytes a sprite: the sprite and its body (null while it has none).
struct PhysicsBodyLink
{
    cSprite* sprite = nullptr;
    b2Body* body = nullptr;
};

// Takes a joint out of the joint table when the world destroys it with one of its bodies.
class MyDestructionListener : public b2DestructionListener
{
public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}
};

struct PhysicsFamilyState
{
    std::unique_ptr<b2World> world;
    MyDestructionListener destructionListener;
    PhysicsDebugDraw* debugDraw = nullptr; // made on the first debug frame, freed by the reset
    float scale = 0.2f;
    int velocityIterations = 10;
    int positionIterations = 10;
    b2Body* ground = nullptr;
    b2Body* walls[4] = {nullptr, nullptr, nullptr, nullptr}; // bottom, right, left, top
    bool debugView = false;
    int maxPolygonPoints = 8;
    int threads = 0; // island-solver threads asked for; the library solves on the calling thread

    // Contact walks: one sprite's touching contacts and the whole world's.
    cSprite* contactSprite = nullptr;
    b2Contact* worldContact = nullptr;
    // The first sprites of the last distance query and of the last physics collision query.
    cSprite* distanceSprite = nullptr;
    cSprite* collisionSprite = nullptr;

    // A pulley joint is made in two calls; the first keeps its bodies and anchors here.
    bool pulleyPending = false;
    uint32_t pulleySprites[2] = {0, 0};
    float pulleyRatio = 1;
    bool pulleyCollide = false;

    // A polygon given point by point: the points so far and where it goes.
    std::vector<b2Vec2> pendingPolygon;
    uint32_t pendingPolygonSprite = 0;
    int pendingPolygonShape = 0;   // 0 the plain form, else the 1-based shape number; -1 an added shape
    bool steppedThisFrame = false; // StepPhysics already ran during this frame

    cIdMap<b2Joint> joints{1024};
    cIdMap<PhysicsForce> forces{32};

    // One entry in each per sprite physics holds anything of, at the same index, in no particular
    // order; a sprite's handle is that index plus one. The write-back walks `links` front to back.
    std::vector<PhysicsBodyLink> links;
    std::vector<PhysicsRecord> records;
};

// The physics family's state, made on first use. Inline: it is reached on every call of the
// family's functions.
inline PhysicsFamilyState& GetPhysicsState()
{
    static PhysicsFamilyState state;
    return state;
}

enum WallSide : int
{
    kWallBottom = 0,
    kWallRight = 1,
    kWallLeft = 2,
    kWallTop = 3,
};

//-----------------------------------------------------------------------------
// Conversions
//-----------------------------------------------------------------------------

// Display aspect over virtual aspect (1 when the virtual resolution has the display's aspect).
inline float PhysicsStretch() { return GetDisplay().stretch; }
inline float ToPhysicsX(float x) { return x * GetPhysicsState().scale; }
inline float ToPhysicsY(float y) { return y / PhysicsStretch() * GetPhysicsState().scale; }
inline float ToVirtualX(float x) { return x / GetPhysicsState().scale; }
inline float ToVirtualY(float y) { return y * PhysicsStretch() / GetPhysicsState().scale; }
inline b2Vec2 ToPhysics(float x, float y) { return b2Vec2(ToPhysicsX(x), ToPhysicsY(y)); }

//-----------------------------------------------------------------------------
// World
//-----------------------------------------------------------------------------

// The world with its default gravity, listener, ground and walls; the walls for the virtual
// area of the moment.
void CreatePhysicsWorld();
// Creates a missing wall, or destroys one, for the current virtual area.
void SetPhysicsWall(WallSide side, bool present);
// Moves every existing wall to the current virtual area.
void RebuildPhysicsWalls();
// Destroys all four walls; each comes back only through its own wall function.
void RemovePhysicsWalls();

// Contact edges and contacts held by the walks and the collision getters die with any body that
// is destroyed, disabled or moved; this forgets them first.
void ForgetContactWalks();

// The joint table's id of a joint (kept in its user data).
inline uint32_t JointId(b2Joint* joint) { return static_cast<uint32_t>(joint->GetUserData().pointer); }
// Destroys every joint of the table and empties it.
void DeleteAllJoints();
// Gear joints hold pointers to the joints they couple: before a body goes, the gears on its
// joints go (the library destroys the body's own joints and tells the listener).
void ForgetGearsOfBody(b2Body* body);

// Applies the point forces to the dynamic bodies.
void ApplyPhysicsForces();

// The debug view: clears, draws shapes of bodiless sprites and the world, then flushes through
// the renderer (physics_debug_draw.cpp).
void DrawPhysicsDebugView();
void ReleasePhysicsDebugDraw();

} // namespace Orv
