// JPEG through libjpeg: decoding to RGBA, and encoding for saved pictures.
//
// The library ends the process when its error routine returns, so the engine's error routine
// reports "JPEG Error: %d" with the library's message code and jumps back out of the decode.
// The functions that call setjmp keep every C++ object behind a pointer.
#include "common/source/base/error_report.h"
#include "image_decode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace Orv
{

namespace
{

struct JpegErrorManager
{
    jpeg_error_mgr base;
    jmp_buf jump;
    void (*emitStandard)(j_common_ptr info, int level);
    // Where the first scan's data ran out, when it did: the row of blocks (iMCU row) the library
    // was reading. Nothing in the file can reach the rows below it.
    bool ended;
    JDIMENSION endedInRow;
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

// The Huffman decoder warns when it needs bits and finds a marker instead; an end-of-image
// marker there (the file's own, or the one a source hands over at the end of the file) means the
// data has ended. An arithmetic decoder gives no such sign: decoding on with zeros past the last
// byte is its format's own rule, so its rows are all the file's. A later scan of a progressive or
// multi-scan file may bring rows (or colours) an earlier, shorter one did not, so only an end
// inside the first scan bounds what the file holds.
void NoteMessage(j_common_ptr info, int level)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    manager->emitStandard(info, level);
    if (level >= 0 || !info->is_decompressor || manager->ended || manager->base.msg_code != JWRN_HIT_MARKER) return;
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->unread_marker != JPEG_EOI || decompress->input_scan_number != 1) return;
    manager->ended = true;
    manager->endedInRow = decompress->input_iMCU_row;
}

void InstallErrorManager(jpeg_common_struct* info, JpegErrorManager* manager)
{
    info->err = jpeg_std_error(&manager->base);
    manager->base.error_exit = AbandonDecode;
    manager->base.output_message = SilenceMessage;
    manager->emitStandard = manager->base.emit_message;
    manager->base.emit_message = NoteMessage;
    manager->ended = false;
    manager->endedInRow = 0;
}

// A source that reads the file as the library asks for more, in place of a copy of the whole file
// in memory. At the end of the data it does what the library's own sources do: warns and hands
// over an end-of-image marker, so a file cut short decodes as far as it goes.
struct StreamSource
{
    jpeg_source_mgr base;
    ByteReadFn read;
    void* user;
    bool started;
    bool ended; // the file has given all it has; only end markers follow
    JOCTET buffer[65536];
};

void StartSource(j_decompress_ptr) {}
void EndSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    int read = source->ended ? 0 : source->read(source->user, source->buffer, static_cast<int>(sizeof(source->buffer)));
    if (read <= 0)
    {
        if (!source->started) ERREXIT(info, JERR_INPUT_EMPTY);
        source->ended = true;
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        read = 2;
    }
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = static_cast<size_t>(read);
    source->started = true;
    return TRUE;
}

void SkipSource(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    if (count <= 0) return;
    while (count > static_cast<long>(source->base.bytes_in_buffer))
    {
        count -= static_cast<long>(source->base.bytes_in_buffer);
        FillSource(info);
        // Past the end there is only the end marker just handed over: skipping on would take
        // it two bytes at a time, with a read and a warning each, up to 32,000 times for one
        // segment length.
        if (source->ended) return;
    }
    source->base.next_input_byte += count;
    source->base.bytes_in_buffer -= static_cast<size_t>(count);
}

struct JpegRead
{
    std::vector<uint8_t> row;
    DecodedImage* out;
    const uint8_t* data; // the file in memory, when there is no stream
    size_t size;
    StreamSource* stream;
};

// Colours the library cannot write as RGBA itself (printing separations) pass through a row.
void ConvertRow(const uint8_t* in, int components, bool adobeInverted, uint32_t width, uint8_t* dst)
{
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

bool ReadJpeg(jpeg_decompress_struct* info, JpegErrorManager* manager, JpegRead* read)
{
    if (setjmp(manager->jump)) return false;
    if (!read->stream)
    {
        jpeg_mem_src(info, read->data, static_cast<unsigned long>(read->size));
    }
    else
    {
        StreamSource* source = read->stream;
        source->base.init_source = StartSource;
        source->base.fill_input_buffer = FillSource;
        source->base.skip_input_data = SkipSource;
        source->base.resync_to_restart = jpeg_resync_to_restart;
        source->base.term_source = EndSource;
        source->base.bytes_in_buffer = 0;
        source->base.next_input_byte = nullptr;
        source->started = false;
        source->ended = false;
        info->src = &source->base;
    }
    jpeg_read_header(info, TRUE);
    if (info->image_width > kMaxDecodeSide || info->image_height > kMaxDecodeSide ||
        uint64_t{info->image_width} * info->image_height > kMaxDecodePixels)
        return false;
    // The library converts the usual colour spaces straight to RGBA with opaque alpha, written
    // into the picture's rows. Four-component files are printing separations; they arrive as
    // CMYK and are converted here.
    bool direct = false;
    if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK)
    {
        info->out_color_space = JCS_CMYK;
    }
    else if (info->num_components == 1)
    {
        direct = info->jpeg_color_space == JCS_GRAYSCALE;
        info->out_color_space = direct ? JCS_EXT_RGBA : JCS_GRAYSCALE;
    }
    else
    {
        direct = info->jpeg_color_space == JCS_YCbCr || info->jpeg_color_space == JCS_RGB;
        info->out_color_space = direct ? JCS_EXT_RGBA : JCS_RGB;
    }
    jpeg_start_decompress(info);

    const uint32_t width = info->output_width;
    const uint32_t height = info->output_height;
    const int components = info->output_components;
    const bool adobeInverted = info->saw_Adobe_marker;
    DecodedImage& out = *read->out;
    SizeDecodedPixels(out, width, height);
    const size_t stride = size_t{width} * 4;
    // Rows below the one of blocks where the data ran out hold nothing of the file: the library
    // would make them up from no data, at the cost of a whole picture for a file of a few hundred
    // bytes claiming a huge one. The output is never scaled, so a row of blocks is eight pixel
    // rows per vertical sampling step.
    const JDIMENSION rowsPerBlockRow = static_cast<JDIMENSION>(info->max_v_samp_factor) * DCTSIZE;
    auto rowsWithData = [&]() -> JDIMENSION
    {
        if (!manager->ended) return height;
        return static_cast<JDIMENSION>(
            std::min<uint64_t>(height, (uint64_t{manager->endedInRow} + 1) * rowsPerBlockRow));
    };
    if (!direct) read->row.resize(size_t{width} * static_cast<size_t>(components));
    while (info->output_scanline < rowsWithData())
    {
        uint8_t* dst = out.pixels.data() + size_t{info->output_scanline} * stride;
        if (direct)
        {
            // As many rows as the library produces at once, so no row waits in its own buffer.
            JSAMPROW rows[8];
            const JDIMENSION count = std::min<JDIMENSION>(8, height - info->output_scanline);
            for (JDIMENSION i = 0; i < count; i++) rows[i] = dst + i * stride;
            if (jpeg_read_scanlines(info, rows, count) == 0) break;
            continue;
        }
        JSAMPROW row = read->row.data();
        if (jpeg_read_scanlines(info, &row, 1) != 1) break;
        ConvertRow(read->row.data(), components, adobeInverted, width, dst);
    }
    // The rows past the data are cleared, transparent: there is no picture there. (A read of
    // several rows may have gone past them.)
    const JDIMENSION delivered = std::min(info->output_scanline, rowsWithData());
    if (!out.leaveRowsPastData)
        std::fill(out.pixels.begin() + static_cast<std::ptrdiff_t>(size_t{delivered} * stride), out.pixels.end(),
                  uint8_t{0});
    out.opaque = delivered == height;
    if (delivered < height)
    {
        out.rowsWithData = delivered;
        jpeg_abort_decompress(info);
    }
    else
    {
        jpeg_finish_decompress(info);
    }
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

bool Decode(JpegRead& read)
{
    DecodedImage& out = *read.out;
    ClearDecodedPixels(out);
    jpeg_decompress_struct info{};
    JpegErrorManager manager{};
    InstallErrorManager(reinterpret_cast<jpeg_common_struct*>(&info), &manager);
    jpeg_create_decompress(&info);
    bool ok = ReadJpeg(&info, &manager, &read);
    jpeg_destroy_decompress(&info);
    if (!ok) ClearDecodedPixels(out);
    return ok;
}

} // namespace

bool DecodeJPEG(const uint8_t* data, size_t size, DecodedImage& out)
{
    // The library refuses an empty buffer itself, and a null one with it.
    JpegRead read{{}, &out, data, size, nullptr};
    return Decode(read);
}

bool DecodeJPEG(ByteReadFn readBytes, void* user, DecodedImage& out)
{
    auto source = std::make_unique<StreamSource>();
    source->read = readBytes;
    source->user = user;
    JpegRead read{{}, &out, nullptr, 0, source.get()};
    return Decode(read);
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
