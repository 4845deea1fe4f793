// Gemrow's frames: the real game on a real window, played through a script that clears a group
// every second (bursts running, the board refilled up to 89 blocks, music playing), timed over 600
// frames at the game's own 60 frames a second.
//
// Usage: gemrow_frames [frames]   (default 600)
// Run:   xvfb-run -a -s "-screen 0 1920x1080x24" build/game/gemrow_frames   (beside the media)
//
// Prints:
// - the frame time, present to present, as p50, p99 and the longest;
// - the engine's CPU time per frame on the main thread: from the start of the game's frame up to
//   the present, so neither the frame-rate hold's sleep and spin nor the driver's work inside the
//   present is counted (on a software rasteriser that is the drawing itself);
// - every other thread's CPU time per frame, by name (the music stream, the audio device's
//   callback that runs the mixer, the rasteriser's threads).
// Without a sound card the game would run silent; SDL's disk audio driver, writing to /dev/null, is
// asked for unless SDL_AUDIODRIVER is set, so the mixer and the music stream work as they would with
// a card.
#include "common/source/core/frame_cycle.h"
#include "common/source/core/shell.h"
#include "game/driver/gemrow_driver.h"
#include "game/gemrow_state.h"
#include "renderer/renderer.h"
#include <brightloom/app.h>
#include <brightloom/engine.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Driver = Gemrow::Driver;
using Orv::Engine;

namespace
{

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Milliseconds of CPU each thread of the process has used, by thread name, from /proc.
std::map<std::string, double> ThreadTimes()
{
    std::map<std::string, double> times;
    const double msPerTick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream statFile(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        const std::string name = stat.substr(open + 1, close - open - 1) + " [" + task.path().filename().string() + "]";
        std::istringstream rest(stat.substr(close + 2));
        std::string field;
        double user = 0, system = 0;
        for (int index = 3; rest >> field; ++index)
        {
            if (index == 14) user = std::stod(field);
            if (index == 15)
            {
                system = std::stod(field);
                break;
            }
        }
        times[name] = (user + system) * msPerTick;
    }
    return times;
}

enum class Step
{
    DismissTitle,
    Fill,
    Select,
    Mark,
    Clear,
    Done,
};

struct Run
{
    int frames = 600;
    Step step = Step::DismissTitle;
    int stepFrames = 0;
    int quiet = 0;
    size_t blockCount = 0;
    Driver::Click click;
    std::vector<uint32_t> group;
    uint32_t target = 0;

    bool timing = false;
    int timedFrames = 0;
    double frameStartCpu = 0;
    double lastPresent = 0;
    std::vector<double> frameMs, engineCpuMs;
    std::map<std::string, double> threadsAtStart;
    size_t fewestBlocks = 1000, mostBlocks = 0;
    int clears = 0;
    int musicFrames = 0;
} g_Run;

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void Present(void*)
{
    if (g_Run.timing)
    {
        g_Run.engineCpuMs.push_back(ThreadCpuMs() - g_Run.frameStartCpu);
        const double now = NowMs();
        if (g_Run.lastPresent > 0) g_Run.frameMs.push_back(now - g_Run.lastPresent);
        g_Run.lastPresent = now;
    }
    Orv::GetRenderer()->Present();
}

void Next(Step step)
{
    g_Run.step = step;
    g_Run.stepFrames = 0;
}

// The largest group of three or more: the script keeps the bursts coming.
bool ChooseGroup()
{
    g_Run.group.clear();
    for (std::vector<uint32_t>& group : Driver::Groups())
        if (group.size() >= 3 && group.size() > g_Run.group.size()) g_Run.group = std::move(group);
    return !g_Run.group.empty();
}

void StartTiming()
{
    g_Run.timing = true;
    g_Run.threadsAtStart = ThreadTimes();
}

void PlayStep()
{
    Run& run = g_Run;
    ++run.stepFrames;
    switch (run.step)
    {
    case Step::DismissTitle:
        if (run.click.Step(100, 100)) Next(Step::Fill);
        break;
    case Step::Fill:
        // Until the board rests and stops growing (new rows stop while the frame rate is low).
        run.quiet = Driver::BlocksResting() && Gemrow::State().blocks.size() == run.blockCount ? run.quiet + 1 : 0;
        run.blockCount = Gemrow::State().blocks.size();
        if (run.quiet >= 30 || run.stepFrames > 1800)
        {
            if (!run.timing) StartTiming();
            Next(ChooseGroup() ? Step::Select : Step::Fill);
        }
        break;
    case Step::Select:
        if (run.click.StepOnSprite(run.group[0])) Next(Step::Mark);
        break;
    case Step::Mark:
        if (run.stepFrames <= 3) run.click.StepOnSprite(run.group[0]);
        // One step of the spread a frame.
        if (run.stepFrames == 4 + static_cast<int>(run.group.size()))
        {
            run.target = Driver::ClearTarget(run.group);
            Next(run.target ? Step::Clear : Step::Fill);
        }
        break;
    case Step::Clear:
        if (run.click.StepOnSprite(run.target))
        {
            ++run.clears;
            Next(Step::Fill);
        }
        break;
    case Step::Done:
        break;
    }
}

double Percentile(std::vector<double> values, double percent)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(percent / 100.0 * static_cast<double>(values.size()) + 0.999999);
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

void Report()
{
    Run& run = g_Run;
    const double frames = static_cast<double>(run.timedFrames);
    double engineTotal = 0;
    for (double ms : run.engineCpuMs) engineTotal += ms;
    printf("RESULT game=gemrow frames=%d p50_ms=%.3f p99_ms=%.3f max_ms=%.3f engine_cpu_ms=%.3f "
           "engine_cpu_p99_ms=%.3f blocks=%zu-%zu clears=%d music_frames=%d\n",
           run.timedFrames, Percentile(run.frameMs, 50), Percentile(run.frameMs, 99), Percentile(run.frameMs, 100),
           engineTotal / frames, Percentile(run.engineCpuMs, 99), run.fewestBlocks, run.mostBlocks, run.clears,
           run.musicFrames);
    for (const auto& [name, ms] : ThreadTimes())
    {
        if (name.find(std::string("[") + std::to_string(getpid()) + "]") != std::string::npos) continue;
        const auto start = run.threadsAtStart.find(name);
        const double used = ms - (start == run.threadsAtStart.end() ? 0.0 : start->second);
        if (used > 0) printf("THREAD %s cpu_ms_per_frame=%.3f\n", name.c_str(), used / frames);
    }
    fflush(stdout);
}

void Begin()
{
    Orv::FrameCycleState& cycle = Orv::GetFrameCycle();
    cycle.externalPresent = true;
    cycle.hostPresent = &Present;
    App::Begin();
}

int Loop()
{
    Run& run = g_Run;
    if (run.timing)
    {
        const size_t blocks = Gemrow::State().blocks.size();
        run.fewestBlocks = std::min(run.fewestBlocks, blocks);
        run.mostBlocks = std::max(run.mostBlocks, blocks);
        if (Engine::GetMusicPlayingOGG(Gemrow::State().music)) ++run.musicFrames;
        if (++run.timedFrames > run.frames)
        {
            run.timedFrames = run.frames;
            Report();
            return 1;
        }
    }
    run.frameStartCpu = ThreadCpuMs();
    PlayStep();
    return App::Loop();
}

// The game's End leaves the process at once; the figures are printed before it.
void End() { App::End(); }

} // namespace

int main(int argc, char** argv)
{
    g_Run.frames = argc > 1 ? atoi(argv[1]) : 600;
    if (g_Run.frames < 10)
    {
        fprintf(stderr, "usage: %s [frames>=10]\n", argv[0]);
        return 2;
    }
    if (!getenv("SDL_AUDIODRIVER"))
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    }
    Orv::AppEntryPoints app;
    app.begin = &Begin;
    app.loop = &Loop;
    app.end = &End;
    return Orv::RunApplication(app);
}
