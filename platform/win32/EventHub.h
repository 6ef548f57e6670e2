// Keyboard and mouse state gathered by the one event pump (PeekMessageA), for
// the input stand-in to read. Keys are indexed by SDL scancode; the input
// stand-in maps them to its own codes.
#pragma once

#include <cstdint>

struct Win32HubMouseEvent {
    enum Kind : int32_t { Motion = 0, Button = 1, Wheel = 2 };
    int32_t kind;
    int32_t dx, dy;        // Motion: relative movement in pixels
    int32_t button;        // Button: SDL button number (1 left, 2 middle, 3 right, 4, 5 extra)
    int32_t down;          // Button: 1 pressed, 0 released
    int32_t wheel;         // Wheel: notches, positive away from the user
    uint32_t timeMs;       // SDL ticks when the event arrived
    uint64_t sequence;     // running number, one per event
};

// 512 entries, 1 while the key is held.
const uint8_t* Win32Hub_KeyboardState();

// Sequence number the next mouse event will get; a reader that starts here sees only new events.
uint64_t Win32Hub_MouseSequenceEnd();

// Copies up to `max` mouse events from sequence `*position` on and advances `*position`.
// Events older than the hub's ring (4096 events) are lost, as in an overflowing device buffer.
int Win32Hub_ReadMouseEvents(uint64_t* position, Win32HubMouseEvent* out, int max);

// Last mouse position in the coordinates of the window's client area, and whether it is known.
bool Win32Hub_MousePosition(int* x, int* y);

// Bit n set while SDL button n+1 is held.
uint32_t Win32Hub_MouseButtons();

// True while the application's window has the focus (after WM_ACTIVATEAPP(TRUE)).
bool Win32Hub_AppActive();
