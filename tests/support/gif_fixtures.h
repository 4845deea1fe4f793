// GIF files written byte by byte, for the tests and the image benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orv::Testing
{

// Eight 1 x 1 white frames on the diagonal of a square logical screen with a black and white
// global colour table: frame k at (k side / 8 + 7, k side / 8 + 3). The first frame has no
// graphics-control extension; the seven after it have one each, with a delay of 0.1 seconds,
// the given disposal method (1, leave in place, unless told otherwise) and no transparent index.
// 196 bytes for any side.
std::vector<uint8_t> SparseFramesGif(uint32_t side, uint8_t disposal = 1);
// The same on a screen of 8192 x 8192: a few bytes that ask for a canvas of 256 MiB.
inline std::vector<uint8_t> HugeScreenTinyFramesGif() { return SparseFramesGif(8192); }
// Where SparseFramesGif puts frame k.
inline uint32_t SparseFrameX(uint32_t side, uint32_t frame) { return frame * side / 8 + 7; }
inline uint32_t SparseFrameY(uint32_t side, uint32_t frame) { return frame * side / 8 + 3; }

// One frame of a GIF made by MakeGif: its rectangle on the screen, its pixels row by row as
// digits that index the global colour table ("0" to "9"), and its graphics-control extension.
struct GifFrameToWrite
{
    uint16_t x = 0, y = 0, width = 0, height = 0;
    std::string indices;
    int disposal = 1;
    int transparent = -1; // none
    int delay = 10;       // hundredths of a second
};
// A GIF89a of the given screen through giflib's encoder, with a global colour table of the
// given red, green, blue triples (padded with black to a power of two) and background index.
std::vector<uint8_t> MakeGif(uint16_t width, uint16_t height, const std::vector<uint8_t>& palette, uint8_t background,
                             const std::vector<GifFrameToWrite>& frames);

} // namespace Orv::Testing
