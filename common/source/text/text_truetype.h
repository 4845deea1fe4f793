// TrueType fonts: a font file read through FreeType, and glyph sets for each pixel size.
//
// A glyph set holds the glyphs of the 224 codes a text can show (32 to 255 in Windows-1252
// positions), plain and bold, packed into atlas pages that are uploaded as private images; each
// glyph is a cell image of its page. Sets are shared by every text of the same font and pixel
// size and counted, so the last text to let go frees them.
#pragma once

#include "common/source/base/orv_string.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Orv
{

class cImage;
class cText;

struct Glyph
{
    cImage* image = nullptr; // none for a glyph without pixels (the space)
    float advance = 0;       // glyph pixels
    float left = 0;          // from the pen to the bitmap's left edge
    float top = 0;           // from the line top to the bitmap's top edge
    int width = 0, height = 0;
};

struct cGlyphSet
{
    int pixelHeight = 0; // the size the glyphs were drawn at
    int references = 0;
    std::array<Glyph, 224> regular;
    std::array<Glyph, 224> bold;
    std::vector<cImage*> pages; // owned; their cells go with them

    const Glyph& Get(uint32_t code, bool isBold) const
    {
        uint32_t index = code >= 32 && code <= 255 ? code - 32 : 0;
        return isBold ? bold[index] : regular[index];
    }
    ~cGlyphSet();
};

class cFont
{
public:
    // Largest glyph set drawn: bigger texts scale its glyphs up rather than fill pages.
    static constexpr int kMaxSetPixels = 160;
    // Largest pixel size a text asks for: far past any display, and still an int however large
    // (or infinite) the size the game gave.
    static constexpr int kMaxTextPixels = 1 << 20;

    cFont() = default;
    ~cFont();
    cFont(const cFont&) = delete;
    cFont& operator=(const cFont&) = delete;

    // Reads the file (through the files family) and opens it with FreeType; false, reported,
    // when it cannot be read or is not a font.
    bool Load(const char* file);
    uint32_t GetID() const { return m_iID; }
    void SetID(uint32_t id) { m_iID = id; }
    const cString& GetName() const { return m_sName; }

    // A counted glyph set for the pixel size (at least 1); Release gives it back.
    cGlyphSet* Acquire(int pixelSize);
    void Release(cGlyphSet* set);

    void AddUser(cText* text) { m_Users.insert(text); }
    void RemoveUser(cText* text) { m_Users.erase(text); }
    const std::unordered_set<cText*>& GetUsers() const { return m_Users; }

private:
    bool Rasterise(cGlyphSet& set);

    uint32_t m_iID = 0;
    cString m_sName;
    std::vector<uint8_t> m_Data; // FreeType reads the face from here while it is open
    void* m_pFace = nullptr;     // FT_Face
    std::vector<std::unique_ptr<cGlyphSet>> m_Sets;
    std::unordered_set<cText*> m_Users;
};

// The default TrueType font (a font Debian ships, found at run time); null, reported, when none
// of the known files exists.
cFont* GetDefaultTrueTypeFont();
// Frees every font, the default one and FreeType itself.
void ResetTrueType();

} // namespace Orv
