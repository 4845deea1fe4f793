// The Linux audio output on SDL's dummy audio driver: it counts as no device, so the engine runs
// silently instead of mixing for nobody, and the voice calls do nothing on null voices.
#include "platform/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(SDLAudio, TheDummyDriverIsNoDevice)
{
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(Orv::Platform::OpenAudioDevice());
    EXPECT_FALSE(Orv::Platform::IsAudioDeviceOpen());

    Orv::Platform::AudioFormat format;
    format.channels = 2;
    format.sampleRate = 44100;
    format.bitsPerSample = 16;
    format.blockAlign = 4;
    format.byteRate = 176400;
    Orv::Platform::AudioVoice* voice = Orv::Platform::CreateAudioVoice(format, 1024.0f);
    EXPECT_EQ(voice, nullptr);
    int16_t samples[4] = {};
    EXPECT_FALSE(Orv::Platform::SubmitAudioBuffer(voice, samples, sizeof(samples), true));
    EXPECT_EQ(Orv::Platform::GetAudioQueuedBuffers(voice), 0u);
    Orv::Platform::CloseAudioDevice();
}
