// Windows, the message queue and the one SDL event pump of the Win32 stand-in.
#include "EventHub.h"
#include "platform/host/HostProcessors.h"
#include "TestHooks.h"
#include "Win32Internal.h"
#include "Win32Sdl.h"

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Synthetic frame metrics: non-zero, so a window made from an empty client rectangle is not 0 x 0.
constexpr int kBorder = 3;
// With WS_OVERLAPPEDWINDOW the insets are 3, 25, 3 and 3, so an 800 x 600 client needs an 806 x
// 628 window.
constexpr int kCaption = 22;

struct WindowClass {
    WNDCLASSEXA wc;
    std::string name; // as registered; wc.lpszClassName points into the caller's memory
};
// Keyed by lower-case name, so registering and creating match class names in any letter case.
std::map<std::string, WindowClass> g_classes; // by lower-case name
// Every window ever created, destroyed ones included; entries are never removed, and Alive only
// dereferences handles found here.
std::vector<HWND> g_windows;
// Posted messages in order; PeekMessageA hands out the front one.
std::deque<MSG> g_queue;
// Kept apart from the queue so WM_QUIT is handed out only once nothing else waits.
bool g_quitPosted = false;
int g_quitCode = 0;
// Changed through SetAppActive and by DestroyWindow; the input side reads it through
// Win32Hub_AppActive.
bool g_appActive = false;
HWND g_focus = nullptr;
HCURSOR g_cursor = nullptr;

// Hub state read by the input stand-in.
uint8_t g_keys[SDL_NUM_SCANCODES] = {};
// The mouse ring holds the latest 4096 events; g_mouseEnd counts every event ever pushed, and
// event n sits in slot n % kRing.
constexpr int kRing = 4096;
Win32HubMouseEvent g_ring[kRing];
uint64_t g_mouseEnd = 0;
// The last mouse position, in the coordinates of the window that reported it.
int g_mouseX = 0, g_mouseY = 0;
bool g_mouseKnown = false;
// Bit n - 1 is set while SDL button n is held: the left button (1) is bit 0.
uint32_t g_buttons = 0;

// Why the display could not be opened; empty while it could, or was never tried.
std::string g_displayFailure;

// A termination signal waiting to become the window's close request, and whether one already did.
volatile sig_atomic_t g_closeSignal = 0;
volatile sig_atomic_t g_closeRequested = 0;
bool g_closeSignalsInstalled = false;

std::string Lower(const char* s)
{
    // A null name gives an empty string.
    std::string r = s ? s : "";
    for (char& c : r)
        c = (char)tolower((unsigned char)c);
    return r;
}

// A handle absent from the list is refused without being dereferenced; one in the list counts only
// while not destroyed.
bool Alive(HWND w)
{
    for (HWND x : g_windows)
        if (x == w)
            return !w->destroyed;
    return false;
}

void PushMouse(Win32HubMouseEvent e)
{
    // Each event is stamped with the tick count and its sequence; once the ring is full the oldest
    // slot is overwritten.
    e.timeMs = SDL_GetTicks();
    e.sequence = g_mouseEnd;
    g_ring[g_mouseEnd % kRing] = e;
    ++g_mouseEnd;
}

// The oldest live window in creation order; it receives keys that carry no window id and the close
// request from a signal.
HWND FirstWindow()
{
    for (HWND w : g_windows)
        if (!w->destroyed)
            return w;
    return nullptr;
}

// A null window is allowed (a message posted to the thread); PeekMessageA returns it and
// DispatchMessageA drops it.
void Post(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    MSG m = {};
    m.hwnd = w;
    m.message = msg;
    m.wParam = wp;
    m.lParam = lp;
    m.time = SDL_GetTicks();
    m.pt.x = g_mouseX;
    m.pt.y = g_mouseY;
    g_queue.push_back(m);
}

// Acts only on a change, so repeated focus events send WM_ACTIVATEAPP once; the flag changes even
// when the window is null or gone.
void SetAppActive(HWND w, bool active)
{
    if (g_appActive == active)
        return;
    g_appActive = active;
    if (w && Alive(w))
        SendMessageA(w, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

// SDL letters are lower-case codes while Windows keys are upper-case ASCII, so 'q' gives 'Q'
// (0x51); unmapped keys give 0 and are still posted.
UINT VirtualKey(SDL_Keycode k)
{
    if (k >= SDLK_a && k <= SDLK_z)
        return (UINT)('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return (UINT)('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return (UINT)(VK_F1 + (k - SDLK_F1));
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    default:
        return 0;
    }
}

// Turns one SDL event into window messages; keyboard and mouse also go to the hub.
void Translate(const SDL_Event& e)
{
    // The hub is updated first, for every event even without a window of ours, so input state is
    // current before any message is handled.
    win32::HubRecord(e);
    switch (e.type) {
    case SDL_WINDOWEVENT: {
        HWND w = win32::WindowFromSdlId(e.window.windowID);
        // Events for windows not ours, or already destroyed, are dropped.
        if (!w)
            return;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Post(w, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            Post(w, WM_PAINT, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Focus changes produce WM_ACTIVATEAPP only; no WM_ACTIVATE or WM_SETFOCUS is sent
            // here.
            SetAppActive(w, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetAppActive(w, false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            w->minimized = true;
            // Sent, not posted, so the procedure sees the minimise before the next queued message.
            SendMessageA(w, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Only a restore from minimised sends WM_SIZE, with the stored client size; other
            // restores pass silently.
            if (w->minimized) {
                w->minimized = false;
                SendMessageA(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->clientWidth, w->clientHeight));
            }
            break;
        case SDL_WINDOWEVENT_ENTER:
            // lParam 1 is the client-area hit code, so the procedure may set its own cursor.
            Post(w, WM_SETCURSOR, (WPARAM)w, 1);
            break;
        default:
            break;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        HWND w = win32::WindowFromSdlId(e.key.windowID);
        // A key without a window of ours goes to the first live window.
        if (!w)
            w = FirstWindow();
        if (!w)
            return;
        UINT vk = VirtualKey(e.key.keysym.sym);
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        bool down = e.type == SDL_KEYDOWN;
        // Laid out like a Windows keystroke: scan code in bits 16 to 23, Alt in bit 29, and on
        // release bits 30 and 31; a released scancode 4 gives 0xC0040000. The repeat count stays
        // 0.
        LPARAM lp = (LPARAM)(e.key.keysym.scancode & 0xFF) << 16;
        if (alt)
            lp |= (LPARAM)1 << 29; // the Alt context bit
        if (!down)
            lp |= (LPARAM)3 << 30;
        UINT msg;
        // Alt held, F10, or Alt itself give the system key messages, as on Windows.
        if (alt || vk == VK_F10 || vk == VK_MENU)
            msg = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
        else
            msg = down ? WM_KEYDOWN : WM_KEYUP;
        Post(w, msg, vk, lp);
        break;
    }
    case SDL_MOUSEMOTION: {
        HWND w = win32::WindowFromSdlId(e.motion.windowID);
        if (w) {
            // The cursor message goes first so the cursor is set before the move is handled.
            // Button and wheel events reach only the hub; no button messages are posted.
            Post(w, WM_SETCURSOR, (WPARAM)w, 1);
            Post(w, WM_MOUSEMOVE, 0, MAKELPARAM(e.motion.x, e.motion.y));
        }
        break;
    }
    default:
        break;
    }
}

// A logout, a closed terminal or Ctrl+C asks the game to close as its close button would, so it
// leaves through its own shutdown. A second signal, or one with no window to ask, ends it at once.
void OnCloseSignal(int sig)
{
    // A second signal while the first waits, or after the close was asked, restores the default
    // action and raises it again, ending the process as that signal normally would.
    if (g_closeSignal || g_closeRequested) {
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    // Only the number is stored, as little as a handler may safely do; DeliverCloseSignal acts on
    // it at the next pump.
    g_closeSignal = sig;
}

void InstallCloseSignals()
{
    if (g_closeSignalsInstalled)
        return;
    g_closeSignalsInstalled = true;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old = {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) // nohup and background jobs keep their choice
            continue;
        struct sigaction action = {};
        action.sa_handler = OnCloseSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART resumes interrupted system calls instead of failing them with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}

void DeliverCloseSignal()
{
    // Read once, since the handler may change it at any moment.
    const int sig = g_closeSignal;
    if (!sig)
        return;
    // Setting g_closeRequested and clearing the pending signal makes any later signal end the
    // process at once.
    if (HWND w = FirstWindow()) {
        g_closeRequested = 1;
        g_closeSignal = 0;
        Post(w, WM_CLOSE, 0, 0);
        return;
    }
    // With no live window the default action is restored and the signal raised again, ending the
    // process.
    signal(sig, SIG_DFL);
    raise(sig);
}

// Outside text for a message line: printable characters only, and not too many.
std::string Printable(const char* text)
{
    std::string out;
    // Control characters and DEL become '?' and at most 80 characters are kept: "host:0\n" gives
    // "host:0?".
    for (const char* c = text; *c && out.size() < 80; ++c)
        out += (unsigned char)*c < 0x20 || *c == 0x7F ? '?' : *c;
    return out;
}

std::string DescribeDisplayFailure()
{
    const char* x11 = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    // X11's DISPLAY is preferred to WAYLAND_DISPLAY, and an empty value counts as unset.
    const char* named = x11 && *x11 ? x11 : wayland && *wayland ? wayland : nullptr;
    std::string text = named ? "Cannot open the display \"" + Printable(named) + "\": no display server answers there."
                             : std::string("No display to open: DISPLAY is not set.");
    return text + " Start the game from a desktop session, or under xvfb-run.";
}

void PumpSdl()
{
    // Signals are delivered even before video starts, so one arriving before the first window ends
    // the process.
    DeliverCloseSignal();
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event e;
    // Drains every waiting event; each may queue messages or call a window procedure directly.
    while (SDL_PollEvent(&e))
        Translate(e);
}

} // namespace

namespace win32 {

bool EnsureVideo()
{
    // Once video runs every call succeeds without doing anything.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // The hints must precede initialisation: windows stay up when focus leaves, closing the last
    // window sends no quit event, and SDL installs no signal handlers of its own, leaving those of
    // InstallCloseSignals.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without a display SDL falls back to drawing off screen, where a game runs that nobody sees.
    // Unless SDL_VIDEODRIVER names a driver, only the real display servers are tried.
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        const char* wayland = getenv("WAYLAND_DISPLAY");
        // Wayland is tried only after X11, so sessions offering both use X11.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "x11,wayland" : "x11");
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (started) {
        // Windows get the 24-bit depth buffer (with stencil) a game's back buffer has, so a picture
        // can be drawn straight into the window that shows it.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        // Cleared on success so DisplayFailure is empty again and MessageBoxA shows its boxes.
        g_displayFailure.clear();
        return true;
    }
    // Kept for MessageBoxA, which prints it in place of the box's text.
    g_displayFailure = DescribeDisplayFailure();
    return false;
}

const std::string& DisplayFailure() { return g_displayFailure; }

void FrameInsets(DWORD style, RECT* insets)
{
    // Thick, thin or dialog frame each give the same 3-pixel border; the caption needs both
    // WS_CAPTION bits. WS_POPUP alone gives all zeros.
    int border = 0;
    if (style & (WS_THICKFRAME | WS_BORDER | WS_DLGFRAME))
        border = kBorder;
    int caption = ((style & WS_CAPTION) == WS_CAPTION) ? kCaption : 0;
    insets->left = border;
    insets->right = border;
    insets->top = border + caption;
    insets->bottom = border;
}

HWND WindowFromSdlId(Uint32 id)
{
    // A linear scan that skips destroyed windows and those without an SDL window.
    for (HWND w : g_windows)
        if (!w->destroyed && w->sdl && SDL_GetWindowID(w->sdl) == id)
            return w;
    return nullptr;
}

void HubRecord(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Scancodes outside the array are ignored.
        if (e.key.keysym.scancode < SDL_NUM_SCANCODES)
            g_keys[e.key.keysym.scancode] = e.type == SDL_KEYDOWN ? 1 : 0;
        break;
    case SDL_MOUSEMOTION: {
        g_mouseX = e.motion.x;
        g_mouseY = e.motion.y;
        g_mouseKnown = true;
        Win32HubMouseEvent m = {};
        m.kind = Win32HubMouseEvent::Motion;
        // Relative motion is stored with the event for readers that count movement rather than
        // position.
        m.dx = e.motion.xrel;
        m.dy = e.motion.yrel;
        PushMouse(m);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        g_mouseX = e.button.x;
        g_mouseY = e.button.y;
        g_mouseKnown = true;
        // Only buttons 1 to 32 fit the mask; others still enter the ring but leave the mask
        // unchanged.
        if (e.button.button >= 1 && e.button.button <= 32) {
            uint32_t bit = 1u << (e.button.button - 1);
            g_buttons = down ? (g_buttons | bit) : (g_buttons & ~bit);
        }
        Win32HubMouseEvent m = {};
        m.kind = Win32HubMouseEvent::Button;
        m.button = e.button.button;
        m.down = down ? 1 : 0;
        PushMouse(m);
        break;
    }
    case SDL_MOUSEWHEEL: {
        Win32HubMouseEvent m = {};
        m.kind = Win32HubMouseEvent::Wheel;
        // A flipped wheel is negated, so a positive value always means the same physical
        // direction.
        m.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        PushMouse(m);
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys held while the focus leaves are released, as the keyboard no longer reports them.
            memset(g_keys, 0, sizeof(g_keys));
            g_buttons = 0;
        }
        break;
    default:
        break;
    }
}

} // namespace win32

WORD RegisterClassExA(const WNDCLASSEXA* wc)
{
    // A class needs both a name and a procedure. The returned atom is 0xC000 plus the class count,
    // so the first class gets 0xC001.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string key = Lower(wc->lpszClassName);
    if (g_classes.count(key)) {
        // A name already registered, in any letter case, fails.
        SetLastError(1410); // class already exists
        return 0;
    }
    g_classes[key] = WindowClass{*wc, wc->lpszClassName};
    return (WORD)(0xC000 + g_classes.size());
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    (void)menu;
    (void)exStyle;
    if (!rect)
        return FALSE;
    // Grows a client rectangle to its window by the frame insets; menu and extended style play no
    // part. {0, 0, 640, 480} with WS_OVERLAPPEDWINDOW becomes {-3, -25, 643, 483}.
    RECT in;
    win32::FrameInsets(style, &in);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    (void)parent;
    (void)menu;
    (void)instance;
    (void)param;
    auto cls = g_classes.find(Lower(className));
    if (cls == g_classes.end()) {
        SetLastError(1407); // class does not exist
        return nullptr;
    }
    // The X window's class carries the window class name; SDL reads it from the environment.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", cls->second.name.c_str(), 0);
    // Without a display the call fails with ERROR_ACCESS_DENIED; DisplayFailure holds the reason.
    if (!win32::EnsureVideo()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    RECT in;
    win32::FrameInsets(style, &in);
    int cw = width - in.left - in.right;
    // width and height are the outer size, so 640 x 480 with WS_OVERLAPPEDWINDOW gives a 634 x 455
    // client; sizes below 1 become 1.
    int ch = height - in.top - in.bottom;
    if (cw < 1)
        cw = 1;
    if (ch < 1)
        ch = 1;
    // The SDL window is made hidden and placed at the client origin; it appears only after
    // WM_CREATE, if WS_VISIBLE was asked.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if ((style & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    SDL_Window* sdl = nullptr;
    {
        // The first GL window starts the GL driver, which sizes its thread pool by the processors it may use.
        HostProcessors::DriverScope driverThreads;
        sdl = SDL_CreateWindow(windowName ? windowName : "", x + in.left, y + in.top, cw, ch, flags);
    }
    if (!sdl) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    HWND w = new HWND__;
    w->sdl = sdl;
    w->proc = cls->second.wc.lpfnWndProc;
    w->className = className;
    w->title = windowName ? windowName : "";
    // WS_VISIBLE is held back so ShowWindow treats the first show as a change and sends WM_SIZE
    // and activation.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->x = x;
    w->y = y;
    w->clientWidth = cw;
    w->clientHeight = ch;
    g_windows.push_back(w);
    // Signal handlers are installed with the first window, once.
    InstallCloseSignals();
    // Sent after the window joins g_windows, so Alive accepts the handle inside the procedure.
    SendMessageA(w, WM_CREATE, 0, 0);
    if (style & WS_VISIBLE)
        ShowWindow(w, SW_SHOWNORMAL);
    return w;
}

BOOL IsWindow(HWND window) { return Alive(window); }

BOOL DestroyWindow(HWND window)
{
    if (!Alive(window))
        return FALSE;
    // WM_DESTROY is sent while the window still counts as alive, so its procedure can still use
    // it.
    SendMessageA(window, WM_DESTROY, 0, 0);
    window->destroyed = true;
    if (g_focus == window)
        g_focus = nullptr;
    if (window->sdl) {
        SDL_DestroyWindow(window->sdl);
        window->sdl = nullptr;
    }
    // The record stays (destroyed) so stale handles are recognised and never reused.
    bool any = false;
    for (HWND w : g_windows)
        any = any || !w->destroyed;
    // When the last live window goes, the program becomes inactive without a WM_ACTIVATEAPP.
    if (!any)
        g_appActive = false;
    return TRUE;
}

BOOL ShowWindow(HWND window, int command)
{
    if (!Alive(window))
        return FALSE;
    // The result is the visibility before the call. SW_MINIMIZE leaves WS_VISIBLE alone; the
    // minimised state comes later from SDL's event.
    BOOL wasVisible = (window->style & WS_VISIBLE) != 0;
    switch (command) {
    case SW_HIDE:
        SDL_HideWindow(window->sdl);
        window->style &= ~WS_VISIBLE;
        break;
    case SW_MINIMIZE:
        SDL_MinimizeWindow(window->sdl);
        break;
    default:
        SDL_ShowWindow(window->sdl);
        if (command == SW_RESTORE)
            SDL_RestoreWindow(window->sdl);
        window->style |= WS_VISIBLE;
        // Only a show from hidden sends WM_SIZE and activates the window.
        if (!wasVisible) {
            SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->clientWidth, window->clientHeight));
            // With no window manager nothing would activate the window; a newly shown window
            // becomes the foreground one, as on Windows.
            SetAppActive(window, true);
            SDL_RaiseWindow(window->sdl);
        }
        break;
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND window)
{
    if (!Alive(window))
        return FALSE;
    SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

HWND SetFocus(HWND window)
{
    // A null or dead window leaves the focus unchanged, yet the previous focus is still returned.
    HWND previous = g_focus;
    if (Alive(window)) {
        g_focus = window;
        SDL_SetWindowInputFocus(window->sdl);
    }
    return previous;
}

HWND GetFocus() { return g_focus; }

LONG GetWindowLongA(HWND window, int index)
{
    if (!Alive(window))
        return 0;
    if (index == GWL_STYLE)
        return (LONG)window->style;
    if (index == GWL_EXSTYLE)
        return (LONG)window->exStyle;
    // Any other index gives 0.
    return 0;
}

LONG SetWindowLongA(HWND window, int index, LONG value)
{
    if (!Alive(window))
        return 0;
    LONG old = GetWindowLongA(window, index);
    if (index == GWL_STYLE) {
        // WS_VISIBLE is kept from the old style, so this call never shows or hides; the border
        // follows the caption bits while the client size stays the same.
        window->style = (DWORD)value & ~WS_VISIBLE;
        window->style |= (DWORD)old & WS_VISIBLE;
        SDL_SetWindowBordered(window->sdl, ((DWORD)value & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    } else if (index == GWL_EXSTYLE) {
        window->exStyle = (DWORD)value;
    }
    return old;
}

HMENU GetMenu(HWND) { return nullptr; }

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    (void)insertAfter;
    if (!Alive(window))
        return FALSE;
    RECT in;
    // Insets come from the current style. x and y place the frame, so (100, 50) with
    // WS_OVERLAPPEDWINDOW puts SDL's client at (103, 75); insertAfter is ignored.
    win32::FrameInsets(window->style, &in);
    if (!(flags & SWP_NOMOVE)) {
        window->x = x;
        window->y = y;
        SDL_SetWindowPosition(window->sdl, x + in.left, y + in.top);
    }
    if (!(flags & SWP_NOSIZE)) {
        int cw = cx - in.left - in.right;
        int ch = cy - in.top - in.bottom;
        if (cw < 1)
            cw = 1;
        if (ch < 1)
            ch = 1;
        // WM_SIZE goes out only when the client size really changes.
        bool changed = cw != window->clientWidth || ch != window->clientHeight;
        window->clientWidth = cw;
        window->clientHeight = ch;
        SDL_SetWindowSize(window->sdl, cw, ch);
        if (changed)
            SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cw, ch));
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, SW_SHOWNORMAL);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    (void)repaint;
    // repaint is ignored; no WM_PAINT follows.
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    if (!Alive(window) || !rect)
        return FALSE;
    RECT in;
    win32::FrameInsets(window->style, &in);
    // Built from the position last given to CreateWindowExA or SetWindowPos and the stored client
    // size; moves made elsewhere are not read back from SDL.
    rect->left = window->x;
    rect->top = window->y;
    rect->right = window->x + in.left + window->clientWidth + in.right;
    rect->bottom = window->y + in.top + window->clientHeight + in.bottom;
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect)
{
    if (!Alive(window) || !rect)
        return FALSE;
    rect->left = 0;
    rect->top = 0;
    rect->right = window->clientWidth;
    rect->bottom = window->clientHeight;
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point)
{
    if (!Alive(window) || !point)
        return FALSE;
    RECT in;
    win32::FrameInsets(window->style, &in);
    // The client origin is the frame origin plus the left and top insets.
    point->x += window->x + in.left;
    point->y += window->y + in.top;
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point)
{
    if (!Alive(window) || !point)
        return FALSE;
    RECT in;
    win32::FrameInsets(window->style, &in);
    point->x -= window->x + in.left;
    point->y -= window->y + in.top;
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    // With a focus or live window and a known hub position, that position is mapped through the
    // window; otherwise SDL's global mouse state is used, and before video starts the call fails.
    HWND w = g_focus ? g_focus : FirstWindow();
    if (!w || !g_mouseKnown) {
        int x = 0, y = 0;
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            return FALSE;
        SDL_GetGlobalMouseState(&x, &y);
        point->x = x;
        point->y = y;
        return TRUE;
    }
    point->x = g_mouseX;
    point->y = g_mouseY;
    return ClientToScreen(w, point);
}

BOOL PtInRect(const RECT* rect, POINT p)
{
    // right and bottom are exclusive.
    return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL SystemParametersInfoA(UINT action, UINT param, LPVOID value, UINT winIni)
{
    (void)param;
    (void)winIni;
    // Only the work area is answered: the usable bounds of the first display, or 1024 x 768 at the
    // origin when video cannot start.
    if (action != SPI_GETWORKAREA || !value)
        return FALSE;
    RECT* r = static_cast<RECT*>(value);
    SDL_Rect b = {0, 0, 1024, 768};
    if (win32::EnsureVideo())
        SDL_GetDisplayUsableBounds(0, &b);
    r->left = b.x;
    r->top = b.y;
    r->right = b.x + b.w;
    r->bottom = b.y + b.h;
    return TRUE;
}

BOOL IsIconic(HWND window) { return Alive(window) && window->minimized; }

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg)
{
    (void)window;
    (void)filterMin;
    (void)filterMax;
    // The window and filter arguments are ignored: every message comes out in posting order. SDL
    // is pumped only when the queue is empty.
    if (!msg)
        return FALSE;
    if (g_queue.empty())
        PumpSdl();
    if (g_queue.empty()) {
        if (!g_quitPosted)
            return FALSE;
        // WM_QUIT comes when nothing else is waiting, as on Windows.
        MSG m = {};
        m.message = WM_QUIT;
        m.wParam = (WPARAM)g_quitCode;
        // A peek without PM_REMOVE keeps the quit pending.
        if (removeMsg & PM_REMOVE)
            g_quitPosted = false;
        *msg = m;
        return TRUE;
    }
    *msg = g_queue.front();
    if (removeMsg & PM_REMOVE)
        g_queue.pop_front();
    return TRUE;
}

// No WM_CHAR is made from key messages.
BOOL TranslateMessage(const MSG* msg) { return msg != nullptr; }

LRESULT DispatchMessageA(const MSG* msg)
{
    // Messages for null or destroyed windows are dropped and give 0.
    if (!msg || !msg->hwnd || !Alive(msg->hwnd))
        return 0;
    return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Alive(window))
        return 0;
    // The procedure is called directly on the calling thread, passing no queue.
    return window->proc(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window is accepted and queued as a thread message.
    if (window && !Alive(window))
        return FALSE;
    Post(window, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    // A second call replaces the exit code; one WM_QUIT comes out either way.
    g_quitPosted = true;
    g_quitCode = exitCode;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    // WM_CLOSE destroys the window; every message, WM_CLOSE included, returns 0.
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    default:
        return 0;
    }
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    (void)instance;
    (void)name;
    // The arrow is made once video runs; while it cannot start the result is null and the next
    // call tries again.
    static SDL_Cursor* arrow = nullptr;
    if (!arrow && win32::EnsureVideo())
        arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    return (HCURSOR)arrow;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = g_cursor;
    g_cursor = cursor;
    // A null cursor is recorded while SDL keeps showing its current cursor.
    if (cursor)
        SDL_SetCursor((SDL_Cursor*)cursor);
    return previous;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    (void)instance;
    // Icons are resources of the program; any non-null handle serves as "the icon".
    static int icons[8];
    // The low three bits of the name choose one of eight slots: MAKEINTRESOURCEA(32512) gives slot
    // 0.
    return (HICON)&icons[((uintptr_t)name) & 7];
}

SDL_Window* Win32_GetSDLWindow(HWND window) { return Alive(window) ? window->sdl : nullptr; }

void Win32_SetClientSize(HWND window, int width, int height)
{
    // No WM_SIZE is sent.
    if (!Alive(window))
        return;
    window->clientWidth = width;
    window->clientHeight = height;
    SDL_SetWindowSize(window->sdl, width, height);
}

// The live array indexed by SDL scancode, 1 while the key is down.
const uint8_t* Win32Hub_KeyboardState() { return g_keys; }
uint64_t Win32Hub_MouseSequenceEnd() { return g_mouseEnd; }

int Win32Hub_ReadMouseEvents(uint64_t* position, Win32HubMouseEvent* out, int max)
{
    // position is the reader's own cursor. A reader further behind than the ring jumps to the
    // oldest kept event: end 5000 and position 100 give 904. Returns the count copied and advances
    // the cursor by it.
    if (!position || !out || max <= 0)
        return 0;
    if (g_mouseEnd - *position > (uint64_t)kRing)
        *position = g_mouseEnd - kRing;
    int n = 0;
    while (*position < g_mouseEnd && n < max)
        out[n++] = g_ring[(*position)++ % kRing];
    return n;
}

bool Win32Hub_MousePosition(int* x, int* y)
{
    // Either out pointer may be null; the result says whether any mouse event has been seen.
    if (x)
        *x = g_mouseX;
    if (y)
        *y = g_mouseY;
    return g_mouseKnown;
}

uint32_t Win32Hub_MouseButtons() { return g_buttons; }
bool Win32Hub_AppActive() { return g_appActive; }

// Lets tests switch activation as focus events would, including WM_ACTIVATEAPP.
void Win32Hook_Activate(HWND window, bool active) { SetAppActive(window, active); }
