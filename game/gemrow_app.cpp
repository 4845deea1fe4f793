// Gemrow: for now it only starts the engine and runs frames until Escape is held or the window
// is closed.
#include "common/source/app.h"
#include "common/source/engine.h"

#include <cstdlib>

using Orv::Engine;

namespace
{
constexpr uint32_t kKeyEscape = 27;
}

void App::Begin() { Engine::SetSyncRate(60, 0); }

int App::Loop()
{
    Engine::Sync();
    return Engine::GetRawKeyState(kKeyEscape) ? 1 : 0;
}

void App::End() { exit(0); }
