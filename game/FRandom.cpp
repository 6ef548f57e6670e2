#include "game/FRandom.h"

namespace {

// The linear congruence of the C standard's sample rand: small, fast and the
// same on every platform, which is all a puzzle board needs.
uint32_t state = 1;

} // namespace

int32_t FRand()
{
    state = state * 1103515245u + 12345u;
    return static_cast<int32_t>((state / 65536u) % 32768u);
}

void FSeedRand(uint32_t seed)
{
    state = seed;
}

int32_t RandomInt(int32_t lo, int32_t hi)
{
    if (hi <= lo)
        return lo;
    // Scaling the draw, not taking it modulo the range, keeps every value
    // equally likely to within one part in 32768.
    const int64_t span = int64_t(hi) - lo;
    return int32_t(lo + int64_t(FRand()) * span / (int64_t(FRAND_MAX) + 1));
}
