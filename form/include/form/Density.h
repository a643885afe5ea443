#pragma once

#include "form/Window.h"

// The layout was drawn for a 96-dpi screen where "0" in the window's font is 13 pixels high. On
// another screen the font is scaled first; then, if "0" measured in that font is not 13 pixels
// high, every edge is scaled by the measured height over 13.
namespace form {

// The font's character height in pixels on a screen of `dpi` dots per inch: the designed 11
// pixels scaled by dpi / 96, to the nearest pixel (halves up), and at least 1. A Win32 LOGFONT
// takes minus this as its height.
int ScaledFontPixels(double dpi);

// One designed edge (a left, top, right or bottom) on a screen where "0" is `textHeight` pixels
// high: coordinate * textHeight / 13 to the nearest pixel, halves away from zero.
int ScaledEdge(int coordinate, int textHeight);

// A designed rectangle with its four edges scaled; its width and height are the differences of
// the scaled edges, so neighbours that touched still touch.
Rect ScaledRect(const Rect& designed, int textHeight);

// The height of a text box on a screen of `dpi` dots per inch where "0" is `textHeight` pixels high:
// the text and the 3-D border above and below it, four pixels each at 96 dpi, scaled with the screen.
int TextBoxHeight(int textHeight, double dpi);

// Where a control goes: its scaled rectangle, except that text boxes and the diameter box take
// `ownHeight`, the height the toolkit gives such a box for the window's font.
Rect ControlRect(const Control& control, int textHeight, int ownHeight);

// The client area, scaled like the edges that reach it.
int ScaledClientWidth(int textHeight);
int ScaledClientHeight(int textHeight);

}  // namespace form
