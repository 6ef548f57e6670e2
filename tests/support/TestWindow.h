// Windows of the Win32 stand-in for tests and benchmarks, and the message
// queue, emptied as the game's main loop empties it.
#pragma once

#include "platform/win32/Win32.h"
#include "platform/win32/Win32Sdl.h"

#include <SDL.h>

namespace testsupport {

// Registers a window class of that name whose windows do what DefWindowProcA does; a class
// already registered stays as it is.
inline void RegisterPlainWindowClass(const char* name, UINT style = 0)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
}

// A window made as the game makes its own: class "CKEMWindowClass", its style, a client area
// of width x height.
inline HWND MakeGameWindow(int width = 800, int height = 600)
{
    RegisterPlainWindowClass("CKEMWindowClass", CS_HREDRAW | CS_VREDRAW);
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowExA(0, "CKEMWindowClass", "Quillmere", 0x90C80000, 0, 0, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, nullptr, nullptr);
}

// Handles every message waiting, so window events and input reach their handlers (key
// messages translated into characters, as the game's loop does).
inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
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
