#pragma once

#include <windows.h>

#include <string>

// The family the window draws its text in on this system: form's choice over the fonts installed
// here, each stand-in measured as GDI draws it. The program and its test driver both ask here, so
// the driver measures the font the window really has.
std::wstring WindowFontFamily();

// The height of "0" in `font` as GDI draws it on the screen: what the window's layout is scaled by,
// against the designed 13 pixels.
int ZeroHeight(HFONT font);
