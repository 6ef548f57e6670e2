// Full-screen display modes and the video subsystem of the Win32 stand-in.
#include "Win32Display.h"
#include "Win32Internal.h"

#include <algorithm>
#include <map>

namespace {

struct FullScreenWindow {
    int modeWidth = 0, modeHeight = 0;
    int savedX = 0, savedY = 0;
};

std::map<HWND, FullScreenWindow> g_fullScreen;
bool g_watchInstalled = false;

// Largest rectangle with the mode's aspect ratio, centred in width by height; a mode 640x480 in
// 1920x1080 gives scale min(3, 2.25) = 2.25, so 1440x1080 at (240, 0). Any size of zero or less
// returns the whole area instead, with negatives taken as 0.
Win32Viewport Letterbox(int modeWidth, int modeHeight, int width, int height)
{
    if (modeWidth <= 0 || modeHeight <= 0 || width <= 0 || height <= 0)
        return {0, 0, std::max(width, 0), std::max(height, 0)};
    double scale = std::min((double)width / modeWidth, (double)height / modeHeight);
    int w = std::max(1, (int)(modeWidth * scale + 0.5));
    int h = std::max(1, (int)(modeHeight * scale + 0.5));
    return {(width - w) / 2, (height - h) / 2, w, h};
}

// Searches every full-screen window in turn; entries whose window was destroyed stay in the map
// but never match.
HWND FullScreenWindowOf(Uint32 sdlId)
{
    for (auto& [window, state] : g_fullScreen)
        if (IsWindow(window) && window->sdl && SDL_GetWindowID(window->sdl) == sdlId)
            return window;
    return nullptr;
}

// Maps a position in the covering window into the mode's pixels.
void MapPoint(HWND window, Sint32* x, Sint32* y)
{
    const FullScreenWindow& fs = g_fullScreen[window];
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdl, &w, &h);
    Win32Viewport v = Letterbox(fs.modeWidth, fs.modeHeight, w, h);
    // Undoes the letterbox: with the viewport above, x = 1000 becomes (1000 - 240) * 640 / 1440 =
    // 337. Points in the black bars are clamped to the mode's nearest edge.
    long mx = ((long)*x - v.x) * fs.modeWidth / v.width;
    long my = ((long)*y - v.y) * fs.modeHeight / v.height;
    *x = (Sint32)std::clamp(mx, 0L, (long)fs.modeWidth - 1);
    *y = (Sint32)std::clamp(my, 0L, (long)fs.modeHeight - 1);
}

void ScaleMotion(HWND window, Sint32* dx, Sint32* dy)
{
    const FullScreenWindow& fs = g_fullScreen[window];
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdl, &w, &h);
    Win32Viewport v = Letterbox(fs.modeWidth, fs.modeHeight, w, h);
    *dx = (Sint32)((long)*dx * fs.modeWidth / v.width);
    *dy = (Sint32)((long)*dy * fs.modeHeight / v.height);
}

// Runs before an event is queued, so the pump and the input hub only ever see mode coordinates.
// Mouse events come from the video thread, the one that owns the windows; others are left alone.
int MapMouseEvent(void*, SDL_Event* e)
{
    switch (e->type) {
    case SDL_MOUSEMOTION:
        if (HWND w = FullScreenWindowOf(e->motion.windowID)) {
            MapPoint(w, &e->motion.x, &e->motion.y);
            ScaleMotion(w, &e->motion.xrel, &e->motion.yrel);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (HWND w = FullScreenWindowOf(e->button.windowID))
            MapPoint(w, &e->button.x, &e->button.y);
        break;
    default:
        break;
    }
    // SDL ignores an event watch's return value; the event is changed in place before it is
    // queued.
    return 1;
}

} // namespace

bool Win32_EnsureVideo() { return win32::EnsureVideo(); }

bool Win32_EnterFullScreen(HWND window, int modeWidth, int modeHeight)
{
    if (!IsWindow(window) || !window->sdl || modeWidth <= 0 || modeHeight <= 0)
        return false;
    // The watch is added once for the whole program and stays in place after every window has left
    // full screen.
    if (!g_watchInstalled) {
        SDL_AddEventWatch(MapMouseEvent, nullptr);
        g_watchInstalled = true;
    }
    // Looked up before operator[] inserts the entry, so the position to restore is saved only on
    // the first entry; entering again with another mode keeps it.
    auto found = g_fullScreen.find(window);
    FullScreenWindow& fs = g_fullScreen[window];
    if (found == g_fullScreen.end()) {
        fs.savedX = window->x;
        fs.savedY = window->y;
    }
    fs.modeWidth = modeWidth;
    fs.modeHeight = modeHeight;

    SDL_Rect bounds = {0, 0, modeWidth, modeHeight};
    int display = SDL_GetWindowDisplayIndex(window->sdl);
    // A negative display index, SDL's error, falls back to the first display.
    SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds);
    // Covering the display by hand works with and without a window manager (Xvfb has none).
    SDL_SetWindowBordered(window->sdl, SDL_FALSE);
    SDL_SetWindowPosition(window->sdl, bounds.x, bounds.y);
    SDL_SetWindowSize(window->sdl, bounds.w, bounds.h);
    SDL_RaiseWindow(window->sdl);

    // Decided before the fields change; the WM_SIZE then reaches the window procedure with the
    // mode's size already in place, and only when that size differs.
    bool resized = window->clientWidth != modeWidth || window->clientHeight != modeHeight;
    window->x = 0;
    window->y = 0;
    window->clientWidth = modeWidth;
    window->clientHeight = modeHeight;
    if (resized)
        SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(modeWidth, modeHeight));
    return true;
}

void Win32_LeaveFullScreen(HWND window)
{
    auto found = g_fullScreen.find(window);
    if (found == g_fullScreen.end())
        return;
    // Copied first, since erasing invalidates the iterator and the entry it refers to.
    FullScreenWindow fs = found->second;
    g_fullScreen.erase(found);
    // The entry is dropped even for a window already destroyed.
    if (!IsWindow(window) || !window->sdl)
        return;
    window->x = fs.savedX;
    window->y = fs.savedY;
    RECT in;
    win32::FrameInsets(window->style, &in);
    SDL_SetWindowBordered(window->sdl, (window->style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    // The client size is still the mode's, as entering full screen set it and it is not restored
    // here.
    SDL_SetWindowSize(window->sdl, window->clientWidth, window->clientHeight);
    // The client area goes back to the saved spot, so the window is placed up and left of it by
    // the frame's insets.
    SDL_SetWindowPosition(window->sdl, window->x + in.left, window->y + in.top);
}

bool Win32_IsFullScreen(HWND window) { return g_fullScreen.count(window) != 0 && IsWindow(window); }

Win32Viewport Win32_PresentViewport(HWND window)
{
    if (!IsWindow(window) || !window->sdl)
        return {0, 0, 0, 0};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window->sdl, &w, &h);
    auto found = g_fullScreen.find(window);
    if (found == g_fullScreen.end())
        return {0, 0, w, h};
    // Outside full screen the drawable is used whole; inside, the mode is letterboxed into its
    // pixels.
    return Letterbox(found->second.modeWidth, found->second.modeHeight, w, h);
}
