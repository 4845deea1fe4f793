// PixelBuffer: the byte vector pictures are decoded into and textures are kept in.
//
// A std::vector whose elements start uninitialised: a picture buffer is always written whole by
// a decoder, a resampler or a copy, so zero-filling it first would only cost a pass over memory
// (and the page faults of touching it) for nothing. resize() to a size within the capacity costs
// nothing, which is what lets a spare buffer be reused from one load to the next.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Orv
{

template <typename T> struct DefaultInitAllocator : std::allocator<T>
{
    using std::allocator<T>::allocator;
    template <typename U> struct rebind
    {
        using other = DefaultInitAllocator<U>;
    };
    // Value-initialisation (the zero fill) becomes default-initialisation; explicit values, as in
    // assign(n, 0), are still written.
    template <typename U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <typename U, typename... Args> void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

using PixelBuffer = std::vector<uint8_t, DefaultInitAllocator<uint8_t>>;

} // namespace Orv
