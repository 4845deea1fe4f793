// The sprite facade: position, offset, angle, size, scale, depth and the coordinate helpers.
#include "common/source/base/error_report.h"
#include "common/source/base/saturate.h"
#include "common/source/images/image.h"
#include "sprite.h"
#include <brightloom/engine.h>

#include <cmath>

namespace Orv
{

namespace
{
// These are pi/180 and 180/pi held as floats, so converting a value and back can drift in the last
// bits.
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.295776f;

// A size, scale or offset that is not a number would reach the sprite's collision shapes and its
// body, where the physics library cannot hold it.
bool Numbers(uint32_t id, const char* word, float a, float b)
{
    // isfinite rejects infinities as well as NaN, even though the message only says "not a
    // number".
    if (std::isfinite(a) && std::isfinite(b)) return true;
    ReportErrorF("Failed to set sprite %u %s, the value is not a number", id, word);
    return false;
}

// A finite factor can still overflow the size it makes.
bool ScaleFits(const cSprite& sprite, float x, float y)
{
    if (!Numbers(sprite.GetID(), "scale", x, y)) return false;
    // The factor times the unscaled size must stay finite. With an unscaled width of 100, x = 1e37
    // gives 1e39, which is beyond float range, so it is rejected.
    if (std::isfinite(x * sprite.GetUnscaledWidth()) && std::isfinite(y * sprite.GetUnscaledHeight())) return true;
    ReportErrorF("Failed to set sprite %u scale, the value is too large", sprite.GetID());
    return false;
}
} // namespace

void Engine::SetSpritePosition(uint32_t id, float x, float y)
{
    // Position is not checked for finiteness, unlike size, offset and scale.
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetPosition(x, y);
}

void Engine::SetSpritePositionByOffset(uint32_t id, float x, float y)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetPositionByOffset(x, y);
}

void Engine::SetSpriteX(uint32_t id, float x)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetX(x);
}

void Engine::SetSpriteY(uint32_t id, float y)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetY(y);
}

float Engine::GetSpriteX(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // The stored X is the offset point, as GetSpriteXByOffset shows, so subtracting the offset
    // gives the corner. For example, X 100 with offset 16 reads as 84.
    return sprite ? sprite->GetX() - sprite->GetOffsetX() : 0.0f;
}

float Engine::GetSpriteY(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->GetY() - sprite->GetOffsetY() : 0.0f;
}

float Engine::GetSpriteXByOffset(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->GetX() : 0.0f;
}

float Engine::GetSpriteYByOffset(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->GetY() : 0.0f;
}

void Engine::SetSpriteOffset(uint32_t id, float x, float y)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // The finiteness check runs only once the sprite exists, so a missing id produces just the
    // missing-sprite report.
    if (sprite && Numbers(id, "offset", x, y)) sprite->SetOffset(x, y);
}

float Engine::GetSpriteOffsetX(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->GetOffsetX() : 0.0f;
}

float Engine::GetSpriteOffsetY(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->GetOffsetY() : 0.0f;
}

void Engine::SetSpriteAngle(uint32_t id, float degrees)
{
    // The angle is stored in radians: 90 degrees becomes about 1.5707963.
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetAngleRad(degrees * kRadiansPerDegree);
}

void Engine::SetSpriteAngleRad(uint32_t id, float radians)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetAngleRad(radians);
}

float Engine::GetSpriteAngle(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // This converts the stored radians back to degrees; float rounding can make the result differ
    // slightly from the value that was set.
    return sprite ? sprite->GetAngle() * kDegreesPerRadian : 0.0f;
}

float Engine::GetSpriteAngleRad(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->GetAngle() : 0.0f;
}

void Engine::SetSpriteSize(uint32_t id, float width, float height)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // NaN or infinite sizes are refused before they reach the sprite.
    if (sprite && Numbers(id, "size", width, height)) sprite->SetSize(width, height);
}

float Engine::GetSpriteWidth(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->GetWidth() : 0.0f;
}

float Engine::GetSpriteHeight(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->GetHeight() : 0.0f;
}

void Engine::SetSpriteScale(uint32_t id, float x, float y)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // ScaleFits checks both the factors and the sizes they would produce before anything changes.
    if (sprite && ScaleFits(*sprite, x, y)) sprite->SetScale(x, y);
}

void Engine::SetSpriteScaleByOffset(uint32_t id, float x, float y)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // This uses the same checks as SetSpriteScale, then scales through the sprite's own
    // SetScaleByOffset.
    if (sprite && ScaleFits(*sprite, x, y)) sprite->SetScaleByOffset(x, y);
}

float Engine::GetSpriteScaleX(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // Scale is derived rather than stored: a width of 64 over an unscaled width of 32 reads as 2.
    return sprite ? sprite->GetWidth() / sprite->GetUnscaledWidth() : 0.0f;
}

float Engine::GetSpriteScaleY(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->GetHeight() / sprite->GetUnscaledHeight() : 0.0f;
}

void Engine::SetSpriteDepth(uint32_t id, int depth)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetDepth(depth);
}

int Engine::GetSpriteDepth(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // A missing sprite reads as depth 0, the same as a real depth of 0.
    return sprite ? sprite->GetDepth() : 0;
}

float Engine::GetSpriteXFromWorld(uint32_t id, float x, float y)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // Both world coordinates are passed because the sprite's local axes can be rotated, mixing x
    // and y.
    return sprite ? sprite->LocalX(x, y) : 0.0f;
}

float Engine::GetSpriteYFromWorld(uint32_t id, float x, float y)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->LocalY(x, y) : 0.0f;
}

int Engine::GetSpritePixelFromX(uint32_t id, float x)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // Without an image there is no pixel grid, so the result is 0.
    if (!sprite || !sprite->GetImage()) return 0;
    // This scales by image pixels per sprite unit. With an image 256 wide and a sprite 128 wide, x
    // = 10 gives 20 pixels, which is then rounded and saturated into an int.
    float pixels = static_cast<float>(sprite->GetImage()->GetWidth()) * x / sprite->GetWidth();
    return SaturateToInt(std::round(pixels));
}

int Engine::GetSpritePixelFromY(uint32_t id, float y)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite || !sprite->GetImage()) return 0;
    float pixels = static_cast<float>(sprite->GetImage()->GetHeight()) * y / sprite->GetHeight();
    return SaturateToInt(std::round(pixels));
}

float Engine::GetSpriteXFromPixel(uint32_t id, int pixel)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite || !sprite->GetImage()) return 0.0f;
    // This is the inverse of GetSpritePixelFromX with no rounding: pixel 20 on the same sprite
    // gives 10.0.
    return static_cast<float>(pixel) * sprite->GetWidth() / static_cast<float>(sprite->GetImage()->GetWidth());
}

float Engine::GetSpriteYFromPixel(uint32_t id, int pixel)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite || !sprite->GetImage()) return 0.0f;
    // As in the X version, image height over sprite height sets the ratio, and the result is left
    // unrounded.
    return static_cast<float>(pixel) * sprite->GetHeight() / static_cast<float>(sprite->GetImage()->GetHeight());
}

} // namespace Orv
