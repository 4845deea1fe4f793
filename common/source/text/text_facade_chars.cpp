// The per-character functions of the text facade: each acts on one character sprite by index
// (0-based); an index outside the text's characters is ignored silently. Positions are relative
// to the text's position.
#include "common/source/base/error_report.h"
#include "common/source/sprites/sprite.h"
#include "text.h"
#include <brightloom/engine.h>

#include <algorithm>

namespace Orv
{

namespace
{

// Per-character Engine setters and getters that find their sprite through Character, which reports
// an unknown text id and yields null for an index the text does not resolve. On null, each setter
// does nothing and each getter returns 0. Positions become absolute by adding the text's position
// and text-relative again by subtracting it. Angles are held in radians and converted with
// kDegrees (180 over pi). Colours go from 0..255 integers to 0..1 floats through Unit and back
// through FromUnit.
constexpr float kDegrees = 180.0f / 3.1415927f;

// The text's character, or null: a missing text is reported, a missing index is not.
cSprite* Character(uint32_t id, uint32_t index, cText** owner = nullptr)
{
    cText* text = FindText(id);
    if (!text)
    {
        ReportMissing("Text", id);
        return nullptr;
    }
    // Written only once the text is found, so whenever a sprite comes back non-null the owner is
    // non-null too, which the position functions rely on when they read text->GetX().
    if (owner) *owner = text;
    return text->GetCharSprite(index);
}

// Clamps before scaling, so 300 gives 1.0 and -5 gives 0; 128 gives about 0.502, which FromUnit
// turns back into 128 by adding 0.5 and truncating (128.5 to 128).
float Unit(int value) { return static_cast<float>(std::clamp(value, 0, 255)) / 255.0f; }
int FromUnit(float value) { return static_cast<int>(value * 255.0f + 0.5f); }

} // namespace

void Engine::SetTextCharPosition(uint32_t id, uint32_t index, float x, float y)
{
    cText* text = nullptr;
    // The sprite receives an absolute position: with the text at (100, 50), a call with (6, 2)
    // places the sprite at (106, 52).
    if (cSprite* sprite = Character(id, index, &text)) sprite->SetPosition(text->GetX() + x, text->GetY() + y);
}

void Engine::SetTextCharX(uint32_t id, uint32_t index, float x)
{
    cText* text = nullptr;
    if (cSprite* sprite = Character(id, index, &text)) sprite->SetX(text->GetX() + x);
}

void Engine::SetTextCharY(uint32_t id, uint32_t index, float y)
{
    cText* text = nullptr;
    if (cSprite* sprite = Character(id, index, &text)) sprite->SetY(text->GetY() + y);
}

float Engine::GetTextCharX(uint32_t id, uint32_t index)
{
    cText* text = nullptr;
    cSprite* sprite = Character(id, index, &text);
    // Removes both the sprite's own offset and the text's position: sprite X 110, offset 4 and
    // text X 100 give 6.
    return sprite ? sprite->GetX() - sprite->GetOffsetX() - text->GetX() : 0.0f;
}

float Engine::GetTextCharY(uint32_t id, uint32_t index)
{
    cText* text = nullptr;
    cSprite* sprite = Character(id, index, &text);
    return sprite ? sprite->GetY() - sprite->GetOffsetY() - text->GetY() : 0.0f;
}

void Engine::SetTextCharAngle(uint32_t id, uint32_t index, float degrees)
{
    // Dividing by kDegrees converts to radians, so 90 becomes about 1.5708.
    if (cSprite* sprite = Character(id, index)) sprite->SetAngleRad(degrees / kDegrees);
}

void Engine::SetTextCharAngleRad(uint32_t id, uint32_t index, float radians)
{
    if (cSprite* sprite = Character(id, index)) sprite->SetAngleRad(radians);
}

float Engine::GetTextCharAngle(uint32_t id, uint32_t index)
{
    cSprite* sprite = Character(id, index);
    return sprite ? sprite->GetAngle() * kDegrees : 0.0f;
}

void Engine::SetTextCharColor(uint32_t id, uint32_t index, int red, int green, int blue, int alpha)
{
    if (cSprite* sprite = Character(id, index)) sprite->SetColor(Unit(red), Unit(green), Unit(blue), Unit(alpha));
}

void Engine::SetTextCharColorRed(uint32_t id, uint32_t index, int red)
{
    if (cSprite* sprite = Character(id, index)) sprite->SetRed(Unit(red));
}

void Engine::SetTextCharColorGreen(uint32_t id, uint32_t index, int green)
{
    if (cSprite* sprite = Character(id, index)) sprite->SetGreen(Unit(green));
}

void Engine::SetTextCharColorBlue(uint32_t id, uint32_t index, int blue)
{
    if (cSprite* sprite = Character(id, index)) sprite->SetBlue(Unit(blue));
}

void Engine::SetTextCharColorAlpha(uint32_t id, uint32_t index, int alpha)
{
    if (cSprite* sprite = Character(id, index)) sprite->SetAlpha(Unit(alpha));
}

int Engine::GetTextCharColorRed(uint32_t id, uint32_t index)
{
    cSprite* sprite = Character(id, index);
    return sprite ? FromUnit(sprite->GetRed()) : 0;
}

int Engine::GetTextCharColorGreen(uint32_t id, uint32_t index)
{
    cSprite* sprite = Character(id, index);
    return sprite ? FromUnit(sprite->GetGreen()) : 0;
}

int Engine::GetTextCharColorBlue(uint32_t id, uint32_t index)
{
    cSprite* sprite = Character(id, index);
    return sprite ? FromUnit(sprite->GetBlue()) : 0;
}

int Engine::GetTextCharColorAlpha(uint32_t id, uint32_t index)
{
    cSprite* sprite = Character(id, index);
    return sprite ? FromUnit(sprite->GetAlpha()) : 0;
}

void Engine::SetTextCharBold(uint32_t id, uint32_t index, int bold)
{
    cText* text = FindText(id);
    if (!text)
    {
        ReportMissing("Text", id);
        return;
    }
    // Any non-zero value turns bold on; the index goes to the text as it is, without the Character
    // lookup.
    text->SetCharBold(index, bold != 0);
}

} // namespace Orv
