// Font images: the built-in pair, the engine-wide defaults, the character tables cut from a font
// image, the Windows-1252 mapping and the display units layout and TrueType sizing work in.
#include "common/source/base/error_report.h"
#include "common/source/display/display.h"
#include "common/source/images/image.h"
#include "text.h"
#include "text_state.h"

#include <cstdio>

namespace Orv
{

namespace
{

// Keeps the built-in font images in the text state, loading them on first need and making them the
// defaults unless defaults are already set. It builds character tables that are cached on each
// image: with no sub-images the image is cut into a grid 16 cells wide (6 rows for the base table,
// 8 for the extended one), otherwise each entry takes the sub-image named by its decimal code,
// starting at 32 or 128. MapCodePointTo1252 and Map1252ToCodePoint translate through k1252, and
// the last three functions relate virtual units to content pixels and the display's stretch.
struct CodeMapping
{
    uint16_t position;
    uint16_t codePoint;
};

// The code points Windows-1252 places in 128..159.
constexpr CodeMapping k1252[] = {
    {140, 338},  {156, 339},  {138, 352},  {154, 353},  {159, 376},  {142, 381},  {158, 382},  {131, 402},  {136, 710},
    {152, 732},  {150, 8211}, {151, 8212}, {145, 8216}, {146, 8217}, {130, 8218}, {147, 8220}, {148, 8221}, {132, 8222},
    {134, 8224}, {135, 8225}, {149, 8226}, {133, 8230}, {137, 8240}, {139, 8249}, {155, 8250}, {128, 8364}, {153, 8482},
};

cImage* LoadBuiltin(const char* name)
{
    cImage* image = new cImage;
    // On failure the image is deleted and null is returned, so the state field stays null and the
    // next call of LoadBuiltins tries again.
    if (!image->Load(name, false))
    {
        delete image;
        return nullptr;
    }
    return image;
}

void LoadBuiltins()
{
    TextFamilyState& texts = GetTextState();
    if (!texts.builtinBase) texts.builtinBase = LoadBuiltin("/ascii.png");
    if (!texts.builtinExtended) texts.builtinExtended = LoadBuiltin("/asciiExt.png");
    // Defaults follow the built-ins only while unset, so a default chosen earlier is kept; if a
    // built-in failed to load, its default stays null as well.
    if (!texts.defaultBase) texts.defaultBase = texts.builtinBase;
    if (!texts.defaultExtended) texts.defaultExtended = texts.builtinExtended;
}

// Cuts the image into a grid of `columns` x `rows` cells, row by row from the top-left.
template <size_t N> void CutGrid(cImage* image, std::array<cImage*, N>& table, int rows, const char* name)
{
    // Each cell is a sixteenth of the width and a rows-th of the height: a 512 x 192 image with 6
    // rows gives 32 x 32 cells, and entry 17 is then read from x 32, y 32.
    const int cellWidth = image->GetWidth() / 16, cellHeight = image->GetHeight() / rows;
    if (cellWidth <= 0 || cellHeight <= 0)
    {
        ReportWarningF("Font image %s of %d x %d pixels is too small to be cut into 16 x %d characters",
                       image->GetName().GetStr(), image->GetWidth(), image->GetHeight(), rows);
        return;
    }
    for (size_t k = 0; k < N; k++)
    {
        cImage* cell = new cImage;
        int x = static_cast<int>(k % 16) * cellWidth, y = static_cast<int>(k / 16) * cellHeight;
        // A cell that cannot be loaded leaves its entry null and the rest of the grid is still
        // cut.
        if (!cell->LoadCellImage(image, name, x, y, cellWidth, cellHeight))
        {
            delete cell;
            continue;
        }
        table[k] = cell;
    }
}

// Entry k is the sub-image named by the decimal code `first + k`.
template <size_t N> void TakeNamedCells(cImage* image, std::array<cImage*, N>& table, int first)
{
    for (size_t k = 0; k < N; k++)
    {
        char name[8];
        // With first 32, entry 0 looks for the sub-image named 32 and entry 1 for 33; entries
        // whose sub-image is absent stay null.
        std::snprintf(name, sizeof(name), "%d", first + static_cast<int>(k));
        if (!image->FindSubImage(name)) continue;
        cImage* cell = new cImage;
        if (cell->LoadSubImage(image, name))
            table[k] = cell;
        else
            delete cell;
    }
}

} // namespace

cImage* GetDefaultFontImage()
{
    if (!GetTextState().defaultBase) LoadBuiltins();
    return GetTextState().defaultBase;
}

cImage* GetDefaultExtendedFontImage()
{
    if (!GetTextState().defaultExtended) LoadBuiltins();
    return GetTextState().defaultExtended;
}

const BaseCharacterTable* GetBaseCharacterTable(cImage* image)
{
    if (!image) return nullptr;
    // A table is built once per image and kept on it, so later calls return the same table.
    if (BaseCharacterTable* table = image->GetCharacterTable()) return table;
    BaseCharacterTable& table = image->MakeCharacterTable();
    // Cleared first so every entry that neither path fills reads as null.
    table.fill(nullptr);
    if (image->GetSubImages().empty())
        CutGrid(image, table, 6, "Fixed Width Letter");
    else
        TakeNamedCells(image, table, 32);
    return &table;
}

const ExtendedCharacterTable* GetExtendedCharacterTable(cImage* image)
{
    if (!image) return nullptr;
    if (ExtendedCharacterTable* table = image->GetExtendedCharacterTable()) return table;
    ExtendedCharacterTable& table = image->MakeExtendedCharacterTable();
    table.fill(nullptr);
    if (image->GetSubImages().empty())
        CutGrid(image, table, 8, "Fixed Width LetterExt");
    else
        TakeNamedCells(image, table, 128);
    return &table;
}

uint32_t MapCodePointTo1252(uint32_t codePoint)
{
    // Values up to 255 pass through unchanged, so the table is searched only for larger code
    // points, and one it does not list becomes 63.
    if (codePoint <= 255) return codePoint;
    for (const CodeMapping& mapping : k1252)
        if (mapping.codePoint == codePoint) return mapping.position;
    return 63;
}

uint32_t Map1252ToCodePoint(uint32_t position)
{
    for (const CodeMapping& mapping : k1252)
        if (mapping.position == position) return mapping.codePoint;
    // A position not listed in k1252 is its own code point, so 65 stays 65.
    return position;
}

float VirtualPerPixelX()
{
    const DisplayState& d = GetDisplay();
    // Virtual units per content pixel: a virtual width of 1024 over 2048 content pixels gives 0.5;
    // with no content size yet, the ratio is 1.
    return d.contentWidth > 0 ? static_cast<float>(d.virtualWidth) / d.contentWidth : 1.0f;
}

float VirtualPerPixelY()
{
    const DisplayState& d = GetDisplay();
    return d.contentHeight > 0 ? static_cast<float>(d.virtualHeight) / d.contentHeight : 1.0f;
}

float DisplayStretch()
{
    const DisplayState& d = GetDisplay();
    // The display's aspect over the virtual aspect: 1024 x 768 virtual (1.333) on a display of
    // aspect 1.778 gives about 1.333.
    return d.displayAspect / (static_cast<float>(d.virtualWidth) / static_cast<float>(d.virtualHeight));
}

} // namespace Orv
