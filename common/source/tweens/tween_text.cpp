// Text and character tweens. Both write through the text facade, by the text's id, so a tweened
// text lays itself out, clamps its colours and turns degrees into radians exactly as it does
// when the game calls those setters itself. An instance never outlives its text (the text family
// tells the tweens of every deletion), so the id always finds the target.
#include "common/source/text/text.h"
#include "tween.h"
#include <brightloom/engine.h>

namespace Orv
{

void TweenText::Apply(float time, void* target, int)
{
    cText* text = static_cast<cText*>(target);
    if (!text) return;
    uint32_t id = text->GetID();
    float t = Normalised(time);
    if (IsTweenMode(m_X.interpolation)) Engine::SetTextX(id, TweenValue(m_X.begin, m_X.end, m_X.interpolation, t));
    if (IsTweenMode(m_Y.interpolation)) Engine::SetTextY(id, TweenValue(m_Y.begin, m_Y.end, m_Y.interpolation, t));
    if (IsTweenMode(m_Angle.interpolation))
        Engine::SetTextAngle(id, TweenValue(m_Angle.begin, m_Angle.end, m_Angle.interpolation, t));
    if (IsTweenMode(m_Size.interpolation))
        Engine::SetTextSize(id, TweenValue(m_Size.begin, m_Size.end, m_Size.interpolation, t));
    if (IsTweenMode(m_Spacing.interpolation))
        Engine::SetTextSpacing(id, TweenValue(m_Spacing.begin, m_Spacing.end, m_Spacing.interpolation, t));
    if (IsTweenMode(m_LineSpacing.interpolation))
        Engine::SetTextLineSpacing(id,
                                   TweenValue(m_LineSpacing.begin, m_LineSpacing.end, m_LineSpacing.interpolation, t));
    if (IsTweenMode(m_Red.interpolation))
        Engine::SetTextColorRed(id, TweenValue(m_Red.begin, m_Red.end, m_Red.interpolation, t));
    if (IsTweenMode(m_Green.interpolation))
        Engine::SetTextColorGreen(id, TweenValue(m_Green.begin, m_Green.end, m_Green.interpolation, t));
    if (IsTweenMode(m_Blue.interpolation))
        Engine::SetTextColorBlue(id, TweenValue(m_Blue.begin, m_Blue.end, m_Blue.interpolation, t));
    if (IsTweenMode(m_Alpha.interpolation))
        Engine::SetTextColorAlpha(id, TweenValue(m_Alpha.begin, m_Alpha.end, m_Alpha.interpolation, t));
}

// A character the text no longer has (a shorter string) is skipped by the per-character setters,
// and written again once the string is long enough.
void TweenChar::Apply(float time, void* target, int index)
{
    cText* text = static_cast<cText*>(target);
    if (!text || index < 0) return;
    uint32_t id = text->GetID();
    uint32_t at = static_cast<uint32_t>(index);
    float t = Normalised(time);
    if (IsTweenMode(m_X.interpolation))
        Engine::SetTextCharX(id, at, TweenValue(m_X.begin, m_X.end, m_X.interpolation, t));
    if (IsTweenMode(m_Y.interpolation))
        Engine::SetTextCharY(id, at, TweenValue(m_Y.begin, m_Y.end, m_Y.interpolation, t));
    if (IsTweenMode(m_Angle.interpolation))
        Engine::SetTextCharAngle(id, at, TweenValue(m_Angle.begin, m_Angle.end, m_Angle.interpolation, t));
    if (IsTweenMode(m_Red.interpolation))
        Engine::SetTextCharColorRed(id, at, TweenValue(m_Red.begin, m_Red.end, m_Red.interpolation, t));
    if (IsTweenMode(m_Green.interpolation))
        Engine::SetTextCharColorGreen(id, at, TweenValue(m_Green.begin, m_Green.end, m_Green.interpolation, t));
    if (IsTweenMode(m_Blue.interpolation))
        Engine::SetTextCharColorBlue(id, at, TweenValue(m_Blue.begin, m_Blue.end, m_Blue.interpolation, t));
    if (IsTweenMode(m_Alpha.interpolation))
        Engine::SetTextCharColorAlpha(id, at, TweenValue(m_Alpha.begin, m_Alpha.end, m_Alpha.interpolation, t));
}

} // namespace Orv
