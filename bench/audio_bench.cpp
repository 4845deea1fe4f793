// Audio costs, printed as RESULT lines:
//   - the mixer: nanoseconds per output frame (and per output sample) per voice, 32 voices of
//     16-bit stereo, at the output rate (no resampling) and at 48000 Hz (resampled);
//   - the streaming thread's share of a core while one 44.1 kHz stereo track plays in real time,
//     and the share Vorbis decoding alone takes for the same audio.
// Usage: audio_bench [seconds of streaming, default 10]
#include "common/source/audio/music.h"
#include "common/source/audio/ogg_stream.h"
#include "platform/headless/source/headless.h"
#include "platform/mixer/audio_mixer.h"
#include "tests/support/headless_engine.h"
#include "tests/support/ogg_encoder.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace Orv;

namespace
{

double ThreadCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

//-----------------------------------------------------------------------------
// The mixer
//-----------------------------------------------------------------------------

double MixerNsPerFrameVoice(uint32_t sourceRate, uint16_t channels)
{
    constexpr uint32_t kVoices = 32;
    constexpr uint32_t kBlock = 1024;
    Platform::AudioFormat format;
    format.channels = channels;
    format.sampleRate = sourceRate;
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<uint16_t>(2 * channels);
    format.byteRate = format.blockAlign * sourceRate;
    std::vector<int16_t> data(size_t(sourceRate) * channels * 4);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<int16_t>(std::sin(double(i) * 0.01) * 8000);
    const auto bytes = static_cast<uint32_t>(data.size() * 2);

    Platform::AudioMixer mixer;
    std::vector<Platform::AudioVoice*> voices;
    for (uint32_t v = 0; v < kVoices; ++v)
    {
        Platform::AudioVoice* voice = mixer.CreateVoice(format, 1024.0f);
        mixer.SetVolume(voice, 0.03f);
        mixer.SetStarted(voice, true);
        voices.push_back(voice);
    }
    std::vector<float> out(kBlock * 2);
    double best = 1e30;
    for (int run = 0; run < 5; ++run)
    {
        uint64_t frames = 0;
        // Thread CPU time, not wall time: the figure should not depend on who else uses the machine.
        double start = ThreadCpuSeconds();
        while (frames < 44100 * 20)
        {
            for (Platform::AudioVoice* voice : voices)
                while (mixer.GetQueuedBuffers(voice) < 2) mixer.Submit(voice, data.data(), bytes, false);
            mixer.Mix(out.data(), kBlock);
            frames += kBlock;
        }
        double ns = (ThreadCpuSeconds() - start) * 1e9;
        best = std::min(best, ns / double(frames) / kVoices);
    }
    return best;
}

//-----------------------------------------------------------------------------
// Streaming
//-----------------------------------------------------------------------------

// Stereo tones under a little noise, so the encoder has real work to do.
std::string EncodeTrack(int seconds)
{
    const int rate = 44100;
    uint32_t noise = 1;
    float last = 0;
    int lastFrame = -1;
    return Orv::Testing::EncodeOgg(
        2, rate, seconds * rate,
        [&](int frame, int channel)
        {
            // One noise value per frame, shared by both channels.
            if (frame != lastFrame)
            {
                noise = noise * 1664525u + 1013904223u;
                last = float(noise >> 8) / float(1 << 24) - 0.5f;
                lastFrame = frame;
            }
            float t = float(frame) / rate;
            float pitch = channel == 0 ? 220.0f : 330.0f;
            return 0.3f * std::sin(2 * 3.14159f * pitch * t) + 0.1f * last;
        },
        0.4f);
}

// Decoding the same seconds of audio with nothing around it.
double BareDecodeSeconds(const std::string& path, double seconds)
{
    cFile file;
    file.OpenToRead(("raw:" + path).c_str());
    cOggStream stream;
    stream.Open(&file);
    std::vector<char> buffer(65536);
    double wanted = seconds * 44100 * 4, done = 0;
    double start = ThreadCpuSeconds();
    while (done < wanted)
    {
        long got = stream.Read(buffer.data(), 65536);
        if (got <= 0)
        {
            stream.SeekTime(0);
            continue;
        }
        done += double(got);
    }
    return ThreadCpuSeconds() - start;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;

    printf("RESULT mixer_ns_per_output_frame_per_voice 32 voices, stereo 16-bit: not resampled %.3f, resampled "
           "%.3f\n",
           MixerNsPerFrameVoice(44100, 2), MixerNsPerFrameVoice(48000, 2));
    printf("RESULT mixer_ns_per_output_frame_per_voice 32 voices, mono 16-bit: not resampled %.3f, resampled %.3f\n",
           MixerNsPerFrameVoice(44100, 1), MixerNsPerFrameVoice(22050, 1));

    const std::filesystem::path root = std::filesystem::temp_directory_path() / "brightloom_audio_bench";
    Testing::StartHeadless(root, "audio_bench");
    Engine::InitGraphics(nullptr, 3, 0);
    const std::string path = (root / "track.ogg").string();
    std::ofstream(path, std::ios::binary) << EncodeTrack(30);
    uint32_t id = Engine::LoadMusicOGG(("raw:" + path).c_str());
    if (!id || !GetMusicState().threadRunning)
    {
        printf("streaming: the track did not load or the thread did not start\n");
        return 1;
    }

    // The output pulls in real time, as a sound card would.
    std::atomic<bool> stop{false};
    std::atomic<double> outputCpu{0};
    std::thread output(
        [&]
        {
            double start = ThreadCpuSeconds();
            auto next = std::chrono::steady_clock::now();
            while (!stop)
            {
                Headless::MixAudio(1024);
                next += std::chrono::microseconds(1024 * 1000000 / 44100);
                std::this_thread::sleep_until(next);
            }
            outputCpu = ThreadCpuSeconds() - start;
        });
    double mainStart = ThreadCpuSeconds();
    double processStart = ProcessCpuSeconds();
    auto wallStart = std::chrono::steady_clock::now();
    Engine::PlayMusicOGG(id, 1);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    double processCpu = ProcessCpuSeconds() - processStart;
    double mainCpu = ThreadCpuSeconds() - mainStart;
    stop = true;
    output.join();
    double streamingCpu = processCpu - mainCpu - outputCpu.load();
    double decodeCpu = BareDecodeSeconds(path, wall);
    printf("RESULT streaming_share_of_a_core one 44.1 kHz stereo track over %.1f s: thread %.3f %%, Vorbis decoding "
           "alone %.3f %%, beyond decoding %.3f %%\n",
           wall, 100 * streamingCpu / wall, 100 * decodeCpu / wall, 100 * (streamingCpu - decodeCpu) / wall);
    Testing::StopHeadless(root);
    return 0;
}
