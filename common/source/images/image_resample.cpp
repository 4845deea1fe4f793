// The resampler behind the device size limit, LoadImageResized and the image cache.
#include "image_pixels.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Orv
{

namespace
{

constexpr uint64_t kSubUnits = 1024;

struct Tap
{
    uint32_t source;
    uint32_t weight; // sub-units of the source pixel that the destination pixel covers
};

// For every destination pixel, the source pixels it covers and by how much. Taps of pixel i are
// taps[first[i]] to taps[first[i + 1] - 1].
struct TapTable
{
    std::vector<Tap> taps;
    std::vector<uint32_t> first;
};

TapTable BuildTaps(uint32_t srcSize, uint32_t dstSize)
{
    TapTable table;
    table.first.reserve(dstSize + 1);
    const uint64_t end = srcSize * kSubUnits;
    const uint64_t ratio = end / dstSize;
    const bool enlarging = dstSize > srcSize;
    for (uint32_t i = 0; i < dstSize; i++)
    {
        table.first.push_back(static_cast<uint32_t>(table.taps.size()));
        uint64_t start = std::min<uint64_t>(i * ratio, end - 1);
        uint64_t stop = enlarging ? start + kSubUnits : (i + 1) * ratio;
        stop = std::clamp<uint64_t>(stop, start + 1, end);
        for (uint64_t pos = start; pos < stop;)
        {
            uint64_t pixel = pos / kSubUnits;
            uint64_t next = std::min(stop, (pixel + 1) * kSubUnits);
            table.taps.push_back({static_cast<uint32_t>(pixel), static_cast<uint32_t>(next - pos)});
            pos = next;
        }
    }
    table.first.push_back(static_cast<uint32_t>(table.taps.size()));
    return table;
}

// Resamples count lines: line k of the source starts at src + k * srcLineStep and its pixels are
// srcPixelStep bytes apart; likewise for the destination.
void ResampleLines(const TapTable& table, uint32_t count, const uint8_t* src, size_t srcLineStep, size_t srcPixelStep,
                   uint8_t* dst, size_t dstLineStep, size_t dstPixelStep)
{
    const uint32_t dstSize = static_cast<uint32_t>(table.first.size() - 1);
    for (uint32_t line = 0; line < count; line++)
    {
        const uint8_t* in = src + line * srcLineStep;
        uint8_t* out = dst + line * dstLineStep;
        for (uint32_t i = 0; i < dstSize; i++)
        {
            uint64_t colour[3] = {0, 0, 0};
            uint64_t colourWeight = 0, alpha = 0, alphaWeight = 0;
            for (uint32_t t = table.first[i]; t < table.first[i + 1]; t++)
            {
                const Tap& tap = table.taps[t];
                const uint8_t* pixel = in + tap.source * srcPixelStep;
                alpha += static_cast<uint64_t>(pixel[3]) * tap.weight;
                alphaWeight += tap.weight;
                if (pixel[3] == 0) continue;
                for (int c = 0; c < 3; c++) colour[c] += static_cast<uint64_t>(pixel[c]) * tap.weight;
                colourWeight += tap.weight;
            }
            uint8_t* target = out + i * dstPixelStep;
            for (int c = 0; c < 3; c++)
            {
                target[c] =
                    colourWeight ? static_cast<uint8_t>((colour[c] + colourWeight / 2) / colourWeight) : uint8_t{0};
            }
            target[3] = static_cast<uint8_t>((alpha + alphaWeight / 2) / alphaWeight);
        }
    }
}

} // namespace

void ResampleRGBA(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint8_t* dst, uint32_t dstWidth,
                  uint32_t dstHeight, uint32_t srcRowsWithData)
{
    if (!srcWidth || !srcHeight || !dstWidth || !dstHeight) return;
    const uint32_t dataRows = std::min(srcHeight, srcRowsWithData);
    TapTable vertical = BuildTaps(srcHeight, dstHeight);
    // A destination row made only of zero rows is zero itself (no colour weight, no alpha). Taps
    // move down with the destination row, so such rows are the last ones.
    uint32_t dstRows = dstHeight;
    while (dstRows > 0 && vertical.taps[vertical.first[dstRows - 1]].source >= dataRows) dstRows--;
    const uint32_t usedRows = dstRows ? vertical.taps[vertical.first[dstRows] - 1].source + 1 : 0;
    vertical.first.resize(size_t{dstRows} + 1);

    // Rows used past the data stay zero, as the horizontal pass would leave them.
    std::vector<uint8_t> between(static_cast<size_t>(dstWidth) * usedRows * 4);
    ResampleLines(BuildTaps(srcWidth, dstWidth), std::min(usedRows, dataRows), src, size_t{srcWidth} * 4, 4,
                  between.data(), size_t{dstWidth} * 4, 4);
    ResampleLines(vertical, dstWidth, between.data(), 4, size_t{dstWidth} * 4, dst, 4, size_t{dstWidth} * 4);
    std::fill(dst + size_t{dstWidth} * dstRows * 4, dst + size_t{dstWidth} * dstHeight * 4, uint8_t{0});
}

int ScaledSide(uint32_t side, float scale)
{
    const float size = static_cast<float>(side) * scale;
    // 2^31 is exact as a float, and every float below it rounds to a value an int holds.
    if (!(size < 2147483648.0f)) return INT_MAX;
    if (!(size >= 1.0f)) return 1;
    return static_cast<int>(std::lround(size));
}

} // namespace Orv
