// cSprite: its four corners, texture coordinates and colour as the draw manager uploads them,
// and the bounding-circle test that keeps off-screen sprites out of every batch.
//
// These run for every drawn sprite every frame, so the common case (no angle, no parent, the
// view at rest, no snapping, the image's own UVs) takes the short road.
#include "common/source/display/display.h"
#include "common/source/images/image.h"
#include "sprite.h"
#include "sprite_manager.h"
#include "view_2d.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace Orv
{

SpriteDrawContext SpriteDrawContext::Current()
{
    SpriteDrawContext context;
    const DisplayState& d = GetDisplay();
    float virtualWidth = static_cast<float>(d.virtualWidth);
    float virtualHeight = static_cast<float>(d.virtualHeight);
    context.stretch = d.displayAspect / (virtualWidth / virtualHeight);
    context.view = GetView2D();
    const View2D& view = context.view;
    context.viewIsIdentity = view.offsetX == 0 && view.offsetY == 0 && view.zoom == 1;
    // World to screen as one multiply and one add per axis.
    if (view.zoomAboutCentre)
    {
        context.viewAddX = (-virtualWidth / 2 - view.offsetX) * view.zoom + virtualWidth / 2;
        context.viewAddY = (-virtualHeight / 2 - view.offsetY) * view.zoom + virtualHeight / 2;
    }
    else
    {
        context.viewAddX = -view.offsetX * view.zoom;
        context.viewAddY = -view.offsetY * view.zoom;
    }
    context.boundsLeft = -d.borderX;
    context.boundsRight = virtualWidth + d.borderX;
    context.boundsTop = -d.borderY;
    context.boundsBottom = virtualHeight + d.borderY;
    if (d.contentWidth > 0 && d.contentHeight > 0)
    {
        context.pixelsPerVirtualX = d.contentWidth / virtualWidth;
        context.pixelsPerVirtualY = d.contentHeight / virtualHeight;
        context.virtualPerPixelX = virtualWidth / d.contentWidth;
        context.virtualPerPixelY = virtualHeight / d.contentHeight;
    }
    return context;
}

bool cSprite::IsOnScreen(const SpriteDrawContext& context) const
{
    float x = m_fX, y = m_fY, radius = m_fVisualRadius;
    if (const SpriteTransform2D* parent = m_pParentTransform)
    {
        float px = parent->m00 * x + parent->m01 * y + parent->tx;
        float py = parent->m10 * x + parent->m11 * y + parent->ty;
        x = px;
        y = py;
        // The matrix stretches no vector by more than its Frobenius norm.
        float norm = std::sqrt(parent->m00 * parent->m00 + parent->m01 * parent->m01 + parent->m10 * parent->m10 +
                               parent->m11 * parent->m11);
        radius *= std::fabs(parent->scale) * norm;
    }
    if ((m_iFlags & kFollowsView) && !context.viewIsIdentity)
    {
        float zoom = context.view.zoom;
        x = x * zoom + context.viewAddX;
        y = y * zoom + context.viewAddY;
        radius *= zoom;
    }
    return x + radius >= context.boundsLeft && x - radius <= context.boundsRight && y + radius >= context.boundsTop &&
           y - radius <= context.boundsBottom;
}

// The UV rectangle a sprite shows: the frame's or the image's, then the UV scale and offset, the
// border inset and the flips.
inline void cSprite::UVRect(float& uL, float& vT, float& uR, float& vB) const
{
    uL = 0;
    vT = 0;
    uR = 1;
    vB = 1;
    if (!m_Frames.empty())
    {
        const SpriteFrame& frame = m_Frames[static_cast<size_t>(m_iCurrentFrame)];
        uL = frame.u1;
        vT = frame.v1;
        uR = frame.u2;
        vB = frame.v2;
    }
    else if (m_pImage)
    {
        uL = m_pImage->GetU1();
        vT = m_pImage->GetV1();
        uR = m_pImage->GetU2();
        vB = m_pImage->GetV2();
    }
    if (m_fUVScaleU != 1) uR = (uR - uL) / m_fUVScaleU + uL;
    if (m_fUVScaleV != 1) vB = (vB - vT) / m_fUVScaleV + vT;
    if (m_fUVOffsetU != 0 || m_fUVOffsetV != 0)
    {
        uL += m_fUVOffsetU;
        uR += m_fUVOffsetU;
        vT += m_fUVOffsetV;
        vB += m_fUVOffsetV;
    }
    if (m_fUVBorder > 0 && m_pImage)
    {
        const cImage* texture = m_pImage->GetParent() ? m_pImage->GetParent() : m_pImage;
        float borderU = m_fUVBorder / static_cast<float>(texture->GetTextureWidth());
        float borderV = m_fUVBorder / static_cast<float>(texture->GetTextureHeight());
        uL += borderU;
        uR -= borderU;
        vT += borderV;
        vB -= borderV;
    }
    if (m_iFlags & kFlipH) std::swap(uL, uR);
    if (m_iFlags & kFlipV) std::swap(vT, vB);
}

void cSprite::WriteVertices(Vertex2D* out, const SpriteDrawContext& context) const
{
    if (m_fAngle != 0 || m_pParentTransform || m_bCustomUVs || (m_iFlags & kSnap))
    {
        WriteTransformedVertices(out, context);
        return;
    }
    float x0 = m_fX - m_fOffsetX, y0 = m_fY - m_fOffsetY;
    float x1 = x0 + m_fWidth, y1 = y0 + m_fHeight;
    if ((m_iFlags & kFollowsView) && !context.viewIsIdentity)
    {
        float zoom = context.view.zoom;
        x0 = x0 * zoom + context.viewAddX;
        x1 = x1 * zoom + context.viewAddX;
        y0 = y0 * zoom + context.viewAddY;
        y1 = y1 * zoom + context.viewAddY;
    }
    float uL, vT, uR, vB;
    if (m_bPlainUVs && m_Frames.empty() && m_pImage)
    {
        uL = m_pImage->GetU1();
        vT = m_pImage->GetV1();
        uR = m_pImage->GetU2();
        vB = m_pImage->GetV2();
    }
    else
    {
        UVRect(uL, vT, uR, vB);
    }
    WriteQuad(out, x0, y0, x1, y1, uL, vT, uR, vB);
}

// The colour goes across in one piece; depth and colour are read once, since the compiler must
// assume the vertex array may overlap the sprite.
inline void cSprite::WriteQuad(Vertex2D* out, float x0, float y0, float x1, float y1, float uL, float vT, float uR,
                               float vB) const
{
    const Color color = m_Color;
    const float z = m_fZ;
    auto put = [&color, z](Vertex2D& vertex, float x, float y, float u, float v)
    {
        vertex.x = x;
        vertex.y = y;
        vertex.z = z;
        std::memcpy(&vertex.r, &color, sizeof(color));
        vertex.u = u;
        vertex.v = v;
    };
    put(out[0], x0, y0, uL, vT);
    put(out[1], x0, y1, uL, vB);
    put(out[2], x1, y0, uR, vT);
    put(out[3], x1, y1, uR, vB);
}

void cSprite::WriteTransformedVertices(Vertex2D* out, const SpriteDrawContext& context) const
{
    // Positions: top-left, bottom-left, top-right, bottom-right. The rotation works in
    // unstretched space: y extents shrink by the stretch before turning and grow back after, so
    // a turned sprite keeps its shape on a stretched display.
    const SpriteTransform2D* parent = m_pParentTransform;
    float left = -m_fOffsetX, right = m_fWidth - m_fOffsetX;
    float top = -m_fOffsetY, bottom = m_fHeight - m_fOffsetY;
    float cosine = m_fCos, sine = m_fSin, stretch = context.stretch;
    float scale = parent ? parent->scale : 1.0f;
    const float dx[4] = {left * scale, left * scale, right * scale, right * scale};
    const float dy[4] = {top * scale, bottom * scale, top * scale, bottom * scale};
    float px[4], py[4];
    for (int i = 0; i < 4; i++)
    {
        px[i] = m_fX + dx[i] * cosine - dy[i] * sine / stretch;
        py[i] = m_fY + dy[i] * cosine + dx[i] * sine * stretch;
    }
    if (parent)
    {
        for (int i = 0; i < 4; i++)
        {
            float x = px[i], y = py[i];
            px[i] = parent->m00 * x + parent->m01 * y + parent->tx;
            py[i] = parent->m10 * x + parent->m11 * y + parent->ty;
        }
    }
    if ((m_iFlags & kFollowsView) && !context.viewIsIdentity)
    {
        float zoom = context.view.zoom;
        for (int i = 0; i < 4; i++)
        {
            px[i] = px[i] * zoom + context.viewAddX;
            py[i] = py[i] * zoom + context.viewAddY;
        }
    }
    if (m_iFlags & kSnap)
    {
        for (int i = 0; i < 4; i++)
        {
            px[i] = std::nearbyint(px[i] * context.pixelsPerVirtualX) * context.virtualPerPixelX;
            py[i] = std::nearbyint(py[i] * context.pixelsPerVirtualY) * context.virtualPerPixelY;
        }
    }

    float u[4], v[4];
    if (m_bCustomUVs)
    {
        for (int i = 0; i < 4; i++)
        {
            u[i] = m_fCornerUVs[i * 2];
            v[i] = m_fCornerUVs[i * 2 + 1];
        }
    }
    else
    {
        float uL, vT, uR, vB;
        UVRect(uL, vT, uR, vB);
        u[0] = u[1] = uL;
        u[2] = u[3] = uR;
        v[0] = v[2] = vT;
        v[1] = v[3] = vB;
    }
    const float z = m_fZ, r = m_Color.red, g = m_Color.green, b = m_Color.blue, a = m_Color.alpha;
    for (int i = 0; i < 4; i++) out[i] = Vertex2D{px[i], py[i], z, r, g, b, a, u[i], v[i]};
}

float cSprite::LocalX(float worldX, float worldY) const
{
    float dx = worldX - m_fX, dy = worldY - m_fY;
    return dx * m_fCos + dy * m_fSin;
}

float cSprite::LocalY(float worldX, float worldY) const
{
    float dx = worldX - m_fX, dy = worldY - m_fY;
    return dy * m_fCos - dx * m_fSin;
}

} // namespace Orv
