// cSprite: its four corners, texture coordinates and colour as the draw manager uploads them,
// and the bounding-circle test that keeps off-screen sprites out of every batch.
//
// These run for every drawn sprite every frame, so the common case (no angle, no parent, the
// view at rest, no snapping, the image's own UVs) takes the short road.
#include "display.h"
#include "image.h"
#include "sprite.h"
#include "sprite_manager.h"
#include "view_2d.h"

#include <cmath>
#include <utility>

namespace Orv
{

// Gathers the display and view values that IsOnScreen, WriteVertices and DevicePixelArea read, so
// the per-sprite methods do plain arithmetic and never query the display themselves.
SpriteDrawContext SpriteDrawContext::Current()
{
    SpriteDrawContext context;
    const DisplayState& d = GetDisplay();
    float virtualWidth = static_cast<float>(d.virtualWidth);
    float virtualHeight = static_cast<float>(d.virtualHeight);
    // Example: a 1024x768 virtual area (aspect 1.333) on a 16:9 display (aspect 1.778) gives a
    // stretch of 1.333; equal aspects give 1.
    context.stretch = d.displayAspect / (virtualWidth / virtualHeight);
    context.view = GetView2D();
    const View2D& view = context.view;
    // When this is true, IsOnScreen and WriteVertices skip the view step entirely, even for
    // sprites that follow the view.
    context.viewIsIdentity = view.offsetX == 0 && view.offsetY == 0 && view.zoom == 1;
    // World to screen as one multiply and one add per axis.
    if (view.zoomAboutCentre)
    {
        // Expanded form of (world - centre - offset) * zoom + centre. Example: width 100, offset
        // 0, zoom 2 gives viewAddX = -50; world x 50 stays at 50 and world x 0 lands at -50.
        context.viewAddX = (-virtualWidth / 2 - view.offsetX) * view.zoom + virtualWidth / 2;
        context.viewAddY = (-virtualHeight / 2 - view.offsetY) * view.zoom + virtualHeight / 2;
    }
    else
    {
        // Zooming about the origin: screen = (world - offset) * zoom, and the add is the constant
        // part.
        context.viewAddX = -view.offsetX * view.zoom;
        context.viewAddY = -view.offsetY * view.zoom;
    }
    // The visible area is the virtual area widened by the display border on each side, so a sprite
    // drawn in the border strips still counts as on screen.
    context.boundsLeft = -d.borderX;
    context.boundsRight = virtualWidth + d.borderX;
    context.boundsTop = -d.borderY;
    context.boundsBottom = virtualHeight + d.borderY;
    // While the content size is zero the pixel ratios are left unchanged, so snapping and
    // DevicePixelArea use whatever values the context already held.
    if (d.contentWidth > 0 && d.contentHeight > 0)
    {
        context.pixelsPerVirtualX = d.contentWidth / virtualWidth;
        context.pixelsPerVirtualY = d.contentHeight / virtualHeight;
        context.virtualPerPixelX = virtualWidth / d.contentWidth;
        context.virtualPerPixelY = virtualHeight / d.contentHeight;
    }
    return context;
}

// Tests a circle around the position rather than the four corners, so it can report a sprite as
// visible when only its circle touches the bounds, but never hides a sprite whose corners are
// inside.
bool cSprite::IsOnScreen(const SpriteDrawContext& context) const
{
    float x = m_fX, y = m_fY, radius = m_fVisualRadius;
    if (const SpriteTransform2D* parent = m_pParentTransform)
    {
        // Same matrix step WriteVertices applies to each corner.
        float px = parent->m00 * x + parent->m01 * y + parent->tx;
        float py = parent->m10 * x + parent->m11 * y + parent->ty;
        x = px;
        y = py;
        // The matrix stretches no vector by more than its Frobenius norm.
        float norm = std::sqrt(parent->m00 * parent->m00 + parent->m01 * parent->m01 + parent->m10 * parent->m10 +
                               parent->m11 * parent->m11);
        // WriteVertices multiplies the corner offsets by parent->scale and then applies the
        // matrix, so both factors must widen the circle. The identity matrix already has norm
        // sqrt(2), about 1.414.
        radius *= std::fabs(parent->scale) * norm;
    }
    if ((m_iFlags & kFollowsView) && !context.viewIsIdentity)
    {
        float zoom = context.view.zoom;
        x = x * zoom + context.viewAddX;
        y = y * zoom + context.viewAddY;
        radius *= zoom;
    }
    // A circle that exactly touches a bound counts as on screen.
    return x + radius >= context.boundsLeft && x - radius <= context.boundsRight && y + radius >= context.boundsTop &&
           y - radius <= context.boundsBottom;
}

// Fills out[0..3] as top-left, bottom-left, top-right, bottom-right; the caller must supply room
// for four vertices. Positions go local corner, rotation, parent matrix, view, snap, in that
// order.
void cSprite::WriteVertices(Vertex2D* out, const SpriteDrawContext& context) const
{
    // Corners relative to the offset point: left, right, top, bottom.
    float left = -m_fOffsetX, right = m_fWidth - m_fOffsetX;
    // Example: width 64 with offset 32 gives left -32 and right 32.
    float top = -m_fOffsetY, bottom = m_fHeight - m_fOffsetY;
    float px[4], py[4]; // top-left, bottom-left, top-right, bottom-right
    const SpriteTransform2D* parent = m_pParentTransform;
    // The short road skips the rotation, and with it parent->scale, which the rotated branch
    // applies only when a parent exists.
    if (m_fAngle == 0 && !parent)
    {
        px[0] = px[1] = m_fX + left;
        px[2] = px[3] = m_fX + right;
        py[0] = py[2] = m_fY + top;
        py[1] = py[3] = m_fY + bottom;
    }
    else
    {
        // Rotation in unstretched space: y extents shrink by the stretch before turning and grow
        // back after, so a turned sprite keeps its shape on a stretched display.
        float cosine = m_fCos, sine = m_fSin, stretch = context.stretch;
        float scale = parent ? parent->scale : 1.0f;
        const float dx[4] = {left * scale, left * scale, right * scale, right * scale};
        const float dy[4] = {top * scale, bottom * scale, top * scale, bottom * scale};
        for (int i = 0; i < 4; i++)
        {
            // Example: stretch 1.333 at 90 degrees (cosine 0, sine 1): the corner dx 32, dy 0
            // lands at x = m_fX and y = m_fY + 42.67.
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
    // Rounds each corner to the nearest device pixel and converts back. Example: 2.5 pixels per
    // unit, x 10.3 gives 25.75, then 26, then 10.4.
    if (m_iFlags & kSnap)
    {
        for (int i = 0; i < 4; i++)
        {
            px[i] = std::nearbyint(px[i] * context.pixelsPerVirtualX) * context.virtualPerPixelX;
            py[i] = std::nearbyint(py[i] * context.pixelsPerVirtualY) * context.virtualPerPixelY;
        }
    }

    float u[4], v[4];
    // Custom corner UVs replace the frame and image UVs and also bypass the offset, scale, border
    // and flips below.
    if (m_bCustomUVs)
    {
        for (int i = 0; i < 4; i++)
        {
            // The eight values are u,v pairs in the same corner order as px and py.
            u[i] = m_fCornerUVs[i * 2];
            v[i] = m_fCornerUVs[i * 2 + 1];
        }
    }
    else
    {
        // With neither frames nor an image, the whole texture range 0 to 1 is used.
        float u1 = 0, v1 = 0, u2 = 1, v2 = 1;
        if (!m_Frames.empty())
        {
            // m_iCurrentFrame must be a valid index into m_Frames whenever frames exist.
            const SpriteFrame& frame = m_Frames[static_cast<size_t>(m_iCurrentFrame)];
            u1 = frame.u1;
            v1 = frame.v1;
            u2 = frame.u2;
            v2 = frame.v2;
        }
        else if (m_pImage)
        {
            u1 = m_pImage->GetU1();
            v1 = m_pImage->GetV1();
            u2 = m_pImage->GetU2();
            v2 = m_pImage->GetV2();
        }
        float uL = u1 + m_fUVOffsetU, vT = v1 + m_fUVOffsetV;
        float uR = u2 + m_fUVOffsetU, vB = v2 + m_fUVOffsetV;
        // Scale moves only the right or bottom edge. Example: u1 0, u2 0.5, scale 2 gives uR 0.25,
        // so half as much texture is spread over the sprite.
        if (m_fUVScaleU != 1) uR = (u2 - u1) / m_fUVScaleU + u1 + m_fUVOffsetU;
        if (m_fUVScaleV != 1) vB = (v2 - v1) / m_fUVScaleV + v1 + m_fUVOffsetV;
        if (m_fUVBorder > 0 && m_pImage)
        {
            // Sub-image UVs lie inside the parent's texture, so the inset is measured in that
            // texture's texels. Example: border 0.5 on a 512-wide texture insets each side by
            // about 0.00098.
            const cImage* texture = m_pImage->GetParent() ? m_pImage->GetParent() : m_pImage;
            float borderU = m_fUVBorder / static_cast<float>(texture->GetTextureWidth());
            float borderV = m_fUVBorder / static_cast<float>(texture->GetTextureHeight());
            uL += borderU;
            uR -= borderU;
            vT += borderV;
            vB -= borderV;
        }
        // Flips swap after the inset, so both edges stay inset.
        if (m_iFlags & kFlipH) std::swap(uL, uR);
        if (m_iFlags & kFlipV) std::swap(vT, vB);
        u[0] = u[1] = uL;
        u[2] = u[3] = uR;
        v[0] = v[2] = vT;
        v[1] = v[3] = vB;
    }

    for (int i = 0; i < 4; i++)
    {
        Vertex2D& vertex = out[i];
        vertex.x = px[i];
        vertex.y = py[i];
        vertex.z = m_fZ;
        vertex.r = m_fRed;
        vertex.g = m_fGreen;
        vertex.b = m_fBlue;
        vertex.a = m_fAlpha;
        vertex.u = u[i];
        vertex.v = v[i];
    }
}

// Rounded width times rounded height in device pixels. Example: 64x32 at 2.5 pixels per unit gives
// 160 * 80 = 12800.
uint64_t cSprite::DevicePixelArea(const SpriteDrawContext& context) const
{
    long width = std::lrint(m_fWidth * context.pixelsPerVirtualX);
    long height = std::lrint(m_fHeight * context.pixelsPerVirtualY);
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
}

// Undoes only the sprite's own rotation, ignoring stretch and parent. Example: at 90 degrees, a
// point 10 to the right of the position gives LocalX 0 and LocalY -10.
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
