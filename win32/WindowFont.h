#pragma once

#include <string>

// The family the window draws its text in on this system: form's choice over the fonts installed
// here, each stand-in measured as GDI draws it. The program and its test driver both ask here, so
// the driver measures the font the window really has.
std::wstring WindowFontFamily();
