// gemrow_soak: the real game played for a long run on the headless platform by a seeded random
// player, while the process's resident memory and the engine's tables are sampled.
//
//   gemrow_soak [frames=100000] [seed=1] [sample-every=5000] [warm-up=10000]
//
// The player picks its targets from the game's own state (blocks, the arrows on show), so it
// selects, marks, clears and swaps many times; it also releases on empty places, on groups too
// small to clear, and while blocks still fall. Each clear leaves one emitter and one star image per
// cleared block for good, by the game's design: they are counted through the facade, and their size,
// measured at the end by making more of them the same way, is taken away from the curve. After the
// warm-up that curve must stay within 1 % of its level at the warm-up, no engine table may grow
// except by those leftovers, and each kind of move must have happened. Under AddressSanitizer the
// resident size means little (freed blocks wait in its quarantine), so only the tables and the
// moves are checked there, and LeakSanitizer checks the exit: the engine is stopped first, as the
// game's own shutdown would leave it.
//
// Prints the curve as CSV, the counts and the speed; exits 1 when a check fails.
//
// Sections: [memory] [tables] [counting] [player] [checks] [main]
#include "tests/game/gemrow_driver.h"

#include "common/source/audio/sound.h"
#include "common/source/physics/physics_state.h"
#include "common/source/sprites/sprite_manager.h"
#include "common/source/sprites/sprite_state.h"
#include "common/source/text/text_state.h"
#include "common/source/tweens/tween_state.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using Orv::Engine;

namespace
{

//-----------------------------------------------------------------------------
// [memory]
//-----------------------------------------------------------------------------

// Resident set of this process in bytes.
int64_t ResidentBytes()
{
    FILE* file = fopen("/proc/self/statm", "r");
    if (!file) return 0;
    long size = 0, resident = 0;
    const int read = fscanf(file, "%ld %ld", &size, &resident);
    fclose(file);
    return read == 2 ? static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE) : 0;
}

// Ids are handed out from just above this, in order, so the live ones of a family are found by
// walking up until a long run of free ids.
constexpr uint32_t kFirstAutoId = 100001;

template <typename Exists> int CountIds(Exists exists)
{
    int count = 0, misses = 0;
    for (uint32_t id = kFirstAutoId; misses < 512; ++id)
    {
        if (exists(id))
        {
            ++count;
            misses = 0;
        }
        else
        {
            ++misses;
        }
    }
    return count;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Bytes the C library's allocator has handed out and not taken back, exact to the byte (zero
// under AddressSanitizer, whose allocator does not keep the figure).
int64_t HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int CountEmitters() { return CountIds([](uint32_t id) { return Engine::GetParticlesExists(id); }); }
int CountImages() { return CountIds([](uint32_t id) { return Engine::GetImageExists(id); }); }

//-----------------------------------------------------------------------------
// [tables]
//-----------------------------------------------------------------------------

// The engine's own lists and tables, which a pre-sized table would hide from the resident size.
struct Tables
{
    uint32_t sprites = 0, texts = 0, tweens = 0, tweenInstances = 0, soundInstances = 0, freeSoundRecords = 0;
    int bodies = 0, drawSortCapacity = 0, drawVertexCapacity = 0;
};

Tables ReadTables()
{
    Tables t;
    t.sprites = Orv::g_Sprites.table.Count();
    t.texts = static_cast<uint32_t>(Orv::g_Text.all.size());
    t.tweens = Orv::g_Tweens.tweens.Count();
    for (const Orv::TweenInstance* i = Orv::g_Tweens.running; i; i = i->next) ++t.tweenInstances;
    t.soundInstances = Orv::GetSoundState().instances.Count();
    for (const Orv::cSoundInstance* i = Orv::GetSoundState().free; i; i = i->next) ++t.freeSoundRecords;
    t.bodies = Orv::g_Physics.world ? Orv::g_Physics.world->GetBodyCount() : 0;
    t.drawSortCapacity = Orv::GetSpriteManager().GetSortCapacity();
    t.drawVertexCapacity = Orv::GetSpriteManager().GetVertexCapacity();
    return t;
}

struct Sample
{
    int frame;
    int64_t rss, heap;
    int emitters, images, blocks, clearedBlocks;
    double microsecondsPerFrame; // over the frames since the previous sample
    Tables tables;
};

//-----------------------------------------------------------------------------
// [counting]
//-----------------------------------------------------------------------------

// Clears seen from the score, whoever released: a clear of n blocks scores 2^(n+1), so the count of
// emitters it leaves is read back from its points.
struct ClearWatch
{
    Gemrow::Points score = 0;
    int clears = 0, clearedBlocks = 0;

    void AfterFrame()
    {
        const Gemrow::GameState& game = Gemrow::State();
        if (game.score == score) return;
        score = game.score;
        ++clears;
        int bits = 0;
        for (Gemrow::Points p = game.lastPoints; p > 1; p >>= 1) ++bits;
        clearedBlocks += bits - 1;
    }
};

//-----------------------------------------------------------------------------
// [player]
//-----------------------------------------------------------------------------

struct Counts
{
    int selections = 0, marks = 0, clearTries = 0, swaps = 0, smallGroups = 0, idleReleases = 0,
        fallingReleases = 0;
};

class Player
{
public:
    Player(uint32_t seed, int frames) : m_Random(seed), m_Frames(frames) {}

    bool Done() const { return s_Frame >= m_Frames; }
    const Counts& GetCounts() const { return m_Counts; }

    // One move: wait for the board, then select, mark, clear, swap or release somewhere idle.
    void Move()
    {
        Gemrow::GameState& game = Gemrow::State();
        if (!WaitForBoard())
        {
            // Still falling after a long wait: a release now must be ignored.
            if (!game.blocks.empty()) ReleaseOn(RandomBlock(), m_Counts.fallingReleases);
            return;
        }
        const int pick = Roll(100);
        if (pick < 5)
        {
            Gemrow::Testing::Click(static_cast<float>(Roll(1920)), static_cast<float>(Roll(1080)));
            ++m_Counts.idleReleases;
            return;
        }
        if (pick < 10 && !game.blocks.empty())
        {
            // A release while the last row still falls: stepped only a frame after the spawn.
            ReleaseOn(RandomBlock(), m_Counts.fallingReleases);
            return;
        }
        Select();
    }

    static inline int s_Frame = 0;

private:
    int Roll(int below) { return static_cast<int>(m_Random() % static_cast<uint32_t>(below)); }
    uint32_t RandomBlock()
    {
        const auto& blocks = Gemrow::State().blocks;
        return blocks[static_cast<size_t>(Roll(static_cast<int>(blocks.size())))].sprite;
    }
    int IndexOf(uint32_t sprite) const
    {
        const auto& blocks = Gemrow::State().blocks;
        for (size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].sprite == sprite) return static_cast<int>(i);
        return -1;
    }

    // Frames until the board is full and nothing has fallen for a few frames; false if it does
    // not come to rest in ten seconds.
    bool WaitForBoard()
    {
        int quiet = 0;
        for (int i = 0; i < 600 && quiet < 6 && !Done(); ++i)
        {
            Gemrow::Testing::Frame();
            quiet = Gemrow::Testing::Settled() && Gemrow::State().blocks.size() >= 80 ? quiet + 1 : 0;
        }
        return quiet >= 6;
    }

    void ReleaseOn(uint32_t sprite, int& counter)
    {
        Gemrow::Testing::ClickSprite(sprite);
        ++counter;
    }

    void Select()
    {
        Gemrow::GameState& game = Gemrow::State();
        const uint32_t sprite = RandomBlock();
        Gemrow::Testing::ClickSprite(sprite);
        const int index = IndexOf(sprite);
        if (index < 0 || !game.blocks[static_cast<size_t>(index)].selected) return;
        ++m_Counts.selections;

        const int next = Roll(10);
        if (next < 3)
            Swap(sprite);
        else if (next < 9)
            Mark(sprite);
        // else: the next move selects somewhere else, which restarts the cycle.
    }

    void Swap(uint32_t selected)
    {
        Gemrow::GameState& game = Gemrow::State();
        std::vector<uint32_t> shown;
        for (uint32_t icon : game.swapIcons)
            if (Engine::GetSpriteX(icon) > -4000) shown.push_back(icon);
        if (shown.empty()) return;
        const uint32_t icon = shown[static_cast<size_t>(Roll(static_cast<int>(shown.size())))];
        Gemrow::Testing::ClickSprite(icon);
        if (!Engine::GetTweenSpritePlaying(game.swapTweenA, selected)) return;
        ++m_Counts.swaps;
        for (int i = 0; i < 120 && !Done() && Engine::GetTweenSpritePlaying(game.swapTweenA, selected); ++i)
            Gemrow::Testing::Frame();
    }

    void Mark(uint32_t sprite)
    {
        Gemrow::GameState& game = Gemrow::State();
        Gemrow::Testing::ClickSprite(sprite);
        const int index = IndexOf(sprite);
        if (index < 0 || !game.blocks[static_cast<size_t>(index)].marked) return;
        ++m_Counts.marks;
        // The marking spreads one step a frame; it is done when the count holds for two frames.
        int last = -1, steady = 0;
        for (int i = 0; i < 200 && steady < 2 && !Done(); ++i)
        {
            Gemrow::Testing::Frame();
            steady = game.markedCount == last ? steady + 1 : 0;
            last = game.markedCount;
        }
        if (Roll(10) == 0) return; // left marked: the next selection resets it

        // Release on a marked block the pointer really reaches (the probes rest on one of them).
        std::vector<uint32_t> reachable;
        for (const Gemrow::Block& block : game.blocks)
        {
            if (!block.marked) continue;
            const float x = Engine::GetSpriteXByOffset(block.sprite), y = Engine::GetSpriteYByOffset(block.sprite);
            if (Engine::GetSpriteHit(x, y) == block.sprite) reachable.push_back(block.sprite);
        }
        if (reachable.empty()) return;
        ++(game.markedCount < 3 ? m_Counts.smallGroups : m_Counts.clearTries);
        Gemrow::Testing::ClickSprite(reachable[static_cast<size_t>(Roll(static_cast<int>(reachable.size())))]);
    }

    std::mt19937 m_Random;
    int m_Frames;
    Counts m_Counts;
};

//-----------------------------------------------------------------------------
// [checks]
//-----------------------------------------------------------------------------

int g_Failures = 0;

void Check(bool holds, const std::string& what)
{
    if (holds) return;
    std::printf("FAILED: %s\n", what.c_str());
    ++g_Failures;
}

// The size of what one cleared block leaves behind, measured by making `count` more bursts the way
// a clear does and letting them run out. Heap bytes where the allocator tells them, else the
// resident growth.
double MeasureLeftover(int count)
{
    const int64_t heap = HeapBytes(), rss = ResidentBytes();
    for (int i = 0; i < count; ++i) Gemrow::Burst(300.0f + static_cast<float>(i), 300.0f, i % Gemrow::kColourCount);
    for (int i = 0; i < 90; ++i) Gemrow::Testing::Frame(); // past the one-second life
    const int64_t grown = heap != 0 ? HeapBytes() - heap : ResidentBytes() - rss;
    return static_cast<double>(grown) / count;
}

// Within `limit` of the first value, for every sample from the warm-up on.
template <typename Value> void CheckFlat(const std::vector<Sample>& samples, size_t warm, Value value,
                                         double limit, const char* what)
{
    const double reference = value(samples[warm]);
    double worst = 0;
    for (size_t i = warm; i < samples.size(); ++i) worst = std::max(worst, std::fabs(value(samples[i]) - reference));
    std::printf("%s: at most %.3f %% away from the warm-up level\n", what, 100.0 * worst / reference);
    Check(worst <= limit * reference, std::string(what) + " is not flat within the limit");
}

void CheckTables(const std::vector<Sample>& samples, size_t warm)
{
    const Sample& w = samples[warm];
    for (size_t i = warm; i < samples.size(); ++i)
    {
        const Sample& s = samples[i];
        const std::string at = " at frame " + std::to_string(s.frame);
        // Every sprite and body beyond the blocks is one Begin made.
        Check(s.tables.sprites - s.blocks == w.tables.sprites - w.blocks, "sprites beyond the blocks changed" + at);
        Check(s.tables.bodies - s.blocks == w.tables.bodies - w.blocks, "bodies beyond the blocks changed" + at);
        Check(s.tables.texts == w.tables.texts && s.tables.tweens == w.tables.tweens, "texts or tweens changed" + at);
        // The game leaves exactly one emitter and one image per cleared block.
        Check(s.emitters == s.clearedBlocks, "emitters are not one per cleared block" + at);
        Check(s.images - s.emitters == w.images - w.emitters, "images beyond the stars changed" + at);
        // Two swap slides at most, and a handful of short sounds with the records kept for reuse.
        Check(s.tables.tweenInstances <= 2, "running tweens pile up" + at);
        Check(s.tables.soundInstances + s.tables.freeSoundRecords <= 16, "sound instances pile up" + at);
    }
}

} // namespace

//-----------------------------------------------------------------------------
// [main]
//-----------------------------------------------------------------------------

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 100000;
    const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1u;
    const int every = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5000;
    const int warmUp = argc > 4 ? std::atoi(argv[4]) : 10000;
    if (frames < warmUp + every)
    {
        std::fprintf(stderr, "usage: gemrow_soak [frames] [seed] [sample-every] [warm-up]; frames must reach past "
                             "the warm-up by one sample\n");
        return 2;
    }

    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("gemrow_soak_" + std::to_string(getpid()));
    if (!Gemrow::Testing::StartGame(root))
    {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    // The music streams on the main thread, once a frame, so every run plays the same frames.
    Orv::Headless::SetProcessorCount(1);
    App::Begin();

    static std::vector<Sample> s_Samples;
    static ClearWatch s_Clears;
    static int s_Every = every;
    static auto s_Last = std::chrono::steady_clock::now();
    Gemrow::Testing::afterFrame = []
    {
        // What a sound card takes in a sixtieth of a second, so sounds end and the music moves on.
        Orv::Headless::MixAudio(735);
        s_Clears.AfterFrame();
        ++Player::s_Frame;
        if (Player::s_Frame % s_Every != 0) return;
        const auto now = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(now - s_Last).count() / s_Every;
        s_Samples.push_back({Player::s_Frame, ResidentBytes(), HeapBytes(), CountEmitters(), CountImages(),
                             static_cast<int>(Gemrow::State().blocks.size()), s_Clears.clearedBlocks, us,
                             ReadTables()});
        s_Last = std::chrono::steady_clock::now();
    };

    const auto start = std::chrono::steady_clock::now();
    Player player(seed, frames);
    Gemrow::Testing::Click(100, 100); // the title
    while (!player.Done()) player.Move();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int played = Player::s_Frame;

    Gemrow::Testing::afterFrame = [] { Orv::Headless::MixAudio(735); };
    const double leftover = MeasureLeftover(64);

    std::printf("frame,rss_kib,heap_kib,emitters,images,blocks,cleared,rss_less_leftovers_kib,"
                "heap_less_leftovers_kib,us_per_frame,sprites,texts,tweens,tweens_running,sound_instances,"
                "sound_records_free,bodies,draw_sort,draw_vertices\n");
    size_t warm = 0;
    while (warm + 1 < s_Samples.size() && s_Samples[warm].frame < warmUp) ++warm;
    const int warmEmitters = s_Samples[warm].emitters;
    auto less = [&](const Sample& s, int64_t bytes)
    { return static_cast<double>(bytes) - leftover * (s.emitters - warmEmitters); };
    for (const Sample& s : s_Samples)
        std::printf("%d,%" PRId64 ",%" PRId64 ",%d,%d,%d,%d,%.0f,%.0f,%.0f,%u,%u,%u,%u,%u,%u,%d,%d,%d\n", s.frame,
                    s.rss / 1024, s.heap / 1024, s.emitters, s.images, s.blocks, s.clearedBlocks,
                    less(s, s.rss) / 1024, less(s, s.heap) / 1024, s.microsecondsPerFrame, s.tables.sprites,
                    s.tables.texts, s.tables.tweens, s.tables.tweenInstances, s.tables.soundInstances,
                    s.tables.freeSoundRecords, s.tables.bodies, s.tables.drawSortCapacity,
                    s.tables.drawVertexCapacity);
    const Counts& c = player.GetCounts();
    std::printf("selections %d, marks %d, clears %d (%d blocks), swaps %d, releases on groups under three %d, "
                "idle releases %d, releases while falling %d\n",
                c.selections, c.marks, s_Clears.clears, s_Clears.clearedBlocks, c.swaps, c.smallGroups,
                c.idleReleases, c.fallingReleases);
    std::printf("one cleared block leaves %.0f bytes (emitter and star image)\n", leftover);
    std::printf("%d frames in %.2f s (%.1f us a frame)\n", played, seconds, 1e6 * seconds / played);

    Check(c.selections > 0 && c.marks > 0 && s_Clears.clears > 0 && c.swaps > 0, "a kind of move never happened");
    CheckTables(s_Samples, warm);
    if (kAddressSanitizer)
    {
        std::printf("resident size not checked under AddressSanitizer\n");
    }
    else
    {
        CheckFlat(s_Samples, warm, [&](const Sample& s) { return less(s, s.rss); }, 0.01, "resident size");
        CheckFlat(s_Samples, warm, [&](const Sample& s) { return less(s, s.heap); }, 0.01, "heap");
    }

    Gemrow::Testing::afterFrame = nullptr;
    Gemrow::Testing::StopGame(root);
    std::printf(g_Failures ? "soak FAILED\n" : "soak passed\n");
    return g_Failures ? 1 : 0;
}
