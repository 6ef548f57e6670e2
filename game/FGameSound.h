// The game's sound effects by name.
#pragma once

// Plays an effect through the sound manager; nothing without one.
void PlayGameSound(const char* name);
