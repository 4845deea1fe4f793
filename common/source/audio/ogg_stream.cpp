#include "ogg_stream.h"

#include "vorbis_setup.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Orv
{

namespace
{

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    auto* file = static_cast<cFile*>(source);
    size_t want = size * count;
    if (want == 0) return 0;
    if (want > 0x40000000) want = 0x40000000;
    int got = file->ReadData(buffer, static_cast<uint32_t>(want));
    return got > 0 ? static_cast<size_t>(got) / size : 0;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<cFile*>(source);
    int64_t target = offset;
    if (whence == SEEK_CUR)
        target += file->GetPos();
    else if (whence == SEEK_END)
        target += file->GetSize();
    if (target < 0) return -1;
    file->Seek(target);
    return file->GetPos() == target ? 0 : -1;
}

// The file belongs to the caller, which closes it.
int CloseCallback(void*) { return 0; }

long TellCallback(void* source) { return static_cast<long>(static_cast<cFile*>(source)->GetPos()); }

// Whether every byte of the file belongs to an Ogg page whose checksum holds: nothing skipped
// between pages, no page cut short at the end. The file is left where the decoder left it.
bool AllPagesIntact(cFile* file)
{
    constexpr int kChunk = 65536;
    const int64_t decoderAt = file->GetPos();
    file->Seek(0);
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    bool intact = true;
    while (intact)
    {
        char* buffer = ogg_sync_buffer(&sync, kChunk);
        const int got = buffer ? file->ReadData(buffer, kChunk) : -1;
        if (got <= 0) break;
        ogg_sync_wrote(&sync, got);
        ogg_page page;
        for (long step = ogg_sync_pageseek(&sync, &page); step != 0; step = ogg_sync_pageseek(&sync, &page))
            if (step < 0)
            {
                intact = false; // bytes skipped: garbage, or a page whose checksum fails
                break;
            }
    }
    if (sync.fill > sync.returned) intact = false; // a last page cut short
    ogg_sync_clear(&sync);
    file->Seek(decoderAt);
    return intact;
}

// Checks the setup header of the link in [from, to): the first Vorbis stream that begins there,
// as the library chooses it. False, with the reason, when a decoder cannot safely be built from
// it, or when it is not there at all.
bool LinkSetupDecodable(cFile* file, int64_t from, int64_t to, cString& reason)
{
    constexpr int kChunk = 4096;
    file->Seek(from);
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_stream_state stream;
    bool chosen = false;
    uint32_t channels = 0;
    int packets = 0;
    bool found = false, decodable = false;
    for (int64_t at = from; !found && at < to;)
    {
        char* buffer = ogg_sync_buffer(&sync, kChunk);
        const int want = static_cast<int>(std::min<int64_t>(kChunk, to - at));
        const int got = buffer ? file->ReadData(buffer, static_cast<uint32_t>(want)) : -1;
        if (got <= 0) break;
        at += got;
        ogg_sync_wrote(&sync, got);
        ogg_page page;
        for (int step = ogg_sync_pageout(&sync, &page); step != 0 && !found; step = ogg_sync_pageout(&sync, &page))
        {
            if (step < 0) continue; // bytes the library passes over as well
            if (!chosen)
            {
                if (!ogg_page_bos(&page)) continue;
                ogg_stream_init(&stream, ogg_page_serialno(&page));
                ogg_stream_pagein(&stream, &page);
                ogg_packet first;
                if (ogg_stream_packetout(&stream, &first) != 1 || first.bytes < 30 ||
                    memcmp(first.packet, "\x01vorbis", 7) != 0)
                {
                    ogg_stream_clear(&stream);
                    continue;
                }
                chosen = true;
                channels = first.packet[11];
                packets = 1;
            }
            else if (ogg_page_serialno(&page) == stream.serialno)
            {
                ogg_stream_pagein(&stream, &page);
            }
            else
            {
                continue;
            }
            ogg_packet packet;
            for (int out = ogg_stream_packetout(&stream, &packet); out != 0 && !found;
                 out = ogg_stream_packetout(&stream, &packet))
                if (out > 0 && ++packets == 3)
                {
                    found = true;
                    decodable = CheckVorbisSetup(packet.packet, static_cast<size_t>(packet.bytes), channels, reason);
                }
        }
    }
    if (chosen) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    if (!found) reason = "setup header missing";
    return decodable;
}

// Every link's setup header, before anything is decoded. The file is left where the library
// left it, since the library reads on from there.
bool SetupHeadersDecodable(OggVorbis_File* vorbis, cFile* file, cString& reason)
{
    const int64_t decoderAt = file->GetPos();
    const int links = vorbis->offsets ? std::max(vorbis->links, 1) : 1;
    bool decodable = true;
    for (int link = 0; link < links && decodable; ++link)
    {
        const int64_t from = vorbis->offsets ? vorbis->offsets[link] : 0;
        const int64_t to = vorbis->offsets && link + 1 < links ? vorbis->offsets[link + 1] : file->GetSize();
        decodable = LinkSetupDecodable(file, from, to, reason);
    }
    file->Seek(decoderAt);
    return decodable;
}

} // namespace

bool cOggStream::Open(cFile* file, cString* damage)
{
    Close();
    if (damage) damage->Clear();
    auto* vorbis = new OggVorbis_File;
    ov_callbacks callbacks{&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
    if (ov_open_callbacks(file, vorbis, nullptr, 0, callbacks) != 0)
    {
        delete vorbis;
        return false;
    }
    vorbis_info* info = ov_info(vorbis, -1);
    cString reason;
    const bool usable = info && info->channels > 0 && info->rate > 0;
    if (!usable || !SetupHeadersDecodable(vorbis, file, reason))
    {
        if (damage) *damage = reason;
        ov_clear(vorbis);
        delete vorbis;
        return false;
    }
    m_pVorbis = vorbis;
    m_iSample = 0;
    // Each link's first granule position, less the samples before it: 0 unless the link was cut
    // from a longer stream.
    m_bStartsAtZero = true;
    for (int link = 0; vorbis->pcmlengths && link < vorbis->links; ++link)
        if (vorbis->pcmlengths[2 * link] != 0) m_bStartsAtZero = false;
    // Once it has met a page's granule position, the library counts from granule 0, which is
    // the stream's first sample less that first position. A chain of cut links has no one
    // origin.
    m_iOrigin = m_bStartsAtZero ? 0 : vorbis->links == 1 ? vorbis->pcmlengths[0] : -1;
    m_iChannels = static_cast<uint32_t>(info->channels);
    m_iRate = static_cast<uint32_t>(info->rate);
    m_pFile = file;
    return true;
}

void cOggStream::Close()
{
    if (!m_pVorbis) return;
    ov_clear(m_pVorbis);
    delete m_pVorbis;
    m_pVorbis = nullptr;
    m_iChannels = 0;
    m_iRate = 0;
    m_pFile = nullptr;
    m_PagesIntact.reset();
}

int64_t cOggStream::GetTotalSamples() const
{
    if (!m_pVorbis) return -1;
    ogg_int64_t total = ov_pcm_total(m_pVorbis, -1);
    return total < 0 ? -1 : total;
}

long cOggStream::Read(void* buffer, int bytes)
{
    if (!m_pVorbis || bytes <= 0) return 0;
    int section = 0;
    const long got = ov_read(m_pVorbis, static_cast<char*>(buffer), bytes, 0, 2, 1, &section);
    if (got <= 0) return got;
    m_iSample += got / (int64_t{2} * m_iChannels);
    // The library's own position runs ahead of the samples read only past a hole, whose samples
    // are lost: from there the stream's positions say where the samples belong.
    const ogg_int64_t at = ov_pcm_tell(m_pVorbis);
    if (m_iOrigin >= 0 && at - m_iOrigin > m_iSample) m_iSample = at - m_iOrigin;
    return got;
}

bool cOggStream::SeekTime(double seconds)
{
    if (!m_pVorbis) return false;
    const int64_t total = std::max<int64_t>(GetTotalSamples(), 0);
    const int64_t target = std::clamp<int64_t>(std::llround(std::max(seconds, 0.0) * m_iRate), 0, total);
    if (!m_PagesIntact) m_PagesIntact = AllPagesIntact(m_pFile);
    if (*m_PagesIntact && m_bStartsAtZero && total > 0)
    {
        // The library refuses the end itself as a place: the last sample, read past.
        if (ov_pcm_seek_lap(m_pVorbis, std::min(target, total - 1)) != 0) return false;
        const ogg_int64_t at = ov_pcm_tell(m_pVorbis);
        m_iSample = std::clamp<int64_t>(at, 0, total);
        if (target < total) return true;
        char frame[2 * 255];
        while (m_iSample < total)
            if (Read(frame, static_cast<int>(2 * m_iChannels)) <= 0) break;
        return true;
    }

    // From the start, as playback reads, up to the sample asked for; holes are passed over as
    // playback passes them. Also for a stream that does not start at granule 0, where the
    // library's own seek lands short of the place and its positions mix two origins.
    if (ov_raw_seek(m_pVorbis, 0) != 0) return false;
    m_iSample = 0;
    const int64_t frameBytes = int64_t{2} * m_iChannels;
    char scratch[4096];
    while (m_iSample < target)
    {
        const int64_t want = std::min<int64_t>(sizeof(scratch) / frameBytes, target - m_iSample) * frameBytes;
        const long got = Read(scratch, static_cast<int>(want));
        if (got == 0) return true; // the place is past the end: the end it is
        if (got < 0 && got != OV_HOLE) return false;
    }
    return true;
}

double cOggStream::TellTime() const { return m_iRate ? static_cast<double>(m_iSample) / m_iRate : 0; }

} // namespace Orv
