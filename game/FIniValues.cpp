#include "game/FIniValues.h"

#include "engine/FIniFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

float IniFloat(const FIniFile& ini, const char* section, const char* key, float def)
{
    const char* text = ini.GetString(section, key, nullptr);
    if (!text)
        return def;
    // The number at the start of the value, with '.' as the decimal point
    // whatever the locale; 0 when there is none. "nan", "inf" or 1e99 would
    // poison every sum and truncation that follows, so they read as 0 too.
    while (isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '+')
        ++text;
    const char* digits = *text == '-' ? text + 1 : text;
    if (!isdigit(static_cast<unsigned char>(*digits)) && *digits != '.')
        return 0.0f;
    float value = 0.0f;
    const char* end = text + std::char_traits<char>::length(text);
    if (std::from_chars(text, end, value).ec != std::errc())
        return 0.0f;
    return value;
}

int32_t IniClampedInt(const FIniFile& ini, const char* section, const char* key, int32_t def,
                      int32_t lo, int32_t hi)
{
    return std::clamp(ini.GetInt(section, key, def), lo, hi);
}
