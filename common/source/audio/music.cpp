// OrvMusicOGG: loading a track, play, stop, pause, seek, volumes, and the streaming of its ring.
//
// Sections:
//   [object]     construction, loading, unloading
//   [ring]       decoding a chunk and submitting it
//   [streaming]  the streaming update
//   [controls]   play, stop, pause, resume, seek, volumes, loops
#include "music.h"

#include "audio_file_kind.h"
#include "common/source/base/error_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orv
{

double MusicClockSeconds()
{
    int64_t frequency = Platform::GetCounterFrequency();
    // A counter frequency of zero or below would divide by zero or flip the sign of the clock, so
    // a rate of one million ticks per second is used instead.
    if (frequency <= 0) frequency = 1000000;
    return static_cast<double>(Platform::GetCounter()) / static_cast<double>(frequency);
}

//-----------------------------------------------------------------------------
// [object]
//-----------------------------------------------------------------------------

OrvMusicOGG::OrvMusicOGG() : m_Scratch(kBufferBytes) {}

// Unload expects m_Lock to be held because StopLocked does, so the destructor takes it first.
OrvMusicOGG::~OrvMusicOGG()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Unload();
}

// Runs with m_Lock held. The track is stopped before its voice is destroyed, and the stream is
// closed before m_File because the stream reads through that file.
void OrvMusicOGG::Unload()
{
    StopLocked();
    m_Stream.Close();
    Platform::DestroyAudioVoice(m_pVoice);
    m_pVoice = nullptr;
    m_Buffers.clear();
    // Releases the 196608-byte ring; Load assigns it again on success.
    m_Buffers.shrink_to_fit();
    m_File.Close();
}

bool OrvMusicOGG::Load(const char* file)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Only a track that was already loaded is reset to the constructed defaults. Unload has
    // stopped it, so zeroing m_iFlags drops no playing state.
    if (m_File.IsOpen())
    {
        Unload();
        m_iVolume = 100;
        m_iFlags = 0;
        m_iPlaysDone = m_iLoop = m_iPassesQueued = 0;
        m_fDuration = m_fPosition = 0;
        m_iTotalSamples = 0;
        m_dLastTime = 0;
        m_bFinished = false;
        m_fLoopStart = m_fLoopEnd = -1;
    }
    m_sFileName = file ? file : "";
    // Paths are stored with forward slashes only, so the later messages name the file that way.
    m_sFileName.Replace('\\', '/');
    if (!m_File.OpenToRead(m_sFileName.GetStr()))
    {
        ReportErrorF("Failed to open OGG music file: %s", m_sFileName.GetStr());
        return false;
    }
    cString damage;
    if (!m_Stream.Open(&m_File, &damage))
    {
        // The damage the stream found in a header goes into the refusal message; with none, the
        // refusal first warns what the file really holds.
        ReportOggRefused(m_File, m_sFileName.GetStr(), eAudioLoader::OggMusic, damage);
        m_File.Close();
        return false;
    }
    m_Format.formatTag = Platform::kAudioFormatPCM;
    // The channel count is clamped to fit the 16-bit field of the format.
    m_Format.channels = static_cast<uint16_t>(std::min<uint32_t>(m_Stream.GetChannels(), 0xffff));
    m_Format.sampleRate = m_Stream.GetSampleRate();
    m_Format.bitsPerSample = 16;
    // Samples are decoded as 16-bit, so a frame is two bytes per channel. Stereo at 44100 Hz gives
    // blockAlign 4 and byteRate 176400.
    m_Format.blockAlign = static_cast<uint16_t>(m_Format.channels * 2);
    m_Format.byteRate = m_Format.blockAlign * m_Format.sampleRate;
    int64_t total = m_Stream.GetTotalSamples();
    // GetTotalSamples returns -1 when the length is unknown. The clamp turns that into 0, which
    // gives a duration of 0 and a refusal at the half-second check below.
    m_iTotalSamples = static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
    m_fDuration = static_cast<float>(static_cast<double>(m_iTotalSamples) / m_Format.sampleRate);
    m_fPosition = 0;
    // Tracks shorter than half a second are refused and the file is closed, so a failed Load
    // leaves no stream open.
    if (m_fDuration < 0.5f)
    {
        m_Stream.Close();
        m_File.Close();
        ReportError("Failed to load music file, duration must be greater than 0.5 seconds, use LoadSoundOGG instead");
        return false;
    }
    // The ring is three buffers of 65536 bytes each, laid end to end in one vector.
    m_Buffers.assign(static_cast<size_t>(kBufferBytes) * kBufferCount, 0);
    // Without an open audio device the load still succeeds with no voice; playback then only
    // counts passes on the clock.
    if (Platform::IsAudioDeviceOpen())
    {
        m_pVoice = Platform::CreateAudioVoice(m_Format, Platform::kAudioMaxFrequencyRatio);
        if (!m_pVoice)
        {
            m_Stream.Close();
            m_File.Close();
            ReportError("Failed to create music source voice");
            return false;
        }
        // This uses the track volume alone. SetVolume and ApplyMasterVolume later scale it by the
        // master volume.
        Platform::SetAudioVoiceVolume(m_pVoice, static_cast<float>(m_iVolume) / 100.0f);
    }
    return true;
}

//-----------------------------------------------------------------------------
// [ring]
//-----------------------------------------------------------------------------

long OrvMusicOGG::Decode(uint32_t bytes)
{
    // Decode refills the scratch area from its start. Read can return less than asked for, so it
    // loops until the request is met, the stream ends (0), or a read fails (below 0). Only a 0
    // sets kEndOfStream. The return value is the last read's result, not the total: asking for
    // 65536 bytes in 4096-byte reads returns 4096.
    bytes = std::min(bytes, kBufferBytes);
    m_iScratchFill = 0;
    long got = 0;
    while (m_iScratchFill < bytes)
    {
        got = m_Stream.Read(m_Scratch.data() + m_iScratchFill, static_cast<int>(bytes - m_iScratchFill));
        if (got <= 0) break;
        m_iScratchFill += static_cast<uint32_t>(got);
    }
    if (got == 0) m_iFlags |= kEndOfStream;
    return got;
}

// endedPass: the reused buffer held the end of a pass, which has now been heard.
bool OrvMusicOGG::SubmitChunk(bool& endedPass)
{
    // Slot k is the one about to be reused. The caller only reuses a slot once the platform has
    // played the buffer it held, so a marker left on that slot means the end of a pass has now
    // been heard.
    uint32_t k = m_iNextBuffer;
    endedPass = m_Markers[k] != 0;
    m_Markers[k] = 0;
    bool last = false;
    // A chunk decoded while kEndOfStream is set holds the end of a pass. That pass counts as
    // queued now, and if it is the final pass the platform is told this is the last buffer.
    bool endsPass = (m_iFlags & kEndOfStream) != 0;
    if (endsPass)
    {
        ++m_iPassesQueued;
        last = IsLastPass();
    }
    // The fill is rounded down to whole frames, and the max guards against taking a remainder by
    // zero. With stereo (blockAlign 4), 10 bytes become 8.
    uint32_t fill = m_iScratchFill - m_iScratchFill % std::max<uint32_t>(m_Format.blockAlign, 1);
    // An empty chunk is not submitted and does not advance the ring. With k equal to 0, the
    // previous slot is (0 + 3 - 1) % 3, which is 2.
    if (fill == 0)
    {
        // The pass ended exactly at the previous chunk: that one carries the end.
        if (endsPass) m_Markers[(k + kBufferCount - 1) % kBufferCount] = 1;
        return true;
    }
    uint8_t* buffer = m_Buffers.data() + static_cast<size_t>(k) * kBufferBytes;
    memcpy(buffer, m_Scratch.data(), fill);
    if (endsPass) m_Markers[k] = 1;
    m_iNextBuffer = (k + 1) % kBufferCount;
    // Without a voice the ring still advances and the markers are kept, but nothing is queued.
    if (!m_pVoice) return true;
    if (!Platform::SubmitAudioBuffer(m_pVoice, buffer, fill, last))
    {
        ReportError("Failed to submit music source voice");
        return false;
    }
    return true;
}

//-----------------------------------------------------------------------------
// [streaming]
//-----------------------------------------------------------------------------

// Without a device nothing is decoded: passes are counted on the clock alone, so a counted
// track still ends and a game waiting for it goes on.
void OrvMusicOGG::CountVoicelessPasses()
{
    // An unset loop start (-1) means 0, and an unset or non-positive loop end means the whole
    // track. A loop end past the duration is capped to the duration.
    float start = std::max(m_fLoopStart, 0.0f);
    float end = m_fLoopEnd > 0 ? std::min(m_fLoopEnd, m_fDuration) : m_fDuration;
    while (m_fPosition >= end && !m_bFinished)
    {
        ++m_iPassesQueued;
        ++m_iPlaysDone;
        // IsLastPass is never true for a loop value of 1, so that track wraps forever. A value of
        // 0 or below ends after one pass, and 3 ends after three.
        if (IsLastPass())
        {
            m_bFinished = true;
            break;
        }
        // Time overshooting the end carries into the next pass: with start 2, end 10 and position
        // 10.5, the position becomes 2.5.
        m_fPosition = start + (m_fPosition - end);
        // An empty or inverted loop range cannot wrap, so the position rests at the start and the
        // loop stops instead of spinning forever.
        if (end <= start) m_fPosition = start;
        if (end <= start) break;
    }
}

void OrvMusicOGG::StreamUpdate()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Finished tracks do nothing here until UpdateMusic stops them.
    if (!(m_iFlags & kPlaying) || m_bFinished) return;
    double now = MusicClockSeconds();
    // The clock is read even while paused, so resuming does not count the paused time as played.
    if (!(m_iFlags & kPaused)) m_fPosition += static_cast<float>(now - m_dLastTime);
    m_dLastTime = now;
    if (!m_pVoice)
    {
        if (!(m_iFlags & kPaused)) CountVoicelessPasses();
        return;
    }

    // Every slot still queued means there is nothing to refill this step.
    uint32_t queued = Platform::GetAudioQueuedBuffers(m_pVoice);
    if (queued >= kBufferCount) return;
    // The ring has drained after the final pass was decoded. Since no slot reuse will follow to
    // count that last pass through its marker, the heard count catches up to the queued count.
    if (queued == 0 && IsLastPass() && (m_iFlags & kEndOfStream))
    {
        m_iPlaysDone = m_iPassesQueued;
        m_bFinished = true;
        return;
    }
    const uint32_t rate = m_Format.sampleRate;
    // Frame size in bytes for 16-bit samples: 4 with two channels, 2 otherwise.
    const uint32_t frameBytes = m_Format.channels == 2 ? 4 : 2;
    for (uint32_t i = 0; i < kBufferCount - queued; ++i)
    {
        // After a pass end has been queued and more passes follow, the decoder rewinds to the loop
        // start (or 0) before the next chunk.
        if (m_iFlags & kEndOfStream)
        {
            if (IsLastPass()) break;
            m_Stream.SeekTime(std::max(m_fLoopStart, 0.0f));
            m_iFlags &= ~kEndOfStream;
        }
        uint32_t chunk = kBufferBytes;
        bool endsPass = false;
        if (m_fLoopEnd > 0)
        {
            double left = m_fLoopEnd - m_Stream.TellTime();
            // This compares the seconds in a full buffer with the seconds left before the loop
            // end. At 44100 Hz in stereo a full buffer holds 65536 / 44100 / 4, about 0.37 s.
            if (static_cast<double>(kBufferBytes) / rate / frameBytes > left)
            {
                // At least one frame, so a pass always ends in a buffer of its own.
                double bytes = std::floor(rate * std::max(left, 0.0)) * frameBytes;
                chunk = static_cast<uint32_t>(std::clamp<double>(bytes, frameBytes, kBufferBytes));
                endsPass = true;
            }
        }
        long last = Decode(chunk);
        // When the decoder has produced every sample but not yet reported its end, one more
        // single-byte read makes it return 0, so kEndOfStream is set for this chunk.
        if (last > 0 && m_Stream.TellSample() >= m_iTotalSamples)
        {
            // Reach the decoder's end state now, so the pass ends in this chunk.
            uint8_t probe[2];
            long extra = m_Stream.Read(probe, 1);
            if (extra > 0)
                ReportWarning("Something went wrong trying to trigger end of OGG file");
            else if (extra == 0)
                m_iFlags |= kEndOfStream;
        }
        if (endsPass) m_iFlags |= kEndOfStream;
        bool endedPass = false;
        // A failed submission drops kPlaying, so later updates skip the track; StopLocked will
        // then do nothing for it.
        if (!SubmitChunk(endedPass))
        {
            m_iFlags &= ~kPlaying;
            break;
        }
        // The position restarts at the loop start when the buffer that ended a pass has been
        // played out.
        if (endedPass)
        {
            ++m_iPlaysDone;
            m_fPosition = std::max(m_fLoopStart, 0.0f);
        }
    }
}

bool OrvMusicOGG::IsFinished()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_bFinished;
}

//-----------------------------------------------------------------------------
// [controls]
//-----------------------------------------------------------------------------

void OrvMusicOGG::Play(int loop)
{
    // Stop runs under its own lock first, so a playing track is flushed and rewound to 0. A
    // stopped track is left alone, so a Seek made before Play sets where play starts.
    Stop();
    std::unique_lock<std::mutex> lock(m_Lock);
    m_iFlags &= ~(kPlaying | kPaused | kEndOfStream);
    m_iLoop = loop;
    m_iPlaysDone = 0;
    m_iPassesQueued = 0;
    if (!m_pVoice)
    {
        // Nothing to hear: the passes go by on the clock alone.
        m_iFlags |= kPlaying;
        m_bFinished = false;
        m_dLastTime = MusicClockSeconds();
        return;
    }
    // The first chunk is half a buffer (32768 bytes) when the streaming thread runs, and a full
    // one otherwise; StreamUpdate fills the rest of the ring.
    Decode(GetMusicState().threadRunning ? kBufferBytes / 2 : kBufferBytes);
    bool endedPass = false;
    if (!SubmitChunk(endedPass))
    {
        // StopLocked does nothing unless kPlaying is set. Setting it first makes StopLocked flush
        // the voice and rewind the stream.
        m_iFlags |= kPlaying;
        StopLocked();
        return;
    }
    if (!Platform::StartAudioVoice(m_pVoice))
    {
        ReportError("Failed to start sound");
        m_iFlags |= kPlaying;
        StopLocked();
        return;
    }
    m_iFlags |= kPlaying;
    m_bFinished = false;
    // This is the clock origin from which StreamUpdate measures the first step of play.
    m_dLastTime = MusicClockSeconds();
}

// The caller holds m_Lock. Stopping an already stopped track keeps its position and decoder place.
void OrvMusicOGG::StopLocked()
{
    if (!(m_iFlags & kPlaying)) return;
    m_iFlags &= ~(kPlaying | kPaused | kEndOfStream);
    Platform::StopAudioVoice(m_pVoice);
    Platform::FlushAudioVoice(m_pVoice);
    // The flushed buffers will never be heard, so their pass-end markers are cleared and the ring
    // restarts at slot 0.
    std::fill(std::begin(m_Markers), std::end(m_Markers), 0);
    m_iNextBuffer = 0;
    m_Stream.SeekTime(0);
    m_fPosition = 0;
    m_bFinished = false;
}

void OrvMusicOGG::Stop()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    StopLocked();
}

void OrvMusicOGG::Pause()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!(m_iFlags & kPlaying)) return;
    // kPlaying stays set, so StreamUpdate still runs but stops advancing the position. The voice
    // is stopped, not flushed, so the queued audio plays on Resume.
    m_iFlags |= kPaused;
    Platform::StopAudioVoice(m_pVoice);
}

void OrvMusicOGG::Resume()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!(m_iFlags & kPlaying)) return;
    m_iFlags &= ~kPaused;
    Platform::StartAudioVoice(m_pVoice);
}

void OrvMusicOGG::EnginePause()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // The mark is set only on a track this call pauses. EngineResume therefore leaves a track the
    // game paused itself still paused.
    if ((m_iFlags & kPlaying) && !(m_iFlags & kPaused))
    {
        m_iFlags |= kEnginePaused | kPaused;
        Platform::StopAudioVoice(m_pVoice);
    }
    else
    {
        // A mark left over from an earlier engine pause is cleared, so a later EngineResume does
        // not restart this track.
        m_iFlags &= ~kEnginePaused;
    }
}

void OrvMusicOGG::EngineResume()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!(m_iFlags & kEnginePaused)) return;
    m_iFlags &= ~kEnginePaused;
    if (!(m_iFlags & kPlaying)) return;
    m_iFlags &= ~kPaused;
    Platform::StartAudioVoice(m_pVoice);
}

void OrvMusicOGG::Seek(float seconds, int mode)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Mode 1 is relative to the current position, so position 5 with seconds -2 gives 3; any other
    // mode is an absolute time.
    float target = mode == 1 ? m_fPosition + seconds : seconds;
    if (std::isnan(target) || target == m_fPosition) return;
    // The decoder refuses a time outside the stream, which would leave the position at its
    // decoding head, ahead of what is heard.
    target = std::clamp(target, 0.0f, m_fDuration);
    if (target == m_fPosition || !m_Stream.SeekTime(target)) return;
    // The position is taken from where the decoder actually landed, which can differ from the
    // target.
    m_fPosition = std::clamp(static_cast<float>(m_Stream.TellTime()), 0.0f, m_fDuration);
    // A stopped track only moves its decoder and position here; nothing is queued.
    if (!(m_iFlags & kPlaying)) return;
    m_iFlags &= ~kEndOfStream;
    // Pass ends still queued are dropped with the flush: only the passes heard count.
    m_iPassesQueued = m_iPlaysDone;
    // Decoding happens before the flush, so the chunk submitted below starts at the new place.
    Decode(kBufferBytes / 2);
    Platform::StopAudioVoice(m_pVoice);
    Platform::FlushAudioVoice(m_pVoice);
    std::fill(std::begin(m_Markers), std::end(m_Markers), 0);
    m_iNextBuffer = 0;
    bool endedPass = false;
    bool ok = SubmitChunk(endedPass);
    if (ok && m_pVoice) ok = Platform::StartAudioVoice(m_pVoice);
    if (ok)
        m_iFlags |= kPlaying;
    else
        m_iFlags &= ~kPlaying;
    // A paused track gets its voice started and stopped again, so it stays paused with the new
    // audio queued.
    if (m_iFlags & kPaused) Platform::StopAudioVoice(m_pVoice);
    m_dLastTime = MusicClockSeconds();
}

void OrvMusicOGG::SetVolume(int volume)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_iVolume = std::clamp(volume, 0, 100);
    // The voice gain is track volume times master volume over 10000: 50 and 80 give 0.4.
    Platform::SetAudioVoiceVolume(m_pVoice, static_cast<float>(m_iVolume * GetMusicState().masterVolume) / 10000.0f);
}

void OrvMusicOGG::ApplyMasterVolume()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Platform::SetAudioVoiceVolume(m_pVoice, static_cast<float>(m_iVolume * GetMusicState().masterVolume) / 10000.0f);
}

void OrvMusicOGG::SetLoopCount(int loop)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_iLoop = loop;
    // Both counters restart, so the new loop count is measured from this call even in the middle
    // of play.
    m_iPlaysDone = 0;
    m_iPassesQueued = 0;
}

void OrvMusicOGG::SetLoopTimes(float start, float end)
{
    // The negated test also catches NaN, so any negative or NaN time becomes -1, meaning unset.
    if (!(start >= 0)) start = -1;
    if (!(end >= 0)) end = -1;
    // A start equal to the end is accepted; only a start past a set end is refused, and then the
    // old loop times are kept.
    if (end >= 0 && start > end)
    {
        ReportError("Failed to set OGG loop times, end time must be greater than start time, or equal to -1 to play "
                    "to the end");
        return;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    m_fLoopStart = start;
    m_fLoopEnd = end;
}

bool OrvMusicOGG::IsPlaying()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return (m_iFlags & kPlaying) != 0;
}

float OrvMusicOGG::GetDuration()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_fDuration;
}

float OrvMusicOGG::GetPosition()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_fPosition;
}

// This is the number of passes heard, which the facade reports as the loop count.
int OrvMusicOGG::GetPlaysDone()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_iPlaysDone;
}

} // namespace Orv
