// cParticleEmitter's drawing: every living particle on screen as one quad of one vertex upload,
// drawn with one indexed call at the emitter's depth.
#include "common/source/core/engine_context.h"
#include "common/source/display/default_shaders.h"
#include "common/source/images/image.h"
#include "particle_emitter.h"
#include "renderer/renderer.h"
#include "renderer/shader.h"

#include <cmath>

namespace Orv
{

// The index buffer never changes between frames, because every drawn particle is one quad of four
// vertices and six indices, so it and the vertex array are rebuilt only when the pool size changes
// or no vertex object exists yet.
void cParticleEmitter::PrepareDrawing()
{
    if (m_iDrawingPoolSize == m_iPoolSize && m_pVertexObject) return;
    Renderer* renderer = GetRenderer();
    uint32_t pool = m_iPoolSize;
    // The old vertex array is thrown away here; WriteVertices fills it again on every draw, so
    // nothing in it is lost.
    m_pVertices.reset(new Vertex2D[static_cast<size_t>(pool) * 4]);
    if (!m_pVertexObject) renderer->CreateVertices(sizeof(Vertex2D), &m_pVertexObject);
    // Sixteen-bit indices reach every vertex of a pool of up to 16384 records.
    bool wide = pool * 4 >= 65540;
    // kIndices32 records which index width was uploaded, matching the upload call chosen below.
    SetFlag(kIndices32, wide);
    if (wide)
    {
        std::unique_ptr<uint32_t[]> indices(new uint32_t[static_cast<size_t>(pool) * 6]);
        uint32_t* index = indices.get();
        for (uint32_t k = 0; k < pool; k++)
        {
            // Two triangles share the edge between corners 1 and 2, which WriteVertices places
            // opposite each other; for record 2 the indices are 8, 9, 10, 10, 9, 11.
            uint32_t first = k * 4;
            index[0] = first;
            index[1] = first + 1;
            index[2] = first + 2;
            index[3] = first + 2;
            index[4] = first + 1;
            index[5] = first + 3;
            index += 6;
        }
        renderer->SetIndicesInt(m_pVertexObject, indices.get(), pool * 6);
    }
    else
    {
        std::unique_ptr<uint16_t[]> indices(new uint16_t[static_cast<size_t>(pool) * 6]);
        uint16_t* index = indices.get();
        for (uint32_t k = 0; k < pool; k++)
        {
            uint16_t first = static_cast<uint16_t>(k * 4);
            index[0] = first;
            index[1] = static_cast<uint16_t>(first + 1);
            index[2] = static_cast<uint16_t>(first + 2);
            index[3] = static_cast<uint16_t>(first + 2);
            index[4] = static_cast<uint16_t>(first + 1);
            index[5] = static_cast<uint16_t>(first + 3);
            index += 6;
        }
        renderer->SetIndices(m_pVertexObject, indices.get(), pool * 6);
    }
    // Recorded last, so the next call returns early only once both buffers fit this pool.
    m_iDrawingPoolSize = pool;
}

namespace
{
// Field by field: building whole Vertex2D temporaries made the compiler copy each one through
// the stack.
inline void Corner(Vertex2D& v, float x, float y, float z, const Particle& p, float u, float t)
{
    v.x = x;
    v.y = y;
    v.z = z;
    v.r = p.red;
    v.g = p.green;
    v.b = p.blue;
    v.a = p.alpha;
    v.u = u;
    v.v = t;
}
} // namespace

// Returns the number of quads packed from the start of the vertex array; particles culled off
// screen leave no gap, and a fixed-to-screen emitter ignores the view's zoom and offset.
uint32_t cParticleEmitter::WriteVertices(const SpriteDrawContext& context, float u1, float v1, float u2, float v2)
{
    const bool fixed = (m_iFlags & kFixedToScreen) != 0;
    const float k = context.stretch, inverseK = 1.0f / context.stretch;
    const float zoom = fixed ? 1.0f : context.view.zoom;
    const float addX = fixed ? 0.0f : context.viewAddX, addY = fixed ? 0.0f : context.viewAddY;
    const float half = m_fSize * 0.5f * zoom;
    const float left = context.boundsLeft, right = context.boundsRight;
    const float top = context.boundsTop, bottom = context.boundsBottom;
    const float z = m_fDepthKey;
    const Particle* particles = m_pParticles.get();
    Vertex2D* out = m_pVertices.get();
    auto write = [&](const Particle& p) __attribute__((always_inline))
    {
        float hp = half * p.scale;
        float x = p.x * zoom + addX, y = p.y * zoom + addY;
        // 1.42 is just above the square root of 2, the reach of a turned square's corner from its
        // centre, so a quad with any visible corner is never culled; the vertical margin is scaled
        // by the stretch like the quad itself.
        float margin = 1.42f * hp, marginY = margin * k;
        if (x < left - margin || y < top - marginY || x > right + margin || y > bottom + marginY) return;
        float dx = hp, dy = hp * k;
        // Corner offsets (-dx, -dy), (-dx, dy), (dx, -dy), (dx, dy), turned by the angle; the
        // last two mirror the first two through the centre.
        float ax = -dx, ay = -dy, bx = -dx, by = dy;
        if (p.angle != 0)
        {
            float c = std::cos(p.angle), s = std::sin(p.angle);
            // The stretch is taken out of the sine terms before turning and put back after, so the
            // unstretched square turns and is then stretched: ax works out to hp times (s minus
            // c), and ay to k times hp times (minus s minus c).
            float dxc = dx * c, dxs = dx * s * k, dyc = dy * c, dys = dy * s * inverseK;
            ax = dys - dxc;
            ay = -dxs - dyc;
            bx = -dxc - dys;
            by = dyc - dxs;
        }
        Vertex2D* v = out;
        // UVs follow the corners: u1 on the two negative-x corners, v1 on the two negative-y
        // corners, before any turn.
        Corner(v[0], x + ax, y + ay, z, p, u1, v1);
        Corner(v[1], x + bx, y + by, z, p, u1, v2);
        Corner(v[2], x - bx, y - by, z, p, u2, v1);
        Corner(v[3], x - ax, y - ay, z, p, u2, v2);
        out += 4;
    };
    // Newest first, so the oldest particles are drawn last, on top.
    for (uint32_t slot = m_iRingIndex; slot-- > 0;)
        if (particles[slot].alive) write(particles[slot]);
    // Then the slots from the end of the pool down to the ring index, continuing the same
    // newest-to-oldest walk around the ring.
    for (uint32_t slot = m_iPoolSize; slot-- > m_iRingIndex;)
        if (particles[slot].alive) write(particles[slot]);
    return static_cast<uint32_t>(out - m_pVertices.get()) / 4;
}

void cParticleEmitter::Draw()
{
    // Cleared first, so every early return below reports nothing drawn.
    m_iLastDrawn = 0;
    Renderer* renderer = GetRenderer();
    if (!renderer || !(m_iFlags & kVisible) || !(m_iFlags & kSomeAlive)) return;
    if (m_iImageID)
    {
        // The image table is the authority: a deleted image leaves the emitter untextured.
        cImage* current = FindImage(m_iImageID);
        // The serial also catches a different image that now sits at the same address.
        if (current != m_pImage || !current || current->GetSerial() != m_iImageSerial) SetImage(nullptr);
    }
    const DefaultShaders& shaders = GetDefaultShaders();
    OrvShader* shader = m_pImage ? shaders.texColor : shaders.color;
    // The buffers are only prepared after this check, so nothing is built for a draw that cannot
    // happen.
    if (!shader || !shader->programData) return;
    PrepareDrawing();

    // Untextured particles take the whole 0 to 1 range.
    float u1 = 0, v1 = 0, u2 = 1, v2 = 1;
    if (m_pImage)
    {
        u1 = m_pImage->GetU1();
        v1 = m_pImage->GetV1();
        u2 = m_pImage->GetU2();
        v2 = m_pImage->GetV2();
    }
    uint32_t written = WriteVertices(SpriteDrawContext::Current(), u1, v1, u2, v2);
    m_iLastDrawn = written;
    if (written == 0) return;

    // The vertex layout depends only on the shader, so it is built again only when the shader
    // changes.
    if (shader != m_pLayoutShader)
    {
        BuildVertex2DLayout(*shader, m_Layout);
        m_pLayoutShader = shader;
    }
    RenderState state = DrawStateFor(m_RenderState);
    renderer->BindPipeline(&m_pPipeline, shader, &state, &m_Layout, this);
    TextureBinding binding;
    std::span<const TextureBinding> textures;
    if (m_pImage)
    {
        // A sub-image draws from its root's texture, so the root's texture and UV bounds are
        // bound.
        cImage* root = m_pImage->GetParent() ? m_pImage->GetRoot() : m_pImage;
        binding.texture = root->GetTexture();
        binding.uvBounds = &root->GetUVBounds();
        textures = std::span<const TextureBinding>(&binding, 1);
    }
    renderer->BindShaderConstants(nullptr, shader, {}, {}, textures, &m_pConstantBindings);
    // Only the written quads are uploaded and drawn; the index buffer covers the whole pool, but
    // its first written × 6 entries reach only these vertices.
    renderer->SetVertices(m_pVertexObject, m_pVertices.get(), written * 4);
    renderer->DrawVertices(nullptr, m_pVertexObject, static_cast<int>(written * 6));
}

} // namespace Orv
