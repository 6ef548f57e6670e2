// A sound schedule of the timeline screens: each entry plays once, at the
// first update whose clock has passed its time.
#pragma once

#include <cstdint>

struct FTimedSound {
    float time = 0.0f;
    bool played = false;
    char name[16] = {};

    void Set(float at, const char* sound);
};

// Plays every unplayed entry whose time is strictly below the clock, in schedule order.
void PlayDueSounds(FTimedSound* sounds, int32_t count, float clock);
