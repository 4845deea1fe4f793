// What every decoder does with the buffer it is handed.
#include "common/source/images/image_pixels.h"
#include "image_decode.h"

namespace Orv
{

void SizeDecodedPixels(DecodedImage& out, uint32_t width, uint32_t height)
{
    out.width = width;
    out.height = height;
    out.rowsWithData = UINT32_MAX;
    if (out.roomForPowerOfTwo) out.pixels.reserve(size_t{NextPowerOfTwo(width)} * NextPowerOfTwo(height) * 4);
    out.pixels.resize(size_t{width} * height * 4);
}

void ClearDecodedPixels(DecodedImage& out)
{
    out.width = out.height = 0;
    out.pixels.clear();
    out.opaque = false;
    out.rowsWithData = UINT32_MAX;
}

} // namespace Orv
