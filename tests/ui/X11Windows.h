#pragma once

#include <string>

// Plain Xlib, kept apart from Qt's headers (Xlib's macros collide with Qt names).
namespace x11 {

// The mapped top-level window of process `pid`, 0 when there is none (yet).
unsigned long FindMappedWindow(long pid);

// The window's _NET_WM_NAME as UTF-8.
std::string WindowName(unsigned long window);

// Asks the window to close as a window manager's close box does: WM_PROTOCOLS / WM_DELETE_WINDOW.
bool SendDeleteWindow(unsigned long window);

}  // namespace x11
