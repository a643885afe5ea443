#include "TComboBox.h"

#include <commctrl.h>

#include "Application.h"
#include "WideText.h"
#include "form/Completion.h"

namespace {

bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

void TComboBox::Attach(HWND combo, std::function<void()> change) {
    m_combo = combo;
    m_change = std::move(change);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    m_edit = info.hwndItem;
    m_list = info.hwndList;
    SetWindowSubclass(m_edit, EditProc, 0, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(m_combo, ComboProc, 0, reinterpret_cast<DWORD_PTR>(this));
    RememberBeforePick();
}

void TComboBox::SetText(const std::wstring& text) {
    m_writing = true;
    SetWindowTextW(m_edit, text.c_str());
    m_writing = false;
}

int TComboBox::ItemIndex() const { return int(SendMessageW(m_combo, CB_GETCURSEL, 0, 0)); }

form::BoxState TComboBox::State() const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring text = WindowText(m_edit);
    // The edit control does not say from which end a selection was made; its caret is at the end.
    return {std::u16string(text.begin(), text.end()), {int(start), int(end - start), int(end)}, ItemIndex()};
}

void TComboBox::RememberBeforePick() { m_beforePick = State(); }

void TComboBox::Notified(int code) {
    switch (code) {
    case CBN_DROPDOWN:
        RememberBeforePick();
        break;
    case CBN_SELCHANGE: {
        // A row picked in the list (mouse, arrow keys, wheel); the box has already put its text in.
        const bool raised = form::DiameterPick(form::DiameterRowsUtf16(), m_beforePick, ItemIndex()).raised;
        RememberBeforePick();
        if (raised) m_change();
        break;
    }
    case CBN_EDITCHANGE:
        // Any other edit of the text raises the change with whatever row the list then reports.
        if (!m_writing) m_change();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK TComboBox::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR self) {
    auto* box = reinterpret_cast<TComboBox*>(self);
    return RunGuarded([&]() -> LRESULT {
        switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_MOUSEWHEEL: {
            // Arrow keys and the wheel pick a row; the pick compares with the box before it.
            if (SendMessageW(box->m_combo, CB_GETDROPPEDSTATE, 0, 0) == FALSE) box->RememberBeforePick();
            // F4 and Alt with Up or Down open the list from here, by way of the list itself.
            return box->PassOn(edit, message, wParam, lParam);
        }
        case WM_CHAR:
            if (box->Typed(wchar_t(wParam))) return 0;
            break;
        default:
            break;
        }
        return DefSubclassProc(edit, message, wParam, lParam);
    });
}

LRESULT CALLBACK TComboBox::ComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self) {
    auto* box = reinterpret_cast<TComboBox*>(self);
    return RunGuarded([&]() -> LRESULT {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case CB_SHOWDROPDOWN:
            return box->PassOn(combo, message, wParam, lParam);
        default:
            return DefSubclassProc(combo, message, wParam, lParam);
        }
    });
}

LRESULT TComboBox::PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool wasOpen = SendMessageW(m_combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (!wasOpen && SendMessageW(m_combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE) Opened();
    return result;
}

void TComboBox::Opened() {
    // The box has looked its text up in the list by now, and may have changed the text and the row
    // without a word; the rules say what opening does, compared with the box as it was before.
    const form::PickOutcome outcome = form::DiameterOpen(form::DiameterRowsUtf16(), m_beforePick);
    if (outcome.box != State()) Apply(outcome.box);
    RememberBeforePick();
    if (outcome.raised) m_change();
}

void TComboBox::Apply(const form::BoxState& box) {
    // The box answers a new text of its edit by looking the text up in its list (open) or by
    // clearing the row (closed), and tells the window of an edit; neither is the rules' doing. So
    // the text goes in first and the row is then set on the list itself, which leaves the text
    // alone (the box's own CB_SETCURSEL would replace it).
    SetText(std::wstring(box.text.begin(), box.text.end()));
    SendMessageW(m_list, LB_SETCURSEL, WPARAM(box.row), 0);
    const int anchor = box.selection.caret == box.selection.start ? box.selection.start + box.selection.length
                                                                   : box.selection.start;
    SendMessageW(m_edit, EM_SETSEL, WPARAM(anchor), LPARAM(box.selection.caret));
}

bool TComboBox::Typed(wchar_t character) {
    form::Keystroke keystroke;
    switch (character) {
    case L'\b':
        keystroke.key = form::Key::Backspace;
        break;
    case L'\t':
        keystroke.key = form::Key::Tab;
        break;
    case 0x1B:
        keystroke.key = form::Key::Escape;
        break;
    default:
        keystroke.text = std::u16string(1, char16_t(character));
        break;
    }
    // AltGr arrives as Ctrl and Alt together and types; Ctrl alone makes control characters.
    keystroke.ctrl = Down(VK_CONTROL);
    keystroke.alt = Down(VK_MENU);
    const form::KeyOutcome outcome = form::DiameterKey(form::DiameterRowsUtf16(), State(), keystroke);
    if (!outcome.consumed) return false;

    Apply(outcome.box);
    RememberBeforePick();
    if (outcome.raised) m_change();
    return true;
}
