/*
 * Wraps the Xlib calls needed to find a program's window, read its title, copy its pixels and ask
 * it to close. A caller opens the display first and passes it to the other functions, which keep
 * no state between calls. FindProgramWindow turns a pid into a window id, and that id is what the
 * remaining functions take. Missing windows and properties come back as empty results, and memory
 * that Xlib allocates is released before each function returns.
 */
#include "x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace x11 {
namespace {

// The protocol a window manager's close command speaks, named in one place.
Atom DeleteWindowAtom(Display* display) { return XInternAtom(display, "WM_DELETE_WINDOW", False); }

}  // namespace

void DisplayCloser::operator()(Display* display) const { XCloseDisplay(display); }

// A null name makes Xlib use the DISPLAY variable; a failed open gives an empty pointer, which
// callers must test.
DisplayPtr OpenDisplay(const char* name) { return DisplayPtr(XOpenDisplay(name)); }

// Copies the window, or the whole screen when the id is 0, row by row from the top left. The
// window must be viewable and lie within the screen, since XGetImage otherwise raises a BadMatch
// error.
std::optional<Picture> Grab(Display* display, WindowId window) {
    if (window == 0) window = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    const auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
        // Without this return the loop below would look for a set bit that isn't there.
        if (mask == 0) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const unsigned long max = mask >> shift;
        // Scales a channel of any width to 0..255: with mask 0xf800 the shift is 11 and max is 31,
        // so a field of 16 gives 16 * 255 / 31 = 131.
        return std::uint32_t(((pixel & mask) >> shift) * 255 / max);
    };
    Picture picture{attributes.width, attributes.height, {}};
    picture.pixels.reserve(std::size_t(attributes.width) * std::size_t(attributes.height));
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.pixels.push_back(0xff000000u | channel(pixel, image->red_mask) << 16 |
                                     channel(pixel, image->green_mask) << 8 | channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

std::optional<long> WindowPid(Display* display, WindowId window) {
    const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<long> pid;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // Xlib hands 32-bit items out as longs.
        if (type == XA_CARDINAL && format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// Looks only at direct children of the root, so a window that a window manager has put inside a
// frame isn't matched. The first match in stacking order, from the bottom up, wins.
WindowId FindProgramWindow(Display* display, long pid) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    WindowId found = None;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
        if (attributes.map_state != IsViewable || !CountsAsProgramWindow(attributes.override_redirect)) continue;
        // A window without a pid yields an empty optional, which equals no number.
        if (WindowPid(display, children[i]) == pid) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

std::string WindowName(Display* display, WindowId window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // The length counts 32-bit units, so up to 4096 bytes of the title are read.
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8String, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (type == utf8String && format == 8) name.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return name;
}

bool AcceptsDeleteWindow(Display* display, WindowId window) {
    const Atom wmDeleteWindow = DeleteWindowAtom(display);
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    // A zero return means there is no protocol list, hence nothing to free.
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        found = std::find(protocols, protocols + count, wmDeleteWindow) != protocols + count;
        XFree(protocols);
    }
    return found;
}

bool RequestClose(Display* display, WindowId window) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(DeleteWindowAtom(display));
    message.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    const bool sent = XSendEvent(display, window, False, NoEventMask, &message) != 0;
    // Pushes the request out of Xlib's buffer now; true means it was sent, not that the window has
    // closed.
    XFlush(display);
    return sent;
}

}  // namespace x11
