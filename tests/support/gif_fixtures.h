// GIF files written byte by byte, for the tests and the image benchmark.
#pragma once

#include <cstdint>
#include <vector>

namespace Orv::Testing
{

// Eight 1 x 1 white frames on the diagonal of a square logical screen with a black and white
// global colour table: frame k at (k side / 8 + 7, k side / 8 + 3). The first frame has no
// graphics-control extension; the seven after it have one each, with a delay of 0.1 seconds,
// disposal 1 (leave in place) and no transparent index. 196 bytes for any side.
std::vector<uint8_t> SparseFramesGif(uint32_t side);
// The same on a screen of 8192 x 8192: a few bytes that ask for a canvas of 256 MiB.
inline std::vector<uint8_t> HugeScreenTinyFramesGif() { return SparseFramesGif(8192); }
// Where SparseFramesGif puts frame k.
inline uint32_t SparseFrameX(uint32_t side, uint32_t frame) { return frame * side / 8 + 7; }
inline uint32_t SparseFrameY(uint32_t side, uint32_t frame) { return frame * side / 8 + 3; }

} // namespace Orv::Testing
