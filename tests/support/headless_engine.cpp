#include "headless_engine.h"

#include "common/source/core/frame_cycle.h"
#include "platform/headless/source/headless.h"
#include "renderer/null/null_renderer.h"
#include <brightloom/engine.h>

namespace Orv::Testing
{

void StartHeadless(const std::filesystem::path& root, const std::string& exeName)
{
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "bin");
    Headless::Reset();
    Headless::SetRootFolder(root.string(), exeName);
    ResetEngineState();
}

NullRenderer* StartOnNullRenderer(uint32_t width, uint32_t height)
{
    auto* renderer = new NullRenderer(width, height);
    Engine::InitGraphicsOn(renderer);
    return GetRenderer() == renderer ? renderer : nullptr;
}

void StopHeadless(const std::filesystem::path& root)
{
    ResetEngineState();
    // Steps out of root first, as the working folder may lie inside it.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(root);
}

} // namespace Orv::Testing
