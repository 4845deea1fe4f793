// The particle family's state and facade: the emitter table, creation and deletion, the
// setters, key frames and forces, the per-emitter update and draw, and the getters.
//
// Sections:
//   [state]    the table, the frame's update, the reset
//   [create]   creation and deletion
//   [setters]  every setter with its property word
//   [lists]    key frames and forces
//   [control]  offset, count, update, draw
//   [getters]
#include "common/source/base/error_report.h"
#include "common/source/base/idmap.h"
#include "common/source/core/engine_families.h"
#include "common/source/images/image.h"
#include "particle_emitter.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Orv
{

//-----------------------------------------------------------------------------
// [state]
//-----------------------------------------------------------------------------

namespace
{

struct ParticleFamilyState
{
    cIdMap<cParticleEmitter> table{1024};
};
ParticleFamilyState& GetParticleState()
{
    static ParticleFamilyState state;
    return state;
}

constexpr float kPi = 3.1415927f;
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
// Each key frame list is walked by a 16-bit index per particle.
constexpr size_t kMaxKeyFrames = 65535;

// Removes each emitter before deleting it, so the table never holds a pointer to a freed emitter.
// Each delete runs the emitter's destructor, which takes it off the sprite draw manager and
// releases its renderer objects. Clear then empties whatever the walk left.
void ResetParticleState()
{
    cIdMap<cParticleEmitter>& table = GetParticleState().table;
    for (cParticleEmitter* emitter = table.First(); emitter; emitter = table.Next())
    {
        table.Remove(emitter->GetID());
        delete emitter;
    }
    table.Clear();
}

// Registers the reset under the Particles family order.
const FamilyRegistration kParticles({FamilyOrder::Particles, nullptr, &ResetParticleState});
// Hooks UpdateParticleEmitters into the frame's Particles step, so every emitter is advanced once
// a frame.
const FrameStepRegistration kUpdateEmitters(FrameStep::Particles, &UpdateParticleEmitters);

// The emitter a setter works on, or null after "Failed to set particle emitter <id> <word>, ...".
cParticleEmitter* ForSet(uint32_t id, const char* word)
{
    // An example message for id 7 and word "depth" is "Failed to set particle emitter 7 depth,
    // emitter does not exist".
    cParticleEmitter* emitter = GetParticleState().table.Find(id);
    if (!emitter) ReportErrorF("Failed to set particle emitter %u %s, emitter does not exist", id, word);
    return emitter;
}

// The same for the other operations, with their own verb phrase around the id.
cParticleEmitter* ForOther(uint32_t id, const char* before, const char* after)
{
    // The after text carries its own leading space. For instance, ("fix", " to screen") on id 3
    // gives "Failed to fix particle emitter 3 to screen, ...", and an empty after gives "Failed to
    // update particle emitter 3, ...".
    cParticleEmitter* emitter = GetParticleState().table.Find(id);
    if (!emitter) ReportErrorF("Failed to %s particle emitter %u%s, emitter does not exist", before, id, after);
    return emitter;
}

// A value that is not a number would spread into every particle, or into the pool's size.
bool Numbers(uint32_t id, const char* verb, const char* word, std::initializer_list<float> values)
{
    // Only NaN is refused. Infinities pass on to the emitter, where SetLife and SetFrequency clamp
    // them (an infinite life becomes 120 seconds) and SetSize keeps them.
    for (float value : values)
    {
        if (std::isnan(value))
        {
            ReportErrorF("Failed to %s particle emitter %u %s, values must be numbers", verb, id, word);
            return false;
        }
    }
    return true;
}

cParticleEmitter* ForSetNumbers(uint32_t id, const char* word, std::initializer_list<float> values)
{
    cParticleEmitter* emitter = ForSet(id, word);
    // The lookup comes first, so an unknown id gives one "does not exist" report and its values
    // are never checked.
    return emitter && Numbers(id, "set", word, values) ? emitter : nullptr;
}

cParticleEmitter* ForGet(uint32_t id, const char* word)
{
    cParticleEmitter* emitter = GetParticleState().table.Find(id);
    if (!emitter) ReportErrorF("Failed to get particle emitter %u %s, emitter does not exist", id, word);
    return emitter;
}

} // namespace

void UpdateParticleEmitters(float step)
{
    cIdMap<cParticleEmitter>& table = GetParticleState().table;
    // Each Update call also returns at once for an inactive emitter, or for a step that is not a
    // finite positive number.
    if (table.Count() == 0) return;
    for (cParticleEmitter* emitter = table.First(); emitter; emitter = table.Next()) emitter->Update(step);
}

cParticleEmitter* FindParticleEmitter(uint32_t id) { return GetParticleState().table.Find(id); }

//-----------------------------------------------------------------------------
// [create]
//-----------------------------------------------------------------------------

uint32_t Engine::CreateParticles(float x, float y)
{
    // A result of 0 means no free id. Zero is never handed out, which matches the other overload
    // refusing id 0.
    uint32_t id = GetParticleState().table.FindFreeId();
    if (id == 0)
    {
        ReportError("Failed to create particle emitter, no free ID found");
        return 0;
    }
    // The constructor registers the new emitter with the sprite draw manager, so it is drawn from
    // the next frame on.
    GetParticleState().table.Add(new cParticleEmitter(id, x, y), id);
    return id;
}

void Engine::CreateParticles(uint32_t id, float x, float y)
{
    if (id == 0)
    {
        ReportErrorF("Failed to create particle emitter %u, ID must be greater than 0", id);
        return;
    }
    // An existing id is refused rather than replaced, so the earlier emitter and its particles
    // stay as they were.
    if (GetParticleState().table.Find(id))
    {
        ReportErrorF("Failed to create particle emitter %u, ID already exists", id);
        return;
    }
    GetParticleState().table.Add(new cParticleEmitter(id, x, y), id);
}

// Unlike the other operations, this one reports nothing, whether or not the id exists.
void Engine::DeleteParticles(uint32_t id) { delete GetParticleState().table.Remove(id); }

int Engine::GetParticlesExists(uint32_t id) { return GetParticleState().table.Find(id) ? 1 : 0; }

//-----------------------------------------------------------------------------
// [setters]
//-----------------------------------------------------------------------------

void Engine::SetParticlesPosition(uint32_t id, float x, float y)
{
    if (cParticleEmitter* emitter = ForSetNumbers(id, "position", {x, y})) emitter->SetPosition(x, y);
}

void Engine::SetParticlesDepth(uint32_t id, int depth)
{
    // The depth is an int, so there is no NaN check. SetDepth also derives the float depth key as
    // depth / 10000.
    if (cParticleEmitter* emitter = ForSet(id, "depth")) emitter->SetDepth(depth);
}

void Engine::SetParticlesFrequency(uint32_t id, float perSecond)
{
    // SetFrequency clamps the value to 0..500 and grows the particle ring when frequency times
    // life needs more records.
    if (cParticleEmitter* emitter = ForSetNumbers(id, "frequency", {perSecond})) emitter->SetFrequency(perSecond);
}

void Engine::SetParticlesStartZone(uint32_t id, float x1, float y1, float x2, float y2)
{
    // The corners may come in any order, because SetStartZone sorts them into min and max.
    if (cParticleEmitter* emitter = ForSetNumbers(id, "start zone", {x1, y1, x2, y2}))
        emitter->SetStartZone(x1, y1, x2, y2);
}

void Engine::SetParticlesDirection(uint32_t id, float x, float y)
{
    if (cParticleEmitter* emitter = ForSetNumbers(id, "direction", {x, y})) emitter->SetDirection(x, y);
}

void Engine::SetParticlesVelocityRange(uint32_t id, float first, float second)
{
    if (cParticleEmitter* emitter = ForSetNumbers(id, "velocity range", {first, second}))
        emitter->SetVelocityRange(first, second);
}

void Engine::SetParticlesAngle(uint32_t id, float degrees)
{
    // The input is clamped to 0..360 degrees before conversion, so 400 becomes 360, or 2 pi. A
    // value of 90 becomes about 1.5708 radians.
    if (cParticleEmitter* emitter = ForSetNumbers(id, "angle", {degrees}))
        emitter->SetAngleRad(std::clamp(degrees, 0.0f, 360.0f) * kPi / 180.0f);
}

void Engine::SetParticlesAngleRad(uint32_t id, float radians)
{
    if (cParticleEmitter* emitter = ForSetNumbers(id, "angle", {radians})) emitter->SetAngleRad(radians);
}

void Engine::SetParticlesRotationRange(uint32_t id, float min, float max)
{
    // There is no clamp here, and the order does not matter: 180 and -90 become a spin range of
    // -pi/2..pi once SetRotationRangeRad sorts them.
    if (cParticleEmitter* emitter = ForSetNumbers(id, "rotation range", {min, max}))
        emitter->SetRotationRangeRad(min * kRadiansPerDegree, max * kRadiansPerDegree);
}

void Engine::SetParticlesRotationRangeRad(uint32_t id, float min, float max)
{
    if (cParticleEmitter* emitter = ForSetNumbers(id, "rotation range", {min, max}))
        emitter->SetRotationRangeRad(min, max);
}

void Engine::SetParticlesFaceDirection(uint32_t id, int on)
{
    // Only values above zero turn the flag on, so both 0 and -1 turn it off. The visibility,
    // active, interpolation and fix setters follow the same rule.
    if (cParticleEmitter* emitter = ForSet(id, "face direction"))
        emitter->SetFlag(cParticleEmitter::kFaceDirection, on > 0);
}

void Engine::SetParticlesSize(uint32_t id, float size)
{
    if (cParticleEmitter* emitter = ForSetNumbers(id, "size", {size})) emitter->SetSize(size);
}

void Engine::SetParticlesLife(uint32_t id, float seconds)
{
    // SetLife clamps to 0.001..120 seconds and may grow the ring. The ring never shrinks.
    if (cParticleEmitter* emitter = ForSetNumbers(id, "life", {seconds})) emitter->SetLife(seconds);
}

void Engine::SetParticlesMax(uint32_t id, int max)
{
    // A negative max means no limit, and Update keeps emitting. Zero or more stops emission once
    // that many have been counted.
    if (cParticleEmitter* emitter = ForSet(id, "max")) emitter->SetMax(max);
}

void Engine::SetParticlesImage(uint32_t id, uint32_t imageId)
{
    cParticleEmitter* emitter = ForSet(id, "image");
    if (!emitter) return;
    cImage* image = nullptr;
    // An image id of 0 clears the image, giving untextured quads. An unknown non-zero id reports
    // an error and keeps the current image.
    if (imageId)
    {
        image = FindImage(imageId);
        if (!image)
        {
            ReportErrorF("Failed to set particle emitter %u image, image %u does not exist", id, imageId);
            return;
        }
    }
    emitter->SetImage(image);
}

void Engine::SetParticlesVisible(uint32_t id, int visible)
{
    if (cParticleEmitter* emitter = ForSet(id, "visibility")) emitter->SetFlag(cParticleEmitter::kVisible, visible > 0);
}

void Engine::SetParticlesActive(uint32_t id, int active)
{
    if (cParticleEmitter* emitter = ForSet(id, "active")) emitter->SetFlag(cParticleEmitter::kActive, active > 0);
}

void Engine::SetParticlesTransparency(uint32_t id, int mode)
{
    cParticleEmitter* emitter = ForSet(id, "transparency");
    if (!emitter) return;
    // Mode 0 is opaque and writes depth. Mode 1 blends by source alpha, and mode 2 adds (one,
    // one); neither writes depth.
    if (mode < 0 || mode > 2)
    {
        ReportErrorF("Failed to set particle emitter %u transparency, mode must be 0, 1 or 2", id);
        return;
    }
    emitter->SetTransparency(mode);
}

void Engine::SetParticlesColorInterpolation(uint32_t id, int on)
{
    if (cParticleEmitter* emitter = ForSet(id, "color interpolation"))
        emitter->SetFlag(cParticleEmitter::kInterpolateColors, on > 0);
}

void Engine::FixParticlesToScreen(uint32_t id, int fixed)
{
    if (cParticleEmitter* emitter = ForOther(id, "fix", " to screen"))
        emitter->SetFlag(cParticleEmitter::kFixedToScreen, fixed > 0);
}

//-----------------------------------------------------------------------------
// [lists]
//-----------------------------------------------------------------------------

void Engine::AddParticlesForce(uint32_t id, float start, float end, float x, float y)
{
    cParticleEmitter* emitter = ForOther(id, "add", " force");
    // A force whose end is not after its clamped start is dropped by AddForce without any report.
    if (emitter && Numbers(id, "add", "force", {start, end, x, y})) emitter->AddForce(start, end, x, y);
}

void Engine::AddParticlesColorKeyFrame(uint32_t id, float time, int red, int green, int blue, int alpha)
{
    cParticleEmitter* emitter = ForOther(id, "add", " color");
    if (!emitter || !Numbers(id, "add", "color", {time})) return;
    // Each particle walks the key list with a 16-bit index, so 65535 keys (indices 0..65534) is
    // the most allowed.
    if (emitter->GetColorKeyCount() >= kMaxKeyFrames)
    {
        ReportErrorF("Failed to add particle emitter %u color, too many key frames", id);
        return;
    }
    // The 0..255 components are scaled to 0..1 without a range check. For example, 128 becomes
    // about 0.502, and 510 would become 2.
    emitter->AddColorKeyFrame(time, static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                              static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f);
}

void Engine::AddParticlesScaleKeyFrame(uint32_t id, float time, float scale)
{
    cParticleEmitter* emitter = ForOther(id, "add", " scale");
    if (!emitter || !Numbers(id, "add", "scale", {time, scale})) return;
    if (emitter->GetScaleKeyCount() >= kMaxKeyFrames)
    {
        ReportErrorF("Failed to add particle emitter %u scale, too many key frames", id);
        return;
    }
    emitter->AddScaleKeyFrame(time, scale);
}

void Engine::ClearParticlesColors(uint32_t id)
{
    // Once fewer than two keys remain, Update stops stepping colours, so living particles keep the
    // colour they have.
    if (cParticleEmitter* emitter = ForOther(id, "clear", " colors")) emitter->ClearColors();
}

void Engine::ClearParticlesForces(uint32_t id)
{
    if (cParticleEmitter* emitter = ForOther(id, "clear", " forces")) emitter->ClearForces();
}

void Engine::ClearParticlesScales(uint32_t id)
{
    if (cParticleEmitter* emitter = ForOther(id, "clear", " scales")) emitter->ClearScales();
}

//-----------------------------------------------------------------------------
// [control]
//-----------------------------------------------------------------------------

void Engine::OffsetParticles(uint32_t id, float dx, float dy)
{
    // Moves only the living particles. The emitter's own position is unchanged, so new particles
    // still start from it.
    cParticleEmitter* emitter = ForOther(id, "offset", "");
    if (emitter && Numbers(id, "offset", "particles", {dx, dy})) emitter->Offset(dx, dy);
}

void Engine::ResetParticleCount(uint32_t id)
{
    // Setting the emitted count back to zero lets an emitter that reached its max start emitting
    // again.
    if (cParticleEmitter* emitter = ForOther(id, "reset", " count")) emitter->ResetCount();
}

void Engine::UpdateParticles(uint32_t id, float step)
{
    // This advances the emitter by step on top of the frame's own update, with the same checks for
    // an inactive emitter or a bad step.
    if (cParticleEmitter* emitter = ForOther(id, "update", "")) emitter->Update(step);
}

void Engine::DrawParticles(uint32_t id)
{
    if (cParticleEmitter* emitter = ForOther(id, "draw", "")) emitter->Draw();
}

int Engine::GetParticlesMaxReached(uint32_t id)
{
    cParticleEmitter* emitter = ForOther(id, "get", " max reached");
    // MaxReached is true only when a max of zero or more is set, the count has reached it, and no
    // particle is still alive.
    return emitter && emitter->MaxReached() ? 1 : 0;
}

//-----------------------------------------------------------------------------
// [getters]
//-----------------------------------------------------------------------------

float Engine::GetParticlesX(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "x");
    // Every getter returns 0 after reporting an unknown id, so a 0 result alone does not show
    // whether the emitter exists.
    return emitter ? emitter->GetX() : 0.0f;
}

float Engine::GetParticlesY(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "y");
    return emitter ? emitter->GetY() : 0.0f;
}

float Engine::GetParticlesDirectionX(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "direction");
    return emitter ? emitter->GetDirectionX() : 0.0f;
}

float Engine::GetParticlesDirectionY(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "direction");
    return emitter ? emitter->GetDirectionY() : 0.0f;
}

float Engine::GetParticlesAngle(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "angle");
    // Converts the stored radians back to degrees, so pi/2 reads as 90.
    return emitter ? emitter->GetAngleRad() * 180.0f / kPi : 0.0f;
}

float Engine::GetParticlesAngleRad(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "angle");
    return emitter ? emitter->GetAngleRad() : 0.0f;
}

int Engine::GetParticlesDepth(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "depth");
    // Returns the integer depth as it was set, not the derived depth key.
    return emitter ? emitter->GetDepth() : 0;
}

float Engine::GetParticlesFrequency(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "frequency");
    return emitter ? emitter->GetFrequency() : 0.0f;
}

float Engine::GetParticlesLife(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "life");
    return emitter ? emitter->GetLife() : 0.0f;
}

float Engine::GetParticlesSize(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "size");
    return emitter ? emitter->GetSize() : 0.0f;
}

int Engine::GetParticlesVisible(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "visibility");
    return emitter && emitter->HasFlag(cParticleEmitter::kVisible) ? 1 : 0;
}

int Engine::GetParticlesActive(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "active");
    return emitter && emitter->HasFlag(cParticleEmitter::kActive) ? 1 : 0;
}

float Engine::GetParticlesMinVelocity(uint32_t id)
{
    // This is never below 0.001, because SetVelocityRange raises both ends to that floor.
    cParticleEmitter* emitter = ForGet(id, "velocity range");
    return emitter ? emitter->GetVelocityMin() : 0.0f;
}

float Engine::GetParticlesMaxVelocity(uint32_t id)
{
    cParticleEmitter* emitter = ForGet(id, "velocity range");
    return emitter ? emitter->GetVelocityMax() : 0.0f;
}

} // namespace Orv
