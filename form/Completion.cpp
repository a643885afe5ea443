/*
 * Works out what a combo box's text, selection and row become after a keystroke, a pick or the
 * opening of its list. The functions take the current BoxState and return a new one with flags, so
 * apart from the cached UTF-16 rows nothing here keeps state. DiameterKey sends typing to
 * Complete, which fills in the first matching row, and deletion to Backspace. For list navigation
 * DiameterListKey only names an action and a target row; DiameterListMove or DiameterPick turns a
 * row into box state. Row -1 means that the text belongs to no row.
 */
#include "form/Completion.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "form/Texts.h"
#include "form/Window.h"

namespace form {

namespace {

bool IsFormatCharacter(char16_t unit) {
    // The format characters (category Cf) of the Basic Multilingual Plane.
    static constexpr std::array<std::pair<char16_t, char16_t>, 14> kRanges{{
        {0x00AD, 0x00AD},
        {0x0600, 0x0605},
        {0x061C, 0x061C},
        {0x06DD, 0x06DD},
        {0x070F, 0x070F},
        {0x0890, 0x0891},
        {0x08E2, 0x08E2},
        {0x180E, 0x180E},
        {0x200B, 0x200F},
        {0x202A, 0x202E},
        {0x2060, 0x2064},
        {0x2066, 0x206F},
        {0xFEFF, 0xFEFF},
        {0xFFF9, 0xFFFB},
    }};
    for (const auto& [first, last] : kRanges)
        if (unit >= first && unit <= last) return true;
    return false;
}

// Case folding for the scripts the box can meet: Latin and Cyrillic letters.
char16_t Folded(char16_t unit) {
    // Each mapping turns one unit into one unit, so a matched prefix is equally long in both
    // strings and Complete can cut the row at search.size().
    if (unit >= u'A' && unit <= u'Z') return char16_t(unit + 0x20);
    if (unit >= 0x0410 && unit <= 0x042F) return char16_t(unit + 0x20);  // А-Я
    if (unit >= 0x0400 && unit <= 0x040F) return char16_t(unit + 0x50);  // Ѐ-Џ
    return unit;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Folded(text[i]) != Folded(prefix[i])) return false;
    return true;
}

bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

KeyOutcome Complete(std::span<const std::u16string> rows, const BoxState& box, std::u16string_view typed) {
    const bool selected = box.selection.length > 0;
    // A selection is replaced from its start. With a row "12", typing "1" gives "12" with the "2"
    // selected; typing "2" then searches for "1" + "2", not "122".
    std::u16string search = selected ? box.text.substr(0, std::size_t(box.selection.start)) : box.text;
    search += typed;
    for (int row = 0; row < int(rows.size()); ++row) {
        const std::u16string& rowText = rows[std::size_t(row)];
        if (!StartsWithIgnoringCase(rowText, search)) continue;
        // The text keeps what the user typed; only the completed tail comes from the row.
        const std::u16string tail = rowText.substr(search.size());
        const int start = int(search.size());
        const int length = int(tail.size());
        // The completed tail is selected with the caret after it, so the next key overwrites it.
        // The last flag is set only if the row differs from the box's earlier one.
        return {BoxState{search + tail, {start, length, start + length}, row}, true, row != box.row};
    }
    return {box, false, false};
}

KeyOutcome Backspace(const BoxState& box) {
    if (box.text.empty()) return {box, true, true};
    BoxState after = box;
    // Any deletion detaches the box from its row, even when the caret is at 0 and no text goes.
    after.row = -1;
    // After a completion the selection is the filled-in tail, so the first Backspace removes just
    // that and leaves what was typed.
    if (box.selection.length > 0) {
        after.text.erase(std::size_t(box.selection.start), std::size_t(box.selection.length));
        after.selection = {box.selection.start, 0, box.selection.start};
    } else {
        int caret = box.selection.caret;
        if (caret > 0) {
            // A character outside the Basic Multilingual Plane is two code units; both go, so the
            // text never keeps half of it.
            int from = caret - 1;
            if (from > 0 && IsLowSurrogate(box.text[std::size_t(from)]) &&
                IsHighSurrogate(box.text[std::size_t(from - 1)]))
                --from;
            after.text.erase(std::size_t(from), std::size_t(caret - from));
            caret = from;
        }
        after.selection = {caret, 0, caret};
    }
    return {after, true, true};
}

}  // namespace

bool IsPrintable(char16_t unit) {
    if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F)) return false;  // control characters
    // Text that begins with a surrogate pair is refused here, since callers pass its first unit
    // alone.
    if (unit >= 0xD800 && unit <= 0xF8FF) return false;                // surrogates, private use
    if ((unit >= 0xFDD0 && unit <= 0xFDEF) || unit >= 0xFFFE) return false;  // noncharacters
    return !IsFormatCharacter(unit);
}

bool IsTyping(const Keystroke& keystroke) {
    if (keystroke.text.empty() || !IsPrintable(keystroke.text.front())) return false;
    // Ctrl and Alt must agree: either alone makes a shortcut, while both together are how Windows
    // reports AltGr, which types characters.
    return keystroke.ctrl == keystroke.alt && !keystroke.meta;
}

KeyOutcome DiameterKey(std::span<const std::u16string> rows, const BoxState& box, const Keystroke& keystroke) {
    // Shift is not tested, so Shift+Backspace deletes too.
    if (keystroke.key == Key::Backspace && !keystroke.ctrl && !keystroke.alt && !keystroke.meta)
        return Backspace(box);
    if (keystroke.key == Key::Tab || keystroke.key == Key::Escape || !IsTyping(keystroke)) return {box, false, false};
    return Complete(rows, box, keystroke.text);
}

PickOutcome DiameterPick(std::span<const std::u16string> rows, const BoxState& before, int row) {
    // The row must be a valid index into rows; -1 is not accepted.
    const std::u16string& rowText = rows[std::size_t(row)];
    BoxState after = before;
    after.text = rowText;
    after.row = row;
    const int end = int(rowText.size());
    after.selection = {end, 0, end};
    // Comparing the text as well reports a pick of the same row after its text was edited.
    return {after, row != before.row || rowText != before.text};
}

PickOutcome DiameterOpen(std::span<const std::u16string> rows, const BoxState& box) {
    int found = -1;
    // An empty prefix matches every row, so without this test an empty box would jump to the first
    // one.
    if (!box.text.empty()) {
        for (int row = 0; row < int(rows.size()) && found < 0; ++row)
            if (StartsWithIgnoringCase(rows[std::size_t(row)], box.text)) found = row;
    }
    if (found >= 0) return DiameterListMove(rows, box, found);
    BoxState after = box;
    // Unmatched text stays as it is but loses its row, which counts as a change only if there was
    // one.
    after.row = -1;
    return {after, box.row != -1};
}

PickOutcome DiameterListMove(std::span<const std::u16string> rows, const BoxState& before, int row) {
    // Same result as a pick, except that the whole text ends up selected, ready to be typed over.
    PickOutcome outcome = DiameterPick(rows, before, row);
    const int length = int(outcome.box.text.size());
    outcome.box.selection = {0, length, length};
    return outcome;
}

bool OpenListHandsKeyToText(const Keystroke& keystroke) {
    switch (keystroke.key) {
    case Key::Backspace:
    case Key::Delete:
    case Key::Left:
    case Key::Right:
    case Key::Cut:
    case Key::Paste:
    case Key::Undo:
    case Key::Redo:
    case Key::SelectAll:
        return true;
    case Key::Other:
    case Key::Tab:
    case Key::Escape:
        // These keys go to the text only when they carry a printable character.
        return IsTyping(keystroke);
    case Key::Up:
    case Key::Down:
    case Key::PageUp:
    case Key::PageDown:
    case Key::Home:
    case Key::End:
    case Key::Enter:
    case Key::F4:
        return false;
    }
    return false;
}

ListKeyOutcome DiameterListKey(const Keystroke& keystroke, bool open, int row) {
    const Key key = keystroke.key;
    const bool plain = !keystroke.ctrl && !keystroke.alt && !keystroke.meta && !keystroke.shift;
    const bool altOnly = keystroke.alt && !keystroke.ctrl && !keystroke.meta && !keystroke.shift;
    const bool toggles = (plain && key == Key::F4) || (altOnly && (key == Key::Up || key == Key::Down));
    const int last = int(DiameterRows().size()) - 1;
    // With no row (-1), both down and up lead to row 0; at either end the row stays put instead of
    // wrapping.
    const int down = row < 0 ? 0 : std::min(last, row + 1);
    const int up = std::max(0, row - 1);
    if (!open) {
        if (toggles) return {ListAction::Open};
        if (plain && key == Key::Down) return {ListAction::Step, down};
        if (plain && key == Key::Up) return {ListAction::Step, up};
        return {};
    }
    if (toggles || (plain && key == Key::Enter)) return {ListAction::CloseOnHighlight};
    if (plain && key == Key::Escape) return {ListAction::Close};
    // Tab is matched whatever its modifiers, so Shift+Tab closes the list as well.
    if (key == Key::Tab) return {ListAction::CloseAndPass};
    if (plain) {
        // A page is one row less than the list shows, so one row of the old page stays in view: 8
        // shown rows would move by 7.
        const int page = kDiameterListRows - 1;
        switch (key) {
        case Key::Down: return {ListAction::Move, down};
        case Key::Up: return {ListAction::Move, up};
        case Key::PageDown: return {ListAction::Move, std::min(last, std::max(row, 0) + page)};
        case Key::PageUp: return {ListAction::Move, std::max(0, row - page)};
        case Key::Home: return {ListAction::Move, 0};
        case Key::End: return {ListAction::Move, last};
        default: break;
        }
    }
    // Navigation keys with modifiers, such as Shift+Down, also arrive here and are kept by the
    // list.
    return {OpenListHandsKeyToText(keystroke) ? ListAction::None : ListAction::ListTakes};
}

BoxState SelectionBackAfterOpening(const BoxState& now, const BoxState& atOpening) {
    // The old selection is put back only if there was one, it has since vanished and the text is
    // unchanged; otherwise its offsets might not fit the text.
    if (atOpening.selection.length <= 0 || now.selection.length > 0 || now.text != atOpening.text) return now;
    BoxState restored = now;
    restored.selection = atOpening.selection;
    return restored;
}

std::span<const std::u16string> DiameterRowsUtf16() {
    // Converted once, on the first call; the static vector is never altered afterwards, so
    // returned spans stay valid.
    static const auto rows = [] {
        std::vector<std::u16string> texts;
        for (std::string_view name : DiameterRows()) texts.push_back(ToUtf16(name));
        return texts;
    }();
    return rows;
}

}  // namespace form
