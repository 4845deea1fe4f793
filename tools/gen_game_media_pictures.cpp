// The pictures of gen_game_media: shapes are signed distances sampled several times per pixel,
// text is FreeType coverage grown into outlines and blurred into shadows.
//
// Sections:
//   [canvas]       premultiplied float canvas, colours, coverage masks
//   [text]         FreeType glyphs into masks
//   [blocks]       the gem blocks, also used as decoration on the title
//   [scene]        the retro sunset scene behind the board and the title
//   [pictures]     splash, title screen, font sheet, swap icon, star particle
#include "gen_game_media.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace GameMedia
{

namespace
{

// [canvas] ----------------------------------------------------------------------------------------

struct Rgb
{
    float r, g, b;
};

Rgb Byte(int r, int g, int b)
{
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f};
}
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float SmoothStep(float edge0, float edge1, float x)
{
    float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}
float Length(float x, float y) { return std::sqrt(x * x + y * y); }

const Rgb kWhite{1, 1, 1};
const Rgb kBlack{0, 0, 0};

// Premultiplied colour, so layers compose with one multiply-add.
struct Rgba
{
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba Solid(Rgb c, float alpha) { return {c.r * alpha, c.g * alpha, c.b * alpha, alpha}; }
Rgba Over(Rgba top, Rgba bottom)
{
    float keep = 1.0f - top.a;
    return {top.r + bottom.r * keep, top.g + bottom.g * keep, top.b + bottom.b * keep, top.a + bottom.a * keep};
}

// Triangular noise of about one step, from a hash of the pixel's index: the same on every run.
float Dither(uint32_t index)
{
    auto hash = [](uint32_t v)
    {
        v ^= v >> 16;
        v *= 0x7feb352dU;
        v ^= v >> 15;
        v *= 0x846ca68bU;
        v ^= v >> 16;
        return static_cast<float>(v & 0xFFFF) / 65536.0f;
    };
    return hash(index * 2) + hash(index * 2 + 1) - 1.0f;
}

class Canvas
{
public:
    Canvas(int width, int height) : m_Width(width), m_Height(height), m_Pixels(size_t(width) * height) {}

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    Rgba& At(int x, int y) { return m_Pixels[size_t(y) * m_Width + x]; }
    void Blend(int x, int y, Rgba c)
    {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
        At(x, y) = Over(c, At(x, y));
    }
    // Averages layer (x, y) over n x n samples inside every pixel of the box and lays it over the
    // canvas; the layer answers premultiplied colour at a point in pixel units.
    template <class Layer> void Paint(int x0, int y0, int x1, int y1, int n, Layer layer)
    {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, m_Width), y1 = std::min(y1, m_Height);
        float step = 1.0f / static_cast<float>(n), weight = step * step;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
            {
                Rgba sum;
                for (int sy = 0; sy < n; sy++)
                    for (int sx = 0; sx < n; sx++)
                    {
                        Rgba c = layer(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step,
                                       static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step);
                        sum.r += c.r, sum.g += c.g, sum.b += c.b, sum.a += c.a;
                    }
                Blend(x, y, {sum.r * weight, sum.g * weight, sum.b * weight, sum.a * weight});
            }
    }

    // Dithering breaks the slow gradients of the scenes into noise finer than the 8-bit steps,
    // which would otherwise show as bands across the sky.
    Picture ToPicture(bool dither = false) const
    {
        Picture picture;
        picture.width = static_cast<uint32_t>(m_Width);
        picture.height = static_cast<uint32_t>(m_Height);
        picture.rgba.resize(m_Pixels.size() * 4);
        for (size_t i = 0; i < m_Pixels.size(); i++)
        {
            const Rgba& p = m_Pixels[i];
            float a = Clamp01(p.a);
            float unmultiply = a > 0 ? 1.0f / a : 0.0f;
            const float channels[4] = {p.r * unmultiply, p.g * unmultiply, p.b * unmultiply, a};
            float offset = dither ? Dither(static_cast<uint32_t>(i)) : 0.0f;
            for (int c = 0; c < 4; c++)
                picture.rgba[i * 4 + c] = static_cast<uint8_t>(
                    std::lround(std::clamp(Clamp01(channels[c]) * 255.0f + (c < 3 ? offset : 0.0f), 0.0f, 255.0f)));
        }
        return picture;
    }

private:
    int m_Width, m_Height;
    std::vector<Rgba> m_Pixels;
};

// Coverage 0..1 over a box placed at (x, y) on a canvas.
struct Mask
{
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<float> value;

    Mask() = default;
    Mask(int left, int top, int w, int h) : x(left), y(top), width(w), height(h), value(size_t(w) * h, 0.0f) {}
    float At(int cx, int cy) const
    {
        int lx = cx - x, ly = cy - y;
        if (lx < 0 || ly < 0 || lx >= width || ly >= height) return 0.0f;
        return value[size_t(ly) * width + lx];
    }
    float& Local(int lx, int ly) { return value[size_t(ly) * width + lx]; }
};

// The outline of a shape: every pixel takes the strongest coverage within radius, with a soft rim.
Mask Dilate(const Mask& mask, float radius)
{
    int reach = static_cast<int>(std::ceil(radius)) + 1;
    Mask out(mask.x - reach, mask.y - reach, mask.width + 2 * reach, mask.height + 2 * reach);
    struct Tap
    {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -reach; dy <= reach; dy++)
        for (int dx = -reach; dx <= reach; dx++)
        {
            float weight = Clamp01(radius + 0.5f - Length(static_cast<float>(dx), static_cast<float>(dy)));
            if (weight > 0) taps.push_back({dx, dy, weight});
        }
    for (int ly = 0; ly < out.height; ly++)
        for (int lx = 0; lx < out.width; lx++)
        {
            float best = 0;
            for (const Tap& tap : taps)
                best = std::max(best, mask.At(out.x + lx + tap.dx, out.y + ly + tap.dy) * tap.weight);
            out.Local(lx, ly) = best;
        }
    return out;
}

// Three box passes per axis come close to a Gaussian of about radius / 1.7.
Mask Blur(const Mask& mask, int radius)
{
    int margin = radius * 3;
    Mask out(mask.x - margin, mask.y - margin, mask.width + 2 * margin, mask.height + 2 * margin);
    for (int ly = 0; ly < out.height; ly++)
        for (int lx = 0; lx < out.width; lx++) out.Local(lx, ly) = mask.At(out.x + lx, out.y + ly);
    std::vector<float> line;
    float norm = 1.0f / static_cast<float>(2 * radius + 1);
    auto pass = [&](int count, int length, auto get)
    {
        line.resize(size_t(length));
        for (int i = 0; i < count; i++)
            for (int round = 0; round < 3; round++)
            {
                for (int j = 0; j < length; j++) line[size_t(j)] = get(i, j);
                float sum = 0;
                for (int j = -radius; j <= radius; j++) sum += j >= 0 && j < length ? line[size_t(j)] : 0.0f;
                for (int j = 0; j < length; j++)
                {
                    get(i, j) = sum * norm;
                    int enter = j + radius + 1, leave = j - radius;
                    if (enter < length) sum += line[size_t(enter)];
                    if (leave >= 0) sum -= line[size_t(leave)];
                }
            }
    };
    pass(out.height, out.width, [&](int row, int column) -> float& { return out.Local(column, row); });
    pass(out.width, out.height, [&](int column, int row) -> float& { return out.Local(column, row); });
    return out;
}

Mask Shift(Mask mask, int dx, int dy)
{
    mask.x += dx;
    mask.y += dy;
    return mask;
}

// Lays colour (x, y) over the canvas wherever the mask covers it.
template <class ColourAt> void PaintMask(Canvas& canvas, const Mask& mask, float opacity, ColourAt colourAt)
{
    for (int ly = 0; ly < mask.height; ly++)
        for (int lx = 0; lx < mask.width; lx++)
        {
            float coverage = mask.value[size_t(ly) * mask.width + lx] * opacity;
            if (coverage <= 0) continue;
            int x = mask.x + lx, y = mask.y + ly;
            canvas.Blend(x, y, Solid(colourAt(x, y), Clamp01(coverage)));
        }
}

void PaintMask(Canvas& canvas, const Mask& mask, float opacity, Rgb colour)
{
    PaintMask(canvas, mask, opacity, [colour](int, int) { return colour; });
}

// Distance to a box of half sides (hx, hy) with corners rounded by radius, centred at the origin.
float RoundBox(float px, float py, float hx, float hy, float radius)
{
    float qx = std::fabs(px) - hx + radius, qy = std::fabs(py) - hy + radius;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to the triangle a, b, c (negative inside).
float Triangle(float px, float py, const float a[2], const float b[2], const float c[2])
{
    const float* v[3] = {a, b, c};
    float best = 1e9f, sign = 1.0f;
    int inside = 0;
    for (int i = 0; i < 3; i++)
    {
        const float* p0 = v[i];
        const float* p1 = v[(i + 1) % 3];
        float ex = p1[0] - p0[0], ey = p1[1] - p0[1];
        float wx = px - p0[0], wy = py - p0[1];
        float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        best = std::min(best, Length(wx - ex * t, wy - ey * t));
        inside += ex * wy - ey * wx > 0 ? 1 : -1;
    }
    if (inside == 3 || inside == -3) sign = -1.0f;
    return best * sign;
}

// Distance to a five-pointed star of outer radius r, point up; inner points at r * innerRatio.
float Star5(float px, float py, float r, float innerRatio)
{
    const float k1x = 0.809016994f, k1y = -0.587785252f;
    const float k2x = -k1x, k2y = k1y;
    py = -py; // the picture's y grows downwards
    px = std::fabs(px);
    float d = std::max(k1x * px + k1y * py, 0.0f) * 2.0f;
    px -= d * k1x, py -= d * k1y;
    d = std::max(k2x * px + k2y * py, 0.0f) * 2.0f;
    px -= d * k2x, py -= d * k2y;
    px = std::fabs(px);
    py -= r;
    float bax = innerRatio * -k1y, bay = innerRatio * k1x - 1.0f;
    float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0f, r);
    float distance = Length(px - bax * h, py - bay * h);
    return py * bax - px * bay > 0 ? distance : -distance;
}

// A small PRNG of our own, so star fields are the same on every machine.
class Random
{
public:
    explicit Random(uint32_t seed) : m_State(seed) {}
    uint32_t Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

private:
    uint32_t m_State;
};

// [text] ------------------------------------------------------------------------------------------

class Typeface
{
public:
    Typeface(const std::string& fontFolder, int pixelSize)
    {
        std::string path = fontFolder + "/DejaVuSans-Bold.ttf";
        if (FT_Init_FreeType(&m_Library) || FT_New_Face(m_Library, path.c_str(), 0, &m_Face))
        {
            fprintf(stderr, "cannot open font %s\n", path.c_str());
            exit(1);
        }
        FT_Set_Pixel_Sizes(m_Face, 0, static_cast<FT_UInt>(pixelSize));
    }
    ~Typeface()
    {
        FT_Done_Face(m_Face);
        FT_Done_FreeType(m_Library);
    }
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    // Narrows every glyph and its advance by this factor (1 draws the font as designed).
    void SetWidthScale(double scale)
    {
        FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(scale * 65536.0)), 0, 0, 0x10000};
        FT_Set_Transform(m_Face, &matrix, nullptr);
    }

    int Ascender() const { return static_cast<int>(m_Face->size->metrics.ascender >> 6); }
    int Descender() const { return static_cast<int>(-m_Face->size->metrics.descender >> 6); }
    int Advance(uint32_t code)
    {
        if (FT_Load_Char(m_Face, code, FT_LOAD_DEFAULT)) return 0;
        return static_cast<int>((m_Face->glyph->advance.x + 32) >> 6);
    }

    int Width(const std::string& text, int tracking)
    {
        int width = 0;
        for (size_t i = 0; i < text.size(); i++)
            width += Advance(static_cast<uint8_t>(text[i])) + Kerning(text, i) + (i + 1 < text.size() ? tracking : 0);
        return width;
    }

    // Coverage of the glyph with its origin at (originX, baseline).
    Mask Glyph(uint32_t code, int originX, int baseline)
    {
        if (FT_Load_Char(m_Face, code, FT_LOAD_RENDER)) return {};
        const FT_Bitmap& bitmap = m_Face->glyph->bitmap;
        Mask mask(originX + m_Face->glyph->bitmap_left, baseline - m_Face->glyph->bitmap_top,
                  static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
        for (int row = 0; row < mask.height; row++)
            for (int column = 0; column < mask.width; column++)
                mask.Local(column, row) = static_cast<float>(bitmap.buffer[row * bitmap.pitch + column]) / 255.0f;
        return mask;
    }

    // The text's glyphs, left to right from (x, baseline); glyphs with overlapping boxes keep the
    // strongest coverage when merged.
    std::vector<Mask> Glyphs(const std::string& text, int x, int baseline, int tracking)
    {
        std::vector<Mask> glyphs;
        for (size_t i = 0; i < text.size(); i++)
        {
            uint32_t code = static_cast<uint8_t>(text[i]);
            glyphs.push_back(Glyph(code, x, baseline));
            x += Advance(code) + Kerning(text, i) + tracking;
        }
        return glyphs;
    }

private:
    int Kerning(const std::string& text, size_t i)
    {
        if (i + 1 >= text.size() || !FT_HAS_KERNING(m_Face)) return 0;
        FT_Vector kerning;
        FT_Get_Kerning(m_Face, FT_Get_Char_Index(m_Face, static_cast<uint8_t>(text[i])),
                       FT_Get_Char_Index(m_Face, static_cast<uint8_t>(text[i + 1])), FT_KERNING_DEFAULT, &kerning);
        return static_cast<int>(kerning.x >> 6);
    }

    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
};

Mask Merge(const std::vector<Mask>& masks)
{
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
    for (const Mask& m : masks)
    {
        if (m.value.empty()) continue;
        x0 = std::min(x0, m.x), y0 = std::min(y0, m.y);
        x1 = std::max(x1, m.x + m.width), y1 = std::max(y1, m.y + m.height);
    }
    if (x1 <= x0) return {};
    Mask out(x0, y0, x1 - x0, y1 - y0);
    for (const Mask& m : masks)
        for (int ly = 0; ly < m.height; ly++)
            for (int lx = 0; lx < m.width; lx++)
            {
                float& v = out.Local(m.x - x0 + lx, m.y - y0 + ly);
                v = std::max(v, m.value[size_t(ly) * m.width + lx]);
            }
    return out;
}

// Text with a dark outline and a soft drop shadow, centred on x; fill answers the colour of each
// glyph by its index.
template <class Fill>
void PaintLabel(Canvas& canvas, Typeface& face, const std::string& text, int centreX, int baseline, int tracking,
                float outline, Rgb outlineColour, int shadowDrop, Fill fill)
{
    int x = centreX - face.Width(text, tracking) / 2;
    std::vector<Mask> glyphs = face.Glyphs(text, x, baseline, tracking);
    Mask all = Merge(glyphs);
    if (all.value.empty()) return;
    Mask rim = outline > 0 ? Dilate(all, outline) : all;
    if (shadowDrop > 0) PaintMask(canvas, Blur(Shift(rim, shadowDrop / 2, shadowDrop), shadowDrop), 0.65f, kBlack);
    if (outline > 0) PaintMask(canvas, rim, 1.0f, outlineColour);
    for (size_t i = 0; i < glyphs.size(); i++)
    {
        const Mask& glyph = glyphs[i];
        PaintMask(canvas, glyph, 1.0f, [&](int px, int py) { return fill(i, px, py, all); });
    }
}

// [blocks] ----------------------------------------------------------------------------------------

struct GemColours
{
    Rgb light, base, dark;
};

// Near the burst colours the game tints its particles with, a little deeper so the white
// highlights read on them.
const GemColours kGems[4] = {
    {Byte(255, 150, 175), Byte(228, 38, 82), Byte(125, 8, 44)},   // red
    {Byte(150, 220, 255), Byte(34, 140, 238), Byte(12, 52, 140)}, // blue
    {Byte(185, 250, 130), Byte(70, 190, 46), Byte(18, 96, 24)},   // green
    {Byte(255, 248, 160), Byte(250, 202, 24), Byte(180, 104, 0)}, // yellow
};

// A cut gem seen from above: a table in the middle, four bevelled facets lit from the top left,
// a gloss on the upper half of the table and a sparkle, inside a dark rim.
Rgba GemAt(const GemColours& gem, float size, float px, float py)
{
    float half = size * 0.5f;
    float x = px - half, y = py - half;
    float outer = RoundBox(x, y, half - 0.25f, half - 0.25f, size * 0.15f);
    if (outer > 0) return {};
    float bevel = size * 0.17f;
    float table = RoundBox(x, y, half - bevel, half - bevel, size * 0.07f);
    Rgb colour;
    if (table < 0)
    {
        float t = (y + half - bevel) / (size - 2 * bevel);
        colour = Mix(Mix(gem.base, gem.light, 0.3f), Mix(gem.base, gem.dark, 0.25f), Clamp01(t));
        // Light pooling at the lower right of the table, as through a clear stone.
        float pool = std::exp(-(Length(x - half * 0.25f, y - half * 0.3f) / (half * 0.45f)));
        colour = Mix(colour, gem.light, 0.35f * pool);
        // Gloss: an ellipse on the upper half, strongest at its top.
        float gx = x / (half * 0.62f), gy = (y + half * 0.3f) / (half * 0.32f);
        float gloss = Clamp01((1.0f - (gx * gx + gy * gy)) * 3.0f) * Clamp01(0.75f - y / half);
        colour = Mix(colour, kWhite, 0.5f * gloss);
    }
    else
    {
        // Facets meet on the diagonals.
        if (std::fabs(y) >= std::fabs(x))
            colour = y < 0 ? Mix(gem.base, gem.light, 0.85f) : Mix(gem.base, gem.dark, 0.8f);
        else
            colour = x < 0 ? Mix(gem.base, gem.light, 0.42f) : Mix(gem.base, gem.dark, 0.45f);
        // A thin bright line where the top and left facets meet the table.
        float edge = Clamp01(1.0f - table / (size * 0.025f));
        if (y < 0 || x < 0) colour = Mix(colour, kWhite, 0.35f * edge * Clamp01(-(x + y) / half + 0.3f));
    }
    float rim = Clamp01((outer + size * 0.045f) / (size * 0.02f));
    colour = Mix(colour, Mix(gem.dark, kBlack, 0.45f), rim);
    // Four-pointed sparkle at the table's upper left.
    float sx = std::fabs(x + half * 0.38f), sy = std::fabs(y + half * 0.38f);
    float spark = 1.0f - (std::sqrt(sx) + std::sqrt(sy)) / std::sqrt(size * 0.11f);
    colour = Mix(colour, kWhite, Clamp01(spark * 2.5f));
    return Solid(colour, 1.0f);
}

void PaintGem(Canvas& canvas, int colour, int left, int top, int size)
{
    const GemColours& gem = kGems[colour];
    float s = static_cast<float>(size), fx = static_cast<float>(left), fy = static_cast<float>(top);
    canvas.Paint(left, top, left + size, top + size, 4,
                 [&](float x, float y) { return GemAt(gem, s, x - fx, y - fy); });
}

// [scene] -----------------------------------------------------------------------------------------

constexpr int kScreenW = 1920, kScreenH = 1080;
constexpr float kHorizon = 700.0f;

Rgb SkyAt(float y)
{
    struct Stop
    {
        float at;
        Rgb colour;
    };
    const Stop stops[] = {
        {0.0f, Byte(8, 6, 30)}, {0.45f, Byte(38, 16, 82)}, {0.8f, Byte(132, 38, 122)}, {1.0f, Byte(255, 112, 128)}};
    float t = Clamp01(y / kHorizon);
    for (size_t i = 1; i < std::size(stops); i++)
        if (t <= stops[i].at)
            return Mix(stops[i - 1].colour, stops[i].colour, (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops[std::size(stops) - 1].colour;
}

float TriangleWave(float x) { return std::fabs(x - std::floor(x) - 0.5f) * 2.0f; }

// Mountain height above the horizon at x: jagged ridges that leave room around the sun.
float RidgeHeight(float x, float scale, float phase, float sunX)
{
    float h = 130.0f * TriangleWave(x / 410.0f + phase) + 70.0f * TriangleWave(x / 170.0f + phase * 2.1f) +
              25.0f * TriangleWave(x / 61.0f + phase * 3.7f);
    float open = SmoothStep(180.0f, 640.0f, std::fabs(x - sunX));
    return h * scale * open;
}

void PaintRetroScene(Canvas& canvas, float sunX, float sunR)
{
    const float cx = 960.0f, sunY = kHorizon - 0.11f * sunR;
    const Rgb sunTop = Byte(255, 232, 110), sunBottom = Byte(255, 64, 150), neon = Byte(255, 70, 200);
    for (int y = 0; y < kScreenH; y++)
        for (int x = 0; x < kScreenW; x++)
        {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            Rgb c;
            if (fy < kHorizon)
            {
                c = SkyAt(fy);
                float d = Length(fx - sunX, fy - sunY);
                // Glow first, so the sun's bands show the sky and the glow through them.
                c = Mix(c, Byte(255, 90, 150), 0.45f * std::exp(-std::max(d - sunR, 0.0f) / 110.0f));
                float inSun = Clamp01(sunR - d + 0.5f);
                if (inSun > 0)
                {
                    float t = Clamp01((fy - (sunY - sunR)) / sunR);
                    // Bands in the lower part of the sun, widening towards the horizon.
                    float below = fy - (sunY - sunR * 0.5f);
                    if (below > 0)
                    {
                        float period = sunR * 0.14f, gap = 1.0f + below * 0.09f;
                        float phase = std::fmod(below, period);
                        inSun *= Clamp01(std::fabs(phase - gap * 0.5f) - gap * 0.5f + 0.5f);
                    }
                    c = Mix(c, Mix(sunTop, sunBottom, t), inSun);
                }
                // Two ranges of mountains, the far one paler.
                float farTop = kHorizon - RidgeHeight(fx, 1.0f, 0.13f, sunX);
                float nearTop = kHorizon - RidgeHeight(fx + 300.0f, 0.62f, 0.57f, sunX + 300.0f);
                if (fy > farTop) c = Mix(Byte(70, 24, 96), Byte(40, 12, 66), Clamp01((fy - farTop) / 200.0f));
                if (fy > nearTop) c = Mix(Byte(34, 8, 56), Byte(18, 4, 36), Clamp01((fy - nearTop) / 120.0f));
                float rimFar = std::exp(-std::fabs(fy - farTop) / 1.6f) * (farTop < kHorizon - 2 ? 1.0f : 0.0f);
                float rimNear = std::exp(-std::fabs(fy - nearTop) / 1.4f) * (nearTop < kHorizon - 2 ? 1.0f : 0.0f);
                c = Mix(c, Byte(255, 120, 220), 0.35f * rimFar);
                c = Mix(c, neon, 0.8f * rimNear);
            }
            else
            {
                float depth = fy - kHorizon;
                c = Mix(Byte(48, 10, 70), Byte(10, 2, 24), Clamp01(depth / 380.0f));
                // Perspective grid: columns converge on the vanishing point, rows bunch up towards
                // the horizon; both faded there so they do not shimmer.
                // Distances to the lines are measured across them (value over gradient length),
                // so the columns stay solid where they run nearly flat.
                float u = (fx - cx) / depth * 60.0f;
                float gradient = Length(60.0f / depth, (fx - cx) * 60.0f / (depth * depth));
                float du = std::fabs(u / 90.0f - std::round(u / 90.0f)) * 90.0f;
                float column = Clamp01(1.2f - du / gradient);
                float v = 30000.0f / depth, dvdy = 30000.0f / (depth * depth);
                float dv = std::fabs(v / 60.0f - std::round(v / 60.0f)) * 60.0f;
                float row = Clamp01(1.2f - dv / dvdy) * SmoothStep(0.25f, 0.02f, dvdy / 60.0f);
                float fade = SmoothStep(0.0f, 60.0f, depth);
                c = Mix(c, neon, 0.85f * fade * std::max(column, row));
                c = Mix(c, Byte(255, 120, 200), 0.5f * std::exp(-depth / 14.0f)); // the horizon's glow
            }
            canvas.At(x, y) = Solid(c, 1.0f);
        }
    // Stars above the mountains, fewer and dimmer towards the horizon's glow.
    Random random(0x5ca1ab1e);
    for (int i = 0; i < 260; i++)
    {
        float sx = random.Unit() * kScreenW, sy = random.Unit() * 560.0f;
        float brightness = (0.35f + 0.65f * random.Unit()) * (1.0f - sy / 620.0f);
        float radius = 0.6f + 1.3f * random.Unit() * random.Unit();
        bool twinkle = random.Unit() < 0.06f;
        int reach = twinkle ? 9 : 3;
        for (int y = static_cast<int>(sy) - reach; y <= static_cast<int>(sy) + reach; y++)
            for (int x = static_cast<int>(sx) - reach; x <= static_cast<int>(sx) + reach; x++)
            {
                float dx = static_cast<float>(x) + 0.5f - sx, dy = static_cast<float>(y) + 0.5f - sy;
                float light = std::exp(-(dx * dx + dy * dy) / (radius * radius));
                if (twinkle)
                    light += 0.6f * (std::exp(-std::fabs(dx) / 0.7f) * std::exp(-std::fabs(dy) / 4.0f) +
                                     std::exp(-std::fabs(dy) / 0.7f) * std::exp(-std::fabs(dx) / 4.0f));
                canvas.Blend(x, y, Solid(Byte(255, 245, 230), Clamp01(light * brightness)));
            }
    }
}

// The glass the blocks fall in: darker than the scene so every colour reads, with a neon edge.
void PaintBoardPanel(Canvas& canvas)
{
    const float left = 622, right = 1298, cx = (left + right) / 2, hx = (right - left) / 2;
    const Rgb edge = Byte(80, 215, 255);
    canvas.Paint(0, 0, kScreenW, kScreenH, 1,
                 [&](float x, float y)
                 {
                     float d = RoundBox(x - cx, y - 540.0f, hx, 600.0f, 24.0f);
                     Rgba glass = Solid(Byte(8, 6, 26), 0.8f * Clamp01(0.5f - d));
                     if (d < 0)
                     {
                         // Faint columns, one per block column.
                         int column = static_cast<int>(std::floor((x - 640.0f) / 64.0f));
                         if (x >= 640 && x < 1280 && column % 2 == 0)
                             glass = Over(Solid(Byte(60, 80, 160), 0.05f), glass);
                     }
                     float line = Clamp01(2.0f - std::fabs(d + 1.5f));
                     float glow = 0.35f * std::exp(-std::fabs(d) / 10.0f);
                     return Over(Solid(edge, Clamp01(std::max(line * 0.9f, glow))), glass);
                 });
}

} // namespace

// [pictures] --------------------------------------------------------------------------------------

Picture DrawBlock(int colour, int size)
{
    Canvas canvas(size, size);
    PaintGem(canvas, colour, 0, 0, size);
    return canvas.ToPicture();
}

Picture DrawBackground()
{
    Canvas canvas(kScreenW, kScreenH);
    // The sun stands beside the board, where the glass does not dim it.
    PaintRetroScene(canvas, 1600.0f, 190.0f);
    PaintBoardPanel(canvas);
    return canvas.ToPicture(true);
}

Picture DrawTitleScreen(const std::string& fontFolder)
{
    Canvas canvas(kScreenW, kScreenH);
    PaintRetroScene(canvas, 960.0f, 270.0f);
    // A veil over the middle so the title stands clear of the sun.
    canvas.Paint(0, 0, kScreenW, kScreenH, 1,
                 [](float x, float y)
                 {
                     float d = Length((x - 960.0f) / 880.0f, (y - 330.0f) / 230.0f);
                     return Solid(Byte(20, 6, 46), 0.5f * Clamp01(1.3f - d));
                 });

    const Rgb ink = Byte(24, 8, 44);
    {
        Typeface face(fontFolder, 290);
        const int colours[6] = {0, 1, 2, 3, 0, 1};
        PaintLabel(canvas, face, "GEMROW", 960, 450, 6, 11.0f, ink, 18,
                   [&](size_t i, int, int y, const Mask& all)
                   {
                       const GemColours& gem = kGems[colours[i % 6]];
                       float t = Clamp01(static_cast<float>(y - all.y) / static_cast<float>(all.height));
                       Rgb c =
                           t < 0.5f ? Mix(gem.light, gem.base, t * 2.0f) : Mix(gem.base, gem.dark, (t - 0.5f) * 1.4f);
                       // A glossy band across the upper part of the letters.
                       if (t > 0.08f && t < 0.42f) c = Mix(c, kWhite, 0.22f);
                       return c;
                   });
    }
    // A row of gems under the title, one for each letter's colour.
    const int gemSize = 96, gap = 22, count = 8;
    int left = 960 - (count * gemSize + (count - 1) * gap) / 2;
    for (int i = 0; i < count; i++)
    {
        int x = left + i * (gemSize + gap), y = 540 + ((i % 2) ? 10 : 0);
        Mask shadow(x + 6, y + 14, gemSize, gemSize);
        std::fill(shadow.value.begin(), shadow.value.end(), 1.0f);
        PaintMask(canvas, Blur(shadow, 6), 0.5f, kBlack);
        PaintGem(canvas, i % 4, x, y, gemSize);
    }
    {
        Typeface face(fontFolder, 78);
        PaintLabel(canvas, face, "CLICK TO PLAY", 960, 830, 8, 5.0f, ink, 8,
                   [](size_t, int, int, const Mask&) { return Byte(255, 250, 235); });
    }
    {
        Typeface face(fontFolder, 30);
        PaintLabel(canvas, face, "a flurb mobile game", 960, 1040, 2, 0.0f, ink, 0,
                   [](size_t, int, int, const Mask&) { return Byte(230, 190, 240); });
    }
    return canvas.ToPicture(true);
}

Picture DrawSplash(const std::string& fontFolder)
{
    const int width = 900, height = 600;
    Canvas canvas(width, height);
    // Flurb, the studio's mascot: a blob with two ears, on no background so the fade shows the
    // clear colour behind it.
    const Rgb top = Byte(110, 240, 210), bottom = Byte(20, 150, 175), rim = Byte(8, 58, 78);
    auto body = [](float x, float y)
    {
        auto circle = [](float px, float py, float cx, float cy, float r) { return Length(px - cx, py - cy) - r; };
        auto smoothMin = [](float a, float b, float k)
        {
            float h = Clamp01(0.5f + 0.5f * (b - a) / k);
            return b + (a - b) * h - k * h * (1.0f - h);
        };
        float d = circle(x, y, 450, 215, 128);
        d = smoothMin(d, RoundBox(x - 450, y - 300, 160, 48, 48), 50);
        d = smoothMin(d, circle(x, y, 368, 112, 36), 28);
        d = smoothMin(d, circle(x, y, 532, 112, 36), 28);
        return d;
    };
    canvas.Paint(250, 50, 650, 380, 3,
                 [&](float x, float y)
                 {
                     float d = body(x, y);
                     if (d > 6) return Rgba{};
                     Rgb c = Mix(top, bottom, Clamp01((y - 80) / 280));
                     float gx = (x - 400) / 70, gy = (y - 150) / 40;
                     c = Mix(c, kWhite, 0.45f * Clamp01((1 - (gx * gx + gy * gy)) * 2));
                     for (float cheek : {372.0f, 528.0f})
                     {
                         float kx = (x - cheek) / 26, ky = (y - 262) / 15;
                         c = Mix(c, Byte(255, 105, 150), 0.75f * Clamp01((1 - (kx * kx + ky * ky)) * 3));
                     }
                     for (float eye : {405.0f, 495.0f})
                     {
                         float ex = (x - eye) / 27, ey = (y - 205) / 33;
                         float white = Clamp01((1 - std::sqrt(ex * ex + ey * ey)) * 27);
                         c = Mix(c, kWhite, white);
                         c = Mix(c, Byte(20, 24, 40), Clamp01(14.5f - Length(x - eye - 5, y - 212)));
                         c = Mix(c, kWhite, Clamp01(5.5f - Length(x - eye, y - 203)));
                     }
                     // The smile: the lower half of a ring.
                     float ring = std::fabs(Length(x - 450, y - 232) - 44) - 4.5f;
                     if (y > 240) c = Mix(c, Byte(20, 24, 40), Clamp01(0.5f - ring));
                     c = Mix(c, rim, Clamp01(d + 6.5f));
                     return Solid(c, Clamp01(0.5f - d + 6));
                 });
    {
        Typeface face(fontFolder, 150);
        PaintLabel(canvas, face, "flurb", width / 2, 500, -4, 0.0f, kBlack, 0,
                   [](size_t, int, int, const Mask&) { return Byte(250, 250, 255); });
    }
    {
        Typeface face(fontFolder, 42);
        PaintLabel(canvas, face, "MOBILE", width / 2, 565, 18, 0.0f, kBlack, 0,
                   [](size_t, int, int, const Mask&) { return Byte(110, 235, 210); });
    }
    return canvas.ToPicture();
}

// Codes 32-127 in a 16 x 6 grid of equal cells, row by row. The engine cuts the sheet by whole
// cells and draws every character at the text's size with the cell's proportions, so each glyph
// is centred on its advance and kept a pixel clear of the cell's edges, where filtering would
// pull in the neighbours. Glyphs are white (tinted by the text's colour); the outline and the
// shadow are dark and stay dark under any tint.
Picture DrawFontSheet(const std::string& fontFolder)
{
    // Narrow cells: at the score's size and spacing the glyphs then sit close, as in running
    // text, instead of spreading over a wide fixed pitch.
    const int cellW = 52, cellH = 72;
    const float outlineRadius = 2.5f;
    const double condensed = 0.9;
    Canvas canvas(16 * cellW, 6 * cellH);
    Typeface face(fontFolder, 52);
    int baseline = (cellH - (face.Ascender() + face.Descender())) / 2 + face.Ascender();
    for (int i = 0; i < 95; i++)
    {
        uint32_t code = static_cast<uint32_t>(32 + i);
        int cellX = (i % 16) * cellW, cellY = (i / 16) * cellH;
        // Wide glyphs (M, W, m, w...) are narrowed further until they and their outline fit.
        double scale = condensed;
        Mask glyph;
        for (int attempt = 0; attempt < 8; attempt++)
        {
            face.SetWidthScale(scale);
            glyph = face.Glyph(code, cellX + (cellW - face.Advance(code)) / 2, cellY + baseline);
            const int room = cellW - 4 - 2 * static_cast<int>(std::ceil(outlineRadius));
            if (glyph.width <= room) break;
            scale *= static_cast<double>(room) / glyph.width;
        }
        if (glyph.value.empty()) continue;
        Mask outline = Dilate(glyph, outlineRadius);
        Mask shadow = Blur(Shift(outline, 1, 3), 1);
        // Everything is clipped to the cell minus one pixel.
        auto clip = [&](Mask m)
        {
            for (int ly = 0; ly < m.height; ly++)
                for (int lx = 0; lx < m.width; lx++)
                {
                    int x = m.x + lx, y = m.y + ly;
                    if (x <= cellX || y <= cellY || x >= cellX + cellW - 1 || y >= cellY + cellH - 1)
                        m.Local(lx, ly) = 0;
                }
            return m;
        };
        PaintMask(canvas, clip(shadow), 0.55f, kBlack);
        PaintMask(canvas, clip(outline), 1.0f, Byte(16, 10, 34));
        PaintMask(canvas, clip(glyph), 1.0f, kWhite);
    }
    return canvas.ToPicture();
}

// A double-headed arrow, so the same picture serves left and right and, turned a quarter, up and
// down. Smaller than a block's pitch, so it overlaps only the block it stands on.
Picture DrawSwapIcon()
{
    const int size = 56;
    Canvas canvas(size, size);
    const float head[3][2] = {{9, -14}, {9, 14}, {25, 0}};
    auto arrow = [&](float x, float y)
    {
        float ax = std::fabs(x);
        float shaft = RoundBox(ax, y, 12, 5, 1.5f);
        return std::min(shaft, Triangle(ax, y, head[0], head[1], head[2]) - 1.5f) + 1.0f;
    };
    canvas.Paint(0, 0, size, size, 4,
                 [&](float px, float py)
                 {
                     float x = px - size * 0.5f, y = py - size * 0.5f;
                     float d = arrow(x, y);
                     Rgba shadow = Solid(kBlack, 0.45f * SmoothStep(5.0f, -2.0f, arrow(x - 1.5f, y - 2.5f)));
                     Rgba rim = Solid(Byte(22, 16, 46), Clamp01(3.5f - d));
                     Rgb fill = Mix(kWhite, Byte(190, 225, 255), Clamp01((y + 14) / 28));
                     return Over(Solid(fill, Clamp01(0.5f - d)), Over(rim, shadow));
                 });
    return canvas.ToPicture();
}

// White, so the burst's colour keys tint it; a soft five-pointed star in a round glow that fades
// out well inside the picture's edge.
Picture DrawStarParticle()
{
    const int size = 128;
    Canvas canvas(size, size);
    canvas.Paint(0, 0, size, size, 3,
                 [&](float px, float py)
                 {
                     float x = (px - size * 0.5f) / (size * 0.5f), y = (py - size * 0.5f) / (size * 0.5f);
                     float r = Length(x, y);
                     float star = SmoothStep(0.1f, -0.08f, Star5(x, y, 0.74f, 0.42f) - 0.03f);
                     float glow = (0.6f * std::exp(-(r * r) / 0.05f) + 0.4f * std::exp(-(r * r) / 0.2f)) *
                                  (1.0f - SmoothStep(0.7f, 0.98f, r));
                     float alpha = 1.0f - (1.0f - star) * (1.0f - glow);
                     return Solid(kWhite, alpha);
                 });
    return canvas.ToPicture();
}

} // namespace GameMedia
