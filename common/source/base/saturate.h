// Turning a game's floats into ints. A plain cast of a value out of an int's range (an infinite
// scissor, a position of 1e30) is undefined behaviour and on x86 gives INT_MIN, so a rectangle
// reaching to +infinity would end far to the left of where it starts.
#pragma once

#include <climits>

namespace Orv
{

// Truncates toward zero like a cast, but values beyond an int's range stop at INT_MIN or INT_MAX
// and NaN gives 0. Round first (std::nearbyint, std::round) where rounding is wanted.
constexpr int SaturateToInt(double value)
{
    if (value != value) return 0; // NaN
    // Both bounds are exact doubles; anything between INT_MAX and 2^31 truncates to INT_MAX anyway.
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

} // namespace Orv
