// Windows and the message queue of the Win32 stand-in, on a real X display.
#include "platform/win32/EventHub.h"
#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Sdl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One message as the window procedure saw it. lParam is not kept because the checks match only the
// message and its wParam.
struct Received {
    UINT message;
    WPARAM wParam;
};
// Shared by every test in this file. Each test clears it before the messages it checks, so
// messages from an earlier window never satisfy a later check.
std::vector<Received> g_received;

// Records every message before handling it. On WM_DESTROY it posts the quit that Drain stops on.
// The default procedure turns WM_CLOSE into the window's destruction, which gives the close chain
// WM_CLOSE, then WM_DESTROY, then WM_QUIT.
LRESULT CALLBACK RecordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    g_received.push_back({m, wp});
    if (m == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(w, m, wp, lp);
}

// True when any recorded message matches both values; neither the order nor the number of matches
// is checked.
bool Got(UINT message, WPARAM wParam)
{
    for (const Received& r : g_received)
        if (r.message == message && r.wParam == wParam)
            return true;
    return false;
}

HWND MakeWindow(DWORD style)
{
    // The class is registered once per process, however many tests create windows.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "TestWindowClass";
        EXPECT_NE(RegisterClassExA(&wc), 0);
        registered = true;
    }
    RECT r = {0, 0, 320, 200};
    // Grows the 320 x 200 client rectangle by the frame this style adds, so that the window's
    // client area comes out at exactly 320 x 200.
    AdjustWindowRect(&r, style, FALSE);
    // The class is named here in a different case than at registration, so the non-null checks
    // rely on class names matching without regard to case.
    return CreateWindowExA(0, "testwindowclass", "Test", style, 10, 20, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, nullptr, nullptr);
}

// Drains the queue, dispatching everything; true when WM_QUIT came.
bool Drain(int rounds = 20)
{
    // Runs several rounds with a 5 ms pause after each, so events that SDL delivers after the
    // queue first empties are still taken. At the default 20 rounds, that is about 100 ms when no
    // WM_QUIT comes.
    for (int i = 0; i < rounds; ++i) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is returned rather than dispatched; any messages queued behind it wait for
            // the next Drain.
            if (m.message == WM_QUIT)
                return true;
            DispatchMessageA(&m);
        }
        SDL_Delay(5);
    }
    return false;
}

} // namespace

TEST(Win32WindowDisplay, VisibleWindowIsShownActivatedAndSizedByItsClientArea)
{
    g_received.clear();
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Got(WM_ACTIVATEAPP, 1)); // nothing else would activate it without a window manager
    EXPECT_TRUE(Win32Hub_AppActive());

    RECT client;
    ASSERT_TRUE(GetClientRect(w, &client));
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 200);
    int sw = 0, sh = 0;
    SDL_GetWindowSize(Win32_GetSDLWindow(w), &sw, &sh);
    EXPECT_EQ(sw, 320);
    EXPECT_EQ(sh, 200);
    EXPECT_STREQ(SDL_GetWindowTitle(Win32_GetSDLWindow(w)), "Test");

    g_received.clear();
    RECT frame = {0, 0, 800, 600};
    AdjustWindowRect(&frame, GetWindowLongA(w, GWL_STYLE), FALSE);
    // The frame is computed for an 800 x 600 client area. SWP_NOMOVE leaves the position alone.
    // The WM_SIZE check that follows runs without Drain, so the message must be delivered during
    // SetWindowPos itself.
    SetWindowPos(w, HWND_NOTOPMOST, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE);
    EXPECT_TRUE(Got(WM_SIZE, SIZE_RESTORED));
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);

    // A round trip only shows that the two conversions undo each other; the screen position itself
    // is not checked.
    POINT p = {5, 6};
    ClientToScreen(w, &p);
    ScreenToClient(w, &p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);

    // Deactivation and activation reach the window once each.
    g_received.clear();
    // The repeated deactivation must produce nothing, so exactly two messages arrive.
    Win32Hook_Activate(w, false);
    Win32Hook_Activate(w, false);
    Win32Hook_Activate(w, true);
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_TRUE(Got(WM_ACTIVATEAPP, 0));
    EXPECT_TRUE(Got(WM_ACTIVATEAPP, 1));

    // Close: WM_CLOSE → DestroyWindow → WM_DESTROY → WM_QUIT.
    g_received.clear();
    PostMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Drain());
    EXPECT_TRUE(Got(WM_CLOSE, 0));
    EXPECT_TRUE(Got(WM_DESTROY, 0));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(DestroyWindow(w)); // a stale handle is refused, not reused
}

TEST(Win32WindowDisplay, SdlCloseRequestAndKeysBecomeMessages)
{
    g_received.clear();
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    ASSERT_NE(w, nullptr);
    // Takes the messages from window creation before the SDL events are pushed.
    Drain(2);

    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(Win32_GetSDLWindow(w));
    e.key.keysym.scancode = SDL_SCANCODE_F4;
    e.key.keysym.sym = SDLK_F4;
    // F4 is sent with Left Alt held, and the check below expects it as WM_SYSKEYDOWN.
    e.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&e);
    Drain(2);
    EXPECT_TRUE(Got(WM_SYSKEYDOWN, VK_F4));
    // No key-up event is pushed, so F4 still reads as down.
    EXPECT_EQ(Win32Hub_KeyboardState()[SDL_SCANCODE_F4], 1);

    SDL_Event c = {};
    c.type = SDL_WINDOWEVENT;
    c.window.event = SDL_WINDOWEVENT_CLOSE;
    c.window.windowID = SDL_GetWindowID(Win32_GetSDLWindow(w));
    SDL_PushEvent(&c);
    // An SDL close request takes the same route as a posted WM_CLOSE and ends in WM_QUIT.
    EXPECT_TRUE(Drain());
    EXPECT_TRUE(Got(WM_CLOSE, 0));
    EXPECT_FALSE(IsWindow(w));
}
