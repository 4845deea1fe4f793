// SpritePhysics: everything the physics family does with a sprite's record: its body and shapes.
//
// A sprite's collision shapes (the main shape and the extra shapes, in physics units relative to
// its offset point) live in its physics record. The library copies a shape into every fixture, so
// the fixture of a shape keeps the record's shape object in its user data: that is how a shape
// number finds its fixture, and how a fixture is found again when its shape is replaced.
//
// The getters answer for a sprite without a record with what a new record holds; the setters make
// the record on first use.
#pragma once

#include "common/source/sprites/sprite.h"
#include "physics_state.h"

#include <vector>

namespace Orv
{

// Internal shape types, as the sprite keeps them.
enum SpriteShapeType : int
{
    kShapeNone = 0,
    kShapeBox = 1,
    kShapeCircle = 2,
    kShapePolygon = 3,
};

struct SpritePhysics
{
    //-------------------------------------------------------------------------
    // Records
    //-------------------------------------------------------------------------
    // The sprite's record, null when physics holds nothing of it.
    static PhysicsRecord* Find(const cSprite& sprite)
    {
        const uint32_t handle = sprite.GetPhysicsHandle();
        return handle ? &GetPhysicsState().records[handle - 1] : nullptr;
    }
    // The sprite's record, made on first use. Making one may move every other record: hold no
    // record across it.
    static PhysicsRecord& Record(cSprite& sprite);
    // Forgets the record, whose body and shapes are gone already.
    static void DropRecord(cSprite& sprite);
    // Copies the place and angle of every active sprite's body to the sprite, and of one sprite's.
    static void WriteBackBodies();
    static void WriteBack(cSprite& sprite);

    //-------------------------------------------------------------------------
    // Fields
    //-------------------------------------------------------------------------
    static b2Body* Body(const cSprite& sprite)
    {
        const uint32_t handle = sprite.GetPhysicsHandle();
        return handle ? GetPhysicsState().links[handle - 1].body : nullptr;
    }
    // The sprite's record, or a new record's values when it has none.
    static const PhysicsRecord& View(const cSprite& sprite)
    {
        static const PhysicsRecord kNone;
        const PhysicsRecord* record = Find(sprite);
        return record ? *record : kNone;
    }
    static b2Shape* MainShape(const cSprite& sprite) { return View(sprite).shape; }
    static int ExtraShapeCount(const cSprite& sprite) { return static_cast<int>(View(sprite).extraShapes.size()); }
    static bool HasShapes(const cSprite& sprite) { return View(sprite).HasShapes(); }
    // Shape 0 is the main shape, 1.. the extra shapes; null past the end.
    static b2Shape* Shape(const cSprite& sprite, int index);
    static int ShapeType(const cSprite& sprite) { return View(sprite).shapeType; }
    static int Group(const cSprite& sprite) { return View(sprite).group; }
    static uint32_t CategoryBits(const cSprite& sprite) { return View(sprite).categoryBits; }
    static uint32_t CollideBits(const cSprite& sprite) { return View(sprite).collideBits; }
    static void SetGroup(cSprite& sprite, int group) { Record(sprite).group = group; }
    static void SetCategoryBits(cSprite& sprite, uint32_t bits) { Record(sprite).categoryBits = bits & 0xFFFF; }
    static void SetCollideBits(cSprite& sprite, uint32_t bits) { Record(sprite).collideBits = bits & 0xFFFF; }
    static float CollisionRadius(const cSprite& sprite) { return View(sprite).collisionRadius; }
    static b2ContactEdge*& ContactCursor(cSprite& sprite) { return Record(sprite).contactCursor; }
    static b2Contact*& LastContact(cSprite& sprite) { return Record(sprite).lastContact; }
    // The sprite's last distance result, made on first use.
    static b2DistanceOutput& LastDistance(cSprite& sprite);
    static const b2DistanceOutput* FindLastDistance(const cSprite& sprite) { return View(sprite).lastDistance.get(); }
    static bool FollowsView(const cSprite& sprite) { return sprite.HasFlag(cSprite::kFollowsView); }
    // The main shape's type, and whether it was given by coordinates (size changes keep it).
    static void SetShapeKind(cSprite& sprite, int type, bool explicitShape)
    {
        PhysicsRecord& record = Record(sprite);
        record.shapeType = type;
        record.explicitShape = explicitShape;
    }

    // The sprite's offset point and angle in the world.
    static b2Transform Transform(const cSprite& sprite);
    static b2Filter Filter(const cSprite& sprite);

    //-------------------------------------------------------------------------
    // Shapes
    //-------------------------------------------------------------------------
    // A new shape of an internal type for the sprite as it stands; null for none.
    static b2Shape* MakeShape(const cSprite& sprite, int type);
    // Gives a shapeless sprite its shape type's shape, a box for type none.
    static void EnsureMainShape(cSprite& sprite);
    // The plain form: the main shape of the type; every extra shape dropped.
    static void SetMainShapeType(cSprite& sprite, int type);
    // Puts a shape in place of shape `index` (0 the main one, or one past the extra shapes to
    // add one); the body's fixture follows. Null removes the shape.
    static void ReplaceShape(cSprite& sprite, int index, b2Shape* shape);
    // Drops every shape and its fixture.
    static void ClearShapes(cSprite& sprite);
    static void UpdateCollisionRadius(cSprite& sprite);
    // The fixture built on shape `index`, null without one.
    static b2Fixture* FixtureOf(const cSprite& sprite, int index);

    //-------------------------------------------------------------------------
    // Body
    //-------------------------------------------------------------------------
    static void CreateBody(cSprite& sprite, b2BodyType type);
    static void DestroyBody(cSprite& sprite);
    // The centre of mass at the body origin, keeping the fixtures' mass and inertia.
    static void CentreMassOnOrigin(b2Body& body);

    //-------------------------------------------------------------------------
    // Sprite hooks
    //-------------------------------------------------------------------------
    static void Moved(cSprite& sprite, bool angleChanged);
    static void Reshape(cSprite& sprite);
    static void Release(cSprite& sprite);
    // The body moves to the sprite's offset point when a reshape moved it.
    static void FollowOffsetPoint(cSprite& sprite);
    static void ScaleShapes(cSprite& sprite, float x, float y, float radius);
    static void MirrorShapes(cSprite& sprite, bool horizontal, bool vertical);
    // The clone's record: the source's shapes and collision settings, no body.
    static void Copy(cSprite& copy, const cSprite& source);
};

// The fixture properties of a sprite shape without a fixture to copy from.
b2FixtureDef DefaultFixtureDef(const cSprite& sprite, const b2Shape* shape);
// A density the world accepts: a shape too small for its mass or a density below 0 gets 0.
float SafeDensity(const b2Shape& shape, float density);
// A convex polygon of 3 to 8 points the library accepts, or null for an outline it would refuse
// (too few points, points closer than its weld distance, no area).
b2PolygonShape* MakePolygonShape(std::vector<b2Vec2> points);
// The sprite of a body, null for the ground and the walls.
inline cSprite* SpriteOfBody(b2Body* body) { return reinterpret_cast<cSprite*>(body->GetUserData().pointer); }

} // namespace Orv
