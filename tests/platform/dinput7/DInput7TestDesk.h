// A real window on the X display for input tests: made through the Win32
// stand-in, pumped with PeekMessageA, and driven with xdotool as a person would.
// Without a window manager nothing gives a window the keyboard focus, so Focus()
// sets it explicitly.
#pragma once

#include "platform/win32/EventHub.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Sdl.h"
#include "tests/support/TestWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
// X11's macros collide with ordinary names in the headers that follow.
#undef None
#undef Bool
#undef Status
#undef True
#undef False
#undef Always
#undef Success

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

class DInput7TestDesk {
public:
    static constexpr int kLeft = 100, kTop = 80, kWidth = 320, kHeight = 240;

    DInput7TestDesk()
    {
        testsupport::RegisterPlainWindowClass("DInput7TestDesk");
        RECT r = {0, 0, kWidth, kHeight};
        AdjustWindowRect(&r, WS_POPUP, FALSE);
        window_ = CreateWindowExA(0, "DInput7TestDesk", "input test", WS_POPUP, kLeft, kTop, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
        if (!window_)
            return;
        ShowWindow(window_, SW_SHOWNORMAL);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(Win32_GetSDLWindow(window_), &info) && info.subsystem == SDL_SYSWM_X11)
            xid_ = std::to_string((unsigned long)info.info.x11.window);
        Pump();
    }

    ~DInput7TestDesk()
    {
        if (window_)
            DestroyWindow(window_);
        Pump();
    }

    DInput7TestDesk(const DInput7TestDesk&) = delete;
    DInput7TestDesk& operator=(const DInput7TestDesk&) = delete;

    bool Ok() const { return window_ && !xid_.empty(); }
    HWND Window() const { return window_; }
    const std::string& XId() const { return xid_; }

    static void Pump() { testsupport::Pump(); }

    // Pumps until `done` holds or `ms` pass; X events arrive a moment after xdotool returns.
    static bool PumpUntil(const std::function<bool()>& done, int ms = 3000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            Pump();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Runs xdotool with our own arguments (never outside text); true when it succeeded.
    static bool Xdotool(const std::string& args) { return std::system(("xdotool " + args).c_str()) == 0; }

    // Gives the window the keyboard focus and the pointer, as clicking into it would.
    bool Focus()
    {
        SetFocus(window_);
        bool ok = Xdotool("windowfocus --sync " + xid_) && MoveMouse(kWidth / 2, kHeight / 2);
        Pump();
        return ok;
    }

    // Moves the pointer to a point of the window's client area; true once the event pump has seen it there.
    bool MoveMouse(int x, int y)
    {
        if (!Xdotool("mousemove --window " + xid_ + " " + std::to_string(x) + " " + std::to_string(y)))
            return false;
        return PumpUntil([&] {
            int hx, hy;
            return Win32Hub_MousePosition(&hx, &hy) && hx == x && hy == y;
        });
    }

private:
    HWND window_ = nullptr;
    std::string xid_;
};
