// Sections:
//   [freetype]  the library, started on the first font
//   [font]      reading a font file, glyph sets and their atlas pages
//   [default]   the default TrueType font, found among the fonts Debian ships
//   [text]      a text switched to a TrueType font: sizing and building its glyphs
#include "text_truetype.h"

#include "common/source/base/error_report.h"
#include "common/source/files/file.h"
#include "common/source/images/image.h"
#include "common/source/sprites/sprite.h"
#include "text.h"
#include "text_state.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace Orv
{

//-----------------------------------------------------------------------------
// [freetype]
//-----------------------------------------------------------------------------

namespace
{

// Starts FreeType once and keeps it in the text state, remembering a failure so it is reported
// once and not retried until ResetTrueType clears it. A cFont reads its whole file into memory and
// opens a scalable face from it. Acquire shares one reference-counted cGlyphSet per pixel height,
// rasterising regular and bold glyphs for codes 32..255 into RGBA atlas pages through PagePacker
// and cutting a cell image per glyph. A cText switched to a font with SetFont acquires a set sized
// from its requested size, and BuildGlyph sizes each character sprite from that set's metrics.
FT_Library FreeType()
{
    TextFamilyState& texts = GetTextState();
    if (texts.freeType) return static_cast<FT_Library>(texts.freeType);
    if (texts.freeTypeFailed) return nullptr;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        texts.freeTypeFailed = true;
        ReportError("Failed to initialise FreeType library");
        return nullptr;
    }
    texts.freeType = library;
    return library;
}

// Side of every square atlas page in pixels; each page buffer holds 1024 x 1024 RGBA pixels, 4
// bytes each.
constexpr int kPageSize = 1024;

// Shelf packing of glyph bitmaps into pages of white pixels whose alpha is the coverage.
class PagePacker
{
public:
    explicit PagePacker(cGlyphSet& set) : m_Set(set) {}

    // Places a width x height bitmap; its cell is made when the page is uploaded.
    bool Place(int width, int height, int& page, int& x, int& y)
    {
        // One pixel of gap is kept on each side, so a bitmap wider or taller than kPageSize - 2 is
        // refused and its glyph gets no image.
        if (width + 2 > kPageSize || height + 2 > kPageSize) return false;
        // A full row starts a new shelf one pixel below the tallest bitmap of the current one: a
        // shelf at y 1 holding a 12-pixel bitmap moves the next row to y 14.
        if (m_Pages.empty() || m_iX + width + 1 > kPageSize)
        {
            m_iX = 1;
            m_iY += m_iShelf + 1;
            m_iShelf = 0;
        }
        // An empty packer, or a shelf that would overrun the bottom, opens a fresh zeroed page and
        // restarts at (1, 1), overriding the shelf step above on the first call.
        if (m_Pages.empty() || m_iY + height + 1 > kPageSize)
        {
            m_Pages.emplace_back(size_t{kPageSize} * kPageSize * 4, 0);
            m_iX = 1;
            m_iY = 1;
            m_iShelf = 0;
        }
        page = static_cast<int>(m_Pages.size()) - 1;
        x = m_iX;
        y = m_iY;
        m_iX += width + 1;
        m_iShelf = std::max(m_iShelf, height);
        return true;
    }

    void Copy(int page, int x, int y, const FT_Bitmap& bitmap)
    {
        // Each source row starts pitch bytes after the last; every target pixel is white with the
        // coverage byte as alpha, matching the 8-bit grey bitmaps FT_RENDER_MODE_NORMAL produces.
        std::vector<uint8_t>& pixels = m_Pages[static_cast<size_t>(page)];
        for (unsigned row = 0; row < bitmap.rows; row++)
        {
            const uint8_t* source = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            uint8_t* out = pixels.data() + ((static_cast<size_t>(y) + row) * kPageSize + static_cast<size_t>(x)) * 4;
            for (unsigned column = 0; column < bitmap.width; column++, out += 4)
            {
                out[0] = out[1] = out[2] = 255;
                out[3] = source[column];
            }
        }
    }

    // Uploads the pages; false when the renderer refuses one.
    bool Upload()
    {
        // Pages are appended in order, so page indices from Place stay valid; after a failure the
        // pages already added are freed with the set that Acquire discards.
        for (std::vector<uint8_t>& pixels : m_Pages)
        {
            cImage* page = new cImage;
            if (!page->LoadFromData(kPageSize, kPageSize, pixels.data(), cImage::kFormatRGBA))
            {
                delete page;
                return false;
            }
            m_Set.pages.push_back(page);
        }
        return true;
    }

private:
    cGlyphSet& m_Set;
    std::vector<std::vector<uint8_t>> m_Pages;
    int m_iX = 1, m_iY = 1, m_iShelf = 0;
};

} // namespace

//-----------------------------------------------------------------------------
// [font]
//-----------------------------------------------------------------------------

cGlyphSet::~cGlyphSet()
{
    // A page's cells are derived images and go with it.
    for (cImage* page : pages) delete page;
}

cFont::~cFont()
{
    // The face is closed in the body while m_Data, which a memory face reads from, still exists,
    // since members are destroyed only after the body.
    m_Sets.clear();
    if (m_pFace) FT_Done_Face(static_cast<FT_Face>(m_pFace));
}

bool cFont::Load(const char* file)
{
    m_sName.SetStr(file ? file : "");
    FT_Library library = FreeType();
    if (!library) return false;
    cFile input;
    if (!input.OpenToRead(m_sName.GetStr()))
    {
        ReportErrorF("Failed to load font %s - the file could not be opened", m_sName.GetStr());
        return false;
    }
    int64_t size = input.GetSize();
    // A font file is a few megabytes at most; anything far larger is not one.
    if (size <= 0 || size > 64 * 1024 * 1024)
    {
        ReportErrorF("Failed to load font %s - it is not a TrueType font", m_sName.GetStr());
        return false;
    }
    // The whole file stays in m_Data because FT_New_Memory_Face reads from this buffer for the
    // face's whole life.
    m_Data.resize(static_cast<size_t>(size));
    if (input.ReadData(m_Data.data(), static_cast<uint32_t>(size)) != static_cast<int>(size))
    {
        ReportErrorF("Failed to load font %s - the file could not be read", m_sName.GetStr());
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, m_Data.data(), static_cast<FT_Long>(m_Data.size()), 0, &face) != 0 ||
        !(face->face_flags & FT_FACE_FLAG_SCALABLE))
    {
        if (face) FT_Done_Face(face);
        ReportErrorF("Failed to load font %s - it is not a TrueType font", m_sName.GetStr());
        return false;
    }
    m_pFace = face;
    return true;
}

cGlyphSet* cFont::Acquire(int pixelSize)
{
    // Heights are clamped to 1..kMaxSetPixels; a set already made for that height is shared and
    // counted rather than rasterised again.
    int height = std::clamp(pixelSize, 1, kMaxSetPixels);
    for (auto& set : m_Sets)
    {
        if (set->pixelHeight == height)
        {
            set->references++;
            return set.get();
        }
    }
    auto set = std::make_unique<cGlyphSet>();
    set->pixelHeight = height;
    // On failure the unique_ptr frees the half-built set together with any pages it received.
    if (!Rasterise(*set)) return nullptr;
    set->references = 1;
    m_Sets.push_back(std::move(set));
    return m_Sets.back().get();
}

void cFont::Release(cGlyphSet* set)
{
    // A null set is ignored; the set is erased, and with it its pages, only when its last
    // reference goes.
    if (!set || --set->references > 0) return;
    m_Sets.erase(std::remove_if(m_Sets.begin(), m_Sets.end(), [set](const auto& own) { return own.get() == set; }),
                 m_Sets.end());
}

bool cFont::Rasterise(cGlyphSet& set)
{
    FT_Face face = static_cast<FT_Face>(m_pFace);
    if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(set.pixelHeight)) != 0) return false;
    // Line top to baseline: the ascender, scaled to the pixel height the text asked for.
    float ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    float lineHeight = static_cast<float>(face->size->metrics.ascender - face->size->metrics.descender) / 64.0f;
    // Example: ascender 18 and descender -6 give a line height of 24, so at pixelHeight 20 the
    // baseline sits 15 pixels below the line top.
    float baseline = lineHeight > 0 ? ascender * static_cast<float>(set.pixelHeight) / lineHeight : ascender;

    struct Placed
    {
        Glyph* glyph;
        int page, x, y;
    };
    std::vector<Placed> placed;
    PagePacker packer(set);
    for (int bold = 0; bold < 2; bold++)
    {
        for (uint32_t code = 32; code <= 255; code++)
        {
            Glyph& glyph = bold ? set.bold[code - 32] : set.regular[code - 32];
            // Codes are Windows-1252 positions, so those listed in k1252 are looked up by their
            // mapped code points.
            FT_UInt index = FT_Get_Char_Index(face, Map1252ToCodePoint(code));
            // A glyph that fails to load or render is left as it was; BuildGlyph replaces one with
            // neither image nor advance by the space.
            if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
            FT_GlyphSlot slot = face->glyph;
            if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            {
                // Strength is a 24th of the em in 26.6 units: a 20-pixel em is 1280 units, giving
                // 53, about 0.83 pixel, and the advance widens by the same amount.
                FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
                FT_Outline_Embolden(&slot->outline, strength);
                slot->advance.x += strength;
            }
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
            glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
            glyph.left = static_cast<float>(slot->bitmap_left);
            glyph.top = baseline - static_cast<float>(slot->bitmap_top);
            glyph.width = static_cast<int>(slot->bitmap.width);
            glyph.height = static_cast<int>(slot->bitmap.rows);
            // Blank glyphs such as the space keep their advance and offsets but get no image.
            if (glyph.width == 0 || glyph.height == 0) continue;
            int page = 0, x = 0, y = 0;
            if (!packer.Place(glyph.width, glyph.height, page, x, y)) continue;
            packer.Copy(page, x, y, slot->bitmap);
            placed.push_back({&glyph, page, x, y});
        }
    }
    // Cells are cut only after upload because they are made from the uploaded page images.
    if (!packer.Upload()) return false;
    for (const Placed& p : placed)
    {
        cImage* cell = new cImage;
        if (cell->LoadCellImage(set.pages[static_cast<size_t>(p.page)], "Glyph", p.x, p.y, p.glyph->width,
                                p.glyph->height))
            p.glyph->image = cell;
        else
            delete cell;
    }
    return true;
}

//-----------------------------------------------------------------------------
// [default]
//-----------------------------------------------------------------------------

cFont* GetDefaultTrueTypeFont()
{
    TextFamilyState& texts = GetTextState();
    // Success and failure are both cached, so a missing font is reported once and not searched for
    // again until ResetTrueType.
    if (texts.defaultFont || texts.defaultFontMissing) return texts.defaultFont;
    static const char* const kCandidates[] = {
        "raw:/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "raw:/usr/share/fonts/TTF/DejaVuSans.ttf",
        "raw:/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    for (const char* candidate : kCandidates)
    {
        if (!cFile::Exists(candidate)) continue;
        auto font = std::make_unique<cFont>();
        if (font->Load(candidate))
        {
            texts.defaultFont = font.release();
            return texts.defaultFont;
        }
    }
    texts.defaultFontMissing = true;
    ReportError("Failed to load the default TrueType font - /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf was not "
                "found, install the fonts-dejavu-core package");
    return nullptr;
}

void ResetTrueType()
{
    TextFamilyState& texts = GetTextState();
    for (cFont* font = texts.fonts.First(); font; font = texts.fonts.Next())
    {
        texts.fonts.Remove(font->GetID());
        delete font;
    }
    texts.fonts.Clear();
    delete texts.defaultFont;
    texts.defaultFont = nullptr;
    texts.defaultFontMissing = false;
    // Fonts and their faces are deleted before the library is shut down, and clearing the failure
    // flag lets the next font start FreeType again.
    if (texts.freeType) FT_Done_FreeType(static_cast<FT_Library>(texts.freeType));
    texts.freeType = nullptr;
    texts.freeTypeFailed = false;
}

//-----------------------------------------------------------------------------
// [text]
//-----------------------------------------------------------------------------

void cText::ReleaseGlyphs()
{
    if (m_pFont)
    {
        // Cells are dropped before the set is released, since a released set may be freed along
        // with the pages its cells come from.
        DropCells();
        m_pFont->Release(m_pGlyphs);
        m_pFont->RemoveUser(this);
    }
    m_pFont = nullptr;
    m_pGlyphs = nullptr;
    m_fGlyphScale = 1.0f;
}

void cText::SetFont(cFont* font)
{
    if (!font)
    {
        SetFontImage(nullptr);
        return;
    }
    if (m_pOwnBase) m_pOwnBase->RemoveTextUser(this);
    m_pOwnBase = nullptr;
    m_pOwnBaseTable = nullptr;
    m_iFontImageID = 0;
    ReleaseGlyphs();
    // ReleaseGlyphs drops cells only when a TrueType font was set, so this call covers a text that
    // had an image font.
    DropCells();
    m_pFont = font;
    font->AddUser(this);
    m_iFlags |= kSnap;
    ApplyTrueTypeSize();
}

void cText::ApplyTrueTypeSize()
{
    if (!m_pFont) return;
    float unitX = VirtualPerPixelX(), unitY = VirtualPerPixelY();
    // Held in range before it becomes an int: a huge size used to wrap to some unrelated one.
    double pixels = static_cast<double>(m_fRequestedSize) / unitY;
    // Negative requests and NaN both fail the test and become 0.
    if (!(pixels >= 0)) pixels = 0;
    int pixelSize = static_cast<int>(std::lround(std::min(pixels, static_cast<double>(cFont::kMaxTextPixels))));
    // Rounds the size to whole pixels: requested 24 at 0.5 virtual units per pixel gives 48 pixels
    // and m_fSize 24.
    m_fSize = static_cast<float>(pixelSize) * unitY;
    m_fDeviceScaleSeen[0] = unitX;
    m_fDeviceScaleSeen[1] = unitY;
    cGlyphSet* old = m_pGlyphs;
    // Acquiring before releasing keeps an unchanged size from freeing and rasterising the same set
    // again; at least one pixel is asked for even when pixelSize is 0.
    m_pGlyphs = m_pFont->Acquire(std::max(pixelSize, 1));
    if (old)
    {
        // The old set's cells may be freed with it.
        DropCells();
        m_pFont->Release(old);
    }
    // A size above kMaxSetPixels draws from the clamped set stretched by this ratio, and pixelSize
    // 0 gives 0, shrinking every glyph to nothing.
    m_fGlyphScale = m_pGlyphs ? static_cast<float>(pixelSize) / static_cast<float>(m_pGlyphs->pixelHeight) : 1.0f;
    Refresh();
}

void cText::BuildGlyph(uint32_t index, uint32_t codePoint)
{
    cSprite& sprite = *m_Sprites[index];
    CharInfo& info = m_Chars[index];
    // Control characters are drawn as a space but keep their own code in info.code; tab advances
    // four spaces and any other control character advances nothing.
    bool control = codePoint < 32;
    uint32_t code = control ? 32 : MapCodePointTo1252(codePoint);
    info.code = control ? codePoint : code;
    info.offsetX = info.offsetY = 0;
    if (!m_pGlyphs)
    {
        if (sprite.GetImage()) sprite.SetImage(nullptr);
        sprite.SetSize(0, std::max(m_fSize, cSprite::kMinSize));
        info.advance = 0;
        return;
    }
    // Converts glyph pixels to virtual units: a 10-pixel-wide glyph at 0.5 units per pixel and
    // scale 1 is 5 units wide.
    float unitX = m_fDeviceScaleSeen[0] * m_fGlyphScale, unitY = m_fDeviceScaleSeen[1] * m_fGlyphScale;
    // Bold comes from the whole text's kBold flag or from bit 0 of the character's own state.
    bool bold = (m_iFlags & kBold) || (m_States[index] & 1);
    const Glyph* glyph = &m_pGlyphs->Get(code, bold);
    if (!glyph->image && glyph->advance == 0) glyph = &m_pGlyphs->Get(32, bold);
    const Glyph& space = m_pGlyphs->Get(32, bold);
    cImage* image = control ? nullptr : glyph->image;
    if (sprite.GetImage() != image) sprite.SetImage(image);
    if (image)
        sprite.SetSize(static_cast<float>(glyph->width) * unitX, static_cast<float>(glyph->height) * unitY);
    else
        sprite.SetSize(0, std::max(m_fSize, cSprite::kMinSize));
    if (control)
        info.advance = codePoint == 9 ? 4 * space.advance * unitX : 0;
    else
        info.advance = glyph->advance * unitX;
    // Only glyphs with an image get offsets, so blank ones keep the zero offsets set above.
    if (image)
    {
        info.offsetX = glyph->left * unitX;
        info.offsetY = glyph->top * unitY;
    }
}

} // namespace Orv
