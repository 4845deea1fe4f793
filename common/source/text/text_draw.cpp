// cText drawing: the characters of each font texture in one batch (more only past the vertex
// limit), in the sprite vertex format, with the text's own render state and scissor.
#include "common/source/core/engine_context.h"
#include "common/source/display/default_shaders.h"
#include "common/source/display/display.h"
#include "common/source/images/image.h"
#include "common/source/sprites/sprite.h"
#include "common/source/sprites/sprite_manager.h"
#include "renderer/renderer.h"
#include "renderer/shader.h"
#include "text.h"
#include "text_truetype.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Orv
{

// The scissor is stored in virtual units and becomes device pixels here. Unless the text is fixed
// to the screen or the view is the identity, each edge first gets the view's zoom and offset, like
// the characters themselves. The corners are then ordered with min, and the size is the absolute
// difference. Example: with device x values 120 and 40, the stored x is 40 and the width is 80.
// Every value is clamped to 0..65535 to fit the uint16 fields.
void cText::ComputePixelScissor(const SpriteDrawContext& context)
{
    float left = m_fScissor[0], top = m_fScissor[1], right = m_fScissor[2], bottom = m_fScissor[3];
    if (!m_bFixedToScreen && !context.viewIsIdentity)
    {
        float zoom = context.view.zoom;
        left = left * zoom + context.viewAddX;
        right = right * zoom + context.viewAddX;
        top = top * zoom + context.viewAddY;
        bottom = bottom * zoom + context.viewAddY;
    }
    int x1 = VirtualToDeviceX(left), x2 = VirtualToDeviceX(right);
    int y1 = VirtualToDeviceY(top), y2 = VirtualToDeviceY(bottom);
    // Either corner may come first; a negative device coordinate clamps to 0.
    m_iPixelScissor[0] = static_cast<uint16_t>(std::clamp(std::min(x1, x2), 0, 0xFFFF));
    m_iPixelScissor[1] = static_cast<uint16_t>(std::clamp(std::min(y1, y2), 0, 0xFFFF));
    // Corners may lie at the ends of the int range: their distance is taken in 64 bits.
    m_iPixelScissor[2] = static_cast<uint16_t>(std::min<int64_t>(std::abs(int64_t{x2} - x1), 0xFFFF));
    m_iPixelScissor[3] = static_cast<uint16_t>(std::min<int64_t>(std::abs(int64_t{y2} - y1), 0xFFFF));
}

// Draws the first count quads in the vertex array: 4 vertices and 6 indices each, so two triangles
// per character. The pipeline is bound only on the first flush of a Draw, because the bound flag
// is shared by every pass. The texture constants are bound on every flush, since each pass may use
// a different texture.
void cText::FlushBatch(cImage* texture, uint32_t count, bool& bound)
{
    if (count == 0) return;
    Renderer* renderer = GetRenderer();
    // The first flush builds the state from the text's own render state; the pixel scissor
    // replaces the state's scissor only when kScissorSet is on.
    if (!bound)
    {
        RenderState state = DrawStateFor(m_RenderState);
        if (m_iFlags & kScissorSet)
        {
            state.scissorX = m_iPixelScissor[0];
            state.scissorY = m_iPixelScissor[1];
            state.scissorWidth = m_iPixelScissor[2];
            state.scissorHeight = m_iPixelScissor[3];
        }
        BuildVertex2DLayout(*m_pShader, m_Layout);
        renderer->BindPipeline(&m_pPipeline, m_pShader, &state, &m_Layout, this);
        bound = true;
    }
    TextureBinding binding;
    binding.texture = texture->GetTexture();
    binding.uvBounds = &texture->GetUVBounds();
    renderer->BindShaderConstants(nullptr, m_pShader, {}, {}, std::span<const TextureBinding>(&binding, 1),
                                  &m_pConstantBindings);
    renderer->SetVertices(m_pVertexObject, m_pVertices.get(), count * 4);
    renderer->DrawVertices(nullptr, m_pVertexObject, static_cast<int>(count * 6));
}

// Writes every shown, visible, on-screen character whose cell's parent is fontA or fontB into the
// vertex array, flushing as it goes. A single font image is passed twice, once as each parent.
void cText::DrawPass(cImage* texture, const cImage* fontA, const cImage* fontB, const SpriteDrawContext& context,
                     bool& bound)
{
    if (!texture) return;
    // Every cell is a direct sub-image of its font image (or glyph page), so comparing parents
    // is the texture test without walking to the root for each character.
    Vertex2D* vertices = m_pVertices.get();
    const bool viewMoves = !m_bFixedToScreen && !context.viewIsIdentity;
    uint32_t count = 0;
    // Only the first m_iLength slots are drawn; spare slots past the string are never looked at.
    for (uint32_t i = 0; i < m_iLength; i++)
    {
        const cSprite& sprite = *m_Sprites[i];
        const cImage* image = sprite.GetImage();
        if (!image) continue;
        const cImage* parent = image->GetParent();
        if (parent != fontA && parent != fontB) continue;
        if (!sprite.HasFlag(cSprite::kVisible)) continue;
        // When the view moves the text, the sprite's own on-screen test is used. Otherwise a
        // bounding circle of the sprite's visual radius is tested against the context bounds.
        if (viewMoves)
        {
            if (!sprite.IsOnScreen(context)) continue;
        }
        else
        {
            float x = sprite.GetX(), y = sprite.GetY(), radius = sprite.GetVisualRadius();
            if (x + radius < context.boundsLeft || x - radius > context.boundsRight || y + radius < context.boundsTop ||
                y - radius > context.boundsBottom)
                continue;
        }
        sprite.WriteVertices(vertices + size_t{count} * 4, context);
        count++;
        // A batch is drawn once it passes kFlushCharacters, so it stays below kMaxBatchCharacters.
        // At most 15000 × 4 = 60000 vertices keeps every index within uint16.
        if (count > kFlushCharacters)
        {
            FlushBatch(texture, count, bound);
            count = 0;
        }
    }
    // Draws whatever is left; FlushBatch returns at once when the count is zero.
    FlushBatch(texture, count, bound);
}

void cText::Draw()
{
    if (!(m_iFlags & kVisible) || m_iLength == 0) return;
    Renderer* renderer = GetRenderer();
    if (!renderer) return;
    // TrueType glyphs are resized when the device pixel scale differs from the one last seen.
    // Bitmap texts are rebuilt when the default font images have changed.
    if (m_pFont)
    {
        if (VirtualPerPixelX() != m_fDeviceScaleSeen[0] || VirtualPerPixelY() != m_fDeviceScaleSeen[1])
            ApplyTrueTypeSize();
    }
    else if (DefaultsChanged())
    {
        Refresh();
    }

    const DefaultShaders& shaders = GetDefaultShaders();
    // TrueType texts use the font shader when one exists; everything else, and TrueType without
    // it, uses texColor.
    m_pShader = m_pFont && shaders.font ? shaders.font : shaders.texColor;
    if (!m_pShader || !m_pShader->programData) return;
    if (!m_pVertexObject) renderer->CreateVertices(sizeof(Vertex2D), &m_pVertexObject);
    if (!m_pVertexObject || !m_pVertices) return;
    // The index pattern is uploaded once, for the whole batch capacity, and is shared by every
    // batch.
    if (!m_bIndicesUploaded)
    {
        renderer->SetIndices(m_pVertexObject, m_pIndices.get(), m_iBatchCapacity * 6);
        m_bIndicesUploaded = true;
    }

    SpriteDrawContext context = SpriteDrawContext::Current();
    // An explicit pixel scissor is kept as set. Otherwise it is recomputed on every draw, because
    // the view may have changed since the last one.
    if ((m_iFlags & kScissorSet) && !(m_iFlags & kExplicitPixelScissor)) ComputePixelScissor(context);
    bool bound = false;
    if (m_pFont)
    {
        // One pass per glyph page; the page is both the texture and the parent every cell must
        // have.
        if (m_pGlyphs)
            for (cImage* page : m_pGlyphs->pages) DrawPass(page, page, page, context, bound);
        return;
    }
    // An own font image takes precedence over the default last seen.
    cImage* extended = m_pOwnExtended ? m_pOwnExtended : m_pSeenExtended;
    cImage* base = m_pOwnBase ? m_pOwnBase : m_pSeenBase;
    cImage* extendedTexture = extended ? extended->GetRoot() : nullptr;
    cImage* baseTexture = base ? base->GetRoot() : nullptr;
    // When both font images share one root texture, a single pass takes both parents. Otherwise
    // the extended characters are drawn first, then the base ones.
    if (baseTexture == extendedTexture)
    {
        DrawPass(extendedTexture, extended, base, context, bound);
        return;
    }
    DrawPass(extendedTexture, extended, extended, context, bound);
    DrawPass(baseTexture, base, base, context, bound);
}

} // namespace Orv
