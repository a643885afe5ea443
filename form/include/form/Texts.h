#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

// The user-facing texts that every front end shows, each written once. Texts are UTF-8; the
// front ends convert at their boundary (Qt from UTF-8, Win32 to UTF-16).
namespace form {

// kTitle, kOk and kStandInFont, which files outside C++ carry too: each is a line of Texts.inc.
#define FORM_TEXT(name, text) inline constexpr std::string_view name = text;
#include "form/Texts.inc"
#undef FORM_TEXT

// What "О программе" shows; the lines are joined by "\r\n", as the dialog's clipboard copy keeps them.
inline constexpr std::string_view kAboutText = "Программа для рассчета веса арматуры.\r\nАвтор программы Тулмарен.";

// What the three boxes and the diameter box show until the user replaces it.
inline constexpr std::string_view kBarLengthPlaceholder = "Длина арм.";
inline constexpr std::string_view kMasonryLengthPlaceholder = "Длина кладк.";
inline constexpr std::string_view kSpacingPlaceholder = "Шаг";
inline constexpr std::string_view kDiameterPlaceholder = "Диаметр арм.";

// A failure message as the failure box shows it: a text whose last character comes after "." gains
// a full stop, so "zero" ends in "zero." while ".", ")" or a trailing space are left alone.
std::string WithFullStop(std::string_view message);

// The failure box's text for a failure that escaped a handler: its message with a full stop. Every
// front end's one failure guard shows this and nothing else.
std::string FailureText(const std::exception& failure);

// What Ctrl+C copies from a box: caption, text and button caption between divider lines of 27
// "-", every line ended by "\r\n", the button caption followed by three spaces.
std::string ClipboardText(std::string_view caption, std::string_view text, std::string_view button);
std::u16string ClipboardText(std::u16string_view caption, std::u16string_view text, std::u16string_view button);

// A result's context menu, in the program's language whatever the system's (the toolkits' own menu
// would offer cutting, pasting and undoing, which a result cannot do, in the system's language).
inline constexpr std::string_view kCopy = "Копировать";
inline constexpr std::string_view kSelectAll = "Выделить всё";

// What «Копировать» takes of a result whose whole text is `length` characters long, given the
// selection [selectionStart, selectionEnd) in it: the selection where there is one, else the whole
// text, even where the window shows the result cut: a right click is the quickest way to take a
// result. Ctrl+C is the toolkit's own and copies the selection alone.
struct TextSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};
TextSpan CopiedByMenu(std::size_t selectionStart, std::size_t selectionEnd, std::size_t length);

// The line a dialog shows in place of the lines it leaves out of a text too long for the screen.
inline constexpr std::string_view kLeftOutLines = "…";

// Which lines of a text broken into `lines` lines a dialog shows where `room` lines fit: all of them
// while they fit; else the first `head` and the last `tail` lines with a line of kLeftOutLines
// between them, `room` lines in all but never fewer than three, so that a shortened text still
// shows both of its ends. The tail takes the odd line.
struct ShownLines {
    std::size_t head = 0;
    std::size_t tail = 0;
    bool leftOut = false;  // whether lines were left out; when not, head is every line and tail 0
    friend bool operator==(const ShownLines&, const ShownLines&) = default;
};
ShownLines LinesShown(std::size_t lines, int room);

// The decimal separator to write numbers with, from the one the system's regional settings give
// (Qt's QLocale::decimalPoint(), Windows' LOCALE_SDECIMAL, up to three characters there): its first
// character, a surrogate pair counting as one, as a one-character separator is what numbers are
// written with. "." when the setting is empty or starts with a lone surrogate.
char32_t DecimalSeparatorFrom(std::u16string_view regional);

// UTF-8 to UTF-16 and back: the completion rules' own, and under the Win32 front end's wide strings
// (win32/WideText.h). Each byte that does not begin a well-formed UTF-8 sequence becomes one U+FFFD
// (an overlong or surrogate encoding included); a lone surrogate in UTF-16 becomes U+FFFD too.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace form
