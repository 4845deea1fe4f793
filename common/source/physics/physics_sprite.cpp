// A sprite's physics record and body: the records' arrays, the body's creation and destruction,
// the centre of mass, the write-back of bodies to their sprites, and the hooks through which
// sprite operations reach the body (moves, reshapes, deletion).
#include "physics_sprite.h"

#include "common/source/base/error_report.h"
#include "common/source/base/prefetch.h"

#include <cmath>

namespace Orv
{

PhysicsRecord& SpritePhysics::Record(cSprite& sprite)
{
    if (PhysicsRecord* record = Find(sprite)) return *record;
    PhysicsFamilyState& physics = GetPhysicsState();
    physics.links.push_back({&sprite, nullptr});
    sprite.SetPhysicsHandle(static_cast<uint32_t>(physics.links.size()));
    return physics.records.emplace_back();
}

void SpritePhysics::DropRecord(cSprite& sprite)
{
    const uint32_t handle = sprite.GetPhysicsHandle();
    if (!handle) return;
    // The last record takes the place of the one that goes, so the arrays stay dense.
    std::vector<PhysicsBodyLink>& links = GetPhysicsState().links;
    std::vector<PhysicsRecord>& records = GetPhysicsState().records;
    if (handle != links.size())
    {
        links[handle - 1] = links.back();
        records[handle - 1] = std::move(records.back());
        links[handle - 1].sprite->SetPhysicsHandle(handle);
    }
    links.pop_back();
    records.pop_back();
    sprite.SetPhysicsHandle(0);
}

b2Transform SpritePhysics::Transform(const cSprite& sprite)
{
    b2Transform transform;
    transform.Set(ToPhysics(sprite.GetX(), sprite.GetY()), sprite.GetAngle());
    return transform;
}

b2DistanceOutput& SpritePhysics::LastDistance(cSprite& sprite)
{
    PhysicsRecord& record = Record(sprite);
    if (!record.lastDistance) record.lastDistance = std::make_unique<b2DistanceOutput>();
    return *record.lastDistance;
}

void SpritePhysics::CentreMassOnOrigin(b2Body& body)
{
    if (body.GetType() != b2_dynamicBody) return;
    // The fixtures' own mass data first, then the same mass and inertia about the origin.
    body.ResetMassData();
    b2MassData mass;
    body.GetMassData(&mass);
    mass.center.SetZero();
    body.SetMassData(&mass);
}

void SpritePhysics::CreateBody(cSprite& sprite, b2BodyType type)
{
    if (!GetPhysicsState().world) return;
    if (!std::isfinite(sprite.GetX()) || !std::isfinite(sprite.GetY()) || !std::isfinite(sprite.GetAngle()))
    {
        ReportErrorF("Failed to set sprite %u physics on, its position is not a number", sprite.GetID());
        return;
    }
    EnsureMainShape(sprite);
    b2BodyDef def;
    def.type = type;
    def.position = ToPhysics(sprite.GetX(), sprite.GetY());
    def.angle = sprite.GetAngle();
    def.enabled = true;
    def.awake = true;
    def.allowSleep = true;
    def.gravityScale = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&sprite);
    b2Body* body = GetPhysicsState().world->CreateBody(&def);
    Record(sprite);
    GetPhysicsState().links[sprite.GetPhysicsHandle() - 1].body = body;
    for (int index = 0; index <= ExtraShapeCount(sprite); index++)
    {
        const b2Shape* shape = Shape(sprite, index);
        if (!shape) continue;
        b2FixtureDef fixture = DefaultFixtureDef(sprite, shape);
        body->CreateFixture(&fixture);
    }
    CentreMassOnOrigin(*body);
}

void SpritePhysics::DestroyBody(cSprite& sprite)
{
    PhysicsFamilyState& physics = GetPhysicsState();
    b2Body* body = Body(sprite);
    if (!body) return;
    ForgetContactWalks();
    PhysicsRecord& record = *Find(sprite);
    record.contactCursor = nullptr;
    record.lastContact = nullptr;
    ForgetGearsOfBody(body);
    if (physics.world) physics.world->DestroyBody(body);
    physics.links[sprite.GetPhysicsHandle() - 1].body = nullptr;
}

namespace
{

// ToVirtualX and ToVirtualY, with the scale and stretch read once for a whole walk. The body's
// rotation already holds the cosine and sine the corners need.
inline void TakeBodyPlacement(cSprite& sprite, const b2Body& body, float scale, float stretch)
{
    const b2Transform& transform = body.GetTransform();
    sprite.TakeBodyPlacement(transform.p.x / scale, transform.p.y * stretch / scale, body.GetAngle(), transform.q.c,
                             transform.q.s);
}

} // namespace

void SpritePhysics::WriteBackBodies()
{
    PhysicsFamilyState& physics = GetPhysicsState();
    // A contact found by the last collision query is gone once the sprite moves. Only the sprite
    // of that query holds one.
    if (cSprite* sprite = physics.collisionSprite; sprite && sprite->HasFlag(cSprite::kActive) && Body(*sprite))
        Find(*sprite)->lastContact = nullptr;

    // The sprites are far apart in memory and the bodies were just stepped: asking for the lines
    // of a sprite and a body some links ahead keeps the walk from waiting on each.
    constexpr size_t kAhead = 16;
    const float scale = physics.scale, stretch = PhysicsStretch();
    const PhysicsBodyLink* links = physics.links.data();
    const size_t count = physics.links.size();
    for (size_t i = 0; i < count; i++)
    {
        if (i + kAhead < count)
        {
            PrefetchToWrite(links[i + kAhead].sprite);
            // The transform and the angle lie in the body's first 64 bytes, which need not
            // start a cache line.
            const char* body = reinterpret_cast<const char*>(links[i + kAhead].body);
            PrefetchToRead(body);
            PrefetchToRead(body + 63);
        }
        const PhysicsBodyLink& link = links[i];
        if (link.body && link.sprite->HasFlag(cSprite::kActive))
            TakeBodyPlacement(*link.sprite, *link.body, scale, stretch);
    }
}

void SpritePhysics::WriteBack(cSprite& sprite)
{
    b2Body* body = Body(sprite);
    if (!body) return;
    TakeBodyPlacement(sprite, *body, GetPhysicsState().scale, PhysicsStretch());
    Find(sprite)->lastContact = nullptr;
}

void SpritePhysics::Moved(cSprite& sprite, bool angleChanged)
{
    b2Body* body = Body(sprite);
    if (!body) return;
    if (!std::isfinite(sprite.GetX()) || !std::isfinite(sprite.GetY()) || !std::isfinite(sprite.GetAngle()))
    {
        // The world cannot hold such a place; the body stays where it was.
        ReportErrorF("Failed to move the physics body of sprite %u, its position is not a number", sprite.GetID());
        return;
    }
    ForgetContactWalks();
    Find(sprite)->contactCursor = nullptr;
    bool enabled = body->IsEnabled();
    body->SetEnabled(false);
    body->SetTransform(ToPhysics(sprite.GetX(), sprite.GetY()), sprite.GetAngle());
    body->SetLinearVelocity(b2Vec2(0, 0));
    if (angleChanged) body->SetAngularVelocity(0);
    if (enabled) body->SetEnabled(true);
    body->SetAwake(true);
}

void SpritePhysics::Reshape(cSprite& sprite)
{
    const PhysicsRecord& record = View(sprite);
    if (!record.HasShapes()) return;
    if (record.shape && !record.explicitShape && record.shapeType != kShapeNone)
        ReplaceShape(sprite, 0, MakeShape(sprite, record.shapeType));
    else
        UpdateCollisionRadius(sprite);
    FollowOffsetPoint(sprite);
}

void SpritePhysics::FollowOffsetPoint(cSprite& sprite)
{
    // A size change with the corner kept moves the offset point, and the body with it.
    b2Body* body = Body(sprite);
    if (!body || !std::isfinite(sprite.GetX()) || !std::isfinite(sprite.GetY())) return;
    b2Vec2 place = ToPhysics(sprite.GetX(), sprite.GetY());
    if (place.x != body->GetPosition().x || place.y != body->GetPosition().y)
    {
        ForgetContactWalks();
        body->SetTransform(place, body->GetAngle());
        body->SetAwake(true);
    }
}

void SpritePhysics::Release(cSprite& sprite)
{
    PhysicsFamilyState& physics = GetPhysicsState();
    if (physics.contactSprite == &sprite) physics.contactSprite = nullptr;
    if (physics.distanceSprite == &sprite) physics.distanceSprite = nullptr;
    if (physics.collisionSprite == &sprite) physics.collisionSprite = nullptr;
    DestroyBody(sprite);
    ClearShapes(sprite);
    DropRecord(sprite);
}

} // namespace Orv
