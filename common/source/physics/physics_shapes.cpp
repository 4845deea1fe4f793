// Sprite collision shapes: boxes, circles and image-outline polygons, and how a shape change
// reaches the body's fixtures.
//
// Sections:
//   [hull]      the convex outline of an image's opaque pixels, reduced to the point limit
//   [make]      shapes of each type for a sprite as it stands
//   [replace]   putting a shape in place, with its fixture; the collision radius
//   [follow]    shapes that follow the sprite's scale and flips, and a clone's copies
#include "physics_sprite.h"

#include "common/source/images/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orv
{

namespace
{

//-----------------------------------------------------------------------------
// [hull]
//-----------------------------------------------------------------------------

float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b)
{
    // The z part of (a - o) × (b - o): positive when o, a, b turn counter-clockwise, zero when
    // collinear, negative when clockwise. For o (0,0), a (1,0), b (0,1) it gives 1·1 − 0·0 = 1.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise convex hull (monotone chain) without collinear points.
std::vector<b2Vec2> ConvexHull(std::vector<b2Vec2> points)
{
    // Monotone chain needs the points ordered by x, then by y. NaN coordinates would break this
    // ordering, which is why SafePolygon rejects them before calling here.
    std::sort(points.begin(), points.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Exact duplicates are dropped so the size test and the turn tests see distinct points.
    // ImageHull emits many duplicates, because rows with the same span share their corner points.
    points.erase(std::unique(points.begin(), points.end(),
                             [](const b2Vec2& a, const b2Vec2& b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    // Fewer than three distinct points come back as they stand, possibly empty, so callers must
    // check the size.
    if (points.size() < 3) return points;
    // Both chains together hold at most 2n points, so the buffer never needs to grow.
    std::vector<b2Vec2> hull(points.size() * 2);
    size_t k = 0;
    // Lower chain: a point is popped while the last turn is not strictly left, and "<= 0" is what
    // also drops collinear points.
    for (const b2Vec2& p : points)
    {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) k--;
        hull[k++] = p;
    }
    // Upper chain, walked back from the second-to-last sorted point (the loop's first i is n − 2).
    // Setting lower = k + 1 keeps the finished lower chain from being popped.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;)
    {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) k--;
        hull[k++] = points[i];
    }
    // The upper chain ends by pushing the first point again, and that duplicate is cut. For the
    // unit square's corners the result is (0,0), (1,0), (1,1), (0,1), counter-clockwise.
    hull.resize(k - 1);
    return hull;
}

// Drops the point whose triangle with its neighbours is smallest until the limit holds: the
// outline loses the least area at each step.
void ReduceHull(std::vector<b2Vec2>& hull, size_t limit)
{
    // The loop stops at three points, so a limit below 3 still leaves a triangle.
    while (hull.size() > limit && hull.size() > 3)
    {
        size_t n = hull.size(), best = 0;
        float bestArea = 0;
        for (size_t i = 0; i < n; i++)
        {
            // This is twice the triangle's area; only its order matters. Neighbours wrap around,
            // so point 0 is paired with point n − 1.
            float area = std::fabs(Cross(hull[(i + n - 1) % n], hull[i], hull[(i + 1) % n]));
            // The strict "<" keeps the earliest index among equal areas.
            if (i == 0 || area < bestArea)
            {
                best = i;
                bestArea = area;
            }
        }
        // One point goes per pass, and the next pass rescans everything because the removed
        // point's neighbours now form new triangles.
        hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(best));
    }
}

// The outline in pixel corners of the rectangle: the first and last opaque pixel of each row
// hold every point of the hull, so only they are collected.
std::vector<b2Vec2> ImageHull(cImage& image, int left, int top, int width, int height, size_t limit)
{
    std::vector<b2Vec2> points;
    for (int y = 0; y < height; y++)
    {
        // first and last are relative to left, and stay −1 while the row has no opaque pixel.
        int first = -1, last = -1;
        for (int x = 0; x < width; x++)
        {
            if (!image.GetAlphaMaskBit(left + x, top + y)) continue;
            if (first < 0) first = x;
            last = x;
        }
        // A transparent row adds nothing, so a fully transparent rectangle gives an empty hull.
        if (first < 0) continue;
        float y0 = static_cast<float>(y), y1 = static_cast<float>(y + 1);
        // Pixel x covers [x, x+1), so the span's right edge is last + 1. A row at y = 2, opaque
        // from x 3 to 5, adds (3,2), (3,3), (6,2) and (6,3).
        points.emplace_back(static_cast<float>(first), y0);
        points.emplace_back(static_cast<float>(first), y1);
        points.emplace_back(static_cast<float>(last + 1), y0);
        points.emplace_back(static_cast<float>(last + 1), y1);
    }
    std::vector<b2Vec2> hull = ConvexHull(std::move(points));
    ReduceHull(hull, limit);
    return hull;
}

// Shoelace sum: positive for a counter-clockwise outline and negative for clockwise. The unit
// square (0,0), (1,0), (1,1), (0,1) gives 1. count must be non-zero once the loop runs, because of
// the modulo.
float PolygonArea(const b2Vec2* points, int count)
{
    float area = 0;
    for (int i = 0; i < count; i++)
    {
        const b2Vec2& a = points[i];
        const b2Vec2& b = points[(i + 1) % count];
        area += a.x * b.y - a.y * b.x;
    }
    return 0.5f * area;
}

// The points as a polygon the library will take: their hull reduced to its point limit, or
// nothing when it would weld points (closer than half a linear slop) or find no area.
bool SafePolygon(std::vector<b2Vec2>& points)
{
    // Any infinite or NaN coordinate refuses the whole set, before the sort in ConvexHull sees it.
    for (const b2Vec2& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    std::vector<b2Vec2> hull = ConvexHull(points);
    ReduceHull(hull, static_cast<size_t>(b2_maxPolygonVertices));
    if (hull.size() < 3) return false;
    for (size_t i = 0; i < hull.size(); i++)
        if ((hull[i] - hull[(i + 1) % hull.size()]).LengthSquared() < b2_linearSlop * b2_linearSlop) return false;
    if (std::fabs(PolygonArea(hull.data(), static_cast<int>(hull.size()))) < 1e-5f) return false;
    // points is replaced only on success; after a refusal it still holds the input.
    points = std::move(hull);
    return true;
}

} // namespace

//-----------------------------------------------------------------------------
// [make]
//-----------------------------------------------------------------------------

b2PolygonShape* MakePolygonShape(std::vector<b2Vec2> points)
{
    // Returns null when the points are refused. Otherwise the new shape belongs to the caller, for
    // example to pass to ReplaceShape, which later deletes it.
    if (!SafePolygon(points)) return nullptr;
    b2PolygonShape* polygon = new b2PolygonShape;
    polygon->Set(points.data(), static_cast<int32>(points.size()));
    return polygon;
}

float SafeDensity(const b2Shape& shape, float density)
{
    // Written as !(density > 0) so that NaN, zero and negative densities all become 0.
    if (!(density > 0)) return 0;
    // Only polygons are checked for area; circles and any other type keep the density as given.
    if (shape.GetType() == b2Shape::e_polygon)
    {
        const b2PolygonShape& polygon = static_cast<const b2PolygonShape&>(shape);
        // The library's mass computation refuses a polygon without area.
        if (std::fabs(PolygonArea(polygon.m_vertices, polygon.m_count)) <= 1e-6f) return 0;
    }
    return density;
}

b2Shape* SpritePhysics::MakeShape(const cSprite& sprite, int type)
{
    // k turns pixels into physics units. The vertical axis is additionally divided by s, here and
    // in every shape below.
    const float k = GetPhysicsState().scale, s = PhysicsStretch();
    const float width = sprite.GetWidth(), height = sprite.GetHeight();
    const float offsetX = sprite.GetOffsetX(), offsetY = sprite.GetOffsetY();
    // A box over the whole sprite, centred relative to the offset point. With width 40, height 20,
    // offset (20,10), k 0.1 and s 1, the half extents are 2 and 1 and the centre is (0,0).
    auto box = [&]() -> b2Shape*
    {
        b2PolygonShape* polygon = new b2PolygonShape;
        polygon->SetAsBox(width / 2 * k, height / 2 / s * k,
                          b2Vec2((width / 2 - offsetX) * k, (height / 2 - offsetY) / s * k), 0);
        return polygon;
    };
    if (type == kShapeBox) return box();
    // Any type other than box, circle or polygon makes no shape.
    if (type != kShapeCircle && type != kShapePolygon) return nullptr;

    // The outline of the image rectangle the sprite shows, in that rectangle's pixels.
    std::vector<b2Vec2> hull;
    float rectWidth = 0, rectHeight = 0;
    cImage* image = sprite.GetImage();
    // A shown frame with an image uses its own rectangle of that image; otherwise the sprite's
    // whole image is used. With no image at all, the hull stays empty.
    if (const SpriteFrame* shown = sprite.GetShownFrame(); shown && shown->image)
    {
        const SpriteFrame& frame = *shown;
        image = frame.image;
        // The frame's u/v start is turned into pixels. With U1 0, U2 1, width 256 and frame u1
        // 0.25, left is 64. A zero or reversed span falls back to 0.
        float spanU = image->GetU2() - image->GetU1(), spanV = image->GetV2() - image->GetV1();
        int left = spanU > 0 ? static_cast<int>(std::lround((frame.u1 - image->GetU1()) / spanU *
                                                            static_cast<float>(image->GetWidth())))
                             : 0;
        int top = spanV > 0 ? static_cast<int>(std::lround((frame.v1 - image->GetV1()) / spanV *
                                                           static_cast<float>(image->GetHeight())))
                            : 0;
        rectWidth = static_cast<float>(frame.width);
        rectHeight = static_cast<float>(frame.height);
        // At most 64 points are kept here; the configured polygon limit is applied later.
        hull = ImageHull(*image, left, top, frame.width, frame.height, 64);
    }
    else if (image)
    {
        rectWidth = static_cast<float>(image->GetWidth());
        rectHeight = static_cast<float>(image->GetHeight());
        hull = ImageHull(*image, 0, 0, image->GetWidth(), image->GetHeight(), 64);
    }

    // Into physics units about the offset point, mirrored by the flips.
    const bool flipH = sprite.HasFlag(cSprite::kFlipH), flipV = sprite.HasFlag(cSprite::kFlipV);
    std::vector<b2Vec2> points;
    points.reserve(hull.size());
    for (const b2Vec2& p : hull)
    {
        // Rectangle pixels are stretched to the sprite's size. A rectangle 32 wide shown 64 wide
        // maps x 16 to 32.
        float x = p.x * width / rectWidth, y = p.y * height / rectHeight;
        if (flipH) x = width - x;
        if (flipV) y = height - y;
        points.emplace_back((x - offsetX) * k, (y - offsetY) / s * k);
    }
    // One flip turns the outline clockwise, so reading it backwards restores counter-clockwise
    // order. Two flips are a half turn and keep the winding.
    if (flipH != flipV) std::reverse(points.begin(), points.end());

    // The circle is centred on the offset point and reaches the farthest hull point, or the
    // farthest sprite corner when there is no hull.
    if (type == kShapeCircle)
    {
        float radius = 0;
        if (points.empty())
        {
            const float xs[2] = {-offsetX, width - offsetX}, ys[2] = {-offsetY, height - offsetY};
            for (float x : xs)
                for (float y : ys) radius = std::max(radius, b2Vec2(x * k, y / s * k).Length());
        }
        for (const b2Vec2& p : points) radius = std::max(radius, p.Length());
        b2CircleShape* circle = new b2CircleShape;
        circle->m_p.SetZero();
        circle->m_radius = radius;
        return circle;
    }

    // The configured limit is capped at what the library accepts.
    size_t limit =
        static_cast<size_t>(std::min(GetPhysicsState().maxPolygonPoints, static_cast<int>(b2_maxPolygonVertices)));
    ReduceHull(points, limit);
    // Falls back to the box when the hull has fewer than three points (no image, or fully
    // transparent), or when a limit below 3 leaves a triangle that is still over the limit.
    if (points.size() < 3 || points.size() > limit) return box();
    b2Shape* polygon = MakePolygonShape(std::move(points));
    // Also falls back to the box when SafePolygon refuses the points.
    return polygon ? polygon : box();
}

void SpritePhysics::EnsureMainShape(cSprite& sprite)
{
    // Does nothing when a main shape exists. kShapeNone falls back to a box.
    if (MainShape(sprite)) return;
    const int type = ShapeType(sprite) == kShapeNone ? kShapeBox : ShapeType(sprite);
    SetShapeKind(sprite, type, false);
    ReplaceShape(sprite, 0, MakeShape(sprite, type));
}

void SpritePhysics::SetMainShapeType(cSprite& sprite, int type)
{
    // Extra shapes are removed from the highest number down, so each removal leaves the remaining
    // numbers in place. A type MakeShape doesn't build leaves the sprite with no main shape.
    for (int index = ExtraShapeCount(sprite); index >= 1; index--) ReplaceShape(sprite, index, nullptr);
    SetShapeKind(sprite, type, false);
    ReplaceShape(sprite, 0, MakeShape(sprite, type));
}

//-----------------------------------------------------------------------------
// [replace]
//-----------------------------------------------------------------------------

b2Shape* SpritePhysics::Shape(const cSprite& sprite, int index)
{
    // Number 0 is the main shape and 1 to n are the extra shapes. Anything outside that range
    // gives null.
    const PhysicsRecord& record = View(sprite);
    if (index == 0) return record.shape;
    if (index < 1 || index > static_cast<int>(record.extraShapes.size())) return nullptr;
    return record.extraShapes[static_cast<size_t>(index - 1)];
}

b2Fixture* SpritePhysics::FixtureOf(const cSprite& sprite, int index)
{
    const b2Shape* shape = Shape(sprite, index);
    b2Body* body = Body(sprite);
    if (!body || !shape) return nullptr;
    // A fixture is matched by the shape address that DefaultFixtureDef stored in its user data.
    // This is a linear walk over the body's fixtures.
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        if (fixture->GetUserData().pointer == reinterpret_cast<uintptr_t>(shape)) return fixture;
    return nullptr;
}

b2Filter SpritePhysics::Filter(const cSprite& sprite)
{
    b2Filter filter;
    // The bits and the group are narrowed to 16 bits, so higher bits are lost.
    filter.categoryBits = static_cast<uint16>(CategoryBits(sprite));
    filter.maskBits = static_cast<uint16>(CollideBits(sprite));
    filter.groupIndex = static_cast<int16>(Group(sprite));
    return filter;
}

// These friction, restitution and sensor values apply only when the body has no fixture to copy
// them from.
b2FixtureDef DefaultFixtureDef(const cSprite& sprite, const b2Shape* shape)
{
    b2FixtureDef def;
    def.shape = shape;
    def.friction = 0.3f;
    def.restitution = 0.1f;
    def.density = shape ? SafeDensity(*shape, 1.0f) : 1.0f;
    def.isSensor = false;
    def.filter = SpritePhysics::Filter(sprite);
    def.userData.pointer = reinterpret_cast<uintptr_t>(shape);
    return def;
}

void SpritePhysics::ReplaceShape(cSprite& sprite, int index, b2Shape* shape)
{
    // Both the old shape and (at 301) its fixture are found before the record changes, because
    // FixtureOf looks up through Shape.
    b2Shape* old = Shape(sprite, index);
    if (b2Body* body = Body(sprite))
    {
        b2Fixture* oldFixture = FixtureOf(sprite, index);
        if (shape)
        {
            b2FixtureDef def = DefaultFixtureDef(sprite, shape);
            // A new shape takes its material, sensor flag and filter from the fixture it replaces,
            // or else from the body's first fixture.
            const b2Fixture* model = oldFixture ? oldFixture : body->GetFixtureList();
            if (model)
            {
                def.friction = model->GetFriction();
                def.restitution = model->GetRestitution();
                def.density = SafeDensity(*shape, model->GetDensity());
                def.isSensor = model->IsSensor();
                def.filter = model->GetFilterData();
            }
            // The new fixture is created before the old one is destroyed, so the body is never
            // briefly left without it.
            body->CreateFixture(&def);
        }
        if (oldFixture)
        {
            ForgetContactWalks();
            // Destroying a fixture also destroys its contacts, which is why ForgetContactWalks
            // runs first.
            body->DestroyFixture(oldFixture);
        }
        // Runs once both fixture changes are done, so it sees the final set.
        CentreMassOnOrigin(*body);
    }

    // Null replacing null leaves the record untouched. A shape numbered past the end is appended,
    // and a null numbered past the end does nothing.
    if (shape || old)
    {
        PhysicsRecord& record = Record(sprite);
        std::vector<b2Shape*>& extra = record.extraShapes;
        const size_t count = extra.size();
        if (index == 0)
            record.shape = shape;
        else if (static_cast<size_t>(index) <= count && shape)
            extra[static_cast<size_t>(index - 1)] = shape;
        else if (static_cast<size_t>(index) <= count)
            extra.erase(extra.begin() + (index - 1)); // later shapes move down one number
        else if (shape)
            extra.push_back(shape);
    }
    // Deleted only after the record has stopped pointing at it.
    delete old;
    UpdateCollisionRadius(sprite);
}

void SpritePhysics::ClearShapes(cSprite& sprite)
{
    // Extra shapes go first, highest number first, and then the main shape; each step also removes
    // its fixture.
    for (int index = ExtraShapeCount(sprite); index >= 1; index--) ReplaceShape(sprite, index, nullptr);
    ReplaceShape(sprite, 0, nullptr);
}

void SpritePhysics::UpdateCollisionRadius(cSprite& sprite)
{
    float radius = 0;
    bool any = false;
    // The radius reaches each shape's farthest point from the body origin, plus its skin. A circle
    // centred at (3,4) with radius 1 gives 6.
    for (int index = 0; index <= ExtraShapeCount(sprite); index++)
    {
        const b2Shape* shape = Shape(sprite, index);
        if (!shape) continue;
        // A shape of any other type counts as present but adds no distance.
        any = true;
        if (shape->GetType() == b2Shape::e_circle)
        {
            const b2CircleShape* circle = static_cast<const b2CircleShape*>(shape);
            radius = std::max(radius, circle->m_p.Length() + circle->m_radius);
        }
        else if (shape->GetType() == b2Shape::e_polygon)
        {
            const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
            for (int i = 0; i < polygon->m_count; i++)
                radius = std::max(radius, polygon->m_vertices[i].Length() + polygon->m_radius);
        }
    }
    if (!any)
    {
        // The farthest corner, for the shapeless point test.
        const float k = GetPhysicsState().scale, s = PhysicsStretch();
        const float offsetX = sprite.GetOffsetX(), offsetY = sprite.GetOffsetY();
        // With width 40, offset 10 and k 0.1, dx is max(10, 30) · 0.1 = 3. With height 20, offset
        // 0 and s 1, dy is 2, so the radius is √13.
        float dx = std::max(std::fabs(offsetX), std::fabs(sprite.GetWidth() - offsetX)) * k;
        float dy = std::max(std::fabs(offsetY), std::fabs(sprite.GetHeight() - offsetY)) / s * k;
        radius = std::sqrt(dx * dx + dy * dy);
    }
    // The radius is stored only when the sprite already has a record.
    if (PhysicsRecord* record = Find(sprite)) record->collisionRadius = radius;
}

//-----------------------------------------------------------------------------
// [follow]
//-----------------------------------------------------------------------------

namespace
{

b2Shape* CopyShape(const b2Shape& shape)
{
    // Only circles and polygons are copied; other types give null, and ChangeEveryShape then
    // leaves that shape alone.
    if (shape.GetType() == b2Shape::e_circle) return new b2CircleShape(static_cast<const b2CircleShape&>(shape));
    if (shape.GetType() == b2Shape::e_polygon) return new b2PolygonShape(static_cast<const b2PolygonShape&>(shape));
    return nullptr;
}

// Every shape of the sprite replaced by a changed copy, its fixture with it.
template <typename Change> void ChangeEveryShape(cSprite& sprite, Change change)
{
    for (int index = 0; index <= SpritePhysics::ExtraShapeCount(sprite); index++)
    {
        const b2Shape* shape = SpritePhysics::Shape(sprite, index);
        if (!shape) continue;
        // The change is made to a copy; ReplaceShape then swaps in the copy with a new fixture and
        // deletes the original.
        b2Shape* changed = CopyShape(*shape);
        if (!changed) continue;
        change(*changed);
        SpritePhysics::ReplaceShape(sprite, index, changed);
    }
}

} // namespace

void SpritePhysics::ScaleShapes(cSprite& sprite, float x, float y, float radius)
{
    // The circle's radius takes its own factor, separate from the x and y scales of its centre.
    if (!HasShapes(sprite)) return;
    // The vertices and normals are set directly rather than through the library's polygon
    // builder: a polygon scaled far down would be welded to nothing there, and refused.
    ChangeEveryShape(sprite,
                     [=](b2Shape& shape)
                     {
                         if (shape.GetType() == b2Shape::e_circle)
                         {
                             b2CircleShape& circle = static_cast<b2CircleShape&>(shape);
                             circle.m_p.Set(circle.m_p.x * x, circle.m_p.y * y);
                             circle.m_radius *= radius;
                             return;
                         }
                         b2PolygonShape& polygon = static_cast<b2PolygonShape&>(shape);
                         for (int i = 0; i < polygon.m_count; i++)
                         {
                             polygon.m_vertices[i].Set(polygon.m_vertices[i].x * x, polygon.m_vertices[i].y * y);
                             // A normal stretches the other way from the edge it stands on.
                             b2Vec2& normal = polygon.m_normals[i];
                             // Normals follow the inverse scale, and swapping the factors is
                             // proportional to it. With x 2 and y 1, the normal (1,1)/√2 becomes
                             // (1,2), then normalised. The polygon's skin radius is left as it
                             // was.
                             normal.Set(normal.x * y, normal.y * x);
                             normal.Normalize();
                         }
                         polygon.m_centroid.Set(polygon.m_centroid.x * x, polygon.m_centroid.y * y);
                     });
    FollowOffsetPoint(sprite);
}

void SpritePhysics::MirrorShapes(cSprite& sprite, bool horizontal, bool vertical)
{
    // Nothing changes when neither axis is flipped. A circle's radius is unaffected by mirroring.
    if ((!horizontal && !vertical) || !HasShapes(sprite)) return;
    auto mirror = [=](const b2Vec2& p) { return b2Vec2(horizontal ? -p.x : p.x, vertical ? -p.y : p.y); };
    ChangeEveryShape(sprite,
                     [&](b2Shape& shape)
                     {
                         if (shape.GetType() == b2Shape::e_circle)
                         {
                             b2CircleShape& circle = static_cast<b2CircleShape&>(shape);
                             circle.m_p = mirror(circle.m_p);
                             return;
                         }
                         b2PolygonShape& polygon = static_cast<b2PolygonShape&>(shape);
                         // The copy is needed because vertices are rewritten in place while still
                         // being read.
                         const b2PolygonShape source = polygon;
                         const int n = source.m_count;
                         // One mirror turns the outline clockwise: reading it backwards keeps the
                         // winding the library needs. Edge i then lies on the source's edge
                         // n - 2 - i, walked the other way.
                         const bool reverse = horizontal != vertical;
                         for (int i = 0; i < n; i++)
                         {
                             int vertex = reverse ? n - 1 - i : i;
                             // For n 4 reversed, new vertex 0 is source vertex 3 and new normal 0
                             // is source normal 2. Edge 2 runs from v2 to v3, the reverse of new
                             // edge 0.
                             int edge = reverse ? (2 * n - 2 - i) % n : i;
                             polygon.m_vertices[i] = mirror(source.m_vertices[vertex]);
                             polygon.m_normals[i] = mirror(source.m_normals[edge]);
                         }
                         polygon.m_centroid = mirror(source.m_centroid);
                     });
}

void SpritePhysics::Copy(cSprite& copy, const cSprite& source)
{
    // Clearing the copy also removes any fixtures it had. The shapes copied below go into the
    // record only, with no fixtures.
    ClearShapes(copy);
    PhysicsRecord& record = Record(copy); // first: making it may move the source's record
    // The source must have a record, since Find's result is dereferenced without a check.
    const PhysicsRecord& from = *Find(source);
    if (from.shape) record.shape = CopyShape(*from.shape);
    for (const b2Shape* shape : from.extraShapes)
        if (b2Shape* copied = shape ? CopyShape(*shape) : nullptr) record.extraShapes.push_back(copied);
    record.shapeType = from.shapeType;
    record.explicitShape = from.explicitShape;
    record.collisionRadius = from.collisionRadius;
    record.group = from.group;
    record.categoryBits = from.categoryBits;
    record.collideBits = from.collideBits;
    // With shapes, the radius is recomputed from the copies; without, the source's stored radius
    // stays.
    if (record.HasShapes()) UpdateCollisionRadius(copy);
}

} // namespace Orv
