// The software mixer: voice bookkeeping and the mixing kernels.
//
// Sections:
//   [kernels]  sample reading and the per-run mix loops, one instance per sample kind and width
//   [voices]   create, destroy, queue, start, stop, flush, gains
//   [mix]      the pull of the output
#include "audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orv::Platform
{

namespace
{

//-----------------------------------------------------------------------------
// [kernels]
//-----------------------------------------------------------------------------

using Kind = AudioVoice::SampleKind;

// Samples are read at their integer scale; the gains carry the scale to -1..1 (kScale), which
// saves a multiply per sample.
template <Kind K> inline float ReadSample(const uint8_t* p)
{
    if constexpr (K == Kind::U8)
    {
        return static_cast<float>(*p) - 128.0f;
    }
    else if constexpr (K == Kind::S16)
    {
        int16_t v;
        memcpy(&v, p, 2);
        return static_cast<float>(v);
    }
    else if constexpr (K == Kind::S24)
    {
        int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                         static_cast<uint32_t>(p[2]) << 24);
        return static_cast<float>(v >> 8);
    }
    else if constexpr (K == Kind::S32)
    {
        int32_t v;
        memcpy(&v, p, 4);
        return static_cast<float>(v);
    }
    else
    {
        float v;
        memcpy(&v, p, 4);
        return v;
    }
}

template <Kind K>
constexpr float kScale = K == Kind::U8    ? 1.0f / 128.0f
                         : K == Kind::S16 ? 1.0f / 32768.0f
                         : K == Kind::S24 ? 1.0f / 8388608.0f
                         : K == Kind::S32 ? 1.0f / 2147483648.0f
                                          : 1.0f;

template <Kind K> constexpr uint32_t kBytes = K == Kind::U8 ? 1 : K == Kind::S16 ? 2 : K == Kind::S24 ? 3 : 4;

struct Gains
{
    float ll, lr, rl, rr;
};

template <Kind K, uint32_t C> inline void ReadFrame(const uint8_t* data, uint32_t frame, float& a, float& b)
{
    const uint8_t* p = data + static_cast<size_t>(frame) * C * kBytes<K>;
    a = ReadSample<K>(p);
    b = C == 2 ? ReadSample<K>(p + kBytes<K>) : a;
}

template <uint32_t C> inline void Accumulate(float* __restrict out, float a, float b, const Gains& g)
{
    if constexpr (C == 1)
    {
        out[0] += a * g.ll;
        out[1] += a * g.rl;
    }
    else
    {
        out[0] += a * g.ll + b * g.lr;
        out[1] += a * g.rl + b * g.rr;
    }
}

// Plain run at the output rate: frames [first, first + n) of the buffer into out. Locals and
// restrict pointers let the compiler keep everything in registers and vectorise.
template <Kind K, uint32_t C>
void MixRun(const uint8_t* __restrict data, uint32_t first, uint32_t n, float* __restrict out, Gains g)
{
    const uint8_t* p = data + static_cast<size_t>(first) * C * kBytes<K>;
    for (uint32_t i = 0; i < n; ++i)
    {
        float a, b;
        ReadFrame<K, C>(p, i, a, b);
        Accumulate<C>(out + static_cast<size_t>(i) * 2, a, b, g);
    }
}

// Resampled run while both neighbours lie inside the buffer: from pos (32.32 frames) by step,
// at most n output frames, stopping before pos reaches `last`. Returns the frames written.
template <Kind K, uint32_t C>
uint32_t MixResampled(const uint8_t* __restrict data, uint64_t& posRef, uint64_t step, uint64_t last, uint32_t n,
                      float* __restrict out, Gains g)
{
    uint64_t pos = posRef;
    if (pos >= last) return 0;
    // The count is worked out first, so the loop itself carries no exit test on the position.
    uint64_t fit = (last - pos + step - 1) / step;
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(fit, n));
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t f = static_cast<uint32_t>(pos >> 32);
        float t = static_cast<float>(static_cast<int64_t>(pos & 0xffffffffu)) * (1.0f / 4294967296.0f);
        float a0, b0, a1, b1;
        ReadFrame<K, C>(data, f, a0, b0);
        ReadFrame<K, C>(data, f + 1, a1, b1);
        Accumulate<C>(out + static_cast<size_t>(i) * 2, a0 + (a1 - a0) * t, b0 + (b1 - b0) * t, g);
        pos += step;
    }
    const uint32_t i = count;
    posRef = pos;
    return i;
}

// Mixes the voice into out until `frames` are written or its queue runs dry; returns the frames
// written. Buffers played to their end leave the queue.
template <Kind K, uint32_t C> uint32_t MixVoice(AudioVoice& v, float* out, uint32_t frames, const Gains& gains)
{
    const Gains g{gains.ll * kScale<K>, gains.lr * kScale<K>, gains.rl * kScale<K>, gains.rr * kScale<K>};
    uint32_t written = 0;
    const uint64_t one = uint64_t(1) << 32;
    while (written < frames && v.count > 0)
    {
        const AudioVoice::Buffer& buffer = v.queue[v.head];
        const uint8_t* data = buffer.data;
        const uint32_t end = buffer.frames;
        if (v.step == one && v.frac == 0)
        {
            uint32_t n = std::min(frames - written, end - v.frame);
            MixRun<K, C>(data, v.frame, n, out + static_cast<size_t>(written) * 2, g);
            v.frame += n;
            written += n;
        }
        else
        {
            uint64_t pos = (static_cast<uint64_t>(v.frame) << 32) | v.frac;
            const uint64_t last = static_cast<uint64_t>(end - 1) << 32;
            written += MixResampled<K, C>(data, pos, v.step, last, frames - written,
                                          out + static_cast<size_t>(written) * 2, g);
            // On the last frame the right neighbour is the next buffer's first frame, if any.
            while (written < frames && (pos >> 32) == end - 1)
            {
                float t = static_cast<float>(static_cast<uint32_t>(pos)) * (1.0f / 4294967296.0f);
                float a0, b0, a1, b1;
                ReadFrame<K, C>(data, end - 1, a0, b0);
                a1 = a0;
                b1 = b0;
                if (v.count > 1)
                {
                    const AudioVoice::Buffer& next = v.queue[(v.head + 1) % kAudioMaxQueuedBuffers];
                    ReadFrame<K, C>(next.data, 0, a1, b1);
                }
                Accumulate<C>(out + static_cast<size_t>(written) * 2, a0 + (a1 - a0) * t, b0 + (b1 - b0) * t, g);
                ++written;
                pos += v.step;
            }
            v.frame = static_cast<uint32_t>(std::min<uint64_t>(pos >> 32, 0xffffffffu));
            v.frac = static_cast<uint32_t>(pos);
        }
        // A large step can run past several buffers at once.
        while (v.count > 0 && v.frame >= v.queue[v.head].frames)
        {
            v.frame -= v.queue[v.head].frames;
            v.head = (v.head + 1) % kAudioMaxQueuedBuffers;
            --v.count;
        }
        if (v.count == 0)
        {
            v.frame = 0;
            v.frac = 0;
        }
    }
    return written;
}

using MixFunction = uint32_t (*)(AudioVoice&, float*, uint32_t, const Gains&);

template <Kind K> MixFunction PickWidth(uint32_t channels) { return channels == 2 ? &MixVoice<K, 2> : &MixVoice<K, 1>; }

MixFunction PickKernel(const AudioVoice& v)
{
    switch (v.kind)
    {
    case Kind::U8:
        return PickWidth<Kind::U8>(v.channels);
    case Kind::S16:
        return PickWidth<Kind::S16>(v.channels);
    case Kind::S24:
        return PickWidth<Kind::S24>(v.channels);
    case Kind::S32:
        return PickWidth<Kind::S32>(v.channels);
    case Kind::F32:
        return PickWidth<Kind::F32>(v.channels);
    }
    return nullptr;
}

void UpdateStep(AudioVoice& v)
{
    double step = static_cast<double>(v.format.sampleRate) * v.ratio / kAudioOutputRate;
    v.step = static_cast<uint64_t>(std::llround(step * 4294967296.0));
    if (v.step == 0) v.step = 1;
}

} // namespace

//-----------------------------------------------------------------------------
// [voices]
//-----------------------------------------------------------------------------

AudioVoice* AudioMixer::CreateVoice(const AudioFormat& format, float maxFrequencyRatio)
{
    if (!IsAudioFormatSupported(format)) return nullptr;
    auto* voice = new AudioVoice;
    voice->format = format;
    voice->channels = format.channels;
    // A mono voice is heard on both sides until a matrix says otherwise.
    if (voice->channels == 1) voice->matrix[2] = 1.0f;
    if (format.formatTag == kAudioFormatFloat)
        voice->kind = Kind::F32;
    else if (format.bitsPerSample == 8)
        voice->kind = Kind::U8;
    else if (format.bitsPerSample == 16)
        voice->kind = Kind::S16;
    else if (format.bitsPerSample == 24)
        voice->kind = Kind::S24;
    else
        voice->kind = Kind::S32;
    voice->maxRatio = std::clamp(maxFrequencyRatio, kAudioMinFrequencyRatio, kAudioMaxFrequencyRatio);
    UpdateStep(*voice);
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Voices.push_back(voice);
    return voice;
}

void AudioMixer::DestroyVoice(AudioVoice* voice)
{
    if (!voice) return;
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = std::find(m_Voices.begin(), m_Voices.end(), voice);
    if (it == m_Voices.end()) return;
    *it = m_Voices.back();
    m_Voices.pop_back();
    delete voice;
}

void AudioMixer::DestroyAllVoices()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (AudioVoice* voice : m_Voices) delete voice;
    m_Voices.clear();
}

bool AudioMixer::Submit(AudioVoice* voice, const void* data, uint32_t bytes, bool endOfStream)
{
    if (!voice || !data || bytes == 0 || bytes % voice->format.blockAlign != 0) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (voice->count >= kAudioMaxQueuedBuffers) return false;
    uint32_t slot = (voice->head + voice->count) % kAudioMaxQueuedBuffers;
    voice->queue[slot] = {static_cast<const uint8_t*>(data), bytes / voice->format.blockAlign, endOfStream};
    ++voice->count;
    ++m_iSubmitted;
    return true;
}

uint32_t AudioMixer::GetQueuedBuffers(AudioVoice* voice)
{
    if (!voice) return 0;
    std::lock_guard<std::mutex> lock(m_Lock);
    return voice->count;
}

void AudioMixer::SetStarted(AudioVoice* voice, bool started)
{
    if (!voice) return;
    std::lock_guard<std::mutex> lock(m_Lock);
    voice->started = started;
}

void AudioMixer::Flush(AudioVoice* voice)
{
    if (!voice) return;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (voice->started && voice->count > 0)
    {
        voice->count = 1;
        return;
    }
    voice->count = 0;
    voice->frame = 0;
    voice->frac = 0;
}

void AudioMixer::SetVolume(AudioVoice* voice, float volume)
{
    if (!voice) return;
    std::lock_guard<std::mutex> lock(m_Lock);
    voice->volume = volume;
}

float AudioMixer::GetVolume(AudioVoice* voice)
{
    if (!voice) return 0;
    std::lock_guard<std::mutex> lock(m_Lock);
    return voice->volume;
}

void AudioMixer::SetFrequencyRatio(AudioVoice* voice, float ratio)
{
    if (!voice) return;
    std::lock_guard<std::mutex> lock(m_Lock);
    voice->ratio = std::clamp(ratio, kAudioMinFrequencyRatio, voice->maxRatio);
    UpdateStep(*voice);
}

void AudioMixer::SetOutputMatrix(AudioVoice* voice, const float matrix[4])
{
    if (!voice) return;
    std::lock_guard<std::mutex> lock(m_Lock);
    memcpy(voice->matrix, matrix, sizeof(voice->matrix));
}

uint32_t AudioMixer::GetVoiceCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<uint32_t>(m_Voices.size());
}

uint64_t AudioMixer::GetSubmitCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_iSubmitted;
}

//-----------------------------------------------------------------------------
// [mix]
//-----------------------------------------------------------------------------

void AudioMixer::Mix(float* out, uint32_t frames)
{
    memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
    std::lock_guard<std::mutex> lock(m_Lock);
    for (AudioVoice* voice : m_Voices)
    {
        if (!voice->started || voice->count == 0) continue;
        const float vol = voice->volume;
        Gains gains{voice->matrix[0] * vol, voice->matrix[1] * vol, voice->matrix[2] * vol, voice->matrix[3] * vol};
        PickKernel (*voice)(*voice, out, frames, gains);
    }
    // Loaders clean what they read, but whatever a voice was fed, the device gets a number within
    // full scale: a sample that is not a number leaves as silence, where a plain clamp passes it on.
    for (uint32_t i = 0; i < frames * 2; ++i)
    {
        const float v = out[i];
        out[i] = v >= -1.0f ? std::min(v, 1.0f) : (v < -1.0f ? -1.0f : 0.0f);
    }
}

} // namespace Orv::Platform
