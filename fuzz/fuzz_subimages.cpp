// A picture's " subimages.txt" on any bytes: read as the picture loads, its rectangles cut out
// as images of their own.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orv::Fuzz::StartEngine("fuzz_subimages", Orv::Fuzz::Start::NullRenderer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Orv::Testing::RunSideFileInput("sheet subimages.txt", data, size);
    Orv::Fuzz::EndRun();
    return 0;
}
