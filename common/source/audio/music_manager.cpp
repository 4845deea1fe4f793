// The music list, the streaming thread, the frame's music step, engine-wide pause, and the
// music facade.
//
// Sections:
//   [state]   the list, the table, the thread; reset
//   [frame]   the streaming thread's loop, the per-frame step, engine-wide pause and resume
//   [facade]  LoadMusicOGG, PlayMusicOGG, ...
#include "common/source/base/error_report.h"
#include "common/source/core/engine_families.h"
#include "music.h"
#include <brightloom/engine.h>

#include <algorithm>

namespace Orv
{

//-----------------------------------------------------------------------------
// [state]
//-----------------------------------------------------------------------------

MusicState& GetMusicState()
{
    // The function-local static is constructed on first use, so the state exists before any track
    // or the frame step touches it.
    static MusicState state;
    return state;
}

namespace
{

// Registers UpdateMusic as the frame's music step; the frame time it is passed is not used.
const FrameStepRegistration kMusic(FrameStep::Music, [](float) { UpdateMusic(); });

// The caller holds the list lock. Removing the head moves state.list on, and the track's own links
// are cleared.
void Unlink(MusicState& state, OrvMusicOGG* music)
{
    if (music->m_pPrev)
        music->m_pPrev->m_pNext = music->m_pNext;
    else
        state.list = music->m_pNext;
    if (music->m_pNext) music->m_pNext->m_pPrev = music->m_pPrev;
    music->m_pPrev = music->m_pNext = nullptr;
}

// A new track joins the list; the thread comes with the first one and runs only when there is
// more than one processor to run it on.
void AddToList(OrvMusicOGG* music)
{
    MusicState& state = GetMusicState();
    std::lock_guard<std::mutex> lock(state.listLock);
    // The thread object is made once, with the first track, and never again. On a single processor
    // it exists but never starts, threadRunning stays false, and UpdateMusic streams instead.
    if (!state.thread)
    {
        state.thread = new OrvMusicOGG::OrvMusicMgrOGG;
        if (Platform::GetProcessorCount() > 1)
        {
            state.thread->Start();
            state.threadRunning = true;
        }
    }
    music->m_pNext = state.list;
    if (state.list) state.list->m_pPrev = music;
    state.list = music;
}

// The track is unlinked under the list lock and deleted outside it. Both the thread and
// UpdateMusic reach tracks only through the list under that lock, so neither can still be
// streaming the track when it is freed.
void DestroyTrack(OrvMusicOGG* music)
{
    MusicState& state = GetMusicState();
    {
        std::lock_guard<std::mutex> lock(state.listLock);
        Unlink(state, music);
    }
    delete music;
}

// A track that fails to load is destroyed and gives out no id.
bool CreateTrack(uint32_t id, const char* file)
{
    auto* music = new OrvMusicOGG;
    // The track joins the list before loading. A StreamUpdate meanwhile returns at once because
    // the track is not playing. Only a loaded track is put in the table.
    AddToList(music);
    if (!music->Load(file))
    {
        DestroyTrack(music);
        return false;
    }
    GetMusicState().table.Add(music, id);
    return true;
}

// `what` names the operation in the message: "Failed to <what> - music <id> does not exist".
OrvMusicOGG* FindTrack(uint32_t id, const char* what)
{
    OrvMusicOGG* music = GetMusicState().table.Find(id);
    // A missing id is reported on every lookup, so each facade call below that goes through
    // FindTrack reports it.
    if (!music) ReportErrorF("Failed to %s - music %u does not exist", what, id);
    return music;
}

} // namespace

void ResetMusic()
{
    MusicState& state = GetMusicState();
    while (state.list) DestroyTrack(state.list);
    state.table.Clear();
    // The thread's destructor joins it before the state forgets it.
    delete state.thread;
    state.thread = nullptr;
    state.threadRunning = false;
    state.masterVolume = 100;
}

//-----------------------------------------------------------------------------
// [frame]
//-----------------------------------------------------------------------------

void OrvMusicOGG::OrvMusicMgrOGG::Run()
{
    MusicState& state = GetMusicState();
    while (!IsStopRequested())
    {
        {
            std::lock_guard<std::mutex> lock(state.listLock);
            // Every track is streamed under the list lock, so none can be unlinked or deleted
            // during a pass. The 33 ms sleep happens outside the lock, which leaves the main
            // thread free to take it.
            for (OrvMusicOGG* music = state.list; music; music = music->m_pNext) music->StreamUpdate();
        }
        SleepSafe(33);
    }
}

void UpdateMusic()
{
    MusicState& state = GetMusicState();
    // The list lock is taken before each track's own lock, the order every caller keeps.
    std::lock_guard<std::mutex> lock(state.listLock);
    if (!state.threadRunning)
        for (OrvMusicOGG* music = state.list; music; music = music->m_pNext) music->StreamUpdate();
    // Stopping a finished track clears kPlaying and rewinds it, so GetMusicPlayingOGG then reports
    // 0.
    for (OrvMusicOGG* music = state.list; music; music = music->m_pNext)
        if (music->IsFinished()) music->Stop();
}

void PauseAllMusic()
{
    MusicState& state = GetMusicState();
    std::lock_guard<std::mutex> lock(state.listLock);
    for (OrvMusicOGG* music = state.list; music; music = music->m_pNext) music->EnginePause();
}

void ResumeAllMusic()
{
    MusicState& state = GetMusicState();
    std::lock_guard<std::mutex> lock(state.listLock);
    for (OrvMusicOGG* music = state.list; music; music = music->m_pNext) music->EngineResume();
}

//-----------------------------------------------------------------------------
// [facade]
//-----------------------------------------------------------------------------

uint32_t Engine::LoadMusicOGG(const char* file)
{
    uint32_t id = GetMusicState().table.FindFreeId();
    // An id of 0 from FindFreeId means no id is free.
    if (id == 0)
    {
        ReportError("Failed to load OGG music - No free IDs found");
        return 0;
    }
    // A track that fails to load gives 0, the same as having no free id.
    return CreateTrack(id, file) ? id : 0;
}

void Engine::LoadMusicOGG(uint32_t id, const char* file)
{
    if (id == 0)
    {
        ReportError("Failed to load music 0, ID must be greater than 0");
        return;
    }
    // An existing id is refused rather than replaced.
    if (GetMusicState().table.Find(id))
    {
        ReportErrorF("Failed to load music %u - ID already exists", id);
        return;
    }
    CreateTrack(id, file);
}

void Engine::PlayMusicOGG(uint32_t id, int loop)
{
    if (OrvMusicOGG* music = FindTrack(id, "play music")) music->Play(loop);
}

void Engine::StopMusicOGG(uint32_t id)
{
    if (OrvMusicOGG* music = FindTrack(id, "stop music")) music->Stop();
}

void Engine::PauseMusicOGG(uint32_t id)
{
    if (OrvMusicOGG* music = FindTrack(id, "pause music")) music->Pause();
}

void Engine::ResumeMusicOGG(uint32_t id)
{
    if (OrvMusicOGG* music = FindTrack(id, "resume music")) music->Resume();
}

void Engine::SetMusicVolumeOGG(uint32_t id, int volume)
{
    if (OrvMusicOGG* music = FindTrack(id, "set music volume")) music->SetVolume(volume);
}

void Engine::SetMusicSystemVolumeOGG(int volume)
{
    MusicState& state = GetMusicState();
    std::lock_guard<std::mutex> lock(state.listLock);
    // The master volume is kept in 0 to 100, and each track reapplies it under the list lock, list
    // lock before track lock.
    state.masterVolume = std::clamp(volume, 0, 100);
    for (OrvMusicOGG* music = state.list; music; music = music->m_pNext) music->ApplyMasterVolume();
}

void Engine::SeekMusicOGG(uint32_t id, float seconds, int mode)
{
    if (OrvMusicOGG* music = FindTrack(id, "seek music")) music->Seek(seconds, mode);
}

void Engine::SetMusicLoopCountOGG(uint32_t id, int loop)
{
    if (OrvMusicOGG* music = FindTrack(id, "set music loop count")) music->SetLoopCount(loop);
}

void Engine::SetMusicLoopTimesOGG(uint32_t id, float start, float end)
{
    if (OrvMusicOGG* music = FindTrack(id, "set music loop time")) music->SetLoopTimes(start, end);
}

int Engine::GetMusicPlayingOGG(uint32_t id)
{
    OrvMusicOGG* music = FindTrack(id, "get music playing");
    // An unknown id reports an error and returns 0, the same as a track that is not playing.
    return music && music->IsPlaying() ? 1 : 0;
}

float Engine::GetMusicDurationOGG(uint32_t id)
{
    OrvMusicOGG* music = FindTrack(id, "get music duration");
    return music ? music->GetDuration() : 0.0f;
}

float Engine::GetMusicPositionOGG(uint32_t id)
{
    OrvMusicOGG* music = FindTrack(id, "get music position");
    return music ? music->GetPosition() : 0.0f;
}

int Engine::GetMusicLoopCountOGG(uint32_t id)
{
    OrvMusicOGG* music = FindTrack(id, "get music loop count");
    return music ? music->GetPlaysDone() : 0;
}

// This lookup is silent: an unknown id reports no error.
int Engine::GetMusicExistsOGG(uint32_t id) { return GetMusicState().table.Find(id) ? 1 : 0; }

void Engine::DeleteMusicOGG(uint32_t id)
{
    // The track leaves the table before it is destroyed; an unknown id does nothing and reports
    // nothing.
    OrvMusicOGG* music = GetMusicState().table.Remove(id);
    if (music) DestroyTrack(music);
}

} // namespace Orv
