#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the program's two dialogs, the About dialog and the failure box, free of any
// toolkit: how much of the screen their text may take, how the text is broken into lines there,
// and which keys copy a dialog. Each view only measures and paints.
namespace form {

// The text a dialog may show: `width` pixels wide and `lines` lines high.
struct DialogRoom {
    int width = 0;
    int lines = 0;
    friend bool operator==(const DialogRoom&, const DialogRoom&) = default;
};

// The widest text a dialog keeps to on a narrow screen (a phone held upright), where half the
// screen would leave a word or two a line.
inline constexpr int kNarrowDialogWidth = 320;

// The room of a dialog's text on a screen (or work area) `screenWidth` × `screenHeight` pixels,
// whose lines are `lineHeight` pixels apart (less than one counts as one): half the screen's width,
// and as many whole lines as half its height holds. Where half the width is less than
// kNarrowDialogWidth, the text may take what the screen leaves beside `frame` (the dialog's own
// borders, margins and icon) instead, up to kNarrowDialogWidth.
DialogRoom DialogTextRoom(int screenWidth, int screenHeight, double lineHeight, int frame);

// How wide a run of text is as the dialog paints it, in pixels.
using TextMeasure = std::function<double(std::u16string_view)>;

// One line of a broken text: `length` code units from `start`, both counted in the whole text.
struct LineSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// `text` (UTF-16) broken into lines no wider than `width` as `measure` measures them. Every "\n"
// (with a "\r" before it) ends a line; a line longer than the width ends at its last space or tab
// that lets it fit, else (a word wider than the line) after as many characters as fit, at least
// one, never between the halves of a surrogate pair. The spaces and tabs a line ends at belong to
// no line; a line never ends in one. `measure` is asked for each distinct character once and for
// each line once or, where the line measured whole is wider than its characters one by one, a few
// times more, so the time grows with the text's length, not its square.
std::vector<LineSpan> BreakLines(std::u16string_view text, double width, const TextMeasure& measure);

// What a dialog shows of `text` in `room`, measured by `measure`: its lines (LinesShown in
// Texts.h: all of them, or the first and last ones with a line of kLeftOutLines between), and what a
// screen reader is given for it: the text whole where every line is shown, else the text up to the
// end of the last line shown before the left-out ones, "\r\n", kLeftOutLines, "\r\n" and the text
// from the first line shown after them.
struct DialogText {
    std::vector<std::u16string> lines;
    std::u16string read;
};
DialogText FitDialogText(std::u16string_view text, const DialogRoom& room, const TextMeasure& measure);

enum class DialogKind {
    Message,  // the About dialog: the program's own
    Failure,  // the failure box: it stands for the system's message box
};

// The keys that can copy a dialog; every other key is Other.
enum class DialogKey { Other, C, Insert };

struct DialogKeystroke {
    DialogKey key = DialogKey::Other;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

struct DialogCopy {
    bool copies = false;  // the dialog puts ClipboardText (Texts.h) of its caption, text and button on the clipboard
    bool beeps = false;   // with the default system beep
    friend bool operator==(const DialogCopy&, const DialogCopy&) = default;
};

// What a key does in an open dialog. Ctrl alone (without Shift or Alt) with C copies either
// dialog; the About dialog then beeps, and the failure box copies on Ctrl alone with Insert too, as
// the system's message box does, without a sound. No other key copies (the Windows or Command key
// is not looked at).
DialogCopy DialogCopyKey(DialogKind kind, const DialogKeystroke& keystroke);

}  // namespace form
