#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

// The diameter box's editing rules, free of any toolkit: what a key does to the box's text, its
// selection and its selected row, and whether the box's change is raised. Positions count UTF-16
// code units, as both QString and the Win32 edit control do.
namespace form {

struct Selection {
    int start = 0;
    int length = 0;
    // Where the caret stands: at start + length unless the selection was made from its far end.
    int caret = 0;
    friend bool operator==(const Selection&, const Selection&) = default;
};

struct BoxState {
    std::u16string text;
    Selection selection;
    int row = -1;  // the selected row, -1 for none
    friend bool operator==(const BoxState&, const BoxState&) = default;
};

// The keys the rules tell apart; every other key, typing or not, is Other.
enum class Key {
    Other,
    Backspace,
    Delete,
    Left,
    Right,
    Cut,
    Paste,
    Undo,
    Redo,
    SelectAll,
    Tab,
    Escape,
    // The keys that work the list.
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Enter,
    F4,
};

struct Keystroke {
    Key key = Key::Other;
    // What the key types, as the platform reports it (may be empty, or a control character such
    // as "\x01" for Ctrl+A).
    std::u16string text{};
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool shift = false;

    // A character or an input method's committed text, typed without modifiers.
    static Keystroke Typed(std::u16string text) { return {Key::Other, std::move(text)}; }
};

// Whether a code unit is a character one sees: not a control or format character, surrogate,
// private-use character or noncharacter. (Code points unassigned in Unicode count as printable here.)
bool IsPrintable(char16_t unit);

// Whether the key types its text: printable text, with Ctrl and Alt either both up or both down
// (both is how AltGr arrives on some keyboards) and no Meta. Ctrl+A and the like are commands.
bool IsTyping(const Keystroke& keystroke);

struct KeyOutcome {
    // The box after the key. When the rules did not consume the key it is the box before it: the
    // control then handles the key itself, and if that edits the text the control's own edit
    // notice raises the change with the row left as it was.
    BoxState box;
    // The rules made the edit: the front end applies `box` and swallows the key.
    bool consumed = false;
    // The rules raise the change (only ever when consumed).
    bool raised = false;
};

// One key in the diameter box, with the list open or closed.
// - Typing: the search text is the text before the selection followed by what was typed when part
//   of the text is selected, otherwise the whole text followed by it. If some row begins with it
//   (ignoring case), the first such row is selected, the text becomes the search text followed by
//   the rest of the row, that rest is selected, and the change is raised only when the row differs
//   from the one selected before. If no row does, the key is not consumed.
// - Backspace without Ctrl, Alt or Meta: a selection is deleted and the caret put at its start;
//   otherwise the character before the caret is deleted (nothing at the start) and the caret
//   moves back over it. Either way the row becomes -1, except in an empty box, where nothing
//   changes. Always consumed, always raised.
// - Any other key is not consumed.
KeyOutcome DiameterKey(std::span<const std::u16string> rows, const BoxState& box, const Keystroke& keystroke);

struct PickOutcome {
    BoxState box;  // the row's text, the caret after it
    bool raised = false;
};

// A row picked from the list (mouse, Enter in the open list, arrow keys or the wheel in the closed
// box). `before` is the box as it was when the pick began (the list opened, the key or the wheel
// arrived, or a key typed into the open list was handled). The change is raised when the row
// differs from the row then selected, or the text had been edited away from it.
PickOutcome DiameterPick(std::span<const std::u16string> rows, const BoxState& before, int row);

// The list opened (F4, Alt with Up or Down, or a click on its arrow). As the native drop-down does,
// it looks the text up: the first row that begins with it (ignoring case) is picked, and the text
// becomes that row's text, wholly selected; an empty text, or one that no row begins with, leaves
// the text as it is and selects no row. The change is raised when the row differs from the one
// selected before, or the text had been edited away from it.
PickOutcome DiameterOpen(std::span<const std::u16string> rows, const BoxState& box);

// A key moving through the open list (Up, Down, Page Up, Page Down) landed on `row`: the row is
// picked at once, as DiameterPick says, with the row's text wholly selected. Closing the list
// afterwards (Enter, Escape, F4, Alt with Up or Down) keeps the row, the text and its selection.
PickOutcome DiameterListMove(std::span<const std::u16string> rows, const BoxState& before, int row);

// With the list open the list has the keyboard: whether this key is handed to the text (typing,
// Backspace, Delete, Left, Right and the cut, paste, undo, redo and select-all commands) rather
// than worked by the list (arrows, Page Up and Down, Home, End, Enter, Escape, Tab, F4).
bool OpenListHandsKeyToText(const Keystroke& keystroke);

// What a key does to the diameter box's list.
enum class ListAction {
    None,              // nothing: the key is the text's (and DiameterKey's)
    Open,              // the closed list opens (DiameterOpen)
    Step,              // the closed box picks `row` (DiameterPick), as the platform's drop-down does
    Move,              // the open list moves to `row` and picks it at once (DiameterListMove)
    CloseOnHighlight,  // the open list closes on the row it shows
    Close,             // the open list closes and the row stays the one selected
    CloseAndPass,      // the open list closes and the key goes on (Tab moves the focus)
    ListTakes,         // the open list has the keyboard and does nothing with the key
};

struct ListKeyOutcome {
    ListAction action = ListAction::None;
    int row = -1;  // for Step and Move
    friend bool operator==(const ListKeyOutcome&, const ListKeyOutcome&) = default;
};

// One key in the diameter box whose list is `open` and whose selected row is `row` (-1 for none).
// A key is plain without Shift, Ctrl, Alt and Meta.
// - Closed: plain F4, or Alt alone with Up or Down, opens the list; plain Down steps to the next
//   row (the first from none) and plain Up to the one before (the first from none), never past
//   either end; every other key is None.
// - Open: plain F4, plain Enter and Alt alone with Up or Down close it on its row; plain Escape
//   closes it; Tab with any modifiers closes it and goes on. Plain Up and Down move one row as in
//   the closed box, Page Down and Page Up a page of kDiameterListRows less one (Page Down from
//   none counts from the first row), Home to the first row and End to the last. Keys that
//   OpenListHandsKeyToText hands to the text are None; the list takes every other key.
// Where the platform's list moves itself (Qt), it may land elsewhere than `row` says; the kind of
// move is the rule.
ListKeyOutcome DiameterListKey(const Keystroke& keystroke, bool open, int row);

// Opening the list may drop the text's selection (Qt does). When the first key handed to the text
// arrives while the text is still the one the list opened on and nothing is selected, the
// selection it had then is put back, caret included; otherwise `now` is returned unchanged.
BoxState SelectionBackAfterOpening(const BoxState& now, const BoxState& atOpening);

// The diameter rows in UTF-16, for DiameterKey and DiameterPick.
std::span<const std::u16string> DiameterRowsUtf16();

}  // namespace form
