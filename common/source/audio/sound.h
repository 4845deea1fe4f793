// Sound effects: sounds loaded whole into memory, played as any number of overlapping instances,
// each on its own source voice of the audio device, which this family also opens and closes.
//
// The facade (Engine::LoadSound, PlaySound, ...) is in sound_loading.cpp and sound_manager.cpp.
#pragma once

#include "common/source/base/idmap.h"
#include "common/source/base/orv_string.h"
#include "platform/platform.h"

#include <cstdint>
#include <vector>

namespace Orv
{

constexpr uint32_t kMaxSounds = 300; // ids 1 to 299; slot 0 stays empty
constexpr float kSoundMinRate = 1.0f / 1024.0f;
constexpr float kSoundMaxRate = 1024.0f;
constexpr int kInstanceKeepSeconds = 10;

struct cSound
{
    uint32_t id = 0;
    cString fileName;
    std::vector<uint8_t> data;
    Platform::AudioFormat format;
    int playingCount = 0;
};

struct cSoundInstance
{
    uint32_t id = 0;
    int releaseTime = 0; // whole engine seconds when last released
    uint32_t soundId = 0;
    int volume = 100;
    int loop = 0;
    float rate = 1.0f;
    float balance = 0.0f;
    int playsDone = 0;
    bool endOfStream = false; // the buffer is queued as the last one
    Platform::AudioVoice* voice = nullptr;
    cSoundInstance* prev = nullptr;
    cSoundInstance* next = nullptr;
};

struct SoundState
{
    cSound* sounds[kMaxSounds] = {};
    uint32_t lastId = 0;
    cSoundInstance* active = nullptr;
    cSoundInstance* free = nullptr;
    cIdMap<cSoundInstance> instances{256};
    int masterVolume = 100;
    bool deviceOpen = false;
};

SoundState& GetSoundState();

// Every instance, record and sound let go of and the device closed: the state at process start.
void ResetSounds();
// Opens the audio device at engine start-up; without one a warning, and the engine runs silent.
void StartSoundSystem();
// The per-frame update of the instances: resubmits loops, releases drained instances and frees
// records idle for more than ten seconds.
void UpdateSounds();
// Releases an active instance's voice and moves its record to the free list.
void ReleaseSoundInstance(cSoundInstance* instance);
// The first free sound id after the last one handed out, or 0.
uint32_t FindFreeSoundId();
// Stops every instance of a sound, of every sound for 0.
void StopSoundInstances(uint32_t soundId);

// Reads a WAV file into a sound record. On failure, `reason` is the tail of the message
// (" - Not a RIFF file", ...).
bool ReadWavFile(const char* fileName, cSound& sound, cString& reason);

} // namespace Orv
