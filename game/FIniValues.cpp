#include "game/FIniValues.h"

#include "engine/FIniFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

float IniFloat(const FIniFile& ini, const char* section, const char* key, float def)
{
    const char* text = ini.GetString(section, key, nullptr);
    if (!text)
        return def;
    double value = strtod(text, nullptr);
    // "nan", "inf" or 1e99 would poison every sum and truncation that follows.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return 0.0f;
    return static_cast<float>(value);
}

int32_t IniClampedInt(const FIniFile& ini, const char* section, const char* key, int32_t def,
                      int32_t lo, int32_t hi)
{
    return std::clamp(ini.GetInt(section, key, def), lo, hi);
}
