// The display as the render stand-in needs it: SDL video before any window
// exists, and full-screen display modes. A full-screen window
// covers the display, yet the program sees a window of the mode's size at the
// screen origin: the picture is scaled into the display keeping its aspect,
// and mouse positions are mapped back into the mode's pixels.
#pragma once

#include "Win32Types.h"

// Starts SDL video (once); false when no display can be had.
bool Win32_EnsureVideo();

// A rectangle in a window's drawable pixels, top-left origin.
struct Win32Viewport {
    int x, y, width, height;
};

// Covers the display with the window and gives it a client area of
// modeWidth x modeHeight at (0, 0); sends WM_SIZE when that changes its size.
bool Win32_EnterFullScreen(HWND window, int modeWidth, int modeHeight);

// Back to a normal window with the same client size at its previous place.
void Win32_LeaveFullScreen(HWND window);

bool Win32_IsFullScreen(HWND window);

// Where the client area's picture lies in the window's drawable: the
// letterboxed mode in full screen, else the whole drawable.
Win32Viewport Win32_PresentViewport(HWND window);
