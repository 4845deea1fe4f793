// The bunnymark: N alpha-blended 32 x 32 bunnies bouncing around a fullscreen 1920 x 1080 virtual
// screen, drawn through the engine's sprites like a game would draw them, timed frame by frame.
//
// Usage: bunnymark N [timed-frames] [warm-up-frames]   (defaults 300 and 30)
// Run:   vblank_mode=0 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bunnymark 10000
//
// The scene is the one the reference bunnymarks draw: the same generator and seed give the same
// start positions and velocities (each axis uniform in -250..250 units per second), each frame
// steps 1/60 s, bunnies bounce off the screen edges and sit on whole units, nearest filtering,
// clear colour (245, 245, 245). Vertical sync is off and nothing holds the frame rate. A frame's
// time is the interval between successive returns from the present.
//
// Prints one line:
//   RESULT peer=brightloom N=<n> frames=<f> median_ms=<m> p90_ms=<p> mean_ms=<a> draw_calls=<d>
//          surface=<plain|4-sample>
// The surface is what the window got: a software rasteriser gets a plain one unless
// BRIGHTLOOM_MSAA=4 asks for 4 samples.
// Under valgrind --tool=callgrind --instr-atstart=no only the timed frames are instrumented.
#include "common/source/core/frame_cycle.h"
#include "common/source/core/shell.h"
#include "common/source/sprites/sprite_manager.h"
#include "renderer/renderer.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__has_include)
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BUNNYMARK_CALLGRIND 1
#endif
#endif
#ifndef BUNNYMARK_CALLGRIND
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS
#define CALLGRIND_ZERO_STATS
#endif

using Orv::Engine;

namespace
{

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kBunnySize = 32;
constexpr float kStep = 1.0f / 60.0f;

struct Bunny
{
    float x, y, vx, vy;
    uint32_t sprite;
};

struct Run
{
    int count = 10000;
    int frames = 300;
    int warmUp = 30;
    std::vector<Bunny> bunnies;
    std::vector<double> frameMs;
    int frame = 0;
    std::chrono::steady_clock::time_point previous;
    int drawCalls = 0;
} g_Run;

// xorshift32 with the references' seed, so every peer starts from the same scene.
uint32_t g_iRandom = 0x12345678u;
float RandomBetween(float low, float high)
{
    uint32_t x = g_iRandom;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    g_iRandom = x;
    return low + (high - low) * static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void Begin()
{
    Engine::SetVirtualResolution(kScreenWidth, kScreenHeight);
    Engine::SetWindowSize(kScreenWidth, kScreenHeight, 1);
    Engine::SetSyncRate(0, 0);
    Engine::SetClearColor(245, 245, 245);
    Engine::SetDefaultMagFilter(0);
    Engine::SetDefaultMinFilter(0);
    uint32_t image = Engine::LoadImage("raw:" BRIGHTLOOM_BUNNY_PNG);

    g_Run.bunnies.resize(static_cast<size_t>(g_Run.count));
    for (Bunny& bunny : g_Run.bunnies)
    {
        bunny.x = RandomBetween(0, static_cast<float>(kScreenWidth - kBunnySize));
        bunny.y = RandomBetween(0, static_cast<float>(kScreenHeight - kBunnySize));
        bunny.vx = RandomBetween(-250, 250);
        bunny.vy = RandomBetween(-250, 250);
        bunny.sprite = Engine::CreateSprite(image);
    }
    g_Run.frameMs.reserve(static_cast<size_t>(g_Run.frames));
    g_Run.previous = std::chrono::steady_clock::now();
}

void MoveBunnies()
{
    const float maxX = static_cast<float>(kScreenWidth - kBunnySize);
    const float maxY = static_cast<float>(kScreenHeight - kBunnySize);
    for (Bunny& b : g_Run.bunnies)
    {
        b.x += b.vx * kStep;
        b.y += b.vy * kStep;
        if (b.x < 0)
        {
            b.x = 0;
            b.vx = -b.vx;
        }
        else if (b.x > maxX)
        {
            b.x = maxX;
            b.vx = -b.vx;
        }
        if (b.y < 0)
        {
            b.y = 0;
            b.vy = -b.vy;
        }
        else if (b.y > maxY)
        {
            b.y = maxY;
            b.vy = -b.vy;
        }
        Engine::SetSpritePosition(b.sprite, static_cast<float>(static_cast<int>(b.x)),
                                  static_cast<float>(static_cast<int>(b.y)));
    }
}

int Loop()
{
    MoveBunnies();
    Engine::Sync();
    auto now = std::chrono::steady_clock::now();
    int timed = g_Run.frame - g_Run.warmUp;
    if (timed >= 0) g_Run.frameMs.push_back(std::chrono::duration<double, std::milli>(now - g_Run.previous).count());
    g_Run.previous = now;
    g_Run.frame++;
    g_Run.drawCalls =
        Orv::GetSpriteManager().GetBatchCount() + static_cast<int>(Orv::GetSpriteDrawCounters().singleDraws);
    if (g_Run.frame == g_Run.warmUp)
    {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
    }
    if (g_Run.frame == g_Run.warmUp + g_Run.frames)
    {
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS;
        return 1;
    }
    return 0;
}

// Nearest rank, as the references count it.
double Percentile(const std::vector<double>& sorted, double percent)
{
    int n = static_cast<int>(sorted.size());
    int rank = static_cast<int>(percent / 100.0 * n + 0.999999);
    rank = std::clamp(rank, 1, n);
    return sorted[static_cast<size_t>(rank - 1)];
}

void End()
{
    std::vector<double> times = g_Run.frameMs;
    if (times.empty()) return;
    double sum = 0;
    for (double t : times) sum += t;
    std::sort(times.begin(), times.end());
    size_t n = times.size();
    double median = (n % 2) ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
    const Orv::Renderer* renderer = Orv::GetRenderer();
    const bool sampled = renderer && renderer->GetCapabilities().surfaceSamples > 0;
    printf("RESULT peer=brightloom N=%d frames=%zu median_ms=%.3f p90_ms=%.3f mean_ms=%.3f draw_calls=%d surface=%s\n",
           g_Run.count, n, median, Percentile(times, 90.0), sum / static_cast<double>(n), g_Run.drawCalls,
           sampled ? "4-sample" : "plain");
    fflush(stdout);
}

int Argument(int argc, char** argv, int index, int fallback) { return argc > index ? atoi(argv[index]) : fallback; }

} // namespace

int main(int argc, char** argv)
{
    g_Run.count = Argument(argc, argv, 1, 10000);
    g_Run.frames = Argument(argc, argv, 2, 300);
    g_Run.warmUp = Argument(argc, argv, 3, 30);
    if (g_Run.count < 1 || g_Run.frames < 1 || g_Run.warmUp < 1)
    {
        fprintf(stderr, "usage: %s N [timed-frames>=1] [warm-up-frames>=1]\n", argv[0]);
        return 2;
    }
    Orv::AppEntryPoints app;
    app.begin = &Begin;
    app.loop = &Loop;
    app.end = &End;
    return Orv::RunApplication(app);
}
