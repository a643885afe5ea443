#pragma once

#include <windows.h>

// The density functions of Windows 10 (1607 and later), looked up at run time so that the program
// still starts where they are missing; there everything is at the system density.
namespace Dpi {

// The density of the monitor the window is on.
UINT OfWindow(HWND window);

// The window rectangle that encloses `client` at `dpi`.
RECT WindowRectFor(RECT client, DWORD style, DWORD exStyle, UINT dpi);

// The system's message-box font at `dpi`.
LOGFONTW MessageFont(UINT dpi);

}  // namespace Dpi
