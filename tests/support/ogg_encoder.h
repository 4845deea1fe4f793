// Ogg Vorbis files made on the fly, for tests and benchmarks of the sound and music families.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Orv::Testing
{

// Encodes `frames` frames of signal(frame, channel) as Ogg Vorbis; empty if the encoder refuses
// the format.
std::string EncodeOgg(int channels, int rate, int frames, const std::function<float(int, int)>& signal,
                      float quality = 0.3f);

// Writes `count` bits (up to 32) of value into the first stream's setup header (the third header
// packet), starting at bit `bit` of the packet, least significant bit first as the format packs
// them, and seals the page again. False when there is no setup header or the bits reach past the
// page it starts on.
bool SetSetupHeaderBits(std::string& file, size_t bit, uint32_t count, uint32_t value);
// The first stream's setup header packet, whole; empty when there is none.
std::string SetupHeaderPacket(const std::string& file);
// Reads them back, for a test to check what it edits.
uint32_t GetSetupHeaderBits(const std::string& file, size_t bit, uint32_t count);

// Adds `samples` to the granule position of every page that has one, as a stream cut from a
// longer one would have them, and seals the pages again.
void OffsetGranules(std::string& file, int64_t samples);

} // namespace Orv::Testing
