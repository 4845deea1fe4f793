// Ogg Vorbis files made on the fly, for tests and benchmarks of the sound and music families.
#pragma once

#include <functional>
#include <string>

namespace Orv::Testing
{

// Encodes `frames` frames of signal(frame, channel) as Ogg Vorbis; empty if the encoder refuses
// the format.
std::string EncodeOgg(int channels, int rate, int frames, const std::function<float(int, int)>& signal,
                      float quality = 0.3f);

} // namespace Orv::Testing
