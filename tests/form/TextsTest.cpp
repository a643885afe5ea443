#include "form/Texts.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "calc/failures.h"

namespace form {
namespace {

// The failure box's text on every front end: the message of whatever escaped a handler, the
// calculation's own failures and any other exception alike, with a full stop where it lacks one.
TEST(FailureText, AppendsAFullStopAfterACharacterBeyondIt) {
    struct Case {
        std::string_view message;
        std::string_view shown;
    };
    for (const Case& c : {
             Case{"Floating point division by zero", "Floating point division by zero."},
             Case{"'Длина арм.' is not a valid integer value", "'Длина арм.' is not a valid integer value."},
             Case{"'' is not a valid integer value", "'' is not a valid integer value."},
             Case{"ends in Cyrillic: арм", "ends in Cyrillic: арм."},
             Case{"Ошибка", "Ошибка."},
             Case{"emoji \U0001F600", "emoji \U0001F600."},  // a character beyond 16 bits ends it
             Case{"slash/", "slash/."},  // "/" is the character right after "."
             Case{"already.", "already."},
             Case{"(bracket)", "(bracket)"},
             Case{"Bad value (x)", "Bad value (x)"},
             Case{"dash-", "dash-"},  // "-" is the character right before "."
             Case{"space ", "space "},
             Case{"", ""},
         }) {
        const std::string message(c.message);
        EXPECT_EQ(FailureText(calc::EConvertError(message)), c.shown) << c.message;
        EXPECT_EQ(FailureText(std::runtime_error(message)), c.shown) << c.message;
        EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message;
    }
    EXPECT_EQ(FailureText(calc::EZeroDivide()), "Floating point division by zero.");
    // The text quoted whole, also past a NUL the user pasted.
    using namespace std::string_literals;
    EXPECT_EQ(FailureText(calc::EConvertError("'6000\0" "9' is not a valid integer value"s)),
              "'6000\0" "9' is not a valid integer value."s);
    EXPECT_EQ(FailureText(calc::EInvalidOp()), "Invalid floating point operation.");
}

TEST(ClipboardText, FramesCaptionTextAndButtonWithDividerLines) {
    const std::string divider(27, '-');
    EXPECT_EQ(ClipboardText("Заголовок", kAboutText, "OK"),
              divider + "\r\nЗаголовок\r\n" + divider +
                  "\r\nПрограмма для рассчета веса арматуры.\r\nАвтор программы Тулмарен.\r\n" + divider +
                  "\r\nOK   \r\n" + divider + "\r\n");
}

// «Копировать» on a result takes what is selected, or else all of the result: a result the window
// shows cut with "…" is still copied whole, as its whole text is what the view hands in.
TEST(CopiedByMenu, TakesTheSelectionElseTheWholeText) {
    struct Case {
        std::size_t selectionStart;
        std::size_t selectionEnd;
        std::size_t length;
        TextSpan copied;
    };
    for (const Case& c : {
             Case{2, 5, 9, {2, 5}},
             Case{5, 2, 9, {2, 5}},  // selected backwards
             Case{0, 9, 9, {0, 9}},
             Case{4, 4, 9, {0, 9}},  // nothing selected, the caret anywhere
             Case{0, 0, 9, {0, 9}},
             Case{9, 9, 9, {0, 9}},
             Case{7, 12, 9, {7, 9}},  // a selection reaching past the text keeps to it
             Case{0, 0, 0, {0, 0}},
         })
        EXPECT_EQ(CopiedByMenu(c.selectionStart, c.selectionEnd, c.length), c.copied)
            << c.selectionStart << ".." << c.selectionEnd << " of " << c.length;
}

// A text too long for the screen keeps both ends: the first lines, the mark, the last lines.
TEST(LinesShown, KeepsTheFirstAndLastLinesOfWhatDoesNotFit) {
    struct Case {
        std::size_t lines;
        int room;
        ShownLines shown;
    };
    for (const Case& c : {
             Case{5, 10, {5, 0, false}},
             Case{5, 5, {5, 0, false}},
             Case{6, 5, {2, 2, true}},      // the mark takes the fifth line
             Case{10, 4, {1, 2, true}},     // an even room: the tail gets the odd line
             Case{10, 1, {1, 1, true}},     // no less than both ends and the mark
             Case{10, 0, {1, 1, true}},
             Case{10, -3, {1, 1, true}},
             Case{3, 1, {3, 0, false}},     // three lines are shown whole in any room
             Case{0, 0, {0, 0, false}},
             Case{1000, 7, {3, 3, true}},
         })
        EXPECT_EQ(LinesShown(c.lines, c.room), c.shown) << c.lines << " lines in " << c.room;
}

// Qt's dialog texts are UTF-16 and are copied without conversion: the same frame, and what the user
// typed (a lone surrogate too) kept as it was.
TEST(Utf16Texts, FollowTheSameRulesWithoutConversion) {
    const std::u16string lone = u"x" + std::u16string(1, char16_t(0xD800));
    EXPECT_EQ(ClipboardText(ToUtf16(kTitle), ToUtf16(kAboutText), ToUtf16(kOk)),
              ToUtf16(ClipboardText(kTitle, kAboutText, kOk)));
    EXPECT_NE(ClipboardText(u"", lone, u"OK").find(lone), std::u16string::npos);
}

TEST(DecimalSeparatorFrom, TakesTheFirstCharacterOfTheRegionalSetting) {
    struct Case {
        std::u16string_view regional;
        char32_t separator;
    };
    for (const Case& c : {
             Case{u".", U'.'},
             Case{u",", U','},
             Case{u"\u066B", U'\u066B'},           // Arabic decimal separator
             Case{u",.", U','},                     // longer than one character
             Case{u"\U0001D7CE", U'\U0001D7CE'},    // beyond 16 bits: a surrogate pair is one character
             Case{u"\U0001D7CE,", U'\U0001D7CE'},
             Case{u"", U'.'},
             Case{std::u16string_view(u"\xD835", 1), U'.'},   // a high surrogate alone
             Case{std::u16string_view(u"\xDC00,", 2), U'.'},  // a low surrogate first
         })
        EXPECT_EQ(DecimalSeparatorFrom(c.regional), c.separator) << int(c.regional.size());
}

TEST(Utf16, RoundTripsCyrillicAndCharactersBeyondSixteenBits) {
    EXPECT_EQ(ToUtf16("Шаг"), u"Шаг");
    EXPECT_EQ(ToUtf16("a\xF0\x9F\x98\x80"), u"a\U0001F600");
    EXPECT_EQ(ToUtf8(u"Диаметр арм.\U0001F600"), "Диаметр арм.\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUtf8(ToUtf16(kAboutText)), kAboutText);
}

TEST(Utf16, ReplacesWhatIsMalformed) {
    EXPECT_EQ(ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(ToUtf16("\xD0"), u"\uFFFD");               // cut short
    EXPECT_EQ(ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");    // overlong "/"
    EXPECT_EQ(ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

}  // namespace
}  // namespace form
