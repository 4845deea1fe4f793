// Windows audio device on XAudio2, loaded at run time: "XAudio2_9.dll", else "XAudio2_8.dll"
// (both through their exported XAudio2Create), else version 2.7 through COM. Which interface is in
// use is remembered; every voice call goes through the matching one, as the 2.7 voices' tables
// differ from the later ones. The engine's voices are XAudio2 source voices on one mastering voice
// of 2 channels at 44100 Hz.
//
// XAudio2 mixes on its own thread and its voice calls are safe from any thread; the one lock here
// only keeps the list of live voices, and the device itself, whole while they change.
//
// Failures to open the device are warnings: the engine runs on silently. Without version 2.8 or
// later and without the 2.7 runtime the user is told where to get it. A machine without any output
// endpoint is asked first whether it has one: XAudio2 would fail to make the mastering voice there
// anyway, and some implementations (Wine's, among them) crash trying.
#include "platform/platform.h"
#include "win32_system.h"

#include <mmdeviceapi.h>
#include <objbase.h>
#include <xaudio2.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace Orv::Platform
{

struct AudioVoice
{
    IXAudio2SourceVoice* current = nullptr; // 2.8 and 2.9
    IXAudio27SourceVoice* legacy = nullptr; // 2.7
    uint32_t blockAlign = 1;
    uint16_t channels = 1;
    float maxRatio = 1.0f;
    float volume = 1.0f;
};

namespace
{

struct Device
{
    HMODULE library = nullptr;
    IXAudio2* current = nullptr;
    IXAudio27* legacy = nullptr;
    IXAudio2MasteringVoice* master = nullptr;
    std::vector<AudioVoice*> voices;

    bool IsOpen() const { return master != nullptr; }
};

std::mutex g_Lock;
Device g_Device;

// The 2.7 engine's class and interface, written out so no import library has to carry them.
constexpr GUID kXAudio27Class = {0x5a508685, 0xa254, 0x4fba, {0x9b, 0x82, 0x9a, 0x24, 0xb0, 0x03, 0x06, 0xaf}};
constexpr GUID kXAudio27Interface = {0x8bcf1f58, 0x9fe7, 0x4583, {0x8a, 0xc6, 0xe2, 0xad, 0xc4, 0x65, 0xc8, 0xbb}};

void Warn(const char* message)
{
    std::string line = "    > ";
    line += message;
    line += "\n";
    DebugOutput(line.c_str());
}

// Calls `call` with whichever interface the voice has.
template <typename Call> auto WithVoice(AudioVoice* voice, Call call)
{
    return voice->current ? call(voice->current) : call(voice->legacy);
}

uint32_t QueuedBuffers(AudioVoice* voice)
{
    XAUDIO2_VOICE_STATE state = {};
    if (voice->current)
        voice->current->GetState(&state, XAUDIO2_VOICE_NOSAMPLESPLAYED);
    else
        voice->legacy->GetState(&state);
    return state.BuffersQueued;
}

void DestroyLocked(AudioVoice* voice)
{
    WithVoice(voice, [](auto* source) { source->DestroyVoice(); });
    auto& voices = g_Device.voices;
    voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
    delete voice;
}

bool IsLive(AudioVoice* voice)
{
    return voice && std::find(g_Device.voices.begin(), g_Device.voices.end(), voice) != g_Device.voices.end();
}

// Integer samples wider than 16 bits are described in the extensible form, which every version
// takes for them; the rest as the plain form.
struct SourceFormat
{
    WAVEFORMATEXTENSIBLE extensible = {};
    const WAVEFORMATEX* Get() const { return &extensible.Format; }
};

SourceFormat MakeSourceFormat(const AudioFormat& format)
{
    SourceFormat source;
    WAVEFORMATEX& wave = source.extensible.Format;
    wave.wFormatTag = format.formatTag;
    wave.nChannels = format.channels;
    wave.nSamplesPerSec = format.sampleRate;
    wave.nAvgBytesPerSec = format.sampleRate * format.blockAlign;
    wave.nBlockAlign = format.blockAlign;
    wave.wBitsPerSample = format.bitsPerSample;
    wave.cbSize = 0;
    if (format.formatTag == kAudioFormatPCM && format.bitsPerSample > 16)
    {
        // KSDATAFORMAT_SUBTYPE_PCM, written out to need no further library.
        static constexpr GUID kSubtypePCM = {
            0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
        wave.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
        wave.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
        source.extensible.Samples.wValidBitsPerSample = format.bitsPerSample;
        source.extensible.dwChannelMask =
            format.channels == 1 ? SPEAKER_FRONT_CENTER : (SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT);
        source.extensible.SubFormat = kSubtypePCM;
    }
    return source;
}

//-----------------------------------------------------------------------------
// Opening
//-----------------------------------------------------------------------------

void StartComOnce()
{
    static const bool started = []
    {
        // Another part of the program may have chosen the other model first; XAudio2 works in both.
        HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
    }();
    (void)started;
}

// Whether the system has a default output endpoint for XAudio2's default device to open.
bool HasOutputEndpoint()
{
    IMMDeviceEnumerator* enumerator = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&enumerator))) ||
        !enumerator)
    {
        // Systems from before the endpoint interface: XAudio2 finds out for itself.
        return true;
    }
    IMMDevice* endpoint = nullptr;
    const bool found = SUCCEEDED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &endpoint)) && endpoint;
    if (endpoint) endpoint->Release();
    enumerator->Release();
    return found;
}

bool OpenCurrent(Device& device)
{
    for (const wchar_t* name : {L"XAudio2_9.dll", L"XAudio2_8.dll"})
    {
        device.library = LoadLibraryW(name);
        if (device.library) break;
    }
    if (!device.library) return false;
    using Create = HRESULT(WINAPI*)(IXAudio2**, UINT32, XAUDIO2_PROCESSOR);
    auto create = reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(device.library, "XAudio2Create")));
    if (!create || FAILED(create(&device.current, 0, XAUDIO2_DEFAULT_PROCESSOR)) || !device.current)
    {
        device.current = nullptr;
        Warn("Failed to create XAudio2 from DLL");
        return true;
    }
    if (!HasOutputEndpoint() ||
        FAILED(device.current->CreateMasteringVoice(&device.master, 2, kAudioOutputRate, 0, nullptr, nullptr,
                                                    AudioCategory_GameEffects)))
    {
        device.master = nullptr;
        Warn("Failed to create XAudio2 Mastering Voice from DLL");
    }
    return true;
}

void OpenLegacy(Device& device)
{
    device.library = LoadLibraryW(L"XAudio2_7.dll");
    void* created = nullptr;
    if (!device.library ||
        FAILED(CoCreateInstance(kXAudio27Class, nullptr, CLSCTX_INPROC_SERVER, kXAudio27Interface, &created)) ||
        !created)
    {
        const char* message =
            "Failed to create XAudio2, make sure you have the \"DirectX End-User Runtime\" installed.";
        Warn(message);
        ShowMessageBox("Message", message, MessageBoxKind::Message);
        return;
    }
    device.legacy = static_cast<IXAudio27*>(created);
    if (FAILED(device.legacy->Initialize(0, XAUDIO2_DEFAULT_PROCESSOR)) || !HasOutputEndpoint() ||
        FAILED(device.legacy->CreateMasteringVoice(&device.master, 2, kAudioOutputRate, 0, 0, nullptr)))
    {
        device.master = nullptr;
        Warn("Failed to create XAudio2 Mastering Voice");
    }
}

void CloseLocked(Device& device)
{
    while (!device.voices.empty()) DestroyLocked(device.voices.back());
    if (device.master) device.master->DestroyVoice();
    if (device.current) device.current->Release();
    if (device.legacy) device.legacy->Release();
    if (device.library) FreeLibrary(device.library);
    device = Device{};
}

} // namespace

bool OpenAudioDevice()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    if (g_Device.IsOpen()) return true;
    StartComOnce();
    if (!OpenCurrent(g_Device)) OpenLegacy(g_Device);
    if (g_Device.IsOpen()) return true;
    CloseLocked(g_Device);
    return false;
}

void CloseAudioDevice()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    CloseLocked(g_Device);
}

bool IsAudioDeviceOpen()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Device.IsOpen();
}

AudioVoice* CreateAudioVoice(const AudioFormat& format, float maxFrequencyRatio)
{
    if (!IsAudioFormatSupported(format)) return nullptr;
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!g_Device.IsOpen()) return nullptr;
    auto* voice = new AudioVoice;
    voice->blockAlign = format.blockAlign;
    voice->channels = format.channels;
    voice->maxRatio = std::clamp(maxFrequencyRatio, 1.0f, kAudioMaxFrequencyRatio);
    const SourceFormat source = MakeSourceFormat(format);
    HRESULT result = E_FAIL;
    if (g_Device.current)
        result = g_Device.current->CreateSourceVoice(&voice->current, source.Get(), 0, voice->maxRatio);
    else
    {
        IXAudio2SourceVoice* created = nullptr;
        result = g_Device.legacy->CreateSourceVoice(&created, source.Get(), 0, voice->maxRatio);
        // The 2.7 engine hands out voices with the 2.7 table whatever the header calls them.
        voice->legacy = reinterpret_cast<IXAudio27SourceVoice*>(created);
    }
    if (FAILED(result) || (!voice->current && !voice->legacy))
    {
        delete voice;
        return nullptr;
    }
    g_Device.voices.push_back(voice);
    return voice;
}

void DestroyAudioVoice(AudioVoice* voice)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    if (IsLive(voice)) DestroyLocked(voice);
}

bool SubmitAudioBuffer(AudioVoice* voice, const void* data, uint32_t bytes, bool endOfStream)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!IsLive(voice) || !data || bytes == 0 || bytes % voice->blockAlign != 0) return false;
    if (QueuedBuffers(voice) >= kAudioMaxQueuedBuffers) return false;
    XAUDIO2_BUFFER buffer = {};
    buffer.Flags = endOfStream ? XAUDIO2_END_OF_STREAM : 0;
    buffer.AudioBytes = bytes;
    buffer.pAudioData = static_cast<const BYTE*>(data);
    return SUCCEEDED(WithVoice(voice, [&](auto* source) { return source->SubmitSourceBuffer(&buffer, nullptr); }));
}

uint32_t GetAudioQueuedBuffers(AudioVoice* voice)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return IsLive(voice) ? QueuedBuffers(voice) : 0;
}

bool StartAudioVoice(AudioVoice* voice)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return IsLive(voice) &&
           SUCCEEDED(WithVoice(voice, [](auto* source) { return source->Start(0, XAUDIO2_COMMIT_NOW); }));
}

bool StopAudioVoice(AudioVoice* voice)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return IsLive(voice) &&
           SUCCEEDED(WithVoice(voice, [](auto* source) { return source->Stop(0, XAUDIO2_COMMIT_NOW); }));
}

bool FlushAudioVoice(AudioVoice* voice)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return IsLive(voice) && SUCCEEDED(WithVoice(voice, [](auto* source) { return source->FlushSourceBuffers(); }));
}

void SetAudioVoiceVolume(AudioVoice* voice, float volume)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!IsLive(voice)) return;
    voice->volume = volume;
    WithVoice(voice, [&](auto* source) { return source->SetVolume(volume, XAUDIO2_COMMIT_NOW); });
}

float GetAudioVoiceVolume(AudioVoice* voice)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!IsLive(voice)) return 0.0f;
    float volume = voice->volume;
    WithVoice(voice, [&](auto* source) { source->GetVolume(&volume); });
    return volume;
}

void SetAudioVoiceFrequencyRatio(AudioVoice* voice, float ratio)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!IsLive(voice)) return;
    ratio = std::clamp(ratio, kAudioMinFrequencyRatio, voice->maxRatio);
    WithVoice(voice, [&](auto* source) { return source->SetFrequencyRatio(ratio, XAUDIO2_COMMIT_NOW); });
}

void SetAudioVoiceOutputMatrix(AudioVoice* voice, const float matrix[4])
{
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!IsLive(voice) || !matrix) return;
    // XAudio2's matrix is by output row: [output * channels + channel]. For two channels that is
    // the engine's order as it stands; a mono voice takes the left and right gains of channel 0.
    const float mono[2] = {matrix[0], matrix[2]};
    const float* levels = voice->channels == 1 ? mono : matrix;
    WithVoice(voice, [&](auto* source)
              { return source->SetOutputMatrix(nullptr, voice->channels, 2, levels, XAUDIO2_COMMIT_NOW); });
}

} // namespace Orv::Platform
