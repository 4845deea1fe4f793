// The tween facade: creation, property setters, playing and controlling instances, durations,
// deletion, the mode constants and the custom values. Chains are in tween_chain_facade.cpp.
//
// Sections:
//   [helpers]   lookups with the family's messages
//   [create]    one pair per kind
//   [setters]   property records
//   [sprite]    play, control and query of sprite tweens
//   [text]      the same for text tweens and for char tweens on one character of a text
//   [custom]    the same for custom tweens, and their current values
//   [common]    update, duration, deletion, modes
#include "common/source/base/error_report.h"
#include "common/source/sprites/sprite.h"
#include "common/source/text/text.h"
#include "tween.h"
#include "tween_state.h"
#include <brightloom/engine.h>

#include <cmath>

namespace Orv
{

//-----------------------------------------------------------------------------
// [helpers]
//-----------------------------------------------------------------------------

namespace
{

// A kind's words in its messages: `create` in the creation messages, `word` everywhere else.
struct KindWords
{
    // Kind number compared against Tween::GetType and passed to MakeTween.
    int kind;
    const char* create;
    const char* word;
};
constexpr KindWords kSprite{kTweenSprite, "sprite", "sprite"};
constexpr KindWords kText{kTweenText, "text", "text"};
// Char tweens say "text char" in creation and play messages but "char" everywhere else.
constexpr KindWords kChar{kTweenChar, "text char", "char"};
constexpr KindWords kCustom{kTweenCustom, "custom", "custom"};
constexpr KindWords kObject{kTweenObject, "object", "object"};
constexpr KindWords kCamera{kTweenCamera, "camera", "camera"};

Tween* MakeTween(int kind, float duration)
{
    // Any kind number without its own case makes a custom tween. The KindWords constants above are
    // the only callers.
    switch (kind)
    {
    case kTweenSprite:
        return new TweenSprite(duration);
    case kTweenText:
        return new TweenText(duration);
    case kTweenChar:
        return new TweenChar(duration);
    case kTweenObject:
        return new TweenObject(duration);
    case kTweenCamera:
        return new TweenCamera(duration);
    default:
        return new TweenCustom(duration);
    }
}

uint32_t AddTween(Tween* tween, uint32_t id)
{
    // The id is written into the tween before registration so that GetID always matches its map
    // key.
    tween->SetID(id);
    GetTweenState().tweens.Add(tween, id);
    return id;
}

uint32_t Create(const KindWords& kind, float duration)
{
    // The id is taken before the duration check. A refused duration therefore names the free id
    // that was found, though no tween is added.
    uint32_t id = GetTweenState().tweens.FindFreeId();
    if (id == 0)
    {
        ReportErrorF("Failed to create %s tween - No free IDs found", kind.create);
        return 0;
    }
    // Written so a NaN duration is refused too.
    if (!(duration > 0))
    {
        ReportErrorF("Failed to create %s tween %u, duration must be greater than 0", kind.create, id);
        return 0;
    }
    return AddTween(MakeTween(kind.kind, duration), id);
}

void Create(const KindWords& kind, uint32_t id, float duration)
{
    // The checks run in this order: zero id, taken id, then duration. Only the first failure is
    // reported.
    if (id == 0)
    {
        ReportErrorF("Failed to create %s tween %u, ID must be greater than 0", kind.create, id);
        return;
    }
    if (FindTween(id))
    {
        ReportErrorF("Failed to create %s tween %u - ID already exists", kind.create, id);
        return;
    }
    if (!(duration > 0))
    {
        ReportErrorF("Failed to create %s tween %u, duration must be greater than 0", kind.create, id);
        return;
    }
    AddTween(MakeTween(kind.kind, duration), id);
}

// The tween a setter writes to, or null after the message. `checkName` is the property's name in
// the kind-check message, which differs in one case.
template <typename T> T* ForSetter(uint32_t id, const KindWords& kind, const char* name, const char* checkName)
{
    // An unknown id is reported with `name`, and a wrong kind with `checkName`. In every other
    // case the two are the same string.
    Tween* tween = FindTween(id);
    if (!tween)
    {
        ReportErrorF("Failed to set %s tween %s for ID %u, ID does not exist", kind.word, name, id);
        return nullptr;
    }
    if (tween->GetType() != kind.kind)
    {
        ReportErrorF("Failed to set %s tween %s for ID %u, tween ID is not a %s tween", kind.word, checkName, id,
                     kind.word);
        return nullptr;
    }
    // The downcast relies on GetType. MakeTween gives each kind number exactly one class.
    return static_cast<T*>(tween);
}

template <typename T>
void SetFloat(uint32_t id, const KindWords& kind, const char* name, TweenFloatProperty T::*member, float begin,
              float end, int mode, const char* checkName = nullptr)
{
    // Passing no checkName uses `name` in both messages.
    T* tween = ForSetter<T>(id, kind, name, checkName ? checkName : name);
    if (!tween) return;
    // A value that is not a number would be written into the target on every step.
    if (std::isnan(begin) || std::isnan(end))
    {
        ReportErrorF("Failed to set %s tween %s for ID %u, begin and end must be numbers", kind.word, name, id);
        return;
    }
    // The whole record is replaced. The mode is stored unchecked, and a mode outside 0..8 switches
    // the property off at Apply time.
    tween->*member = TweenFloatProperty{begin, end, mode};
}

template <typename T>
void SetInt(uint32_t id, const KindWords& kind, const char* name, TweenIntProperty T::*member, int begin, int end,
            int mode, const char* checkName = nullptr)
{
    // Integers cannot be NaN, so unlike SetFloat there is no value check. Values are stored as
    // given, with no 0..255 limit for colours.
    if (T* tween = ForSetter<T>(id, kind, name, checkName ? checkName : name))
        tween->*member = TweenIntProperty{begin, end, mode};
}

// The tween a play or chain call uses, or null after the message.
Tween* ForPlay(uint32_t id, const KindWords& kind, const char* verb)
{
    // Reports an unknown id first, then a kind mismatch, both worded with `verb`.
    Tween* tween = FindTween(id);
    if (!tween)
    {
        ReportErrorF("Failed to %s %s tween %u, tween ID does not exist", verb, kind.word, id);
        return nullptr;
    }
    if (tween->GetType() != kind.kind)
    {
        ReportErrorF("Failed to %s %s tween %u, tween ID is not a %s tween", verb, kind.word, id, kind.word);
        return nullptr;
    }
    return tween;
}

bool DelayIsNumber(float delay, const KindWords& kind, uint32_t id)
{
    // Infinite or negative delays are passed through. Only NaN is refused.
    if (!std::isnan(delay)) return true;
    ReportErrorF("Failed to play %s tween %u, delay must be a number", kind.word, id);
    return false;
}

// The tween of a control or query call: silent on unknown ids and other kinds.
Tween* OfKind(uint32_t id, int kind)
{
    // Unlike ForSetter and ForPlay this reports nothing. Control and query calls stay silent, and
    // callers treat null as no match.
    Tween* tween = FindTween(id);
    return tween && tween->GetType() == kind ? tween : nullptr;
}

// Null when the id is unknown or names another kind.
TweenCustom* Custom(uint32_t id) { return static_cast<TweenCustom*>(OfKind(id, kTweenCustom)); }

} // namespace

//-----------------------------------------------------------------------------
// [create]
//-----------------------------------------------------------------------------

uint32_t Engine::CreateTweenSprite(float duration) { return Create(kSprite, duration); }
// Each pair is one overload that picks a free id and returns it (0 on failure) and one that takes
// an id from the caller and returns nothing.
void Engine::CreateTweenSprite(uint32_t id, float duration) { Create(kSprite, id, duration); }
uint32_t Engine::CreateTweenText(float duration) { return Create(kText, duration); }
void Engine::CreateTweenText(uint32_t id, float duration) { Create(kText, id, duration); }
uint32_t Engine::CreateTweenChar(float duration) { return Create(kChar, duration); }
void Engine::CreateTweenChar(uint32_t id, float duration) { Create(kChar, id, duration); }
uint32_t Engine::CreateTweenCustom(float duration) { return Create(kCustom, duration); }
void Engine::CreateTweenCustom(uint32_t id, float duration) { Create(kCustom, id, duration); }
uint32_t Engine::CreateTweenObject(float duration) { return Create(kObject, duration); }
void Engine::CreateTweenObject(uint32_t id, float duration) { Create(kObject, id, duration); }
uint32_t Engine::CreateTweenCamera(float duration) { return Create(kCamera, duration); }
void Engine::CreateTweenCamera(uint32_t id, float duration) { Create(kCamera, id, duration); }

//-----------------------------------------------------------------------------
// [setters]
//-----------------------------------------------------------------------------

void Engine::SetTweenSpriteX(uint32_t id, float begin, float end, int mode)
{
    // For example, SetTweenSpriteX(id, 0, 100, 1) moves X from 0 to 100 along the smoothstep
    // curve. At half the duration X is 50, since smoothstep(0.5) is 0.5.
    SetFloat(id, kSprite, "X", &TweenSprite::m_X, begin, end, mode);
}
void Engine::SetTweenSpriteY(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kSprite, "Y", &TweenSprite::m_Y, begin, end, mode);
}
void Engine::SetTweenSpriteXByOffset(uint32_t id, float begin, float end, int mode)
{
    // The value goes to SetPositionByOffset rather than SetX, keeping the sprite's current Y.
    SetFloat(id, kSprite, "X by offset", &TweenSprite::m_XByOffset, begin, end, mode);
}
void Engine::SetTweenSpriteYByOffset(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kSprite, "Y by offset", &TweenSprite::m_YByOffset, begin, end, mode);
}
void Engine::SetTweenSpriteAngle(uint32_t id, float begin, float end, int mode)
{
    // The angle is in degrees. Apply converts it to radians.
    SetFloat(id, kSprite, "Angle", &TweenSprite::m_Angle, begin, end, mode);
}
void Engine::SetTweenSpriteSizeX(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kSprite, "SizeX", &TweenSprite::m_SizeX, begin, end, mode);
}
void Engine::SetTweenSpriteSizeY(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kSprite, "SizeY", &TweenSprite::m_SizeY, begin, end, mode);
}
void Engine::SetTweenSpriteRed(uint32_t id, int begin, int end, int mode)
{
    // Colour channels are 0..255 integers. Apply divides the interpolated value by 255.
    SetInt(id, kSprite, "Red", &TweenSprite::m_Red, begin, end, mode);
}
void Engine::SetTweenSpriteGreen(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kSprite, "Green", &TweenSprite::m_Green, begin, end, mode);
}
void Engine::SetTweenSpriteBlue(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kSprite, "Blue", &TweenSprite::m_Blue, begin, end, mode);
}
void Engine::SetTweenSpriteAlpha(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kSprite, "Alpha", &TweenSprite::m_Alpha, begin, end, mode);
}

void Engine::SetTweenTextX(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kText, "X", &TweenText::m_X, begin, end, mode);
}
void Engine::SetTweenTextY(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kText, "Y", &TweenText::m_Y, begin, end, mode);
}
void Engine::SetTweenTextAngle(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kText, "Angle", &TweenText::m_Angle, begin, end, mode);
}
void Engine::SetTweenTextSize(uint32_t id, float begin, float end, int mode)
{
    // Text properties are written through the text's setters, so the text lays itself out again on
    // each Apply.
    SetFloat(id, kText, "Size", &TweenText::m_Size, begin, end, mode);
}
void Engine::SetTweenTextSpacing(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kText, "Spacing", &TweenText::m_Spacing, begin, end, mode);
}
void Engine::SetTweenTextLineSpacing(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kText, "Line Spacing", &TweenText::m_LineSpacing, begin, end, mode);
}
void Engine::SetTweenTextRed(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kText, "Red", &TweenText::m_Red, begin, end, mode);
}
void Engine::SetTweenTextGreen(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kText, "Green", &TweenText::m_Green, begin, end, mode);
}
void Engine::SetTweenTextBlue(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kText, "Blue", &TweenText::m_Blue, begin, end, mode);
}
void Engine::SetTweenTextAlpha(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kText, "Alpha", &TweenText::m_Alpha, begin, end, mode);
}

void Engine::SetTweenCharX(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kChar, "X", &TweenChar::m_X, begin, end, mode);
}
void Engine::SetTweenCharY(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kChar, "Y", &TweenChar::m_Y, begin, end, mode);
}
void Engine::SetTweenCharAngle(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kChar, "Angle", &TweenChar::m_Angle, begin, end, mode);
}
void Engine::SetTweenCharRed(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kChar, "Red", &TweenChar::m_Red, begin, end, mode);
}
void Engine::SetTweenCharGreen(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kChar, "Green", &TweenChar::m_Green, begin, end, mode);
}
void Engine::SetTweenCharBlue(uint32_t id, int begin, int end, int mode)
{
    // The fourth argument is the property's name in the wrong-kind message. Only here does it
    // differ from the name used in the missing-id message.
    SetInt(id, kChar, "Blue", &TweenChar::m_Blue, begin, end, mode, "BLue");
}
void Engine::SetTweenCharAlpha(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kChar, "Alpha", &TweenChar::m_Alpha, begin, end, mode);
}

void Engine::SetTweenObjectX(uint32_t id, float begin, float end, int mode)
{
    // Object and camera tweens store their records, but their Apply writes nothing, so these
    // setters only change what is kept.
    SetFloat(id, kObject, "X", &TweenObject::m_X, begin, end, mode);
}
void Engine::SetTweenObjectY(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kObject, "Y", &TweenObject::m_Y, begin, end, mode);
}
void Engine::SetTweenObjectZ(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kObject, "Z", &TweenObject::m_Z, begin, end, mode);
}
void Engine::SetTweenObjectAngleX(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kObject, "AngleX", &TweenObject::m_AngleX, begin, end, mode);
}
void Engine::SetTweenObjectAngleY(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kObject, "AngleY", &TweenObject::m_AngleY, begin, end, mode);
}
void Engine::SetTweenObjectAngleZ(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kObject, "AngleZ", &TweenObject::m_AngleZ, begin, end, mode);
}
void Engine::SetTweenObjectScaleX(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kObject, "ScaleX", &TweenObject::m_ScaleX, begin, end, mode);
}
void Engine::SetTweenObjectScaleY(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kObject, "ScaleY", &TweenObject::m_ScaleY, begin, end, mode);
}
void Engine::SetTweenObjectScaleZ(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kObject, "ScaleZ", &TweenObject::m_ScaleZ, begin, end, mode);
}
void Engine::SetTweenObjectRed(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kObject, "Red", &TweenObject::m_Red, begin, end, mode);
}
void Engine::SetTweenObjectGreen(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kObject, "Green", &TweenObject::m_Green, begin, end, mode);
}
void Engine::SetTweenObjectBlue(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kObject, "Blue", &TweenObject::m_Blue, begin, end, mode);
}
void Engine::SetTweenObjectAlpha(uint32_t id, int begin, int end, int mode)
{
    SetInt(id, kObject, "Alpha", &TweenObject::m_Alpha, begin, end, mode);
}
void Engine::SetTweenCameraX(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kCamera, "X", &TweenCamera::m_X, begin, end, mode);
}
void Engine::SetTweenCameraY(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kCamera, "Y", &TweenCamera::m_Y, begin, end, mode);
}
void Engine::SetTweenCameraZ(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kCamera, "Z", &TweenCamera::m_Z, begin, end, mode);
}
void Engine::SetTweenCameraAngleX(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kCamera, "AngleX", &TweenCamera::m_AngleX, begin, end, mode);
}
void Engine::SetTweenCameraAngleY(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kCamera, "AngleY", &TweenCamera::m_AngleY, begin, end, mode);
}
void Engine::SetTweenCameraAngleZ(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kCamera, "AngleZ", &TweenCamera::m_AngleZ, begin, end, mode);
}
void Engine::SetTweenCameraFOV(uint32_t id, float begin, float end, int mode)
{
    SetFloat(id, kCamera, "FOV", &TweenCamera::m_FOV, begin, end, mode);
}

namespace
{
// Indexed by the `which` argument, 0..3. Every caller below passes a constant in that range.
const char* const kFloatNames[4] = {"float1", "float2", "float3", "float4"};
const char* const kIntegerNames[4] = {"integer1", "integer2", "integer3", "integer4"};

void SetCustomFloat(uint32_t id, int which, float begin, float end, int mode)
{
    // One string serves both message slots, because custom property names never differ.
    TweenCustom* tween = ForSetter<TweenCustom>(id, kCustom, kFloatNames[which], kFloatNames[which]);
    if (!tween) return;
    if (std::isnan(begin) || std::isnan(end))
    {
        ReportErrorF("Failed to set custom tween %s for ID %u, begin and end must be numbers", kFloatNames[which], id);
        return;
    }
    // Only begin, end and mode change. current keeps the last value Apply wrote, so the getters
    // return it until the next Apply.
    TweenCustomFloatProperty& property = tween->m_Float[which];
    property.begin = begin;
    property.end = end;
    property.interpolation = mode;
}

void SetCustomInteger(uint32_t id, int which, int begin, int end, int mode)
{
    TweenCustom* tween = ForSetter<TweenCustom>(id, kCustom, kIntegerNames[which], kIntegerNames[which]);
    if (!tween) return;
    // As with SetCustomFloat, current is left alone.
    TweenCustomIntProperty& property = tween->m_Integer[which];
    property.begin = begin;
    property.end = end;
    property.interpolation = mode;
}
} // namespace

void Engine::SetTweenCustomFloat1(uint32_t id, float begin, float end, int mode)
{
    SetCustomFloat(id, 0, begin, end, mode);
}
void Engine::SetTweenCustomFloat2(uint32_t id, float begin, float end, int mode)
{
    SetCustomFloat(id, 1, begin, end, mode);
}
void Engine::SetTweenCustomFloat3(uint32_t id, float begin, float end, int mode)
{
    SetCustomFloat(id, 2, begin, end, mode);
}
void Engine::SetTweenCustomFloat4(uint32_t id, float begin, float end, int mode)
{
    SetCustomFloat(id, 3, begin, end, mode);
}
void Engine::SetTweenCustomInteger1(uint32_t id, int begin, int end, int mode)
{
    SetCustomInteger(id, 0, begin, end, mode);
}
void Engine::SetTweenCustomInteger2(uint32_t id, int begin, int end, int mode)
{
    SetCustomInteger(id, 1, begin, end, mode);
}
void Engine::SetTweenCustomInteger3(uint32_t id, int begin, int end, int mode)
{
    SetCustomInteger(id, 2, begin, end, mode);
}
void Engine::SetTweenCustomInteger4(uint32_t id, int begin, int end, int mode)
{
    SetCustomInteger(id, 3, begin, end, mode);
}

//-----------------------------------------------------------------------------
// [sprite]
//-----------------------------------------------------------------------------

void Engine::PlayTweenSprite(uint32_t tweenId, uint32_t spriteId, float delay)
{
    // The checks run in this order: tween, sprite, delay. The hook is then set up and the instance
    // pushed, so a refused call leaves the running list unchanged.
    Tween* tween = ForPlay(tweenId, kSprite, "play");
    if (!tween) return;
    cSprite* sprite = FindSprite(spriteId);
    if (!sprite)
    {
        ReportErrorF("Failed to play sprite tween %u on sprite %u, sprite ID does not exist", tweenId, spriteId);
        return;
    }
    if (!DelayIsNumber(delay, kSprite, tweenId)) return;
    HookTweenSpriteDeletion();
    // Each call pushes a new instance. Playing the same tween on the same sprite twice gives two
    // instances.
    PlayTweenInstance(tween, sprite, -1, delay);
}

void Engine::PauseTweenSprite(uint32_t tweenId, uint32_t spriteId)
{
    // An unknown id or a wrong kind gives a null tween and no match. Only the instance
    // FindTweenInstance returns gets flagged.
    if (TweenInstance* instance = FindTweenInstance(OfKind(tweenId, kTweenSprite), FindSprite(spriteId), -1))
        instance->flags |= TweenInstance::kPaused;
}

void Engine::ResumeTweenSprite(uint32_t tweenId, uint32_t spriteId)
{
    if (TweenInstance* instance = FindTweenInstance(OfKind(tweenId, kTweenSprite), FindSprite(spriteId), -1))
        instance->flags &= ~TweenInstance::kPaused;
}

void Engine::StopTweenSprite(uint32_t tweenId, uint32_t spriteId)
{
    Tween* tween = OfKind(tweenId, kTweenSprite);
    cSprite* sprite = FindSprite(spriteId);
    // An unknown sprite id is ignored silently. Otherwise the instances matching this tween and
    // sprite are removed.
    if (tween && sprite) RemoveTweenInstances(tween, sprite, -1);
}

void Engine::UpdateTweenSprite(uint32_t tweenId, uint32_t spriteId, float step)
{
    Tween* tween = OfKind(tweenId, kTweenSprite);
    cSprite* sprite = FindSprite(spriteId);
    // A NaN step is ignored without a message here, whereas UpdateAllTweens reports it.
    if (tween && sprite && !std::isnan(step)) UpdateTweenInstance(tween, sprite, -1, step);
}

int Engine::GetTweenSpritePlaying(uint32_t tweenId, uint32_t spriteId)
{
    Tween* tween = OfKind(tweenId, kTweenSprite);
    cSprite* sprite = FindSprite(spriteId);
    // Answers 1 or 0 for the script side. An unknown tween or sprite counts as not playing.
    return tween && sprite && IsTweenPlaying(tween, sprite, -1) ? 1 : 0;
}

//-----------------------------------------------------------------------------
// [text]
//-----------------------------------------------------------------------------

void Engine::PlayTweenText(uint32_t tweenId, uint32_t textId, float delay)
{
    Tween* tween = ForPlay(tweenId, kText, "play");
    if (!tween) return;
    cText* text = FindText(textId);
    if (!text)
    {
        ReportErrorF("Failed to play text tween %u on text %u, text ID does not exist", tweenId, textId);
        return;
    }
    if (!DelayIsNumber(delay, kText, tweenId)) return;
    HookTweenTextDeletion();
    PlayTweenInstance(tween, text, -1, delay);
}

void Engine::PauseTweenText(uint32_t tweenId, uint32_t textId)
{
    if (TweenInstance* instance = FindTweenInstance(OfKind(tweenId, kTweenText), FindText(textId), -1))
        instance->flags |= TweenInstance::kPaused;
}

void Engine::ResumeTweenText(uint32_t tweenId, uint32_t textId)
{
    if (TweenInstance* instance = FindTweenInstance(OfKind(tweenId, kTweenText), FindText(textId), -1))
        instance->flags &= ~TweenInstance::kPaused;
}

void Engine::StopTweenText(uint32_t tweenId, uint32_t textId)
{
    Tween* tween = OfKind(tweenId, kTweenText);
    cText* text = FindText(textId);
    if (tween && text) RemoveTweenInstances(tween, text, -1);
}

void Engine::UpdateTweenText(uint32_t tweenId, uint32_t textId, float step)
{
    Tween* tween = OfKind(tweenId, kTweenText);
    cText* text = FindText(textId);
    if (tween && text && !std::isnan(step)) UpdateTweenInstance(tween, text, -1, step);
}

// The text is checked as well as the tween: a chain entry whose text was deleted has no target,
// and must not answer for an unknown text id.
int Engine::GetTweenTextPlaying(uint32_t tweenId, uint32_t textId)
{
    Tween* tween = OfKind(tweenId, kTweenText);
    cText* text = FindText(textId);
    return tween && text && IsTweenPlaying(tween, text, -1) ? 1 : 0;
}

namespace
{
// A control call's instance: silent on unknown ids, other kinds and no match.
TweenInstance* CharInstance(uint32_t tweenId, uint32_t textId, uint32_t index)
{
    // The tween and the text must both exist before the index is looked at.
    Tween* tween = OfKind(tweenId, kTweenChar);
    cText* text = FindText(textId);
    // The index goes through TweenCharIndex here too, so it matches the index stored by
    // PlayTweenChar.
    return tween && text ? FindTweenInstance(tween, text, TweenCharIndex(index)) : nullptr;
}
} // namespace

void Engine::PlayTweenChar(uint32_t tweenId, uint32_t textId, uint32_t index, float delay)
{
    Tween* tween = ForPlay(tweenId, kChar, "play");
    if (!tween) return;
    cText* text = FindText(textId);
    if (!text)
    {
        // The message says "text char", matching the creation messages for this kind.
        ReportErrorF("Failed to play %s tween %u on text %u, text ID does not exist", kChar.create, tweenId, textId);
        return;
    }
    if (!DelayIsNumber(delay, kChar, tweenId)) return;
    HookTweenTextDeletion();
    // Indexes past the text's end are stored as they are, and the text's setters skip them.
    PlayTweenInstance(tween, text, TweenCharIndex(index), delay);
}

void Engine::PauseTweenChar(uint32_t tweenId, uint32_t textId, uint32_t index)
{
    if (TweenInstance* instance = CharInstance(tweenId, textId, index)) instance->flags |= TweenInstance::kPaused;
}

void Engine::ResumeTweenChar(uint32_t tweenId, uint32_t textId, uint32_t index)
{
    if (TweenInstance* instance = CharInstance(tweenId, textId, index)) instance->flags &= ~TweenInstance::kPaused;
}

void Engine::StopTweenChar(uint32_t tweenId, uint32_t textId, uint32_t index)
{
    Tween* tween = OfKind(tweenId, kTweenChar);
    cText* text = FindText(textId);
    if (tween && text) RemoveTweenInstances(tween, text, TweenCharIndex(index));
}

void Engine::UpdateTweenChar(uint32_t tweenId, uint32_t textId, uint32_t index, float step)
{
    Tween* tween = OfKind(tweenId, kTweenChar);
    cText* text = FindText(textId);
    if (tween && text && !std::isnan(step)) UpdateTweenInstance(tween, text, TweenCharIndex(index), step);
}

int Engine::GetTweenCharPlaying(uint32_t tweenId, uint32_t textId, uint32_t index)
{
    Tween* tween = OfKind(tweenId, kTweenChar);
    cText* text = FindText(textId);
    return tween && text && IsTweenPlaying(tween, text, TweenCharIndex(index)) ? 1 : 0;
}

//-----------------------------------------------------------------------------
// [custom]
//-----------------------------------------------------------------------------

void Engine::PlayTweenCustom(uint32_t tweenId, float delay)
{
    Tween* tween = ForPlay(tweenId, kCustom, "play");
    // Custom instances have a null target, so they need no deletion hook. Each call pushes another
    // instance.
    if (tween && DelayIsNumber(delay, kCustom, tweenId)) PlayTweenInstance(tween, nullptr, -1, delay);
}

void Engine::PauseTweenCustom(uint32_t tweenId)
{
    // The custom instance is matched on its null target and index -1, the values PlayTweenCustom
    // stores.
    if (TweenInstance* instance = FindTweenInstance(Custom(tweenId), nullptr, -1))
        instance->flags |= TweenInstance::kPaused;
}

void Engine::ResumeTweenCustom(uint32_t tweenId)
{
    if (TweenInstance* instance = FindTweenInstance(Custom(tweenId), nullptr, -1))
        instance->flags &= ~TweenInstance::kPaused;
}

void Engine::StopTweenCustom(uint32_t tweenId)
{
    // Stopping does not reset current, so the getters keep the last applied values.
    if (TweenCustom* tween = Custom(tweenId)) RemoveTweenInstances(tween, nullptr, -1);
}

void Engine::UpdateTweenCustom(uint32_t tweenId, float step)
{
    // A NaN step is ignored silently, as in the other single-instance updates.
    if (TweenCustom* tween = Custom(tweenId); tween && !std::isnan(step)) UpdateTweenInstance(tween, nullptr, -1, step);
}

int Engine::GetTweenCustomPlaying(uint32_t tweenId)
{
    TweenCustom* tween = Custom(tweenId);
    return tween && IsTweenPlaying(tween, nullptr, -1) ? 1 : 0;
}

// These return 0 for an unknown id or another kind. Otherwise they return the value of the last
// Apply, which is 0 before any Apply has run.
float Engine::GetTweenCustomFloat1(uint32_t id) { return Custom(id) ? Custom(id)->m_Float[0].current : 0.0f; }
float Engine::GetTweenCustomFloat2(uint32_t id) { return Custom(id) ? Custom(id)->m_Float[1].current : 0.0f; }
float Engine::GetTweenCustomFloat3(uint32_t id) { return Custom(id) ? Custom(id)->m_Float[2].current : 0.0f; }
float Engine::GetTweenCustomFloat4(uint32_t id) { return Custom(id) ? Custom(id)->m_Float[3].current : 0.0f; }
int Engine::GetTweenCustomInteger1(uint32_t id) { return Custom(id) ? Custom(id)->m_Integer[0].current : 0; }
int Engine::GetTweenCustomInteger2(uint32_t id) { return Custom(id) ? Custom(id)->m_Integer[1].current : 0; }
int Engine::GetTweenCustomInteger3(uint32_t id) { return Custom(id) ? Custom(id)->m_Integer[2].current : 0; }
int Engine::GetTweenCustomInteger4(uint32_t id) { return Custom(id) ? Custom(id)->m_Integer[3].current : 0; }

//-----------------------------------------------------------------------------
// [common]
//-----------------------------------------------------------------------------

void Engine::UpdateAllTweens(float step)
{
    // This is the only update call that reports a NaN step. The single-instance updates drop it
    // silently.
    if (std::isnan(step))
    {
        ReportError("Failed to update tweens, time step is not a number");
        return;
    }
    // Tweens advance only through these calls. Nothing steps them per frame.
    UpdateTweens(step);
}

void Engine::SetTweenDuration(uint32_t id, float duration)
{
    Tween* tween = FindTween(id);
    if (!tween)
    {
        ReportErrorF("Failed to change tween duration, tween %u does not exist", id);
        return;
    }
    // Creation's rule: the curves divide by the duration.
    if (!(duration > 0))
    {
        ReportErrorF("Failed to change tween duration, tween %u duration must be greater than 0", id);
        return;
    }
    // Running instances keep their elapsed time, so their progress moves. An instance 1 second
    // into a 2-second tween is at t = 0.5; after the duration becomes 4 it is at t = 0.25.
    tween->SetDuration(duration);
    cIdMap<TweenChain>& chains = GetTweenState().chains;
    // Every chain is visited, because any of them may hold entries of this tween.
    for (TweenChain* chain = chains.First(); chain; chain = chains.Next())
    {
        for (const TweenInstance& entry : chain->entries)
        {
            if (entry.tween != tween) continue;
            // A chain is recomputed once, however many of its entries use this tween.
            RecomputeTweenChain(*chain);
            break;
        }
    }
}

void Engine::DeleteTween(uint32_t id)
{
    // An unknown id is ignored silently. DestroyTween removes the tween's instances and chain
    // entries before freeing the tween.
    if (Tween* tween = FindTween(id)) DestroyTween(tween);
}

// These numbers are the mode cases of TweenCurve. Any other number is stored as given and leaves
// the property unchanged.
int Engine::TweenLinear() { return 0; }
int Engine::TweenSmoothStep() { return 1; }
int Engine::TweenSmoothQuartic() { return 2; }
int Engine::TweenEaseInQuad() { return 3; }
int Engine::TweenEaseInExpo() { return 4; }
int Engine::TweenEaseOutQuad() { return 5; }
int Engine::TweenEaseOutExpo() { return 6; }
int Engine::TweenBounce() { return 7; }
int Engine::TweenOvershoot() { return 8; }

} // namespace Orv
