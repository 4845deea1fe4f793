// Sound instances checked on the mixed output of the headless device: counts, loops, gains,
// rate, balance, stop, and the engine without a device.
#include "audio_fixture.h"
#include "common/source/audio/sound.h"
#include "platform/mixer/audio_mixer.h"

#include <algorithm>
#include <cfloat>
#include <limits>

using namespace Orv;

namespace
{

// 0.1 s of a constant 0.25 (8192 / 32768) on one channel.
constexpr uint32_t kSoundFrames = 4410;
// 8192 / 32768 is 0.25 of full scale for 16-bit PCM.
constexpr int16_t kQuarter = 8192;

class SoundPlayback : public AudioTest
{
protected:
    // Starts the device, then loads the quarter sound; the table is empty, so the sound must land
    // on id 1.
    uint32_t LoadQuarter()
    {
        Start();
        WriteMedia("quarter.wav", ConstantWav(kSoundFrames, {kQuarter}));
        uint32_t id = Engine::LoadSound("quarter.wav");
        EXPECT_EQ(id, 1u);
        return id;
    }

    // Plays until the instance is gone and returns how many frames were heard.
    uint32_t HeardFramesOf(uint32_t instance, uint32_t limit = 200000)
    {
        // Mixes until the instance reports it is gone, but never more than limit frames, so a
        // sound that never ends cannot hang the test.
        std::vector<float> mix =
            MixAndSync(limit, [instance] { return Engine::GetSoundInstancePlaying(instance) == 0; });
        return AudibleFrames(mix);
    }

    // A 32-bit float file of `frames` frames that repeat `pattern` sample by sample.
    static std::string FloatWav(uint32_t frames, uint16_t channels, uint32_t rate, const std::vector<float>& pattern)
    {
        std::string samples;
        for (uint32_t i = 0; i < frames * channels; ++i)
        {
            uint32_t bits;
            // memcpy carries the float's bit pattern into the integer, so NaN and infinity reach
            // the file unchanged.
            memcpy(&bits, &pattern[i % pattern.size()], 4);
            Put32(samples, bits);
        }
        // Tag 3 with 32 bits is the float format that the loading tests accept.
        return Riff(Chunk("fmt ", FmtBody(3, channels, rate, 32)) + Chunk("data", samples));
    }
};

} // namespace

TEST_F(SoundPlayback, ThreeInstancesInOneFrameCountDownAsEachDrains)
{
    uint32_t sound = LoadQuarter();
    // a starts at once; b starts 2205 frames later; c starts after another 1102. By then a has
    // played 3307 frames and b 1102.
    uint32_t a = Engine::PlaySound(sound);
    Mix(kSoundFrames / 2);
    uint32_t b = Engine::PlaySound(sound);
    Mix(kSoundFrames / 4);
    uint32_t c = Engine::PlaySound(sound);
    EXPECT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(Engine::GetSoundsPlaying(sound), 3);

    // All three overlap: three quarters on both sides.
    std::vector<float> mix = Mix(10);
    EXPECT_NEAR(mix[0], 0.75f, 1e-4f);
    EXPECT_NEAR(mix[1], 0.75f, 1e-4f);

    // The first drains; its count drops only at the next present step.
    Mix(kSoundFrames - kSoundFrames / 2 - kSoundFrames / 4 - 10);
    // The count is refreshed only by Sync, so a drained instance still counts until then.
    EXPECT_EQ(Engine::GetSoundsPlaying(sound), 3);
    Engine::Sync();
    EXPECT_EQ(Engine::GetSoundsPlaying(sound), 2);
    EXPECT_EQ(Engine::GetSoundInstancePlaying(a), 0);
    EXPECT_EQ(Engine::GetSoundInstancePlaying(b), 1);
    // Another 2205 frames bring b to 1102 + 10 + 1093 + 2205 = 4410.
    Mix(kSoundFrames / 2);
    Engine::Sync();
    EXPECT_EQ(Engine::GetSoundsPlaying(sound), 1);
    // 1102 more frames bring c to 10 + 1093 + 2205 + 1102 = 4410.
    Mix(kSoundFrames / 4);
    Engine::Sync();
    EXPECT_EQ(Engine::GetSoundsPlaying(sound), 0);
    // Every drained instance must have given its device voice back.
    EXPECT_EQ(Headless::GetAudioVoiceCount(), 0u);
}

TEST_F(SoundPlayback, CountedLoopsPlayExactlyTheirPasses)
{
    uint32_t sound = LoadQuarter();
    const struct
    {
        int loop;
        uint32_t passes;
    } cases[] = {{0, 1}, {-3, 1}, {2, 2}, {3, 3}, {5, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.loop);
        uint32_t instance = Engine::PlaySound(sound, 100, c.loop);
        ASSERT_NE(instance, 0u);
        // The frame count is exact, so any gap between passes, or any extra pass, fails.
        EXPECT_EQ(HeardFramesOf(instance), c.passes * kSoundFrames);
        EXPECT_EQ(Engine::GetSoundsPlaying(sound), 0);
    }
}

TEST_F(SoundPlayback, LoopOnePlaysUntilStopped)
{
    uint32_t sound = LoadQuarter();
    uint32_t instance = Engine::PlaySound(sound, 100, 1);
    std::vector<float> mix = MixAndSync(20 * kSoundFrames);
    // Mix is interleaved stereo, so size / 2 is the number of frames; every one of them must be
    // audible.
    EXPECT_EQ(AudibleFrames(mix), mix.size() / 2) << "no gap between passes";
    EXPECT_EQ(Engine::GetSoundInstancePlaying(instance), 1);
    // 20 × 4410 frames hold 20 passes; 18 allows for the counter lagging a pass or two.
    EXPECT_GE(Engine::GetSoundInstanceLoopCount(instance), 18);

    Engine::StopSoundInstance(instance);
    // Unlike a drain, a stop shows at once, without a Sync.
    EXPECT_EQ(Engine::GetSoundInstancePlaying(instance), 0);
    EXPECT_EQ(Engine::GetSoundsPlaying(sound), 0);
    EXPECT_EQ(AudibleFrames(Mix(1000)), 0u);
}

TEST_F(SoundPlayback, VolumesAreClampedAndScaledByTheMaster)
{
    uint32_t sound = LoadQuarter();
    const struct
    {
        // The stored volume is clamped to 0..100. The heard level is 0.25 × volume / 100 × master
        // / 100, with the master also capped at 100; for example 50 and 50 give 0.0625.
        int master, volume, stored;
        float heard;
    } cases[] = {
        {100, 100, 100, 0.25f}, {100, 150, 100, 0.25f}, {100, -5, 0, 0.0f},
        {100, 50, 50, 0.125f},  {50, 50, 50, 0.0625f},  {150, 100, 100, 0.25f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.volume);
        Engine::SetSoundSystemVolume(c.master);
        uint32_t instance = Engine::PlaySound(sound, c.volume);
        EXPECT_EQ(Engine::GetSoundInstanceVolume(instance), c.stored);
        std::vector<float> mix = Mix(10);
        EXPECT_NEAR(mix[0], c.heard, 1e-5f);
        Engine::StopSoundInstance(instance);
    }

    // A master change reaches instances already playing; so does an instance change.
    Engine::SetSoundSystemVolume(100);
    uint32_t instance = Engine::PlaySound(sound);
    Engine::SetSoundSystemVolume(20);
    // 0.25 × 1.0 × 0.2 = 0.05: the new master scales an instance that was already playing.
    EXPECT_NEAR(Mix(1)[0], 0.05f, 1e-5f);
    Engine::SetSoundInstanceVolume(instance, 200);
    EXPECT_EQ(Engine::GetSoundInstanceVolume(instance), 100);
    // 0.25 × 0.5 × 0.2 = 0.025.
    Engine::SetSoundInstanceVolume(instance, 50);
    EXPECT_NEAR(Mix(1)[0], 0.025f, 1e-5f);
}

TEST_F(SoundPlayback, RateChangesTheLengthAndIsClamped)
{
    uint32_t sound = LoadQuarter();
    uint32_t instance = Engine::PlaySound(sound);
    Engine::SetSoundInstanceRate(instance, 2.0f);
    // Rate 2 halves the 4410 frames to about 2205; the tolerance of 2 allows for resampling at the
    // edges.
    EXPECT_NEAR(float(HeardFramesOf(instance)), kSoundFrames / 2.0f, 2.0f);

    instance = Engine::PlaySound(sound);
    Engine::SetSoundInstanceRate(instance, 0.5f);
    // Rate 0.5 doubles the length to about 8820 frames.
    EXPECT_NEAR(float(HeardFramesOf(instance)), kSoundFrames * 2.0f, 2.0f);

    instance = Engine::PlaySound(sound);
    Engine::SetSoundInstanceRate(instance, 5000.0f);
    // A rate above the maximum is clamped to 1024, and a rate of 0 is raised to the minimum.
    EXPECT_EQ(Engine::GetSoundInstanceRate(instance), 1024.0f);
    Engine::SetSoundInstanceRate(instance, 0.0f);
    EXPECT_EQ(Engine::GetSoundInstanceRate(instance), Engine::GetSoundMinRate());
    EXPECT_EQ(Engine::GetSoundMaxRate(), 1024.0f);
}

TEST_F(SoundPlayback, BalanceSetsTheOutputMatrix)
{
    Start();
    WriteMedia("mono.wav", ConstantWav(kSoundFrames, {kQuarter}));
    // Stereo: left 0.25, right 0.5.
    WriteMedia("stereo.wav", ConstantWav(kSoundFrames, {kQuarter, 2 * kQuarter}));
    uint32_t mono = Engine::LoadSound("mono.wav");
    uint32_t stereo = Engine::LoadSound("stereo.wav");
    const struct
    {
        bool stereo;
        // For mono, the far side is scaled by 1 − |balance| and the near side stays at 0.25, so
        // 0.5 gives a left of 0.125. For stereo, the far side is scaled the same way and the rest
        // folds into the near side: at −0.5 the left is 0.25 + 0.5 × 0.5 = 0.5 and the right is
        // 0.25.
        float balance, left, right;
    } cases[] = {
        {false, 0.0f, 0.25f, 0.25f},  {false, -1.0f, 0.25f, 0.0f},  {false, -100.0f, 0.25f, 0.0f},
        {false, 1.0f, 0.0f, 0.25f},   {false, 0.5f, 0.125f, 0.25f}, {true, 0.0f, 0.25f, 0.5f},
        {true, -1.0f, 0.75f, 0.0f},   {true, -0.5f, 0.5f, 0.25f},   {true, 1.0f, 0.0f, 0.75f},
        {true, 0.5f, 0.125f, 0.625f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.stereo << " " << c.balance);
        uint32_t instance = Engine::PlaySound(c.stereo ? stereo : mono);
        Engine::SetSoundInstanceBalance(instance, c.balance);
        // Only the first frame is read; four frames are mixed so that the new balance is in
        // effect.
        std::vector<float> mix = Mix(4);
        EXPECT_NEAR(mix[0], c.left, 1e-5f);
        EXPECT_NEAR(mix[1], c.right, 1e-5f);
        Engine::StopSoundInstance(instance);
    }
}

TEST_F(SoundPlayback, StopAndDeleteReleaseInstances)
{
    Start();
    WriteMedia("a.wav", ConstantWav(kSoundFrames, {kQuarter}));
    uint32_t a = Engine::LoadSound("a.wav");
    // Two ids over the same file; stopping one must not touch the other.
    uint32_t b = Engine::LoadSound("a.wav");
    Engine::PlaySound(a);
    Engine::PlaySound(a, 100, 1);
    uint32_t fromB = Engine::PlaySound(b);

    // StopSound on an id stops every instance of that sound, the endless loop included, and b
    // keeps playing alone at 0.25.
    Engine::StopSound(a);
    EXPECT_EQ(Engine::GetSoundsPlaying(a), 0);
    EXPECT_EQ(Engine::GetSoundsPlaying(b), 1);
    EXPECT_NEAR(Mix(1)[0], 0.25f, 1e-5f);

    Engine::PlaySound(a);
    // Id 0 stands for every sound, so this also stops b's instance.
    Engine::StopSound(0);
    EXPECT_EQ(Engine::GetSoundsPlaying(a), 0);
    EXPECT_EQ(Engine::GetSoundInstancePlaying(fromB), 0);
    EXPECT_EQ(AudibleFrames(Mix(100)), 0u);
    EXPECT_EQ(Headless::GetAudioVoiceCount(), 0u);

    Engine::PlaySound(b);
    // Deleting a sound that is playing also releases its voice.
    Engine::DeleteSound(b);
    EXPECT_EQ(Headless::GetAudioVoiceCount(), 0u);
    TakeReportedLines();
    EXPECT_EQ(Engine::PlaySound(b), 0u);
    EXPECT_EQ(LastError(), "Could not play sound file - ID 2 does not exist");

    // DeleteSound(0) removes every sound, so a can no longer play.
    Engine::DeleteSound(0);
    EXPECT_EQ(Engine::PlaySound(a), 0u);

    // Instance calls on unknown ids are ignored without a word.
    TakeReportedLines();
    Engine::SetSoundInstanceVolume(123456, 10);
    Engine::SetSoundInstanceRate(123456, 2);
    Engine::SetSoundInstanceBalance(123456, 1);
    Engine::StopSoundInstance(123456);
    EXPECT_EQ(Engine::GetSoundInstanceVolume(123456), 0);
    EXPECT_EQ(Engine::GetSoundInstanceRate(123456), 0.0f);
    EXPECT_EQ(Engine::GetSoundInstanceLoopCount(123456), 0);
    std::vector<std::string> lines = TakeReportedLines();
    // Either no line at all or a single empty line is accepted; any message fails.
    EXPECT_TRUE(lines.empty() || (lines.size() == 1 && lines[0].empty()));
}

TEST_F(SoundPlayback, RangeMessages)
{
    uint32_t sound = LoadQuarter();
    const struct
    {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[] { Engine::PlaySound(0); }, "Could not play sound file 0 - ID must be between 1 and 299"},
        {[] { Engine::PlaySound(300); }, "Could not play sound file 300 - ID must be between 1 and 299"},
        {[] { Engine::GetSoundsPlaying(300); }, "Could not count sound instances 300 - ID must be between 1 and 299"},
        {[] { Engine::StopSound(300); }, "Could not stop sound file 300 - ID must be between 0 and 299"},
        {[] { Engine::DeleteSound(300); }, "Could not delete sound file 300 - ID must be between 1 and 299"},
        {[] { Engine::PlaySound(7); }, "Could not play sound file - ID 7 does not exist"},
    };
    for (const auto& c : cases)
    {
        c.call();
        EXPECT_EQ(LastError(), c.message);
    }
    // A slot never filled counts 0 without a message.
    TakeReportedLines();
    // Slot 8 was never filled, so the count is 0 and no message is given, unlike PlaySound(7),
    // which reports the missing id.
    EXPECT_EQ(Engine::GetSoundsPlaying(8), 0);
    EXPECT_FALSE(Engine::GetSoundsPlaying(sound) != 0);
    EXPECT_EQ(TakeReportedLines().size(), 0u);
}

TEST_F(SoundPlayback, ReleasedRecordsAreReusedThenFreedAfterTenSeconds)
{
    uint32_t sound = LoadQuarter();
    SoundState& state = GetSoundState();
    uint32_t first = Engine::PlaySound(sound);
    Engine::StopSoundInstance(first);
    // A stopped instance's record goes onto the free list, where it waits to be reused.
    cSoundInstance* record = state.free;
    ASSERT_NE(record, nullptr);
    Engine::PlaySound(sound);
    // The next play takes the newest free record, not a fresh one, which leaves the free list
    // empty.
    EXPECT_EQ(state.active, record) << "the newest free record is taken again";
    EXPECT_EQ(state.free, nullptr);

    Engine::StopSound(sound);
    Engine::Sync();
    EXPECT_NE(state.free, nullptr);
    // The clock is advanced in microseconds: 11 seconds passes the ten-second limit, and the next
    // Sync frees the idle records.
    Headless::AdvanceClock(11 * 1000000);
    Engine::Sync();
    EXPECT_EQ(state.free, nullptr);
}

TEST_F(SoundPlayback, WithoutADeviceTheEngineRunsSilently)
{
    Headless::SetAudioDeviceAvailable(false);
    Engine::InitGraphics(nullptr, 3, 0);
    std::vector<std::string> lines = TakeReportedLines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Failed to open an audio device, the engine will run without sound"),
        lines.end());
    WriteMedia("quarter.wav", ConstantWav(kSoundFrames, {kQuarter}));
    // Loading needs no device, so the sound still takes id 1.
    uint32_t sound = Engine::LoadSound("quarter.wav");
    EXPECT_EQ(sound, 1u);
    Engine::GetErrorOccurred();
    // Playing without a device returns no instance, and the error flag stays clear.
    EXPECT_EQ(Engine::PlaySound(sound), 0u);
    EXPECT_EQ(Engine::GetSoundsPlaying(sound), 0);
    EXPECT_FALSE(Engine::GetErrorOccurred());
    Engine::Sync();
}

// A float sound whose samples are not numbers, or are infinite (which a gain of 0 turns into not a
// number), shares the mix with every other voice: it must not spoil what they play.
TEST_F(SoundPlayback, NonFiniteFloatSamplesDoNotSpoilTheMix)
{
    Start();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::string good;
    for (uint32_t f = 0; f < kSoundFrames; ++f)
    {
        // The left channel is a changing ramp and the right counts down, so a spoiled sample
        // anywhere would show in the comparison.
        Put16(good, static_cast<uint16_t>(static_cast<int16_t>(f * 7 % 20000 - 10000)));
        Put16(good, static_cast<uint16_t>(static_cast<int16_t>(6000 - f % 3000)));
    }
    WriteMedia("good.wav", Riff(Chunk("fmt ", FmtBody(1, 2, kRate, 16)) + Chunk("data", good)));
    uint32_t goodId = Engine::LoadSound("good.wav");
    uint32_t instance = Engine::PlaySound(goodId);
    // A reference mix of the good sound alone, for the byte-wise comparison below.
    const std::vector<float> alone = Mix(2000);
    Engine::StopSoundInstance(instance);

    const struct
    {
        const char* name;
        uint16_t channels;
        uint32_t rate;
        std::vector<float> pattern;
        int volume;
        float balance;
    } cases[] = {
        {"not a number", 1, kRate, {kNaN}, 100, 0.0f},
        {"not a number, stereo and resampled", 2, 48000, {-kNaN, kNaN, kNaN}, 100, 0.0f},
        {"infinite at volume 0", 1, kRate, {kInf, -kInf}, 0, 0.0f},
        {"infinite on the side whose gain is 0", 1, kRate, {kInf}, 100, 1.0f},
        {"infinite, stereo, resampled", 2, 22050, {kInf, -kInf, -kInf, kInf, kNaN}, 100, -0.5f},
    };
    // Id 1 holds the good sound, so the bad ones start at 2.
    uint32_t id = 2;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteMedia("bad.wav", FloatWav(kSoundFrames, c.channels, c.rate, c.pattern));
        Engine::LoadSound(id, "bad.wav");
        // Every sample in each pattern is non-finite, so the count is all 4410 × channels samples.
        // The sound still loads, and this warning is the last message.
        EXPECT_EQ(LastError(), "Sound file bad.wav holds " + std::to_string(kSoundFrames * c.channels) +
                                   " samples that are not finite numbers, they play as silence");
        uint32_t bad = Engine::PlaySound(id, c.volume);
        ASSERT_NE(bad, 0u);
        Engine::SetSoundInstanceBalance(bad, c.balance);
        instance = Engine::PlaySound(goodId);
        const std::vector<float> together = Mix(2000);
        // memcmp compares bits, so even a change to −0 or to a NaN would fail, where == would
        // pass.
        EXPECT_EQ(memcmp(together.data(), alone.data(), alone.size() * sizeof(float)), 0)
            << "first frame " << together[0] << ", " << together[1] << " against " << alone[0] << ", " << alone[1];
        // Stops both instances before the next case.
        Engine::StopSound(0);
        ++id;
    }
}

// The cleaning keeps what a float sound is meant to sound like: finite samples beside bad ones play
// as they are, levels above full scale keep their headroom under a lower volume, and samples near
// the float limit, whose interpolation would overflow, are merely as loud as can be.
TEST_F(SoundPlayback, FloatSamplesKeepTheirLevelsBesideBadOnes)
{
    Start();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        uint32_t rate;
        std::vector<float> pattern;
        int volume;
        std::vector<float> heard; // left of the first frames, empty when only the range is checked
    } cases[] = {
        {"finite between bad ones",
         kRate,
         {0.5f, kNaN, -0.25f, -std::numeric_limits<float>::infinity()},
         100,
         {0.5f, 0.0f, -0.25f, 0.0f, 0.5f}},
        {"above full scale at a quarter volume", kRate, {2.0f, -3.0f}, 25, {0.5f, -0.75f, 0.5f}},
        {"the float limit, resampled", 48000, {FLT_MAX, -FLT_MAX}, 100, {}},
        {"the float limit at volume 1", kRate, {FLT_MAX, -FLT_MAX, FLT_MAX}, 1, {1.0f, -1.0f, 1.0f}},
    };
    uint32_t id = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteMedia("f.wav", FloatWav(kSoundFrames, 1, c.rate, c.pattern));
        Engine::LoadSound(id, "f.wav");
        uint32_t instance = Engine::PlaySound(id, c.volume);
        ASSERT_NE(instance, 0u) << LastError();
        const std::vector<float> mix = Mix(1000);
        // Even elements are the left channel of each frame.
        for (size_t i = 0; i < c.heard.size(); ++i) EXPECT_FLOAT_EQ(mix[2 * i], c.heard[i]) << "frame " << i;
        // The negated range test also counts NaN, which fails both comparisons.
        EXPECT_EQ(std::count_if(mix.begin(), mix.end(), [](float v) { return !(v >= -1.0f && v <= 1.0f); }), 0);
        Engine::StopSound(0);
        ++id;
    }
}

// The mixer is the last stop before the output device: whatever a voice was fed, what leaves is a
// number within full scale.
TEST(AudioMixerOutput, SamplesThatAreNotNumbersLeaveAsSilence)
{
    Platform::AudioMixer mixer;
    Platform::AudioFormat format;
    format.formatTag = Platform::kAudioFormatFloat;
    format.channels = 1;
    format.sampleRate = 44100;
    format.bitsPerSample = 32;
    format.blockAlign = 4;
    format.byteRate = 44100 * 4;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float samples[] = {kNaN, 0.5f, kInf, -kInf, 2.0f, -kNaN, -0.25f};
    const float heard[] = {0.0f, 0.5f, 1.0f, -1.0f, 1.0f, 0.0f, -0.25f};
    // The mixer is driven directly, with no engine and no loader cleaning the samples.
    Platform::AudioVoice* voice = mixer.CreateVoice(format, 1.0f);
    ASSERT_NE(voice, nullptr);
    // The byte size is 7 floats × 4 = 28.
    ASSERT_TRUE(mixer.Submit(voice, samples, sizeof(samples), true));
    // A voice must be started before Mix includes it.
    mixer.SetStarted(voice, true);
    // 7 frames × 2 output channels.
    float out[14];
    mixer.Mix(out, 7);
    for (int i = 0; i < 7; ++i)
    {
        // The mono voice reaches both sides: NaN becomes 0, ±infinity and 2.0 are clamped to ±1,
        // and finite samples within range pass unchanged.
        EXPECT_EQ(out[2 * i], heard[i]) << "frame " << i;
        EXPECT_EQ(out[2 * i + 1], heard[i]) << "frame " << i;
    }
}
