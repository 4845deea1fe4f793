// Tweens: templates of timed property changes, the instances that play them on targets, and the
// chains that play several (tween, target) entries one after the other.
//
// A tween holds a duration and, per property, a begin value, an end value and an interpolation
// mode. It has no target of its own: playing it pushes a `TweenInstance` (target, delay, elapsed
// time) onto one engine-wide running list, which `UpdateAllTweens` walks newest first. Only the
// game advances tweens; the frame cycle never does.
//
// The classes are in tween.cpp (curves, `Apply`), the running list and chains in
// tween_running.cpp, the facade in tween_facade*.cpp.
#pragma once

#include <cstdint>
#include <vector>

namespace Orv
{

class cSprite;

// Kind numbers, as `GetType` answers them.
enum TweenKind : int
{
    kTweenSprite = 1,
    kTweenText = 2,
    kTweenChar = 3,
    kTweenObject = 4,
    kTweenCamera = 5,
    kTweenCustom = 6,
};

// The curve of a mode 0..8 at a normalised time in [0, 1], single precision throughout.
float TweenCurve(int mode, float t);
inline bool IsTweenMode(int mode) { return mode >= 0 && mode <= 8; }

// A property record. Any mode outside 0..8 (the default -1 included) leaves the property alone.
struct TweenFloatProperty
{
    float begin = 0;
    float end = 0;
    int32_t interpolation = -1;
};
struct TweenIntProperty
{
    int32_t begin = 0;
    int32_t end = 0;
    int32_t interpolation = -1;
};
// Custom records hold the value the last Apply wrote, for the custom getters.
struct TweenCustomFloatProperty
{
    float current = 0;
    float begin = 0;
    float end = 0;
    int32_t interpolation = -1;
};
struct TweenCustomIntProperty
{
    int32_t current = 0;
    int32_t begin = 0;
    int32_t end = 0;
    int32_t interpolation = -1;
};

// Interpolated values: a + (b - a) * f(t); integers rounded to nearest, halves to even.
float TweenValue(float begin, float end, int mode, float t);
int32_t TweenValue(int32_t begin, int32_t end, int mode, float t);

class Tween
{
public:
    explicit Tween(float duration) : m_fDuration(duration) {}
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    virtual int GetType() const = 0;
    // Writes the values at `time` (clamped to 0..duration) into the target; `index` is the
    // character index of a char tween.
    virtual void Apply(float time, void* target, int index) = 0;

    float GetDuration() const { return m_fDuration; }
    void SetDuration(float duration) { m_fDuration = duration; }
    uint32_t GetID() const { return m_iID; }
    void SetID(uint32_t id) { m_iID = id; }

protected:
    // The normalised time of an Apply.
    float Normalised(float time) const
    {
        float clamped = time < 0 ? 0.0f : (time < m_fDuration ? time : m_fDuration);
        return clamped / m_fDuration;
    }

    float m_fDuration;
    uint32_t m_iID = 0;
};

class TweenSprite final : public Tween
{
public:
    enum Property : int
    {
        kX,
        kY,
        kXByOffset,
        kYByOffset,
        kAngle,
        kSizeX,
        kSizeY,
        kRed,
        kGreen,
        kBlue,
        kAlpha,
    };
    using Tween::Tween;
    int GetType() const override { return kTweenSprite; }
    void Apply(float time, void* target, int index) override;

    TweenFloatProperty m_X, m_Y, m_XByOffset, m_YByOffset, m_Angle, m_SizeX, m_SizeY;
    TweenIntProperty m_Red, m_Green, m_Blue, m_Alpha;
};

// Applied through the text's own setters (tween_text.cpp), so texts lay themselves out again.
class TweenText final : public Tween
{
public:
    using Tween::Tween;
    int GetType() const override { return kTweenText; }
    void Apply(float time, void* target, int index) override;

    TweenFloatProperty m_X, m_Y, m_Angle, m_Size, m_Spacing, m_LineSpacing;
    TweenIntProperty m_Red, m_Green, m_Blue, m_Alpha;
};

class TweenChar final : public Tween
{
public:
    using Tween::Tween;
    int GetType() const override { return kTweenChar; }
    void Apply(float time, void* target, int index) override;

    TweenFloatProperty m_X, m_Y, m_Angle;
    TweenIntProperty m_Red, m_Green, m_Blue, m_Alpha;
};

// There is no 3D scene to drive: object and camera tweens keep their records and apply nothing.
class TweenObject final : public Tween
{
public:
    using Tween::Tween;
    int GetType() const override { return kTweenObject; }
    void Apply(float, void*, int) override {}

    TweenFloatProperty m_X, m_Y, m_Z, m_AngleX, m_AngleY, m_AngleZ, m_ScaleX, m_ScaleY, m_ScaleZ;
    TweenIntProperty m_Red, m_Green, m_Blue, m_Alpha;
};

class TweenCamera final : public Tween
{
public:
    using Tween::Tween;
    int GetType() const override { return kTweenCamera; }
    void Apply(float, void*, int) override {}

    TweenFloatProperty m_X, m_Y, m_Z, m_AngleX, m_AngleY, m_AngleZ, m_FOV;
};

class TweenCustom final : public Tween
{
public:
    using Tween::Tween;
    int GetType() const override { return kTweenCustom; }
    void Apply(float time, void* target, int index) override;

    TweenCustomFloatProperty m_Float[4];
    TweenCustomIntProperty m_Integer[4];
};

// A character index as instances keep it: signed, -1 meaning none. No text holds 2^31
// characters, so a larger index is held below that and only ever skipped by the text's setters.
inline int32_t TweenCharIndex(uint32_t index)
{
    return index > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(index);
}

// One playing tween on one target; chains use the same record for their entries.
struct TweenInstance
{
    static constexpr uint32_t kPaused = 0x1;

    Tween* tween = nullptr;
    TweenInstance* next = nullptr;
    float elapsed = 0;
    float chainStart = 0;
    float delay = 0;
    void* target = nullptr; // null for custom tweens, and for chain entries whose target was deleted
    int32_t index = -1;
    uint32_t flags = 0;
};

struct TweenChain
{
    static constexpr uint32_t kPlaying = 0x1;
    static constexpr uint32_t kPaused = 0x2;

    uint32_t id = 0;
    std::vector<TweenInstance> entries;
    int current = -1; // index into entries, -1 for none
    float elapsed = 0;
    float total = 0;
    uint32_t flags = 0;
};

//-----------------------------------------------------------------------------
// The running list and the chains (tween_running.cpp)
//-----------------------------------------------------------------------------

// Advances one instance; true when it has reached its duration.
bool AdvanceTweenInstance(TweenInstance& instance, float step);
// Pushes a new instance at the head of the running list.
void PlayTweenInstance(Tween* tween, void* target, int index, float delay);
TweenInstance* FindTweenInstance(const Tween* tween, const void* target, int index);
void RemoveTweenInstances(const Tween* tween, const void* target, int index);
bool IsTweenPlaying(const Tween* tween, const void* target, int index);
// Advances every instance and then every chain.
void UpdateTweens(float step);
// Advances one instance matching (tween, target, index); removes all matches once it is done.
void UpdateTweenInstance(const Tween* tween, const void* target, int index, float step);

void AppendTweenChainEntry(TweenChain& chain, Tween* tween, void* target, int index, float delay);
void AdvanceTweenChain(TweenChain& chain, float step);
void RecomputeTweenChain(TweenChain& chain);
// Every instance and chain entry of the tween goes, then the tween.
void DestroyTween(Tween* tween);
// A target that is being deleted: its instances go, chain entries keep their time but no target.
void ForgetTweenTarget(const void* target);
// The sprite and text families tell the tweens of deleted targets from the first tween of their
// kind played or chained on.
void HookTweenSpriteDeletion();
void HookTweenTextDeletion();

} // namespace Orv
