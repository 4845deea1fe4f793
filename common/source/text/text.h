// cText: a string drawn in the 2D scene with a bitmap font or a TrueType font.
//
// Every character is a private cSprite (not in the sprite table) that the text sizes, places and
// draws itself in at most two batches when the draw manager reaches the text's depth, so texts
// sort against sprites by depth. Character sprites, states and batch arrays only grow: a shorter
// string hides the surplus instead of freeing it.
//
// The object and its layout are in text.cpp, its drawing in text_draw.cpp, the font images and
// character tables in text_fonts.cpp, TrueType in text_truetype.cpp, the facade in
// text_facade*.cpp.
#pragma once

#include "common/source/base/orv_string.h"
#include "common/source/sprites/sprite_manager.h"
#include "renderer/render_state.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Orv
{

class cImage;
class cSprite;
class cFont;
class OrvShader;
struct cGlyphSet;
struct RendererVertices;
struct RendererPipeline;
struct RendererConstantBindings;

using BaseCharacterTable = std::array<cImage*, 96>;
using ExtendedCharacterTable = std::array<cImage*, 128>;

class cText final : public cManagedItem
{
public:
    // Flags.
    static constexpr uint32_t kRefreshing = 0x1; // keeps character states through a rebuild
    static constexpr uint32_t kBold = 0x2;
    static constexpr uint32_t kExplicitPixelScissor = 0x4;
    static constexpr uint32_t kVisible = 0x8;
    static constexpr uint32_t kScissorSet = 0x10;
    static constexpr uint32_t kSnap = 0x20;

    static constexpr uint32_t kMaxBatchCharacters = 15000; // batch arrays never hold more
    static constexpr uint32_t kFlushCharacters = 14900;    // a batch is drawn once it holds more
    // A text shows at most this many characters: each is a sprite of a few hundred bytes, and a
    // string of millions would take gigabytes for a text nobody can read.
    static constexpr uint32_t kMaxCharacters = 100000;

    // `slots` character sprites are made at once; `managed` registers the text with the draw
    // manager (the print text is drawn by the frame itself instead).
    explicit cText(uint32_t slots = 0, bool managed = true);
    ~cText() override;
    cText(const cText&) = delete;
    cText& operator=(const cText&) = delete;

    int GetDepth() const override { return m_iDepth; }
    void Draw() override;

    uint32_t GetID() const { return m_iID; }
    void SetID(uint32_t id) { m_iID = id; }
    uint32_t GetSerial() const { return m_iSerial; }
    uint32_t GetFlags() const { return m_iFlags; }

    //-------------------------------------------------------------------------
    // String and layout
    //-------------------------------------------------------------------------
    void SetString(const char* text);
    const cString& GetString() const { return m_sText; }
    uint32_t GetLength() const { return m_iLength; } // characters shown
    uint32_t GetSlotCount() const { return m_iSlots; }
    // Rebuilds every character from the stored string, keeping the character states.
    void Refresh();

    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetLayoutX() const { return m_fLayoutX; }
    float GetLayoutY() const { return m_fLayoutY; }
    void SetPosition(float x, float y); // moves without a new layout
    float GetSize() const { return m_fSize; }
    float GetRequestedSize() const { return m_fRequestedSize; }
    void SetSize(float size);
    float GetSpacing() const { return m_fSpacing; }
    void SetSpacing(float spacing);
    float GetLineSpacing() const { return m_fLineSpacing; }
    void SetLineSpacing(float spacing);
    float GetMaxWidth() const { return m_fMaxWidth; }
    void SetMaxWidth(float width);
    int GetAlignment() const { return m_iAlignment; }
    void SetAlignment(int alignment);
    float GetAngle() const { return m_fAngle; }
    void SetAngleRad(float radians);
    float GetTotalWidth() const { return m_fTotalWidth; }
    float GetTotalHeight() const { return m_fTotalHeight; }
    int GetLineCount() const { return m_iLineCount; }
    bool HitTest(float x, float y) const;

    //-------------------------------------------------------------------------
    // Appearance
    //-------------------------------------------------------------------------
    float GetRed() const { return m_fRed; }
    float GetGreen() const { return m_fGreen; }
    float GetBlue() const { return m_fBlue; }
    float GetAlpha() const { return m_fAlpha; }
    void SetColor(float red, float green, float blue, float alpha); // 0 to 1, every character
    void SetRed(float red);
    void SetGreen(float green);
    void SetBlue(float blue);
    void SetAlpha(float alpha);
    void SetDepth(int depth);
    bool IsVisible() const { return (m_iFlags & kVisible) != 0; }
    void SetVisible(bool visible);
    int GetTransparency() const { return m_iTransparency; }
    void SetTransparency(int mode);
    void SetScissor(float x1, float y1, float x2, float y2);
    const float* GetScissor() const { return m_fScissor; }
    bool IsFixedToScreen() const { return m_bFixedToScreen; }
    void FixToScreen(bool fixed);
    void SetBold(bool bold);
    void SetCharBold(uint32_t index, bool bold);
    bool GetCharBold(uint32_t index) const;
    // A character's sprite by index among the characters shown; null outside them.
    cSprite* GetCharSprite(uint32_t index) const;
    // Any slot's sprite, the hidden spare ones past the string included; null past the slots.
    cSprite* GetSlotSprite(uint32_t slot) const { return slot < m_iSlots ? m_Sprites[slot].get() : nullptr; }
    uint32_t GetCharCode(uint32_t index) const; // the code drawn (after the 1252 mapping)

    //-------------------------------------------------------------------------
    // Fonts
    //-------------------------------------------------------------------------
    cImage* GetFontImage() const { return m_pOwnBase; }
    cImage* GetExtendedFontImage() const { return m_pOwnExtended; }
    void SetFontImage(cImage* image);         // null removes it; leaves a TrueType font
    void SetExtendedFontImage(cImage* image); // null removes it
    // Lets go of an own font image that is being deleted.
    void DropImage(cImage* image);
    // Whether the text's characters come from the image (own or default in use).
    bool DrawsFrom(const cImage* image) const;
    cFont* GetFont() const { return m_pFont; }
    void SetFont(cFont* font); // null: back to the bitmap font images
    float GetGlyphScale() const { return m_fGlyphScale; }

    // The per-frame update of every character sprite.
    void Update(float step);

private:
    struct CharInfo
    {
        uint32_t code = 32; // after mapping: 0..255
        float advance = 0;  // virtual units
        float offsetX = 0;  // glyph bearing, virtual units (TrueType)
        float offsetY = 0;
        float left = 0; // laid-out top-left corner, from the layout origin
        float top = 0;
    };

    void Grow(uint32_t count);
    void GrowBatchArrays(uint32_t count);
    void BuildCharacter(uint32_t index, uint32_t codePoint, const BaseCharacterTable* base,
                        const ExtendedCharacterTable* extended);
    void BuildGlyph(uint32_t index, uint32_t codePoint);
    void Layout();
    void PlaceLine(uint32_t first, uint32_t last, float top);
    void ApplyTrueTypeSize();
    void ReleaseGlyphs();
    // Every slot, shown or spare, lets go of its cell. Run whenever the text stops drawing from a
    // font image or glyph set: only the characters on show are rebuilt afterwards, and no slot may
    // keep a cell of a font image that can then be deleted without this text hearing of it.
    void DropCells();
    bool DefaultsChanged() const;
    void DrawPass(cImage* texture, const cImage* fontA, const cImage* fontB, const SpriteDrawContext& context,
                  bool& bound);
    void FlushBatch(cImage* texture, uint32_t count, bool& bound);
    void ComputePixelScissor(const SpriteDrawContext& context);
    float Advance(uint32_t index) const { return m_Chars[index].advance; }

    uint32_t m_iSerial = 0;
    uint32_t m_iID = 0;
    cString m_sText;
    std::vector<uint8_t> m_States; // bit 0: bold
    std::vector<std::unique_ptr<cSprite>> m_Sprites;
    std::vector<CharInfo> m_Chars;
    uint32_t m_iSlots = 0;
    uint32_t m_iLength = 0;
    float m_fX = 0, m_fY = 0;
    float m_fLayoutX = 0, m_fLayoutY = 0;
    float m_fAngle = 0;
    bool m_bAngleChanged = false; // the next layout hands the angle to every character
    int m_iDepth = 9;
    float m_fRequestedSize = 4.0f;
    float m_fSize = 4.0f;
    float m_fTotalWidth = 0;
    float m_fTotalHeight = 0;
    float m_fSpacing = 0;
    float m_fLineSpacing = 0;
    float m_fRed = 1, m_fGreen = 1, m_fBlue = 1, m_fAlpha = 1;
    int m_iAlignment = 0;
    int m_iTransparency = 1;
    bool m_bManaged = false;
    bool m_bFixedToScreen = false;
    float m_fMaxWidth = 0;
    int m_iLineCount = 1;
    float m_fScissor[4] = {0, 0, 0, 0};

    RendererVertices* m_pVertexObject = nullptr;
    std::unique_ptr<Vertex2D[]> m_pVertices;
    std::unique_ptr<uint16_t[]> m_pIndices;
    uint32_t m_iBatchCapacity = 0;
    bool m_bIndicesUploaded = false;
    uint16_t m_iPixelScissor[4] = {0, 0, 0, 0};
    RenderState m_RenderState;
    OrvShader* m_pShader = nullptr;
    VertexLayout m_Layout;
    RendererPipeline* m_pPipeline = nullptr;
    RendererConstantBindings* m_pConstantBindings = nullptr;

    uint32_t m_iFlags = kVisible;
    uint32_t m_iFontImageID = 0;
    cImage* m_pOwnBase = nullptr;
    const BaseCharacterTable* m_pOwnBaseTable = nullptr;
    cImage* m_pOwnExtended = nullptr;
    const ExtendedCharacterTable* m_pOwnExtendedTable = nullptr;
    cImage* m_pSeenBase = nullptr;
    cImage* m_pSeenExtended = nullptr;
    cFont* m_pFont = nullptr;
    cGlyphSet* m_pGlyphs = nullptr;
    float m_fDeviceScaleSeen[2] = {0, 0};
    float m_fGlyphScale = 1.0f;
};

//-----------------------------------------------------------------------------
// Font images and character tables (text_fonts.cpp)
//-----------------------------------------------------------------------------

// The character tables of a font image, built on first use and kept with the image.
const BaseCharacterTable* GetBaseCharacterTable(cImage* image);
const ExtendedCharacterTable* GetExtendedCharacterTable(cImage* image);
// The defaults in force (the built-in images until the game sets its own), loaded on first use.
cImage* GetDefaultFontImage();
cImage* GetDefaultExtendedFontImage();
// The Windows-1252 position of a code point above 255, or 63 ("?") when it has none.
uint32_t MapCodePointTo1252(uint32_t codePoint);
// The code point a Windows-1252 position stands for.
uint32_t Map1252ToCodePoint(uint32_t position);
// Virtual units per device pixel on each axis (1 without a display mapping).
float VirtualPerPixelX();
float VirtualPerPixelY();
float DisplayStretch();

//-----------------------------------------------------------------------------
// The frame's calls
//-----------------------------------------------------------------------------

// Update step: the per-frame update of every character sprite of every text.
void UpdateTexts(float step);
// Front 2D pass: the print text takes the print buffer, draws, and the buffer is emptied.
void DrawPrintText();
// The print text, made at start-up (null before and without a renderer).
cText* GetPrintText();
// The text table's lookup.
cText* FindText(uint32_t id);

// Families that keep pointers to texts (tween instances, chain entries) hear of every text's
// deletion before its memory goes: DeleteText, DeleteAllText and the family's reset alike.
// Listeners are forgotten by that reset.
using TextDeletionListener = void (*)(cText* text);
void ListenToTextDeletion(TextDeletionListener listener);

} // namespace Orv
