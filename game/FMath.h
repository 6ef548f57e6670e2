// The small maths the game shares: angles, and float-to-integer truncation
// that stays defined for any value.
#pragma once

#include <cstdint>

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

constexpr float Radians(float degrees) { return degrees * kPi / 180.0f; }

// v truncated toward zero and held within the 32-bit range; NaN gives 0.
// Every float converts to double exactly, so one version serves both.
constexpr int32_t TruncToInt(double v)
{
    if (v != v)
        return 0;
    if (v <= -2147483648.0)
        return INT32_MIN;
    if (v >= 2147483648.0)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

// a + b held within the 32-bit range: counters kept in files may stand at
// either end of it already.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
}
