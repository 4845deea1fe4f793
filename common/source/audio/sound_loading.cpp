// Loading sounds (WAV through the chunk walk, OGG decoded whole), the free-id walk, SaveSound.
#include "audio_file_kind.h"
#include "common/source/base/error_report.h"
#include "common/source/files/file.h"
#include "ogg_stream.h"
#include "sound.h"
#include <brightloom/engine.h>

#include <cstring>
#include <memory>

namespace Orv
{

namespace
{

// A null file name becomes an empty one and every backslash a forward slash, so "sfx\hit.wav" is
// stored and reported as "sfx/hit.wav".
cString ConvertName(const char* file)
{
    cString name(file ? file : "");
    name.Replace('\\', '/');
    return name;
}

// The id checks shared by the WAV and OGG loads; `kind` starts the message.
bool CheckNewId(uint32_t id, const cString& name, const char* kind)
{
    // Id 0 and ids from kMaxSounds (300) up are refused, and so is a taken slot, so a load never
    // replaces a sound that is already there.
    if (id == 0 || id >= kMaxSounds)
    {
        ReportErrorF("%s%s - ID must be between 1 and 299", kind, name.GetStr());
        return false;
    }
    if (GetSoundState().sounds[id])
    {
        ReportErrorF("%s%s - ID %u already taken", kind, name.GetStr(), id);
        return false;
    }
    return true;
}

bool LoadWav(uint32_t id, const char* file)
{
    cString name = ConvertName(file);
    const char* kind = "Could not add sound file ";
    if (!CheckNewId(id, name, kind)) return false;
    // The record stays in the unique_ptr until the read succeeds, so every failure return frees it
    // and leaves the slot empty.
    auto sound = std::make_unique<cSound>();
    cString reason;
    if (!ReadWavFile(name.GetStr(), *sound, reason))
    {
        ReportErrorF("%s%s%s", kind, name.GetStr(), reason.GetStr());
        return false;
    }
    sound->id = id;
    sound->fileName = name;
    GetSoundState().sounds[id] = sound.release();
    return true;
}

// Decodes the whole stream to 16-bit PCM at load time, so the stored sound has the same shape as
// one read from a WAV file and plays through the same path.
bool LoadOgg(uint32_t id, const char* file)
{
    cString name = ConvertName(file);
    const char* kind = "Could not add OGG sound file ";
    if (!CheckNewId(id, name, kind)) return false;
    cFile input;
    if (!input.OpenToRead(name.GetStr()))
    {
        ReportErrorF("Failed to open OGG file: %s", name.GetStr());
        return false;
    }
    cOggStream stream;
    cString damage;
    // On refusal, damage holds whatever Open could tell about the stream, for ReportOggRefused.
    if (!stream.Open(&input, &damage))
    {
        ReportOggRefused(input, name.GetStr(), eAudioLoader::OggSound, damage);
        return false;
    }
    auto sound = std::make_unique<cSound>();
    Platform::AudioFormat& format = sound->format;
    format.formatTag = Platform::kAudioFormatPCM;
    // A count too large for the 16-bit field becomes 0 rather than a truncated count, and then
    // goes to the format check below.
    format.channels = static_cast<uint16_t>(stream.GetChannels() > 0xffff ? 0 : stream.GetChannels());
    format.sampleRate = stream.GetSampleRate();
    format.bitsPerSample = 16;
    // Two bytes per sample per channel: stereo at 44100 Hz gives blockAlign 4 and byteRate 176400.
    format.blockAlign = static_cast<uint16_t>(format.channels * 2);
    format.byteRate = format.blockAlign * format.sampleRate;
    if (!Platform::IsAudioFormatSupported(format))
    {
        ReportErrorF("%s%s - Unsupported sample format: %u channels, %u Hz", kind, name.GetStr(), format.channels,
                     format.sampleRate);
        return false;
    }
    // Grows with what actually decodes, never with what the stream claims its length is.
    std::vector<uint8_t>& data = sound->data;
    size_t filled = 0;
    for (;;)
    {
        // Keeps 65536 bytes of room past filled before each Read, so Read never writes past the
        // vector; after a short read of 4000 bytes into 65536, the vector grows to 69536.
        if (data.size() - filled < 65536) data.resize(filled + 65536);
        long got = stream.Read(data.data() + filled, 65536);
        if (got == 0) break;
        // A damaged stream fails the whole load, and what had decoded is dropped with the record.
        if (got < 0)
        {
            ReportErrorF("Failed to read OGG file: %s", name.GetStr());
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    // Drops a trailing partial frame: stereo data of 10002 bytes keeps 10000.
    filled -= filled % format.blockAlign;
    if (filled == 0)
    {
        ReportWarningF("%s decodes to no audio", name.GetStr());
        ReportErrorF("Failed to read OGG file: %s", name.GetStr());
        return false;
    }
    // Gives back the unused room left by the last 64 KiB step.
    data.resize(filled);
    data.shrink_to_fit();
    sound->id = id;
    sound->fileName = name;
    GetSoundState().sounds[id] = sound.release();
    return true;
}

} // namespace

// Walks up from the id after lastId, wrapping from 299 to 1, and takes the first empty slot, which
// becomes lastId so the next search starts after it; from lastId 299 the walk starts at 1, and it
// gives 0 when it finds no empty slot.
uint32_t FindFreeSoundId()
{
    SoundState& state = GetSoundState();
    uint32_t id = state.lastId + 1;
    if (id >= kMaxSounds) id = 1;
    // Bounded as well: with no id handed out yet the walk would never meet the last one.
    for (uint32_t steps = 0; id != state.lastId && steps < kMaxSounds - 1; ++steps)
    {
        if (!state.sounds[id])
        {
            state.lastId = id;
            return id;
        }
        if (++id >= kMaxSounds) id = 1;
    }
    return 0;
}

uint32_t Engine::LoadSound(const char* file)
{
    // lastId has already moved to this id even when the load then fails, so the next search starts
    // past it.
    uint32_t id = FindFreeSoundId();
    if (id == 0)
    {
        ReportErrorF("Could not add sound file %s - No free ID found", ConvertName(file).GetStr());
        return 0;
    }
    return LoadWav(id, file) ? id : 0;
}

void Engine::LoadSound(uint32_t id, const char* file) { LoadWav(id, file); }

uint32_t Engine::LoadSoundOGG(const char* file)
{
    uint32_t id = FindFreeSoundId();
    if (id == 0)
    {
        ReportErrorF("Could not add OGG sound file %s - No free ID found", ConvertName(file).GetStr());
        return 0;
    }
    return LoadOgg(id, file) ? id : 0;
}

void Engine::LoadSoundOGG(uint32_t id, const char* file) { LoadOgg(id, file); }

// Writes a 44-byte RIFF header built from the stored format and size, then the stored bytes, so a
// sound loaded from OGG saves as a 16-bit PCM WAV.
void Engine::SaveSound(uint32_t id, const char* file)
{
    cString name = ConvertName(file);
    if (id == 0 || id >= kMaxSounds)
    {
        ReportErrorF("Could not save sound file %s - ID must be between 1 and 299", name.GetStr());
        return;
    }
    const cSound* sound = GetSoundState().sounds[id];
    if (!sound)
    {
        ReportErrorF("Could not save sound file %s - ID %u does not exist", name.GetStr(), id);
        return;
    }
    cFile out;
    if (!out.OpenToWrite(name.GetStr(), false))
    {
        ReportErrorF("Could not save sound file %s - Could not open file for writing", name.GetStr());
        return;
    }
    const Platform::AudioFormat& f = sound->format;
    const auto size = static_cast<uint32_t>(sound->data.size());
    uint8_t header[44];
    // Both helpers write the least significant byte first, as RIFF fields are little-endian: put32
    // of 0x12345678 gives 78 56 34 12.
    auto put32 = [&](int at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](int at, uint16_t v)
    {
        header[at] = static_cast<uint8_t>(v);
        header[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    memcpy(header, "RIFF", 4);
    // The RIFF size counts what follows its own 8 bytes: the 36 further header bytes plus the
    // data.
    put32(4, 36 + size);
    memcpy(header + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, f.formatTag);
    put16(22, f.channels);
    put32(24, f.sampleRate);
    put32(28, f.byteRate);
    put16(32, f.blockAlign);
    put16(34, f.bitsPerSample);
    memcpy(header + 36, "data", 4);
    put32(40, size);
    out.WriteData(header, sizeof(header));
    out.WriteData(sound->data.data(), size);
}

} // namespace Orv
