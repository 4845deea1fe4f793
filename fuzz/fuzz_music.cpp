// The streamed OGG music loader on any bytes: a track loads, plays with a loop window, and
// streams and seeks while the output is pulled. One processor, so the streaming happens on the
// fuzzer's thread, not on the streaming thread.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orv::Fuzz::StartEngine("fuzz_music", Orv::Fuzz::Start::NoRenderer, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Orv::Testing::RunMusicInput(data, size);
    Orv::Fuzz::EndRun();
    return 0;
}
