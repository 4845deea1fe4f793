// Loading a 1920 x 1080 picture through the engine against a bare library decode of the same
// file, for PNG and for JPEG. The two run in turn, round after round, so a machine whose speed
// drifts slows both alike; prints the median of each and their ratio, so what the engine adds
// (file lookup, RGBA expansion, alpha mask, upload to a NullRenderer) reads as one number.
// Also counts the allocations of picture size one load makes (at most one is the aim), times a
// GIF whose huge screen holds only eight 1 x 1 frames, with its animation stepped (frames left in
// place, then frames that put back what was under them), and a JPEG of a few hundred bytes whose
// header claims 11585 x 11585 pixels against the bare decode of the same file.
//
// Usage: image_load_bench [rounds] [nogif]   (default 20 rounds; nogif leaves out the GIF timings)
#include "common/source/images/decode/image_decode.h"
#include "common/source/images/image.h"
#include "tests/support/gif_fixtures.h"
#include "tests/support/headless_engine.h"
#include "tests/support/jpeg_fixtures.h"
#include <brightloom/engine.h>

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

// Every allocation through operator new in this program is seen here, so a load's buffers of
// picture size can be counted. Zero-cost apart from one comparison.
namespace
{
std::atomic<size_t> g_LargeBytes{~size_t{0}};
std::atomic<int> g_LargeAllocations{0};
} // namespace

void* operator new(size_t size)
{
    if (size >= g_LargeBytes.load(std::memory_order_relaxed)) g_LargeAllocations++;
    if (void* memory = malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { free(memory); }
void operator delete(void* memory, size_t) noexcept { free(memory); }

namespace
{

namespace fs = std::filesystem;
constexpr uint32_t kWidth = 1920, kHeight = 1080;

// A photograph-like picture: smooth gradients with noise, so both codecs have real work.
std::vector<uint8_t> MakePicture()
{
    std::vector<uint8_t> pixels(size_t{kWidth} * kHeight * 4);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
        {
            seed = seed * 214013u + 2531011u;
            int noise = static_cast<int>((seed >> 16) & 15) - 8;
            uint8_t* p = pixels.data() + (size_t{y} * kWidth + x) * 4;
            p[0] = static_cast<uint8_t>(std::clamp(static_cast<int>(x * 255 / kWidth) + noise, 0, 255));
            p[1] = static_cast<uint8_t>(std::clamp(static_cast<int>(y * 255 / kHeight) + noise, 0, 255));
            p[2] =
                static_cast<uint8_t>(std::clamp(static_cast<int>((x + y) * 255 / (kWidth + kHeight)) - noise, 0, 255));
            p[3] = 255;
        }
    return pixels;
}

void Write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// libpng reading the file row by row into a new RGB buffer, nothing else.
size_t BarePng(const char* path)
{
    std::vector<uint8_t> out;
    FILE* file = fopen(path, "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const uint32_t height = png_get_image_height(png, info);
    out.resize(rowBytes * height);
    for (uint32_t y = 0; y < height; y++) png_read_row(png, out.data() + y * rowBytes, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    return out.size();
}

// libjpeg from a stdio source into a new buffer of RGB scanlines.
size_t BareJpeg(const char* path)
{
    std::vector<uint8_t> out;
    FILE* file = fopen(path, "rb");
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    error.output_message = [](j_common_ptr) {}; // a file cut short warns once per decode
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    const size_t rowBytes = size_t{info.output_width} * static_cast<size_t>(info.output_components);
    out.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = out.data() + info.output_scanline * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    fclose(file);
    return out.size();
}

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Work> double Time(Work work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return Seconds(start);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// LoadImage of the file, counting the allocations of picture size it makes, then DeleteImage.
int LoadCounting(const char* name)
{
    g_LargeAllocations = 0;
    g_LargeBytes = size_t{kWidth} * kHeight; // a quarter of the RGBA picture: anything of its scale
    uint32_t id = Orv::Engine::LoadImage(name);
    g_LargeBytes = ~size_t{0};
    Orv::Engine::DeleteImage(id);
    return g_LargeAllocations;
}

// LoadImage of a GIF of eight 1 x 1 frames on a square screen, then eight steps of its animation.
void TimeSparseGif(const fs::path& root, uint32_t side, uint8_t disposal = 1)
{
    const std::vector<uint8_t> gif = Orv::Testing::SparseFramesGif(side, disposal);
    Write(root / "bin" / "sparse.gif", gif);
    uint32_t id = 0;
    const double load = Time([&] { id = Orv::Engine::LoadImage("sparse.gif"); });
    Orv::cImage* image = Orv::FindImage(id);
    const size_t frames = image ? image->GetFrameCount() : 0;
    // The first step only notes the time; each later one is past the 0.1-second delay.
    double now = 1.0;
    Orv::StepAnimatedImages(now);
    const double steps = Time(
        [&]
        {
            for (int i = 0; i < 8; i++) Orv::StepAnimatedImages(now += 0.2);
        });
    printf("GIF   %zu bytes, %u x %u screen, eight 1 x 1 frames, disposal %d: LoadImage %.2f ms (%d x %d, %zu "
           "frames), 8 animation steps %.2f ms\n",
           gif.size(), side, side, disposal, load * 1000, image ? image->GetWidth() : 0, image ? image->GetHeight() : 0,
           frames, steps * 1000);
    Orv::Engine::DeleteImage(id);
}

// LoadImage of a JPEG cut short whose header claims 11585 x 11585 pixels, and the bare decode
// of the same file (which makes up every row it has no data for), in turn.
void TimeHugeClaimingJpeg(const fs::path& root, const std::vector<uint8_t>& jpeg, int rounds)
{
    // 300 bytes of scan data: the first few blocks of the first row.
    const std::vector<uint8_t> bytes =
        Orv::Testing::JpegClaimingSide(jpeg, 11585, Orv::Testing::JpegScanDataStart(jpeg) + 300);
    Write(root / "bin" / "claims_huge.jpg", bytes);
    const std::string path = (root / "bin" / "claims_huge.jpg").string();
    std::vector<double> bare, engine;
    int width = 0, height = 0;
    for (int round = 0; round < rounds; round++)
    {
        bare.push_back(Time([&] { BareJpeg(path.c_str()); }));
        engine.push_back(Time(
            [&]
            {
                uint32_t id = Orv::Engine::LoadImage("claims_huge.jpg");
                width = static_cast<int>(Orv::Engine::GetImageWidth(id));
                height = static_cast<int>(Orv::Engine::GetImageHeight(id));
                Orv::Engine::DeleteImage(id);
            }));
    }
    const double bareMedian = Median(bare), engineMedian = Median(engine);
    printf("JPEG  %zu bytes claiming 11585 x 11585, %d rounds in turn; medians: bare decode %.2f ms  LoadImage %.2f "
           "ms (%d x %d)  ratio %.2f\n",
           bytes.size(), rounds, bareMedian * 1000, engineMedian * 1000, width, height, engineMedian / bareMedian);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const fs::path root = fs::temp_directory_path() / "brightloom_image_load_bench";
    Orv::Testing::StartHeadless(root, "image_load_bench");
    // With the OpenGL 2 capabilities it starts with, pictures of any size upload without padding.
    Orv::Testing::StartOnNullRenderer();

    const std::vector<uint8_t> picture = MakePicture();
    std::vector<uint8_t> bytes;
    Orv::EncodePNG(picture.data(), kWidth, kHeight, bytes);
    Write(root / "bin" / "picture.png", bytes);
    Orv::EncodeJPEG(picture.data(), kWidth, kHeight, 90, bytes);
    Write(root / "bin" / "picture.jpg", bytes);

    struct Format
    {
        const char* label;
        const char* name;
        bool png;
        std::vector<double> bare, engine;
        int firstAllocations = 0, mostAllocations = 0;
    };
    Format formats[] = {{"PNG ", "picture.png", true, {}, {}}, {"JPEG", "picture.jpg", false, {}, {}}};
    size_t decoded = 0;
    // The first load of each, before any buffer could be reused, is counted apart.
    for (Format& format : formats) format.firstAllocations = LoadCounting(format.name);
    for (int round = 0; round < rounds; round++)
        for (Format& format : formats)
        {
            const std::string path = (root / "bin" / format.name).string();
            format.bare.push_back(
                Time([&] { decoded += format.png ? BarePng(path.c_str()) : BareJpeg(path.c_str()); }));
            int allocations = 0;
            format.engine.push_back(Time([&] { allocations = LoadCounting(format.name); }));
            format.mostAllocations = std::max(format.mostAllocations, allocations);
        }

    printf("1920 x 1080, %d rounds each, bare decode and LoadImage in turn; medians\n", rounds);
    bool withinOne = true;
    for (const Format& format : formats)
    {
        const double bare = Median(format.bare), engine = Median(format.engine);
        printf("%s  bare decode %7.2f ms  LoadImage %7.2f ms  ratio %.2f  allocations of picture size per load: "
               "first %d, later at most %d\n",
               format.label, bare * 1000, engine * 1000, engine / bare, format.firstAllocations,
               format.mostAllocations);
        withinOne = withinOne && format.firstAllocations <= 1 && format.mostAllocations <= 1;
    }
    // The largest screen the limits allow, then one beyond them.
    if (argc <= 2 || std::string(argv[2]) != "nogif")
    {
        TimeSparseGif(root, 4096);
        TimeSparseGif(root, 4096, 3);
        TimeSparseGif(root, 8192);
    }
    // Each bare decode makes a picture of 400 MB, so fewer rounds.
    Orv::EncodeJPEG(picture.data(), kWidth, kHeight, 90, bytes);
    TimeHugeClaimingJpeg(root, bytes, std::min(rounds, 7));

    if (decoded == 0) printf("nothing was decoded\n");
    Orv::Testing::StopHeadless(root);
    if (!withinOne) printf("FAIL: a load made more than one allocation of picture size\n");
    return withinOne ? 0 : 1;
}
