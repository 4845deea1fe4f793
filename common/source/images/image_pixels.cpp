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

void PadToTexture(const uint8_t* src, uint32_t width, uint32_t height, uint32_t bytesPerPixel, uint8_t* dst,
                  uint32_t textureWidth, uint32_t textureHeight, uint32_t offsetX, uint32_t offsetY)
{
    if (!width || !height) return;
    const size_t pixelBytes = bytesPerPixel;
    const size_t rowBytes = size_t{textureWidth} * pixelBytes;
    for (uint32_t y = 0; y < height; y++)
    {
        uint8_t* row = dst + (size_t{y} + offsetY) * rowBytes;
        const uint8_t* in = src + size_t{y} * width * pixelBytes;
        memcpy(row + offsetX * pixelBytes, in, width * pixelBytes);
        for (uint32_t x = 0; x < offsetX; x++) memcpy(row + x * pixelBytes, in, pixelBytes);
        const uint8_t* last = in + (width - 1) * pixelBytes;
        for (uint32_t x = offsetX + width; x < textureWidth; x++) memcpy(row + x * pixelBytes, last, pixelBytes);
    }
    const uint8_t* firstRow = dst + size_t{offsetY} * rowBytes;
    for (uint32_t y = 0; y < offsetY; y++) memcpy(dst + size_t{y} * rowBytes, firstRow, rowBytes);
    const uint8_t* lastRow = dst + (size_t{offsetY} + height - 1) * rowBytes;
    for (uint32_t y = offsetY + height; y < textureHeight; y++) memcpy(dst + size_t{y} * rowBytes, lastRow, rowBytes);
}

bool BuildAlphaMask(const uint8_t* rgba, uint32_t width, uint32_t height, std::vector<uint8_t>& mask)
{
    const uint64_t pixels = uint64_t{width} * height;
    mask.assign(pixels / 8 + 1, 0);
    bool transparent = false;
    for (uint64_t i = 0; i < pixels; i++)
    {
        uint8_t alpha = rgba[i * 4 + 3];
        if (alpha > 128) mask[i >> 3] = static_cast<uint8_t>(mask[i >> 3] | (1u << (i & 7)));
        if (alpha != 255) transparent = true;
    }
    return transparent;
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
