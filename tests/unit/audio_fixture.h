// Start-up and fixtures shared by the sound and music tests: WAV files built chunk by chunk,
// OGG files encoded here with libvorbis, and the mixed output of the headless audio device.
#pragma once

#include "files_fixture.h"
#include "platform/headless/source/headless.h"

#include "tests/support/ogg_encoder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

class AudioTest : public FilesFixture
{
protected:
    static constexpr uint32_t kRate = 44100;
    static constexpr uint32_t kFramesPerSync = 735; // one 60 Hz frame of output

    // The engine without a renderer: sounds and music are still serviced by Swap.
    void Start() { FilesFixture::Start(); }

    // Pulls frames from the device, as the output thread would.
    static std::vector<float> Mix(uint32_t frames) { return Orv::Headless::MixAudio(frames); }

    // Plays on frame by frame (pull one frame of output, then Sync) until `done` says so or
    // `maxFrames` have been pulled; returns everything pulled.
    static std::vector<float> MixAndSync(uint32_t maxFrames, const std::function<bool()>& done = nullptr)
    {
        std::vector<float> all;
        for (uint32_t pulled = 0; pulled < maxFrames; pulled += kFramesPerSync)
        {
            std::vector<float> block = Mix(kFramesPerSync);
            all.insert(all.end(), block.begin(), block.end());
            Orv::Engine::Sync();
            if (done && done()) break;
        }
        return all;
    }

    // Frames in which either side is louder than the threshold.
    static uint32_t AudibleFrames(const std::vector<float>& mix, float threshold = 1e-3f)
    {
        uint32_t count = 0;
        for (size_t i = 0; i + 1 < mix.size(); i += 2)
            if (std::fabs(mix[i]) > threshold || std::fabs(mix[i + 1]) > threshold) ++count;
        return count;
    }

    // The last frame louder than the threshold, plus one: how long the output was heard.
    static uint32_t HeardUntil(const std::vector<float>& mix, float threshold = 1e-3f)
    {
        for (size_t frame = mix.size() / 2; frame > 0; --frame)
            if (std::fabs(mix[2 * frame - 2]) > threshold || std::fabs(mix[2 * frame - 1]) > threshold)
                return static_cast<uint32_t>(frame);
        return 0;
    }

    // Root mean square of one side over frames [from, to).
    static float Rms(const std::vector<float>& mix, size_t from, size_t to, int side = 0)
    {
        double sum = 0;
        for (size_t f = from; f < to; ++f) sum += double(mix[2 * f + side]) * mix[2 * f + side];
        return static_cast<float>(std::sqrt(sum / double(to - from)));
    }

    //-------------------------------------------------------------------------
    // WAV files
    //-------------------------------------------------------------------------

    static void Put16(std::string& s, uint32_t v)
    {
        s += char(v & 0xff);
        s += char((v >> 8) & 0xff);
    }
    static void Put32(std::string& s, uint32_t v)
    {
        Put16(s, v & 0xffff);
        Put16(s, v >> 16);
    }

    // One chunk with its pad byte when the body is odd-sized. sizeOverride replaces the size the
    // header claims.
    static std::string Chunk(const char* id, const std::string& body, int64_t sizeOverride = -1)
    {
        std::string s(id, 4);
        Put32(s, sizeOverride >= 0 ? static_cast<uint32_t>(sizeOverride) : static_cast<uint32_t>(body.size()));
        s += body;
        if (body.size() % 2) s += '\0';
        return s;
    }

    static std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
    {
        std::string s;
        uint16_t align = static_cast<uint16_t>(channels * bits / 8);
        Put16(s, tag);
        Put16(s, channels);
        Put32(s, rate);
        Put32(s, rate * align);
        Put16(s, align);
        Put16(s, bits);
        return s;
    }

    static std::string Riff(const std::string& chunks)
    {
        std::string s = "RIFF";
        Put32(s, static_cast<uint32_t>(4 + chunks.size()));
        return s + "WAVE" + chunks;
    }

    // 16-bit samples, every frame the same: one value per channel.
    static std::string ConstantPcm16(uint32_t frames, const std::vector<int16_t>& values)
    {
        std::string s;
        for (uint32_t f = 0; f < frames; ++f)
            for (int16_t v : values) Put16(s, static_cast<uint16_t>(v));
        return s;
    }

    // A plain 16-bit PCM file of constant samples.
    static std::string ConstantWav(uint32_t frames, const std::vector<int16_t>& values, uint32_t rate = kRate)
    {
        auto channels = static_cast<uint16_t>(values.size());
        return Riff(Chunk("fmt ", FmtBody(1, channels, rate, 16)) + Chunk("data", ConstantPcm16(frames, values)));
    }

    void WriteMedia(const std::string& name, const std::string& bytes) { WriteBytes(Media() / name, bytes); }

    //-------------------------------------------------------------------------
    // OGG files
    //-------------------------------------------------------------------------

    // A 440 Hz sine of the given amplitude.
    static std::string SineOgg(int channels, int rate, float seconds, float amplitude = 0.5f)
    {
        return Orv::Testing::EncodeOgg(
            channels, rate, static_cast<int>(seconds * float(rate)),
            [=](int frame, int)
            { return amplitude * std::sin(2.0f * 3.14159265f * 440.0f * float(frame) / float(rate)); });
    }

    // Amplitude that tells the seconds of a track apart: second k is a 440 Hz sine of 0.05 + 0.03 k.
    static float SecondAmplitude(int second) { return 0.05f + 0.03f * float(second); }
    static std::string SteppedOgg(int seconds, int rate = 8000)
    {
        return Orv::Testing::EncodeOgg(1, rate, seconds * rate,
                                       [=](int frame, int) {
                                           return SecondAmplitude(frame / rate) *
                                                  std::sin(2.0f * 3.14159265f * 440.0f * float(frame) / float(rate));
                                       });
    }
    // The amplitude heard in output second s (the middle half of it, clear of the step's edges).
    static float HeardAmplitude(const std::vector<float>& mix, double second)
    {
        auto from = static_cast<size_t>((second + 0.25) * kRate);
        auto to = static_cast<size_t>((second + 0.75) * kRate);
        if (to * 2 > mix.size()) return -1;
        return Rms(mix, from, to) * std::sqrt(2.0f);
    }
};
