/*
 * Checks how an editable drop-down of diameters reacts to keys, picks and opening, by passing
 * plain values to functions and comparing what they return; no window is created. Typing and
 * Backspace run as two tables through one parameterised test, and a separate sequence test feeds
 * each resulting box into the next key. Picking, opening, moving in the list and the list's own
 * keys have small tables or direct checks of their own. The tests share only constants, the rows
 * and the placeholder, so they can run in any order.
 */
#include "form/Completion.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "form/Texts.h"

namespace form {

// Readable failures: the texts in UTF-8.
void PrintTo(const BoxState& box, std::ostream* out) {
    *out << '"' << ToUtf8(box.text) << "\" selection {" << box.selection.start << ", " << box.selection.length
         << ", caret " << box.selection.caret << "} row " << box.row;
}

namespace {

// Rows "6" 0, "8" 1, "10" 2, "12" 3, "14" 4, "16" 5, "18" 6, "20" 7, "22" 8, "25" 9, "28" 10,
// "32" 11, "36" 12, "40" 13.
const std::span<const std::u16string> kRows = DiameterRowsUtf16();
const std::u16string kPlaceholder = ToUtf16(kDiameterPlaceholder);
// Counts UTF-16 units, as the selection positions do. It has to stay below kPlaceholder: variables
// at namespace scope in one file are initialised in the order they are defined, and the size would
// otherwise be read from a string not yet constructed.
const int kPlaceholderLength = int(kPlaceholder.size());

// The selection's numbers are start, length and caret, so {1, 1, 2} on "20" selects the "0" with
// the caret after it, and {1, 1, 1} selects the same "0" with the caret before it. Nothing is
// checked here, so a case can pair a text with a row it does not match; -1 stands for no row.
BoxState Box(std::u16string text, Selection selection, int row) { return {std::move(text), selection, row}; }
// A box with nothing selected and the caret at `caret`.
BoxState Caret(std::u16string text, int caret, int row) { return Box(std::move(text), {caret, 0, caret}, row); }

// A key with modifiers but no typed text, unlike Keystroke::Typed. Shift and Meta have no
// parameter here; the list's key test sets them through its own helper.
Keystroke Pressed(Key key, bool ctrl = false, bool alt = false) {
    Keystroke keystroke{key};
    keystroke.ctrl = ctrl;
    keystroke.alt = alt;
    return keystroke;
}

// One row of the key tables, filled by position, so the order of the fields matters: the two flags
// at the end would swap without a compile error.
struct KeyCase {
    const char* what;
    BoxState before;
    Keystroke keystroke;
    BoxState after;
    // False leaves the key to the box or the window. The rows that expect false also expect an
    // unchanged box and no raised change.
    bool consumed;
    // Not the same as "the box differs". Typing 0 over the selected tail of "20" moves the
    // selection but raises nothing, as row 7 stays; Backspace in an empty box changes nothing and
    // still raises.
    bool raised;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase.
// Without it a failing case would be shown as raw bytes instead of its description.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

// Empty because the cases need no set-up. Both tables below instantiate it, so a change to the
// test body affects typing and Backspace alike.
class DiameterKeyTable : public testing::TestWithParam<KeyCase> {};

// The checks are EXPECT and not ASSERT, so a failing case reports the box and both flags together.
TEST_P(DiameterKeyTable, GivesTheBoxAndTheChange) {
    const KeyCase& c = GetParam();
    const KeyOutcome outcome = DiameterKey(kRows, c.before, c.keystroke);
    EXPECT_EQ(outcome.box, c.after);
    EXPECT_EQ(outcome.consumed, c.consumed);
    EXPECT_EQ(outcome.raised, c.raised);
}

// Windows reports AltGr as Ctrl and Alt held together, so the pair has to count as typing although
// Ctrl alone makes a command. Otherwise characters that a layout puts on AltGr could not be typed.
Keystroke AltGr(std::u16string text) {
    Keystroke keystroke = Keystroke::Typed(std::move(text));
    keystroke.ctrl = keystroke.alt = true;
    return keystroke;
}

// Carries the same text a plain keystroke would, so a case built with it shows that the modifier
// decides, not the character.
Keystroke Ctrl(std::u16string text) {
    Keystroke keystroke = Keystroke::Typed(std::move(text));
    keystroke.ctrl = true;
    return keystroke;
}

// The search text is what stands before the selection plus the typed text, or the whole text plus
// the typed text when nothing is selected, wherever the caret is. "123" with its "2" selected and
// 4 typed searches for "14", dropping the "3", and finds row 4. The first row that begins with the
// search text wins, its untyped tail is selected with the caret at the end, and the change is
// raised only if the row differs. With no match the key is not consumed, so the box types it.
INSTANTIATE_TEST_SUITE_P(
    Typing, DiameterKeyTable,
    testing::Values(
        KeyCase{"2 into an empty box picks 20", Caret(u"", 0, -1), Keystroke::Typed(u"2"), Box(u"20", {1, 1, 2}, 7),
                true, true},
        KeyCase{"2 into the wholly selected placeholder picks 20",
                Box(kPlaceholder, {0, kPlaceholderLength, kPlaceholderLength}, -1), Keystroke::Typed(u"2"),
                Box(u"20", {1, 1, 2}, 7), true, true},
        KeyCase{"3 into a wholly selected row picks 32", Box(u"12", {0, 2, 2}, 3), Keystroke::Typed(u"3"),
                Box(u"32", {1, 1, 2}, 11), true, true},
        KeyCase{"1 picks the first row beginning with it, 10", Caret(u"", 0, -1), Keystroke::Typed(u"1"),
                Box(u"10", {1, 1, 2}, 2), true, true},
        KeyCase{"2 after an unselected 1 picks 12, wherever the caret stands", Caret(u"1", 0, -1),
                Keystroke::Typed(u"2"), Box(u"12", {2, 0, 2}, 3), true, true},
        KeyCase{"the completed tail typed over keeps the row and raises nothing", Box(u"20", {1, 1, 2}, 7),
                Keystroke::Typed(u"0"), Box(u"20", {2, 0, 2}, 7), true, false},
        KeyCase{"a selection drops what follows it from the search", Box(u"123", {1, 1, 2}, -1),
                Keystroke::Typed(u"4"), Box(u"14", {2, 0, 2}, 4), true, true},
        KeyCase{"a selection made from its far end searches the same", Box(u"123", {1, 1, 1}, -1),
                Keystroke::Typed(u"4"), Box(u"14", {2, 0, 2}, 4), true, true},
        KeyCase{"an input method's committed text searches whole", Caret(u"", 0, -1), Keystroke::Typed(u"36"),
                Box(u"36", {2, 0, 2}, 12), true, true},
        KeyCase{"2 after the unselected placeholder finds no row and is typed by the box",
                Caret(kPlaceholder, kPlaceholderLength, 5), Keystroke::Typed(u"2"),
                Caret(kPlaceholder, kPlaceholderLength, 5), false, false},
        KeyCase{"the caret at the start does not shorten the search", Caret(kPlaceholder, 0, -1),
                Keystroke::Typed(u"2"), Caret(kPlaceholder, 0, -1), false, false},
        KeyCase{"a letter matches no diameter", Caret(u"", 0, -1), Keystroke::Typed(u"x"), Caret(u"", 0, -1), false,
                false},
        KeyCase{"7 over the selected tail of 40 finds no row", Box(u"40", {1, 1, 2}, 13), Keystroke::Typed(u"7"),
                Box(u"40", {1, 1, 2}, 13), false, false},
        KeyCase{"AltGr (Ctrl and Alt) types", Caret(u"", 0, -1), AltGr(u"2"), Box(u"20", {1, 1, 2}, 7), true, true},
        KeyCase{"Ctrl with a digit is a command", Caret(u"", 0, -1), Ctrl(u"2"), Caret(u"", 0, -1), false, false},
        KeyCase{"Ctrl+A's control character is a command", Caret(u"2", 1, -1), Ctrl(u"\x01"), Caret(u"2", 1, -1),
                false, false},
        KeyCase{"Tab is left to the window", Caret(u"2", 1, -1), Keystroke{Key::Tab, u"\t"}, Caret(u"2", 1, -1),
                false, false},
        KeyCase{"Escape is left to the box", Caret(u"2", 1, -1), Keystroke{Key::Escape, u"\x1b"},
                Caret(u"2", 1, -1), false, false},
        KeyCase{"Delete is left to the box", Caret(u"20", 0, 7), Pressed(Key::Delete), Caret(u"20", 0, 7), false,
                false}));

// Backspace deletes the selection or, without one, the character before the caret, and clears the
// row to -1 even where no character goes. The empty box is the exception: it keeps its row.
// Positions count UTF-16 units, so the character beyond 16 bits takes two, and the caret goes from
// 3 to 1; removing one unit would leave half a character.
INSTANTIATE_TEST_SUITE_P(
    Backspace, DiameterKeyTable,
    testing::Values(
        KeyCase{"a wholly selected row is deleted and the row cleared", Box(u"40", {0, 2, 2}, 13),
                Pressed(Key::Backspace), Caret(u"", 0, -1), true, true},
        KeyCase{"a completed tail is deleted, caret where it began", Box(u"20", {1, 1, 2}, 7), Pressed(Key::Backspace),
                Caret(u"2", 1, -1), true, true},
        KeyCase{"a selection in the middle is deleted", Box(u"123", {1, 1, 1}, -1), Pressed(Key::Backspace),
                Caret(u"13", 1, -1), true, true},
        KeyCase{"the character before the caret goes", Caret(u"40", 1, 13), Pressed(Key::Backspace),
                Caret(u"0", 0, -1), true, true},
        KeyCase{"at the start nothing goes but the row is cleared", Caret(u"40", 0, 13), Pressed(Key::Backspace),
                Caret(u"40", 0, -1), true, true},
        KeyCase{"an empty box keeps its row", Caret(u"", 0, 5), Pressed(Key::Backspace), Caret(u"", 0, 5), true,
                true},
        KeyCase{"Shift+Backspace is Backspace", Caret(u"40", 2, 13), Keystroke{Key::Backspace, u"\b"},
                Caret(u"4", 1, -1), true, true},
        KeyCase{"a character beyond 16 bits goes whole", Caret(u"a\U0001F600", 3, -1), Pressed(Key::Backspace),
                Caret(u"a", 1, -1), true, true},
        KeyCase{"Ctrl+Backspace is left to the box", Caret(u"40", 2, 13), Pressed(Key::Backspace, true),
                Caret(u"40", 2, 13), false, false},
        KeyCase{"Alt+Backspace is left to the box", Caret(u"40", 2, 13), Pressed(Key::Backspace, false, true),
                Caret(u"40", 2, 13), false, false}));

// Feeds each resulting box into the next key, which the tables cannot do. It shows that the
// selection and row left by one key are what the next one needs.
TEST(DiameterKey, TypingAndBackspaceFollowEachOther) {
    // Picking 40, selecting it all and pressing Backspace, then typing 2 and 5.
    KeyOutcome step = DiameterKey(kRows, Box(u"40", {0, 2, 2}, 13), Pressed(Key::Backspace));
    EXPECT_EQ(step.box, Caret(u"", 0, -1));
    step = DiameterKey(kRows, step.box, Keystroke::Typed(u"2"));
    EXPECT_EQ(step.box, Box(u"20", {1, 1, 2}, 7));
    EXPECT_TRUE(step.raised);
    // The "0" of "20" is still selected, so the search is for "2" and "5", not "205". Row 7 gives
    // way to row 9, which raises the change.
    step = DiameterKey(kRows, step.box, Keystroke::Typed(u"5"));
    EXPECT_EQ(step.box, Box(u"25", {2, 0, 2}, 9));
    EXPECT_TRUE(step.raised);
    // Nothing is selected in "25", so only the "5" goes, and the row is cleared with it.
    step = DiameterKey(kRows, step.box, Pressed(Key::Backspace));
    EXPECT_EQ(step.box, Caret(u"2", 1, -1));
    // With no row selected, the same completion raises the change again.
    step = DiameterKey(kRows, step.box, Keystroke::Typed(u"5"));
    EXPECT_EQ(step.box, Box(u"25", {2, 0, 2}, 9));
    EXPECT_TRUE(step.raised);
}

// The match ignores case in Latin and Cyrillic alike, but only the completed tail is taken from
// the row: typing "a" against "Abc" gives "abc", not "Abc". The resulting text can therefore
// differ from its row's text.
TEST(DiameterKey, IgnoresCaseAndKeepsWhatWasTyped) {
    const std::vector<std::u16string> rows{u"Abc", u"абв"};
    EXPECT_EQ(DiameterKey(rows, Caret(u"", 0, -1), Keystroke::Typed(u"a")).box, Box(u"abc", {1, 2, 3}, 0));
    EXPECT_EQ(DiameterKey(rows, Caret(u"", 0, -1), Keystroke::Typed(u"А")).box, Box(u"Абв", {1, 2, 3}, 1));
}

// Comparing row numbers alone is not enough. Backspace or typing can leave a text that no longer
// matches, and picking the row again must then restore the text and raise the change.
TEST(DiameterPick, RaisesTheChangeForANewRowOrAnEditedText) {
    struct Case {
        BoxState before;
        int row;
        bool raised;
    };
    for (const Case& c : {
             Case{Caret(kPlaceholder, 0, -1), 3, true},  // the first pick
             Case{Caret(u"12", 2, 3), 4, true},          // another row
             Case{Caret(u"12", 2, 3), 3, false},         // the same row again
             Case{Caret(u"1", 1, 3), 3, true},           // the same row, its text edited away
         }) {
        const PickOutcome outcome = DiameterPick(kRows, c.before, c.row);
        // The row is used as an index here, so a case added to this table needs a row from 0 to
        // 13.
        EXPECT_EQ(outcome.box.text, kRows[std::size_t(c.row)]);
        EXPECT_EQ(outcome.box.row, c.row);
        EXPECT_EQ(outcome.raised, c.raised) << ToUtf8(c.before.text) << " row " << c.before.row << " -> " << c.row;
    }
}

// Opening completes the text to a row and selects all of it, unlike typing, which selects only the
// tail. The change is raised only if the row differs: "12" already on row 3 is just selected,
// while "1" on row 3 goes to row 2, "10". An empty text, which any row begins with, picks nothing.
TEST(DiameterOpen, PicksTheFirstRowTheTextBeginsWith) {
    struct Case {
        BoxState before;
        BoxState after;
        bool raised;
    };
    for (const Case& c : {
             Case{Caret(u"4", 1, -1), Box(u"40", {0, 2, 2}, 13), true},    // completed to the row
             Case{Caret(u"12", 2, -1), Box(u"12", {0, 2, 2}, 3), true},    // the text of a row not selected
             Case{Caret(u"12", 1, 3), Box(u"12", {0, 2, 2}, 3), false},    // the row already selected
             Case{Caret(u"1", 1, 3), Box(u"10", {0, 2, 2}, 2), true},      // the first of several rows
             Case{Caret(u"7", 1, -1), Caret(u"7", 1, -1), false},          // no row begins with it
             Case{Caret(kPlaceholder, 0, -1), Caret(kPlaceholder, 0, -1), false},
             Case{Caret(u"", 0, -1), Caret(u"", 0, -1), false},
         }) {
        const PickOutcome outcome = DiameterOpen(kRows, c.before);
        EXPECT_EQ(outcome.box, c.after) << ToUtf8(c.before.text);
        EXPECT_EQ(outcome.raised, c.raised) << ToUtf8(c.before.text);
    }
}

// The selection covers the whole text, so typing next replaces it: "14" is selected from 0 for 2
// units, "6" for 1. The last check starts from a text that matches no row.
TEST(DiameterListMove, PicksTheRowWithItsTextSelected) {
    EXPECT_EQ(DiameterListMove(kRows, Box(u"12", {0, 2, 2}, 3), 4).box, Box(u"14", {0, 2, 2}, 4));
    EXPECT_TRUE(DiameterListMove(kRows, Box(u"12", {0, 2, 2}, 3), 4).raised);
    EXPECT_EQ(DiameterListMove(kRows, Caret(u"7", 1, -1), 0).box, Box(u"6", {0, 1, 1}, 0));
}

TEST(OpenListHandsKeyToText, EditingKeysGoToTheTextTheRestWorkTheList) {
    for (Key key : {Key::Backspace, Key::Delete, Key::Left, Key::Right, Key::Cut, Key::Paste, Key::Undo, Key::Redo,
                    Key::SelectAll})
        EXPECT_TRUE(OpenListHandsKeyToText(Pressed(key))) << int(key);
    // Here the printable text decides, not the key, and AltGr counts as typing as it does in the
    // closed box.
    EXPECT_TRUE(OpenListHandsKeyToText(Keystroke::Typed(u"2")));
    EXPECT_TRUE(OpenListHandsKeyToText(AltGr(u"@")));
    // Arrows, Page Up and Down, Home, End, F4 and Enter type nothing.
    EXPECT_FALSE(OpenListHandsKeyToText(Pressed(Key::Other)));
    // Enter can carry a carriage return as its text, so having some text is not enough to send a
    // key to the box; a control character must not count as typing.
    EXPECT_FALSE(OpenListHandsKeyToText(Keystroke{Key::Other, u"\r"}));
    EXPECT_FALSE(OpenListHandsKeyToText(Keystroke{Key::Tab, u"\t"}));
    EXPECT_FALSE(OpenListHandsKeyToText(Keystroke{Key::Escape, u"\x1b"}));
    EXPECT_FALSE(OpenListHandsKeyToText(Ctrl(u"2")));
}

// A selection comes back only if the text is the same, nothing is selected now and something was
// selected at opening. The caret's side returns too: {1, 1, 1} has it before the selected "0",
// although it stood at 2 after the opening.
TEST(SelectionBackAfterOpening, RestoresOnlyASelectionTheOpeningDropped) {
    const BoxState atOpening = Box(u"20", {1, 1, 1}, 7);
    EXPECT_EQ(SelectionBackAfterOpening(Caret(u"20", 2, 7), atOpening), atOpening);
    // The text changed meanwhile, or something is selected now: left alone.
    EXPECT_EQ(SelectionBackAfterOpening(Caret(u"2", 1, 7), atOpening), Caret(u"2", 1, 7));
    EXPECT_EQ(SelectionBackAfterOpening(Box(u"20", {0, 2, 2}, 7), atOpening), Box(u"20", {0, 2, 2}, 7));
    // Nothing was selected when it opened.
    EXPECT_EQ(SelectionBackAfterOpening(Caret(u"20", 0, 7), Caret(u"20", 2, 7)), Caret(u"20", 0, 7));
}

TEST(IsPrintable, AgreesWithWhatQtCountsAsPrintable) {
    // Measured with QChar::isPrint (Qt 6.4): space, no-break space, ideographic space, line
    // separator and letters print; control, format, surrogate, private-use and non-characters do not.
    for (char16_t unit : {u' ', u'2', u'Ж', char16_t(0x00A0), char16_t(0x2028), char16_t(0x3000)})
        EXPECT_TRUE(IsPrintable(unit)) << int(unit);
    // Control characters come from both blocks, 0x08 and 0x1F below the space, 0x7F and 0x85 above
    // the letters. 0xD800 is a surrogate, half of a character beyond 16 bits, and does not print
    // when judged alone.
    for (char16_t unit : {char16_t(0x08), char16_t(0x1F), char16_t(0x7F), char16_t(0x85), char16_t(0xAD),
                          char16_t(0x200B), char16_t(0x200E), char16_t(0xFEFF), char16_t(0xD800), char16_t(0xE000),
                          char16_t(0xFDD0), char16_t(0xFFFE)})
        EXPECT_FALSE(IsPrintable(unit)) << int(unit);
}

// The list's keys, as a native drop-down works them; the 14 rows are 0 to 13, a page is 7 rows.
TEST(DiameterListKey, OpensStepsMovesAndClosesAsTheNativeDropDownDoes) {
    // An outcome of {} means the list does not want the key, which then belongs to the text or the
    // window. `row` is the current row, with -1 for none.
    struct Case {
        const char* what;
        Keystroke keystroke;
        bool open;
        int row;
        ListKeyOutcome outcome;
    };
    // Takes the modifiers in the order ctrl, alt, shift, meta; four adjacent bools are easy to
    // swap unnoticed.
    const auto with = [](Key key, bool ctrl, bool alt, bool shift, bool meta) {
        Keystroke keystroke{key};
        keystroke.ctrl = ctrl;
        keystroke.alt = alt;
        keystroke.shift = shift;
        keystroke.meta = meta;
        return keystroke;
    };
    const Keystroke altDown = with(Key::Down, false, true, false, false);
    const Keystroke altUp = with(Key::Up, false, true, false, false);
    using A = ListAction;
    // The same arrow gives Step in the closed box and Move in the open list. At either end the
    // answer is still a step or move to the same row, not {}. Pages are clamped: 3 + 7 is 10, 10 +
    // 7 stops at 13, 3 - 7 stops at 0, and from none the count starts at row 0, giving 7. In the
    // open list, a navigation key with a modifier that has no meaning there gives ListTakes rather
    // than {}, which keeps it from reaching the text.
    for (const Case& c : {
             // The closed box.
             Case{"F4 opens", Pressed(Key::F4), false, 3, {A::Open}},
             Case{"Alt+Down opens", altDown, false, 3, {A::Open}},
             Case{"Alt+Up opens", altUp, false, -1, {A::Open}},
             Case{"Ctrl+F4 is not the list's", Pressed(Key::F4, true), false, 3, {}},
             Case{"Alt+Shift+Down is not the list's", with(Key::Down, false, true, true, false), false, 3, {}},
             Case{"Down steps to the next row", Pressed(Key::Down), false, 3, {A::Step, 4}},
             Case{"Down from none steps to the first", Pressed(Key::Down), false, -1, {A::Step, 0}},
             Case{"Down on the last row stays", Pressed(Key::Down), false, 13, {A::Step, 13}},
             Case{"Up steps to the row before", Pressed(Key::Up), false, 3, {A::Step, 2}},
             Case{"Up from none steps to the first", Pressed(Key::Up), false, -1, {A::Step, 0}},
             Case{"Up on the first row stays", Pressed(Key::Up), false, 0, {A::Step, 0}},
             Case{"Shift+Down is not the list's", with(Key::Down, false, false, true, false), false, 3, {}},
             Case{"Page Down in the closed box is the text's", Pressed(Key::PageDown), false, 3, {}},
             Case{"Enter in the closed box is not the list's", Pressed(Key::Enter), false, 3, {}},
             Case{"Escape in the closed box is not the list's", Pressed(Key::Escape), false, 3, {}},
             Case{"typing in the closed box is the text's", Keystroke::Typed(u"2"), false, 3, {}},
             // The open list.
             Case{"F4 closes on the row shown", Pressed(Key::F4), true, 3, {A::CloseOnHighlight}},
             Case{"Enter closes on the row shown", Pressed(Key::Enter), true, 3, {A::CloseOnHighlight}},
             Case{"Alt+Up closes on the row shown", altUp, true, 3, {A::CloseOnHighlight}},
             Case{"Alt+Down closes on the row shown", altDown, true, 3, {A::CloseOnHighlight}},
             Case{"Escape closes", Pressed(Key::Escape), true, 3, {A::Close}},
             Case{"Tab closes and moves on", Pressed(Key::Tab), true, 3, {A::CloseAndPass}},
             Case{"Shift+Tab closes and moves on", with(Key::Tab, false, false, true, false), true, 3, {A::CloseAndPass}},
             Case{"Down moves to the next row", Pressed(Key::Down), true, 3, {A::Move, 4}},
             Case{"Down from none moves to the first", Pressed(Key::Down), true, -1, {A::Move, 0}},
             Case{"Up moves to the row before", Pressed(Key::Up), true, 3, {A::Move, 2}},
             Case{"Up from none moves to the first", Pressed(Key::Up), true, -1, {A::Move, 0}},
             Case{"Page Down moves a page", Pressed(Key::PageDown), true, 3, {A::Move, 10}},
             Case{"Page Down from none counts from the first row", Pressed(Key::PageDown), true, -1, {A::Move, 7}},
             Case{"Page Down stops at the last row", Pressed(Key::PageDown), true, 10, {A::Move, 13}},
             Case{"Page Up moves a page", Pressed(Key::PageUp), true, 10, {A::Move, 3}},
             Case{"Page Up stops at the first row", Pressed(Key::PageUp), true, 3, {A::Move, 0}},
             Case{"Home moves to the first row", Pressed(Key::Home), true, 7, {A::Move, 0}},
             Case{"End moves to the last row", Pressed(Key::End), true, -1, {A::Move, 13}},
             Case{"Meta+Down is the list's to ignore", with(Key::Down, false, false, false, true), true, 3, {A::ListTakes}},
             Case{"Shift+End is the list's to ignore", with(Key::End, false, false, true, false), true, 3, {A::ListTakes}},
             Case{"Ctrl+Enter is the list's to ignore", Pressed(Key::Enter, true), true, 3, {A::ListTakes}},
             Case{"Ctrl+2 is the list's to ignore", Ctrl(u"2"), true, 3, {A::ListTakes}},
             Case{"typing goes to the text", Keystroke::Typed(u"2"), true, 3, {}},
             Case{"Backspace goes to the text", Pressed(Key::Backspace), true, 3, {}},
             Case{"Ctrl+V goes to the text", Pressed(Key::Paste, true), true, 3, {}},
         })
        EXPECT_EQ(DiameterListKey(c.keystroke, c.open, c.row), c.outcome) << c.what;
}

}  // namespace
}  // namespace form
