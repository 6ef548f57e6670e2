// Fills a window with one colour through the display server, past GL: a
// picture that is one colour shows at once, without the GL driver's swap.
// Kept apart from the rest of the stand-in, whose Windows names the X11
// headers would clash with.
#pragma once

#include <SDL.h>

#include <cstdint>

class WindowFill {
public:
    // Fills width x height from the window's top-left corner with 0xRRGGBB and sends it to the
    // display; false (nothing done) when the window is not an X11 one or its colours are not direct.
    static bool Solid(SDL_Window* window, int width, int height, uint32_t rgb);
};
