// The engine as every fuzzer drives it: started headless once per process under a folder of its
// own in a scratch folder, errors reported and the run continued (error mode 1). The runs
// themselves are in tests/support/fuzz_inputs.h, shared with the unit test that replays old
// findings.
//
// The headless platform records what the engine reports instead of printing it; each run drops
// the record so memory stays flat over millions of runs. Set BRIGHTLOOM_ECHO=1 to see it.
#pragma once

#include "platform/headless/source/headless.h"
#include "tests/support/fuzz_inputs.h"
#include "tests/support/headless_engine.h"
#include <brightloom/engine.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace Orv::Fuzz
{

inline std::filesystem::path& Root()
{
    static std::filesystem::path root;
    return root;
}

inline void RemoveRoot() { Testing::StopHeadless(Root()); }

enum class Start
{
    NoRenderer,   // render mode 3: files, sounds and music work, nothing is drawn
    NullRenderer, // images and texts need a back end to upload to
};

// Every run writes and rewrites a file: in memory (/dev/shm) when the machine has it, since on a
// disk each rewrite waits for the file system and the fuzzer would mostly wait.
inline std::filesystem::path ScratchFolder()
{
    if (const char* folder = getenv("BRIGHTLOOM_FUZZ_TMP")) return folder;
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// Starts the engine once for the whole run; the folder goes when the process exits normally.
inline void StartEngine(const char* target, Start start, uint32_t processors = 2)
{
    Root() = ScratchFolder() / ("brightloom_fuzz_" + std::string(target) + "_" + std::to_string(getpid()));
    Testing::StartHeadless(Root(), target);
    Headless::SetProcessorCount(processors);
    if (start == Start::NullRenderer)
        Testing::StartOnNullRenderer();
    else
        Engine::InitGraphics(nullptr, 3, 0);
    Engine::SetErrorMode(1);
    Headless::ClearDebugOutput();
    atexit(&RemoveRoot);
}

// Forgets what this run reported, so the record does not grow across runs.
inline void EndRun()
{
    Headless::ClearDebugOutput();
    Engine::GetErrorOccurred();
}

} // namespace Orv::Fuzz
