// Linux audio output: SDL2's audio callback pulls the shared mixer (platform/mixer/) at 44100 Hz
// stereo float; SDL converts to whatever the sound server or card takes. SDL's dummy driver counts
// as no device, so a machine without sound runs silently instead of pretending. Its disk driver,
// which only runs when SDL_AUDIODRIVER names it, is a device: it pulls the mixer in real time and
// writes what it hears to SDL_DISKAUDIOFILE, which is how a benchmark hears music on a machine
// without a sound card.
#include "platform/mixer/audio_mixer.h"
#include "platform/platform.h"

#include <SDL.h>

#include <cstring>

namespace Orv::Platform
{

namespace
{
SDL_AudioDeviceID g_Device = 0;

void Pull(void*, Uint8* stream, int bytes)
{
    GetAudioMixer().Mix(reinterpret_cast<float*>(stream),
                        static_cast<uint32_t>(static_cast<size_t>(bytes) / (2 * sizeof(float))));
}
} // namespace

bool IsOutputOpen() { return g_Device != 0; }

bool OpenAudioDevice()
{
    if (g_Device) return true;
    GetAudioMixer(); // made before the engine's exit handler is registered, so it outlives it
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || strcmp(driver, "dummy") == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kAudioOutputRate);
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Pull;
    SDL_AudioSpec have{};
    g_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_Device == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(g_Device, 0);
    return true;
}

void CloseAudioDevice()
{
    if (!g_Device) return;
    SDL_CloseAudioDevice(g_Device);
    g_Device = 0;
    GetAudioMixer().DestroyAllVoices();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace Orv::Platform
