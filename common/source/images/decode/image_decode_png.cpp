// PNG through libpng: decoding to RGBA, and encoding for saved and pre-cached pictures.
//
// libpng reports fatal problems with longjmp. The functions that call setjmp keep every C++
// object behind a pointer, so nothing that owns memory lives in a frame the jump skips.
#include "common/source/base/error_report.h"
#include "image_decode.h"

#include <png.h>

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

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->position) png_error(png, "read past the end of the data");
    memcpy(out, reader->data + reader->position, length);
    reader->position += length;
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
    std::vector<uint8_t> raw;
    std::vector<png_bytep> rows;
    uint32_t width = 0;
    uint32_t height = 0;
    int colourType = 0;
    bool unsupported = false;
};

bool ReadPng(png_structp png, png_infop info, PngRead* read)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxDecodeSide, kMaxDecodeSide);
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    read->width = png_get_image_width(png, info);
    read->height = png_get_image_height(png, info);
    if (uint64_t{read->width} * read->height > kMaxDecodePixels) return false;
    read->colourType = png_get_color_type(png, info);
    if (read->colourType != PNG_COLOR_TYPE_GRAY && read->colourType != PNG_COLOR_TYPE_RGB &&
        read->colourType != PNG_COLOR_TYPE_GRAY_ALPHA && read->colourType != PNG_COLOR_TYPE_RGBA)
    {
        read->unsupported = true;
        return false;
    }
    size_t rowBytes = png_get_rowbytes(png, info);
    read->raw.resize(rowBytes * read->height);
    read->rows.resize(read->height);
    for (uint32_t y = 0; y < read->height; y++) read->rows[y] = read->raw.data() + y * rowBytes;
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

bool DecodePNG(const uint8_t* data, size_t size, DecodedImage& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryReader reader{data, size, 0};
    png_set_read_fn(png, &reader, ReadFromMemory);
    // A chunk's stated length is only a claim: a 700-byte file had the library allocate 2 GB for
    // one text chunk. The chunks read whole that a picture does not need are skipped unread, and
    // the rest held below 8 MiB.
    static const png_byte kSkipped[] = "iTXt\0tEXt\0zTXt\0iCCP\0sPLT\0eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 6);
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    PngRead read;
    bool ok = ReadPng(png, info, &read);
    png_destroy_read_struct(&png, &info, nullptr);
    if (read.unsupported)
    {
        cString message;
        message.Format("Color type %d not supported", read.colourType);
        ReportWarning(message.GetStr());
    }
    if (!ok) return false;

    // Gray copies to red, green and blue; pictures without alpha are opaque.
    const uint32_t channels = read.colourType == PNG_COLOR_TYPE_GRAY         ? 1
                              : read.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                              : read.colourType == PNG_COLOR_TYPE_RGB        ? 3
                                                                             : 4;
    out.width = read.width;
    out.height = read.height;
    const size_t pixels = size_t{read.width} * read.height;
    out.pixels.resize(pixels * 4);
    const uint8_t* in = read.raw.data();
    uint8_t* dst = out.pixels.data();
    for (size_t i = 0; i < pixels; i++, in += channels, dst += 4)
    {
        switch (channels)
        {
        case 1:
            dst[0] = dst[1] = dst[2] = in[0], dst[3] = 255;
            break;
        case 2:
            dst[0] = dst[1] = dst[2] = in[0], dst[3] = in[1];
            break;
        case 3:
            dst[0] = in[0], dst[1] = in[1], dst[2] = in[2], dst[3] = 255;
            break;
        default:
            memcpy(dst, in, 4);
            break;
        }
    }
    return true;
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
