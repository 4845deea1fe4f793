// Sections:
//   [lifetime]    construction, destruction, growing the character slots
//   [string]      setting the string, choosing each character's cell, refreshing
//   [layout]      wrapping, alignment, rotation; moving; size; the hit test
//   [appearance]  colour, depth, visibility, transparency, scissor, bold, per-character access
//   [fonts]       own font images, TrueType switching, image deletion
#include "text.h"

#include "common/source/base/error_report.h"
#include "common/source/core/engine_context.h"
#include "common/source/display/default_shaders.h"
#include "common/source/display/display.h"
#include "common/source/images/image.h"
#include "common/source/sprites/sprite.h"
#include "common/source/sprites/sprite_manager.h"
#include "common/source/sprites/view_2d.h"
#include "renderer/renderer.h"
#include "text_state.h"
#include "text_truetype.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <cmath>

namespace Orv
{

//-----------------------------------------------------------------------------
// [lifetime]
//-----------------------------------------------------------------------------

namespace
{

// The blended state every text starts with: depth tested, not written, blended by alpha.
RenderState TextRenderState(int transparency)
{
    // Every mode starts from the sprite default state word; mode 0 returns it unchanged, mode 2
    // blends additively (one, one) and mode 1 by source alpha.
    RenderState state;
    state.stateWord = cSprite::kDefaultStateWord;
    if (transparency == 0) return state;
    if (transparency == 2)
        state.SetBlend(kBlendOne, kBlendOne);
    else
        state.SetBlend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
    // Blended text stops writing depth and passes equal depths, so a character does not hide the
    // later ones drawn at the same depth behind it.
    state.stateWord &= ~StateBits::kDepthWrite;
    state.SetDepthFunction(kDepthLessEqual);
    return state;
}

// Decodes one UTF-8 code point; the string is valid UTF-8, since cString converts anything else.
uint32_t NextCodePoint(const unsigned char*& p)
{
    // The lead byte gives the count of continuation bytes and the mask for its own payload bits;
    // e.g. 0xC3 0xA9 gives extra 1, c = 0x03, then (0x03 << 6) | 0x29 = 0xE9. The loop stops at
    // any byte that is not a continuation, so a cut-off sequence never consumes the next character
    // or the terminator.
    uint32_t c = *p++;
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : 0x1F;
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; i++) c = (c << 6) | (*p++ & 0x3F);
    return c;
}

} // namespace

cText::cText(uint32_t slots, bool managed)
{
    // The serial counts every text made; the first gets 1.
    m_iSerial = ++GetTextState().lastSerial;
    m_RenderState = TextRenderState(m_iTransparency);
    m_pSeenBase = GetDefaultFontImage();
    m_pSeenExtended = GetDefaultExtendedFontImage();
    GetTextState().all.push_back(this);
    // The slot count is capped at kMaxCharacters; zero slots makes no sprites until a string needs
    // them.
    if (slots > 0) Grow(std::min(slots, kMaxCharacters));
    m_bManaged = managed;
    // The flag is set before registering, so the destructor removes from the manager exactly the
    // texts that were added.
    if (managed) GetSpriteManager().AddText(this);
}

cText::~cText()
{
    // Listeners hear of the deletion first, while the text is still whole.
    GetTextState().deletionListeners.Notify(this);
    if (m_bManaged) GetSpriteManager().RemoveText(this);
    std::vector<cText*>& all = GetTextState().all;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // The font images forget this text, so their deletion never reaches a freed text.
    if (m_pOwnBase) m_pOwnBase->RemoveTextUser(this);
    if (m_pOwnExtended) m_pOwnExtended->RemoveTextUser(this);
    ReleaseGlyphs();
    m_Sprites.clear();
    // Without a renderer the handles are not released here.
    if (Renderer* renderer = GetRenderer())
    {
        if (m_pVertexObject) renderer->DeleteVertices(m_pVertexObject);
        if (m_pPipeline) renderer->ReleasePipeline(m_pPipeline);
        if (m_pConstantBindings) renderer->ReleaseConstantBindings(m_pConstantBindings);
    }
}

void cText::GrowBatchArrays(uint32_t count)
{
    // Capacity is capped at kMaxBatchCharacters and only grows; new arrays replace the old ones
    // without copying them.
    uint32_t capacity = std::min(count, kMaxBatchCharacters);
    if (capacity <= m_iBatchCapacity) return;
    m_pVertices.reset(new Vertex2D[size_t{capacity} * 4]);
    m_pIndices.reset(new uint16_t[size_t{capacity} * 6]);
    uint16_t* index = m_pIndices.get();
    for (uint32_t k = 0; k < capacity; k++)
    {
        // Each character takes four vertices (top-left, bottom-left, top-right, bottom-right, as
        // sprites write them) and two triangles; character 2 gives 8, 9, 10, 10, 9, 11.
        uint16_t first = static_cast<uint16_t>(k * 4);
        *index++ = first;
        *index++ = static_cast<uint16_t>(first + 1);
        *index++ = static_cast<uint16_t>(first + 2);
        *index++ = static_cast<uint16_t>(first + 2);
        *index++ = static_cast<uint16_t>(first + 1);
        *index++ = static_cast<uint16_t>(first + 3);
    }
    m_iBatchCapacity = capacity;
    // The index upload counts as done only once the renderer has taken it; the vertex object is
    // made on the first growth that finds a renderer.
    m_bIndicesUploaded = false;
    if (Renderer* renderer = GetRenderer())
    {
        if (!m_pVertexObject) renderer->CreateVertices(sizeof(Vertex2D), &m_pVertexObject);
        if (m_pVertexObject)
        {
            renderer->SetIndices(m_pVertexObject, m_pIndices.get(), capacity * 6);
            m_bIndicesUploaded = true;
        }
    }
}

void cText::Grow(uint32_t count)
{
    if (count <= m_iSlots) return;
    // Batch arrays grow only while the slots are below the batch cap.
    if (m_iSlots < kMaxBatchCharacters) GrowBatchArrays(count);
    m_States.resize(count, 0);
    m_Chars.resize(count);
    m_Sprites.reserve(count);
    // New characters start as spaces of the current font, so a slot never shows garbage.
    cImage* space = nullptr;
    // With a TrueType font new slots get no image; otherwise entry 0 of the base table, the cell
    // of code 32, is the space.
    if (!m_pFont)
    {
        const BaseCharacterTable* table = GetBaseCharacterTable(m_pOwnBase ? m_pOwnBase : GetDefaultFontImage());
        space = table ? (*table)[0] : nullptr;
    }
    for (uint32_t i = m_iSlots; i < count; i++)
    {
        auto sprite = std::make_unique<cSprite>();
        // Character sprites do not register with their images; the text tracks its font images
        // itself through DropImage.
        sprite->SetRegistersWithImages(false);
        sprite->SetDepth(m_iDepth);
        sprite->SetColor(m_fRed, m_fGreen, m_fBlue, m_fAlpha);
        sprite->SetFollowsView(!m_bFixedToScreen);
        // New slots stay hidden until SetString shows the characters in use.
        sprite->SetVisible(false);
        if (space) sprite->SetImage(space);
        sprite->SetSize(-1, m_fSize);
        m_Sprites.push_back(std::move(sprite));
    }
    m_iSlots = count;
}

//-----------------------------------------------------------------------------
// [string]
//-----------------------------------------------------------------------------

bool cText::DefaultsChanged() const
{
    // True only when at least one default font image is in use and a default image differs from
    // the one this text last saw.
    return (!m_pOwnBase || !m_pOwnExtended) &&
           (m_pSeenBase != GetDefaultFontImage() || m_pSeenExtended != GetDefaultExtendedFontImage());
}

void cText::SetString(const char* text)
{
    // Refresh passes the text's own buffer, which is then kept rather than copied onto itself;
    // null becomes an empty string.
    if (text != m_sText.GetStr()) m_sText.SetStr(text ? text : "");
    uint32_t n = m_sText.GetNumChars();
    if (n > kMaxCharacters)
    {
        // The warning is given once for all texts.
        if (!GetTextState().truncationWarned)
        {
            GetTextState().truncationWarned = true;
            ReportWarningF("Text string of %u characters is too long, only the first %u characters are shown", n,
                           kMaxCharacters);
        }
        n = kMaxCharacters;
    }
    Grow(n);
    m_iLength = n;
    // Per-character states (bit 0 is bold) are cleared by a new string but kept through Refresh.
    if (!(m_iFlags & kRefreshing)) std::fill(m_States.begin(), m_States.end(), uint8_t{0});

    if (DefaultsChanged())
    {
        m_pSeenBase = GetDefaultFontImage();
        m_pSeenExtended = GetDefaultExtendedFontImage();
        // The slots still hold cells of the old default images, so they are emptied before
        // rebuilding.
        DropCells();
    }

    const BaseCharacterTable* base = nullptr;
    const ExtendedCharacterTable* extended = nullptr;
    if (!m_pFont)
    {
        // Own font images use their stored tables; otherwise the defaults' tables are looked up
        // afresh.
        base = m_pOwnBase ? m_pOwnBaseTable : GetBaseCharacterTable(GetDefaultFontImage());
        extended = m_pOwnExtended ? m_pOwnExtendedTable : GetExtendedCharacterTable(GetDefaultExtendedFontImage());
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_sText.GetStr());
    bool visible = (m_iFlags & kVisible) != 0;
    for (uint32_t i = 0; i < n; i++)
    {
        // One code point is decoded per slot, so n must not exceed the code points in the string.
        uint32_t codePoint = NextCodePoint(p);
        if (m_pFont)
            BuildGlyph(i, codePoint);
        else
            BuildCharacter(i, codePoint, base, extended);
        m_Sprites[i]->SetVisible(visible);
    }
    // Slots beyond the length are hidden but keep their sprites for later strings.
    for (uint32_t i = n; i < m_iSlots; i++) m_Sprites[i]->SetVisible(false);
    // Layout runs after all cells and advances are set, since wrapping reads the advances.
    Layout();
}

void cText::BuildCharacter(uint32_t index, uint32_t codePoint, const BaseCharacterTable* base,
                           const ExtendedCharacterTable* extended)
{
    cSprite& sprite = *m_Sprites[index];
    CharInfo& info = m_Chars[index];
    bool control = codePoint < 32;
    // Control characters use the space cell, code points above 255 go through MapCodePointTo1252
    // and the rest index directly; 'A' (65) reads base entry 33.
    uint32_t code = control ? 32 : codePoint > 255 ? MapCodePointTo1252(codePoint) : codePoint;
    cImage* cell = nullptr;
    if (code < 128)
    {
        // A missing cell falls back to entry 0, the space.
        if (base) cell = (*base)[code - 32] ? (*base)[code - 32] : (*base)[0];
    }
    else if (extended)
    {
        cell = (*extended)[code - 128] ? (*extended)[code - 128] : (*extended)[0];
    }
    // A control character keeps its own code, so Layout still sees 10 as a line break.
    info.code = control ? codePoint : code;
    info.offsetX = info.offsetY = 0;
    if (sprite.GetImage() != cell) sprite.SetImage(cell);
    // Control characters keep the space cell but take no room.
    sprite.SetSize(control ? 0.0f : -1.0f, m_fSize);
    // The advance is the width just set, so a control character advances by 0.
    info.advance = sprite.GetWidth();
}

void cText::Refresh()
{
    // The flag tells SetString to keep the per-character states.
    m_iFlags |= kRefreshing;
    SetString(m_sText.GetStr());
    m_iFlags &= ~kRefreshing;
}

//-----------------------------------------------------------------------------
// [layout]
//-----------------------------------------------------------------------------

void cText::PlaceLine(uint32_t first, uint32_t last, float top)
{
    float width = 0;
    // Spacing follows every character, then the last is taken off; advances 10, 10, 10 with
    // spacing 2 give 34.
    for (uint32_t k = first; k <= last; k++) width += Advance(k) + m_fSpacing;
    if (width > 0) width -= m_fSpacing;
    m_fTotalWidth = std::max(m_fTotalWidth, width);

    float offset = 0;
    if (m_iAlignment == 1) offset = -width / 2;
    if (m_iAlignment == 2) offset = -width;
    uint32_t breakCode = m_Chars[last].code;
    // A line broken at a space or newline leaves that character out of the alignment:
    // right-aligned, width 34 with a trailing space of advance 10 and spacing 2 gives offset -34 +
    // 12 = -22; centred shifts by half.
    if (m_iAlignment != 0 && (breakCode == 10 || breakCode == 32))
        offset += m_iAlignment == 1 ? (Advance(last) + m_fSpacing) / 2 : Advance(last) + m_fSpacing;

    for (uint32_t k = first; k <= last; k++)
    {
        CharInfo& info = m_Chars[k];
        // Positions are relative to the layout origin, with the character's own offset added.
        info.left = offset + info.offsetX;
        info.top = top + info.offsetY;
        offset += info.advance + m_fSpacing;
    }
}

void cText::Layout()
{
    // Snapping rounds the origin to whole device pixels.
    if (m_iFlags & kSnap)
    {
        float unitX = VirtualPerPixelX(), unitY = VirtualPerPixelY();
        m_fLayoutX = unitX * std::round(m_fX / unitX);
        m_fLayoutY = unitY * std::round(m_fY / unitY);
    }
    else
    {
        m_fLayoutX = m_fX;
        m_fLayoutY = m_fY;
    }
    // The count starts at 1, so an empty string still counts one line.
    m_iLineCount = 1;
    m_fTotalWidth = 0;

    const uint32_t n = m_iLength;
    // A positive maximum is a width, a negative one a character count by its absolute value, zero
    // means no wrapping.
    const float maxWidth = m_fMaxWidth, maxCount = std::fabs(m_fMaxWidth);
    // Lines are laid out from 0 and placed at the origin afterwards: measured from the origin, a
    // text far out (y = 3e9) lost its lines to rounding, and one at an infinite y had a NaN height.
    uint32_t j = 0;
    int64_t lastSpace = -1;
    float top = 0;
    float w = n > 0 ? Advance(0) : 0;
    uint32_t i = 0;
    while (i < n)
    {
        // The running width already includes the next character, so a line breaks before that
        // character would overflow.
        if (i + 1 < n) w += Advance(i + 1) + m_fSpacing;
        if (m_Chars[i].code == 32) lastSpace = i;
        bool wrap = (maxWidth > 0 && w > maxWidth) || (maxWidth < 0 && static_cast<float>(i - j) > maxCount);
        // A width or count wrap moves the break back to the last space after the line start, which
        // ends the line; with no such space the line breaks at the current character.
        if (wrap && m_Chars[i].code != 10 && lastSpace > static_cast<int64_t>(j)) i = static_cast<uint32_t>(lastSpace);
        if (wrap || m_Chars[i].code == 10)
        {
            PlaceLine(j, i, top);
            j = i + 1;
            lastSpace = -1;
            top += m_fSize + m_fLineSpacing;
            // The next line's width starts with its first character.
            w = j < n ? Advance(j) : 0;
            m_iLineCount++;
            i = j;
            continue;
        }
        i++;
    }
    // Text ending in a break gets no empty last line: "ab\n" with size 20 and line spacing 4
    // leaves top 24 and height 20, while an empty string with line spacing 0 has height 0.
    if (j < n)
    {
        PlaceLine(j, n - 1, top);
        m_fTotalHeight = top + m_fSize;
    }
    else
    {
        m_fTotalHeight = top - m_fLineSpacing;
    }

    if (m_fAngle != 0)
    {
        // Each character turns about its own centre, with y scaled by the display stretch as
        // sprite vertices do, so turned text keeps its shape.
        float sn = std::sin(m_fAngle), cs = std::cos(m_fAngle), k = DisplayStretch();
        for (uint32_t c = 0; c < n; c++)
        {
            CharInfo& info = m_Chars[c];
            const cSprite& sprite = *m_Sprites[c];
            float hw = sprite.GetWidth() / 2, hh = sprite.GetHeight() / 2;
            float cx = info.left + hw, cy = info.top + hh;
            info.left = cx * cs - cy * sn / k - hw;
            info.top = cx * sn * k + cy * cs - hh;
        }
    }
    for (uint32_t c = 0; c < n; c++)
        m_Sprites[c]->SetPosition(m_fLayoutX + m_Chars[c].left, m_fLayoutY + m_Chars[c].top);
    // Characters take the text's angle; at angle 0 only when the text was just turned back, so
    // an angle given to one character survives a new string.
    if (m_fAngle != 0 || m_bAngleChanged)
    {
        for (uint32_t c = 0; c < n; c++) m_Sprites[c]->SetAngleRad(m_fAngle);
        // The flag stays set only while the angle is non-zero; once the turn back to 0 is applied
        // it clears.
        m_bAngleChanged = m_fAngle != 0;
    }
}

void cText::SetPosition(float x, float y)
{
    m_fX = x;
    m_fY = y;
    // The stored position stays unsnapped; sprites move by the difference from the layout origin
    // instead of a new layout.
    float dx = x - m_fLayoutX, dy = y - m_fLayoutY;
    if (m_iFlags & kSnap)
    {
        float unitX = VirtualPerPixelX(), unitY = VirtualPerPixelY();
        dx = unitX * std::round(dx / unitX);
        dy = unitY * std::round(dy / unitY);
        // Snapped moves of under half a pixel change nothing and return early, leaving the layout
        // origin where it was.
        if (dx == 0 && dy == 0) return;
    }
    // Hidden spare slots move too, so they stay in step with the origin.
    for (uint32_t i = 0; i < m_iSlots; i++)
    {
        cSprite& sprite = *m_Sprites[i];
        sprite.SetPosition(sprite.GetX() - sprite.GetOffsetX() + dx, sprite.GetY() - sprite.GetOffsetY() + dy);
    }
    m_fLayoutX += dx;
    m_fLayoutY += dy;
}

void cText::SetSize(float size)
{
    // Negative sizes and NaN both fail the test and become 0.
    if (!(size >= 0)) size = 0;
    m_fRequestedSize = size;
    if (m_pFont)
    {
        // A TrueType font handles its own size; the requested size is kept for when it is dropped.
        ApplyTrueTypeSize();
        return;
    }
    m_fSize = size;
    for (auto& sprite : m_Sprites) sprite->SetSize(-1, size);
    // All slots are resized, but advances are refreshed only for the characters shown.
    for (uint32_t i = 0; i < m_iLength; i++) m_Chars[i].advance = m_Sprites[i]->GetWidth();
    Layout();
}

void cText::SetSpacing(float spacing)
{
    m_fSpacing = spacing;
    Layout();
}

void cText::SetLineSpacing(float spacing)
{
    m_fLineSpacing = spacing;
    Layout();
}

void cText::SetMaxWidth(float width)
{
    m_fMaxWidth = width;
    Layout();
}

void cText::SetAlignment(int alignment)
{
    m_iAlignment = std::clamp(alignment, 0, 2);
    Layout();
}

void cText::SetAngleRad(float radians)
{
    m_fAngle = radians;
    // The flag makes Layout set the angle on the characters even when turning back to 0.
    m_bAngleChanged = true;
    Layout();
}

bool cText::HitTest(float x, float y) const
{
    // A text fixed to the screen has characters that do not follow the view, so the world point is
    // converted to the screen first.
    if (m_bFixedToScreen)
    {
        x = Engine::WorldToScreenX(x);
        y = Engine::WorldToScreenY(y);
    }
    if ((m_iFlags & kScissorSet) && (x < m_fScissor[0] || y < m_fScissor[1] || x > m_fScissor[2] || y > m_fScissor[3]))
        return false;
    // Alignment moves the box left of the anchor: centred, width 100, a point 10 right of x gives
    // 60, inside. Edges do not count as hits.
    float relativeX = x - m_fX;
    if (m_iAlignment == 1) relativeX += m_fTotalWidth / 2;
    if (m_iAlignment == 2) relativeX += m_fTotalWidth;
    float relativeY = y - m_fY;
    return relativeX > 0 && relativeX < m_fTotalWidth && relativeY > 0 && relativeY < m_fTotalHeight;
}

//-----------------------------------------------------------------------------
// [appearance]
//-----------------------------------------------------------------------------

void cText::SetColor(float red, float green, float blue, float alpha)
{
    // The stored colour is what Grow gives new slots.
    m_fRed = red, m_fGreen = green, m_fBlue = blue, m_fAlpha = alpha;
    for (auto& sprite : m_Sprites) sprite->SetColor(red, green, blue, alpha);
}

void cText::SetRed(float red)
{
    m_fRed = red;
    for (auto& sprite : m_Sprites) sprite->SetRed(red);
}

void cText::SetGreen(float green)
{
    m_fGreen = green;
    for (auto& sprite : m_Sprites) sprite->SetGreen(green);
}

void cText::SetBlue(float blue)
{
    m_fBlue = blue;
    for (auto& sprite : m_Sprites) sprite->SetBlue(blue);
}

void cText::SetAlpha(float alpha)
{
    m_fAlpha = alpha;
    for (auto& sprite : m_Sprites) sprite->SetAlpha(alpha);
}

void cText::SetDepth(int depth)
{
    m_iDepth = depth;
    for (auto& sprite : m_Sprites) sprite->SetDepth(depth);
}

void cText::SetVisible(bool visible)
{
    m_iFlags = visible ? (m_iFlags | kVisible) : (m_iFlags & ~kVisible);
    // The flag is kept for SetString; spare slots stay hidden.
    for (uint32_t i = 0; i < m_iLength; i++) m_Sprites[i]->SetVisible(visible);
}

void cText::SetTransparency(int mode)
{
    // Modes outside 0 to 2 are ignored.
    if (mode < 0 || mode > 2) return;
    m_iTransparency = mode;
    // The own-scissor bit survives rebuilding the state.
    uint32_t scissor = m_RenderState.stateWord & StateBits::kOwnScissor;
    m_RenderState = TextRenderState(mode);
    m_RenderState.stateWord |= scissor;
}

void cText::SetScissor(float x1, float y1, float x2, float y2)
{
    // An all-zero rectangle removes the scissor.
    if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0)
    {
        std::fill(m_fScissor, m_fScissor + 4, 0.0f);
        m_iFlags &= ~kScissorSet;
        m_RenderState.stateWord &= ~StateBits::kOwnScissor;
        return;
    }
    // Corners are ordered, so the points may be given either way round.
    m_fScissor[0] = std::min(x1, x2);
    m_fScissor[1] = std::min(y1, y2);
    m_fScissor[2] = std::max(x1, x2);
    m_fScissor[3] = std::max(y1, y2);
    m_iFlags |= kScissorSet;
    m_RenderState.stateWord |= StateBits::kOwnScissor;
}

void cText::FixToScreen(bool fixed)
{
    m_bFixedToScreen = fixed;
    for (auto& sprite : m_Sprites) sprite->SetFollowsView(!fixed);
}

void cText::SetBold(bool bold)
{
    m_iFlags = bold ? (m_iFlags | kBold) : (m_iFlags & ~kBold);
    // Refresh rebuilds every character from the string, keeping the per-character states.
    Refresh();
}

void cText::SetCharBold(uint32_t index, bool bold)
{
    if (index >= m_iLength) return;
    // Bit 0 of a character state is bold; indexes past the length are ignored.
    m_States[index] = bold ? (m_States[index] | 1) : (m_States[index] & ~1);
    Refresh();
}

// Indexes past the length give false, null or 0, never a spare slot.
bool cText::GetCharBold(uint32_t index) const { return index < m_iLength && (m_States[index] & 1); }

cSprite* cText::GetCharSprite(uint32_t index) const { return index < m_iLength ? m_Sprites[index].get() : nullptr; }

uint32_t cText::GetCharCode(uint32_t index) const { return index < m_iLength ? m_Chars[index].code : 0; }

void cText::Update(float step)
{
    // Only the characters shown are updated.
    for (uint32_t i = 0; i < m_iLength; i++) m_Sprites[i]->Update(step);
}

//-----------------------------------------------------------------------------
// [fonts]
//-----------------------------------------------------------------------------

void cText::DropCells()
{
    // Every slot is emptied, spare ones included, so none keeps a cell of an image no longer in
    // use.
    for (auto& sprite : m_Sprites) sprite->SetImage(nullptr);
}

void cText::SetFontImage(cImage* image)
{
    cImage* old = m_pOwnBase;
    // The old image forgets this text before the new one hears of it, so setting the same image
    // again leaves it registered once.
    if (old) old->RemoveTextUser(this);
    m_pOwnBase = image;
    m_pOwnBaseTable = image ? GetBaseCharacterTable(image) : nullptr;
    // The id is 0 when no image is set.
    m_iFontImageID = image ? image->GetID() : 0;
    if (image) image->AddTextUser(this);
    // With a TrueType font the glyphs are released, snapping is cleared and the size goes back to
    // the requested size before the refresh.
    if (m_pFont)
    {
        ReleaseGlyphs();
        m_iFlags &= ~kSnap;
        m_fSize = m_fRequestedSize;
    }
    else if (image != old)
    {
        // The refresh rebuilds only the characters on show; the spare slots would keep cells of
        // the font image this text no longer draws from, and hears nothing when it is deleted.
        DropCells();
    }
    Refresh();
}

void cText::SetExtendedFontImage(cImage* image)
{
    cImage* old = m_pOwnExtended;
    if (old) old->RemoveTextUser(this);
    m_pOwnExtended = image;
    m_pOwnExtendedTable = image ? GetExtendedCharacterTable(image) : nullptr;
    if (image) image->AddTextUser(this);
    if (image != old) DropCells(); // as for the base font image
    Refresh();
}

void cText::DropImage(cImage* image)
{
    bool changed = false;
    if (image == m_pOwnBase)
    {
        m_pOwnBase = nullptr;
        m_pOwnBaseTable = nullptr;
        m_iFontImageID = 0;
        changed = true;
    }
    if (image == m_pOwnExtended)
    {
        m_pOwnExtended = nullptr;
        m_pOwnExtendedTable = nullptr;
        changed = true;
    }
    // The image forgets this text even when it is no longer one of its own.
    image->RemoveTextUser(this);
    if (!changed) return;
    // Only a lost own image needs the rebuild, which now uses the defaults.
    DropCells(); // the image's cells go with it
    Refresh();
}

bool cText::DrawsFrom(const cImage* image) const
{
    // A text with a TrueType font draws from no font image; otherwise from its own image or,
    // without one, the default it saw at the last string.
    if (m_pFont) return false;
    const cImage* base = m_pOwnBase ? m_pOwnBase : m_pSeenBase;
    const cImage* extended = m_pOwnExtended ? m_pOwnExtended : m_pSeenExtended;
    return image == base || image == extended;
}

} // namespace Orv
