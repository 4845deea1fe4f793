// Sound instances: play, the per-frame update, stop and delete, gains and rate, the audio device.
//
// Sections:
//   [state]      the sound table, the instance lists, start-up and reset
//   [instances]  release, the per-frame update and the reaper
//   [facade]     PlaySound, counts, stop, delete, instance controls
#include "common/source/base/error_report.h"
#include "common/source/core/engine_clock.h"
#include "common/source/core/engine_families.h"
#include "music.h"
#include "sound.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Orv
{

//-----------------------------------------------------------------------------
// [state]
//-----------------------------------------------------------------------------

SoundState& GetSoundState()
{
    // Built on the first call, so the state exists before any load, play or reset reaches it.
    static SoundState state;
    return state;
}

namespace
{

int NowSeconds()
{
    cClock& clock = GetEngineClock();
    clock.Update();
    return static_cast<int>(std::floor(clock.seconds));
}

// An instance without prev is taken to be the head, so it must be in this very list; its own links
// are cleared afterwards.
void Unlink(cSoundInstance*& list, cSoundInstance* instance)
{
    if (instance->prev)
        instance->prev->next = instance->next;
    else
        list = instance->next;
    if (instance->next) instance->next->prev = instance->prev;
    instance->prev = instance->next = nullptr;
}

void PushFront(cSoundInstance*& list, cSoundInstance* instance)
{
    instance->prev = nullptr;
    instance->next = list;
    if (list) list->prev = instance;
    list = instance;
}

// The master and instance volumes, each 0 to 100, multiply into one gain: master 50 and volume 80
// give 0.4.
float VoiceVolume(int volume)
{
    return (static_cast<float>(GetSoundState().masterVolume) / 100.0f) * (static_cast<float>(volume) / 100.0f);
}

// Balance in -1..1 lowers only the far side: 0.5 gives left 0.5 and right 1, so the matrix is
// {0.5, 0, 1, 0}, while a stereo sound gets {0.5, 0, 0.5, 1}, its cross entries carrying the share
// cut from one side.
void ApplyBalance(const cSoundInstance& instance, const cSound& sound)
{
    float b = instance.balance;
    float left = b > 0 ? 1 - b : 1;
    float right = b < 0 ? 1 + b : 1;
    float matrix[4] = {left, 0, right, 0};
    if (sound.format.channels == 2)
    {
        matrix[1] = b < 0 ? -b : 0;
        matrix[2] = b > 0 ? b : 0;
        matrix[3] = right;
    }
    Platform::SetAudioVoiceOutputMatrix(instance.voice, matrix);
}

} // namespace

// Instances are released before the sounds go, each moving to the free list, so the loop that
// follows deletes those records too; the device closes last, after every sound voice is destroyed.
void ResetSounds()
{
    SoundState& state = GetSoundState();
    while (state.active) ReleaseSoundInstance(state.active);
    while (state.free)
    {
        cSoundInstance* instance = state.free;
        state.free = instance->next;
        delete instance;
    }
    for (cSound*& sound : state.sounds)
    {
        delete sound;
        sound = nullptr;
    }
    state.instances.Clear();
    state.lastId = 0;
    state.masterVolume = 100;
    if (state.deviceOpen) Platform::CloseAudioDevice();
    state.deviceOpen = false;
}

namespace
{

// The whole audio family registers here, beside the state that owns the device: the music lets
// go of its voices and its thread before the sounds close the device under them. The device
// itself opens at every start, renderer or not.
void ResetAudio()
{
    ResetMusic();
    ResetSounds();
}

void PrepareAudio(bool) { StartSoundSystem(); }

const FamilyRegistration kAudio({FamilyOrder::Audio, nullptr, &ResetAudio, &PrepareAudio});
// The frame time is unused, since the update works from queued buffer counts and the clock.
const FrameStepRegistration kSounds(FrameStep::Sounds, [](float) { UpdateSounds(); });

} // namespace

void StartSoundSystem()
{
    SoundState& state = GetSoundState();
    // A failed open leaves deviceOpen false, so a later call tries again; the exit handler is
    // registered whether or not the device opened.
    if (state.deviceOpen) return;
    state.deviceOpen = Platform::OpenAudioDevice();
    if (!state.deviceOpen) ReportWarning("Failed to open an audio device, the engine will run without sound");
    // A game ends through exit() while the music thread streams and the device's callback mixes.
    // Both must stop before the states and the mixer they use are destroyed: a handler registered
    // once those exist runs before their destructors.
    GetMusicState();
    // The static initialiser registers the handler once per process, however often the system
    // starts.
    static const bool stopsAtExit = std::atexit(&ResetAudio) == 0;
    (void)stopsAtExit;
}

//-----------------------------------------------------------------------------
// [instances]
//-----------------------------------------------------------------------------

void ReleaseSoundInstance(cSoundInstance* instance)
{
    SoundState& state = GetSoundState();
    // Only a sound still in the table is counted down, and never below 0.
    cSound* sound = instance->soundId < kMaxSounds ? state.sounds[instance->soundId] : nullptr;
    if (sound && sound->playingCount > 0) sound->playingCount--;
    Platform::DestroyAudioVoice(instance->voice);
    Unlink(state.active, instance);
    state.instances.Remove(instance->id);
    *instance = cSoundInstance{};
    instance->releaseTime = NowSeconds();
    PushFront(state.free, instance);
}

// Loop 0 queues one buffer and plays once, loop 1 keeps one buffer queued behind the playing one
// forever, and loop n plays n times. For loop 3, PlaySound queues two buffers; at the first drain
// playsDone becomes 1 and a third is queued, at the second it becomes 2 and nothing is queued, and
// once the queue is empty the instance is released.
void UpdateSounds()
{
    SoundState& state = GetSoundState();
    cSoundInstance* instance = state.active;
    while (instance)
    {
        // next is taken first because releasing moves the instance onto the free list.
        cSoundInstance* next = instance->next;
        uint32_t queued = Platform::GetAudioQueuedBuffers(instance->voice);
        if (queued <= 1 && (instance->loop == 1 || instance->playsDone + 1 < instance->loop))
        {
            int old = instance->playsDone++;
            if (instance->loop == 1 || old + 2 < instance->loop)
            {
                const cSound* sound = state.sounds[instance->soundId];
                Platform::SubmitAudioBuffer(instance->voice, sound->data.data(),
                                            static_cast<uint32_t>(sound->data.size()), false);
            }
        }
        else if (queued == 0)
        {
            ReleaseSoundInstance(instance);
        }
        instance = next;
    }

    int now = NowSeconds();
    instance = state.free;
    while (instance)
    {
        cSoundInstance* next = instance->next;
        // A record released at second 12 is deleted at the first update from second 23.
        if (now - instance->releaseTime > kInstanceKeepSeconds)
        {
            Unlink(state.free, instance);
            delete instance;
        }
        instance = next;
    }
}

void StopSoundInstances(uint32_t soundId)
{
    SoundState& state = GetSoundState();
    cSoundInstance* instance = state.active;
    while (instance)
    {
        cSoundInstance* next = instance->next;
        if (soundId == 0 || instance->soundId == soundId) ReleaseSoundInstance(instance);
        instance = next;
    }
    // The releases have already counted down; zeroing leaves no count behind for a sound whose
    // instances are gone.
    for (uint32_t id = 1; id < kMaxSounds; ++id)
        if (state.sounds[id] && (soundId == 0 || id == soundId)) state.sounds[id]->playingCount = 0;
}

//-----------------------------------------------------------------------------
// [facade]
//-----------------------------------------------------------------------------

uint32_t Engine::PlaySound(uint32_t id, int volume, int loop)
{
    SoundState& state = GetSoundState();
    if (id == 0 || id >= kMaxSounds)
    {
        ReportErrorF("Could not play sound file %u - ID must be between 1 and 299", id);
        return 0;
    }
    cSound* sound = state.sounds[id];
    if (!sound)
    {
        ReportErrorF("Could not play sound file - ID %u does not exist", id);
        return 0;
    }
    // Past the id checks, a closed device makes play return 0 with no message, so a silent engine
    // plays nothing quietly.
    if (!state.deviceOpen) return 0;

    // Takes the most recently released record when there is one, else a new one, and either way it
    // starts from defaults.
    cSoundInstance* instance = state.free;
    if (instance)
        Unlink(state.free, instance);
    else
        instance = new cSoundInstance;
    *instance = cSoundInstance{};
    instance->id = state.instances.FindFreeId();
    instance->soundId = id;
    instance->volume = std::clamp(volume, 0, 100);
    // A negative loop is taken as 0, a single play.
    instance->loop = std::max(loop, 0);

    // A failed instance goes back to the free list without ever joining the active list or the id
    // map, and the sound's count is left untouched.
    auto fail = [&](const char* message)
    {
        ReportError(message);
        Platform::DestroyAudioVoice(instance->voice);
        *instance = cSoundInstance{};
        instance->releaseTime = NowSeconds();
        PushFront(state.free, instance);
        return 0u;
    };

    instance->voice = Platform::CreateAudioVoice(sound->format, kSoundMaxRate);
    if (!instance->voice) return fail("Failed to create instance");
    const auto bytes = static_cast<uint32_t>(sound->data.size());
    // Loop 0 queues one copy flagged as the last; a looping instance queues two, neither flagged,
    // so UpdateSounds can refill while one still plays.
    bool submitted = Platform::SubmitAudioBuffer(instance->voice, sound->data.data(), bytes, instance->loop == 0);
    if (submitted && instance->loop > 0)
        submitted = Platform::SubmitAudioBuffer(instance->voice, sound->data.data(), bytes, false);
    if (!submitted) return fail("Failed to submit source voice");
    Platform::SetAudioVoiceVolume(instance->voice, VoiceVolume(instance->volume));
    if (!Platform::StartAudioVoice(instance->voice)) return fail("Failed to start sound");

    // Only a started instance is linked, registered and counted, so GetSoundsPlaying counts only
    // those.
    PushFront(state.active, instance);
    state.instances.Add(instance, instance->id);
    sound->playingCount++;
    return instance->id;
}

int Engine::GetSoundsPlaying(uint32_t id)
{
    if (id == 0 || id >= kMaxSounds)
    {
        ReportErrorF("Could not count sound instances %u - ID must be between 1 and 299", id);
        return 0;
    }
    cSound* sound = GetSoundState().sounds[id];
    return sound ? sound->playingCount : 0;
}

void Engine::StopSound(uint32_t id)
{
    // Unlike play, 0 is accepted here and stops every sound's instances.
    if (id >= kMaxSounds)
    {
        ReportErrorF("Could not stop sound file %u - ID must be between 0 and 299", id);
        return;
    }
    StopSoundInstances(id);
}

void Engine::DeleteSound(uint32_t id)
{
    SoundState& state = GetSoundState();
    if (id >= kMaxSounds)
    {
        ReportErrorF("Could not delete sound file %u - ID must be between 1 and 299", id);
        return;
    }
    // Instances go first, because UpdateSounds and SetSoundInstanceBalance look their sound up by
    // id and would otherwise reach a deleted one; id 0 deletes every sound.
    StopSoundInstances(id);
    for (uint32_t i = 1; i < kMaxSounds; ++i)
    {
        if (id != 0 && i != id) continue;
        delete state.sounds[i];
        state.sounds[i] = nullptr;
    }
}

void Engine::SetSoundSystemVolume(int volume)
{
    SoundState& state = GetSoundState();
    // Every active voice's gain is redone, since each is the product of its own volume with the
    // master volume.
    state.masterVolume = std::clamp(volume, 0, 100);
    for (cSoundInstance* instance = state.active; instance; instance = instance->next)
        Platform::SetAudioVoiceVolume(instance->voice, VoiceVolume(instance->volume));
}

void Engine::SetSoundInstanceRate(uint32_t instanceId, float rate)
{
    cSoundInstance* instance = GetSoundState().instances.Find(instanceId);
    if (!instance) return;
    // NaN becomes the minimum rate, not 1; the top of the range is the same bound the voice was
    // created with.
    instance->rate = std::isnan(rate) ? kSoundMinRate : std::clamp(rate, kSoundMinRate, kSoundMaxRate);
    Platform::SetAudioVoiceFrequencyRatio(instance->voice, instance->rate);
}

void Engine::SetSoundInstanceVolume(uint32_t instanceId, int volume)
{
    cSoundInstance* instance = GetSoundState().instances.Find(instanceId);
    if (!instance) return;
    instance->volume = std::clamp(volume, 0, 100);
    Platform::SetAudioVoiceVolume(instance->voice, VoiceVolume(instance->volume));
}

void Engine::SetSoundInstanceBalance(uint32_t instanceId, float balance)
{
    SoundState& state = GetSoundState();
    cSoundInstance* instance = state.instances.Find(instanceId);
    if (!instance) return;
    // NaN centres the balance. An instance in the map always has its sound in the table, since
    // DeleteSound stops the instances first.
    instance->balance = std::isnan(balance) ? 0.0f : std::clamp(balance, -1.0f, 1.0f);
    ApplyBalance(*instance, *state.sounds[instance->soundId]);
}

void Engine::StopSoundInstance(uint32_t instanceId)
{
    cSoundInstance* instance = GetSoundState().instances.Find(instanceId);
    if (instance) ReleaseSoundInstance(instance);
}

// An instance counts as playing from its start until it is released, so one looping forever always
// counts.
int Engine::GetSoundInstancePlaying(uint32_t instanceId) { return GetSoundState().instances.Find(instanceId) ? 1 : 0; }

int Engine::GetSoundInstanceVolume(uint32_t instanceId)
{
    cSoundInstance* instance = GetSoundState().instances.Find(instanceId);
    return instance ? instance->volume : 0;
}

float Engine::GetSoundInstanceRate(uint32_t instanceId)
{
    cSoundInstance* instance = GetSoundState().instances.Find(instanceId);
    return instance ? instance->rate : 0.0f;
}

int Engine::GetSoundInstanceLoopCount(uint32_t instanceId)
{
    cSoundInstance* instance = GetSoundState().instances.Find(instanceId);
    // The drains counted so far by UpdateSounds; 0 once the instance is released.
    return instance ? instance->playsDone : 0;
}

float Engine::GetSoundMinRate() { return kSoundMinRate; }
float Engine::GetSoundMaxRate() { return kSoundMaxRate; }

} // namespace Orv
