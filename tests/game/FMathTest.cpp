/*
 * Checks that TruncToInt drops fractions toward zero, saturates values past the int32 range and
 * infinities to the nearest limit, and turns NaN into 0.
 */
#include "game/FMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

TEST(FMath, TruncToIntTruncatesTowardZeroAndSaturates)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        double v;
        int32_t expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483520.0f, 2147483520},       // the largest float below 2^31
        {2147483648.0, INT32_MAX},
        {1e30, INT32_MAX},
        {inf, INT32_MAX},
        {-2147483648.0, INT32_MIN},
        {-2147483648.75, INT32_MIN},       // truncates into range
        {-1e30, INT32_MIN},
        {-inf, INT32_MIN},
        {std::nan(""), 0},
    };
    // Each case converts its double through TruncToInt, and the failure message prints that input.
    for (const auto& c : cases)
        EXPECT_EQ(TruncToInt(c.v), c.expected) << c.v;
}
