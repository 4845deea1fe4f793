// Streamed OGG music: each track decodes a little ahead of the listener into a ring of three
// buffers on its own source voice. One streaming thread keeps every playing track topped up
// every 33 ms; on a single processor the frame's present step does it instead.
//
// Locks: the music-list lock guards the list, the table and the thread; each track's lock guards
// the track. Always the list lock first, then a track's.
#pragma once

#include "common/source/base/idmap.h"
#include "common/source/base/orv_string.h"
#include "common/source/base/orv_thread.h"
#include "common/source/files/file.h"
#include "ogg_stream.h"
#include "platform/platform.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Orv
{

class OrvMusicOGG
{
public:
    static constexpr uint32_t kBufferBytes = 65536;
    static constexpr uint32_t kBufferCount = 3;

    enum Flags : uint32_t
    {
        kPlaying = 1,
        kPaused = 2,
        kEndOfStream = 4,
        kEnginePaused = 8,
    };

    // The thread that streams every track.
    class OrvMusicMgrOGG : public OrvThread
    {
    public:
        ~OrvMusicMgrOGG() override { Join(); }

    protected:
        void Run() override;
    };

    OrvMusicOGG();
    ~OrvMusicOGG();
    OrvMusicOGG(const OrvMusicOGG&) = delete;
    OrvMusicOGG& operator=(const OrvMusicOGG&) = delete;

    bool Load(const char* file); // reports why it failed
    void Play(int loop);
    void Stop();
    void Pause();
    void Resume();
    void Seek(float seconds, int mode);
    void SetVolume(int volume);
    void ApplyMasterVolume();
    void SetLoopCount(int loop);
    void SetLoopTimes(float start, float end);
    void EnginePause();  // marks and pauses a playing track, unmarks any other
    void EngineResume(); // resumes a marked track

    // One step of the streaming: advances the position and refills the ring.
    void StreamUpdate();
    bool IsFinished();

    bool IsPlaying();
    float GetDuration();
    float GetPosition();
    int GetPlaysDone();
    Platform::AudioVoice* GetVoice() { return m_pVoice; } // tests read its volume

    OrvMusicOGG* m_pPrev = nullptr; // music list, under the music-list lock
    OrvMusicOGG* m_pNext = nullptr;

private:
    void Unload();
    void StopLocked();
    long Decode(uint32_t bytes); // into the scratch area; the last read's result
    bool SubmitChunk(bool& endedPass);
    bool IsLastPass() const { return m_iLoop != 1 && m_iPassesQueued >= std::max(m_iLoop, 1); }
    void CountVoicelessPasses();

    std::mutex m_Lock;
    int m_iVolume = 100;
    uint32_t m_iFlags = 0;
    int m_iPlaysDone = 0;
    int m_iLoop = 0;
    // Pass ends decoded in this play. Whether another pass starts is decided on this, not on the
    // passes heard, so a pass shorter than the ring is not queued once too often.
    int m_iPassesQueued = 0;
    cFile m_File;
    cOggStream m_Stream;
    cString m_sFileName;
    Platform::AudioFormat m_Format;
    float m_fDuration = 0;
    int32_t m_iTotalSamples = 0;
    float m_fPosition = 0;
    double m_dLastTime = 0;
    bool m_bFinished = false;
    float m_fLoopStart = -1;
    float m_fLoopEnd = -1;

    Platform::AudioVoice* m_pVoice = nullptr;
    std::vector<uint8_t> m_Buffers; // kBufferCount x kBufferBytes
    int m_Markers[kBufferCount] = {};
    uint32_t m_iNextBuffer = 0;
    // One scratch area per track: the thread and the main thread never share one.
    std::vector<uint8_t> m_Scratch;
    uint32_t m_iScratchFill = 0;
};

struct MusicState
{
    std::mutex listLock;
    OrvMusicOGG* list = nullptr;
    cIdMap<OrvMusicOGG> table{64};
    OrvMusicOGG::OrvMusicMgrOGG* thread = nullptr;
    bool threadRunning = false;
    int masterVolume = 100;
};

MusicState& GetMusicState();

// The frame's music step: stops finished tracks, and streams them all on a single processor.
void UpdateMusic();
void PauseAllMusic();
void ResumeAllMusic();
// Deletes every track and the thread: the state at process start.
void ResetMusic();
double MusicClockSeconds();

} // namespace Orv
