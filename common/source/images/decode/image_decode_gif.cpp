// GIF through giflib: every frame composed onto the logical screen, and what it changed kept
// compressed.
//
// The canvas is the logical screen, filled with the background colour before the first frame
// (see-through when that frame has a transparent index, and without a global colour table).
// Frames are read row by row into it through their colour table; pixels of the transparent
// index keep what was there. Once a frame has been shown, its disposal method acts on its own
// rectangle before the next frame is drawn: 2 clears it to the background made transparent, 3
// puts back what was there before the frame (kept from just before it was drawn, its rectangle
// only); any other value leaves it. After each frame the frame's rectangle of the canvas is stored compressed,
// with the first frame's fill or the restore of the frame before, so the work and memory of a
// frame follow its rectangle, not the screen's size. Frames reaching outside the screen are
// clipped, frames entirely outside it are skipped unread, and screens or frame totals beyond the
// bounds in image_decode.h are refused.
#include "common/source/base/error_report.h"
#include "image_decode.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace Orv
{

namespace
{

struct Reader
{
    GifReadFn read;
    void* user;
};

int ReadThroughCallback(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* reader = static_cast<Reader*>(gif->UserData);
    return reader->read(reader->user, buffer, length);
}

struct Colour
{
    uint8_t rgba[4];
};

struct FrameState
{
    int delay = 10; // hundredths of a second
    int disposal = 0;
    int transparent = -1;
};

void ReadControlExtension(const GifByteType* block, FrameState& state)
{
    if (!block || block[0] < 4) return;
    const int flags = block[1];
    state.delay = block[2] | (block[3] << 8);
    state.disposal = (flags >> 2) & 7;
    state.transparent = (flags & 1) ? block[4] : -1;
}

// Skips the rest of an extension's sub-blocks.
bool SkipExtensionBlocks(GifFileType* gif, GifByteType* block)
{
    while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

bool SkipImageData(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return false;
    while (block)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

// Reads one frame's rows onto the canvas. False when the data is broken.
bool ReadFrame(GifFileType* gif, const FrameState& state, PixelBuffer& canvas, uint32_t screenWidth,
               uint32_t screenHeight, std::vector<GifPixelType>& row)
{
    const GifImageDesc& desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0) return true;
    const uint32_t left = static_cast<uint32_t>(desc.Left);
    const uint32_t top = static_cast<uint32_t>(desc.Top);
    if (left >= screenWidth || top >= screenHeight) return SkipImageData(gif);

    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    const uint32_t width = static_cast<uint32_t>(desc.Width);
    const uint32_t height = static_cast<uint32_t>(desc.Height);
    const uint32_t visible = std::min(width, screenWidth - left);
    row.resize(width);

    auto readRow = [&](uint32_t y) -> bool
    {
        if (DGifGetLine(gif, row.data(), static_cast<int>(width)) == GIF_ERROR) return false;
        if (!map || top + y >= screenHeight) return true;
        uint8_t* dst = canvas.data() + (size_t{top + y} * screenWidth + left) * 4;
        for (uint32_t x = 0; x < visible; x++, dst += 4)
        {
            int index = row[x];
            if (index == state.transparent || index >= map->ColorCount) continue;
            const GifColorType& colour = map->Colors[index];
            dst[0] = colour.Red, dst[1] = colour.Green, dst[2] = colour.Blue, dst[3] = 255;
        }
        return true;
    };

    if (desc.Interlace)
    {
        static constexpr uint32_t kStart[4] = {0, 4, 2, 1};
        static constexpr uint32_t kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; pass++)
            for (uint32_t y = kStart[pass]; y < height; y += kStep[pass])
                if (!readRow(y)) return false;
    }
    else
    {
        for (uint32_t y = 0; y < height; y++)
            if (!readRow(y)) return false;
    }
    return true;
}

void FillCanvas(uint8_t* canvas, size_t bytes, const uint8_t colour[4])
{
    for (size_t i = 0; i < bytes; i += 4) memcpy(canvas + i, colour, 4);
}

// A rectangle that lies on the canvas, its rows packed one after another in a buffer.
struct Rect
{
    uint32_t x = 0, y = 0, width = 0, height = 0;

    bool Empty() const { return width == 0 || height == 0; }
    size_t Bytes() const { return size_t{width} * height * 4; }
    bool Within(uint32_t canvasWidth, uint32_t canvasHeight) const
    {
        return uint64_t{x} + width <= canvasWidth && uint64_t{y} + height <= canvasHeight;
    }
    bool Covers(const Rect& other) const
    {
        return !Empty() && x <= other.x && y <= other.y && uint64_t{x} + width >= uint64_t{other.x} + other.width &&
               uint64_t{y} + height >= uint64_t{other.y} + other.height;
    }
};

void CopyFromCanvas(const uint8_t* canvas, uint32_t canvasWidth, const Rect& rect, uint8_t* packed)
{
    const size_t rowBytes = size_t{rect.width} * 4;
    for (uint32_t y = 0; y < rect.height; y++)
        memcpy(packed + y * rowBytes, canvas + ((size_t{rect.y} + y) * canvasWidth + rect.x) * 4, rowBytes);
}

void CopyToCanvas(const uint8_t* packed, const Rect& rect, uint8_t* canvas, uint32_t canvasWidth)
{
    const size_t rowBytes = size_t{rect.width} * 4;
    for (uint32_t y = 0; y < rect.height; y++)
        memcpy(canvas + ((size_t{rect.y} + y) * canvasWidth + rect.x) * 4, packed + y * rowBytes, rowBytes);
}

void FillOnCanvas(const Rect& rect, const uint8_t colour[4], uint8_t* canvas, uint32_t canvasWidth)
{
    for (uint32_t y = 0; y < rect.height; y++)
        FillCanvas(canvas + ((size_t{rect.y} + y) * canvasWidth + rect.x) * 4, size_t{rect.width} * 4, colour);
}

Rect FrameRect(const GifFrame& frame) { return Rect{frame.x, frame.y, frame.width, frame.height}; }
Rect RestoreRect(const GifFrame& frame)
{
    return Rect{frame.restoreX, frame.restoreY, frame.restoreWidth, frame.restoreHeight};
}

// What a frame asked to be done with its rectangle once shown, waiting for the next frame.
struct Disposal
{
    GifRestore restore = GifRestore::None;
    Rect rect;
    PixelBuffer previous; // GifRestore::Pixels: the rectangle as it was before the frame
};

GifRestore RestoreForMethod(int method)
{
    if (method == 2) return GifRestore::Clear;
    if (method == 3) return GifRestore::Pixels;
    return GifRestore::None;
}

enum class Outcome
{
    Parsed,
    Broken,   // reading stopped on damaged data; the frames read so far stand
    TooLarge, // the frames would take more time or memory than allowed
};

// The part of the frame's rectangle that lies on the screen; empty when none does.
void ClipToScreen(const GifImageDesc& desc, uint32_t screenWidth, uint32_t screenHeight, GifFrame& frame)
{
    frame.x = frame.y = frame.width = frame.height = 0;
    if (desc.Width <= 0 || desc.Height <= 0) return;
    const uint32_t left = static_cast<uint32_t>(desc.Left), top = static_cast<uint32_t>(desc.Top);
    if (left >= screenWidth || top >= screenHeight) return;
    frame.x = left;
    frame.y = top;
    frame.width = std::min(static_cast<uint32_t>(desc.Width), screenWidth - left);
    frame.height = std::min(static_cast<uint32_t>(desc.Height), screenHeight - top);
}

Outcome WalkRecords(GifFileType* gif, DecodedGif& out, const GifLimits& limits, PixelBuffer& canvas)
{
    const uint32_t screenWidth = static_cast<uint32_t>(gif->SWidth);
    const uint32_t screenHeight = static_cast<uint32_t>(gif->SHeight);
    const uint64_t canvasPixels = uint64_t{screenWidth} * screenHeight;

    // The background is the global table's background colour. Where the frame being drawn has a
    // transparent index it is see-through, so the parts of the screen no frame covers show what
    // lies behind the sprite, as the file meant, instead of an opaque colour.
    Colour background{{0, 0, 0, 255}};
    if (gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount)
    {
        const GifColorType& colour = gif->SColorMap->Colors[gif->SBackGroundColor];
        background = Colour{{colour.Red, colour.Green, colour.Blue, 255}};
    }
    // Disposal 2 clears to the background seen through, as the first frame's fill is where that
    // frame is see-through.
    const Colour clear{{background.rgba[0], background.rgba[1], background.rgba[2], 0}};
    PixelBuffer rectangle;
    Disposal disposal;

    std::vector<GifPixelType> row;
    FrameState state;
    uint64_t framePixels = 0;
    uint64_t compressedBytes = 0;
    out.frames.reserve(4);
    for (;;)
    {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return Outcome::Broken;
        if (record == TERMINATE_RECORD_TYPE) return Outcome::Parsed;
        if (record == EXTENSION_RECORD_TYPE)
        {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return Outcome::Broken;
            if (code == GRAPHICS_EXT_FUNC_CODE) ReadControlExtension(block, state);
            if (!SkipExtensionBlocks(gif, block)) return Outcome::Broken;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;

        if (DGifGetImageDesc(gif) == GIF_ERROR) return Outcome::Broken;
        GifFrame frame;
        frame.fill = out.frames.empty();
        ClipToScreen(gif->Image, screenWidth, screenHeight, frame);
        const Rect rect = FrameRect(frame);
        // The frame before has been shown: its disposal acts on the canvas now. A player needs it
        // too, unless this frame's rectangle, stored as the canvas shows it afterwards, covers it.
        const bool restoring = !frame.fill && disposal.restore != GifRestore::None && !disposal.rect.Empty();
        if (restoring && !rect.Covers(disposal.rect))
        {
            frame.restore = disposal.restore;
            frame.restoreX = disposal.rect.x, frame.restoreY = disposal.rect.y;
            frame.restoreWidth = disposal.rect.width, frame.restoreHeight = disposal.rect.height;
        }
        // A frame costs its rectangle, the whole canvas when it fills it first, and the rectangle
        // it restores: that is the work of reading it now and of showing it at every turn of the
        // animation.
        framePixels += uint64_t{frame.width} * frame.height + (frame.fill ? canvasPixels : 0) +
                       uint64_t{frame.restoreWidth} * frame.restoreHeight;
        if (framePixels > limits.framePixels) return Outcome::TooLarge;
        // Made at the first frame: a file that is all header and no frame (common among damaged
        // ones) should not cost a canvas of the size the header claims.
        if (out.frames.empty()) canvas.resize(canvasPixels * 4);
        if (frame.fill)
        {
            const Colour fill = gif->SColorMap ? background : Colour{{0, 0, 0, 0}};
            memcpy(frame.fillColour, fill.rgba, 4);
            if (state.transparent >= 0) frame.fillColour[3] = 0;
            FillCanvas(canvas.data(), canvas.size(), frame.fillColour);
        }
        if (restoring && disposal.restore == GifRestore::Clear)
        {
            if (frame.restore == GifRestore::Clear) memcpy(frame.fillColour, clear.rgba, 4);
            FillOnCanvas(disposal.rect, clear.rgba, canvas.data(), screenWidth);
        }
        if (restoring && disposal.restore == GifRestore::Pixels)
        {
            CopyToCanvas(disposal.previous.data(), disposal.rect, canvas.data(), screenWidth);
            if (frame.restore == GifRestore::Pixels)
                CompressPixels(disposal.previous.data(), disposal.rect.Bytes(), frame.restoreCompressed);
        }

        // This frame's own disposal waits for the next frame; restoring to what was there before
        // needs that now, and only under the rectangle.
        disposal.restore = RestoreForMethod(state.disposal);
        disposal.rect = rect;
        if (disposal.restore == GifRestore::Pixels && !rect.Empty())
        {
            disposal.previous.resize(rect.Bytes());
            CopyFromCanvas(canvas.data(), screenWidth, rect, disposal.previous.data());
        }
        if (!ReadFrame(gif, state, canvas, screenWidth, screenHeight, row)) return Outcome::Broken;

        // Only the rectangle is kept: the canvas outside it is what the frame before left, or
        // the fill.
        rectangle.resize(rect.Bytes());
        CopyFromCanvas(canvas.data(), screenWidth, rect, rectangle.data());
        if (!rectangle.empty()) CompressPixels(rectangle.data(), rectangle.size(), frame.compressed);
        frame.delay = static_cast<float>(state.delay) / 100.0f;
        compressedBytes += frame.compressed.size() + frame.restoreCompressed.size();
        if (compressedBytes > limits.compressedBytes) return Outcome::TooLarge;
        if (out.frames.size() == out.frames.capacity())
            out.frames.reserve(out.frames.capacity() + out.frames.capacity() / 2);
        out.frames.push_back(std::move(frame));
        if (out.frames.size() == 1)
        {
            out.first.width = screenWidth;
            out.first.height = screenHeight;
            out.first.pixels = canvas;
        }
    }
}

} // namespace

bool ApplyGifFrame(const GifFrame& frame, uint8_t* canvas, uint32_t canvasWidth, uint32_t canvasHeight,
                   PixelBuffer& scratch)
{
    if (frame.fill)
    {
        FillCanvas(canvas, size_t{canvasWidth} * canvasHeight * 4, frame.fillColour);
    }
    else if (frame.restore != GifRestore::None)
    {
        const Rect restore = RestoreRect(frame);
        if (!restore.Within(canvasWidth, canvasHeight)) return false;
        if (frame.restore == GifRestore::Clear)
        {
            FillOnCanvas(restore, frame.fillColour, canvas, canvasWidth);
        }
        else
        {
            scratch.resize(restore.Bytes());
            if (!DecompressPixels(frame.restoreCompressed.data(), frame.restoreCompressed.size(), scratch.data(),
                                  scratch.size()))
                return false;
            CopyToCanvas(scratch.data(), restore, canvas, canvasWidth);
        }
    }
    const Rect rect = FrameRect(frame);
    if (rect.Empty()) return true;
    if (!rect.Within(canvasWidth, canvasHeight)) return false;
    scratch.resize(rect.Bytes());
    if (!DecompressPixels(frame.compressed.data(), frame.compressed.size(), scratch.data(), scratch.size()))
        return false;
    CopyToCanvas(scratch.data(), rect, canvas, canvasWidth);
    return true;
}

bool DecodeGIF(GifReadFn read, void* user, DecodedGif& out, const GifLimits& limits)
{
    out = DecodedGif{};
    Reader reader{read, user};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadThroughCallback, &error);
    if (!gif)
    {
        ReportWarning("Failed to load gif image");
        return false;
    }
    // A screen of no pixels has nothing to show, and a huge one would need the memory for the
    // canvas before a single frame proved the file real.
    const uint64_t canvasPixels = uint64_t{static_cast<uint32_t>(gif->SWidth)} * static_cast<uint32_t>(gif->SHeight);
    if (gif->SWidth <= 0 || gif->SHeight <= 0 || canvasPixels > limits.canvasPixels)
    {
        DGifCloseFile(gif, &error);
        ReportWarning("Failed to load gif image");
        return false;
    }

    PixelBuffer canvas;
    Outcome outcome = WalkRecords(gif, out, limits, canvas);
    if (out.frames.size() > 1) out.last.swap(canvas);
    DGifCloseFile(gif, &error);
    if (outcome == Outcome::TooLarge || out.frames.empty())
    {
        out = DecodedGif{};
        ReportWarning("Failed to parse gif image");
        return false;
    }
    return true;
}

} // namespace Orv
