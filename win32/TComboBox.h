#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "form/Completion.h"

// The diameter box's typing rules on a native drop-down COMBOBOX. The box's own edit control is
// subclassed, because it has the keyboard both with the list closed and with it open, so one
// place sees every typed character and Backspace. The rules themselves are the shared pure
// function; this class only reads the box's state and writes the outcome back.
class TComboBox {
public:
    // `change` is ComboBox1Change, raised as the rules say.
    void Attach(HWND combo, std::function<void()> change);

    int ItemIndex() const;
    // Sets the text as the program's own doing, which raises no change.
    void SetText(const std::wstring& text);

    // The box's own notifications: a row picked in the list, or any edit the rules did not make.
    void Notified(int code);

private:
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    // The box itself, to see the list open by a click on the arrow (the keys that open it arrive at
    // the edit).
    static LRESULT CALLBACK ComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);
    // Passes a message on to the box or its edit, and calls Opened() when it opened the list.
    LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Opened();
    // Writes the box as the rules left it: text, row and selection.
    void Apply(const form::BoxState& box);
    // True when the rules consumed the character.
    bool Typed(wchar_t character);
    form::BoxState State() const;
    void RememberBeforePick();

    HWND m_combo = nullptr;
    HWND m_edit = nullptr;
    HWND m_list = nullptr;
    std::function<void()> m_change;
    // While the rules write the text, the box's own change notice is theirs, not the user's.
    bool m_writing = false;
    // The box as it was when a pick began: the list opened, an arrow key or the wheel arrived, or
    // a key typed into the open list was handled.
    form::BoxState m_beforePick;
};
