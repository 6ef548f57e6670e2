// The cube colours: a colour is an index 0..5 (green, blue, red, yellow,
// magenta, white); where tasks and queries take a colour, 7 means any colour.
// The board, the scoring, the tasks and the screens name and tint colours
// through these two lookups.
#pragma once

#include <cstdint>

enum FCubeColor : int32_t {
    FCOLOR_GREEN = 0,
    FCOLOR_BLUE = 1,
    FCOLOR_RED = 2,
    FCOLOR_YELLOW = 3,
    FCOLOR_MAGENTA = 4,
    FCOLOR_WHITE = 5,
    FCOLOR_COUNT = 6,
    FCOLOR_ANY = 7,
};

// 0xAARRGGBB of the colour; 0 outside 0..5.
uint32_t GetColorValue(int32_t colour);
// "Green" .. "White"; "Unknown" outside 0..5.
const char* GetColorName(int32_t colour);

inline bool IsCubeColor(int32_t colour) { return colour >= 0 && colour < FCOLOR_COUNT; }
