// The software mixer behind the audio device of platform.h, shared by every platform.
//
// Each voice reads its queued buffers in place, is resampled to 44100 Hz by linear interpolation
// (a plain copy when its rate already matches), and is added to a stereo float mix through its
// 2 x 2 matrix scaled by its volume. One lock guards every voice and is held for the whole of a
// pull, so the output thread and the engine never see a voice half changed. What is left out: no
// effects, no submix voices, no per-voice filters; the output is clamped to -1..1 (a sample that
// is not a number leaves as 0) and nothing more.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Orv::Platform
{

// The mixer's view of a voice; opaque to the engine.
struct AudioVoice
{
    enum class SampleKind : uint8_t
    {
        U8,
        S16,
        S24,
        S32,
        F32,
    };

    struct Buffer
    {
        const uint8_t* data;
        uint32_t frames;
        bool endOfStream;
    };

    AudioFormat format;
    SampleKind kind = SampleKind::S16;
    uint32_t channels = 1;
    Buffer queue[kAudioMaxQueuedBuffers] = {};
    uint32_t head = 0;  // ring index of the buffer playing
    uint32_t count = 0; // buffers queued, the one playing included
    uint32_t frame = 0; // frame of the head buffer under the read position
    uint32_t frac = 0;  // fraction of a frame past it, in 1/2^32
    uint64_t step = uint64_t(1) << 32;
    bool started = false;
    float volume = 1.0f;
    float ratio = 1.0f;
    float maxRatio = 1.0f;
    float matrix[4] = {1, 0, 0, 1};
};

class AudioMixer
{
public:
    AudioMixer() = default;
    ~AudioMixer() { DestroyAllVoices(); }
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    AudioVoice* CreateVoice(const AudioFormat& format, float maxFrequencyRatio);
    void DestroyVoice(AudioVoice* voice);
    void DestroyAllVoices();
    bool Submit(AudioVoice* voice, const void* data, uint32_t bytes, bool endOfStream);
    uint32_t GetQueuedBuffers(AudioVoice* voice);
    void SetStarted(AudioVoice* voice, bool started);
    void Flush(AudioVoice* voice);
    void SetVolume(AudioVoice* voice, float volume);
    float GetVolume(AudioVoice* voice);
    void SetFrequencyRatio(AudioVoice* voice, float ratio);
    void SetOutputMatrix(AudioVoice* voice, const float matrix[4]);

    // Writes `frames` stereo frames (interleaved left, right) of the mix of every started voice.
    void Mix(float* out, uint32_t frames);

    uint32_t GetVoiceCount();
    uint64_t GetSubmitCount(); // buffers accepted since the mixer was made

private:
    std::mutex m_Lock;
    std::vector<AudioVoice*> m_Voices;
    uint64_t m_iSubmitted = 0;
};

// The one mixer the platform's device pulls.
AudioMixer& GetAudioMixer();

// The platform's own part of the device, called by the shared voice calls: whether an output
// is open.
bool IsOutputOpen();

} // namespace Orv::Platform
