// Streamed music on one processor, so every step of the streaming happens in the frame's present
// step and the mixed output is exact: loop counts, loop times, seek, volumes, pause, messages.
#include "audio_fixture.h"
#include "common/source/audio/music.h"

using namespace Orv;

namespace
{

class MusicPlayback : public AudioTest
{
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        Headless::SetProcessorCount(1);
    }

    uint32_t LoadTrack(const std::string& bytes)
    {
        Start();
        WriteMedia("track.ogg", bytes);
        uint32_t id = Engine::LoadMusicOGG("track.ogg");
        EXPECT_NE(id, 0u) << LastError();
        return id;
    }

    static bool Stopped(uint32_t id) { return Engine::GetMusicPlayingOGG(id) == 0; }
    void PauseAndResume(bool engineWide);
};

} // namespace

// The counted-loop case that overruns when passes are shorter than the ring: a 2-second mono
// track at 22.05 kHz fits in less than two of its buffers.
TEST_F(MusicPlayback, CountedLoopsAreHeardExactlyThatManyTimes)
{
    const struct
    {
        const char* name;
        int channels, rate;
        float seconds;
        int loop, passes;
    } cases[] = {
        {"short mono, loop 2", 1, 22050, 2.0f, 2, 2},  {"short mono, loop 3", 1, 22050, 2.0f, 3, 3},
        {"short mono, loop 0", 1, 22050, 2.0f, 0, 1},  {"0.6 s stereo, loop 4", 2, 44100, 0.6f, 4, 4},
        {"long stereo, loop 2", 2, 44100, 3.0f, 2, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        uint32_t id = LoadTrack(SineOgg(c.channels, c.rate, c.seconds));
        Engine::PlayMusicOGG(id, c.loop);
        EXPECT_EQ(Engine::GetMusicPlayingOGG(id), 1);
        std::vector<float> mix = MixAndSync(uint32_t(20 * kRate), [id] { return Stopped(id); });
        float heard = float(HeardUntil(mix)) / kRate;
        EXPECT_NEAR(heard, float(c.passes) * c.seconds, 0.02f);
        // Nothing was left out in between either.
        EXPECT_GT(float(AudibleFrames(mix)) / kRate, float(c.passes) * c.seconds * 0.95f);
        // Stopped in the present step right after the last pass drained.
        EXPECT_LT(float(mix.size() / 2) / kRate - heard, 3.0f / 60.0f);
        EXPECT_EQ(Engine::GetMusicLoopCountOGG(id), c.passes);
        Engine::DeleteMusicOGG(id);
    }
}

TEST_F(MusicPlayback, LoopOneNeverFinishesAndCountsPasses)
{
    uint32_t id = LoadTrack(SineOgg(1, 22050, 1.0f));
    Engine::PlayMusicOGG(id, 1);
    std::vector<float> mix = MixAndSync(uint32_t(10.5 * kRate));
    EXPECT_EQ(Engine::GetMusicPlayingOGG(id), 1);
    EXPECT_GT(float(AudibleFrames(mix)) / kRate, 10.0f);
    // A pass is counted as its last buffer is reused, so the count trails what was heard.
    EXPECT_GE(Engine::GetMusicLoopCountOGG(id), 7);
    EXPECT_LE(Engine::GetMusicLoopCountOGG(id), 10);

    Engine::StopMusicOGG(id);
    EXPECT_EQ(Engine::GetMusicPlayingOGG(id), 0);
    EXPECT_EQ(Engine::GetMusicPositionOGG(id), 0.0f);
    EXPECT_EQ(AudibleFrames(Mix(1000)), 0u);
}

TEST_F(MusicPlayback, LoopTimesPlayToTheEndThenFromTheStart)
{
    uint32_t id = LoadTrack(SteppedOgg(30));
    Engine::SetMusicLoopTimesOGG(id, 10.0f, 20.0f);
    Engine::PlayMusicOGG(id, 3);
    std::vector<float> mix = MixAndSync(uint32_t(50 * kRate), [id] { return Stopped(id); });
    EXPECT_NEAR(float(HeardUntil(mix)) / kRate, 40.0f, 0.05f);
    // Output second -> track second: 0-20 first, then 10-20 twice.
    const struct
    {
        double heard;
        int track;
    } seconds[] = {{2, 2}, {15, 15}, {19, 19}, {21, 11}, {28, 18}, {32, 12}, {38, 18}};
    for (const auto& s : seconds)
    {
        SCOPED_TRACE(s.heard);
        EXPECT_NEAR(HeardAmplitude(mix, s.heard), SecondAmplitude(s.track), 0.1f * SecondAmplitude(s.track));
    }
}

TEST_F(MusicPlayback, LoopTimeChecks)
{
    uint32_t id = LoadTrack(SineOgg(1, 22050, 1.0f));
    Engine::SetMusicLoopTimesOGG(id, 20.0f, 10.0f);
    EXPECT_EQ(LastError(), "Failed to set OGG loop times, end time must be greater than start time, or equal to -1 "
                           "to play to the end");
    // A negative end means the end of the stream: any start is accepted.
    Engine::GetErrorOccurred();
    Engine::SetMusicLoopTimesOGG(id, 20.0f, -5.0f);
    EXPECT_FALSE(Engine::GetErrorOccurred());
}

TEST_F(MusicPlayback, SeekToTheCurrentPositionSubmitsNothing)
{
    uint32_t id = LoadTrack(SteppedOgg(30));
    Engine::PlayMusicOGG(id);
    MixAndSync(kRate);
    float position = Engine::GetMusicPositionOGG(id);
    EXPECT_NEAR(position, 1.0f, 0.1f);
    uint64_t submitted = Headless::GetAudioSubmitCount();
    Engine::SeekMusicOGG(id, position, 0);
    Engine::SeekMusicOGG(id, 0.0f, 1);
    EXPECT_EQ(Headless::GetAudioSubmitCount(), submitted);

    // A real seek flushes and plays from the new place at once.
    Engine::SeekMusicOGG(id, 20.0f, 0);
    EXPECT_EQ(Headless::GetAudioSubmitCount(), submitted + 1);
    EXPECT_NEAR(Engine::GetMusicPositionOGG(id), 20.0f, 0.01f);
    std::vector<float> mix = MixAndSync(2 * kRate);
    EXPECT_NEAR(HeardAmplitude(mix, 0), SecondAmplitude(20), 0.1f * SecondAmplitude(20));
    Engine::SeekMusicOGG(id, -5.0f, 1);
    EXPECT_NEAR(Engine::GetMusicPositionOGG(id), 17.0f, 0.1f);

    // While stopped, the seek only moves the decoder: play starts there.
    Engine::StopMusicOGG(id);
    Engine::SeekMusicOGG(id, 5.0f, 0);
    Engine::PlayMusicOGG(id);
    mix = MixAndSync(2 * kRate);
    EXPECT_NEAR(HeardAmplitude(mix, 0), SecondAmplitude(5), 0.1f * SecondAmplitude(5));
}

TEST_F(MusicPlayback, VolumesMultiplyWithTheMaster)
{
    uint32_t id = LoadTrack(SineOgg(2, 44100, 1.0f));
    Platform::AudioVoice* voice = GetMusicState().table.Find(id)->GetVoice();
    ASSERT_NE(voice, nullptr);
    Engine::SetMusicSystemVolumeOGG(50);
    Engine::SetMusicVolumeOGG(id, 60);
    EXPECT_NEAR(Platform::GetAudioVoiceVolume(voice), 0.3f, 1e-6f);
    Engine::SetMusicSystemVolumeOGG(150);
    EXPECT_NEAR(Platform::GetAudioVoiceVolume(voice), 0.6f, 1e-6f);
    Engine::SetMusicVolumeOGG(id, -3);
    EXPECT_EQ(Platform::GetAudioVoiceVolume(voice), 0.0f);

    // Heard: half the master on a full track halves the sine.
    Engine::SetMusicVolumeOGG(id, 100);
    Engine::SetMusicSystemVolumeOGG(50);
    Engine::PlayMusicOGG(id);
    std::vector<float> mix = MixAndSync(kRate / 2);
    EXPECT_NEAR(Rms(mix, 2000, 20000) * std::sqrt(2.0f), 0.25f, 0.03f);
}

// Pauses at 5.5 s for 2 s, by the track's own call or the engine-wide one.
void MusicPlayback::PauseAndResume(bool engineWide)
{
    uint32_t id = LoadTrack(SteppedOgg(12));
    Engine::PlayMusicOGG(id);
    MixAndSync(uint32_t(5.5 * kRate));
    if (engineWide)
        PauseAllMusic();
    else
        Engine::PauseMusicOGG(id);
    float position = Engine::GetMusicPositionOGG(id);
    EXPECT_NEAR(position, 5.5f, 0.1f);
    std::vector<float> silent = MixAndSync(2 * kRate);
    EXPECT_EQ(AudibleFrames(silent), 0u);
    EXPECT_NEAR(Engine::GetMusicPositionOGG(id), position, 1.0f / 60.0f);
    EXPECT_EQ(Engine::GetMusicPlayingOGG(id), 1);
    if (engineWide)
        ResumeAllMusic();
    else
        Engine::ResumeMusicOGG(id);
    // Straight on from 5.5 s: the rest of second 5, then second 6.
    std::vector<float> mix = MixAndSync(2 * kRate);
    EXPECT_NEAR(HeardAmplitude(mix, 0.5), SecondAmplitude(6), 0.1f * SecondAmplitude(6));
    EXPECT_NEAR(Engine::GetMusicPositionOGG(id), 7.5f, 0.1f);
}

TEST_F(MusicPlayback, PausedMusicKeepsItsPlaceAndContinues) { PauseAndResume(false); }
TEST_F(MusicPlayback, PausingAllMusicKeepsItsPlaceAndContinues) { PauseAndResume(true); }

TEST_F(MusicPlayback, EngineWideResumeLeavesTracksPausedByTheGame)
{
    Start();
    WriteMedia("a.ogg", SineOgg(1, 22050, 1.0f));
    uint32_t a = Engine::LoadMusicOGG("a.ogg");
    uint32_t b = Engine::LoadMusicOGG("a.ogg");
    Engine::PlayMusicOGG(a, 1);
    Engine::PlayMusicOGG(b, 1);
    Engine::PauseMusicOGG(b);
    PauseAllMusic();
    ResumeAllMusic();
    std::vector<float> mix = MixAndSync(kRate / 2);
    // Only a is heard: one sine, not two.
    EXPECT_NEAR(Rms(mix, 2000, 20000) * std::sqrt(2.0f), 0.5f, 0.05f);
}

TEST_F(MusicPlayback, LoadingAndIdMessages)
{
    Start();
    WriteMedia("short.ogg", SineOgg(1, 22050, 0.4f));
    EXPECT_EQ(Engine::LoadMusicOGG("short.ogg"), 0u);
    EXPECT_EQ(LastError(),
              "Failed to load music file, duration must be greater than 0.5 seconds, use LoadSoundOGG instead");
    EXPECT_EQ(Engine::LoadMusicOGG("missing.ogg"), 0u);
    EXPECT_EQ(LastError(), "Failed to open OGG music file: missing.ogg");
    WriteMedia("fake.ogg", ConstantWav(100, {1}));
    EXPECT_EQ(Engine::LoadMusicOGG("fake.ogg"), 0u);
    EXPECT_EQ(LastError(), "Failed to read OGG file: fake.ogg");
    EXPECT_EQ(GetMusicState().list, nullptr) << "failed tracks are destroyed";

    WriteMedia("sub/ok.ogg", SineOgg(1, 8000, 1.0f));
    Engine::LoadMusicOGG(0, "sub\\ok.ogg");
    EXPECT_EQ(LastError(), "Failed to load music 0, ID must be greater than 0");
    Engine::LoadMusicOGG(5, "sub\\ok.ogg");
    EXPECT_EQ(Engine::GetMusicExistsOGG(5), 1);
    EXPECT_NEAR(Engine::GetMusicDurationOGG(5), 1.0f, 0.01f);
    Engine::LoadMusicOGG(5, "sub/ok.ogg");
    EXPECT_EQ(LastError(), "Failed to load music 5 - ID already exists");

    const struct
    {
        std::function<void()> call;
        const char* what;
    } cases[] = {
        {[] { Engine::PlayMusicOGG(9); }, "play music"},
        {[] { Engine::StopMusicOGG(9); }, "stop music"},
        {[] { Engine::PauseMusicOGG(9); }, "pause music"},
        {[] { Engine::ResumeMusicOGG(9); }, "resume music"},
        {[] { Engine::SetMusicVolumeOGG(9, 1); }, "set music volume"},
        {[] { Engine::SeekMusicOGG(9, 1, 0); }, "seek music"},
        {[] { Engine::SetMusicLoopCountOGG(9, 1); }, "set music loop count"},
        {[] { Engine::SetMusicLoopTimesOGG(9, 1, 2); }, "set music loop time"},
        {[] { Engine::GetMusicPlayingOGG(9); }, "get music playing"},
        {[] { Engine::GetMusicDurationOGG(9); }, "get music duration"},
        {[] { Engine::GetMusicPositionOGG(9); }, "get music position"},
        {[] { Engine::GetMusicLoopCountOGG(9); }, "get music loop count"},
    };
    for (const auto& c : cases)
    {
        c.call();
        EXPECT_EQ(LastError(), std::string("Failed to ") + c.what + " - music 9 does not exist");
    }
    Engine::GetErrorOccurred();
    EXPECT_EQ(Engine::GetMusicExistsOGG(9), 0);
    Engine::DeleteMusicOGG(9);
    EXPECT_FALSE(Engine::GetErrorOccurred());

    Engine::PlayMusicOGG(5, 1);
    Engine::DeleteMusicOGG(5);
    EXPECT_EQ(Engine::GetMusicExistsOGG(5), 0);
    EXPECT_EQ(Headless::GetAudioVoiceCount(), 0u);
}

// Found by fuzzing: streams whose headers (or a later link's) are damaged, which Debian's vorbis
// libraries refuse while losing a little memory of their own (suppressed for the sanitizers, see
// tests/lsan_suppressions.txt). Music and sounds alike refuse them with the engine's message, and
// nothing of the failed load stays behind.
TEST_F(MusicPlayback, DamagedStreamsFoundByFuzzingAreRefused)
{
    Start();
    const std::filesystem::path found = std::filesystem::path(BRIGHTLOOM_CORPUS_DIR) / "found" / "music";
    for (const char* file : {"damaged-headers-serial-list-leak.ogg", "damaged-chain-link-header-leak.ogg"})
    {
        SCOPED_TRACE(file);
        WriteMedia("damaged.ogg", ReadBytes(found / file));
        EXPECT_EQ(Engine::LoadMusicOGG("damaged.ogg"), 0u);
        EXPECT_EQ(LastError(), "Failed to read OGG file: damaged.ogg");
        EXPECT_EQ(Engine::LoadSoundOGG("damaged.ogg"), 0u);
        EXPECT_EQ(LastError(), "Failed to read OGG file: damaged.ogg");
        EXPECT_EQ(GetMusicState().list, nullptr);
        EXPECT_EQ(Headless::GetAudioVoiceCount(), 0u);
    }
}

TEST_F(MusicPlayback, MusicInTheWriteFolderPlays)
{
    Start();
    WriteBytes(Write() / "saved.ogg", SineOgg(1, 22050, 1.0f));
    uint32_t id = Engine::LoadMusicOGG("saved.ogg");
    ASSERT_NE(id, 0u) << LastError();
    Engine::PlayMusicOGG(id);
    EXPECT_NEAR(float(HeardUntil(MixAndSync(2 * kRate, [id] { return Stopped(id); }))) / kRate, 1.0f, 0.02f);
}

TEST_F(MusicPlayback, WithoutADeviceCountedTracksStillEnd)
{
    Headless::SetAudioDeviceAvailable(false);
    uint32_t id = LoadTrack(SineOgg(1, 22050, 1.0f));
    Engine::PlayMusicOGG(id, 2);
    EXPECT_EQ(Engine::GetMusicPlayingOGG(id), 1);
    MixAndSync(uint32_t(1.5 * kRate));
    EXPECT_EQ(Engine::GetMusicPlayingOGG(id), 1);
    MixAndSync(uint32_t(1.0 * kRate));
    EXPECT_EQ(Engine::GetMusicPlayingOGG(id), 0);
}

// A track with a damaged page in its middle (a flipped byte breaks the page's checksum, and the
// 5.5 seconds it held are lost) plays past the hole, and a seek decodes forward from the start
// instead of bisecting, which on such files can overrun the library's buffers (found by fuzzing;
// that file is replayed with the other findings). Past the hole the stream's own positions hold
// again, so seeks and loops there are heard as they are on the whole track.
TEST_F(MusicPlayback, ADamagedTrackPlaysAndSeeksByDecodingFromTheStart)
{
    const std::string whole = SteppedOgg(30);
    std::string damaged = whole;
    const size_t middle = damaged.find("OggS", damaged.size() / 3);
    ASSERT_NE(middle, std::string::npos);
    damaged[middle + 40] = static_cast<char>(damaged[middle + 40] ^ 0x5a);

    struct Heard
    {
        float positionAfterSeek;
        std::vector<float> afterSeek, loops;
    };
    auto play = [this](const std::string& bytes)
    {
        Heard heard;
        uint32_t id = LoadTrack(bytes);
        Engine::PlayMusicOGG(id);
        Engine::SeekMusicOGG(id, 26.0f, 0);
        heard.positionAfterSeek = Engine::GetMusicPositionOGG(id);
        heard.afterSeek = MixAndSync(2 * kRate);
        Engine::StopMusicOGG(id);
        Engine::SetMusicLoopTimesOGG(id, 25.0f, 28.0f);
        Engine::PlayMusicOGG(id, 2);
        heard.loops = MixAndSync(uint32_t(40 * kRate), [id] { return Stopped(id); });
        Engine::DeleteMusicOGG(id);
        return heard;
    };
    const Heard fromWhole = play(whole);
    const Heard fromDamaged = play(damaged);

    EXPECT_NEAR(fromDamaged.positionAfterSeek, 26.0f, 0.01f);
    EXPECT_NEAR(HeardAmplitude(fromDamaged.afterSeek, 0), SecondAmplitude(26), 0.1f * SecondAmplitude(26));
    // The loops: the hole's 5.5 seconds are missing from the first pass, nothing else differs.
    const double wholeLength = double(HeardUntil(fromWhole.loops)) / kRate;
    const double damagedLength = double(HeardUntil(fromDamaged.loops)) / kRate;
    EXPECT_NEAR(wholeLength - damagedLength, 5.5, 0.2);
    for (double fromEnd : {2.0, 4.0})
    {
        SCOPED_TRACE(fromEnd);
        EXPECT_NEAR(HeardAmplitude(fromDamaged.loops, damagedLength - fromEnd),
                    HeardAmplitude(fromWhole.loops, wholeLength - fromEnd), 0.05f);
    }

    // The found file: damaged pages with another stream's link between them. It loads, plays
    // and loops to its end.
    WriteMedia("found.ogg", ReadBytes(std::filesystem::path(BRIGHTLOOM_CORPUS_DIR) / "found" / "music" /
                                      "damaged-pages-seek-overrun.ogg"));
    uint32_t found = Engine::LoadMusicOGG("found.ogg");
    ASSERT_NE(found, 0u) << LastError();
    Engine::SetMusicLoopTimesOGG(found, 0.25f, 0.75f);
    Engine::PlayMusicOGG(found, 3);
    MixAndSync(uint32_t(3 * kRate), [found] { return Stopped(found); });
    EXPECT_TRUE(Stopped(found));
}

// A stream cut from a longer one: its granule positions start at 1 s instead of 0, and the
// library counts some of its own positions from there and some from the stream's first sample.
// The track counts every position from its first sample: it plays to its end without the
// end-of-stream warning, loop times and seeks land where they say, a seek to or past the end
// stays at the duration. The same with a damaged page in its middle, where seeks decode from
// the start instead.
TEST_F(MusicPlayback, AStreamCutFromALongerOneCountsFromItsFirstSample)
{
    std::string cut = SteppedOgg(30);
    Testing::OffsetGranules(cut, 8000);
    std::string damagedCut = cut;
    const size_t middle = damagedCut.find("OggS", damagedCut.size() / 3);
    ASSERT_NE(middle, std::string::npos);
    damagedCut[middle + 40] = static_cast<char>(damagedCut[middle + 40] ^ 0x5a);
    const struct
    {
        const char* name;
        std::string bytes;
        float heard; // the damaged page's 5.5 seconds are lost
    } cases[] = {{"cut", cut, 30.0f}, {"cut, with a damaged page", damagedCut, 24.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        uint32_t id = LoadTrack(c.bytes);
        EXPECT_NEAR(Engine::GetMusicDurationOGG(id), 30.0f, 0.01f);
        Engine::PlayMusicOGG(id);
        std::vector<float> mix = MixAndSync(uint32_t(40 * kRate), [id] { return Stopped(id); });
        EXPECT_NEAR(float(HeardUntil(mix)) / kRate, c.heard, 0.2f);
        EXPECT_NE(LastError(), "Something went wrong trying to trigger end of OGG file");

        // The loop end is met where it is: 0 to 28 s, then 24 to 28 s.
        Engine::SetMusicLoopTimesOGG(id, 24.0f, 28.0f);
        Engine::PlayMusicOGG(id, 2);
        mix = MixAndSync(uint32_t(40 * kRate), [id] { return Stopped(id); });
        const double heard = double(HeardUntil(mix)) / kRate;
        EXPECT_NEAR(heard, c.heard + 2.0f, 0.2f);
        EXPECT_NEAR(HeardAmplitude(mix, heard - 3.0), SecondAmplitude(25), 0.1f * SecondAmplitude(25));

        // Loop times past the damaged page (and the page after it, whose place is only known at
        // its end): 2 s to the loop end, then 25 to 28 s once more.
        Engine::SetMusicLoopTimesOGG(id, 25.0f, 28.0f);
        Engine::PlayMusicOGG(id, 2);
        Engine::SeekMusicOGG(id, 26.0f, 0);
        EXPECT_NEAR(Engine::GetMusicPositionOGG(id), 26.0f, 0.01f);
        mix = MixAndSync(uint32_t(20 * kRate), [id] { return Stopped(id); });
        EXPECT_NEAR(float(HeardUntil(mix)) / kRate, 5.0f, 0.1f);
        EXPECT_NEAR(HeardAmplitude(mix, 0), SecondAmplitude(26), 0.1f * SecondAmplitude(26));
        EXPECT_NEAR(HeardAmplitude(mix, 1), SecondAmplitude(27), 0.1f * SecondAmplitude(27));
        EXPECT_NEAR(HeardAmplitude(mix, 2), SecondAmplitude(25), 0.1f * SecondAmplitude(25));
        EXPECT_NEAR(HeardAmplitude(mix, 4), SecondAmplitude(27), 0.1f * SecondAmplitude(27));

        Engine::SetMusicLoopTimesOGG(id, -1.0f, -1.0f);
        Engine::PlayMusicOGG(id);
        Engine::SeekMusicOGG(id, 27.0f, 0);
        EXPECT_NEAR(Engine::GetMusicPositionOGG(id), 27.0f, 0.01f);
        mix = MixAndSync(kRate);
        EXPECT_NEAR(HeardAmplitude(mix, 0), SecondAmplitude(27), 0.1f * SecondAmplitude(27));
        for (float to : {30.0f, 100.0f})
        {
            Engine::SeekMusicOGG(id, to, 0);
            EXPECT_FLOAT_EQ(Engine::GetMusicPositionOGG(id), Engine::GetMusicDurationOGG(id));
        }
        Engine::DeleteMusicOGG(id);
    }

    // The corpus's 1.089-second sound cut the same way: a seek to its end once read 2.078 s.
    std::string sound = ReadBytes(std::filesystem::path(BRIGHTLOOM_CORPUS_DIR) / "ogg" / "complete.ogg");
    Testing::OffsetGranules(sound, 43614);
    uint32_t id = LoadTrack(sound);
    Engine::PlayMusicOGG(id);
    Engine::SeekMusicOGG(id, 5.0f, 0);
    EXPECT_FLOAT_EQ(Engine::GetMusicPositionOGG(id), Engine::GetMusicDurationOGG(id));
    Engine::SeekMusicOGG(id, -0.5f, 1);
    EXPECT_NEAR(Engine::GetMusicPositionOGG(id), Engine::GetMusicDurationOGG(id) - 0.5f, 0.01f);
}
