// The smallest Brightloom program: a window, a square that follows the pointer and a printed
// line. Escape or closing the window ends it.
#include <brightloom/app.h>
#include <brightloom/engine.h>

#include <cstdlib>

using Orv::Engine;

namespace
{
constexpr uint32_t kKeyEscape = 27;
uint32_t g_iSquare = 0;
} // namespace

void App::Begin()
{
    Engine::SetWindowTitle("Brightloom minimal");
    Engine::SetVirtualResolution(640, 360);
    Engine::SetClearColor(24, 28, 40);
    Engine::SetSyncRate(60, 0);

    g_iSquare = Engine::CreateSprite(0); // no image: a plain white square
    Engine::SetSpriteSize(g_iSquare, 24, 24);
    Engine::SetSpriteOffset(g_iSquare, 12, 12);
    Engine::SetSpriteColor(g_iSquare, 255, 190, 60, 255);
}

int App::Loop()
{
    Engine::SetSpritePositionByOffset(g_iSquare, Engine::GetPointerX(), Engine::GetPointerY());
    Engine::Print("Escape quits");
    Engine::Sync();
    return Engine::GetRawKeyState(kKeyEscape) ? 1 : 0;
}

void App::End() { exit(0); }
