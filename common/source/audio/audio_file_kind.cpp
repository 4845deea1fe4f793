// Naming what a refused sound or music file holds, from its first bytes.
#include "audio_file_kind.h"

#include "common/source/base/error_report.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Orv
{

namespace
{

// Empty means the read returned no bytes; Unknown means bytes arrived but matched none of the
// magics that Sniff checks.
enum class eKind
{
    Empty,
    Wav,
    Vorbis,
    OtherCodec, // a format the engine does not decode, named in `what`
    Unknown,
};

// `what` names the format in the messages; results built from a kind alone keep the empty default.
struct FileKind
{
    eKind kind = eKind::Unknown;
    const char* what = "";
};

// Reads up to 290 bytes from offset 0 and classifies them. A negative ReadData result counts as
// zero bytes, so it yields Empty. The file is left positioned after the read.
FileKind Sniff(cFile& file)
{
    file.Seek(0);
    // Room for an Ogg page header with the largest segment table and the packet magic after it.
    uint8_t head[27 + 255 + 8] = {};
    const auto got = static_cast<size_t>(std::max(file.ReadData(head, sizeof(head)), 0));
    if (got == 0) return {eKind::Empty};
    // The length check keeps a short read from matching past what was read: with got 3, at(0,
    // "RIFF", 4) is false.
    auto at = [&](size_t offset, const char* magic, size_t length)
    { return got >= offset + length && memcmp(head + offset, magic, length) == 0; };

    if (at(0, "RIFF", 4) && at(8, "WAVE", 4)) return {eKind::Wav};
    if (at(0, "fLaC", 4)) return {eKind::OtherCodec, "FLAC"};
    // A tag, or a frame sync with a layer set (AAC's sync has the layer bits clear).
    if (at(0, "ID3", 3) || (got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0))
        return {eKind::OtherCodec, "MP3"};
    // Any other start, including a short one, is Unknown.
    if (!at(0, "OggS", 4)) return {eKind::Unknown};
    // The first packet of the first page names the codec; it starts after the segment table.
    const size_t packet = got > 26 ? 27 + size_t(head[26]) : got;
    static const struct
    {
        const char* magic;
        size_t length;
        FileKind kind;
    } codecs[] = {
        {"\x01vorbis", 7, {eKind::Vorbis, "OGG Vorbis"}},
        {"OpusHead", 8, {eKind::OtherCodec, "Opus in an Ogg file"}},
        {"\x7F"
         "FLAC",
         5,
         {eKind::OtherCodec, "FLAC in an Ogg file"}},
        {"Speex   ", 8, {eKind::OtherCodec, "Speex in an Ogg file"}},
        {"\x80theora", 7, {eKind::OtherCodec, "Theora video in an Ogg file"}},
    };
    // The first matching entry wins. When none match, the Ogg file is reported as holding
    // something other than Vorbis.
    for (const auto& codec : codecs)
        if (at(packet, codec.magic, codec.length)) return codec.kind;
    return {eKind::OtherCodec, "an Ogg file without Vorbis"};
}

} // namespace

// Only warns, and only when the switch wrote a line. A WAV file under the Wav loader, or an
// Unknown file under the Wav loader, stays silent. Vorbis under an Ogg loader means the magic was
// right but the loader still refused it, hence "damaged".
void ReportWhatRefusedAudioFileHolds(cFile& file, const char* fileName, eAudioLoader loader)
{
    const FileKind found = Sniff(file);
    cString line;
    switch (found.kind)
    {
    case eKind::Empty:
        line.Format("%s is empty", fileName);
        break;
    case eKind::Wav:
        if (loader == eAudioLoader::OggSound)
            line.Format("%s is WAV, not OGG Vorbis: load it with LoadSound", fileName);
        else if (loader == eAudioLoader::OggMusic)
            line.Format("%s is WAV, not OGG Vorbis: music streams from OGG Vorbis only, LoadSound loads it as a "
                        "sound",
                        fileName);
        break;
    case eKind::Vorbis:
        if (loader == eAudioLoader::Wav)
            line.Format("%s is OGG Vorbis, not WAV: load it with LoadSoundOGG", fileName);
        else
            line.Format("%s starts as OGG Vorbis, but its headers are damaged or cut short", fileName);
        break;
    case eKind::OtherCodec:
        if (loader == eAudioLoader::Wav)
            line.Format("%s is %s, which the engine does not decode: convert it to WAV, or to OGG Vorbis for "
                        "LoadSoundOGG",
                        fileName, found.what);
        else if (loader == eAudioLoader::OggSound)
            line.Format("%s is %s, which the engine does not decode: convert it to OGG Vorbis, or to WAV for "
                        "LoadSound",
                        fileName, found.what);
        else
            line.Format("%s is %s, which the engine does not decode: convert it to OGG Vorbis", fileName, found.what);
        break;
    case eKind::Unknown:
        if (loader != eAudioLoader::Wav)
            line.Format("%s is not an Ogg file, it does not start with \"OggS\"", fileName);
        break;
    }
    if (!line.IsEmpty()) ReportWarning(line.GetStr());
}

// With a damage text, a single error names it and the file is not sniffed. Otherwise the content
// warning comes first, then the plain error.
void ReportOggRefused(cFile& file, const char* fileName, eAudioLoader loader, const cString& damage)
{
    if (!damage.IsEmpty())
    {
        ReportErrorF("Failed to read OGG file: %s - %s", fileName, damage.GetStr());
        return;
    }
    ReportWhatRefusedAudioFileHolds(file, fileName, loader);
    ReportErrorF("Failed to read OGG file: %s", fileName);
}

} // namespace Orv
