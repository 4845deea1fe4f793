// cParticleEmitter: a point that throws out small textured quads at a steady rate.
//
// Particles live in a ring of preallocated records that emission reuses in order; the ring only
// grows, when the frequency or the life change. Each particle flies, spins, and walks along the
// emitter's colour and scale key frames over its life. The emitter is an item of the sprite draw
// manager, so it is drawn at its depth among sprites and texts, as one vertex upload and one
// indexed draw of every living particle that is on screen.
//
// The object and its update are in particle_emitter.cpp, its drawing in particle_draw.cpp, the
// facade in particle_facade*.cpp.
#pragma once

#include "common/source/sprites/sprite_manager.h"
#include "renderer/render_state.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orv
{

class cImage;
class OrvShader;
struct RendererVertices;
struct RendererPipeline;
struct RendererConstantBindings;

struct Particle
{
    float x = 0, y = 0;
    float velocityX = 0, velocityY = 0;
    float angle = 0; // radians
    float spin = 0;  // radians per second
    float scale = 1;
    float age = 0;
    float red = 1, green = 1, blue = 1, alpha = 1;
    uint8_t alive = 0;
    uint16_t colorIndex = 0;
    uint16_t scaleIndex = 0;
};

struct ParticleForce
{
    float start, end, x, y;
};
struct ParticleColorKey
{
    float time, red, green, blue, alpha;
};
struct ParticleScaleKey
{
    float time, scale;
};

class cParticleEmitter final : public cManagedItem
{
public:
    static constexpr uint32_t kInterpolateColors = 0x01;
    static constexpr uint32_t kFaceDirection = 0x02;
    static constexpr uint32_t kVisible = 0x04;
    static constexpr uint32_t kActive = 0x08;
    static constexpr uint32_t kSomeAlive = 0x10;
    static constexpr uint32_t kFixedToScreen = 0x20;
    static constexpr uint32_t kRegistered = 0x40;
    static constexpr uint32_t kIndices32 = 0x80;

    static constexpr float kMaxFrequency = 500;
    static constexpr float kMinLife = 0.001f;
    static constexpr float kMaxLife = 120;

    cParticleEmitter(uint32_t id, float x, float y);
    ~cParticleEmitter() override;
    cParticleEmitter(const cParticleEmitter&) = delete;
    cParticleEmitter& operator=(const cParticleEmitter&) = delete;

    // cManagedItem
    int GetDepth() const override { return m_iDepth; }
    void Draw() override;

    uint32_t GetID() const { return m_iID; }
    bool HasFlag(uint32_t flag) const { return (m_iFlags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { m_iFlags = on ? (m_iFlags | flag) : (m_iFlags & ~flag); }

    // Settings; the facade has already checked its input.
    void SetPosition(float x, float y);
    void SetDirection(float x, float y);
    void SetAngleRad(float radians); // cone width, clamped to 0..2 pi
    void SetVelocityRange(float first, float second);
    void SetRotationRangeRad(float first, float second);
    void SetSize(float size);
    void SetLife(float seconds);
    void SetFrequency(float perSecond);
    void SetMax(int max) { m_iMax = max; }
    void SetDepth(int depth);
    void SetStartZone(float x1, float y1, float x2, float y2);
    void SetTransparency(int mode);
    void SetImage(cImage* image); // null for untextured quads
    void AddForce(float start, float end, float x, float y);
    void AddColorKeyFrame(float time, float red, float green, float blue, float alpha); // components 0..1
    void AddScaleKeyFrame(float time, float scale);
    void ClearColors() { m_ColorKeys.clear(); }
    void ClearForces() { m_Forces.clear(); }
    void ClearScales() { m_ScaleKeys.clear(); }
    void Offset(float dx, float dy);
    void ResetCount() { m_iEmitted = 0; }
    bool MaxReached() const { return m_iMax >= 0 && !(m_iFlags & kSomeAlive) && m_iEmitted >= m_iMax; }

    // Emission and the life of every particle over one step.
    void Update(float step);

    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetDirectionX() const { return m_fDirectionX; }
    float GetDirectionY() const { return m_fDirectionY; }
    float GetAngleRad() const { return m_fAngle; }
    float GetVelocityMin() const { return m_fVelocityMin; }
    float GetVelocityMax() const { return m_fVelocityMax; }
    float GetSize() const { return m_fSize; }
    float GetLife() const { return m_fLife; }
    float GetFrequency() const { return m_fFrequency; }
    uint32_t GetPoolSize() const { return m_iPoolSize; }
    uint32_t GetRingIndex() const { return m_iRingIndex; }
    int GetEmitted() const { return m_iEmitted; }
    uint32_t GetImageID() const { return m_iImageID; }
    size_t GetColorKeyCount() const { return m_ColorKeys.size(); }
    size_t GetScaleKeyCount() const { return m_ScaleKeys.size(); }
    const Particle& GetParticle(uint32_t slot) const { return m_pParticles[slot]; }
    // Particles written by the last draw, for tests and statistics.
    uint32_t GetLastDrawCount() const { return m_iLastDrawn; }

private:
    void ResizePool();
    void Emit(float stretch);
    void ReleaseDrawing();
    // Drawing storage follows the pool size (particle_draw.cpp).
    void PrepareDrawing();
    uint32_t WriteVertices(const SpriteDrawContext& context, float u1, float v1, float u2, float v2);

    // Fields, in the order of the emitter record.
    uint32_t m_iID;
    float m_fX, m_fY;
    float m_fDirectionX = 0, m_fDirectionY = 10;
    float m_fAngle = 10;
    float m_fVelocityMin = 1, m_fVelocityMax = 1;
    float m_fSize = 0;
    float m_fDepthKey = 0.001f;
    int m_iDepth = 10;
    float m_fLife = 3;
    float m_fFrequency = 10;
    float m_fAccumulator = 0;
    uint32_t m_iRingIndex = 0;
    uint32_t m_iPoolSize = 12;
    float m_fSpinMin = 0, m_fSpinMax = 0;
    int m_iTransparency = 1;
    uint32_t m_iFlags = kInterpolateColors | kVisible | kActive;
    int m_iMax = -1;
    int m_iEmitted = 0;
    float m_fStartZone[4] = {0, 0, 0, 0};
    uint32_t m_iImageID = 0;
    cImage* m_pImage = nullptr;
    uint32_t m_iImageSerial = 0; // tells a deleted image from a new one under the same id
    std::unique_ptr<Particle[]> m_pParticles;
    std::vector<ParticleForce> m_Forces;
    std::vector<ParticleColorKey> m_ColorKeys;
    std::vector<ParticleScaleKey> m_ScaleKeys;

    std::unique_ptr<Vertex2D[]> m_pVertices;
    uint32_t m_iDrawingPoolSize = 0; // the pool size the vertex and index arrays were built for
    RendererVertices* m_pVertexObject = nullptr;
    RendererPipeline* m_pPipeline = nullptr;
    RendererConstantBindings* m_pConstantBindings = nullptr;
    RenderState m_RenderState;
    OrvShader* m_pLayoutShader = nullptr;
    VertexLayout m_Layout;
    uint32_t m_iLastDrawn = 0;
};

// The frame's update step: every emitter, in table order.
void UpdateParticleEmitters(float step);
// The emitter table's lookup, for tests and tools.
cParticleEmitter* FindParticleEmitter(uint32_t id);

} // namespace Orv
