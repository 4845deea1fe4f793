// The streaming thread and the mixer's lock: music streamed by the thread while the output is
// pulled from a thread of its own, as SDL's audio callback does, and the engine changes voices
// from the main thread. Run under ThreadSanitizer in CI.
#include "audio_fixture.h"
#include "common/source/audio/music.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Orv;

namespace
{

class MusicStreaming : public AudioTest
{
};

class MusicMixer : public AudioTest
{
};

} // namespace

TEST_F(MusicStreaming, TheThreadKeepsAShortCountedTrackGoingToItsEnd)
{
    Start();
    WriteMedia("short.ogg", SineOgg(1, 22050, 2.0f));
    uint32_t id = Engine::LoadMusicOGG("short.ogg");
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(GetMusicState().threadRunning);
    Engine::PlayMusicOGG(id, 2);

    std::vector<float> all;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Engine::GetMusicPlayingOGG(id) && std::chrono::steady_clock::now() < deadline)
    {
        std::vector<float> block = Mix(kFramesPerSync);
        all.insert(all.end(), block.begin(), block.end());
        Engine::Sync();
        // Slower than the thread's 33 ms at first, so the half-size first chunk is topped up.
        std::this_thread::sleep_for(std::chrono::milliseconds(all.size() < 4 * kRate ? 8 : 2));
    }
    EXPECT_EQ(Engine::GetMusicPlayingOGG(id), 0);
    EXPECT_NEAR(float(HeardUntil(all)) / kRate, 4.0f, 0.02f);
    EXPECT_GT(float(AudibleFrames(all)) / kRate, 3.8f) << "no gap while the thread refills";
    EXPECT_EQ(Engine::GetMusicLoopCountOGG(id), 2);
}

TEST_F(MusicMixer, OutputPulledWhileTheEngineChangesVoices)
{
    Start();
    WriteMedia("music.ogg", SineOgg(2, 44100, 1.0f));
    WriteMedia("click.wav", ConstantWav(2000, {4000, -4000}));
    uint32_t music = Engine::LoadMusicOGG("music.ogg");
    uint32_t second = Engine::LoadMusicOGG("music.ogg");
    uint32_t sound = Engine::LoadSound("click.wav");
    ASSERT_TRUE(music && second && sound);

    std::atomic<bool> stop{false};
    std::atomic<uint64_t> pulled{0};
    std::thread output(
        [&]
        {
            while (!stop)
            {
                Mix(256);
                pulled += 256;
            }
        });

    Engine::PlayMusicOGG(music, 1);
    Engine::PlayMusicOGG(second, 3);
    for (int frame = 0; frame < 300; ++frame)
    {
        uint32_t instance = Engine::PlaySound(sound, 50 + frame % 50, frame % 7 == 0 ? 1 : 0);
        Engine::SetSoundInstanceRate(instance, 0.5f + float(frame % 4));
        Engine::SetSoundInstanceBalance(instance, float(frame % 3) - 1.0f);
        if (frame % 11 == 0) Engine::StopSoundInstance(instance);
        Engine::SetMusicVolumeOGG(music, frame % 100);
        Engine::SetMusicSystemVolumeOGG(100 - frame % 100);
        if (frame % 40 == 0) Engine::SeekMusicOGG(music, 0.5f, 0);
        if (frame % 25 == 0) Engine::PauseMusicOGG(second);
        if (frame % 25 == 5) Engine::ResumeMusicOGG(second);
        if (frame % 60 == 30)
        {
            PauseAllMusic();
            ResumeAllMusic();
        }
        Engine::GetMusicPositionOGG(music);
        Engine::Sync();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    Engine::DeleteMusicOGG(second);
    Engine::StopSound(0);
    stop = true;
    output.join();
    EXPECT_GT(pulled.load(), 0u);
    EXPECT_EQ(Engine::GetMusicPlayingOGG(music), 1);
    EXPECT_EQ(Engine::GetSoundsPlaying(sound), 0);
}

// A game ends through exit() while its music streams and the device's callback mixes. Both must
// stop before the states and the mixer they use are destroyed, or the thread feeds a freed mixer.
// A handler registered before the engine starts runs after the engine's own: by then the device
// must be closed, which stops the music first.
TEST_F(MusicStreaming, ExitStopsTheStreamAndTheDeviceBeforeTheStatesGo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto playThenExit = [this]
    {
        std::atexit([] { std::fflush(stderr), Platform::IsAudioDeviceOpen() ? std::_Exit(3) : std::_Exit(0); });
        Start();
        WriteMedia("music.ogg", SineOgg(2, 44100, 1.0f));
        const uint32_t id = Engine::LoadMusicOGG("music.ogg");
        Engine::PlayMusicOGG(id, 1);
        if (!GetMusicState().threadRunning) std::_Exit(4);
        for (int frame = 0; frame < 5; ++frame)
        {
            Mix(kFramesPerSync);
            Engine::Sync();
        }
        std::exit(0);
    };
    EXPECT_EXIT(playThenExit(), ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("Failed")));
}
