// Particle emitters and sprite tweens per frame on the NullRenderer.
//
//   particles_bench [frames] [runs]
//
// Scene 1: 100 emitters of 1,000 living particles each (500 a second, 2-second life, spin,
// three colour keys and two scale keys, as the game's bursts have), advanced and drawn each
// frame. Scene 2: the same number of sprites through the sprite path (update, sort, batch,
// vertices), for the cost of a particle against that of a sprite. Scene 3: 10,000 sprite tweens
// running on 10,000 sprites, advanced by UpdateAllTweens.
//
// Each figure is the median over the runs of the mean frame time of a run. Instructions per
// particle are counted by the processor's counter where the kernel allows it, and allocations
// by the global operator new, so a frame that allocates once the pools have grown shows. Where
// the kernel offers no counter, `valgrind --tool=callgrind --instr-atstart=no` instruments only
// the emitters' own frames: their total divided by frames x runs x particles is the figure.
#include "common/source/particles/particle_emitter.h"
#include "common/source/sprites/sprite_manager.h"
#include "tests/support/headless_engine.h"
#include <brightloom/engine.h>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

namespace
{
std::atomic<uint64_t> g_Allocations{0};
}

void* operator new(size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace
{

using Orv::Engine;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kEmitters = 100;
constexpr int kParticlesEach = 1000;

// The user-space instruction counter of this thread, or -1 where the kernel does not offer it.
class InstructionCounter
{
public:
    InstructionCounter()
    {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        m_iFd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter()
    {
        if (m_iFd >= 0) close(m_iFd);
    }
    bool Available() const { return m_iFd >= 0; }
    void Start()
    {
        if (m_iFd < 0) return;
        ioctl(m_iFd, PERF_EVENT_IOC_RESET, 0);
        ioctl(m_iFd, PERF_EVENT_IOC_ENABLE, 0);
    }
    long long Stop()
    {
        if (m_iFd < 0) return -1;
        ioctl(m_iFd, PERF_EVENT_IOC_DISABLE, 0);
        long long count = 0;
        if (read(m_iFd, &count, sizeof(count)) != static_cast<ssize_t>(sizeof(count))) return -1;
        return count;
    }

private:
    int m_iFd = -1;
};

double Seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Start()
{
    Orv::Testing::StartHeadless(std::filesystem::temp_directory_path() / "brightloom_particles_bench",
                                "particles_bench");
    Orv::Testing::StartOnNullRenderer(1920, 1080);
    Engine::SetVirtualResolution(1920, 1080);
}

void Stop() { Orv::Testing::StopHeadless(std::filesystem::temp_directory_path() / "brightloom_particles_bench"); }

std::vector<uint32_t> MakeEmitters()
{
    uint32_t image = Engine::LoadImage("Button.png");
    std::vector<uint32_t> emitters;
    for (int i = 0; i < kEmitters; i++)
    {
        uint32_t id =
            Engine::CreateParticles(100 + static_cast<float>(i % 10) * 170, 100 + static_cast<float>(i / 10) * 90);
        Engine::SetParticlesImage(id, image);
        Engine::SetParticlesSize(id, 12);
        Engine::SetParticlesFrequency(id, 500);
        Engine::SetParticlesLife(id, 2);
        Engine::SetParticlesAngle(id, 360);
        Engine::SetParticlesDirection(id, 0, -20);
        Engine::SetParticlesRotationRange(id, -180, 180);
        Engine::SetParticlesVelocityRange(id, 1, 2);
        Engine::AddParticlesColorKeyFrame(id, 0, 255, 80, 80, 255);
        Engine::AddParticlesColorKeyFrame(id, 1, 255, 80, 80, 30);
        Engine::AddParticlesColorKeyFrame(id, 2, 255, 255, 255, 0);
        Engine::AddParticlesScaleKeyFrame(id, 0, 0.2f);
        Engine::AddParticlesScaleKeyFrame(id, 2, 1.5f);
        emitters.push_back(id);
    }
    // Past one life, so every emitter holds its full thousand and every buffer has grown.
    for (int frame = 0; frame < 150; frame++)
    {
        Engine::Update(kStep);
        Engine::Render();
    }
    return emitters;
}

struct Figures
{
    double frameMs = 0;
    double allocationsPerFrame = 0;
    long long instructions = -1; // of the measured run, -1 when not counted
};

// One run of `frames` frames of the given work; the mean frame time in milliseconds.
template <typename Work> Figures Run(int frames, InstructionCounter& counter, Work work)
{
    Figures figures;
    uint64_t allocations = g_Allocations.load();
    counter.Start();
    double start = Seconds();
    for (int frame = 0; frame < frames; frame++) work();
    double elapsed = Seconds() - start;
    figures.instructions = counter.Stop();
    figures.frameMs = elapsed * 1000.0 / frames;
    figures.allocationsPerFrame = static_cast<double>(g_Allocations.load() - allocations) / frames;
    return figures;
}

template <typename Work> Figures Median(int frames, int runs, InstructionCounter& counter, Work work)
{
    std::vector<double> times, allocations, instructions;
    for (int run = 0; run < runs; run++)
    {
        Figures figures = Run(frames, counter, work);
        times.push_back(figures.frameMs);
        allocations.push_back(figures.allocationsPerFrame);
        instructions.push_back(static_cast<double>(figures.instructions));
    }
    Figures result;
    result.frameMs = Median(times);
    result.allocationsPerFrame = *std::max_element(allocations.begin(), allocations.end());
    result.instructions = static_cast<long long>(Median(instructions));
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    InstructionCounter counter;

    Start();
    std::vector<uint32_t> emitters = MakeEmitters();
    int live = 0;
    for (uint32_t id : emitters)
    {
        const Orv::cParticleEmitter& emitter = *Orv::FindParticleEmitter(id);
        for (uint32_t i = 0; i < emitter.GetPoolSize(); i++) live += emitter.GetParticle(i).alive;
    }
    // Update and vertex building alone: the emitters' own work, with the null back end's copy.
    CALLGRIND_START_INSTRUMENTATION;
    Figures own = Median(frames, runs, counter,
                         [&]
                         {
                             Orv::UpdateParticleEmitters(kStep);
                             for (uint32_t id : emitters) Orv::FindParticleEmitter(id)->Draw();
                         });
    CALLGRIND_STOP_INSTRUMENTATION;
    // The whole frame: the engine's update and render.
    Figures frame = Median(frames, runs, counter,
                           []
                           {
                               Engine::Update(kStep);
                               Engine::Render();
                           });
    Stop();

    Start();
    int spriteCount = kEmitters * kParticlesEach;
    uint32_t image = Engine::LoadImage("Button.png");
    std::vector<uint32_t> sprites;
    for (int i = 0; i < spriteCount; i++)
    {
        uint32_t id = Engine::CreateSprite(image);
        Engine::SetSpriteSize(id, 12, 12);
        Engine::SetSpritePosition(id, static_cast<float>(i % 1900), static_cast<float>((i / 1900) * 20 % 1060));
        Engine::SetSpriteColorAlpha(id, 200);
        Engine::SetSpriteAngle(id, static_cast<float>(i % 360));
        sprites.push_back(id);
    }
    for (int i = 0; i < 5; i++) Engine::Render();
    int moved = 0;
    Figures spriteFrame =
        Median(frames, runs, counter,
               [&]
               {
                   // The same work a particle gets: a new position, angle and colour each frame.
                   moved++;
                   for (size_t i = 0; i < sprites.size(); i++)
                   {
                       uint32_t id = sprites[i];
                       Engine::SetSpritePosition(id, static_cast<float>((static_cast<int>(i) + moved) % 1900),
                                                 static_cast<float>((static_cast<int>(i) / 1900) * 20 % 1060));
                       Engine::SetSpriteAngle(id, static_cast<float>((static_cast<int>(i) + moved) % 360));
                       Engine::SetSpriteColorAlpha(id, 100 + moved % 100);
                   }
                   Engine::Update(kStep);
                   Engine::Render();
               });
    Stop();

    Start();
    constexpr int kTweens = 10000;
    std::vector<uint32_t> tweened;
    for (int i = 0; i < kTweens; i++)
    {
        uint32_t sprite = Engine::CreateSprite(0);
        uint32_t tween = Engine::CreateTweenSprite(1000);
        Engine::SetTweenSpriteX(tween, 0, 1900, Engine::TweenEaseOutQuad());
        Engine::SetTweenSpriteY(tween, 0, 1000, Engine::TweenSmoothStep());
        Engine::SetTweenSpriteAlpha(tween, 255, 0, Engine::TweenLinear());
        Engine::PlayTweenSprite(tween, sprite, 0);
        tweened.push_back(sprite);
    }
    Figures tweens = Median(frames, runs, counter, [] { Engine::UpdateAllTweens(kStep); });
    Stop();

    double particles = static_cast<double>(live);
    std::printf("emitters %d, living particles %d, %d frames x %d runs, medians\n", kEmitters, live, frames, runs);
    std::printf("particles update + vertices: %.3f ms/frame, %.2f ns/particle, %.2f allocations/frame\n", own.frameMs,
                own.frameMs * 1e6 / particles, own.allocationsPerFrame);
    if (own.instructions >= 0)
        std::printf("particles update + vertices: %.1f instructions/particle/frame\n",
                    static_cast<double>(own.instructions) / frames / particles);
    else
        std::printf("particles update + vertices: instructions not counted (no hardware counter here)\n");
    std::printf("whole frame with emitters: %.3f ms/frame, %.2f allocations/frame\n", frame.frameMs,
                frame.allocationsPerFrame);
    std::printf("sprite path, %d sprites: %.3f ms/frame, %.2f ns/sprite\n", spriteCount, spriteFrame.frameMs,
                spriteFrame.frameMs * 1e6 / spriteCount);
    std::printf("RATIO particle/sprite per item per frame: %.3f\n",
                (own.frameMs / particles) / (spriteFrame.frameMs / spriteCount));
    std::printf("tweens, %d running sprite tweens: %.3f ms/frame, %.1f ns/tween, %.2f allocations/frame\n", kTweens,
                tweens.frameMs, tweens.frameMs * 1e6 / kTweens, tweens.allocationsPerFrame);
    return 0;
}
