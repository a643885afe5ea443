#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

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

// Where a caption (a static text) lies whose text needs `textWidth` by `textHeight` pixels in the
// running font, from `box`, where it was laid out: grown wider and taller wherever the text needs
// more, never narrower or lower, so that no caption is cut; it widens from its left edge, or from its
// right one when reading right to left (positions are never mirrored). One whose autoSize is off
// keeps `box` whatever its text.
Rect CaptionRect(const Rect& box, bool autoSize, int textWidth, int textHeight, bool rightToLeft);

// The client area, scaled like the edges that reach it.
int ScaledClientWidth(int textHeight);
int ScaledClientHeight(int textHeight);

// Where the window goes on a screen whose work area (the screen less its task bars) is `workArea`,
// given the window's whole frame as it would lie at the designed position (`frame`: the designed
// left and top, and the frame's size): the designed position wherever the frame fits there; else,
// on each axis, moved just far enough to lie inside the work area; a frame larger than the work
// area starts at its left or top, so that the title bar and the controls near it stay reachable.
Rect PlacedFrame(const Rect& frame, const Rect& workArea);

// The designed face, then its stand-ins, best first: the families WindowFontFamily chooses among,
// for a view that can only ask after a family by name (a page cannot list what is installed).
std::span<const std::string_view> WindowFontCandidates();

// The family the window's text is drawn in, of the `installed` ones (compared without regard to
// case): the designed face where it is installed; else the first stand-in whose "0", measured by
// `zeroHeight` at the designed pixel size, is the designed 13 pixels high; else the first stand-in
// installed; else an empty name, for the toolkit's default (which the density rule then adapts
// the layout to).
std::string WindowFontFamily(std::span<const std::string> installed,
                             const std::function<int(std::string_view family)>& zeroHeight);

}  // namespace form
