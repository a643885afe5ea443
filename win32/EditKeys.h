#pragma once

#include <windows.h>

// Keys a Windows user expects of a text box that the edit control lacks: Ctrl+A selects the whole
// text, Ctrl+Backspace and Ctrl+Delete take the word before or after the caret (or the selection,
// as Backspace and Delete do). True when the message was one of them and is done with. A word ends
// where the control's own Ctrl+Left or Ctrl+Right stops, so the keys agree with the system's moves.
bool EditKey(HWND edit, UINT message, WPARAM key);
