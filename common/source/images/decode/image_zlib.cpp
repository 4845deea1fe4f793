// zlib at level 1 for pixels kept in memory: GIF frames and queued image saves.
#include "image_decode.h"

#include <zlib.h>

namespace Orv
{

void CompressPixels(const uint8_t* data, size_t size, std::vector<uint8_t>& out)
{
    uLongf length = compressBound(static_cast<uLong>(size));
    out.resize(length);
    if (compress2(out.data(), &length, data, static_cast<uLong>(size), 1) != Z_OK) length = 0;
    out.resize(length);
    out.shrink_to_fit();
}

bool DecompressPixels(const uint8_t* data, size_t compressedSize, uint8_t* out, size_t size)
{
    uLongf length = static_cast<uLongf>(size);
    if (uncompress(out, &length, data, static_cast<uLong>(compressedSize)) != Z_OK) return false;
    return length == size;
}

} // namespace Orv
