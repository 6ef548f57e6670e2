// Kept out of the header: Xlib's macros (None, Bool, Status) clash with GoogleTest.
#include "tests/support/ProgramRunner.h"

#include <X11/Xlib.h>

namespace testsupport {

bool SendCloseRequest(const std::string& windowId)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    Window w = (Window)std::stoul(windowId);
    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
    XCloseDisplay(d);
    return true;
}

} // namespace testsupport
