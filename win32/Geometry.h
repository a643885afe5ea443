#pragma once

#include <windows.h>

#include "form/Window.h"

// form's rectangles and colours in Windows' terms, for every part of the window.
inline RECT ToRect(const form::Rect& rect) { return {rect.left, rect.top, rect.right(), rect.bottom()}; }
inline COLORREF ToColour(const form::Rgb& colour) { return RGB(colour.red, colour.green, colour.blue); }
inline int Width(const RECT& box) { return box.right - box.left; }
inline int Height(const RECT& box) { return box.bottom - box.top; }
