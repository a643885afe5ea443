/*
 * Decides whether gaining focus selects all: keyboard always, window activation only without
 * earlier focus, mouse and popup never.
 */
#include "form/Focus.h"

namespace form {

bool SelectsAllOnFocus(FocusCause cause, bool hadFocusBefore) {
    switch (cause) {
    case FocusCause::Keyboard: return true;
    case FocusCause::WindowActivated: return !hadFocusBefore;
    case FocusCause::Mouse:
    case FocusCause::Popup: return false;
    }
    return false;
}

}  // namespace form
