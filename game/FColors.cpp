/*
 * Maps each cube colour index to a packed 32-bit colour value and a display name from one fixed
 * table; indices that IsCubeColor rejects give 0 and "Unknown".
 */
#include "game/FColors.h"

namespace {

struct ColorEntry {
    const char* name;
    uint32_t value;
};

const ColorEntry kColors[FCOLOR_COUNT] = {
    {"Green", 0xFF2BD008u},  {"Blue", 0xFF2446F1u},    {"Red", 0xFFEA2F25u},
    {"Yellow", 0xFFFFFF00u}, {"Magenta", 0xFFFF00FFu}, {"White", 0xFFFFFFFFu},
};

} // namespace

uint32_t GetColorValue(int32_t colour)
{
    return IsCubeColor(colour) ? kColors[colour].value : 0u;
}

const char* GetColorName(int32_t colour)
{
    return IsCubeColor(colour) ? kColors[colour].name : "Unknown";
}
