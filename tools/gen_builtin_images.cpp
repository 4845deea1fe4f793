// Draws the engine's built-in pictures and writes them as embedded PNG byte arrays.
//
// Usage: gen_builtin_images <font folder> <output .cpp>
// The font folder holds DejaVu fonts as Debian's fonts-dejavu-core installs them
// (/usr/share/fonts/truetype/dejavu). The output replaces common/source/images/builtin/builtin_images_data.cpp.
//
// Pictures:
//   ascii.png, asciiExt.png  fixed grids (16 x 6 cells for codes 32-127, 16 x 8 for 128-255 with
//                            the Windows-1252 glyphs at 128-159), DejaVu Sans Mono, white glyphs
//                            whose coverage is the alpha, so a text's colour tints them
//   Arial.png, Avenir.png    proportional sheets (DejaVu Sans, DejaVu Sans Bold) with a table
//                            of 95 cells, one per code 32-126, each the glyph's advance wide
//   Missing.png              a checkerboard with a question mark
//   JoystickOuter/Inner.png, Button.png, ButtonDown.png  anti-aliased discs and rings
#include <ft2build.h>
#include FT_FREETYPE_H

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

struct Picture
{
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;

    Picture(uint32_t w, uint32_t h) : width(w), height(h), rgba(size_t{w} * h * 4, 0) {}
    uint8_t* At(uint32_t x, uint32_t y) { return rgba.data() + (size_t{y} * width + x) * 4; }
};

struct Cell
{
    int code, x, y, width, height;
};

// Windows-1252 at 128-159; 0 where the code page leaves a hole.
const uint32_t kWin1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                               0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                               0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t CodePoint(int code)
{
    if (code >= 128 && code < 160) return kWin1252[code - 128];
    if (code == 127) return 0;
    return static_cast<uint32_t>(code);
}

class Font
{
public:
    Font(FT_Library library, const std::string& path, int pixelSize)
    {
        if (FT_New_Face(library, path.c_str(), 0, &m_Face))
        {
            fprintf(stderr, "cannot open font %s\n", path.c_str());
            exit(1);
        }
        FT_Set_Pixel_Sizes(m_Face, 0, static_cast<FT_UInt>(pixelSize));
    }
    ~Font() { FT_Done_Face(m_Face); }

    int Ascender() const { return static_cast<int>(m_Face->size->metrics.ascender >> 6); }
    int LineHeight() const
    {
        return static_cast<int>((m_Face->size->metrics.ascender - m_Face->size->metrics.descender) >> 6);
    }
    int Advance(uint32_t codePoint)
    {
        if (FT_Load_Char(m_Face, codePoint, FT_LOAD_DEFAULT)) return 0;
        return static_cast<int>((m_Face->glyph->advance.x + 32) >> 6);
    }

    // Draws the glyph with its origin at (originX, baseline), clipped to the cell.
    void Draw(Picture& picture, uint32_t codePoint, int originX, int baseline, int cellX, int cellY, int cellW,
              int cellH)
    {
        if (!codePoint || FT_Load_Char(m_Face, codePoint, FT_LOAD_RENDER)) return;
        const FT_Bitmap& bitmap = m_Face->glyph->bitmap;
        int left = originX + m_Face->glyph->bitmap_left;
        int top = baseline - m_Face->glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; row++)
            for (unsigned column = 0; column < bitmap.width; column++)
            {
                int x = left + static_cast<int>(column), y = top + static_cast<int>(row);
                if (x < cellX || y < cellY || x >= cellX + cellW || y >= cellY + cellH) continue;
                uint8_t coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
                uint8_t* pixel = picture.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = std::max(pixel[3], coverage);
            }
    }

private:
    FT_Face m_Face = nullptr;
};

Picture FixedGrid(Font& font, int firstCode, int rows, int cellW, int cellH)
{
    Picture picture(static_cast<uint32_t>(16 * cellW), static_cast<uint32_t>(rows * cellH));
    // Glyphs sit on a common baseline, centred in their cell.
    int baseline = (cellH - font.LineHeight()) / 2 + font.Ascender();
    for (int i = 0; i < 16 * rows; i++)
    {
        int code = firstCode + i;
        int cellX = (i % 16) * cellW, cellY = (i / 16) * cellH;
        uint32_t codePoint = CodePoint(code);
        int advance = codePoint ? font.Advance(codePoint) : 0;
        font.Draw(picture, codePoint, cellX + (cellW - advance) / 2, cellY + baseline, cellX, cellY, cellW, cellH);
    }
    return picture;
}

// Packs codes 32-126 in rows, each cell as wide as the glyph's advance and as tall as a line, so
// the table's widths are the font's spacing.
Picture ProportionalSheet(Font& font, uint32_t sheetWidth, std::vector<Cell>& cells)
{
    const int gap = 2;
    const int lineHeight = font.LineHeight();
    int x = gap, y = gap;
    for (int code = 32; code <= 126; code++)
    {
        int advance = std::max(1, font.Advance(static_cast<uint32_t>(code)));
        if (x + advance + gap > static_cast<int>(sheetWidth))
        {
            x = gap;
            y += lineHeight + gap;
        }
        cells.push_back({code, x, y, advance, lineHeight});
        x += advance + gap;
    }
    uint32_t height = 1;
    while (height < static_cast<uint32_t>(y + lineHeight + gap)) height <<= 1;
    Picture picture(sheetWidth, height);
    for (const Cell& cell : cells)
        font.Draw(picture, static_cast<uint32_t>(cell.code), cell.x, cell.y + font.Ascender(), cell.x, cell.y,
                  cell.width, cell.height);
    return picture;
}

// Coverage of a disc edge one pixel wide, for anti-aliased shapes.
float Edge(float distance, float radius) { return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f); }

Picture Disc(uint32_t size, float rimWidth, uint8_t fill, uint8_t fillAlpha, uint8_t rim, uint8_t rimAlpha)
{
    Picture picture(size, size);
    float centre = static_cast<float>(size) / 2.0f, radius = centre - 1.0f;
    for (uint32_t y = 0; y < size; y++)
        for (uint32_t x = 0; x < size; x++)
        {
            float dx = static_cast<float>(x) + 0.5f - centre, dy = static_cast<float>(y) + 0.5f - centre;
            float distance = std::sqrt(dx * dx + dy * dy);
            float outside = Edge(distance, radius);
            float inner = Edge(distance, radius - rimWidth);
            float alpha = outside * (inner * fillAlpha + (1 - inner) * rimAlpha);
            float grey = inner * fill + (1 - inner) * rim;
            uint8_t* pixel = picture.At(x, y);
            pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(std::lround(grey));
            pixel[3] = static_cast<uint8_t>(std::lround(alpha));
        }
    return picture;
}

Picture Missing(Font& font)
{
    Picture picture(64, 64);
    for (uint32_t y = 0; y < 64; y++)
        for (uint32_t x = 0; x < 64; x++)
        {
            bool dark = ((x / 8) + (y / 8)) % 2;
            uint8_t* pixel = picture.At(x, y);
            pixel[0] = dark ? 40 : 255;
            pixel[1] = dark ? 0 : 0;
            pixel[2] = dark ? 40 : 255;
            pixel[3] = 255;
        }
    Picture mark(64, 64);
    font.Draw(mark, '?', 64 / 2 - font.Advance('?') / 2, 64 / 2 + font.Ascender() / 2 - 4, 0, 0, 64, 64);
    for (size_t i = 0; i < mark.rgba.size(); i += 4)
    {
        unsigned coverage = mark.rgba[i + 3];
        for (int c = 0; c < 3; c++)
            picture.rgba[i + c] =
                static_cast<uint8_t>((255u * coverage + picture.rgba[i + c] * (255u - coverage)) / 255u);
    }
    return picture;
}

void WriteBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

std::vector<uint8_t> EncodePng(const Picture& picture)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, WriteBytes, nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < picture.height; y++)
        png_write_row(png, const_cast<png_bytep>(picture.rgba.data() + size_t{y} * picture.width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct Output
{
    std::string name, symbol;
    std::vector<uint8_t> png;
    std::vector<Cell> cells;
};

void WriteSource(const char* path, const std::vector<Output>& outputs)
{
    FILE* file = fopen(path, "w");
    if (!file)
    {
        fprintf(stderr, "cannot write %s\n", path);
        exit(1);
    }
    fprintf(file, "// Generated by tools/gen_builtin_images.cpp from the DejaVu fonts; do not edit.\n"
                  "#include \"builtin_images.h\"\n\nnamespace Orv\n{\n\nnamespace\n{\n\n");
    for (const Output& output : outputs)
    {
        fprintf(file, "const uint8_t k%sPng[%zu] = {", output.symbol.c_str(), output.png.size());
        for (size_t i = 0; i < output.png.size(); i++)
            fprintf(file, "%s%u,", i % 24 == 0 ? "\n    " : "", output.png[i]);
        fprintf(file, "\n};\n\n");
        if (output.cells.empty()) continue;
        fprintf(file, "const BuiltinGlyph k%sGlyphs[%zu] = {", output.symbol.c_str(), output.cells.size());
        for (size_t i = 0; i < output.cells.size(); i++)
        {
            const Cell& c = output.cells[i];
            fprintf(file, "%s{%d, %d, %d, %d, %d},", i % 4 == 0 ? "\n    " : " ", c.code, c.x, c.y, c.width, c.height);
        }
        fprintf(file, "\n};\n\n");
    }
    fprintf(file, "} // namespace\n\nconst BuiltinImage kBuiltinImages[] = {\n");
    for (const Output& output : outputs)
    {
        if (output.cells.empty())
            fprintf(file, "    {\"%s\", k%sPng, sizeof(k%sPng), nullptr, 0},\n", output.name.c_str(),
                    output.symbol.c_str(), output.symbol.c_str());
        else
            fprintf(file, "    {\"%s\", k%sPng, sizeof(k%sPng), k%sGlyphs, %zu},\n", output.name.c_str(),
                    output.symbol.c_str(), output.symbol.c_str(), output.symbol.c_str(), output.cells.size());
    }
    fprintf(file, "};\nconst size_t kBuiltinImageCount = sizeof(kBuiltinImages) / sizeof(kBuiltinImages[0]);\n\n"
                  "} // namespace Orv\n");
    fclose(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: %s <font folder> <output .cpp>\n", argv[0]);
        return 2;
    }
    std::string fonts = argv[1];
    FT_Library library;
    if (FT_Init_FreeType(&library)) return 1;

    std::vector<Output> outputs;
    {
        Font mono(library, fonts + "/DejaVuSansMono.ttf", 20);
        outputs.push_back({"ascii.png", "Ascii", EncodePng(FixedGrid(mono, 32, 6, 16, 24)), {}});
        outputs.push_back({"asciiExt.png", "AsciiExt", EncodePng(FixedGrid(mono, 128, 8, 16, 24)), {}});
    }
    {
        Font sans(library, fonts + "/DejaVuSans.ttf", 36);
        std::vector<Cell> cells;
        Picture sheet = ProportionalSheet(sans, 512, cells);
        outputs.push_back({"Arial.png", "Arial", EncodePng(sheet), cells});
    }
    {
        Font bold(library, fonts + "/DejaVuSans-Bold.ttf", 36);
        std::vector<Cell> cells;
        Picture sheet = ProportionalSheet(bold, 512, cells);
        outputs.push_back({"Avenir.png", "Avenir", EncodePng(sheet), cells});
    }
    {
        Font bold(library, fonts + "/DejaVuSans-Bold.ttf", 48);
        outputs.push_back({"Missing.png", "Missing", EncodePng(Missing(bold)), {}});
    }
    outputs.push_back({"JoystickOuter.png", "JoystickOuter", EncodePng(Disc(256, 10, 255, 60, 255, 200)), {}});
    outputs.push_back({"JoystickInner.png", "JoystickInner", EncodePng(Disc(128, 6, 255, 160, 200, 230)), {}});
    outputs.push_back({"Button.png", "Button", EncodePng(Disc(128, 8, 230, 200, 255, 255)), {}});
    outputs.push_back({"ButtonDown.png", "ButtonDown", EncodePng(Disc(128, 8, 140, 220, 200, 255)), {}});

    WriteSource(argv[2], outputs);
    FT_Done_FreeType(library);
    return 0;
}
