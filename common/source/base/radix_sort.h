// A stable least-significant-digit radix sort on 32-bit keys, for the draw order.
//
// Four passes of 8-bit digits, the four counting tables filled in one read of the input. Input
// that is already in order is left alone, and a pass whose digit is the same for every item
// moves nothing, so the common frame (depths unchanged, or all equal) costs one read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Orv
{

// Sorts items[0..count) ascending by their `key` member. `scratch` holds at least count items.
// Returns whichever of the two arrays holds the result.
template <typename T> T* RadixSortByKey(T* items, T* scratch, size_t count)
{
    size_t i = 1;
    while (i < count && items[i - 1].key <= items[i].key) i++;
    if (i >= count) return items;

    uint32_t counts[4][256] = {};
    for (size_t j = 0; j < count; j++)
    {
        uint32_t key = items[j].key;
        counts[0][key & 0xFF]++;
        counts[1][(key >> 8) & 0xFF]++;
        counts[2][(key >> 16) & 0xFF]++;
        counts[3][key >> 24]++;
    }

    T* source = items;
    T* target = scratch;
    for (uint32_t digit = 0; digit < 4; digit++)
    {
        uint32_t* table = counts[digit];
        uint32_t shift = digit * 8;
        if (table[(source[0].key >> shift) & 0xFF] == count) continue;
        uint32_t offset = 0;
        for (uint32_t bucket = 0; bucket < 256; bucket++)
        {
            uint32_t n = table[bucket];
            table[bucket] = offset;
            offset += n;
        }
        for (size_t j = 0; j < count; j++) target[table[(source[j].key >> shift) & 0xFF]++] = source[j];
        std::swap(source, target);
    }
    return source;
}

} // namespace Orv
