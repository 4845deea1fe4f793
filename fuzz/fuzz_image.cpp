// The image loader on any bytes: a cImage loads them from a file named after their signature
// (GIF, PNG, else JPEG); odd-sized inputs load resized, animated ones step through their frames.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orv::Fuzz::StartEngine("fuzz_image", Orv::Fuzz::Start::NullRenderer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // 256 x 256 holds every seed (the largest is 320 x 200); the decoders' own limits have their own tests.
    if (Orv::Testing::DeclaredPicturesWithin(data, size, 256 * 256)) Orv::Testing::RunImageInput(data, size);
    Orv::Fuzz::EndRun();
    return 0;
}
