// A reader of the Vorbis setup header (the third header packet of every Vorbis stream), which
// says whether a decoder can be built from it safely.
//
// The vorbis library accepts some setup headers it cannot build a decoder from: when the codeword
// lengths of a code book do not make a whole prefix code, building the book fails, the failure is
// reported once, and the next read goes on decoding with that book and every one after it left
// empty. An empty book has no dimension, and the residue decoder divides by the dimension of its
// books, which ends the process. So the engine reads the setup header itself first and refuses
// such a stream, along with residue books that have no dimension or no values of their own.
#pragma once

#include "common/source/base/orv_string.h"

#include <cstddef>
#include <cstdint>

namespace Orv
{

// True when a decoder can be built from the packet; otherwise false, with `reason` saying what is
// wrong in a few words. `channels` comes from the stream's identification header.
bool CheckVorbisSetup(const uint8_t* packet, size_t bytes, uint32_t channels, cString& reason);

} // namespace Orv
