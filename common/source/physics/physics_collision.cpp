// Immediate collision and overlap queries on sprites' shapes, body or no body: sprite against
// sprite, point, box and circle; the distance between two sprites; and whether the world holds
// a touching contact between two bodies.
//
// Sections:
//   [overlap]    the shape-against-shape test every query ends in
//   [sprites]    GetSpriteCollision, GetSpriteDistance and its point getters
//   [points]     the point test, GetSpriteHit and its filtered forms, GetSpriteHitTest
//   [areas]      GetSpriteInBox, GetSpriteInCircle
//   [contacts]   GetPhysicsCollision and its point getters
#include "common/source/base/error_report.h"
#include "common/source/sprites/sprite_state.h"
#include "common/source/sprites/view_2d.h"
#include "physics_sprite.h"
#include <brightloom/engine.h>

#include <cmath>

namespace Orv
{

//-----------------------------------------------------------------------------
// [overlap]
//-----------------------------------------------------------------------------

namespace
{

// The shape-against-shape test behind the sprite, box and circle queries. Only circle and polygon
// pairs are handled; each case checks whether the two shapes overlap at the given transforms. Any
// other shape type reports an error and counts as no overlap.
bool Overlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB)
{
    const b2Shape::Type typeA = a.GetType(), typeB = b.GetType();
    b2Manifold manifold;
    if (typeA == b2Shape::e_circle && typeB == b2Shape::e_circle)
    {
        const b2CircleShape& ca = static_cast<const b2CircleShape&>(a);
        const b2CircleShape& cb = static_cast<const b2CircleShape&>(b);
        float radius = ca.m_radius + cb.m_radius;
        // Two circles overlap when the distance between their world centres is less than the sum
        // of their radii. Squared values are compared so no square root is needed. For example,
        // radii 1 and 2 with centres 2.5 apart give 6.25 < 9, so they overlap.
        return b2DistanceSquared(b2Mul(xfA, ca.m_p), b2Mul(xfB, cb.m_p)) < radius * radius;
    }
    if (typeA == b2Shape::e_polygon && typeB == b2Shape::e_polygon)
    {
        // A manifold with at least one point means the polygons touch or overlap; the transforms
        // place both shapes in world space.
        b2CollidePolygons(&manifold, static_cast<const b2PolygonShape*>(&a), xfA,
                          static_cast<const b2PolygonShape*>(&b), xfB);
        return manifold.pointCount > 0;
    }
    if (typeA == b2Shape::e_polygon && typeB == b2Shape::e_circle)
    {
        b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(&a), xfA,
                                  static_cast<const b2CircleShape*>(&b), xfB);
        return manifold.pointCount > 0;
    }
    if (typeA == b2Shape::e_circle && typeB == b2Shape::e_polygon)
    {
        // Box2D has no circle-versus-polygon routine, so the arguments are swapped to reuse the
        // polygon-versus-circle one; the result does not depend on the order.
        b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(&b), xfB,
                                  static_cast<const b2CircleShape*>(&a), xfA);
        return manifold.pointCount > 0;
    }
    ReportError("Unsupported Box2D shape");
    return false;
}

// A sprite's main shape where the queries see it: a sprite fixed to the screen is placed in the
// world through the view, its shape shrunk by the zoom.
struct PlacedShape
{
    // The rotation always comes from the sprite's own transform; Place may replace only the
    // position.
    b2Transform transform;
    float radius = 0;
    // Either points at the sprite's own shape or at one of the two members below. A copied
    // PlacedShape would still point at the original's member, so these are filled in place and
    // never copied.
    const b2Shape* shape = nullptr;
    b2PolygonShape polygon; // the shrunk copy, when one is needed
    b2CircleShape circle;
};

void Place(const cSprite& sprite, PlacedShape& placed)
{
    placed.shape = SpritePhysics::MainShape(sprite);
    placed.radius = SpritePhysics::CollisionRadius(sprite);
    placed.transform = SpritePhysics::Transform(sprite);
    // Sprites that follow the view keep their physics transform and shape unchanged; only the
    // others are moved and shrunk.
    if (SpritePhysics::FollowsView(sprite)) return;
    const View2D& view = GetView2D();
    // The sprite's position is taken as screen-virtual, mapped into the world through the view,
    // then converted to physics units.
    placed.transform.p = ToPhysics(VirtualToWorldX(sprite.GetX(), view), VirtualToWorldY(sprite.GetY(), view));
    // At zoom 2 the shrink factor is 0.5, so a circle of radius 1 becomes 0.5 and every polygon
    // vertex moves halfway towards the body origin.
    const float shrink = 1.0f / view.zoom;
    placed.radius *= shrink;
    if (placed.shape->GetType() == b2Shape::e_circle)
    {
        placed.circle = *static_cast<const b2CircleShape*>(placed.shape);
        placed.circle.m_p *= shrink;
        placed.circle.m_radius *= shrink;
        placed.shape = &placed.circle;
    }
    else if (placed.shape->GetType() == b2Shape::e_polygon)
    {
        placed.polygon = *static_cast<const b2PolygonShape*>(placed.shape);
        // Only the vertices and centroid are scaled. The normals keep their direction under
        // uniform scaling, so they stay valid.
        for (int i = 0; i < placed.polygon.m_count; i++) placed.polygon.m_vertices[i] *= shrink;
        placed.polygon.m_centroid *= shrink;
        placed.shape = &placed.polygon;
    }
}

// The two sprites of a pair query, looked up and given shapes; false after a message.
bool FindPair(uint32_t idA, uint32_t idB, cSprite*& a, cSprite*& b)
{
    a = FindSpriteOrReport(idA);
    if (!a) return false;
    b = FindSpriteOrReport(idB);
    if (!b) return false;
    // Each sprite gets a main shape before the check, so a sprite with no body can still take part
    // in the query.
    SpritePhysics::EnsureMainShape(*a);
    SpritePhysics::EnsureMainShape(*b);
    return SpritePhysics::MainShape(*a) && SpritePhysics::MainShape(*b);
}

} // namespace

//-----------------------------------------------------------------------------
// [sprites]
//-----------------------------------------------------------------------------

int Engine::GetSpriteCollision(uint32_t idA, uint32_t idB)
{
    cSprite *a, *b;
    // Returns 0 when either sprite is missing or still has no main shape after EnsureMainShape.
    if (!FindPair(idA, idB, a, b)) return 0;
    // Records sprite A as the sprite whose stored distance output the GetSpriteDistancePoint
    // getters read later.
    GetPhysicsState().distanceSprite = a;
    PlacedShape placedA, placedB;
    Place(*a, placedA);
    Place(*b, placedB);
    float reach = placedA.radius + placedB.radius;
    // A cheap bounding-circle rejection before the exact test. With radii 1 and 2 and centres 4
    // apart, 16 > 9, so the call returns 0 without calling Overlap.
    if (b2DistanceSquared(placedA.transform.p, placedB.transform.p) > reach * reach) return 0;
    return Overlap(*placedA.shape, placedA.transform, *placedB.shape, placedB.transform) ? 1 : 0;
}

float Engine::GetSpriteDistance(uint32_t idA, uint32_t idB)
{
    cSprite *a, *b;
    if (!FindPair(idA, idB, a, b)) return 0;
    GetPhysicsState().distanceSprite = a;
    // The distance is measured on the physics transforms directly, without the view placement that
    // GetSpriteCollision applies.
    b2DistanceInput input;
    input.proxyA.Set(SpritePhysics::MainShape(*a), 0);
    input.proxyB.Set(SpritePhysics::MainShape(*b), 0);
    input.transformA = SpritePhysics::Transform(*a);
    input.transformB = SpritePhysics::Transform(*b);
    // With radii included, the result is the gap between the shapes' outer surfaces rather than
    // between their core hulls; it is 0 when they overlap.
    input.useRadii = true;
    b2SimplexCache cache;
    // A cache count of zero makes b2Distance start from scratch rather than from a previous
    // simplex.
    cache.count = 0;
    // The output is written into sprite A's own slot, which is how the point getters can read the
    // witness points after this call returns.
    b2DistanceOutput& output = SpritePhysics::LastDistance(*a);
    b2Distance(&output, &cache, &input);
    // The distance is converted with the X scale, so it is in horizontal virtual units.
    return ToVirtualX(output.distance);
}

namespace
{

const b2DistanceOutput* RememberedDistance()
{
    // Null when no pair query has recorded a sprite yet, or when that sprite holds no stored
    // distance output.
    return GetPhysicsState().distanceSprite ? SpritePhysics::FindLastDistance(*GetPhysicsState().distanceSprite)
                                            : nullptr;
}

} // namespace

float Engine::GetSpriteDistancePoint1X()
{
    const b2DistanceOutput* output = RememberedDistance();
    // pointA is the closest point on sprite A's shape, in world physics units; the Point2 getters
    // read pointB, the closest point on sprite B. All four return 0 when nothing is remembered.
    return output ? ToVirtualX(output->pointA.x) : 0;
}

float Engine::GetSpriteDistancePoint1Y()
{
    const b2DistanceOutput* output = RememberedDistance();
    return output ? ToVirtualY(output->pointA.y) : 0;
}

float Engine::GetSpriteDistancePoint2X()
{
    const b2DistanceOutput* output = RememberedDistance();
    return output ? ToVirtualX(output->pointB.x) : 0;
}

float Engine::GetSpriteDistancePoint2Y()
{
    const b2DistanceOutput* output = RememberedDistance();
    return output ? ToVirtualY(output->pointB.y) : 0;
}

//-----------------------------------------------------------------------------
// [points]
//-----------------------------------------------------------------------------

namespace
{

bool PointTest(const cSprite& sprite, float x, float y)
{
    // The point arrives in world coordinates. Sprites that do not follow the view live in
    // screen-virtual coordinates, so the point is mapped into them first. This mirrors the mapping
    // Place applies in the other direction.
    if (!SpritePhysics::FollowsView(sprite))
    {
        const View2D& view = GetView2D();
        x = WorldToVirtualX(x, view);
        y = WorldToVirtualY(y, view);
    }
    if (sprite.HasFlag(cSprite::kOwnScissor))
    {
        const float* scissor = sprite.GetScissor();
        // The scissor is read as left, top, right, bottom. A point outside it misses, even if it
        // lies on the sprite's shape.
        if (x < scissor[0] || x > scissor[2] || y < scissor[1] || y > scissor[3]) return false;
    }
    const b2Vec2 point = ToPhysics(x, y);
    const b2Vec2 origin = ToPhysics(sprite.GetX(), sprite.GetY());
    const float width = sprite.GetWidth(), height = sprite.GetHeight();
    const float offsetX = sprite.GetOffsetX(), offsetY = sprite.GetOffsetY();
    float radius = SpritePhysics::CollisionRadius(sprite);
    const bool shaped = SpritePhysics::HasShapes(sprite);
    if (!shaped)
    {
        // A sprite with no shapes uses a bounding radius reaching its farthest corner from the
        // offset. For width 100 and offset 20, dx covers max(20, 80) = 80 virtual units before
        // conversion.
        float dx = ToPhysicsX(std::fmax(std::fabs(offsetX), std::fabs(width - offsetX)));
        float dy = ToPhysicsY(std::fmax(std::fabs(offsetY), std::fabs(height - offsetY)));
        radius = std::sqrt(dx * dx + dy * dy);
    }
    // Points outside the bounding circle are rejected before any exact shape or rectangle test.
    if (b2DistanceSquared(point, origin) > radius * radius) return false;

    if (shaped)
    {
        const b2Transform transform = SpritePhysics::Transform(sprite);
        // Index 0 is the main shape and indices 1 to ExtraShapeCount are the extras, so the bound
        // is inclusive. A hit on any one shape is enough.
        for (int index = 0; index <= SpritePhysics::ExtraShapeCount(sprite); index++)
        {
            const b2Shape* shape = SpritePhysics::Shape(sprite, index);
            if (shape && shape->TestPoint(transform, point)) return true;
        }
        return false;
    }
    const float s = PhysicsStretch();
    const float angle = sprite.GetAngle(), c = std::cos(angle), sn = std::sin(angle);
    const float dx = x - sprite.GetX(), dy = y - sprite.GetY();
    // The offset from the sprite's position is rotated back into the sprite's local frame. The
    // physics stretch s compensates for unequal axis scaling. With angle 0 this reduces to localX
    // = dx and localY = dy.
    const float localX = dx * c + dy * sn / s;
    const float localY = dy * c - dx * sn * s;
    // The point hits when its local position lies inside the sprite rectangle measured from the
    // offset. For example, a sprite at (50, 50) with width 100 and offset 20 accepts dx from -20
    // to 80, so the point (120, 50) hits.
    return localX >= -offsetX && localX <= width - offsetX && localY >= -offsetY && localY <= height - offsetY;
}

// The frontmost sprite under the point that passes the filter; a later sprite of the same z wins.
template <typename Filter> uint32_t HitSearch(float x, float y, Filter filter)
{
    cIdMap<cSprite>& table = GetSpriteState().table;
    // An empty table returns 0, the same value used for no hit.
    if (table.Count() == 0) return 0;
    uint32_t best = 0;
    // Starts above any ordinary depth; a sprite whose z exceeds 100000 is never considered.
    float bestZ = 100000;
    for (cSprite* sprite = table.First(); sprite; sprite = table.Next())
    {
        // Sprites deeper than the best hit so far are skipped before the filter and the point test
        // run. Because equal z is not skipped, a later sprite at the same depth replaces an
        // earlier hit.
        if (sprite->GetZ() > bestZ || !filter(*sprite)) continue;
        if (PointTest(*sprite, x, y))
        {
            best = sprite->GetID();
            bestZ = sprite->GetZ();
        }
    }
    return best;
}

} // namespace

uint32_t Engine::GetSpriteHit(float x, float y)
{
    return HitSearch(x, y, [](const cSprite&) { return true; });
}

uint32_t Engine::GetSpriteHitCategory(uint32_t mask, float x, float y)
{
    // Matches when the sprite's stored category bits share at least one bit with the mask. For
    // example, mask 0x6 matches category 0x4 but not 0x1.
    return HitSearch(x, y, [mask](const cSprite& sprite) { return (SpritePhysics::CategoryBits(sprite) & mask) != 0; });
}

uint32_t Engine::GetSpriteHitGroup(int group, float x, float y)
{
    // Matches only an exact group number.
    return HitSearch(x, y, [group](const cSprite& sprite) { return SpritePhysics::Group(sprite) == group; });
}

int Engine::GetSpriteHitTest(uint32_t id, float x, float y)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // Returns 0 both after the missing-sprite message and when the point misses.
    return sprite && PointTest(*sprite, x, y) ? 1 : 0;
}

//-----------------------------------------------------------------------------
// [areas]
//-----------------------------------------------------------------------------

int Engine::GetSpriteInBox(uint32_t id, float x1, float y1, float x2, float y2)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return 0;
    SpritePhysics::EnsureMainShape(*sprite);
    if (!SpritePhysics::MainShape(*sprite)) return 0;
    // Corners are normalised, so the box may be given in any corner order.
    const float left = std::fmin(x1, x2), right = std::fmax(x1, x2);
    const float top = std::fmin(y1, y2), bottom = std::fmax(y1, y2);
    const float k = GetPhysicsState().scale, s = PhysicsStretch(), radius = SpritePhysics::CollisionRadius(*sprite);
    const float x = sprite->GetX(), y = sprite->GetY();
    // Rejects boxes that lie entirely outside the sprite's bounding circle. The circle is
    // converted back to virtual units by dividing by the scale; the vertical extent is also
    // multiplied by the stretch.
    if (left > x + radius / k || right < x - radius / k) return 0;
    if (top > y + radius * s / k || bottom < y - radius * s / k) return 0;
    b2PolygonShape box;
    b2Vec2 corner = ToPhysics(left, top), opposite = ToPhysics(right, bottom);
    // The box is built in world physics units, centred on the midpoint of its two corners, with
    // half the corner-to-corner extent on each axis.
    box.SetAsBox(0.5f * (opposite.x - corner.x), 0.5f * (opposite.y - corner.y), 0.5f * (corner + opposite), 0);
    b2Transform identity;
    identity.SetIdentity();
    // The box's vertices are already in world coordinates, so it takes the identity transform. The
    // sprite uses its physics transform with no view placement.
    return Overlap(*SpritePhysics::MainShape(*sprite), SpritePhysics::Transform(*sprite), box, identity) ? 1 : 0;
}

int Engine::GetSpriteInCircle(uint32_t id, float x, float y, float radius)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return 0;
    SpritePhysics::EnsureMainShape(*sprite);
    if (!SpritePhysics::MainShape(*sprite)) return 0;
    b2CircleShape circle;
    circle.m_p = ToPhysics(x, y);
    // The radius is converted with the X scale only.
    circle.m_radius = ToPhysicsX(radius);
    const b2Transform transform = SpritePhysics::Transform(*sprite);
    const float reach = SpritePhysics::CollisionRadius(*sprite) + circle.m_radius;
    // Returns 0 when the sprite's bounding circle and the query circle cannot touch. For example,
    // radii 1 and 1 with centres 3 apart give 9 > 4.
    if (b2DistanceSquared(transform.p, circle.m_p) > reach * reach) return 0;
    b2Transform identity;
    identity.SetIdentity();
    return Overlap(*SpritePhysics::MainShape(*sprite), transform, circle, identity) ? 1 : 0;
}

//-----------------------------------------------------------------------------
// [contacts]
//-----------------------------------------------------------------------------

int Engine::GetPhysicsCollision(uint32_t idA, uint32_t idB)
{
    cSprite* a = FindSpriteOrReport(idA);
    if (!a) return 0;
    cSprite* b = FindSpriteOrReport(idB);
    if (!b) return 0;
    for (cSprite* sprite : {a, b})
    {
        // Both sprites need a body; the first one without a body reports the error and the call
        // returns 0.
        if (SpritePhysics::Body(*sprite)) continue;
        ReportErrorF("Sprite %u not setup for physics", sprite->GetID());
        return 0;
    }
    // Clears the contact stored on the previously remembered sprite. This keeps the rule that only
    // the current collision sprite holds a stored contact, and means a miss below leaves the
    // getters returning 0.
    if (GetPhysicsState().collisionSprite) SpritePhysics::LastContact(*GetPhysicsState().collisionSprite) = nullptr;
    GetPhysicsState().collisionSprite = a;
    const b2Body* other = SpritePhysics::Body(*b);
    // Only sprite A's contact list is walked. Argument order does not change the result, but the
    // getters measure relative to sprite A.
    for (b2ContactEdge* edge = SpritePhysics::Body(*a)->GetContactList(); edge; edge = edge->next)
    {
        // A contact whose bounding boxes overlap but whose shapes do not touch is not counted as a
        // collision.
        if (edge->other != other || !edge->contact->IsTouching()) continue;
        SpritePhysics::LastContact(*a) = edge->contact;
        return 1;
    }
    return 0;
}

namespace
{

// The first point of the remembered sprite's stored contact, in physics units.
bool CollisionPoint(b2Vec2& point)
{
    cSprite* sprite = GetPhysicsState().collisionSprite;
    b2Contact* contact = sprite ? SpritePhysics::LastContact(*sprite) : nullptr;
    if (!contact) return false;
    b2WorldManifold manifold;
    // The manifold is computed from the bodies' current state when the getter is called, not from
    // their state during GetPhysicsCollision. Only its first point is used.
    contact->GetWorldManifold(&manifold);
    point = manifold.points[0];
    return true;
}

} // namespace

float Engine::GetPhysicsCollisionX()
{
    b2Vec2 point;
    if (!CollisionPoint(point)) return 0;
    // Gives the contact point relative to sprite A's position. For example, a contact at virtual x
    // 130 on a sprite at x 100 returns 30.
    return ToVirtualX(point.x) - GetPhysicsState().collisionSprite->GetX();
}

float Engine::GetPhysicsCollisionY()
{
    b2Vec2 point;
    if (!CollisionPoint(point)) return 0;
    return ToVirtualY(point.y) - GetPhysicsState().collisionSprite->GetY();
}

float Engine::GetPhysicsCollisionWorldX()
{
    b2Vec2 point;
    // Returns the same first point in world virtual units, or 0 when no contact is stored.
    return CollisionPoint(point) ? ToVirtualX(point.x) : 0;
}

float Engine::GetPhysicsCollisionWorldY()
{
    b2Vec2 point;
    return CollisionPoint(point) ? ToVirtualY(point.y) : 0;
}

} // namespace Orv
