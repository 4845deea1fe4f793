// Headless audio output: nothing pulls the shared mixer on its own; a test pulls the frames it
// wants with Headless::MixAudio and reads the mixed samples.
#include "headless.h"
#include "platform/mixer/audio_mixer.h"
#include "platform/platform.h"

#include <atomic>

namespace Orv
{

namespace
{
std::atomic<bool> g_bAvailable{true};
std::atomic<bool> g_bOpen{false};
} // namespace

namespace Headless
{

void SetAudioDeviceAvailable(bool available) { g_bAvailable = available; }

std::vector<float> MixAudio(uint32_t frames)
{
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    Platform::GetAudioMixer().Mix(out.data(), frames);
    return out;
}

uint32_t GetAudioVoiceCount() { return Platform::GetAudioMixer().GetVoiceCount(); }
uint64_t GetAudioSubmitCount() { return Platform::GetAudioMixer().GetSubmitCount(); }

} // namespace Headless

namespace Platform
{

bool IsOutputOpen() { return g_bOpen.load(); }

bool OpenAudioDevice()
{
    GetAudioMixer(); // made before the engine's exit handler is registered, so it outlives it
    g_bOpen = g_bAvailable.load();
    return g_bOpen;
}

void CloseAudioDevice()
{
    g_bOpen = false;
    GetAudioMixer().DestroyAllVoices();
}

} // namespace Platform

} // namespace Orv
