#pragma once

#include <windows.h>

#include <string>

// The program's two boxes, one dialog with two faces. Both are captioned with the application title,
// read left to right on every locale, open on the monitor of the window they belong to, centred in
// its work area, and fit there whatever their text: lines broken at half the work area's width and,
// when more lines than half its height holds, the first and last of them around a line of "…". Each
// line is measured with the font and the call it is painted with, so that nothing is cut.

// The modal message dialog: the text over one "OK" button that is both the default (Enter) and
// the cancel button (Esc); Ctrl+C beeps and copies the dialog as text. Returns when it is closed.
void ShowMessageDialog(HWND owner, const std::wstring& text);

// The failure box, standing in for the system's error box: the stop icon, the text and one "OK" for
// Enter and Esc; Ctrl+C (or Ctrl+Insert) copies the whole text, not the part shown. It belongs to the
// active window; every other window of the program is disabled while it is open, and the window that
// was active is activated again when it closes.
void ShowFailureBox(const std::wstring& text);
