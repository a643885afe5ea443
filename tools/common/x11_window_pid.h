#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

// The pid a client put on its window (_NET_WM_PID), if any. Without a window manager nobody else
// maps top-level windows, but checking keeps a stray client from being taken for the program.
inline std::optional<long> windowPid(Display* display, Window window) {
    const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<long> pid;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1) pid = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return pid;
}
