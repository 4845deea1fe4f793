// Runs the real Gemrow App on the headless platform: a NullRenderer, the virtual clock and the
// headless audio, with pointer and key events sent as the window would send them, one App::Loop at
// a time. Shared by the scripted-play tests and the soak.
#pragma once

#include "common/source/core/shell.h"
#include "game/driver/gemrow_driver.h"
#include "game/gemrow_state.h"
#include "platform/headless/source/headless.h"
#include "tests/support/headless_engine.h"
#include <brightloom/app.h>
#include <brightloom/engine.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Gemrow::Testing
{

// Makes the pretend machine under `root` with the game's media beside the executable (less the
// files named in `missing`) and starts the engine as the game's entry point would; `machine`, when
// given, shapes the pretend machine (its desktop, its window) before the engine starts. False if
// the engine refused its renderer. App::Begin is left to the caller.
inline bool StartGame(const std::filesystem::path& root, const std::vector<std::string>& missing = {},
                      void (*machine)() = nullptr)
{
    Orv::Testing::StartHeadless(root, "gemrow");
    for (const auto& entry : std::filesystem::directory_iterator(GEMROW_MEDIA_DIR))
        std::filesystem::copy_file(entry.path(), root / "bin" / entry.path().filename());
    for (const std::string& name : missing) std::filesystem::remove(root / "bin" / name);
    if (machine) machine();
    return Orv::Testing::StartOnNullRenderer(1920, 1080) != nullptr;
}

inline void StopGame(const std::filesystem::path& root) { Orv::Testing::StopHeadless(root); }

// Run after every frame the driver steps, when set: a long run samples and pulls the audio there.
inline void (*afterFrame)() = nullptr;

inline int Frame()
{
    const int result = App::Loop();
    if (afterFrame) afterFrame();
    return result;
}

inline void Send(const Orv::Platform::Event& event) { Orv::HandleWindowEvent(event); }
using Driver::Button;
using Driver::MoveTo;

// A press and a release at a virtual point. The pointer's edges are taken at the end of a frame, so
// the game sees each one in the frame after it arrives: three frames in all.
inline void Click(float x, float y)
{
    MoveTo(x, y);
    Button(true);
    Frame();
    Button(false);
    Frame();
    Frame();
}

inline void ClickSprite(uint32_t sprite)
{
    Click(Orv::Engine::GetSpriteXByOffset(sprite), Orv::Engine::GetSpriteYByOffset(sprite));
}

// No block falls faster than the game's limit for taking a release, and there is a board at all.
inline bool Settled() { return Driver::BlocksResting(); }

} // namespace Gemrow::Testing
