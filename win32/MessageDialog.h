#pragma once

#include <windows.h>

#include <string>

// The modal message dialog: the text over one "OK" button that is both the default (Enter) and
// the cancel button (Esc); Ctrl+C beeps and copies the dialog as text. Returns when it is closed.
void ShowMessageDialog(HWND owner, const std::wstring& text);
