// Gemrow: for now it only sets up the screen and runs frames until Escape is held or the window
// is closed. The 1920 x 1080 screen in the 1024 x 768 window shows the letterbox bands.
#include "common/source/core/app.h"
#include "common/source/engine.h"

#include <cstdlib>

using Orv::Engine;

namespace
{
constexpr uint32_t kKeyEscape = 27;
}

void App::Begin()
{
    Engine::SetVirtualResolution(1920, 1080);
    Engine::SetWindowTitle("Orv Gemrow Game");
    Engine::SetClearColor(30, 60, 120);
    Engine::SetBorderColor(0, 0, 0); // the border followed the clear colour until now
    Engine::SetSyncRate(60, 0);
}

int App::Loop()
{
    Engine::Sync();
    return Engine::GetRawKeyState(kKeyEscape) ? 1 : 0;
}

void App::End() { exit(0); }
