// The window stand-in's message queue, as the game's main loop empties it.
#pragma once

#include "platform/win32/Win32.h"
#include "platform/win32/Win32Sdl.h"

#include <SDL.h>

namespace testsupport {

// Handles every message waiting, so window events and input reach their handlers.
inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// An SDL window event (SDL_WINDOWEVENT_MINIMIZED and the like) for the window, handled at once.
inline void PushWindowEvent(HWND window, Uint8 event)
{
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(Win32_GetSDLWindow(window));
    e.window.event = event;
    SDL_PushEvent(&e);
    Pump();
}

} // namespace testsupport
