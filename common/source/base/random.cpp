/*
 * A linear congruential generator whose state is one shared word, which is 1 until SeedRandom
 * replaces it.
 */
#include "random.h"

namespace Orv
{

namespace
{
uint32_t g_iSeed = 1;
}

void SeedRandom(uint32_t seed) { g_iSeed = seed; }

uint32_t NextRandom()
{
    g_iSeed = g_iSeed * 214013u + 2531011u;
    return g_iSeed >> 16;
}

} // namespace Orv
