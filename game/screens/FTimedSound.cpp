/*
 * Set arms an entry, and PlayDueSounds plays each due entry once and marks it, so it will not play
 * again until Set re-arms it.
 */
#include "game/screens/FTimedSound.h"

#include "game/FGameSound.h"

#include <cstdio>

void FTimedSound::Set(float at, const char* sound)
{
    time = at;
    played = false;
    // The name is cut to fit the 16-byte array: at most 15 characters and a terminator.
    std::snprintf(name, sizeof name, "%s", sound);
}

void PlayDueSounds(FTimedSound* sounds, int32_t count, float clock)
{
    for (int32_t i = 0; i < count; ++i)
        if (!sounds[i].played && sounds[i].time < clock) {
            PlayGameSound(sounds[i].name);
            sounds[i].played = true;
        }
}
