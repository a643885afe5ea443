#pragma once

// What a text box does when it gains the focus, free of any toolkit.
namespace form {

// Why a text box gained the focus, as far as the platform tells it.
enum class FocusCause {
    Keyboard,         // Tab, Shift+Tab, a shortcut, or the program moving it
    Mouse,            // a press of a mouse button (or a touch) in the box
    Popup,            // coming back from a popup of the box's own, such as its context menu
    WindowActivated,  // the window becoming active with the focus in the box
};

// Whether the box selects its whole text, so that typing replaces it: when it is entered by
// keyboard, and when the window's first activation gives it the focus (`hadFocusBefore` false).
// A mouse press, the return from a popup and a later activation of the window leave the caret and
// the selection where the user left them.
bool SelectsAllOnFocus(FocusCause cause, bool hadFocusBefore);

}  // namespace form
