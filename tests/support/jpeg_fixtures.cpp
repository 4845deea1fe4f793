#include "jpeg_fixtures.h"

#include <algorithm>

namespace Orv::Testing
{

namespace
{

size_t SegmentLength(const std::vector<uint8_t>& jpeg, size_t at) { return size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]; }

// Frame headers: every marker from C0 to CF but the table markers C4, C8 and CC.
bool IsFrameHeader(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

std::vector<uint8_t> JpegClaimingSide(std::vector<uint8_t> jpeg, uint16_t side, size_t keep)
{
    for (size_t at = 2; at + 9 < jpeg.size() && jpeg[at] == 0xFF; at += 2 + SegmentLength(jpeg, at))
    {
        if (!IsFrameHeader(jpeg[at + 1])) continue;
        // Height, then width, each big-endian, after the length and the sample precision.
        jpeg[at + 5] = jpeg[at + 7] = static_cast<uint8_t>(side >> 8);
        jpeg[at + 6] = jpeg[at + 8] = static_cast<uint8_t>(side & 0xFF);
        break;
    }
    jpeg.resize(std::min(keep, jpeg.size()));
    return jpeg;
}

size_t JpegScanDataStart(const std::vector<uint8_t>& jpeg)
{
    for (size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF; at += 2 + SegmentLength(jpeg, at))
        if (jpeg[at + 1] == 0xDA) return std::min(jpeg.size(), at + 2 + SegmentLength(jpeg, at));
    return jpeg.size();
}

} // namespace Orv::Testing
