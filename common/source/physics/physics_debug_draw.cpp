// The physics debug view: the world's shapes, joints and centres of mass, and the shapes of
// sprites without a body, drawn as coloured lines through the renderer in one draw.
#include "common/source/base/error_report.h"
#include "common/source/core/engine_context.h"
#include "common/source/display/default_shaders.h"
#include "common/source/sprites/sprite_state.h"
#include "common/source/sprites/view_2d.h"
#include "physics_sprite.h"
#include "renderer/renderer.h"

#include <cmath>
#include <vector>

namespace Orv
{

// Collects everything Box2D's debug callbacks draw as pairs of line vertices, then sends them to
// the renderer in a single draw.
class PhysicsDebugDraw : public b2Draw
{
public:
    // Requests shapes, joints and centres of mass; bounding boxes and broad-phase pairs are not
    // drawn.
    PhysicsDebugDraw() { SetFlags(e_shapeBit | e_jointBit | e_centerOfMassBit); }

    // Called at the start of every debug frame, so each draw contains only the current frame's
    // lines.
    void Clear() { m_Lines.clear(); }

    // Physics units in, screen virtual units out; `followsView` places world points through
    // the 2D view.
    void Line(const b2Vec2& a, const b2Vec2& b, const b2Color& color)
    {
        Add(a, color);
        Add(b, color);
    }

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override
    {
        // The modulo closes the outline. For count 4 the edges are 0-1, 1-2, 2-3 and 3-0.
        for (int32 i = 0; i < count; i++) Line(vertices[i], vertices[(i + 1) % count], color);
    }
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override
    {
        // Solid polygons are drawn as outlines only, like the plain ones.
        DrawPolygon(vertices, count, color);
    }
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& color) override
    {
        constexpr int kSegments = 16;
        // Sixteen chords approximate the circle. The last step, at angle 2π, returns to the
        // starting point and closes the loop.
        const float step = 2 * b2_pi / kSegments;
        b2Vec2 previous = centre + b2Vec2(radius, 0);
        for (int i = 1; i <= kSegments; i++)
        {
            const float angle = step * static_cast<float>(i);
            b2Vec2 next = centre + radius * b2Vec2(std::cos(angle), std::sin(angle));
            Line(previous, next, color);
            previous = next;
        }
    }
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& color) override
    {
        DrawCircle(centre, radius, color);
        // The extra spoke along the axis shows how the body is rotated.
        Line(centre, centre + radius * axis, color);
    }
    void DrawSegment(const b2Vec2& a, const b2Vec2& b, const b2Color& color) override { Line(a, b, color); }
    void DrawTransform(const b2Transform& transform) override
    {
        const float length = 0.4f;
        // Red marks the transform's x axis and green its y axis, each 0.4 physics units long.
        Line(transform.p, transform.p + length * transform.q.GetXAxis(), b2Color(1, 0, 0));
        Line(transform.p, transform.p + length * transform.q.GetYAxis(), b2Color(0, 1, 0));
    }
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override
    {
        // A small cross, `size` pixels across at one pixel per virtual unit.
        const float half = ToPhysicsX(size / 2);
        Line(p - b2Vec2(half, 0), p + b2Vec2(half, 0), color);
        Line(p - b2Vec2(0, half), p + b2Vec2(0, half), color);
    }

    // One sprite's shapes at its transform; circles and polygons only.
    void DrawSpriteShapes(const cSprite& sprite)
    {
        const b2Color color(0.4f, 0.77f, 1.0f, 1.0f);
        const b2Transform transform = SpritePhysics::Transform(sprite);
        // While one sprite's shapes are added, view placement follows that sprite. It is reset to
        // true afterwards, so the world's own debug drawing that comes next is placed through the
        // view.
        m_bFollowsView = SpritePhysics::FollowsView(sprite);
        for (int index = 0; index <= SpritePhysics::ExtraShapeCount(sprite); index++)
        {
            const b2Shape* shape = SpritePhysics::Shape(sprite, index);
            if (!shape) continue;
            if (shape->GetType() == b2Shape::e_circle)
            {
                const b2CircleShape* circle = static_cast<const b2CircleShape*>(shape);
                // The circle's local centre is moved to the world; the radius is used unchanged.
                DrawCircle(b2Mul(transform, circle->m_p), circle->m_radius, color);
            }
            else if (shape->GetType() == b2Shape::e_polygon)
            {
                const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
                b2Vec2 points[b2_maxPolygonVertices];
                // Box2D caps polygon vertex counts at b2_maxPolygonVertices, so the local array is
                // large enough.
                for (int i = 0; i < polygon->m_count; i++) points[i] = b2Mul(transform, polygon->m_vertices[i]);
                DrawPolygon(points, polygon->m_count, color);
            }
            else
            {
                ReportError("Unsupported Box2D shape");
            }
        }
        m_bFollowsView = true;
    }

    void Flush(Renderer& renderer)
    {
        // Nothing is drawn when no lines were added or when the default colour shader is
        // unavailable.
        if (m_Lines.empty()) return;
        OrvShader* shader = GetDefaultShaders().color;
        if (!shader) return;
        // The vertex buffer is created once and reused on later frames until Release clears it.
        if (!m_pVertices) renderer.CreateVertices(sizeof(Vertex2D), &m_pVertices);
        BuildVertex2DLayout(*shader, m_Layout);
        m_Layout.primitive = kPrimitiveLines;
        // The pipeline is cached in m_pPipeline and the line primitive is set on the layout just
        // before binding.
        renderer.BindPipeline(&m_pPipeline, shader, &m_State, &m_Layout, this);
        renderer.BindShaderConstants(nullptr, shader, {}, {}, {}, &m_pBindings);
        renderer.SetVertices(m_pVertices, m_Lines.data(), static_cast<uint32_t>(m_Lines.size()));
        // The vertex count is passed unchanged; each consecutive pair of vertices forms one line.
        renderer.DrawVertices(nullptr, m_pVertices, static_cast<int>(m_Lines.size()));
    }

    void Release(Renderer* renderer)
    {
        if (renderer)
        {
            // Renderer objects are freed only when a renderer exists, but the handles are cleared
            // either way, so the next Flush creates new ones.
            if (m_pVertices) renderer->DeleteVertices(m_pVertices);
            if (m_pPipeline) renderer->ReleasePipeline(m_pPipeline);
            if (m_pBindings) renderer->ReleaseConstantBindings(m_pBindings);
        }
        m_pVertices = nullptr;
        m_pPipeline = nullptr;
        m_pBindings = nullptr;
    }

private:
    void Add(const b2Vec2& p, const b2Color& color)
    {
        // Converts physics units to virtual units. Points that follow the view are then mapped
        // from world to screen virtual coordinates. The z value and the vertex's last two fields
        // are zero.
        float x = ToVirtualX(p.x), y = ToVirtualY(p.y);
        if (m_bFollowsView)
        {
            const View2D& view = GetView2D();
            x = WorldToVirtualX(x, view);
            y = WorldToVirtualY(y, view);
        }
        m_Lines.push_back(Vertex2D{x, y, 0, color.r, color.g, color.b, color.a, 0, 0});
    }

    std::vector<Vertex2D> m_Lines; // kept between frames, so a steady scene allocates nothing
    bool m_bFollowsView = true;
    RendererVertices* m_pVertices = nullptr;
    RendererPipeline* m_pPipeline = nullptr;
    RendererConstantBindings* m_pBindings = nullptr;
    VertexLayout m_Layout;
    RenderState m_State; // no depth test, no culling: lines over everything drawn so far
};

void DrawPhysicsDebugView()
{
    PhysicsFamilyState& physics = GetPhysicsState();
    Renderer* renderer = GetRenderer();
    // Does nothing unless the debug view is switched on and both a world and a renderer exist.
    if (!physics.debugView || !physics.world || !renderer) return;
    if (!physics.debugDraw)
    {
        // Created and registered with the world on first use; the same object is reused on later
        // frames.
        physics.debugDraw = new PhysicsDebugDraw;
        physics.world->SetDebugDraw(physics.debugDraw);
    }
    PhysicsDebugDraw& draw = *physics.debugDraw;
    draw.Clear();
    // Sprites with a body are skipped here because world->DebugDraw draws their fixtures. Only
    // visible sprites that have a main shape but no body are drawn from the sprite list.
    for (const cSprite* sprite = GetSpriteState().firstSprite; sprite; sprite = sprite->GetNextSprite())
        if (sprite->HasFlag(cSprite::kVisible) && SpritePhysics::MainShape(*sprite) && !SpritePhysics::Body(*sprite))
            draw.DrawSpriteShapes(*sprite);
    // Box2D calls back into the overrides above, adding to the same line list before a single
    // flush.
    physics.world->DebugDraw();
    draw.Flush(*renderer);
}

void ReleasePhysicsDebugDraw()
{
    PhysicsFamilyState& physics = GetPhysicsState();
    // The world drops its pointer to the drawer before the drawer is deleted.
    if (physics.world) physics.world->SetDebugDraw(nullptr);
    if (physics.debugDraw) physics.debugDraw->Release(GetRenderer());
    // The pointer is nulled after deletion, so the next DrawPhysicsDebugView creates and registers
    // a new drawer.
    delete physics.debugDraw;
    physics.debugDraw = nullptr;
}

} // namespace Orv
