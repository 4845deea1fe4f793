// Ogg Vorbis files made on the fly for the sound tests and the audio benchmark.
#include "ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace Orv::Testing
{

std::string EncodeOgg(int channels, int rate, int frames, const std::function<float(int, int)>& signal, float quality)
{
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Quality is on libvorbis's VBR scale; a non-zero return means the channel count, rate or
    // quality was refused, and the result stays empty.
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) return out;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentHeader, codeHeader;
    // The identification, comment and setup packets are queued here, and the flush below forces
    // them out now so the audio packets begin on a later page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    auto append = [&]
    {
        out.append(reinterpret_cast<char*>(page.header), static_cast<size_t>(page.header_len))
            .append(reinterpret_cast<char*>(page.body), static_cast<size_t>(page.body_len));
    };
    while (ogg_stream_flush(&stream, &page)) append();
    // Takes each block libvorbis has ready, analyses it, runs it through bitrate management and
    // queues the resulting packets; pageout only hands back pages that are full, so some data
    // stays queued until the final flush.
    auto drain = [&]
    {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) append();
            }
        }
    };
    for (int done = 0; done < frames;)
    {
        // Frames go in chunks of at most 4096: 10000 frames are fed as 4096, 4096 and 1808.
        int n = std::min(4096, frames - done);
        // The buffer holds one float array per channel, not interleaved; signal gets the frame's
        // index in the whole stream.
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i) buffer[c][i] = signal(done + i, c);
        vorbis_analysis_wrote(&dsp, n);
        drain();
        done += n;
    }
    // Writing zero frames marks the end of input, so the remaining blocks come out and the last
    // packet carries the end-of-stream flag.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page)) append();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

namespace
{

// The page that starts at `at`: its header and body lengths, 0 when there is no whole page there.
size_t PageLength(const std::string& file, size_t at, size_t* headerLength = nullptr)
{
    // A page header is 27 fixed bytes, with the segment count at byte 26, followed by one lacing
    // byte per segment; the body is the sum of those bytes. Segments 255, 255, 10 give a header of
    // 30 and a length of 550.
    if (at + 27 > file.size() || file.compare(at, 4, "OggS") != 0) return 0;
    const auto segments = static_cast<uint8_t>(file[at + 26]);
    size_t length = 27 + size_t{segments};
    if (at + length > file.size()) return 0;
    if (headerLength) *headerLength = length;
    for (size_t i = 0; i < segments; ++i) length += static_cast<uint8_t>(file[at + 27 + i]);
    return at + length <= file.size() ? length : 0;
}

void SealPage(std::string& file, size_t at)
{
    size_t headerLength = 0;
    const size_t length = PageLength(file, at, &headerLength);
    if (length == 0) return;
    auto* bytes = reinterpret_cast<unsigned char*>(file.data() + at);
    ogg_page page{bytes, static_cast<long>(headerLength), bytes + headerLength,
                  static_cast<long>(length - headerLength)};
    // The page points into file, so the new checksum is written there in place.
    ogg_page_checksum_set(&page);
}

// Where the setup header starts, and the page it starts on.
bool FindSetupHeader(const std::string& file, size_t& packet, size_t& page)
{
    // The setup packet begins with type 5 and the word vorbis; the page that holds its start is
    // the nearest page header before it.
    packet = file.find("\x05vorbis");
    if (packet == std::string::npos) return false;
    page = file.rfind("OggS", packet);
    return page != std::string::npos;
}

} // namespace

bool SetSetupHeaderBits(std::string& file, size_t bit, uint32_t count, uint32_t value)
{
    size_t packet = 0, page = 0;
    if (count > 32 || !FindSetupHeader(file, packet, page)) return false;
    // Only the page the packet starts on is resealed, so bits reaching past that page's end are
    // refused.
    if (packet + (bit + count + 7) / 8 > page + PageLength(file, page)) return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const size_t at = bit + i;
        auto& byte = reinterpret_cast<unsigned char&>(file[packet + at / 8]);
        const auto mask = static_cast<unsigned char>(1u << (at % 8));
        // Bits go least significant first within each byte: bit 13 is mask 1 << 5 of packet byte
        // 1.
        byte = ((value >> i) & 1) ? (byte | mask) : (byte & ~mask);
    }
    // Editing the bytes breaks the page's checksum, so it is computed again.
    SealPage(file, page);
    return true;
}

std::string SetupHeaderPacket(const std::string& file)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_stream_state stream;
    bool started = false;
    int packets = 0;
    std::string setup;
    ogg_page page;
    // Reassembled through libogg, so a setup packet spread over several pages comes back whole;
    // pages of any other stream fail pagein and are skipped.
    while (setup.empty() && ogg_sync_pageout(&sync, &page) == 1)
    {
        if (!started)
        {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        if (ogg_stream_pagein(&stream, &page) != 0) continue;
        ogg_packet packet;
        while (setup.empty() && ogg_stream_packetout(&stream, &packet) == 1)
            if (++packets == 3) setup.assign(reinterpret_cast<char*>(packet.packet), static_cast<size_t>(packet.bytes));
    }
    if (started) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return setup;
}

uint32_t GetSetupHeaderBits(const std::string& file, size_t bit, uint32_t count)
{
    size_t packet = 0, page = 0;
    // Reads straight from the packet's start in the file, with no regard for page boundaries; any
    // refusal returns 0, which looks the same as bits that are all zero.
    if (count > 32 || !FindSetupHeader(file, packet, page) || packet + (bit + count + 7) / 8 > file.size()) return 0;
    uint32_t value = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const size_t at = bit + i;
        value |= static_cast<uint32_t>((static_cast<uint8_t>(file[packet + at / 8]) >> (at % 8)) & 1) << i;
    }
    return value;
}

void OffsetGranules(std::string& file, int64_t samples)
{
    // Walks page by page from the start and stops at the first place with no whole page.
    for (size_t at = 0, length = 0; (length = PageLength(file, at)) != 0; at += length)
    {
        int64_t granule = 0;
        memcpy(&granule, file.data() + at + 6, 8); // little-endian, as the machine
        // Header pages hold 0, and -1 marks a page on which no packet ends.
        if (granule <= 0) continue;                // headers, and pages where no packet ends
        granule += samples;
        memcpy(file.data() + at + 6, &granule, 8);
        SealPage(file, at);
    }
}

} // namespace Orv::Testing
