// The game's one random source, shared by the board, the level and the tasks:
// integers from 0 to FRAND_MAX, like the C library's rand on the platform the
// game was first made for. Tests seed it so that a board comes out the same on
// every run. Never use the C library's rand for game draws: its range differs.
#pragma once

#include <cstdint>

constexpr int32_t FRAND_MAX = 32767;

// The next draw, 0..FRAND_MAX.
int32_t FRand();
// Restarts the sequence; the same seed gives the same draws.
void FSeedRand(uint32_t seed);
// A uniform draw from lo to hi - 1 (lo when the range is empty); callers
// use it to pick one of hi - lo sound names.
int32_t RandomInt(int32_t lo, int32_t hi);
