// The pixel rules applied before upload: resampling, padding, alpha mask, black is alpha.
#include "common/source/images/image_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Orv;

namespace
{

using Pixels = std::vector<uint8_t>;

Pixels Resample(const Pixels& src, uint32_t sw, uint32_t sh, uint32_t dw, uint32_t dh)
{
    Pixels dst(size_t{dw} * dh * 4, 0xCD);
    ResampleRGBA(src.data(), sw, sh, dst.data(), dw, dh);
    return dst;
}

Pixels Row(std::initializer_list<std::array<uint8_t, 4>> pixels)
{
    Pixels out;
    for (const auto& p : pixels) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(ImageResample, SameSizeCopiesExactly)
{
    Pixels src;
    for (int i = 0; i < 7 * 5 * 4; i++) src.push_back(static_cast<uint8_t>(i * 37));
    // Colour of fully transparent pixels is not kept, so give every pixel some alpha.
    for (size_t i = 3; i < src.size(); i += 4) src[i] = static_cast<uint8_t>(src[i] | 1);
    EXPECT_EQ(Resample(src, 7, 5, 7, 5), src);
}

TEST(ImageResample, HalvingAveragesPairsByCoverage)
{
    Pixels src = Row({{0, 0, 0, 255}, {200, 100, 50, 255}, {10, 20, 30, 255}, {30, 40, 50, 255}});
    EXPECT_EQ(Resample(src, 4, 1, 2, 1), Row({{100, 50, 25, 255}, {20, 30, 40, 255}}));
    // The vertical pass works the same way on columns.
    EXPECT_EQ(Resample(src, 1, 4, 1, 2), Row({{100, 50, 25, 255}, {20, 30, 40, 255}}));
}

TEST(ImageResample, TransparentPixelsGiveNoColourButCountForAlpha)
{
    // A red pixel next to a transparent black one: the average stays pure red at half alpha,
    // instead of darkening towards the invisible black.
    Pixels src = Row({{255, 0, 0, 255}, {0, 0, 0, 0}});
    EXPECT_EQ(Resample(src, 2, 1, 1, 1), Row({{255, 0, 0, 128}}));
    EXPECT_EQ(Resample(Row({{9, 9, 9, 0}, {7, 7, 7, 0}}), 2, 1, 1, 1), Row({{0, 0, 0, 0}}));
}

TEST(ImageResample, ThirdsWeighSplitPixelsByTheirShare)
{
    // 3 -> 2: each destination pixel covers one and a half source pixels.
    Pixels src = Row({{0, 0, 0, 255}, {90, 90, 90, 255}, {180, 180, 180, 255}});
    EXPECT_EQ(Resample(src, 3, 1, 2, 1), Row({{30, 30, 30, 255}, {150, 150, 150, 255}}));
}

TEST(ImageResample, EnlargingSpreadsEachSourcePixel)
{
    Pixels src = Row({{0, 0, 0, 255}, {100, 100, 100, 255}});
    Pixels out = Resample(src, 2, 1, 4, 1);
    // Spans are one source pixel long from i * r with r = 512 sub-units.
    EXPECT_EQ(out, Row({{0, 0, 0, 255}, {50, 50, 50, 255}, {100, 100, 100, 255}, {100, 100, 100, 255}}));
    Pixels one = Row({{12, 34, 56, 78}});
    Pixels big = Resample(one, 1, 1, 3, 2);
    for (size_t i = 0; i < big.size(); i += 4) EXPECT_EQ(Pixels(big.begin() + i, big.begin() + i + 4), one);
}

TEST(ImageResample, RowsKnownToBeZeroGiveTheSameResultUnread)
{
    // A picture whose rows from some row down are zero, resampled with and without being told:
    // the same bytes, whether the destination rows straddle the last row of data or not. The
    // rows below the data hold garbage in the told run, since they are never to be read.
    struct Case
    {
        uint32_t sw, sh, dw, dh, dataRows;
    };
    const Case cases[] = {
        {100, 90, 37, 23, 40}, // shrinking; destination rows straddle the last row of data
        {64, 64, 16, 16, 8},   // shrinking; the data ends on a destination row's edge
        {10, 10, 33, 47, 3},   // enlarging
        {5, 7, 5, 7, 0},       // no data at all
        {9, 6, 4, 3, 6},       // every row has data
        {1, 50, 1, 1, 49},     // one destination row over all of them
    };
    for (const Case& c : cases)
    {
        Pixels zeroTail(size_t{c.sw} * c.sh * 4, 0), garbageTail(size_t{c.sw} * c.sh * 4, 0xEE);
        for (size_t i = 0; i < size_t{c.sw} * c.dataRows * 4; i++)
            zeroTail[i] = garbageTail[i] = static_cast<uint8_t>(i * 13 + (i % 4 == 3 ? 100 : 0));
        Pixels told(size_t{c.dw} * c.dh * 4, 0xCD);
        ResampleRGBA(garbageTail.data(), c.sw, c.sh, told.data(), c.dw, c.dh, c.dataRows);
        EXPECT_EQ(told, Resample(zeroTail, c.sw, c.sh, c.dw, c.dh))
            << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << ", " << c.dataRows << " rows of data";
    }
}

TEST(ImagePadding, NextPowerOfTwo)
{
    struct Case
    {
        uint32_t value, expected;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{50, 64}, Case{100, 128}, Case{128, 128},
                   Case{129, 256}, Case{4097, 8192}})
        EXPECT_EQ(NextPowerOfTwo(c.value), c.expected) << c.value;
}

TEST(ImagePadding, MarginsRepeatTheNearestEdgePixel)
{
    // A 2 x 2 picture of four colours in a 5 x 4 texture at offset (1, 1).
    const uint8_t a = 10, b = 20, c = 30, d = 40;
    Pixels src = {a, 0, 0, 255, b, 0, 0, 255, c, 0, 0, 255, d, 0, 0, 255};
    Pixels dst(5 * 4 * 4, 0);
    PadToTexture(src.data(), 2, 2, 4, dst.data(), 5, 4, 1, 1);
    const uint8_t expected[4][5] = {{a, a, b, b, b}, {a, a, b, b, b}, {c, c, d, d, d}, {c, c, d, d, d}};
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++)
        {
            EXPECT_EQ(dst[(y * 5 + x) * 4], expected[y][x]) << x << "," << y;
            EXPECT_EQ(dst[(y * 5 + x) * 4 + 3], 255);
        }
}

TEST(ImagePadding, OneBytePixelsPadToo)
{
    Pixels src = {1, 2, 3};
    Pixels dst(4 * 2, 0);
    PadToTexture(src.data(), 3, 1, 1, dst.data(), 4, 2, 0, 0);
    EXPECT_EQ(dst, (Pixels{1, 2, 3, 3, 1, 2, 3, 3}));
}

TEST(ImageAlphaMask, BitsAreSetAbove128AndTransparencyIsAnyAlphaBelow255)
{
    // 9 pixels so the mask spills into a second byte: 9 / 8 + 1 = 2 bytes.
    const uint8_t alphas[9] = {0, 128, 129, 255, 255, 255, 255, 255, 200};
    Pixels rgba;
    for (uint8_t alpha : alphas) rgba.insert(rgba.end(), {1, 2, 3, alpha});
    std::vector<uint8_t> mask;
    EXPECT_TRUE(BuildAlphaMask(rgba.data(), 3, 3, mask));
    ASSERT_EQ(mask.size(), 2u);
    for (uint32_t i = 0; i < 9; i++) EXPECT_EQ(AlphaMaskBit(mask, 3, i % 3, i / 3), alphas[i] > 128) << i;

    Pixels opaque(4 * 4, 255);
    EXPECT_FALSE(BuildAlphaMask(opaque.data(), 2, 2, mask));
}

TEST(ImagePadding, InPlaceMatchesACopyIntoASecondBuffer)
{
    struct Case
    {
        uint32_t width, height, bytesPerPixel, textureWidth, textureHeight;
    };
    const Case cases[] = {
        {100, 50, 4, 128, 64}, {3, 1, 1, 4, 2}, {1, 1, 4, 1, 8}, {5, 7, 4, 8, 8}, {7, 3, 1, 8, 4}, {33, 2, 4, 64, 2},
    };
    for (const Case& c : cases)
    {
        const uint32_t offsetX = (c.textureWidth - c.width) / 2, offsetY = (c.textureHeight - c.height) / 2;
        Pixels picture(size_t{c.width} * c.height * c.bytesPerPixel);
        for (size_t i = 0; i < picture.size(); i++) picture[i] = static_cast<uint8_t>(i * 7 + 3);
        Pixels copied(size_t{c.textureWidth} * c.textureHeight * c.bytesPerPixel, 0);
        PadToTexture(picture.data(), c.width, c.height, c.bytesPerPixel, copied.data(), c.textureWidth, c.textureHeight,
                     offsetX, offsetY);
        Pixels inPlace = picture;
        inPlace.resize(copied.size(), 0xEE);
        PadInPlace(inPlace.data(), c.width, c.height, c.bytesPerPixel, c.textureWidth, c.textureHeight, offsetX,
                   offsetY);
        EXPECT_EQ(inPlace, copied) << c.width << "x" << c.height << " in " << c.textureWidth << "x" << c.textureHeight;
    }
}

TEST(ImageAlphaMask, EverySizeMatchesTheRuleBitByBitAndAnOpaquePictureNeedsNoScan)
{
    // Sizes around whole mask bytes, where the eight-pixel steps meet the remainder.
    for (uint32_t width : {1u, 3u, 7u, 8u, 9u, 17u})
        for (uint32_t height : {1u, 2u, 5u})
        {
            const uint32_t pixels = width * height;
            Pixels rgba(size_t{pixels} * 4, 255);
            for (uint32_t i = 0; i < pixels; i++) rgba[i * 4 + 3] = static_cast<uint8_t>(i * 53 % 256);
            std::vector<uint8_t> mask;
            bool transparent = BuildAlphaMask(rgba.data(), width, height, mask);
            ASSERT_EQ(mask.size(), pixels / 8 + 1);
            bool anyBelow = false;
            for (uint32_t i = 0; i < pixels; i++)
            {
                EXPECT_EQ(AlphaMaskBit(mask, width, i % width, i / width), rgba[i * 4 + 3] > 128) << i;
                anyBelow |= rgba[i * 4 + 3] != 255;
            }
            EXPECT_EQ(transparent, anyBelow);
            for (uint32_t bit = pixels; bit < mask.size() * 8; bit++) EXPECT_FALSE((mask[bit / 8] >> (bit % 8)) & 1);

            Pixels opaque(size_t{pixels} * 4, 255);
            std::vector<uint8_t> scanned, known;
            EXPECT_FALSE(BuildAlphaMask(opaque.data(), width, height, scanned));
            BuildOpaqueAlphaMask(width, height, known);
            EXPECT_EQ(known, scanned) << width << "x" << height;
        }
}

TEST(ImageBlackIsAlpha, OnlyPureBlackBecomesTransparent)
{
    Pixels rgba = Row({{0, 0, 0, 255}, {0, 0, 1, 255}, {1, 0, 0, 255}, {0, 0, 0, 77}});
    ApplyBlackIsAlpha(rgba.data(), 4, 1);
    EXPECT_EQ(rgba, Row({{0, 0, 0, 0}, {0, 0, 1, 255}, {1, 0, 0, 255}, {0, 0, 0, 0}}));
}
