// Sections:
//   [life]      creation, registration with the draw manager, release
//   [settings]  the setters' rules and the pool's growth
//   [update]    emission and the per-particle step
#include "particle_emitter.h"

#include "common/source/base/random.h"
#include "common/source/core/engine_context.h"
#include "common/source/display/display.h"
#include "common/source/images/image.h"
#include "renderer/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Orv
{

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;

float RandomFraction() { return static_cast<float>(NextRandom()) / 65535.0f; }

// The growable arrays grow by half their capacity, at least to 2.
template <typename T> void MakeRoom(std::vector<T>& items)
{
    if (items.size() < items.capacity()) return;
    items.reserve(std::max<size_t>(2, items.capacity() + items.capacity() / 2));
}

// Inserted before the first key frame whose time is not less than the new one's.
template <typename T> void InsertByTime(std::vector<T>& keys, const T& key)
{
    MakeRoom(keys);
    auto at = std::find_if(keys.begin(), keys.end(), [&](const T& other) { return !(other.time < key.time); });
    keys.insert(at, key);
}
} // namespace

//-----------------------------------------------------------------------------
// [life]
//-----------------------------------------------------------------------------

cParticleEmitter::cParticleEmitter(uint32_t id, float x, float y)
    : m_iID(id), m_fX(x), m_fY(y), m_pParticles(new Particle[12])
{
    // Blended by default, depth tested as the sprites are, so the draw order decides what is on top.
    m_RenderState.stateWord = StateBits::kDepthTest | StateBits::kFrontFaceCCW | (kCullNone << StateBits::kCullShift);
    SetTransparency(1);
    GetSpriteManager().AddParticles(this);
    m_iFlags |= kRegistered;
}

cParticleEmitter::~cParticleEmitter()
{
    if (m_iFlags & kRegistered) GetSpriteManager().RemoveParticles(this);
    ReleaseDrawing();
}

void cParticleEmitter::ReleaseDrawing()
{
    if (Renderer* renderer = GetRenderer())
    {
        if (m_pVertexObject) renderer->DeleteVertices(m_pVertexObject);
        if (m_pPipeline) renderer->ReleasePipeline(m_pPipeline);
        if (m_pConstantBindings) renderer->ReleaseConstantBindings(m_pConstantBindings);
    }
    m_pVertexObject = nullptr;
    m_pPipeline = nullptr;
    m_pConstantBindings = nullptr;
    m_pVertices.reset();
    m_iDrawingPoolSize = 0;
}

//-----------------------------------------------------------------------------
// [settings]
//-----------------------------------------------------------------------------

void cParticleEmitter::SetPosition(float x, float y)
{
    m_fX = x;
    m_fY = y;
}

void cParticleEmitter::SetDirection(float x, float y)
{
    m_fDirectionX = x;
    m_fDirectionY = y;
}

void cParticleEmitter::SetAngleRad(float radians) { m_fAngle = std::clamp(radians, 0.0f, kTwoPi); }

void cParticleEmitter::SetVelocityRange(float first, float second)
{
    first = std::max(first, 0.001f);
    second = std::max(second, 0.001f);
    m_fVelocityMin = std::min(first, second);
    m_fVelocityMax = std::max(first, second);
}

void cParticleEmitter::SetRotationRangeRad(float first, float second)
{
    m_fSpinMin = std::min(first, second);
    m_fSpinMax = std::max(first, second);
}

void cParticleEmitter::SetSize(float size) { m_fSize = std::max(0.0f, size); }

void cParticleEmitter::SetLife(float seconds)
{
    m_fLife = std::clamp(seconds, kMinLife, kMaxLife);
    ResizePool();
}

void cParticleEmitter::SetFrequency(float perSecond)
{
    m_fFrequency = std::clamp(perSecond, 0.0f, kMaxFrequency);
    ResizePool();
}

void cParticleEmitter::SetDepth(int depth)
{
    m_iDepth = depth;
    m_fDepthKey = static_cast<float>(depth) / 10000.0f;
}

void cParticleEmitter::SetStartZone(float x1, float y1, float x2, float y2)
{
    m_fStartZone[0] = std::min(x1, x2);
    m_fStartZone[1] = std::min(y1, y2);
    m_fStartZone[2] = std::max(x1, x2);
    m_fStartZone[3] = std::max(y1, y2);
}

void cParticleEmitter::SetTransparency(int mode)
{
    m_iTransparency = mode;
    RenderState& state = m_RenderState;
    if (mode == 0)
    {
        state.stateWord &= ~StateBits::kBlend;
        state.stateWord |= StateBits::kDepthWrite;
        state.SetDepthFunction(kDepthLessEqual);
        return;
    }
    if (mode == 2)
        state.SetBlend(kBlendOne, kBlendOne);
    else
        state.SetBlend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
    state.stateWord &= ~StateBits::kDepthWrite;
    state.SetDepthFunction(kDepthLessEqual);
}

void cParticleEmitter::SetImage(cImage* image)
{
    m_pImage = image;
    m_iImageID = image ? image->GetID() : 0;
    m_iImageSerial = image ? image->GetSerial() : 0;
}

void cParticleEmitter::AddForce(float start, float end, float x, float y)
{
    start = std::max(start, 0.0f);
    if (end <= start) return;
    MakeRoom(m_Forces);
    m_Forces.push_back(ParticleForce{start, end, x, y});
}

void cParticleEmitter::AddColorKeyFrame(float time, float red, float green, float blue, float alpha)
{
    InsertByTime(m_ColorKeys, ParticleColorKey{std::max(time, 0.0f), red, green, blue, alpha});
}

void cParticleEmitter::AddScaleKeyFrame(float time, float scale)
{
    InsertByTime(m_ScaleKeys, ParticleScaleKey{std::max(time, 0.0f), std::max(scale, 0.0f)});
}

void cParticleEmitter::Offset(float dx, float dy)
{
    Particle* particles = m_pParticles.get();
    for (uint32_t i = 0; i < m_iPoolSize; i++)
    {
        if (!particles[i].alive) continue;
        particles[i].x += dx;
        particles[i].y += dy;
    }
}

void cParticleEmitter::ResizePool()
{
    // Frequency and life are clamped, so this stays below 60003 records.
    uint32_t needed = static_cast<uint32_t>(std::ceil(m_fFrequency * m_fLife)) + 2;
    uint32_t old = m_iPoolSize;
    if (old >= needed) return;
    std::unique_ptr<Particle[]> pool(new Particle[needed]);
    Particle* from = m_pParticles.get();
    uint32_t ring = m_iRingIndex;
    // The fresh records go in at the ring index, so they are the next used and no living
    // particle is lost.
    std::copy(from, from + ring, pool.get());
    std::copy(from + ring, from + old, pool.get() + (needed - (old - ring)));
    m_pParticles = std::move(pool);
    m_iPoolSize = needed;
}

//-----------------------------------------------------------------------------
// [update]
//-----------------------------------------------------------------------------

void cParticleEmitter::Emit(float stretch)
{
    Particle& p = m_pParticles[m_iRingIndex];
    const float* zone = m_fStartZone;
    float ox = zone[0] < zone[2] ? zone[0] + (zone[2] - zone[0]) * RandomFraction() : zone[0];
    float oy = zone[1] < zone[3] ? zone[1] + (zone[3] - zone[1]) * RandomFraction() : zone[1];
    p.x = m_fX + ox;
    p.y = m_fY + oy;
    float vx = m_fDirectionX, vy = m_fDirectionY;
    if (m_fAngle > 0)
    {
        float a = (RandomFraction() - 0.5f) * m_fAngle;
        float c = std::cos(a), s = std::sin(a);
        float turnedX = vx * c - vy * s / stretch;
        float turnedY = vx * s * stretch + vy * c;
        vx = turnedX;
        vy = turnedY;
    }
    if (m_fVelocityMin != 1 || m_fVelocityMax != 1)
    {
        float factor = m_fVelocityMin + (m_fVelocityMax - m_fVelocityMin) * RandomFraction();
        vx *= factor;
        vy *= factor;
    }
    p.velocityX = vx;
    p.velocityY = vy;
    p.angle = 0;
    p.spin = (m_fSpinMin != 0 || m_fSpinMax != 0) ? m_fSpinMin + (m_fSpinMax - m_fSpinMin) * RandomFraction() : 0.0f;
    p.age = 0;
    p.colorIndex = 0;
    p.scaleIndex = 0;
    if (m_ColorKeys.empty())
    {
        p.red = p.green = p.blue = p.alpha = 1;
    }
    else
    {
        const ParticleColorKey& key = m_ColorKeys.front();
        p.red = key.red;
        p.green = key.green;
        p.blue = key.blue;
        p.alpha = key.alpha;
    }
    p.scale = m_ScaleKeys.empty() ? 1.0f : m_ScaleKeys.front().scale;
    p.alive = 1;
    m_iFlags |= kSomeAlive;
    if (++m_iRingIndex >= m_iPoolSize) m_iRingIndex = 0;
    if (m_iEmitted < INT32_MAX) m_iEmitted++;
    m_fAccumulator -= 1;
}

void cParticleEmitter::Update(float step)
{
    // A step that is not a finite positive number would make the burst below endless.
    if (!(m_iFlags & kActive) || !(step > 0) || !std::isfinite(step)) return;
    // The count owed of a step, in float as every ordinary step takes it; a step so long that the
    // count leaves the float range is counted again in double, where it always fits (a finite
    // step times at most 500), so no infinity reaches the ring.
    double owed = m_fAccumulator;
    if (m_iMax < 0 || m_iEmitted < m_iMax)
    {
        float sum = m_fAccumulator + step * m_fFrequency;
        if (std::isfinite(sum))
        {
            m_fAccumulator = sum;
            owed = sum;
        }
        else
        {
            // Longer than any ring: the burst below sets the accumulator.
            owed += static_cast<double>(step) * m_fFrequency;
        }
    }
    if (owed >= 1)
    {
        // A burst longer than the ring would only overwrite its own particles: those that could
        // not survive it are counted without being made.
        double whole = std::floor(owed);
        if (whole > static_cast<double>(m_iPoolSize))
        {
            double skipped = whole - m_iPoolSize;
            m_iRingIndex = static_cast<uint32_t>(m_iRingIndex + std::fmod(skipped, static_cast<double>(m_iPoolSize)));
            if (m_iRingIndex >= m_iPoolSize) m_iRingIndex -= m_iPoolSize;
            m_iEmitted = static_cast<int>(std::min<double>(INT32_MAX, m_iEmitted + skipped));
            m_fAccumulator = static_cast<float>(owed - whole) + static_cast<float>(m_iPoolSize);
        }
        float stretch = GetDisplay().stretch;
        while (m_fAccumulator >= 1) Emit(stretch);
    }
    // Only emission brings particles to life, so an emitter that has run out (the game keeps every
    // burst it ever made) costs a flag test a frame, not a walk of its pool.
    if (!(m_iFlags & kSomeAlive)) return;

    const float life = m_fLife;
    const bool faceDirection = (m_iFlags & kFaceDirection) != 0;
    const bool interpolate = (m_iFlags & kInterpolateColors) != 0;
    const ParticleForce* forces = m_Forces.data();
    const size_t forceCount = m_Forces.size();
    const ParticleColorKey* colors = m_ColorKeys.data();
    const uint32_t lastColor = static_cast<uint32_t>(m_ColorKeys.size()) - 1;
    const bool colorKeys = m_ColorKeys.size() >= 2;
    const ParticleScaleKey* scales = m_ScaleKeys.data();
    const uint32_t lastScale = static_cast<uint32_t>(m_ScaleKeys.size()) - 1;
    const bool scaleKeys = m_ScaleKeys.size() >= 2;
    bool anyAlive = false;
    Particle* particles = m_pParticles.get();
    for (uint32_t i = 0, n = m_iPoolSize; i < n; i++)
    {
        Particle& p = particles[i];
        if (!p.alive) continue;
        anyAlive = true;
        float age = p.age + step;
        p.age = age;
        // A particle past its life still finishes this step.
        if (age > life) p.alive = 0;
        for (size_t f = 0; f < forceCount; f++)
        {
            const ParticleForce& force = forces[f];
            if (force.start <= age && age < force.end)
            {
                p.velocityX += step * force.x;
                p.velocityY += step * force.y;
            }
        }
        if (faceDirection)
            p.angle = std::atan2(p.velocityY, p.velocityX) + kHalfPi;
        else
            p.angle += step * p.spin;
        if (colorKeys)
        {
            uint32_t j = p.colorIndex;
            if (j < lastColor && age > colors[j].time)
            {
                // One key frame a step at most, however far the age jumped.
                if (age >= colors[j + 1].time) p.colorIndex = static_cast<uint16_t>(++j);
                const ParticleColorKey& key = colors[j];
                if (!interpolate || j == lastColor)
                {
                    p.red = key.red;
                    p.green = key.green;
                    p.blue = key.blue;
                    p.alpha = key.alpha;
                }
                if (interpolate && j < lastColor && colors[j + 1].time > key.time)
                {
                    const ParticleColorKey& next = colors[j + 1];
                    float s = (age - key.time) / (next.time - key.time);
                    p.red = key.red + (next.red - key.red) * s;
                    p.green = key.green + (next.green - key.green) * s;
                    p.blue = key.blue + (next.blue - key.blue) * s;
                    p.alpha = key.alpha + (next.alpha - key.alpha) * s;
                }
            }
        }
        if (scaleKeys)
        {
            uint32_t j = p.scaleIndex;
            if (j < lastScale && age > scales[j].time)
            {
                if (age >= scales[j + 1].time) p.scaleIndex = static_cast<uint16_t>(++j);
                const ParticleScaleKey& key = scales[j];
                if (j == lastScale) p.scale = key.scale;
                if (j < lastScale && scales[j + 1].time > key.time)
                {
                    const ParticleScaleKey& next = scales[j + 1];
                    p.scale = key.scale + (next.scale - key.scale) * (age - key.time) / (next.time - key.time);
                }
            }
        }
        p.x += step * p.velocityX;
        p.y += step * p.velocityY;
    }
    SetFlag(kSomeAlive, anyAlive);
}

} // namespace Orv
