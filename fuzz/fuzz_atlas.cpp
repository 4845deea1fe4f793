// A picture's ".atlas" on any bytes (read when the picture has no " subimages.txt"), its regions
// cut out as images of their own.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orv::Fuzz::StartEngine("fuzz_atlas", Orv::Fuzz::Start::NullRenderer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Orv::Testing::RunSideFileInput("sheet.atlas", data, size);
    Orv::Fuzz::EndRun();
    return 0;
}
