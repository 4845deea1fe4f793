// Holds SetSyncRate(60, 0) with the real clock for 2 seconds and prints the rate achieved.
// Usage: sync_rate_check [fps] [seconds]
#include <brightloom/engine.h>

#include <cstdio>
#include <cstdlib>

using Orv::Engine;

int main(int argc, char** argv)
{
    float fps = argc > 1 ? static_cast<float>(atof(argv[1])) : 60.0f;
    float seconds = argc > 2 ? static_cast<float>(atof(argv[2])) : 2.0f;
    Engine::InitGraphics(nullptr, 3, 0);
    Engine::SetSyncRate(fps, 0);
    Engine::Sync(); // the first frame starts the measurement
    float start = Engine::Timer();
    int frames = 0;
    while (Engine::Timer() - start < seconds)
    {
        Engine::Sync();
        frames++;
    }
    float elapsed = Engine::Timer() - start;
    float achieved = static_cast<float>(frames) / elapsed;
    float error = 100.0f * (achieved - fps) / fps;
    printf("RESULT target_fps=%.2f frames=%d seconds=%.4f achieved_fps=%.3f error_percent=%.3f smoothed_fps=%.3f\n",
           fps, frames, elapsed, achieved, error, Engine::GetScreenFPS());
    return 0;
}
