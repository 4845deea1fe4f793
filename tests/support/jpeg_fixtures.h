// JPEG files altered byte by byte, for the tests and the image benchmark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orv::Testing
{

// The JPEG with its frame header made to claim side x side pixels, cut to its first keep bytes:
// with a keep a little past the start of the scan data, a file of a few hundred bytes that asks
// for a huge picture and holds the data of a few blocks.
std::vector<uint8_t> JpegClaimingSide(std::vector<uint8_t> jpeg, uint16_t side, size_t keep);
// Where the first scan's data starts (just past its header); the file's size when it has none.
size_t JpegScanDataStart(const std::vector<uint8_t>& jpeg);

} // namespace Orv::Testing
