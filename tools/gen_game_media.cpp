// Draws and synthesizes every picture, sound and the music of the Gemrow game.
//
// Usage: gen_game_media <font folder> <output folder>
// The font folder holds DejaVu fonts as Debian's fonts-dejavu-core installs them
// (/usr/share/fonts/truetype/dejavu). The output folder replaces game/media/; scripts/check-media.sh
// regenerates it and compares byte for byte, so the output must not depend on the time, the
// machine's random state or anything but this code, the font and the libraries' versions: PNGs
// carry no time or text chunk, JPEGs a fixed quality, the OGG stream a fixed serial number.
//
// Outputs:
//   flurb-mobile.png             splash: the studio's mascot and name on a transparent ground
//   title-screen.jpg             1920 x 1080 title: the game's name, a row of gems, "CLICK TO PLAY"
//   gemrow-font.png              16 x 6 cells for codes 32-127, DejaVu Sans Bold, white glyphs with a
//                                dark outline and shadow, so a text's colour tints only the glyph
//   block-red.png, block-blue.png, block-green.png, block-yellow.png
//                                62 x 62 cut gems: bevelled facets, gradient table, gloss, sparkle
//   retro-game-background.jpg    1920 x 1080 sunset scene with a dark glass panel behind the board
//   swap-icon.png                double-headed arrow with alpha; turned a quarter for up and down
//   star-particle.png            soft white star with alpha, tinted by the bursts
//   select-blocks-sound.wav, remove-blocks-sound.wav, block-collide-sound.wav, swap-sound.wav
//                                16-bit mono PCM at 44100 Hz, every sound opening and closing at 0
//   gemrow-music-2.ogg           64 seconds (32 bars at 120 beats a minute) of stereo music whose
//                                end flows into its start, Vorbis at quality 0.3
//
// Sections: [png] [jpeg] [wav] [ogg] [main]
#include "gen_game_media.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>
#include <png.h>
#include <vorbis/vorbisenc.h>

using namespace GameMedia;

namespace
{

using Bytes = std::vector<uint8_t>;

// [png] -------------------------------------------------------------------------------------------

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes EncodePng(const Picture& picture)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendPngBytes, nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < picture.height; y++)
        png_write_row(png, const_cast<png_bytep>(picture.rgba.data() + size_t{y} * picture.width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// [jpeg] ------------------------------------------------------------------------------------------

// Full-resolution colour (no chroma subsampling) keeps the title's coloured edges clean.
Bytes EncodeJpeg(const Picture& picture, int quality, bool fullColour)
{
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = picture.width;
    jpeg.image_height = picture.height;
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    jpeg.optimize_coding = TRUE;
    if (fullColour)
        for (int c = 0; c < 3; c++) jpeg.comp_info[c].h_samp_factor = jpeg.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<uint8_t> row(size_t{picture.width} * 3);
    while (jpeg.next_scanline < jpeg.image_height)
    {
        const uint8_t* source = picture.rgba.data() + size_t{jpeg.next_scanline} * picture.width * 4;
        for (uint32_t x = 0; x < picture.width; x++) memcpy(&row[x * 3], source + x * 4, 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&jpeg);
    free(buffer);
    return out;
}

// [wav] -------------------------------------------------------------------------------------------

void PutU16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(Bytes& out, uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
void PutTag(Bytes& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The plain 44-byte layout: "RIFF", "WAVE", a 16-byte "fmt " chunk with PCM tag 1, then "data".
Bytes EncodeWav(const Audio& audio)
{
    uint32_t channels = static_cast<uint32_t>(audio.channels);
    uint32_t dataSize = static_cast<uint32_t>(audio.samples.size() * 2);
    Bytes out;
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, channels);
    PutU32(out, kSampleRate);
    PutU32(out, kSampleRate * channels * 2);
    PutU16(out, channels * 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataSize);
    for (int16_t s : audio.samples) PutU16(out, static_cast<uint16_t>(s));
    return out;
}

// [ogg] -------------------------------------------------------------------------------------------

void AppendPage(Bytes& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

Bytes EncodeOgg(const Audio& audio, float quality)
{
    const int channels = audio.channels;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, kSampleRate, quality))
    {
        fprintf(stderr, "vorbis encoder refused the settings\n");
        exit(1);
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Gemrow theme");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x47656d72); // fixed serial: the file must not change between runs

    Bytes out;
    ogg_page page;
    ogg_packet packet;
    {
        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);
    }
    const size_t frames = audio.samples.size() / size_t(channels);
    const size_t chunk = 4096;
    size_t at = 0;
    bool ended = false;
    while (!ended)
    {
        size_t count = std::min(chunk, frames - at);
        if (count == 0)
        {
            vorbis_analysis_wrote(&dsp, 0); // marks the end of the stream
            ended = true;
        }
        else
        {
            float** buffers = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; i++)
                for (int c = 0; c < channels; c++)
                    buffers[c][i] =
                        static_cast<float>(audio.samples[(at + i) * size_t(channels) + size_t(c)]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) AppendPage(out, page);
            }
        }
    }
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// [main] ------------------------------------------------------------------------------------------

void WriteFile(const std::string& folder, const char* name, const Bytes& bytes)
{
    std::string path = folder + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file || fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        exit(1);
    }
    fclose(file);
    printf("%-28s %9zu bytes\n", name, bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: %s <font folder> <output folder>\n", argv[0]);
        return 2;
    }
    const std::string fonts = argv[1], out = argv[2];
    const int jpegQuality = 85;

    WriteFile(out, "flurb-mobile.png", EncodePng(DrawSplash(fonts)));
    WriteFile(out, "title-screen.jpg", EncodeJpeg(DrawTitleScreen(fonts), jpegQuality, true));
    WriteFile(out, "gemrow-font.png", EncodePng(DrawFontSheet(fonts)));
    const char* blocks[4] = {"block-red.png", "block-blue.png", "block-green.png", "block-yellow.png"};
    for (int colour = 0; colour < 4; colour++) WriteFile(out, blocks[colour], EncodePng(DrawBlock(colour, 62)));
    WriteFile(out, "retro-game-background.jpg", EncodeJpeg(DrawBackground(), jpegQuality, false));
    WriteFile(out, "swap-icon.png", EncodePng(DrawSwapIcon()));
    WriteFile(out, "star-particle.png", EncodePng(DrawStarParticle()));

    WriteFile(out, "select-blocks-sound.wav", EncodeWav(SynthSelectSound()));
    WriteFile(out, "remove-blocks-sound.wav", EncodeWav(SynthRemoveSound()));
    WriteFile(out, "block-collide-sound.wav", EncodeWav(SynthCollideSound()));
    WriteFile(out, "swap-sound.wav", EncodeWav(SynthSwapSound()));
    WriteFile(out, "gemrow-music-2.ogg", EncodeOgg(SynthMusic(), 0.3f));
    return 0;
}
