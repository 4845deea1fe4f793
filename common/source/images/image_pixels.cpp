// Padding, alpha mask and black-is-alpha: the pixel rules applied before an image is uploaded.
#include "image_pixels.h"

#include <cstring>

namespace Orv
{

uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value && result < 0x80000000u) result <<= 1;
    return result;
}

namespace
{

// Each row's margins repeat its first and last pixel; the margin rows repeat the first and last
// picture rows. The picture must already sit at its place in dst.
void FillMargins(uint32_t width, uint32_t height, size_t pixelBytes, uint8_t* dst, uint32_t textureWidth,
                 uint32_t textureHeight, uint32_t offsetX, uint32_t offsetY)
{
    const size_t rowBytes = size_t{textureWidth} * pixelBytes;
    for (uint32_t y = 0; y < height; y++)
    {
        uint8_t* row = dst + (size_t{y} + offsetY) * rowBytes;
        const uint8_t* first = row + offsetX * pixelBytes;
        for (uint32_t x = 0; x < offsetX; x++) memcpy(row + x * pixelBytes, first, pixelBytes);
        const uint8_t* last = first + (width - 1) * pixelBytes;
        for (uint32_t x = offsetX + width; x < textureWidth; x++) memcpy(row + x * pixelBytes, last, pixelBytes);
    }
    const uint8_t* firstRow = dst + size_t{offsetY} * rowBytes;
    for (uint32_t y = 0; y < offsetY; y++) memcpy(dst + size_t{y} * rowBytes, firstRow, rowBytes);
    const uint8_t* lastRow = dst + (size_t{offsetY} + height - 1) * rowBytes;
    for (uint32_t y = offsetY + height; y < textureHeight; y++) memcpy(dst + size_t{y} * rowBytes, lastRow, rowBytes);
}

} // namespace

void PadToTexture(const uint8_t* src, uint32_t width, uint32_t height, uint32_t bytesPerPixel, uint8_t* dst,
                  uint32_t textureWidth, uint32_t textureHeight, uint32_t offsetX, uint32_t offsetY)
{
    if (!width || !height) return;
    const size_t pixelBytes = bytesPerPixel;
    for (uint32_t y = 0; y < height; y++)
        memcpy(dst + ((size_t{y} + offsetY) * textureWidth + offsetX) * pixelBytes,
               src + size_t{y} * width * pixelBytes, width * pixelBytes);
    FillMargins(width, height, pixelBytes, dst, textureWidth, textureHeight, offsetX, offsetY);
}

void PadInPlace(uint8_t* pixels, uint32_t width, uint32_t height, uint32_t bytesPerPixel, uint32_t textureWidth,
                uint32_t textureHeight, uint32_t offsetX, uint32_t offsetY)
{
    if (!width || !height) return;
    const size_t pixelBytes = bytesPerPixel;
    // From the last row up: a row's new place starts at or after its old one and ends before the
    // next row's new place, so no row is overwritten before it has moved.
    for (uint32_t y = height; y-- > 0;)
        memmove(pixels + ((size_t{y} + offsetY) * textureWidth + offsetX) * pixelBytes,
                pixels + size_t{y} * width * pixelBytes, width * pixelBytes);
    FillMargins(width, height, pixelBytes, pixels, textureWidth, textureHeight, offsetX, offsetY);
}

bool BuildAlphaMask(const uint8_t* rgba, uint32_t width, uint32_t height, std::vector<uint8_t>& mask)
{
    const uint64_t pixels = uint64_t{width} * height;
    mask.assign(pixels / 8 + 1, 0);
    // Eight pixels make one mask byte; without a branch per pixel the loop runs at memory speed.
    unsigned allAlpha = 255;
    uint64_t i = 0;
    for (; i + 8 <= pixels; i += 8)
    {
        const uint8_t* alpha = rgba + i * 4 + 3;
        unsigned bits = 0;
        for (unsigned k = 0; k < 8; k++)
        {
            bits |= static_cast<unsigned>(alpha[k * 4] > 128) << k;
            allAlpha &= alpha[k * 4];
        }
        mask[i >> 3] = static_cast<uint8_t>(bits);
    }
    for (; i < pixels; i++)
    {
        const uint8_t alpha = rgba[i * 4 + 3];
        if (alpha > 128) mask[i >> 3] = static_cast<uint8_t>(mask[i >> 3] | (1u << (i & 7)));
        allAlpha &= alpha;
    }
    return allAlpha != 255;
}

void BuildOpaqueAlphaMask(uint32_t width, uint32_t height, std::vector<uint8_t>& mask)
{
    const uint64_t pixels = uint64_t{width} * height;
    mask.assign(pixels / 8 + 1, 0);
    memset(mask.data(), 0xFF, pixels / 8);
    mask[pixels / 8] = static_cast<uint8_t>((1u << (pixels % 8)) - 1);
}

void ApplyBlackIsAlpha(uint8_t* rgba, uint32_t width, uint32_t height)
{
    const uint64_t pixels = uint64_t{width} * height;
    for (uint64_t i = 0; i < pixels; i++)
    {
        uint8_t* pixel = rgba + i * 4;
        if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0) pixel[3] = 0;
    }
}

} // namespace Orv
