// State shared by the stand-in's own sources; not part of its interface.
#pragma once

#include "Win32.h"

#include <SDL.h>

#include <deque>
#include <string>
#include <vector>

struct HWND__ {
    SDL_Window* sdl = nullptr;
    WNDPROC proc = nullptr;
    std::string className;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0;                  // window position (top-left of the frame) in screen space
    int clientWidth = 1, clientHeight = 1;
    bool minimized = false;
    bool destroyed = false;
};

namespace win32 {

// Starts SDL's video and event parts once; false when no display can be had.
bool EnsureVideo();

// The player's explanation of the last failed EnsureVideo, naming the display; empty when none failed.
const std::string& DisplayFailure();

// Frame metrics of the synthetic window borders.
void FrameInsets(DWORD style, RECT* insets);

// The window that owns an SDL window id, or null.
HWND WindowFromSdlId(Uint32 id);

// Records what an SDL event means for the keyboard and mouse state the input stand-in reads.
void HubRecord(const SDL_Event& e);

// True once the message boxes and the shell must not block or run anything.
bool Headless();

} // namespace win32
