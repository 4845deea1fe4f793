// Vorbis decoding through vorbisfile, reading through the engine's file layer, so a file in the
// write folder and one in the media folder open alike.
#pragma once

#include "common/source/base/orv_string.h"
#include "common/source/files/file.h"

#include <cstdint>
#include <optional>

struct OggVorbis_File;

namespace Orv
{

class cOggStream
{
public:
    cOggStream() = default;
    ~cOggStream() { Close(); }
    cOggStream(const cOggStream&) = delete;
    cOggStream& operator=(const cOggStream&) = delete;

    // Takes an open file; false (file left open) when it is not a Vorbis stream, or one that
    // cannot be decoded safely, and then `damage` says what is wrong with it, if it can tell.
    bool Open(cFile* file, cString* damage = nullptr);
    void Close();
    bool IsOpen() const { return m_pVorbis != nullptr; }

    uint32_t GetChannels() const { return m_iChannels; }
    uint32_t GetSampleRate() const { return m_iRate; }
    int64_t GetTotalSamples() const; // per channel; -1 when unknown

    // Up to `bytes` of 16-bit signed little-endian samples: bytes read, 0 at the end, < 0 on a
    // damaged stream.
    long Read(void* buffer, int bytes);
    // Crosslapped when every page of the file is whole and the stream starts at granule 0
    // (checked at the first seek, so sounds, which never seek, never pay for it). Otherwise the
    // stream is decoded again from the start up to the place: the library's bisecting seek can
    // overrun its own buffers on a damaged file, and lands short of the place on a stream cut
    // from a longer one. A place past the end is the end.
    bool SeekTime(double seconds);
    // Where the next sample read belongs, counted from the stream's first sample; past a hole,
    // from the stream's own positions.
    double TellTime() const;
    int64_t TellSample() const { return m_iSample; }

private:
    OggVorbis_File* m_pVorbis = nullptr;
    uint32_t m_iChannels = 0;
    uint32_t m_iRate = 0;
    cFile* m_pFile = nullptr;
    std::optional<bool> m_PagesIntact;
    bool m_bStartsAtZero = true;
    int64_t m_iOrigin = 0; // granule 0 in the stream's own count; -1 when there is none
    int64_t m_iSample = 0;
};

} // namespace Orv
