/*
 * Builds GIF bytes for image tests in two ways. SparseFramesGif writes the format by hand: a
 * square screen with a two-colour table and eight 1 x 1 white frames, placed by SparseFrameX and
 * SparseFrameY. MakeGif goes through giflib's encoder, with a callback that appends the output to
 * a vector, and turns each GifFrameToWrite into a control block, an image descriptor and rows of
 * indices.
 */
#include "gif_fixtures.h"

#include <gif_lib.h>

namespace Orv::Testing
{

namespace
{

// Little-endian, low byte first; values above 65535 lose their high bits.
void PutShort(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// giflib's output callback: UserData is the vector given to EGifOpen, and returning length reports
// every byte as written.
int WriteToVector(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

} // namespace

std::vector<uint8_t> SparseFramesGif(uint32_t side, uint8_t disposal)
{
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    PutShort(out, side);
    PutShort(out, side);
    out.insert(out.end(), {0x80, 0, 0});             // two-entry global table, background 0
    out.insert(out.end(), {0, 0, 0, 255, 255, 255}); // black, white
    for (uint32_t frame = 0; frame < 8; frame++)
    {
        // The first frame has no control block; each later one sets its disposal mode (masked to
        // three bits, in bits 2 to 4) and a delay of 10.
        if (frame > 0)
            out.insert(out.end(), {0x21, 0xF9, 4, static_cast<uint8_t>((disposal & 7) << 2), 10, 0, 0, 0}); // 10/100 s
        out.push_back(0x2C);
        PutShort(out, SparseFrameX(side, frame));
        PutShort(out, SparseFrameY(side, frame));
        PutShort(out, 1);
        PutShort(out, 1);
        // A packed byte of 0: no local colour table and no interlacing.
        out.push_back(0);
        // Code size 2; the codes clear (4), index 1, end (5), three bits each, low bits first.
        out.insert(out.end(), {2, 2, 0x4C, 0x01, 0});
    }
    // The trailer byte ends the stream after the eighth frame.
    out.push_back(0x3B);
    return out;
}

std::vector<uint8_t> MakeGif(uint16_t width, uint16_t height, const std::vector<uint8_t>& palette, uint8_t background,
                             const std::vector<GifFrameToWrite>& frames)
{
    // The table size is the smallest power of two, from 2 up, whose entries hold the palette's
    // bytes: 9 bytes (three colours) give 4, and 6 bytes stay at 2. Entries beyond the palette
    // stay black, and an incomplete last triple is ignored.
    int colours = 2;
    while (colours * 3 < static_cast<int>(palette.size())) colours *= 2;
    std::vector<GifColorType> table(static_cast<size_t>(colours), GifColorType{0, 0, 0});
    for (size_t i = 0; i + 2 < palette.size(); i += 3) table[i / 3] = {palette[i], palette[i + 1], palette[i + 2]};
    ColorMapObject* map = GifMakeMapObject(colours, table.data());

    std::vector<uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToVector, &error);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, background, map);
    for (const GifFrameToWrite& frame : frames)
    {
        GraphicsControlBlock control{};
        control.DisposalMode = frame.disposal;
        control.DelayTime = frame.delay;
        // A negative value means the frame has no transparent colour.
        control.TransparentColor = frame.transparent < 0 ? NO_TRANSPARENT_COLOR : frame.transparent;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        EGifPutImageDesc(gif, frame.x, frame.y, frame.width, frame.height, false, nullptr);
        std::vector<GifPixelType> row(frame.width);
        for (uint16_t y = 0; y < frame.height; y++)
        {
            for (uint16_t x = 0; x < frame.width; x++)
            {
                const size_t at = size_t{y} * frame.width + x;
                // Indices are written as characters, so '0' is index 0 and '1' is index 1; pixels
                // past the end of the string get index 0.
                row[x] = static_cast<GifPixelType>(at < frame.indices.size() ? frame.indices[at] - '0' : 0);
            }
            EGifPutLine(gif, row.data(), frame.width);
        }
    }
    // The file is closed, which finishes the stream into bytes, before the colour map is freed.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

} // namespace Orv::Testing
