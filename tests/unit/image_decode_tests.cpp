// The decoders against the loader corpus: every PNG, JPEG and GIF is tried. Files that load are
// compared with a reference decode made here straight from the libraries (libpng's one-call
// reader, a bare libjpeg decode, giflib's slurp); the rest must be refused with the decoder's
// message and give the built-in missing picture through LoadImage.
#include "common/source/images/decode/image_decode.h"
#include "files_fixture.h"
#include "tests/support/gif_fixtures.h"
#include "tests/support/jpeg_fixtures.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cstring>
#include <map>

using namespace Orv;
using Orv::Engine;

namespace
{

namespace fs = std::filesystem;

const fs::path kCorpus = BRIGHTLOOM_CORPUS_DIR;

std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> CorpusFiles(const char* folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kCorpus / folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

struct PngBytes
{
    const std::vector<uint8_t>* bytes;
    size_t position;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* in = static_cast<PngBytes*>(png_get_io_ptr(png));
    if (length > in->bytes->size() - in->position) png_error(png, "short");
    memcpy(out, in->bytes->data() + in->position, length);
    in->position += length;
}

// libpng's one-call reader with the same transforms, widened to RGBA here by the channel count
// the library reports.
bool ReferencePNG(const std::vector<uint8_t>* bytes, DecodedImage* out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngBytes in{bytes, 0};
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &in, ReadPngBytes);
    png_read_png(png, info, PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_PACKING | PNG_TRANSFORM_EXPAND, nullptr);
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    const uint32_t channels = png_get_channels(png, info);
    png_bytepp rows = png_get_rows(png, info);
    out->pixels.resize(size_t{out->width} * out->height * 4);
    for (uint32_t y = 0; y < out->height; y++)
        for (uint32_t x = 0; x < out->width; x++)
        {
            const uint8_t* in8 = rows[y] + x * channels;
            uint8_t* dst = out->pixels.data() + (size_t{y} * out->width + x) * 4;
            const bool gray = channels < 3;
            for (int c = 0; c < 3; c++) dst[c] = gray ? in8[0] : in8[c];
            dst[3] = channels == 2 ? in8[1] : channels == 4 ? in8[3] : 255;
        }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct JpegReferenceError
{
    jpeg_error_mgr base;
    jmp_buf jump;
};

void ReferenceJpegExit(j_common_ptr info) { longjmp(reinterpret_cast<JpegReferenceError*>(info->err)->jump, 1); }
void ReferenceJpegQuiet(j_common_ptr) {}

// RGB (or gray) straight from libjpeg, widened to RGBA here.
bool ReferenceJPEG(const std::vector<uint8_t>* bytes, DecodedImage* out)
{
    jpeg_decompress_struct info{};
    JpegReferenceError error{};
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = ReferenceJpegExit;
    error.base.output_message = ReferenceJpegQuiet;
    jpeg_create_decompress(&info);
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, bytes->data(), static_cast<unsigned long>(bytes->size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    out->width = info.output_width;
    out->height = info.output_height;
    out->pixels.assign(size_t{out->width} * out->height * 4, 255);
    std::vector<uint8_t> row(size_t{out->width} * static_cast<size_t>(info.output_components));
    while (info.output_scanline < info.output_height)
    {
        uint8_t* dst = out->pixels.data() + size_t{info.output_scanline} * out->width * 4;
        JSAMPROW rows = row.data();
        jpeg_read_scanlines(&info, &rows, 1);
        for (uint32_t x = 0; x < out->width; x++)
            for (int c = 0; c < 3; c++)
                dst[x * 4 + c] = row[x * static_cast<uint32_t>(info.output_components) +
                                     (info.output_components == 1 ? 0 : static_cast<uint32_t>(c))];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

struct MemoryRead
{
    const std::vector<uint8_t>* bytes;
    size_t position = 0;
};

int ReadMemory(void* user, uint8_t* buffer, int length)
{
    auto* read = static_cast<MemoryRead*>(user);
    size_t count = std::min(static_cast<size_t>(length), read->bytes->size() - read->position);
    memcpy(buffer, read->bytes->data() + read->position, count);
    read->position += count;
    return static_cast<int>(count);
}

int ReadMemoryForGiflib(GifFileType* gif, GifByteType* buffer, int length)
{
    return ReadMemory(gif->UserData, buffer, length);
}

bool DecodeGifBytes(const std::vector<uint8_t>& bytes, DecodedGif& out, const GifLimits& limits = GifLimits{})
{
    MemoryRead read{&bytes};
    return DecodeGIF(ReadMemory, &read, out, limits);
}

// giflib's own slurp of the whole file; null when it cannot read it or finds no image. `read`
// must outlive the handle.
GifFileType* SlurpGif(MemoryRead& read)
{
    int error = 0;
    GifFileType* gif = DGifOpen(&read, ReadMemoryForGiflib, &error);
    if (gif && (DGifSlurp(gif) == GIF_ERROR || gif->ImageCount < 1))
    {
        DGifCloseFile(gif, &error);
        gif = nullptr;
    }
    return gif;
}

// The first frame of a single-image GIF that covers its whole screen, from giflib's own slurp.
bool ReferenceGifFirstFrame(const std::vector<uint8_t>& bytes, DecodedImage& out)
{
    MemoryRead read{&bytes};
    int error = 0;
    GifFileType* gif = SlurpGif(read);
    if (!gif) return false;
    const SavedImage& image = gif->SavedImages[0];
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &control);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    out.width = static_cast<uint32_t>(image.ImageDesc.Width);
    out.height = static_cast<uint32_t>(image.ImageDesc.Height);
    out.pixels.resize(size_t{out.width} * out.height * 4);
    for (size_t i = 0; i < size_t{out.width} * out.height; i++)
    {
        int index = image.RasterBits[i];
        const GifColorType& colour =
            index == control.TransparentColor ? gif->SColorMap->Colors[gif->SBackGroundColor] : map->Colors[index];
        uint8_t alpha = index == control.TransparentColor ? 0 : 255;
        uint8_t pixel[4] = {colour.Red, colour.Green, colour.Blue, alpha};
        memcpy(out.pixels.data() + i * 4, pixel, 4);
    }
    DGifCloseFile(gif, &error);
    return true;
}

// Every frame's canvas as the format composes it, from giflib's own slurp of the file: the screen
// filled before the first frame (see-through when that frame's control block has a transparent
// index, transparent black without a global table), each frame's pixels drawn through its table
// except its transparent index, and once the frame has been shown, its rectangle cleared to the
// see-through background (disposal 2) or put back as it was before the frame (disposal 3). The
// latest control block stays in effect for frames without one. False when giflib cannot read the
// whole file.
bool ReferenceGifCanvases(const std::vector<uint8_t>& bytes, std::vector<std::vector<uint8_t>>& canvases)
{
    MemoryRead read{&bytes};
    int error = 0;
    GifFileType* gif = SlurpGif(read);
    if (!gif) return false;
    const int width = gif->SWidth, height = gif->SHeight;
    std::vector<uint8_t> canvas(size_t(width) * height * 4, 0);
    uint8_t background[4] = {0, 0, 0, 0};
    if (gif->SColorMap)
    {
        background[3] = 255;
        if (gif->SBackGroundColor < gif->SColorMap->ColorCount)
        {
            const GifColorType& colour = gif->SColorMap->Colors[gif->SBackGroundColor];
            background[0] = colour.Red, background[1] = colour.Green, background[2] = colour.Blue;
        }
    }
    // Visits the screen pixels of a frame's rectangle.
    auto forEachPixel = [&](const GifImageDesc& desc, auto visit)
    {
        for (int y = 0; y < desc.Height; y++)
            for (int x = 0; x < desc.Width; x++)
            {
                const int screenX = desc.Left + x, screenY = desc.Top + y;
                if (screenX < width && screenY < height)
                    visit(size_t(y) * desc.Width + x, &canvas[(size_t(screenY) * width + screenX) * 4]);
            }
    };
    GraphicsControlBlock state{};
    state.DisposalMode = DISPOSAL_UNSPECIFIED;
    state.TransparentColor = NO_TRANSPARENT_COLOR;
    canvases.clear();
    for (int i = 0; i < gif->ImageCount; i++)
    {
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) state = control;
        if (i == 0)
            for (size_t p = 0; p < canvas.size(); p += 4)
            {
                memcpy(&canvas[p], background, 4);
                if (state.TransparentColor != NO_TRANSPARENT_COLOR) canvas[p + 3] = 0;
            }
        const std::vector<uint8_t> before = canvas;
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& desc = image.ImageDesc;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        forEachPixel(desc,
                     [&](size_t at, uint8_t* pixel)
                     {
                         const int index = image.RasterBits[at];
                         if (!map || index == state.TransparentColor || index >= map->ColorCount) return;
                         pixel[0] = map->Colors[index].Red, pixel[1] = map->Colors[index].Green;
                         pixel[2] = map->Colors[index].Blue, pixel[3] = 255;
                     });
        canvases.push_back(canvas);
        if (state.DisposalMode == DISPOSE_BACKGROUND)
            forEachPixel(desc,
                         [&](size_t, uint8_t* pixel)
                         {
                             memcpy(pixel, background, 3);
                             pixel[3] = 0;
                         });
        if (state.DisposalMode == DISPOSE_PREVIOUS)
            forEachPixel(desc,
                         [&](size_t, uint8_t* pixel) { memcpy(pixel, &before[size_t(pixel - canvas.data())], 4); });
    }
    DGifCloseFile(gif, &error);
    return true;
}

// Largest difference of any channel; the sizes must match.
int MaxDifference(const DecodedImage& a, const DecodedImage& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size(); i++)
        worst = std::max(worst, std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i])));
    return worst;
}

// The canvas after the given frame: every frame up to it drawn in turn.
std::vector<uint8_t> Compose(const DecodedGif& gif, size_t lastFrame)
{
    std::vector<uint8_t> canvas(size_t{gif.first.width} * gif.first.height * 4, 0xCD);
    PixelBuffer scratch;
    for (size_t i = 0; i <= lastFrame; i++)
        EXPECT_TRUE(ApplyGifFrame(gif.frames[i], canvas.data(), gif.first.width, gif.first.height, scratch));
    return canvas;
}

class ImageCorpusTest : public FilesFixture
{
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        Start();
    }

    // LoadImage of a file that must be refused: the messages, then the missing picture.
    void ExpectRefusedWithMissingPicture(const fs::path& path, const std::vector<std::string>& messages)
    {
        std::string name = "raw:" + path.generic_string();
        uint32_t id = Engine::LoadImage(name.c_str());
        EXPECT_NE(id, 0u) << path;
        EXPECT_EQ(Engine::GetImageWidth(id), 64.0f) << path;
        EXPECT_EQ(TakeReportedLines(), messages) << path;
    }
};

} // namespace

TEST_F(ImageCorpusTest, EveryPngLoadsLikeTheReferenceOrIsRefused)
{
    int loaded = 0;
    for (const fs::path& path : CorpusFiles("png"))
    {
        const std::string file = path.filename().generic_string();
        std::vector<uint8_t> bytes = ReadFile(path);
        if (file[0] == 'x') // the suite's corrupt files
        {
            DecodedImage out;
            EXPECT_FALSE(DecodePNG(bytes.data(), bytes.size(), out)) << file;
            ExpectRefusedWithMissingPicture(path, {"Failed to load image: raw:" + path.generic_string()});
            continue;
        }
        DecodedImage out, reference;
        ASSERT_TRUE(DecodePNG(bytes.data(), bytes.size(), out)) << file;
        ASSERT_TRUE(ReferencePNG(&bytes, &reference)) << file;
        ASSERT_EQ(out.width, reference.width) << file;
        ASSERT_EQ(out.height, reference.height) << file;
        EXPECT_EQ(MaxDifference(out, reference), 0) << file;
        loaded++;
    }
    EXPECT_EQ(loaded, 160);
}

TEST_F(ImageCorpusTest, PngColourTypesBecomeRgba)
{
    struct Case
    {
        const char* file;
        uint32_t pixel; // index of the pixel checked
        uint8_t expected[4];
    };
    // Gray copies into red, green and blue; tRNS gives alpha; palettes expand.
    const Case cases[] = {
        {"basn0g08.png", 33, {33, 33, 33, 255}}, // a ramp: pixel i is gray level i
        {"basn4a08.png", 0, {255, 255, 255, 0}},
        {"tbbn3p08.png", 0, {255, 255, 255, 0}},
        {"basn0g01.png", 0, {255, 255, 255, 255}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = ReadFile(kCorpus / "png" / c.file);
        DecodedImage out;
        ASSERT_TRUE(DecodePNG(bytes.data(), bytes.size(), out)) << c.file;
        EXPECT_EQ(std::vector<uint8_t>(out.pixels.begin() + c.pixel * 4, out.pixels.begin() + c.pixel * 4 + 4),
                  std::vector<uint8_t>(c.expected, c.expected + 4))
            << c.file;
    }
}

TEST_F(ImageCorpusTest, JpegsLoadLikeABareDecodeOrAreRefused)
{
    struct Case
    {
        const char* file;
        uint32_t width, height;
        bool compare; // against the bare decode; CMYK is converted by the engine alone
    };
    const Case loads[] = {
        {"testorig.jpg", 227, 149, true},       {"testimgari.jpg", 227, 149, true},
        {"hopper_gray.jpg", 128, 128, true},    {"rgb.jpg", 100, 100, true},
        {"app13-multiple.jpg", 256, 160, true}, {"python-raw.jpg", 16, 16, true},
        {"truncated_jpeg.jpg", 100, 100, true}, {"pil_sample_cmyk.jpg", 100, 100, false},
    };
    for (const Case& c : loads)
    {
        std::vector<uint8_t> bytes = ReadFile(kCorpus / "jpeg" / c.file);
        DecodedImage out, reference;
        ASSERT_TRUE(DecodeJPEG(bytes.data(), bytes.size(), out)) << c.file;
        EXPECT_EQ(out.width, c.width) << c.file;
        EXPECT_EQ(out.height, c.height) << c.file;
        if (c.compare)
        {
            ASSERT_TRUE(ReferenceJPEG(&bytes, &reference)) << c.file;
            EXPECT_EQ(MaxDifference(out, reference), 0) << c.file;
        }
        for (size_t i = 3; i < out.pixels.size(); i += 4) ASSERT_EQ(out.pixels[i], 255) << c.file;
    }
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});

    // Twelve-bit samples are beyond this library build: its error code, then the load failure.
    const fs::path monkey = kCorpus / "jpeg" / "monkey12.jpg";
    std::vector<uint8_t> bytes = ReadFile(monkey);
    DecodedImage out;
    EXPECT_FALSE(DecodeJPEG(bytes.data(), bytes.size(), out));
    std::vector<std::string> lines = TakeReportedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("JPEG Error: ", 0), 0u) << lines[0];
    ExpectRefusedWithMissingPicture(monkey, {lines[0], "Failed to load image: raw:" + monkey.generic_string()});
    EXPECT_EQ(Engine::GetErrorMode(), 1); // the decode was abandoned, the process goes on
}

TEST_F(ImageCorpusTest, FilesDecodedAsTheyAreReadMatchTheirDecodeFromMemory)
{
    // The file path feeds the libraries chunk by chunk; the memory path hands them the whole file.
    // Truncated and corrupt files must end the same way on both.
    int compared = 0;
    for (const char* folder : {"png", "jpeg"})
        for (const fs::path& path : CorpusFiles(folder))
        {
            const std::string file = path.filename().generic_string();
            std::vector<uint8_t> bytes = ReadFile(path);
            DecodedImage memory, streamed;
            const bool png = std::string(folder) == "png";
            const bool fromMemory =
                png ? DecodePNG(bytes.data(), bytes.size(), memory) : DecodeJPEG(bytes.data(), bytes.size(), memory);
            const bool fromFile = LoadPictureFile(("raw:" + path.generic_string()).c_str(), streamed);
            TakeReportedLines();
            ASSERT_EQ(fromFile, fromMemory) << file;
            if (!fromFile) continue;
            EXPECT_EQ(streamed.width, memory.width) << file;
            EXPECT_EQ(streamed.height, memory.height) << file;
            EXPECT_TRUE(streamed.pixels == memory.pixels) << file;
            EXPECT_EQ(streamed.opaque, memory.opaque) << file;
            for (size_t i = 3; memory.opaque && i < memory.pixels.size(); i += 4)
                ASSERT_EQ(memory.pixels[i], 255) << file;
            compared++;
        }
    EXPECT_GT(compared, 160);
}

TEST_F(ImageCorpusTest, ADecoderWritesIntoTheBufferItIsHandedWhenItIsLargeEnough)
{
    std::vector<uint8_t> large = ReadFile(kCorpus / "jpeg" / "app13-multiple.jpg");
    std::vector<uint8_t> small = ReadFile(kCorpus / "png" / "basn2c08.png");
    DecodedImage reused, fresh;
    ASSERT_TRUE(DecodeJPEG(large.data(), large.size(), reused));
    const uint8_t* buffer = reused.pixels.data();
    ASSERT_TRUE(DecodePNG(small.data(), small.size(), reused));
    ASSERT_TRUE(DecodePNG(small.data(), small.size(), fresh));
    EXPECT_EQ(reused.pixels.data(), buffer);
    EXPECT_TRUE(reused.pixels == fresh.pixels);
    ASSERT_TRUE(DecodeJPEG(large.data(), large.size(), reused));
    EXPECT_EQ(reused.pixels.data(), buffer);

    // A failed decode leaves no picture but keeps the memory for the next one.
    const uint8_t junk[16] = {0x89, 'P', 'N', 'G'};
    EXPECT_FALSE(DecodePNG(junk, sizeof(junk), reused));
    EXPECT_TRUE(reused.pixels.empty());
    EXPECT_EQ(reused.pixels.data(), buffer);
}

TEST_F(ImageCorpusTest, CmykJpegIsConvertedToColour)
{
    // The sample is red lettering on black, stored as inverted (Adobe) CMYK.
    std::vector<uint8_t> bytes = ReadFile(kCorpus / "jpeg" / "pil_sample_cmyk.jpg");
    DecodedImage out;
    ASSERT_TRUE(DecodeJPEG(bytes.data(), bytes.size(), out));
    size_t red = 0, black = 0;
    for (size_t i = 0; i < out.pixels.size(); i += 4)
    {
        red += out.pixels[i] > 200 && out.pixels[i + 1] < 60 && out.pixels[i + 2] < 60;
        black += out.pixels[i] < 40 && out.pixels[i + 1] < 40 && out.pixels[i + 2] < 40;
    }
    EXPECT_GT(red, 1000u);
    EXPECT_GT(black, 5000u);
}

TEST_F(ImageCorpusTest, GifsGiveTheirFramesOrAreRefused)
{
    struct Case
    {
        const char* file;
        uint32_t width, height;
        size_t frames; // 0: refused
        const char* message;
    };
    const Case cases[] = {
        {"porsche.gif", 320, 200, 1, nullptr},
        {"treescap-interlaced.gif", 40, 40, 1, nullptr},
        {"x-trans.gif", 100, 100, 1, nullptr},
        {"welcome2.gif", 290, 48, 6, nullptr},
        {"fire.gif", 30, 60, 33, nullptr},
        {"dispose_prev.gif", 100, 100, 5, nullptr},
        {"no_palette.gif", 1, 1, 2, nullptr},
        {"decompression_bomb_extents.gif", 100, 100, 2, nullptr},
        {"decompression_bomb.gif", 0, 0, 0, "Failed to parse gif image"},
        {"zero_width.gif", 0, 0, 0, "Failed to load gif image"},
    };
    for (const Case& c : cases)
    {
        DecodedGif gif;
        bool ok = DecodeGifBytes(ReadFile(kCorpus / "gif" / c.file), gif);
        std::vector<std::string> lines = TakeReportedLines();
        if (c.frames == 0)
        {
            EXPECT_FALSE(ok) << c.file;
            EXPECT_EQ(lines, std::vector<std::string>{c.message}) << c.file;
            ExpectRefusedWithMissingPicture(kCorpus / "gif" / c.file, {c.message});
            continue;
        }
        ASSERT_TRUE(ok) << c.file;
        EXPECT_EQ(lines, std::vector<std::string>{}) << c.file;
        EXPECT_EQ(gif.first.width, c.width) << c.file;
        EXPECT_EQ(gif.first.height, c.height) << c.file;
        EXPECT_EQ(gif.frames.size(), c.frames) << c.file;
        EXPECT_EQ(Compose(gif, 0), std::vector<uint8_t>(gif.first.pixels.begin(), gif.first.pixels.end())) << c.file;
    }
}

TEST_F(ImageCorpusTest, SingleFrameGifsMatchGiflibsOwnDecode)
{
    // The interlaced file checks the four passes; x-trans its transparent index.
    for (const char* file : {"porsche.gif", "treescap-interlaced.gif", "x-trans.gif"})
    {
        std::vector<uint8_t> bytes = ReadFile(kCorpus / "gif" / file);
        DecodedGif gif;
        DecodedImage reference;
        ASSERT_TRUE(DecodeGifBytes(bytes, gif)) << file;
        ASSERT_TRUE(ReferenceGifFirstFrame(bytes, reference)) << file;
        ASSERT_EQ(gif.first.pixels.size(), reference.pixels.size()) << file;
        EXPECT_EQ(MaxDifference(gif.first, reference), 0) << file;
    }
    DecodedGif gif;
    ASSERT_TRUE(DecodeGifBytes(ReadFile(kCorpus / "gif" / "x-trans.gif"), gif));
    size_t transparent = 0;
    for (size_t i = 3; i < gif.first.pixels.size(); i += 4) transparent += gif.first.pixels[i] == 0;
    EXPECT_GT(transparent, 0u);
}

TEST_F(ImageCorpusTest, GifDelaysAreSecondsAndFramesKeepTheWholeCanvas)
{
    DecodedGif gif;
    ASSERT_TRUE(DecodeGifBytes(ReadFile(kCorpus / "gif" / "welcome2.gif"), gif));
    for (const GifFrame& frame : gif.frames) EXPECT_FLOAT_EQ(frame.delay, 1.0f);
    ASSERT_TRUE(DecodeGifBytes(ReadFile(kCorpus / "gif" / "fire.gif"), gif));
    for (const GifFrame& frame : gif.frames) EXPECT_FLOAT_EQ(frame.delay, 0.05f);
    // Every frame of fire.gif draws something different onto the same canvas.
    EXPECT_NE(Compose(gif, 0), Compose(gif, 1));
}

TEST_F(ImageCorpusTest, FramesDrawnInTurnGiveEveryCanvasAndTheFirstAgainAfterTheLast)
{
    int compared = 0;
    for (const fs::path& path : CorpusFiles("gif"))
    {
        const std::string file = path.filename().generic_string();
        std::vector<uint8_t> bytes = ReadFile(path);
        DecodedGif gif;
        std::vector<std::vector<uint8_t>> expected;
        if (!DecodeGifBytes(bytes, gif) || !ReferenceGifCanvases(bytes, expected)) continue;
        TakeReportedLines();
        ASSERT_EQ(gif.frames.size(), expected.size()) << file;
        // Starting from garbage: the first frame fills the whole canvas.
        std::vector<uint8_t> canvas(expected[0].size(), 0xCD);
        PixelBuffer scratch;
        for (size_t i = 0; i < gif.frames.size(); i++)
        {
            ASSERT_TRUE(ApplyGifFrame(gif.frames[i], canvas.data(), gif.first.width, gif.first.height, scratch));
            EXPECT_EQ(canvas, expected[i]) << file << " frame " << i;
        }
        ASSERT_TRUE(ApplyGifFrame(gif.frames[0], canvas.data(), gif.first.width, gif.first.height, scratch));
        EXPECT_EQ(canvas, expected[0]) << file << " after the last frame";
        compared++;
    }
    EXPECT_GE(compared, 8);
}

namespace
{

// A 5 x 3 screen whose background (index 0) is blue, with red, green and white at 1 to 3.
const std::vector<uint8_t> kDisposalPalette = {10, 20, 200, 255, 0, 0, 0, 255, 0, 255, 255, 255};

// A canvas written one letter a pixel, row after row: B the background, b the background seen
// through, R red, G green, W white.
std::vector<uint8_t> CanvasOf(const std::string& letters)
{
    std::vector<uint8_t> canvas;
    for (char letter : letters)
    {
        if (letter == '|') continue;
        std::vector<uint8_t> pixel;
        switch (letter)
        {
        case 'B':
            pixel = {10, 20, 200, 255};
            break;
        case 'b':
            pixel = {10, 20, 200, 0};
            break;
        case 'R':
            pixel = {255, 0, 0, 255};
            break;
        case 'G':
            pixel = {0, 255, 0, 255};
            break;
        case 'W':
            pixel = {255, 255, 255, 255};
            break;
        default:
            ADD_FAILURE() << "no colour for " << letter;
        }
        canvas.insert(canvas.end(), pixel.begin(), pixel.end());
    }
    return canvas;
}

// The canvas back in letters, so a failure shows the picture.
std::string LettersOf(const std::vector<uint8_t>& canvas)
{
    std::string letters;
    for (size_t i = 0; i < canvas.size(); i += 4)
    {
        const std::vector<uint8_t> pixel(canvas.begin() + static_cast<std::ptrdiff_t>(i),
                                         canvas.begin() + static_cast<std::ptrdiff_t>(i + 4));
        char letter = '?';
        for (char candidate : std::string("BbRGW"))
            if (CanvasOf(std::string(1, candidate)) == pixel) letter = candidate;
        letters += letter;
        if ((i / 4) % 5 == 4 && i + 4 < canvas.size()) letters += '|';
    }
    return letters;
}

} // namespace

TEST_F(ImageCorpusTest, DisposalActsOnTheShownFramesRectangleBeforeTheNextFrame)
{
    using Orv::Testing::GifFrameToWrite;
    struct Case
    {
        const char* name;
        std::vector<GifFrameToWrite> frames;
        std::vector<std::string> canvases; // after each frame, rows joined by |
    };
    const GifFrameToWrite redScreen{0, 0, 5, 3, "111111111111111", 1};
    const Case cases[] = {
        {"clearing after the frame, its rectangle only",
         {redScreen, {1, 1, 2, 1, "22", 2}, {3, 0, 1, 1, "3", 1}},
         {"RRRRR|RRRRR|RRRRR", "RRRRR|RGGRR|RRRRR", "RRRWR|RbbRR|RRRRR"}},
        {"restoring what was under the frame, overlapping the one before",
         {redScreen, {0, 0, 3, 2, "222222", 1}, {1, 1, 3, 2, "333333", 3}, {4, 0, 1, 1, "2", 1}},
         {"RRRRR|RRRRR|RRRRR", "GGGRR|GGGRR|RRRRR", "GGGRR|GWWWR|RWWWR", "GGGRG|GGGRR|RRRRR"}},
        {"two restores in a row: each puts back what the one before left",
         {redScreen, {0, 0, 2, 2, "2222", 3}, {1, 1, 2, 2, "3333", 3}, {4, 2, 1, 1, "2", 1}},
         {"RRRRR|RRRRR|RRRRR", "GGRRR|GGRRR|RRRRR", "RRRRR|RWWRR|RWWRR", "RRRRR|RRRRR|RRRRG"}},
        {"see-through frames over a cleared and a restored rectangle",
         {{0, 0, 5, 3, "121212121212121", 2},
          {1, 0, 3, 3, "333323333", 1, 3},
          {0, 0, 2, 2, "3003", 3, 3},
          {4, 2, 1, 1, "1", 1}},
         {"RGRGR|GRGRG|RGRGR", "bbbbb|bbGbb|bbbbb", "bBbbb|BbGbb|bbbbb", "bbbbb|bbGbb|bbbbR"}},
        {"a next frame covering the rectangle shows it restored where it is see-through",
         {redScreen,
          {1, 1, 2, 1, "22", 3},
          {0, 0, 5, 3, "333333333333332", 2, 3},
          {0, 0, 5, 3, "333333333333333", 1, 3}},
         {"RRRRR|RRRRR|RRRRR", "RRRRR|RGGRR|RRRRR", "RRRRR|RRRRR|RRRRG", "bbbbb|bbbbb|bbbbb"}},
        {"a rectangle reaching past the screen is disposed of where it shows",
         {redScreen, {3, 1, 4, 4, "2222222222222222", 2}, {0, 0, 1, 1, "3", 1}},
         {"RRRRR|RRRRR|RRRRR", "RRRRR|RRRGG|RRRGG", "WRRRR|RRRbb|RRRbb"}},
        {"no disposal, leave in place and the undefined methods leave the frame",
         {redScreen,
          {0, 0, 1, 1, "2", 0},
          {1, 0, 1, 1, "2", 1},
          {2, 0, 1, 1, "2", 4},
          {3, 0, 1, 1, "2", 7},
          {4, 0, 1, 1, "3", 1}},
         {"RRRRR|RRRRR|RRRRR", "GRRRR|RRRRR|RRRRR", "GGRRR|RRRRR|RRRRR", "GGGRR|RRRRR|RRRRR", "GGGGR|RRRRR|RRRRR",
          "GGGGW|RRRRR|RRRRR"}},
        {"the first frame restored to the background it was drawn on",
         {{1, 0, 3, 3, "222222222", 3}, {0, 2, 1, 1, "1", 1}},
         {"BGGGB|BGGGB|BGGGB", "BBBBB|BBBBB|RBBBB"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = Orv::Testing::MakeGif(5, 3, kDisposalPalette, 0, c.frames);
        DecodedGif gif;
        ASSERT_TRUE(DecodeGifBytes(bytes, gif));
        ASSERT_EQ(gif.frames.size(), c.canvases.size());
        EXPECT_EQ(LettersOf(std::vector<uint8_t>(gif.first.pixels.begin(), gif.first.pixels.end())), c.canvases[0]);

        // giflib's slurp composed by the format's rules agrees with the pictures written here.
        std::vector<std::vector<uint8_t>> reference;
        ASSERT_TRUE(ReferenceGifCanvases(bytes, reference));
        for (size_t i = 0; i < reference.size(); i++) EXPECT_EQ(LettersOf(reference[i]), c.canvases[i]) << i;

        // Twice round from a canvas of garbage, as an animation plays.
        std::vector<uint8_t> canvas(5 * 3 * 4, 0xCD);
        PixelBuffer scratch;
        for (int round = 0; round < 2; round++)
            for (size_t i = 0; i < gif.frames.size(); i++)
            {
                ASSERT_TRUE(ApplyGifFrame(gif.frames[i], canvas.data(), 5, 3, scratch));
                EXPECT_EQ(LettersOf(canvas), c.canvases[i]) << "round " << round << ", frame " << i;
                EXPECT_EQ(canvas, CanvasOf(c.canvases[i])) << "round " << round << ", frame " << i;
            }
    }
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});
}

TEST_F(ImageCorpusTest, AFramesWorkAndMemoryFollowItsRectangleNotTheScreen)
{
    // A 196-byte file whose screen of 8192 x 8192 would make every step of its animation upload
    // 256 MiB: refused from its header, with the missing picture in its place, at once.
    const std::vector<uint8_t> huge = Orv::Testing::HugeScreenTinyFramesGif();
    ASSERT_EQ(huge.size(), 196u);
    DecodedGif gif;
    EXPECT_FALSE(DecodeGifBytes(huge, gif));
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Failed to load gif image"});
    const fs::path file = Media() / "huge_screen.gif";
    WriteBytes(file, std::string(huge.begin(), huge.end()));
    ExpectRefusedWithMissingPicture(file, {"Failed to load gif image"});

    // The same frames on a screen the limits allow: each frame keeps its 1 x 1 rectangle only.
    ASSERT_TRUE(DecodeGifBytes(Orv::Testing::SparseFramesGif(2048), gif));
    ASSERT_EQ(gif.frames.size(), 8u);
    for (uint32_t k = 0; k < 8; k++)
    {
        const GifFrame& frame = gif.frames[k];
        EXPECT_EQ(frame.fill, k == 0) << k;
        EXPECT_EQ(
            std::vector<uint32_t>({frame.x, frame.y, frame.width, frame.height}),
            std::vector<uint32_t>({Orv::Testing::SparseFrameX(2048, k), Orv::Testing::SparseFrameY(2048, k), 1, 1}))
            << k;
        EXPECT_LT(frame.compressed.size(), 64u) << k;
    }

    // Frames that clear or put back their rectangle once shown: the frame after each restores
    // that 1 x 1 rectangle alone, never the screen. (The first frame has no control block.)
    const std::pair<uint8_t, GifRestore> disposals[] = {{2, GifRestore::Clear}, {3, GifRestore::Pixels}};
    for (const auto& [disposal, restore] : disposals)
    {
        ASSERT_TRUE(DecodeGifBytes(Orv::Testing::SparseFramesGif(2048, disposal), gif)) << int{disposal};
        ASSERT_EQ(gif.frames.size(), 8u);
        for (uint32_t k = 1; k < 8; k++)
        {
            const GifFrame& frame = gif.frames[k];
            EXPECT_FALSE(frame.fill) << k;
            EXPECT_EQ(frame.restore, k >= 2 ? restore : GifRestore::None) << k;
            if (k < 2) continue;
            EXPECT_EQ(std::vector<uint32_t>({frame.restoreX, frame.restoreY, frame.restoreWidth, frame.restoreHeight}),
                      std::vector<uint32_t>(
                          {Orv::Testing::SparseFrameX(2048, k - 1), Orv::Testing::SparseFrameY(2048, k - 1), 1, 1}))
                << k;
            EXPECT_LT(frame.restoreCompressed.size(), 64u) << k;
        }
    }
}

namespace
{

int WriteMemory(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// A GIF of frameCount 1 x 1 frames on a screen of the given size.
std::vector<uint8_t> TinyFramesGif(int screenWidth, int screenHeight, int frameCount)
{
    std::vector<uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteMemory, &error);
    GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifPutScreenDesc(gif, screenWidth, screenHeight, 1, 0, map);
    for (int i = 0; i < frameCount; i++)
    {
        EGifPutImageDesc(gif, 0, 0, 1, 1, false, nullptr);
        GifPixelType pixel = 1;
        EGifPutLine(gif, &pixel, 1);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

} // namespace

TEST_F(ImageCorpusTest, GifsNeedingTooMuchMemoryAreRefused)
{
    DecodedGif gif;
    // A screen that large is refused from its header alone.
    EXPECT_FALSE(DecodeGifBytes(TinyFramesGif(65535, 65535, 1), gif));
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Failed to load gif image"});

    // A frame costs its rectangle, and the canvas when it fills it (the first frame does): more
    // frames than the budget allows refuse the file.
    GifLimits limits;
    limits.framePixels = 64 * 64 + 3;
    EXPECT_TRUE(DecodeGifBytes(TinyFramesGif(64, 64, 3), gif, limits));
    EXPECT_EQ(gif.frames.size(), 3u);
    EXPECT_FALSE(DecodeGifBytes(TinyFramesGif(64, 64, 4), gif, limits));
    EXPECT_TRUE(gif.frames.empty());
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Failed to parse gif image"});

    limits = GifLimits{};
    limits.compressedBytes = 10;
    EXPECT_FALSE(DecodeGifBytes(TinyFramesGif(64, 64, 2), gif, limits));
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Failed to parse gif image"});
}

TEST_F(ImageCorpusTest, PngAndJpegHeadersClaimingHugePicturesAreRefused)
{
    // IHDR of 40000 x 40000: over the side limit, refused before any pixel memory is taken.
    std::vector<uint8_t> png = ReadFile(kCorpus / "png" / "basn2c08.png");
    const uint8_t side[4] = {0, 0, 0x9C, 0x40};
    memcpy(png.data() + 16, side, 4);
    memcpy(png.data() + 20, side, 4);
    DecodedImage out;
    EXPECT_FALSE(DecodePNG(png.data(), png.size(), out));
    EXPECT_TRUE(out.pixels.empty());
}

namespace
{

// A real JPEG from the corpus whose frame header is made to claim side x side pixels, then cut
// to its first keep bytes.
std::vector<uint8_t> ClaimingSide(const char* file, uint16_t side, size_t keep)
{
    return Orv::Testing::JpegClaimingSide(ReadFile(kCorpus / "jpeg" / file), side, keep);
}

// The first rows of a bare libjpeg decode, widened to RGBA here.
std::vector<uint8_t> ReferenceJpegRows(const std::vector<uint8_t>& bytes, uint32_t rows)
{
    jpeg_decompress_struct info{};
    JpegReferenceError error{};
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = ReferenceJpegExit;
    error.base.output_message = ReferenceJpegQuiet;
    jpeg_create_decompress(&info);
    std::vector<uint8_t> out;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.resize(size_t{info.output_width} * rows * 4);
    while (info.output_scanline < rows)
    {
        JSAMPROW row = out.data() + size_t{info.output_scanline} * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_destroy_decompress(&info);
    return out;
}

bool AllZero(const uint8_t* bytes, size_t size)
{
    static const uint8_t zeros[65536] = {};
    for (size_t at = 0; at < size; at += sizeof(zeros))
        if (memcmp(bytes + at, zeros, std::min(sizeof(zeros), size - at)) != 0) return false;
    return true;
}

} // namespace

// A few hundred bytes of a real JPEG whose header claims a huge picture: the decoder used to
// make up every pixel of it from no data. The rows the data reaches (to the end of the
// row of blocks where it ran out) come as the library gives them; every row below is cleared,
// see-through, without being decoded.
TEST_F(ImageCorpusTest, AJpegWhoseDataEndsEarlyIsClearedBelowTheData)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        uint16_t side;
        uint32_t rowsWithData; // the rows of blocks the data reaches, in pixel rows
    };
    std::vector<uint8_t> endsWithMarker = ClaimingSide("hopper_gray.jpg", 3000, 525);
    endsWithMarker.insert(endsWithMarker.end(), {0xFF, 0xD9});
    // The way the data ends matters more than the size: past the first, smaller claims keep the
    // test light (a huge buffer alone costs seconds in a debug build).
    const Case cases[] = {
        // 277 bytes of scan data, all in the first row of 8 x 8 blocks.
        {"grey, cut short", ClaimingSide("hopper_gray.jpg", 8192, 525), 8192, 8},
        {"grey, ended by its end marker", endsWithMarker, 3000, 8},
        // Colour with halved chroma: a row of blocks is 16 pixel rows.
        {"colour, cut short", ClaimingSide("testorig.jpg", 3000, 1100), 3000, 16},
        // Cut inside the first of its scans, so nothing reaches the rows below.
        {"progressive, cut in its first scan", ClaimingSide("truncated_jpeg.jpg", 3000, 330), 3000, 16},
        // Arithmetic coding decodes on with zeros past the last byte by its own rule: every row
        // is the file's.
        {"arithmetic, cut short", ClaimingSide("testimgari.jpg", 512, 700), 512, 512},
    };
    DecodedImage out; // one buffer for all, as a loader would reuse it
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MemoryRead read{&c.bytes};
        for (bool streamed : {false, true})
        {
            const bool ok =
                streamed ? DecodeJPEG(ReadMemory, &read, out) : DecodeJPEG(c.bytes.data(), c.bytes.size(), out);
            ASSERT_TRUE(ok) << "streamed " << streamed;
            ASSERT_EQ(out.width, c.side);
            ASSERT_EQ(out.height, c.side);
            const size_t stride = size_t{c.side} * 4;
            const std::vector<uint8_t> reference = ReferenceJpegRows(c.bytes, c.rowsWithData);
            ASSERT_EQ(reference.size(), stride * c.rowsWithData);
            EXPECT_TRUE(memcmp(out.pixels.data(), reference.data(), reference.size()) == 0) << "streamed " << streamed;
            EXPECT_TRUE(AllZero(out.pixels.data() + reference.size(), out.pixels.size() - reference.size()))
                << "streamed " << streamed;
            EXPECT_EQ(out.opaque, c.rowsWithData == c.side);
            EXPECT_EQ(std::min(out.rowsWithData, out.height), c.rowsWithData);
        }
    }
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});
}

// Found by fuzzing: a 695-byte PNG whose third text chunk claims 2 GB, which the library allocated
// before reading. Text chunks are skipped unread now, so the file is refused for what it is (its
// picture data never comes) without the allocation.
TEST(ImageDecodeFound, AHugeTextChunkIsSkippedUnread)
{
    std::vector<uint8_t> bytes = ReadFile(kCorpus / "found" / "image" / "chunk-length-2gb-oom.png");
    ASSERT_EQ(bytes.size(), 695u);
    DecodedImage picture;
    EXPECT_FALSE(DecodePNG(bytes.data(), bytes.size(), picture));
    EXPECT_TRUE(picture.pixels.empty());
}

// A JPEG that ends inside a segment whose length runs on past the end: the library skips the
// segment, and the streamed source must not go on asking the file for more (and warning) two
// bytes at a time for the rest of the 64 KiB the length claims. Both paths end the same way.
TEST(ImageDecodeStream, SkippingPastTheEndReadsTheFileOnce)
{
    std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xEF, 0xFF, 0xFF};
    bytes.resize(bytes.size() + 100, 0x55);
    struct Reader
    {
        const std::vector<uint8_t>* bytes;
        size_t at = 0;
        int calls = 0;
    } reader{&bytes};
    auto read = [](void* user, uint8_t* buffer, int length)
    {
        auto* r = static_cast<Reader*>(user);
        r->calls++;
        const size_t count = std::min(static_cast<size_t>(length), r->bytes->size() - r->at);
        memcpy(buffer, r->bytes->data() + r->at, count);
        r->at += count;
        return static_cast<int>(count);
    };
    DecodedImage streamed, memory;
    const bool fromStream = DecodeJPEG(read, &reader, streamed);
    const bool fromMemory = DecodeJPEG(bytes.data(), bytes.size(), memory);
    EXPECT_EQ(fromStream, fromMemory);
    EXPECT_FALSE(fromStream);   // nothing but the segment: no picture
    EXPECT_EQ(reader.calls, 2); // the bytes, then the end
}
