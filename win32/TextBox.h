#pragma once

#include <windows.h>

// A single-line text box of the program's own, in place of Windows' EDIT control. It answers the
// edit control's messages (WM_GETTEXT, WM_SETTEXT, EM_GETSEL, EM_SETSEL, EM_REPLACESEL,
// EM_SETLIMITTEXT, EM_GETLIMITTEXT, EM_UNDO, EM_CANUNDO, EM_EMPTYUNDOBUFFER, EM_GETMODIFY,
// EM_SETMODIFY, EM_GETMARGINS, EM_SETMARGINS, EM_POSFROMCHAR, EM_CHARFROMPOS,
// EM_GETFIRSTVISIBLELINE, EM_GETLINECOUNT, EM_LINELENGTH, EM_SCROLLCARET, WM_CUT, WM_COPY,
// WM_PASTE, WM_CLEAR, WM_UNDO, WM_SETFONT, WM_GETFONT) and sends its parent the same
// notifications (EN_SETFOCUS, EN_KILLFOCUS, EN_UPDATE, EN_CHANGE, EN_MAXTEXT), so that the window,
// and anything reading it from outside, treats it as one.
//
// Why not the system's: Wine's edit control lays out its whole text on every change, and for a
// run of digits that costs time growing with the square of the run's length (a megabyte of digits
// pasted takes about half an hour). This box lays out only the part it shows, a few hundred
// characters at most, so a change costs time linear in the text's length at worst.
//
// Keys: characters replace the selection; Left, Right, Up, Down, Home and End move the caret (with
// Shift they extend the selection, with Ctrl Left and Right go by words); Backspace and Delete
// (with Ctrl, the word before or after the caret); Ctrl+A selects all; Ctrl+C, Ctrl+Insert copy; Ctrl+X, Shift+Delete cut;
// Ctrl+V, Shift+Insert paste; Ctrl+Z, Alt+Backspace undo. The mouse places the caret, drags a
// selection, and selects a word by double click; the context menu (right click, Shift+F10, the
// menu key) offers the same commands.
//
// Styles: WS_EX_RTLREADING reads the text right to left and aligns it right, ES_RIGHT and
// WS_EX_RIGHT align it right. The box's border is the window's own (WS_EX_CLIENTEDGE).
//
// Screen readers: the box is a text field (ROLE_SYSTEM_TEXT) whose value is its text; it raises
// EVENT_OBJECT_VALUECHANGE and EVENT_OBJECT_TEXTSELECTIONCHANGED, and shows the system caret, which
// readers and magnifiers follow.
namespace TextBox {

inline constexpr wchar_t kClassName[] = L"TEdit";

// Registers the window class for `instance`; true when it is there to use (also when it already
// was).
bool Register(HINSTANCE instance);

}  // namespace TextBox
