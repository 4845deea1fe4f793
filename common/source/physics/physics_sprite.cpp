// A sprite's body: creation and destruction, the centre of mass, and the hooks through which
// sprite operations reach the body (write-back, moves, reshapes, deletion).
#include "physics_sprite.h"

#include "common/source/base/error_report.h"

#include <cmath>

namespace Orv
{

b2Transform SpritePhysics::Transform(const cSprite& sprite)
{
    b2Transform transform;
    transform.Set(ToPhysics(sprite.m_fX, sprite.m_fY), sprite.m_fAngle);
    return transform;
}

b2DistanceOutput& SpritePhysics::LastDistance(cSprite& sprite)
{
    if (!sprite.m_pLastDistance) sprite.m_pLastDistance = new b2DistanceOutput{};
    return *sprite.m_pLastDistance;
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
    if (!g_Physics.world) return;
    if (!std::isfinite(sprite.m_fX) || !std::isfinite(sprite.m_fY) || !std::isfinite(sprite.m_fAngle))
    {
        ReportErrorF("Failed to set sprite %u physics on, its position is not a number", sprite.m_iID);
        return;
    }
    EnsureMainShape(sprite);
    b2BodyDef def;
    def.type = type;
    def.position = ToPhysics(sprite.m_fX, sprite.m_fY);
    def.angle = sprite.m_fAngle;
    def.enabled = true;
    def.awake = true;
    def.allowSleep = true;
    def.gravityScale = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&sprite);
    b2Body* body = g_Physics.world->CreateBody(&def);
    sprite.m_pBody = body;
    for (int index = 0; index <= sprite.m_iShapeCount; index++)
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
    if (!sprite.m_pBody) return;
    ForgetContactWalks();
    sprite.m_pContactCursor = nullptr;
    sprite.m_pLastContact = nullptr;
    ForgetGearsOfBody(sprite.m_pBody);
    if (g_Physics.world) g_Physics.world->DestroyBody(sprite.m_pBody);
    sprite.m_pBody = nullptr;
}

void SpritePhysics::WriteBack(cSprite& sprite)
{
    // The body's rotation already holds the cosine and sine the corners need.
    const b2Transform& transform = sprite.m_pBody->GetTransform();
    sprite.m_fX = ToVirtualX(transform.p.x);
    sprite.m_fY = ToVirtualY(transform.p.y);
    sprite.m_fAngle = sprite.m_pBody->GetAngle();
    sprite.m_fCos = transform.q.c;
    sprite.m_fSin = transform.q.s;
    sprite.m_pLastContact = nullptr;
}

void SpritePhysics::Moved(cSprite& sprite, bool angleChanged)
{
    b2Body* body = sprite.m_pBody;
    if (!std::isfinite(sprite.m_fX) || !std::isfinite(sprite.m_fY) || !std::isfinite(sprite.m_fAngle))
    {
        // The world cannot hold such a place; the body stays where it was.
        ReportErrorF("Failed to move the physics body of sprite %u, its position is not a number", sprite.m_iID);
        return;
    }
    ForgetContactWalks();
    sprite.m_pContactCursor = nullptr;
    bool enabled = body->IsEnabled();
    body->SetEnabled(false);
    body->SetTransform(ToPhysics(sprite.m_fX, sprite.m_fY), sprite.m_fAngle);
    body->SetLinearVelocity(b2Vec2(0, 0));
    if (angleChanged) body->SetAngularVelocity(0);
    if (enabled) body->SetEnabled(true);
    body->SetAwake(true);
}

void SpritePhysics::Reshape(cSprite& sprite)
{
    if (sprite.m_pShape && !sprite.m_bExplicitShape && sprite.m_iShapeType != kShapeNone)
        ReplaceShape(sprite, 0, MakeShape(sprite, sprite.m_iShapeType));
    else
        UpdateCollisionRadius(sprite);
    FollowOffsetPoint(sprite);
}

void SpritePhysics::FollowOffsetPoint(cSprite& sprite)
{
    // A size change with the corner kept moves the offset point, and the body with it.
    b2Body* body = sprite.m_pBody;
    if (!body || !std::isfinite(sprite.m_fX) || !std::isfinite(sprite.m_fY)) return;
    b2Vec2 place = ToPhysics(sprite.m_fX, sprite.m_fY);
    if (place.x != body->GetPosition().x || place.y != body->GetPosition().y)
    {
        ForgetContactWalks();
        body->SetTransform(place, body->GetAngle());
        body->SetAwake(true);
    }
}

void SpritePhysics::Release(cSprite& sprite)
{
    if (g_Physics.contactSprite == &sprite) g_Physics.contactSprite = nullptr;
    if (g_Physics.distanceSprite == &sprite) g_Physics.distanceSprite = nullptr;
    if (g_Physics.collisionSprite == &sprite) g_Physics.collisionSprite = nullptr;
    DestroyBody(sprite);
    ClearShapes(sprite);
    delete sprite.m_pLastDistance;
    sprite.m_pLastDistance = nullptr;
}

} // namespace Orv
