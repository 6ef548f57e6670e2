// The SDL side of a window, for the stand-ins that draw into it.
#pragma once

#include "Win32Types.h"

struct SDL_Window;

SDL_Window* Win32_GetSDLWindow(HWND window);

// Changes the client size without sending messages (the render stand-in's own resize).
void Win32_SetClientSize(HWND window, int width, int height);
