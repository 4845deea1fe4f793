#include "gif_fixtures.h"

namespace Orv::Testing
{

namespace
{

void PutShort(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

} // namespace

std::vector<uint8_t> SparseFramesGif(uint32_t side)
{
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    PutShort(out, side);
    PutShort(out, side);
    out.insert(out.end(), {0x80, 0, 0});             // two-entry global table, background 0
    out.insert(out.end(), {0, 0, 0, 255, 255, 255}); // black, white
    for (uint32_t frame = 0; frame < 8; frame++)
    {
        if (frame > 0) out.insert(out.end(), {0x21, 0xF9, 4, 0x04, 10, 0, 0, 0}); // disposal 1, 10/100 s
        out.push_back(0x2C);
        PutShort(out, SparseFrameX(side, frame));
        PutShort(out, SparseFrameY(side, frame));
        PutShort(out, 1);
        PutShort(out, 1);
        out.push_back(0);
        // Code size 2; the codes clear (4), index 1, end (5), three bits each, low bits first.
        out.insert(out.end(), {2, 2, 0x4C, 0x01, 0});
    }
    out.push_back(0x3B);
    return out;
}

} // namespace Orv::Testing
