// The WAV chunk walk on any bytes, through LoadSound; a sound that loads is played for a moment,
// so the mixer meets every format the walk lets through.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orv::Fuzz::StartEngine("fuzz_wav", Orv::Fuzz::Start::NoRenderer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Orv::Testing::RunWavInput(data, size);
    Orv::Fuzz::EndRun();
    return 0;
}
