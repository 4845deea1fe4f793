// The voice calls of platform.h on the shared mixer. Each platform supplies only the output:
// OpenAudioDevice, CloseAudioDevice and IsOutputOpen.
#include "audio_mixer.h"
#include "platform/platform.h"

namespace Orv::Platform
{

// The mixer is a function-local static, so it is built on the first call from any thread and torn
// down at exit, when its destructor deletes every voice still listed.
AudioMixer& GetAudioMixer()
{
    static AudioMixer mixer;
    return mixer;
}

bool IsAudioDeviceOpen() { return IsOutputOpen(); }

AudioVoice* CreateAudioVoice(const AudioFormat& format, float maxFrequencyRatio)
{
    // Only creation checks the output; every later call acts on the mixer alone, so voices outlive
    // a closed output until destroyed.
    if (!IsOutputOpen()) return nullptr;
    return GetAudioMixer().CreateVoice(format, maxFrequencyRatio);
}

void DestroyAudioVoice(AudioVoice* voice) { GetAudioMixer().DestroyVoice(voice); }

bool SubmitAudioBuffer(AudioVoice* voice, const void* data, uint32_t bytes, bool endOfStream)
{
    return GetAudioMixer().Submit(voice, data, bytes, endOfStream);
}

uint32_t GetAudioQueuedBuffers(AudioVoice* voice) { return GetAudioMixer().GetQueuedBuffers(voice); }

bool StartAudioVoice(AudioVoice* voice)
{
    if (!voice) return false;
    // The true result says only that the voice was non-null, because setting the flag cannot fail.
    GetAudioMixer().SetStarted(voice, true);
    return true;
}

bool StopAudioVoice(AudioVoice* voice)
{
    if (!voice) return false;
    GetAudioMixer().SetStarted(voice, false);
    return true;
}

bool FlushAudioVoice(AudioVoice* voice)
{
    if (!voice) return false;
    // A started voice keeps its head buffer and read position; a stopped one is emptied and
    // rewound to frame 0.
    GetAudioMixer().Flush(voice);
    return true;
}

void SetAudioVoiceVolume(AudioVoice* voice, float volume) { GetAudioMixer().SetVolume(voice, volume); }
float GetAudioVoiceVolume(AudioVoice* voice) { return GetAudioMixer().GetVolume(voice); }
// The ratio is clamped to 1/1024 and the voice's maximum before the resampling step is recomputed.
void SetAudioVoiceFrequencyRatio(AudioVoice* voice, float ratio) { GetAudioMixer().SetFrequencyRatio(voice, ratio); }
void SetAudioVoiceOutputMatrix(AudioVoice* voice, const float matrix[4])
{
    GetAudioMixer().SetOutputMatrix(voice, matrix);
}

} // namespace Orv::Platform
