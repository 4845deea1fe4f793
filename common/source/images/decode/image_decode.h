// Decoding and encoding of picture files, for the image family and the image cache thread.
//
// Every decoder hands back 8-bit RGBA. The library-level decoders take bytes in memory and
// report only the library's own words ("JPEG Error: %d", "Color type %d not supported"); the
// file-level functions find and read the file and report the rest ("Could not find image: %s",
// "Failed to load image: %s", "Failed to load gif image", "Failed to parse gif image"). All of
// them may run on the image cache thread: they touch no engine object.
#pragma once

#include "renderer/pixel_buffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orv
{

// No decoder builds a picture larger than this, whatever the file claims: a few bytes of header
// must not be able to ask for gigabytes.
constexpr uint32_t kMaxDecodeSide = 32768;
constexpr uint64_t kMaxDecodePixels = uint64_t{1} << 27; // 512 MiB of RGBA

// A GIF's canvas is composed and uploaded whole whenever its animation moves on, so its size
// bounds the time of every step as well as the memory; each frame costs its rectangle (and the
// canvas when it fills it first, and the rectangle of the frame before when it restores that).
// Both are bounded.
struct GifLimits
{
    uint64_t canvasPixels = uint64_t{1} << 24;    // 4096 x 4096, 64 MiB of RGBA
    uint64_t framePixels = uint64_t{1} << 28;     // all frames' rectangles, fills and restores together
    uint64_t compressedBytes = uint64_t{1} << 28; // all frames together
};

struct DecodedImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    // width * height * 4. A decoder writes into the buffer it is handed, so a caller that hands in
    // a spare buffer large enough gets its picture without any allocation.
    PixelBuffer pixels;
    // Set by the decoder when the file's format has no alpha, so every alpha is 255.
    bool opaque = false;
    // Rows from this one down are all zero (transparent black): the file's data ended above them.
    // Work over them may be skipped, since its result is known.
    uint32_t rowsWithData = UINT32_MAX;
    // Set by a caller that clears those rows itself when it needs them: the decoder then leaves
    // them unwritten, so a picture that is only resized never touches memory no data reaches.
    bool leaveRowsPastData = false;
    // Set by the caller that pads the picture to power-of-two sides afterwards: the decoder then
    // reserves room for the padded texture, so padding in place needs no second buffer.
    bool roomForPowerOfTwo = false;
};

// What the frame before this one asks to be done with its rectangle once it has been shown.
enum class GifRestore : uint8_t
{
    None,   // left in place
    Clear,  // filled with fillColour, the background made transparent
    Pixels, // put back as it was before that frame was drawn
};

// What a frame changes on the canvas the frame before it left: first a fill of the whole canvas
// when fill is set (always for the first frame, and only for it); else, when restore says so, the
// rectangle of the frame before is cleared or put back; then its own rectangle (clipped to the
// screen, possibly empty) as the canvas shows it after the frame. A restore that the frame's own
// rectangle covers is left out, since the rectangle overwrites it anyway.
struct GifFrame
{
    bool fill = false;
    uint8_t fillColour[4] = {0, 0, 0, 0}; // of the fill, or of a GifRestore::Clear
    GifRestore restore = GifRestore::None;
    uint32_t restoreX = 0, restoreY = 0, restoreWidth = 0, restoreHeight = 0;
    std::vector<uint8_t> restoreCompressed; // GifRestore::Pixels: the rectangle's RGBA rows, zlib level 1
    uint32_t x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> compressed; // the rectangle's RGBA rows, zlib level 1
    float delay = 0.1f;              // seconds
};

struct DecodedGif
{
    DecodedImage first; // the canvas after the first frame
    std::vector<GifFrame> frames;
    // The canvas after the last frame, when there is more than one: memory an animation can go on
    // drawing into.
    PixelBuffer last;
};

// Reads up to length bytes into buffer and returns how many it read (0 at the end).
using ByteReadFn = int (*)(void* user, uint8_t* buffer, int length);
using GifReadFn = ByteReadFn;

bool DecodePNG(const uint8_t* data, size_t size, DecodedImage& out);
bool DecodeJPEG(const uint8_t* data, size_t size, DecodedImage& out);
// The same, reading the file as it decodes instead of from a copy of it in memory.
bool DecodePNG(ByteReadFn read, void* user, DecodedImage& out);
bool DecodeJPEG(ByteReadFn read, void* user, DecodedImage& out);

// Sizes out.pixels for a width x height picture (and the room asked for), keeping its memory
// when it is large enough. For the decoders.
void SizeDecodedPixels(DecodedImage& out, uint32_t width, uint32_t height);
// Empties the picture (no size, no pixels, not opaque) and keeps the buffer's memory for the next.
void ClearDecodedPixels(DecodedImage& out);
// Reports "Failed to load gif image" or "Failed to parse gif image" itself.
bool DecodeGIF(GifReadFn read, void* user, DecodedGif& out, const GifLimits& limits = GifLimits{});

// Turns a canvas showing the frame before this one (anything at all, for a frame that fills) into
// the canvas after it. scratch holds the inflated rectangle. False when the frame's pixels do not
// inflate to its rectangle or the rectangle is not on the canvas.
bool ApplyGifFrame(const GifFrame& frame, uint8_t* canvas, uint32_t canvasWidth, uint32_t canvasHeight,
                   PixelBuffer& scratch);

// The PNG/JPEG path for a file name: the extension ".png" (any case) picks PNG, anything else
// JPEG. Reports its own failures.
bool LoadPictureFile(const char* name, DecodedImage& out);
// The GIF path for a file name; reports its own failures.
bool LoadGifFile(const char* name, DecodedGif& out);

// Encoders for saved and pre-cached pictures.
bool EncodePNG(const uint8_t* rgba, uint32_t width, uint32_t height, std::vector<uint8_t>& out);
bool EncodeJPEG(const uint8_t* rgba, uint32_t width, uint32_t height, int quality, std::vector<uint8_t>& out);

// zlib at level 1 (fast: frames and queued saves are compressed on the main thread).
void CompressPixels(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
// False when the data does not inflate to exactly size bytes.
bool DecompressPixels(const uint8_t* data, size_t compressedSize, uint8_t* out, size_t size);

} // namespace Orv
