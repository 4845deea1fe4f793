// The saved window position ("/window_position.dat" in the write folder) on any bytes: the main
// window is created from it, then its place is saved again as the engine does on the way out.
// Bytes 16 to 31 also choose the displays' union the saved rectangle is brought back into.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orv::Fuzz::StartEngine("fuzz_window_position", Orv::Fuzz::Start::NoRenderer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Orv::Testing::RunWindowPositionInput(data, size);
    Orv::Fuzz::EndRun();
    return 0;
}
