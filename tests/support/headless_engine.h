// The engine started headless, for tests and benchmarks: a pretend machine under a folder of its
// own, the engine on a NullRenderer, and everything put back afterwards so the next start finds
// the engine as a fresh process would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Orv
{
class NullRenderer;
}

namespace Orv::Testing
{

// Empties `root` and makes its bin/ folder, resets the headless platform and roots it there (the
// executable is <root>/bin/<exeName>), and returns the engine to its state before InitGraphics.
void StartHeadless(const std::filesystem::path& root, const std::string& exeName);

// Starts the engine on a NullRenderer of the given device size; the engine owns it. Null if the
// engine refused it.
NullRenderer* StartOnNullRenderer(uint32_t width = 1024, uint32_t height = 768);

// Returns the engine to its state before InitGraphics and removes `root`, leaving it first if it
// is the working folder.
void StopHeadless(const std::filesystem::path& root);

} // namespace Orv::Testing
