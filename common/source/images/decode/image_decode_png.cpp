// PNG through libpng: decoding to RGBA, and encoding for saved and pre-cached pictures.
//
// libpng reports fatal problems with longjmp. The functions that call setjmp keep every C++
// object behind a pointer, so nothing that owns memory lives in a frame the jump skips.
#include "common/source/base/error_report.h"
#include "image_decode.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace Orv
{

namespace
{

struct MemoryReader
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

int ReadFromMemory(void* user, uint8_t* out, int length)
{
    auto* reader = static_cast<MemoryReader*>(user);
    const size_t count = std::min(static_cast<size_t>(length), reader->size - reader->position);
    memcpy(out, reader->data + reader->position, count);
    reader->position += count;
    return static_cast<int>(count);
}

struct StreamReader
{
    ByteReadFn read;
    void* user;
};

void ReadFromStream(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<StreamReader*>(png_get_io_ptr(png));
    while (length > 0)
    {
        const int chunk = static_cast<int>(std::min<png_size_t>(length, 1 << 30));
        const int read = reader->read(reader->user, out, chunk);
        if (read <= 0) png_error(png, "read past the end of the data");
        out += read;
        length -= static_cast<png_size_t>(read);
    }
}

void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// The library's own warnings (odd gamma values, known-bad colour profiles) say nothing about
// whether the picture can be used, and would otherwise be printed to the console.
void IgnoreWarning(png_structp, png_const_charp) {}
void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct PngRead
{
    std::vector<png_bytep> rows;
    DecodedImage* out = nullptr;
    int colourType = 0;
    bool unsupported = false;
};

// The colour type the picture has once palettes, small depths and transparency chunks are
// expanded.
int ExpandedColourType(png_structp png, png_infop info)
{
    const int type = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    switch (type)
    {
    case PNG_COLOR_TYPE_PALETTE:
        return transparency ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    case PNG_COLOR_TYPE_GRAY:
        return transparency ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
    case PNG_COLOR_TYPE_RGB:
        return transparency ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    default:
        return type;
    }
}

// The library does the whole expansion to RGBA (gray copied to red, green and blue, opaque alpha
// added after the colours) while it writes each row straight into the picture's buffer.
bool ReadPng(png_structp png, png_infop info, PngRead* read)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxDecodeSide, kMaxDecodeSide);
    png_read_info(png, info);
    read->colourType = ExpandedColourType(png, info);
    if (read->colourType != PNG_COLOR_TYPE_GRAY && read->colourType != PNG_COLOR_TYPE_RGB &&
        read->colourType != PNG_COLOR_TYPE_GRAY_ALPHA && read->colourType != PNG_COLOR_TYPE_RGBA)
    {
        read->unsupported = true;
        return false;
    }
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    if (uint64_t{width} * height > kMaxDecodePixels) return false;
    if (png_get_rowbytes(png, info) != size_t{width} * 4) return false;
    DecodedImage& out = *read->out;
    SizeDecodedPixels(out, width, height);
    out.opaque = read->colourType == PNG_COLOR_TYPE_GRAY || read->colourType == PNG_COLOR_TYPE_RGB;
    read->rows.resize(height);
    for (uint32_t y = 0; y < height; y++) read->rows[y] = out.pixels.data() + size_t{y} * width * 4;
    png_read_image(png, read->rows.data());
    return true;
}

bool WritePng(png_structp png, png_infop info, const uint8_t* rgba, uint32_t width, uint32_t height,
              std::vector<uint8_t>* out)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; y++) png_write_row(png, const_cast<png_bytep>(rgba + size_t{y} * width * 4));
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool DecodePNG(ByteReadFn readBytes, void* user, DecodedImage& out)
{
    ClearDecodedPixels(out);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    StreamReader reader{readBytes, user};
    png_set_read_fn(png, &reader, ReadFromStream);
    // A chunk's stated length is only a claim: a 700-byte file had the library allocate 2 GB for
    // one text chunk. The chunks read whole that a picture does not need are skipped unread, and
    // the rest held below 8 MiB.
    static const png_byte kSkipped[] = "iTXt\0tEXt\0zTXt\0iCCP\0sPLT\0eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 6);
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    PngRead read;
    read.out = &out;
    bool ok = ReadPng(png, info, &read);
    png_destroy_read_struct(&png, &info, nullptr);
    if (read.unsupported)
    {
        cString message;
        message.Format("Color type %d not supported", read.colourType);
        ReportWarning(message.GetStr());
    }
    if (!ok) ClearDecodedPixels(out);
    return ok;
}

bool DecodePNG(const uint8_t* data, size_t size, DecodedImage& out)
{
    MemoryReader reader{data, size, 0};
    return DecodePNG(ReadFromMemory, &reader, out);
}

bool EncodePNG(const uint8_t* rgba, uint32_t width, uint32_t height, std::vector<uint8_t>& out)
{
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    bool ok = WritePng(png, info, rgba, width, height, &out);
    png_destroy_write_struct(&png, &info);
    return ok;
}

} // namespace Orv
