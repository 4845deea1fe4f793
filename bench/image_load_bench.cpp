// Loading a 1920 x 1080 picture through the engine against a bare library decode of the same
// file, for PNG and for JPEG. Prints the time of each and their ratio, so what the engine adds
// (file lookup, RGBA expansion, alpha mask, upload to a NullRenderer) reads as one number.
//
// Usage: image_load_bench [rounds]   (default 20)
#include "common/source/engine.h"
#include "common/source/images/decode/image_decode.h"
#include "tests/support/headless_engine.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

template <typename Work> double Seconds(int rounds, Work work)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; i++) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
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

    size_t decoded = 0;
    printf("1920 x 1080, %d rounds each\n", rounds);
    for (const char* name : {"picture.png", "picture.jpg"})
    {
        const std::string path = (root / "bin" / name).string();
        const bool isPng = std::string(name).ends_with(".png");
        const double bare = Seconds(rounds, [&] { decoded += isPng ? BarePng(path.c_str()) : BareJpeg(path.c_str()); });
        const double engine = Seconds(rounds, [&] { Orv::Engine::DeleteImage(Orv::Engine::LoadImage(name)); });
        printf("%s  bare decode %7.2f ms  LoadImage %7.2f ms  ratio %.2f\n", isPng ? "PNG " : "JPEG", bare * 1000,
               engine * 1000, engine / bare);
    }

    if (decoded == 0) printf("nothing was decoded\n");
    Orv::Testing::StopHeadless(root);
    return 0;
}
