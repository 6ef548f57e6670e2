/*
 * Fills an X11 window with one colour by drawing on it through Xlib, past GL. Solid gets the
 * window's X11 display and handle from SDL, requires a TrueColor or DirectColor visual, builds the
 * pixel value by packing each 0xRRGGBB channel into the visual's masks with Place, then fills the
 * rectangle and flushes.
 */
#include "WindowFill.h"

#include "platform/host/TestHooks.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// A channel 0..255 placed in a visual's mask, scaled to the mask's width.
unsigned long Place(unsigned long mask, uint32_t channel)
{
    // An empty mask gives 0 and keeps the shift loop below from running forever. Example: a 16-bit
    // red mask 0xF800 gives shift 11 and top 31, so channel 255 becomes (255*31+127)/255 = 31,
    // i.e. 0xF800, and channel 128 becomes 4095/255 = 16.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long top = mask >> shift;
    return ((channel * top + 127) / 255) << shift;
}

} // namespace

bool WindowFill::Solid(SDL_Window* window, int width, int height, uint32_t rgb)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // When the host test hook switches "fill" off, nothing is drawn and the caller gets false.
    if (HostHook_StartupOff("fill"))
        return false;
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    const Window target = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, target, &attributes) || !attributes.visual)
        return false;
    const Visual* visual = attributes.visual;
    // Place only makes sense where a pixel is built from channel masks, so palette visuals are
    // refused.
    if (visual->c_class != TrueColor && visual->c_class != DirectColor)
        return false;
    const unsigned long pixel = Place(visual->red_mask, (rgb >> 16) & 0xFF) |
                                Place(visual->green_mask, (rgb >> 8) & 0xFF) | Place(visual->blue_mask, rgb & 0xFF);
    GC gc = XCreateGC(display, target, 0, nullptr);
    if (!gc)
        return false;
    XSetForeground(display, gc, pixel);
    XFillRectangle(display, target, gc, 0, 0, (unsigned)width, (unsigned)height);
    XFreeGC(display, gc);
    // Sends the queued requests now, so the colour shows without waiting for later Xlib traffic.
    XFlush(display);
    return true;
}
