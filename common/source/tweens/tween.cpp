// The tween classes: the interpolation curves and what each kind writes into its target.
#include "tween.h"

#include "common/source/sprites/sprite.h"

#include <cmath>

namespace Orv
{

namespace
{
// Pi and pi/2 in single precision, so the curves below work in floats throughout.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
// Multiplies an angle in degrees by this to get radians. TweenSprite::Apply uses it because angle
// records hold degrees while the sprite setter takes radians.
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;

// Maps a 0..255 colour channel onto 0..1, so 255 gives 1.0 and 128 gives about 0.502. Nothing is
// clamped here, so a bounce or overshoot that passes 255 arrives above 1.
float Channel(int32_t value) { return static_cast<float>(value) / 255.0f; }
} // namespace

// Any mode outside 0..8 falls through to linear. The mode numbers match the Engine::Tween*
// constants, and every case gives 0 at t = 0 and 1 at t = 1.
float TweenCurve(int mode, float t)
{
    switch (mode)
    {
    case 0:
        return t;
    case 1:
        // Smoothstep. For example, t = 0.25 gives 0.0625 * 2.5 = 0.15625.
        return t * t * (3.0f - 2.0f * t);
    case 2:
    {
        // Quartic ease in and out. Both halves give 0.5 at t = 0.5, so the curve is continuous
        // there.
        if (t < 0.5f) return 8.0f * t * t * t * t;
        float u = 1.0f - t;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case 3:
        return t * t;
    case 4:
        // Exponential ease in. At t = 0.5 it gives 0.5 / 16 = 0.03125.
        return t * std::pow(256.0f, t - 1.0f);
    case 5:
    {
        float u = 1.0f - t;
        return 1.0f - u * u;
    }
    case 6:
        // Exponential ease out. At t = 0.5 it gives 1 - (1/16) * 0.5 = 0.96875.
        return 1.0f - std::pow(256.0f, -t) * (1.0f - t);
    case 7:
        // (t - 1) is never positive, so this curve dips below 1 and never goes above it.
        return 1.0f + std::fabs(std::sin(2.5f * kPi * t - kHalfPi)) * std::pow(2.0f, -3.0f * t) * (t - 1.0f);
    case 8:
        // The sine term turns positive and carries the value past 1. At t = 1/3 it is about 1 +
        // 0.315 * 0.667 ≈ 1.21.
        return 1.0f + std::pow(2.0f, -5.0f * t) * (1.0f - t) * std::sin(3.0f * kPi * t - kHalfPi);
    default:
        return t;
    }
}

float TweenValue(float begin, float end, int mode, float t) { return begin + (end - begin) * TweenCurve(mode, t); }

int32_t TweenValue(int32_t begin, int32_t end, int mode, float t)
{
    // In floats, as the curve is, so a span of the whole integer range does not overflow; the
    // bounce and overshoot curves may still leave that range, so the result is held inside it.
    float a = static_cast<float>(begin), b = static_cast<float>(end);
    // std::nearbyint follows the current rounding mode, which by default rounds halves to even.
    float value = std::nearbyint(a + (b - a) * TweenCurve(mode, t));
    // The test is written as a negation so that a NaN result also lands on INT32_MIN.
    if (!(value > -2147483648.0f)) return INT32_MIN;
    // INT32_MAX is not exact as a float and rounds up to 2^31, so the test is >= that value.
    if (value >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// Only properties with a valid mode are written, in this fixed order. A later property sees the
// values an earlier one just set, so an offset position reads back the X or Y written above.
void TweenSprite::Apply(float time, void* target, int)
{
    cSprite* sprite = static_cast<cSprite*>(target);
    if (!sprite) return;
    float t = Normalised(time);
    if (IsTweenMode(m_X.interpolation)) sprite->SetX(TweenValue(m_X.begin, m_X.end, m_X.interpolation, t));
    if (IsTweenMode(m_Y.interpolation)) sprite->SetY(TweenValue(m_Y.begin, m_Y.end, m_Y.interpolation, t));
    if (IsTweenMode(m_XByOffset.interpolation))
    {
        float x = TweenValue(m_XByOffset.begin, m_XByOffset.end, m_XByOffset.interpolation, t);
        // The offset-based setter needs both coordinates, so the sprite's current Y is passed
        // through unchanged.
        sprite->SetPositionByOffset(x, sprite->GetY());
    }
    if (IsTweenMode(m_YByOffset.interpolation))
    {
        float y = TweenValue(m_YByOffset.begin, m_YByOffset.end, m_YByOffset.interpolation, t);
        sprite->SetPositionByOffset(sprite->GetX(), y);
    }
    if (IsTweenMode(m_Angle.interpolation))
        sprite->SetAngleRad(TweenValue(m_Angle.begin, m_Angle.end, m_Angle.interpolation, t) * kRadiansPerDegree);
    if (IsTweenMode(m_SizeX.interpolation))
        sprite->SetSize(TweenValue(m_SizeX.begin, m_SizeX.end, m_SizeX.interpolation, t), sprite->GetHeight());
    if (IsTweenMode(m_SizeY.interpolation))
        sprite->SetSize(sprite->GetWidth(), TweenValue(m_SizeY.begin, m_SizeY.end, m_SizeY.interpolation, t));
    if (IsTweenMode(m_Red.interpolation))
        sprite->SetRed(Channel(TweenValue(m_Red.begin, m_Red.end, m_Red.interpolation, t)));
    if (IsTweenMode(m_Green.interpolation))
        sprite->SetGreen(Channel(TweenValue(m_Green.begin, m_Green.end, m_Green.interpolation, t)));
    if (IsTweenMode(m_Blue.interpolation))
        sprite->SetBlue(Channel(TweenValue(m_Blue.begin, m_Blue.end, m_Blue.interpolation, t)));
    if (IsTweenMode(m_Alpha.interpolation))
        sprite->SetAlpha(Channel(TweenValue(m_Alpha.begin, m_Alpha.end, m_Alpha.interpolation, t)));
}

// A custom tween has no target. Its values go into each record's current field, where the custom
// getters read them.
void TweenCustom::Apply(float time, void*, int)
{
    float t = Normalised(time);
    for (TweenCustomFloatProperty& p : m_Float)
        if (IsTweenMode(p.interpolation)) p.current = TweenValue(p.begin, p.end, p.interpolation, t);
    for (TweenCustomIntProperty& p : m_Integer)
        if (IsTweenMode(p.interpolation)) p.current = TweenValue(p.begin, p.end, p.interpolation, t);
}

} // namespace Orv
