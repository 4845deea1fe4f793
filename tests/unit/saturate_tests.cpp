// The float-to-int conversion every caller's coordinate, size and colour goes through.
#include "common/source/base/saturate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

TEST(Saturate, TruncatesInsideTheRangeAndHoldsAtItsEnds)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        int expected;
    };
    // Each value truncates toward zero, so 1.9 gives 1 and -1.9 gives -1. Anything at or beyond
    // either int limit clamps to INT_MAX or INT_MIN, including infinities, -1e300 and a
    // float-sized 7.7e30. NaN of either sign and the smallest denormal give 0.
    const Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {1.9, 1},
        {-1.9, -1},
        {2147483646.5, 2147483646},
        {2147483647.0, INT_MAX},
        {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-2147483649.0, INT_MIN},
        {static_cast<double>(7.7e30f), INT_MAX},
        {-1e300, INT_MIN},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {std::nan(""), 0},
        {-std::nan(""), 0},
        {std::numeric_limits<double>::denorm_min(), 0},
    };
    // Streaming c.value into the failure message shows which case failed.
    for (const Case& c : cases) EXPECT_EQ(Orv::SaturateToInt(c.value), c.expected) << c.value;
    // Usable where the value is known at compile time.
    static_assert(Orv::SaturateToInt(1e10) == INT_MAX);
}
