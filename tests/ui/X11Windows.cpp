/*
 * Finds a process's visible top-level window on the X server, reads its title and asks it to
 * close, using Xlib alone. Each public function opens its own connection and closes it on return,
 * so nothing is kept between calls except the window id the caller passes on. A failed connection
 * shows up as 0, an empty string or false.
 */
#include "X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace x11 {
namespace {

// unique_ptr skips its deleter for a null pointer, so a failed open never reaches XCloseDisplay.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A null name makes Xlib use the DISPLAY environment variable.
DisplayPtr Open() { return DisplayPtr(XOpenDisplay(nullptr)); }

// The first item of a property of 32-bit or 8-bit items, read into `out`.
bool ReadProperty(Display* display, Window window, const char* name, Atom type, std::string* text, long* number) {
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    // The length counts 32-bit units, so at most 4096 bytes are read. A missing property still
    // returns Success but leaves the data null, hence the second test.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &items,
                           &remaining, &data) != Success || !data)
        return false;
    bool found = items > 0;
    if (found && text) text->assign(reinterpret_cast<const char*>(data), items);
    // Xlib hands back 32-bit items as an array of long, even where long has 64 bits.
    if (found && number) *number = *reinterpret_cast<long*>(data);
    XFree(data);
    return found;
}

}  // namespace

// Looks at direct children of the root window and returns the first match, or 0 if there is none.
unsigned long FindMappedWindow(long pid) {
    DisplayPtr display = Open();
    if (!display) return 0;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count)) return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        long windowPid = 0;
        XWindowAttributes attributes;
        // The order matters: the attributes are filled in by the call just before map_state is
        // read.
        if (ReadProperty(display.get(), children[i], "_NET_WM_PID", XA_CARDINAL, nullptr, &windowPid) &&
            windowPid == pid && XGetWindowAttributes(display.get(), children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

std::string WindowName(unsigned long window) {
    DisplayPtr display = Open();
    std::string name;
    if (display)
        ReadProperty(display.get(), window, "_NET_WM_NAME", XInternAtom(display.get(), "UTF8_STRING", False), &name,
                     nullptr);
    return name;
}

bool SendDeleteWindow(unsigned long window) {
    DisplayPtr display = Open();
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. True means the request was sent, not that the window has closed.
    const bool sent = XSendEvent(display.get(), window, False, NoEventMask, &event) != 0;
    XFlush(display.get());
    return sent;
}

}  // namespace x11
