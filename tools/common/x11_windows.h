#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Xlib's Display, declared rather than included: Xlib's macros collide with Qt's names.
struct _XDisplay;

namespace x11 {

using Display = ::_XDisplay;
using WindowId = unsigned long;  // Xlib's Window

struct DisplayCloser {
    void operator()(Display* display) const;
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A connection to the server `name` names, or DISPLAY by default; null when there is none.
DisplayPtr OpenDisplay(const char* name = nullptr);

// Which windows count as a program's own. An override-redirect window is one the program places
// itself, past any window manager: a menu, a tooltip, an open drop-down list. It carries the
// program's pid like any other, but it is never the window a user looks at or closes, so every
// lookup here and the start-up probe's wait for the first map leave it out.
constexpr bool CountsAsProgramWindow(bool overrideRedirect) noexcept { return !overrideRedirect; }

// The pid a client put on its window (_NET_WM_PID), if any.
std::optional<long> WindowPid(Display* display, WindowId window);

// The viewable top-level window of process `pid` that counts as its own, 0 when there is none (yet).
// Qt also keeps an unmapped leader window with the same pid, which is not viewable.
WindowId FindProgramWindow(Display* display, long pid);

// The window's _NET_WM_NAME as UTF-8; empty when it has none.
std::string WindowName(Display* display, WindowId window);

// Whether the window has said it takes the close request below (in its WM_PROTOCOLS).
bool AcceptsDeleteWindow(Display* display, WindowId window);

// Asks the window's client to close it, as a window manager's close command does; the client may
// then clean up and exit. False when the request could not be sent.
bool RequestClose(Display* display, WindowId window);

// A window's picture as the server shows it: 0xffRRGGBB pixels, row by row (the layout of Qt's
// QImage::Format_RGB32). Converted through the visual's channel masks, so any TrueColor depth the
// server offers works.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The picture of `window`, or of the whole screen when it is 0; none when the window has gone
// or the server refuses to hand the picture out.
std::optional<Picture> Grab(Display* display, WindowId window = 0);

}  // namespace x11
