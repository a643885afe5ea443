#pragma once

#include <windows.h>

#include <functional>

// A result is Windows' own read-only edit control, so that its text is the user's to take: selected
// with the mouse, copied with Ctrl+C or with «Копировать» on its context menu, as on Linux. A click
// gives it the focus; it has no tab stop, so Tab never does. Without the focus it paints what the
// window fitted into its row (its text, or the text visibly cut), exactly as a painted label would;
// with the focus the control shows its whole text, with the selection, and leaving it clears that.
namespace ResultBox {

// Paints the result's fitted text over `box` of its client area.
using Painter = std::function<void(HWND result, HDC dc, const RECT& box)>;

// Makes the read-only edit `result` a result box, painted by `painter` while it has no focus.
void Attach(HWND result, Painter painter);

}  // namespace ResultBox
