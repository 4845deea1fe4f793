// Gemrow: for now it only starts the engine and runs a few frames.
#include "common/source/app.h"
#include "common/source/engine.h"

#include <cstdlib>

using Orv::Engine;

namespace
{
int g_iFrames = 0;
}

void App::Begin() { Engine::SetSyncRate(60, 0); }

int App::Loop()
{
    Engine::Sync();
    return ++g_iFrames >= 30 ? 1 : 0;
}

void App::End() { exit(0); }
