// The WAV chunk walk. Chunks may come in any order; unknown ones are stepped over, together with
// the pad byte RIFF writers put after an odd-sized chunk (a tag list of odd length before "fmt "
// or "data" would otherwise throw the walk off by one).
#include "audio_file_kind.h"
#include "common/source/base/error_report.h"
#include "common/source/files/file.h"
#include "sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orv
{

namespace
{

constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Reads chunk headers until one has the id; its body starts at the file position on return.
bool FindChunk(cFile& file, const char* id, uint32_t& size)
{
    for (;;)
    {
        uint8_t header[8];
        if (file.ReadData(header, 8) != 8) return false;
        size = Read32(header + 4);
        if (memcmp(header, id, 4) == 0) return true;
        file.Seek(file.GetPos() + static_cast<int64_t>(size) + (size & 1));
    }
}

// Far above full scale, yet far enough below the float limit that no interpolation between two
// samples and no sum of voices in the mix can overflow into infinity.
constexpr float kFloatSampleLimit = 1e18f;

// Float samples reach the shared mix as they stand, where one that is not a number (or is
// infinite, which a gain of 0 turns into one) would spoil the output of every voice. Such samples
// become 0; finite ones are held within the limit, which no gain the engine sets can bring back
// under full scale, so what is heard does not change. Answers how many were not finite.
uint32_t CleanFloatSamples(std::vector<uint8_t>& data)
{
    uint32_t nonFinite = 0;
    for (size_t at = 0; at + 4 <= data.size(); at += 4)
    {
        float v;
        memcpy(&v, data.data() + at, 4);
        if (std::isfinite(v) && std::fabs(v) <= kFloatSampleLimit) continue;
        if (!std::isfinite(v)) ++nonFinite;
        float clean = std::isfinite(v) ? std::clamp(v, -kFloatSampleLimit, kFloatSampleLimit) : 0.0f;
        memcpy(data.data() + at, &clean, 4);
    }
    return nonFinite;
}

} // namespace

bool ReadWavFile(const char* fileName, cSound& sound, cString& reason)
{
    cFile file;
    if (!file.OpenToRead(fileName))
    {
        reason = " - Could not load file";
        return false;
    }
    uint8_t header[12] = {};
    int got = file.ReadData(header, 12);
    if (got < 4 || memcmp(header, "RIFF", 4) != 0)
    {
        ReportWhatRefusedAudioFileHolds(file, fileName, eAudioLoader::Wav);
        reason = " - Not a RIFF file";
        return false;
    }
    if (got < 12 || memcmp(header + 8, "WAVE", 4) != 0)
    {
        reason = " - Not a WAVE file";
        return false;
    }

    uint32_t size = 0;
    if (!FindChunk(file, "fmt ", size))
    {
        reason = " - Unrecognised sub chunk data format, expected 'fmt '";
        return false;
    }
    if (size < 16)
    {
        reason = " - sub chunk size too small";
        return false;
    }
    uint8_t fmt[40] = {};
    uint32_t fmtBytes = std::min<uint32_t>(size, sizeof(fmt));
    int64_t fmtStart = file.GetPos();
    if (file.ReadData(fmt, fmtBytes) != static_cast<int>(fmtBytes))
    {
        reason = " - sub chunk size too small";
        return false;
    }
    file.Seek(fmtStart + static_cast<int64_t>(size) + (size & 1));

    Platform::AudioFormat& format = sound.format;
    format.formatTag = Read16(fmt);
    format.channels = Read16(fmt + 2);
    format.sampleRate = Read32(fmt + 4);
    format.byteRate = Read32(fmt + 8);
    format.blockAlign = Read16(fmt + 12);
    format.bitsPerSample = Read16(fmt + 14);
    // The extensible form names the real sample format in the first two bytes of its GUID.
    if (format.formatTag == kFormatExtensible) format.formatTag = fmtBytes >= 26 ? Read16(fmt + 24) : 0;
    if (!Platform::IsAudioFormatSupported(format))
    {
        reason.Format(" - Unsupported sample format: format tag %u, %u channels, %u Hz, %u bits per sample",
                      format.formatTag, format.channels, format.sampleRate, format.bitsPerSample);
        return false;
    }

    if (!FindChunk(file, "data", size))
    {
        reason = " - Could not find 'data' header";
        return false;
    }
    // The size is only what the header claims: read no more than the file holds. All ones is what
    // a writer that streamed the file leaves when it never came back to fill the size in; any other
    // size the file falls short of means the file was cut.
    int64_t available = std::max<int64_t>(file.GetSize() - file.GetPos(), 0);
    uint64_t bytes = std::min<uint64_t>(size, static_cast<uint64_t>(available));
    const bool cutShort = bytes < size && size != 0xFFFFFFFFu;
    bytes -= bytes % format.blockAlign;
    if (bytes == 0)
    {
        reason = " - No sample data";
        return false;
    }
    sound.data.resize(static_cast<size_t>(bytes));
    uint64_t read = static_cast<uint64_t>(std::max(file.ReadData(sound.data.data(), static_cast<uint32_t>(bytes)), 0));
    read -= read % format.blockAlign;
    if (read == 0)
    {
        sound.data.clear();
        reason = " - No sample data";
        return false;
    }
    sound.data.resize(static_cast<size_t>(read));
    if (cutShort || read < bytes)
        ReportWarningF("Sound file %s is cut short, its 'data' chunk claims %u bytes but %u could be read", fileName,
                       size, static_cast<uint32_t>(read));
    if (format.formatTag == Platform::kAudioFormatFloat)
    {
        uint32_t nonFinite = CleanFloatSamples(sound.data);
        if (nonFinite > 0)
            ReportWarningF("Sound file %s holds %u samples that are not finite numbers, they play as silence", fileName,
                           nonFinite);
    }
    return true;
}

} // namespace Orv
