// The engine's shared random generator (particles use it). Deterministic for a given seed.
#pragma once

#include <cstdint>

namespace Orv
{

void SeedRandom(uint32_t seed);
uint32_t NextRandom(); // 0 to 65535

} // namespace Orv
