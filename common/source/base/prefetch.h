// Hints that a walk will soon read or write memory it cannot reach in order, so the cache line is
// on its way while the walk works on earlier items. Without compiler support they do nothing.
#pragma once

namespace Orv
{

inline void PrefetchToRead(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 0);
#else
    (void)address;
#endif
}

inline void PrefetchToWrite(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}

} // namespace Orv
