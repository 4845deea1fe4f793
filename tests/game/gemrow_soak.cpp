// gemrow_soak: the real game played for a long run on the headless platform by a seeded random
// player, while the process's resident memory, its heap and the engine's tables are sampled.
//
//   gemrow_soak [frames=100000] [seed=1] [sample-every=5000] [warm-up=10000] [take|keep]
//
// The player picks its targets from the game's own state (blocks, the arrows on show), so it
// selects, marks, clears and swaps many times; it also releases on empty places, on groups too
// small to clear, and while a new row still falls. Each clear leaves one emitter and one star
// image per cleared block for good, by the game's design; they are found through the facade as they
// appear and counted, and then:
//   take  (the default) the run deletes each burst with its image once it has run out, so the
//         resident size and the heap must stay within 1 % of their level at the end of the warm-up;
//   keep  the game as shipped: the leftovers stay, their size is measured at the end by making more
//         the same way, and the heap less that size must stay within 1 %. The resident size less
//         the same bytes is printed but not held to the limit: small blocks of later bursts land in
//         holes that were resident already, so it creeps down by some 0.4 % of what the bursts add.
// In both, no engine table may grow except by those leftovers, and each kind of move must happen.
// Under a sanitizer the memory figures mean little (freed blocks wait in its quarantine, and it
// keeps no heap count), so only the tables and the moves are checked there, and LeakSanitizer
// checks the exit: the engine is stopped first, as the game's own shutdown leaves it.
//
// Prints the curve as CSV, the counts and the speed; exits 1 when a check fails.
//
// Sections: [memory] [leftovers] [tables] [counting] [player] [checks] [main]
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
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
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

// The sanitizers bring allocators of their own, which hold freed blocks back and keep no heap count.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizerAllocator = true;
#else
constexpr bool kSanitizerAllocator = false;
#endif
#else
constexpr bool kSanitizerAllocator = false;
#endif

// Resident set of this process in bytes, after the allocator has handed back the whole free pages
// it holds, so that what a sample sees does not hang on how recently freed blocks were reused.
int64_t ResidentBytes()
{
    if (!kSanitizerAllocator) malloc_trim(0);
    FILE* file = fopen("/proc/self/statm", "r");
    if (!file) return 0;
    long size = 0, resident = 0;
    const int read = fscanf(file, "%ld %ld", &size, &resident);
    fclose(file);
    return read == 2 ? static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE) : 0;
}

// Bytes the C library's allocator has handed out and not taken back, exact to the byte (zero
// under AddressSanitizer, whose allocator does not keep the figure).
int64_t HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

//-----------------------------------------------------------------------------
// [leftovers]
//-----------------------------------------------------------------------------

// Ids are handed out from just above this, counting up, and never twice: a family's next new object
// always takes the id after the last one seen.
constexpr uint32_t kFirstAutoId = 100001;

template <typename Exists> int CountBelow(uint32_t end, Exists exists)
{
    int count = 0;
    for (uint32_t id = kFirstAutoId; id < end; ++id) count += exists(id) ? 1 : 0;
    return count;
}

// The bursts of the clears, found through the facade as they appear: every emitter made during play
// is one, and every image made after Begin's is its star, made in the same order.
class Leftovers
{
public:
    explicit Leftovers(bool take) : m_Take(take) {}

    // After Begin: no emitter yet, and Begin's images are the last ones that are not a star.
    void Start()
    {
        m_NextEmitter = kFirstAutoId;
        m_NextImage = kFirstAutoId;
        for (uint32_t id = kFirstAutoId; id < kFirstAutoId + 1024; ++id)
            if (Engine::GetImageExists(id)) m_NextImage = id + 1;
    }

    void AfterFrame()
    {
        for (; Engine::GetParticlesExists(m_NextEmitter); ++m_NextEmitter)
            if (m_Take) m_Emitters.push_back(m_NextEmitter);
        for (; Engine::GetImageExists(m_NextImage); ++m_NextImage)
            if (m_Take) m_Images.push_back(m_NextImage);
        // The bursts all live one second, so they run out in the order they were made.
        while (!m_Emitters.empty() && !m_Images.empty() && Engine::GetParticlesMaxReached(m_Emitters.front()))
        {
            Engine::DeleteParticles(m_Emitters.front());
            Engine::DeleteImage(m_Images.front());
            m_Emitters.pop_front();
            m_Images.pop_front();
            ++m_Taken;
        }
    }

    // No burst is flying: the last one made, and so every earlier one, has run out or is gone.
    bool Quiet() const
    {
        const uint32_t last = m_NextEmitter - 1;
        return m_NextEmitter == kFirstAutoId || !Engine::GetParticlesExists(last) ||
               Engine::GetParticlesMaxReached(last);
    }

    int Made() const { return static_cast<int>(m_NextEmitter - kFirstAutoId); }
    int Taken() const { return m_Taken; }
    int EmittersAlive() const
    {
        return CountBelow(m_NextEmitter, [](uint32_t id) { return Engine::GetParticlesExists(id); });
    }
    int ImagesAlive() const
    {
        return CountBelow(m_NextImage, [](uint32_t id) { return Engine::GetImageExists(id); });
    }

private:
    bool m_Take;
    uint32_t m_NextEmitter = kFirstAutoId, m_NextImage = kFirstAutoId;
    std::deque<uint32_t> m_Emitters, m_Images;
    int m_Taken = 0;
};

//-----------------------------------------------------------------------------
// [tables]
//-----------------------------------------------------------------------------

// The engine's own lists and tables, whose growth a pre-sized table would hide from the memory.
struct Tables
{
    uint32_t sprites = 0, texts = 0, tweens = 0, tweensRunning = 0, soundInstances = 0, soundRecordsFree = 0;
    int bodies = 0, drawSortCapacity = 0, drawVertexCapacity = 0;
    uint32_t audioVoices = 0;
    size_t messageBytes = 0; // everything the engine reported so far
};

Tables ReadTables()
{
    Tables t;
    t.sprites = Orv::GetSpriteState().table.Count();
    t.texts = static_cast<uint32_t>(Orv::GetTextState().all.size());
    t.tweens = Orv::GetTweenState().tweens.Count();
    for (const Orv::TweenInstance* i = Orv::GetTweenState().running; i; i = i->next) ++t.tweensRunning;
    t.soundInstances = Orv::GetSoundState().instances.Count();
    for (const Orv::cSoundInstance* i = Orv::GetSoundState().free; i; i = i->next) ++t.soundRecordsFree;
    t.bodies = Orv::GetPhysicsState().world ? Orv::GetPhysicsState().world->GetBodyCount() : 0;
    t.drawSortCapacity = Orv::GetSpriteManager().GetSortCapacity();
    t.drawVertexCapacity = Orv::GetSpriteManager().GetVertexCapacity();
    t.audioVoices = Orv::Headless::GetAudioVoiceCount();
    t.messageBytes = Orv::Headless::GetDebugOutput().size();
    return t;
}

struct Sample
{
    int frame = 0;
    int64_t rss = 0, heap = 0;
    int emitters = 0, images = 0, made = 0, taken = 0, blocks = 0, clearedBlocks = 0;
    double microsecondsPerFrame = 0; // over the frames since the previous sample
    Tables tables;
};

//-----------------------------------------------------------------------------
// [counting]
//-----------------------------------------------------------------------------

// Clears seen from the score, whoever released: a clear of n blocks scores 2^(n+1), so the number
// of bursts it leaves is read back from its points.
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
    int selections = 0, marks = 0, swaps = 0, clearReleases = 0, smallGroups = 0, idleReleases = 0, fallingReleases = 0;
};

class Player
{
public:
    Player(uint32_t seed, int frames) : m_Random(seed), m_Frames(frames) {}

    bool Done() const { return s_Frame >= m_Frames; }
    const Counts& GetCounts() const { return m_Counts; }

    // One move: wait for the board to rest, then select (and perhaps mark, clear or swap), or
    // release somewhere that is not a block.
    void Move()
    {
        if (!WaitForBoard()) return;
        if (Roll(20) == 0)
        {
            Gemrow::Testing::Click(static_cast<float>(Roll(1920)), static_cast<float>(Roll(1080)));
            ++m_Counts.idleReleases;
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
    static const Gemrow::Block* Find(uint32_t sprite)
    {
        for (const Gemrow::Block& block : Gemrow::State().blocks)
            if (block.sprite == sprite) return &block;
        return nullptr;
    }

    // Frames until the board is full and nothing has fallen for a few frames; false if it does
    // not come to rest in ten seconds (the next move waits again).
    bool WaitForBoard()
    {
        int quiet = 0;
        for (int i = 0; i < 600 && quiet < 6 && !Done(); ++i)
        {
            Gemrow::Testing::Frame();
            quiet = Gemrow::Testing::Settled() && Gemrow::State().blocks.size() >= 80 ? quiet + 1 : 0;
        }
        return quiet >= 6 && !Done();
    }

    void Select()
    {
        const uint32_t sprite = RandomBlock();
        Gemrow::Testing::ClickSprite(sprite);
        const Gemrow::Block* block = Find(sprite);
        if (!block || !block->selected) return;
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
        const Gemrow::GameState& game = Gemrow::State();
        uint32_t shown[4];
        int count = 0;
        for (uint32_t icon : game.swapIcons)
            if (Engine::GetSpriteX(icon) > -4000) shown[count++] = icon;
        if (count == 0) return;
        Gemrow::Testing::ClickSprite(shown[Roll(count)]);
        if (!Engine::GetTweenSpritePlaying(game.swapTweenA, selected)) return;
        ++m_Counts.swaps;
        for (int i = 0; i < 120 && !Done() && Engine::GetTweenSpritePlaying(game.swapTweenA, selected); ++i)
            Gemrow::Testing::Frame();
    }

    void Mark(uint32_t sprite)
    {
        const Gemrow::GameState& game = Gemrow::State();
        Gemrow::Testing::ClickSprite(sprite);
        const Gemrow::Block* block = Find(sprite);
        if (!block || !block->marked) return;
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
        uint32_t reachable[90];
        int count = 0;
        for (const Gemrow::Block& b : game.blocks)
        {
            if (!b.marked || count == 90) continue;
            const float x = Engine::GetSpriteXByOffset(b.sprite), y = Engine::GetSpriteYByOffset(b.sprite);
            if (Engine::GetSpriteHit(x, y) == b.sprite) reachable[count++] = b.sprite;
        }
        if (count == 0) return;
        ++(game.markedCount < 3 ? m_Counts.smallGroups : m_Counts.clearReleases);
        const Gemrow::Points before = game.score;
        Gemrow::Testing::ClickSprite(reachable[Roll(count)]);

        // Half the time after a clear, release again at once on a block while the gap fills: the
        // game must ignore it. It reads the speeds of a frame as they stood after the one before, so
        // the release counts only if the board moved through every frame it could be seen in.
        if (game.score == before || Roll(2) == 0) return;
        const Gemrow::Points score = game.score;
        const uint32_t target = RandomBlock();
        bool moving = !Gemrow::Testing::Settled();
        Gemrow::Testing::MoveTo(Engine::GetSpriteXByOffset(target), Engine::GetSpriteYByOffset(target));
        Gemrow::Testing::Button(true);
        Gemrow::Testing::Frame();
        moving = moving && !Gemrow::Testing::Settled();
        Gemrow::Testing::Button(false);
        Gemrow::Testing::Frame();
        moving = moving && !Gemrow::Testing::Settled();
        Gemrow::Testing::Frame();
        if (!moving) return;
        ++m_Counts.fallingReleases;
        bool selected = false;
        for (const Gemrow::Block& b : game.blocks) selected = selected || b.selected;
        if (game.markedCount != 0 || game.score != score || selected) s_IgnoredReleaseFailed = true;
    }

    std::mt19937 m_Random;
    int m_Frames;
    Counts m_Counts;

public:
    static inline bool s_IgnoredReleaseFailed = false;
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
// a clear does and letting them run out: in heap bytes, exact, and in resident bytes. A batch in
// which the draw list's arrays grew is measured again: their growth comes in rare steps that the
// curve shows where they happen, and one step would add a quarter of a kilobyte to every burst.
struct Leftover
{
    double heap = 0, resident = 0;
};

Leftover MeasureLeftover(int count)
{
    Leftover leftover;
    for (int batch = 0; batch < 4; ++batch)
    {
        const Tables before = ReadTables();
        const int64_t heap = HeapBytes(), rss = ResidentBytes();
        for (int i = 0; i < count; ++i) Gemrow::Burst(300.0f + static_cast<float>(i), 300.0f, i % Gemrow::kColourCount);
        for (int i = 0; i < 90; ++i) Gemrow::Testing::Frame(); // past the one-second life
        leftover = {static_cast<double>(HeapBytes() - heap) / count,
                    static_cast<double>(ResidentBytes() - rss) / count};
        const Tables after = ReadTables();
        if (after.drawSortCapacity == before.drawSortCapacity && after.drawVertexCapacity == before.drawVertexCapacity)
            break;
    }
    return leftover;
}

// The largest distance from the value at the warm-up, as a fraction of it.
template <typename Value> double WorstDrift(const std::vector<Sample>& samples, size_t warm, Value value)
{
    const double reference = value(samples[warm]);
    double worst = 0;
    for (size_t i = warm; i < samples.size(); ++i) worst = std::max(worst, std::fabs(value(samples[i]) - reference));
    return worst / reference;
}

void CheckFlat(double drift, const char* what)
{
    std::printf("%s: at most %.3f %% away from its level at the warm-up\n", what, 100.0 * drift);
    Check(drift <= 0.01, std::string(what) + " is not flat within 1 %");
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
        // One burst per cleared block, each still there or taken away with its star.
        Check(s.made == s.clearedBlocks, "bursts are not one per cleared block" + at);
        Check(s.emitters == s.made - s.taken, "emitters other than the bursts came or went" + at);
        Check(s.images - s.emitters == w.images - w.emitters, "images beyond the stars changed" + at);
        // Two swap slides at most, and a handful of short sounds with their records kept for reuse.
        Check(s.tables.tweensRunning <= 2, "running tweens pile up" + at);
        Check(s.tables.soundInstances + s.tables.soundRecordsFree <= 16, "sound instances pile up" + at);
        Check(s.tables.audioVoices <= 16, "audio voices pile up" + at);
        // Play reports nothing once it runs; a message a frame would grow without end.
        Check(s.tables.messageBytes == w.tables.messageBytes, "the engine reported something during play" + at);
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
    const int warmUp = argc > 4 ? std::max(0, std::atoi(argv[4])) : 10000;
    const bool keep = argc > 5 && std::strcmp(argv[5], "keep") == 0;
    if (frames < warmUp + every || (argc > 5 && !keep && std::strcmp(argv[5], "take") != 0))
    {
        std::fprintf(stderr, "usage: gemrow_soak [frames] [seed] [sample-every] [warm-up] [take|keep]; the frames "
                             "must reach one sample past the warm-up\n");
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
    s_Samples.reserve(static_cast<size_t>(frames / every) + 2); // the run's own growth stays out of the curve
    static ClearWatch s_Clears;
    static Leftovers s_Leftovers(!keep);
    static int s_Every = every;
    static auto s_Last = std::chrono::steady_clock::now();
    s_Leftovers.Start();
    Gemrow::Testing::afterFrame = []
    {
        // What a sound card takes in a sixtieth of a second, so sounds end and the music moves on.
        Orv::Headless::MixAudio(735);
        s_Clears.AfterFrame();
        s_Leftovers.AfterFrame();
        ++Player::s_Frame;
        // Each sample waits for a frame with no burst in flight: those hold memory for a second.
        static int s_Due = s_Every;
        if (Player::s_Frame < s_Due || (!s_Leftovers.Quiet() && Player::s_Frame < s_Due + 600)) return;
        s_Due += s_Every;
        Sample sample;
        sample.frame = Player::s_Frame;
        sample.rss = ResidentBytes();
        sample.heap = HeapBytes();
        sample.emitters = s_Leftovers.EmittersAlive();
        sample.images = s_Leftovers.ImagesAlive();
        sample.made = s_Leftovers.Made();
        sample.taken = s_Leftovers.Taken();
        sample.blocks = static_cast<int>(Gemrow::State().blocks.size());
        sample.clearedBlocks = s_Clears.clearedBlocks;
        const auto now = std::chrono::steady_clock::now();
        static int s_LastFrame = 0;
        sample.microsecondsPerFrame =
            std::chrono::duration<double, std::micro>(now - s_Last).count() / (Player::s_Frame - s_LastFrame);
        s_LastFrame = Player::s_Frame;
        sample.tables = ReadTables();
        s_Samples.push_back(sample);
        s_Last = std::chrono::steady_clock::now();
    };

    const auto start = std::chrono::steady_clock::now();
    Player player(seed, frames);
    Gemrow::Testing::Click(100, 100); // the title
    while (!player.Done()) player.Move();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int played = Player::s_Frame;

    Leftover leftover;
    if (keep)
    {
        Gemrow::Testing::afterFrame = [] { Orv::Headless::MixAudio(735); };
        leftover = MeasureLeftover(128);
    }
    size_t warm = 0;
    while (warm + 1 < s_Samples.size() && s_Samples[warm].frame < warmUp) ++warm;
    const int warmEmitters = s_Samples[warm].emitters;
    // In keep mode the leftovers since the warm-up are taken away at their measured size.
    auto less = [&](const Sample& s, int64_t bytes, double each)
    { return static_cast<double>(bytes) - each * (s.emitters - warmEmitters); };

    std::printf("mode %s, seed %u\n", keep ? "keep" : "take", seed);
    std::printf("frame,rss_kib,heap_kib,emitters,images,bursts_made,bursts_taken,blocks,rss_less_leftovers_kib,"
                "heap_less_leftovers_kib,us_per_frame,sprites,texts,tweens,tweens_running,sound_instances,"
                "sound_records_free,bodies,draw_sort,draw_vertices,audio_voices,message_bytes\n");
    for (const Sample& s : s_Samples)
        std::printf("%d,%" PRId64 ",%" PRId64 ",%d,%d,%d,%d,%d,%.0f,%.0f,%.0f,%u,%u,%u,%u,%u,%u,%d,%d,%d,%u,%zu\n",
                    s.frame, s.rss / 1024, s.heap / 1024, s.emitters, s.images, s.made, s.taken, s.blocks,
                    less(s, s.rss, leftover.heap) / 1024, less(s, s.heap, leftover.heap) / 1024, s.microsecondsPerFrame,
                    s.tables.sprites, s.tables.texts, s.tables.tweens, s.tables.tweensRunning, s.tables.soundInstances,
                    s.tables.soundRecordsFree, s.tables.bodies, s.tables.drawSortCapacity, s.tables.drawVertexCapacity,
                    s.tables.audioVoices, s.tables.messageBytes);
    const Counts& c = player.GetCounts();
    std::printf("selections %d, marks %d, clears %d (%d blocks), swaps %d, releases on groups of three or more %d, "
                "on groups under three %d, idle releases %d, releases while a row falls %d\n",
                c.selections, c.marks, s_Clears.clears, s_Clears.clearedBlocks, c.swaps, c.clearReleases, c.smallGroups,
                c.idleReleases, c.fallingReleases);
    if (keep)
        std::printf("one cleared block leaves an emitter and a star image: %.0f bytes of heap, %.0f resident when "
                    "made in a row\n",
                    leftover.heap, leftover.resident);
    std::printf("%d frames in %.2f s (%.1f us a frame)\n", played, seconds, 1e6 * seconds / played);

    Check(c.selections > 0 && c.marks > 0 && s_Clears.clears > 0 && c.swaps > 0 && c.fallingReleases > 0,
          "a kind of move never happened");
    Check(!Player::s_IgnoredReleaseFailed, "a release while a row fell was taken");
    CheckTables(s_Samples, warm);
    if (kSanitizerAllocator)
    {
        std::printf("memory not checked under a sanitizer\n");
    }
    else if (keep)
    {
        CheckFlat(WorstDrift(s_Samples, warm, [&](const Sample& s) { return less(s, s.heap, leftover.heap); }),
                  "heap less the leftovers");
        std::printf("resident size less the leftovers' heap bytes: at most %.3f %% away (not held to the limit)\n",
                    100.0 *
                        WorstDrift(s_Samples, warm, [&](const Sample& s) { return less(s, s.rss, leftover.heap); }));
    }
    else
    {
        CheckFlat(WorstDrift(s_Samples, warm, [](const Sample& s) { return static_cast<double>(s.rss); }),
                  "resident size");
        CheckFlat(WorstDrift(s_Samples, warm, [](const Sample& s) { return static_cast<double>(s.heap); }), "heap");
    }

    Gemrow::Testing::afterFrame = nullptr;
    Gemrow::Testing::StopGame(root);
    std::printf(g_Failures ? "soak FAILED\n" : "soak passed\n");
    return g_Failures ? 1 : 0;
}
