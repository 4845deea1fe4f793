// The sprite shape facade: shapes by type, shapes by coordinates (about the offset point, in
// virtual units), extra shapes.
#include "common/source/base/error_report.h"
#include "physics_sprite.h"
#include <brightloom/engine.h>

#include <cmath>

namespace Orv
{

namespace
{

// Turns the facade calls on a sprite's collision shapes into changes to its physics shapes. Shape
// numbers are 1-based: 1 is the main shape and 2 onward are extra shapes. Box and circle calls
// build a library shape at once and hand it to PlaceShape. Polygon calls arrive one point per call
// and are gathered in the shared physics state until the last point completes the outline. Each
// public method first finds the sprite, and reports an error instead of acting when the sprite,
// the shape number or a value cannot be used.
constexpr float kDegreesToRadians = 0.017453292f;

// Facade shape types (0 none, 1 circle, 2 box, 3 polygon) to the sprite's own; -1 for others.
int InternalShapeType(int type)
{
    // Indexed by the facade number, so facade 2 gives kShapeBox; the range check keeps negatives
    // and values above 3 from reading outside the table.
    static constexpr int kTypes[4] = {kShapeNone, kShapeCircle, kShapeBox, kShapePolygon};
    return (type >= 0 && type <= 3) ? kTypes[type] : -1;
}

// The sprite whose 1-based shape number exists, or null after the message.
cSprite* FindShapeSprite(uint32_t id, int shape)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return nullptr;
    // Valid numbers run from 1 to one more than the extra count: with two extra shapes, 1 to 3
    // pass and 4 fails. Shape 0 and -1 also fail here, so callers using those look the sprite up
    // with FindSpriteOrReport instead.
    if (shape < 1 || shape > SpritePhysics::ExtraShapeCount(*sprite) + 1)
    {
        ReportErrorF("Cannot set the shape, shapeID %d does not exist", shape);
        return nullptr;
    }
    return sprite;
}

// Puts a shape given by coordinates in place: shape 0 is the plain form (main shape, extra
// shapes dropped), -1 adds an extra shape, n replaces shape n.
void PlaceShape(cSprite& sprite, int shape, b2Shape* made, int type)
{
    // For the plain form, ReplaceShape gets null for each extra index from the highest down to 1,
    // and the new shape then goes in as shape 1.
    if (shape == 0)
    {
        for (int index = SpritePhysics::ExtraShapeCount(sprite); index >= 1; index--)
            SpritePhysics::ReplaceShape(sprite, index, nullptr);
        shape = 1;
    }
    // Only placing the main shape calls SetShapeKind; placing an extra shape leaves it alone.
    if (shape == 1) SpritePhysics::SetShapeKind(sprite, type, true);
    // Index 0 is the main shape and index k the k-th extra, so shape n maps to n - 1, and an added
    // shape (-1) goes one past the last extra: with two extras it lands at index 3, later counted
    // as shape 4.
    int index = shape < 0 ? SpritePhysics::ExtraShapeCount(sprite) + 1 : shape - 1;
    SpritePhysics::ReplaceShape(sprite, index, made);
}

// Builds a rotated rectangle from two opposite corners given in either order, or returns null
// after a message for non-finite input or a box too small for MakePolygonShape. Sorting per axis
// first means (10, 0) and (2, 4) give x 2 to 10 and y 0 to 4; the angle in degrees turns the four
// corners about the box centre.
b2Shape* MakeBox(uint32_t id, float x1, float y1, float x2, float y2, float degrees)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) || !std::isfinite(degrees))
    {
        ReportErrorF("Failed to set box shape for sprite %u, a value is not a number", id);
        return nullptr;
    }
    b2Vec2 a = ToPhysics(std::fmin(x1, x2), std::fmin(y1, y2)), b = ToPhysics(std::fmax(x1, x2), std::fmax(y1, y2));
    b2Vec2 centre = 0.5f * (a + b), half = 0.5f * (b - a);
    b2Rot rotation(degrees * kDegreesToRadians);
    std::vector<b2Vec2> corners;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) corners.push_back(centre + b2Mul(rotation, b2Vec2(sx * half.x, sy * half.y)));
    b2PolygonShape* polygon = MakePolygonShape(std::move(corners));
    if (!polygon) ReportErrorF("Failed to set box shape for sprite %u, the box is too small", id);
    return polygon;
}

// The test !(radius > 0) also refuses a not-a-number radius; the radius is scaled with the x
// conversion only, and the new shape is returned to the caller to place.
b2Shape* MakeCircle(uint32_t id, float x, float y, float radius)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !(radius > 0) || !std::isfinite(radius))
    {
        ReportErrorF("Failed to set circle shape for sprite %u, the radius must be greater than 0", id);
        return nullptr;
    }
    b2CircleShape* circle = new b2CircleShape;
    circle->m_p = ToPhysics(x, y);
    circle->m_radius = ToPhysicsX(radius);
    return circle;
}

// Collects one point of a polygon given point by point; the last point builds the shape.
void PolygonPoint(uint32_t id, int points, int index, float x, float y, int shape)
{
    PhysicsFamilyState& physics = GetPhysicsState();
    // Shape 0 (plain form) and -1 (add) need only the sprite; a positive shape number must already
    // exist on it.
    cSprite* sprite = shape > 0 ? FindShapeSprite(id, shape) : FindSpriteOrReport(id);
    if (!sprite) return;
    // These checks run before the pending points are touched, so a refused call leaves an outline
    // in progress as it was.
    if (points < 3 || points > 12)
    {
        ReportErrorF("Failed to set polygon shape for sprite %u, it needs 3 to 12 points", id);
        return;
    }
    if (index < 0 || index >= points)
    {
        ReportErrorF("Failed to set polygon shape for sprite %u, point %d does not exist", id, index);
        return;
    }
    if (!std::isfinite(x) || !std::isfinite(y))
    {
        ReportErrorF("Failed to set polygon shape for sprite %u, a value is not a number", id);
        return;
    }
    std::vector<b2Vec2>& pending = physics.pendingPolygon;
    // A new outline starts at point 0 or whenever the sprite or shape number changes, dropping any
    // points gathered for another target.
    if (index == 0 || physics.pendingPolygonSprite != id || physics.pendingPolygonShape != shape)
    {
        pending.clear();
        physics.pendingPolygonSprite = id;
        physics.pendingPolygonShape = shape;
    }
    // Points must come as 0, 1, 2 and so on: with two points gathered only index 2 is accepted,
    // and a gap or repeat drops the whole outline so it must restart from 0.
    if (static_cast<int>(pending.size()) != index)
    {
        ReportErrorF("Failed to set polygon shape for sprite %u, points must be given in order from 0", id);
        pending.clear();
        return;
    }
    pending.push_back(ToPhysics(x, y));
    // Until index points - 1 arrives the point is only stored; with points = 4 the shape is built
    // on the call with index 3.
    if (index < points - 1) return;
    // The library holds at most 8 points: larger outlines keep their 8 most telling ones.
    b2PolygonShape* polygon = MakePolygonShape(std::move(pending));
    pending.clear();
    // With the sprite reset, a later point above index 0 for a non-zero sprite id starts an empty
    // outline and is refused as out of order.
    physics.pendingPolygonSprite = 0;
    if (!polygon)
    {
        ReportErrorF("Failed to set polygon shape for sprite %u, the points enclose no area", id);
        return;
    }
    PlaceShape(*sprite, shape, polygon, kShapePolygon);
}

} // namespace

// Maps the facade type and hands it to SetMainShapeType; an unknown type is reported and nothing
// changes.
void Engine::SetSpriteShape(uint32_t id, int type)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    int internal = InternalShapeType(type);
    if (internal < 0)
    {
        ReportErrorF("Unrecognised physics shape for sprite %u", id);
        return;
    }
    SpritePhysics::SetMainShapeType(*sprite, internal);
}

// The type is checked before the shape number, so a bad type is the error reported when both are
// wrong.
void Engine::SetSpriteShape(uint32_t id, int type, int shape)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    int internal = InternalShapeType(type);
    if (internal < 0)
    {
        ReportErrorF("Unrecognised physics shape for sprite %u", id);
        return;
    }
    if (!FindShapeSprite(id, shape)) return;
    if (shape == 1) SpritePhysics::SetShapeKind(*sprite, internal, false);
    SpritePhysics::ReplaceShape(*sprite, shape - 1, SpritePhysics::MakeShape(*sprite, internal));
}

int Engine::GetSpriteShape(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return 0;
    // Reverse of the facade mapping, indexed by the sprite's type number: 1 gives 2 and 2 gives 1,
    // 0 and 3 map to themselves, and any other value reads as 0.
    static constexpr int kFacade[4] = {0, 2, 1, 3};
    int type = SpritePhysics::ShapeType(*sprite);
    return (type >= 0 && type <= 3) ? kFacade[type] : 0;
}

int Engine::GetSpriteShapeNumber(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return 0;
    // The main shape counts only when present, so a sprite with no main shape and two extras
    // reports 2.
    return (SpritePhysics::MainShape(*sprite) ? 1 : 0) + SpritePhysics::ExtraShapeCount(*sprite);
}

void Engine::ClearSpriteShapes(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    SpritePhysics::ClearShapes(*sprite);
    SpritePhysics::SetShapeKind(*sprite, kShapeNone, false);
}

void Engine::SetSpriteShapeBox(uint32_t id, float x1, float y1, float x2, float y2, float angle)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    // Without a shape number the box becomes the plain form, dropping every extra shape.
    if (b2Shape* box = MakeBox(id, x1, y1, x2, y2, angle)) PlaceShape(*sprite, 0, box, kShapeBox);
}

void Engine::SetSpriteShapeBox(uint32_t id, float x1, float y1, float x2, float y2, float angle, int shape)
{
    cSprite* sprite = FindShapeSprite(id, shape);
    if (!sprite) return;
    // The shape must already exist; the box replaces it where it stands.
    if (b2Shape* box = MakeBox(id, x1, y1, x2, y2, angle)) PlaceShape(*sprite, shape, box, kShapeBox);
}

void Engine::AddSpriteShapeBox(uint32_t id, float x1, float y1, float x2, float y2, float angle)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    // -1 appends the box as a new extra shape, keeping the others.
    if (b2Shape* box = MakeBox(id, x1, y1, x2, y2, angle)) PlaceShape(*sprite, -1, box, kShapeBox);
}

void Engine::SetSpriteShapeCircle(uint32_t id, float x, float y, float radius)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    // The circles take the same three routes as the boxes: 0 here, the given number below, -1 for
    // adding.
    if (b2Shape* circle = MakeCircle(id, x, y, radius)) PlaceShape(*sprite, 0, circle, kShapeCircle);
}

void Engine::SetSpriteShapeCircle(uint32_t id, float x, float y, float radius, int shape)
{
    cSprite* sprite = FindShapeSprite(id, shape);
    if (!sprite) return;
    if (b2Shape* circle = MakeCircle(id, x, y, radius)) PlaceShape(*sprite, shape, circle, kShapeCircle);
}

void Engine::AddSpriteShapeCircle(uint32_t id, float x, float y, float radius)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    if (b2Shape* circle = MakeCircle(id, x, y, radius)) PlaceShape(*sprite, -1, circle, kShapeCircle);
}

void Engine::SetSpriteShapePolygon(uint32_t id, int points, int index, float x, float y)
{
    // Shape 0: the plain form is built once the last point arrives.
    PolygonPoint(id, points, index, x, y, 0);
}

void Engine::SetSpriteShapePolygon(uint32_t id, int points, int index, float x, float y, int shape)
{
    PolygonPoint(id, points, index, x, y, shape);
}

void Engine::AddSpriteShapePolygon(uint32_t id, int points, int index, float x, float y)
{
    // -1: the finished outline is added as an extra shape.
    PolygonPoint(id, points, index, x, y, -1);
}

} // namespace Orv
