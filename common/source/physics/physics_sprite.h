// SpritePhysics: everything the physics family does with a sprite's body and shapes.
//
// A sprite owns its collision shapes (the main shape and the extra shapes, in physics units
// relative to its offset point). The library copies a shape into every fixture, so the fixture of
// a shape keeps the sprite's shape object in its user data: that is how a shape number finds its
// fixture, and how a fixture is found again when its shape is replaced.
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
    // Fields
    //-------------------------------------------------------------------------
    static b2Body* Body(const cSprite& sprite) { return sprite.m_pBody; }
    static b2Shape* MainShape(const cSprite& sprite) { return sprite.m_pShape; }
    static int ExtraShapeCount(const cSprite& sprite) { return sprite.m_iShapeCount; }
    // Shape 0 is the main shape, 1.. the extra shapes; null past the end.
    static b2Shape* Shape(const cSprite& sprite, int index);
    static int ShapeType(const cSprite& sprite) { return sprite.m_iShapeType; }
    static int Group(const cSprite& sprite) { return sprite.m_iGroup; }
    static uint32_t CategoryBits(const cSprite& sprite) { return sprite.m_iCategoryBits; }
    static uint32_t CollideBits(const cSprite& sprite) { return sprite.m_iCollideBits; }
    static void SetGroup(cSprite& sprite, int group) { sprite.m_iGroup = group; }
    static void SetCategoryBits(cSprite& sprite, uint32_t bits) { sprite.m_iCategoryBits = bits & 0xFFFF; }
    static void SetCollideBits(cSprite& sprite, uint32_t bits) { sprite.m_iCollideBits = bits & 0xFFFF; }
    static float CollisionRadius(const cSprite& sprite) { return sprite.m_fCollisionRadius; }
    static b2ContactEdge*& ContactCursor(cSprite& sprite) { return sprite.m_pContactCursor; }
    static b2Contact*& LastContact(cSprite& sprite) { return sprite.m_pLastContact; }
    // The sprite's last distance result, made on first use.
    static b2DistanceOutput& LastDistance(cSprite& sprite);
    static const b2DistanceOutput* FindLastDistance(const cSprite& sprite) { return sprite.m_pLastDistance; }
    static cSprite* NextSprite(const cSprite& sprite) { return sprite.m_pNextSprite; }
    static bool FollowsView(const cSprite& sprite) { return sprite.HasFlag(cSprite::kFollowsView); }
    // The main shape's type, and whether it was given by coordinates (size changes keep it).
    static void SetShapeKind(cSprite& sprite, int type, bool explicitShape)
    {
        sprite.m_iShapeType = type;
        sprite.m_bExplicitShape = explicitShape;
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
    static void WriteBack(cSprite& sprite);
    static void Moved(cSprite& sprite, bool angleChanged);
    static void Reshape(cSprite& sprite);
    static void Release(cSprite& sprite);
    // The body moves to the sprite's offset point when a reshape moved it.
    static void FollowOffsetPoint(cSprite& sprite);
    static void ScaleShapes(cSprite& sprite, float x, float y, float radius);
    static void MirrorShapes(cSprite& sprite, bool horizontal, bool vertical);
    static void CopyShapes(cSprite& copy, const cSprite& source);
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
