// JPEG through libjpeg: decoding to RGBA, and encoding for saved pictures.
//
// The library ends the process when its error routine returns, so the engine's error routine
// reports "JPEG Error: %d" with the library's message code and jumps back out of the decode.
// The functions that call setjmp keep every C++ object behind a pointer.
#include "common/source/base/error_report.h"
#include "image_decode.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace Orv
{

namespace
{

struct JpegErrorManager
{
    jpeg_error_mgr base;
    jmp_buf jump;
};

void AbandonDecode(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    // Formatted on the stack: the jump below skips every destructor in between.
    char message[48];
    snprintf(message, sizeof(message), "JPEG Error: %d", manager->base.msg_code);
    ReportWarning(message);
    longjmp(manager->jump, 1);
}

// Warnings (a file that ends early decodes as far as it goes) would otherwise go to the console.
void SilenceMessage(j_common_ptr) {}

void InstallErrorManager(jpeg_common_struct* info, JpegErrorManager* manager)
{
    info->err = jpeg_std_error(&manager->base);
    manager->base.error_exit = AbandonDecode;
    manager->base.output_message = SilenceMessage;
}

struct JpegRead
{
    std::vector<uint8_t> row;
    DecodedImage* out;
};

bool ReadJpeg(jpeg_decompress_struct* info, JpegErrorManager* manager, const uint8_t* data, size_t size, JpegRead* read)
{
    if (setjmp(manager->jump)) return false;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    if (info->image_width > kMaxDecodeSide || info->image_height > kMaxDecodeSide ||
        uint64_t{info->image_width} * info->image_height > kMaxDecodePixels)
        return false;
    // Four-component files are printing separations; they arrive as CMYK and are converted here.
    if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK)
        info->out_color_space = JCS_CMYK;
    else if (info->num_components == 1)
        info->out_color_space = JCS_GRAYSCALE;
    else
        info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);

    const uint32_t width = info->output_width;
    const uint32_t height = info->output_height;
    const int components = info->output_components;
    const bool adobeInverted = info->saw_Adobe_marker;
    read->out->width = width;
    read->out->height = height;
    read->out->pixels.resize(size_t{width} * height * 4);
    read->row.resize(size_t{width} * static_cast<size_t>(components));
    while (info->output_scanline < height)
    {
        uint8_t* dst = read->out->pixels.data() + size_t{info->output_scanline} * width * 4;
        JSAMPROW row = read->row.data();
        if (jpeg_read_scanlines(info, &row, 1) != 1) break;
        const uint8_t* in = read->row.data();
        for (uint32_t x = 0; x < width; x++, dst += 4, in += components)
        {
            if (components == 1)
            {
                dst[0] = dst[1] = dst[2] = in[0];
            }
            else if (components == 4)
            {
                for (int c = 0; c < 3; c++)
                {
                    unsigned ink = adobeInverted ? in[c] : 255u - in[c];
                    unsigned black = adobeInverted ? in[3] : 255u - in[3];
                    dst[c] = static_cast<uint8_t>((ink * black + 127) / 255);
                }
            }
            else
            {
                dst[0] = in[0], dst[1] = in[1], dst[2] = in[2];
            }
            dst[3] = 255;
        }
    }
    jpeg_finish_decompress(info);
    return true;
}

struct JpegWrite
{
    std::vector<uint8_t> row;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool WriteJpeg(jpeg_compress_struct* info, JpegErrorManager* manager, const uint8_t* rgba, uint32_t width,
               uint32_t height, int quality, JpegWrite* write)
{
    if (setjmp(manager->jump)) return false;
    jpeg_mem_dest(info, &write->buffer, &write->size);
    info->image_width = width;
    info->image_height = height;
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    write->row.resize(size_t{width} * 3);
    while (info->next_scanline < height)
    {
        const uint8_t* in = rgba + size_t{info->next_scanline} * width * 4;
        for (uint32_t x = 0; x < width; x++) memcpy(write->row.data() + x * 3, in + x * 4, 3);
        JSAMPROW row = write->row.data();
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

} // namespace

bool DecodeJPEG(const uint8_t* data, size_t size, DecodedImage& out)
{
    jpeg_decompress_struct info{};
    JpegErrorManager manager{};
    InstallErrorManager(reinterpret_cast<jpeg_common_struct*>(&info), &manager);
    jpeg_create_decompress(&info);
    JpegRead read{{}, &out};
    bool ok = ReadJpeg(&info, &manager, data, size, &read);
    jpeg_destroy_decompress(&info);
    if (!ok)
    {
        out.width = out.height = 0;
        out.pixels.clear();
    }
    return ok;
}

bool EncodeJPEG(const uint8_t* rgba, uint32_t width, uint32_t height, int quality, std::vector<uint8_t>& out)
{
    jpeg_compress_struct info{};
    JpegErrorManager manager{};
    InstallErrorManager(reinterpret_cast<jpeg_common_struct*>(&info), &manager);
    jpeg_create_compress(&info);
    JpegWrite write;
    bool ok = WriteJpeg(&info, &manager, rgba, width, height, quality, &write);
    jpeg_destroy_compress(&info);
    if (ok) out.assign(write.buffer, write.buffer + write.size);
    free(write.buffer);
    return ok;
}

} // namespace Orv
