// Pixel work of the image family that needs no image object: resampling, power-of-two padding,
// the alpha mask and the black-is-alpha rule. Pixels are 8-bit RGBA (red, green, blue, alpha),
// rows top to bottom without padding, unless a function takes a bytes-per-pixel count.
#pragma once

#include <cstdint>
#include <vector>

namespace Orv
{

// Separable box resampler in fixed point (1024 sub-units per source pixel): the horizontal pass
// first, then the vertical one. Colour is averaged only over covered pixels that are not fully
// transparent, so the black behind invisible pixels does not bleed into visible edges; alpha is
// averaged over all covered pixels. Sizes must be at least 1. When the source rows from
// srcRowsWithData down are known to be all zero, the work over them is skipped: the result is
// the same.
void ResampleRGBA(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint8_t* dst, uint32_t dstWidth,
                  uint32_t dstHeight, uint32_t srcRowsWithData = UINT32_MAX);

// The side of a resampled picture: side times scale rounded to the nearest integer, at least 1.
// Scales come from games and from the image cache's queue, so a product with no integer value
// (a huge or infinite scale, or NaN) gives the largest int instead of an undefined conversion; the
// caller's device limit then cuts it down like any other oversized request.
int ScaledSide(uint32_t side, float scale);

// The smallest power of two not below value; 1 for 0 and 1.
uint32_t NextPowerOfTwo(uint32_t value);

// Copies a width x height picture into the middle of a textureWidth x textureHeight buffer at
// (offsetX, offsetY) and fills the margins with the nearest edge pixel, so a linear filter at
// the picture's border samples the picture and not garbage.
void PadToTexture(const uint8_t* src, uint32_t width, uint32_t height, uint32_t bytesPerPixel, uint8_t* dst,
                  uint32_t textureWidth, uint32_t textureHeight, uint32_t offsetX, uint32_t offsetY);

// PadToTexture for a picture at the start of a buffer that already holds textureWidth x
// textureHeight pixels: the rows move to their place and the margins are filled, with no second
// buffer.
void PadInPlace(uint8_t* pixels, uint32_t width, uint32_t height, uint32_t bytesPerPixel, uint32_t textureWidth,
                uint32_t textureHeight, uint32_t offsetX, uint32_t offsetY);

// One bit per pixel, row-major, set when alpha is above 128; width * height / 8 + 1 bytes.
// Returns whether any pixel's alpha is not 255.
bool BuildAlphaMask(const uint8_t* rgba, uint32_t width, uint32_t height, std::vector<uint8_t>& mask);
// The same mask for a picture known to be opaque, without reading it.
void BuildOpaqueAlphaMask(uint32_t width, uint32_t height, std::vector<uint8_t>& mask);
inline bool AlphaMaskBit(const std::vector<uint8_t>& mask, uint32_t width, uint32_t x, uint32_t y)
{
    uint64_t bit = static_cast<uint64_t>(y) * width + x;
    return (mask[bit >> 3] >> (bit & 7)) & 1;
}

// Pixels whose red, green and blue are all 0 get alpha 0.
void ApplyBlackIsAlpha(uint8_t* rgba, uint32_t width, uint32_t height);

} // namespace Orv
