// What the driver asks of scheme_switch.dll, which it loads into the program under test: the
// system colours to set there, and whether high contrast is on. Passed in a named mapping, since
// a remote thread takes one pointer and the DLL's own start takes none.
#pragma once

#include <windows.h>

namespace driver {

inline constexpr wchar_t kSchemeSwitchMapping[] = L"rebarcalc-driver-scheme-switch";

struct SchemeSwitch {
    int count = 0;
    int elements[16] = {};
    COLORREF values[16] = {};
    BOOL highContrast = FALSE;
    // Set by the DLL once it has done: whether each call succeeded.
    volatile LONG done = 0;
    BOOL coloursSet = FALSE;
    BOOL contrastSet = FALSE;
};

}  // namespace driver
