// Typed reads of the game's ini tables beyond what the store itself offers:
// floats, and integers kept to the range a value may take. Each keeps the
// caller's default when the key is missing.
#pragma once

#include <cstdint>

class FIniFile;

// The decimal number the value starts with, 0 when it starts with none (or
// with one that no float can hold).
float IniFloat(const FIniFile& ini, const char* section, const char* key, float def);
// GetInt, then kept to lo..hi.
int32_t IniClampedInt(const FIniFile& ini, const char* section, const char* key, int32_t def,
                      int32_t lo, int32_t hi);
