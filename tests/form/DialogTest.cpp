/*
 * Checks the rules behind the two dialogs: how much room their text gets, where its lines break,
 * which lines give way to a mark when they do not all fit, and which keystrokes copy it. The line
 * breaker takes its measure as a function, so small formulas stand in for a font and the expected
 * lines can be counted by hand. Lines turns the spans that come back into strings to compare.
 * FitDialogText works on the same kind of room, a width and a number of lines, that DialogTextRoom
 * gives. The tests share no state, and a table row prints its own description when it fails.
 */
#include "form/Dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/Texts.h"

namespace form {
namespace {

TEST(DialogTextRoom, IsHalfTheScreenAndOnANarrowOneWhatItsFrameLeaves) {
    struct Case {
        const char* what;
        int screenWidth;
        int screenHeight;
        double lineHeight;
        int frame;
        DialogRoom room;
    };
    // The rows agree with a width of max(half the screen, min(320, screen less frame)). At 360
    // that is max(180, min(320, 260)) = 260, at 600 max(300, min(320, 500)) = 320, and at 150
    // max(75, min(320, 50)) = 75. The line count is half the height over the line height, rounded
    // down: 400 / 13.75 is 29.09, so 29.
    for (const Case& c : {
             Case{"a desktop screen: half of each", 1280, 1024, 15, 100, {640, 34}},
             Case{"odd sizes round down", 1281, 801, 16, 100, {640, 25}},
             Case{"half the height holds a whole number of lines", 1280, 800, 20, 100, {640, 20}},
             Case{"a line height in fractions of a pixel", 1280, 800, 13.75, 100, {640, 29}},
             Case{"a line height under one pixel counts as one", 1280, 101, 0, 100, {640, 50}},
             Case{"a phone: the screen less the frame", 360, 640, 20, 100, {260, 16}},
             Case{"narrow, but room for the widest narrow text", 600, 640, 20, 100, {320, 16}},
             Case{"just wide enough for half to hold it", 640, 640, 20, 100, {320, 16}},
             Case{"a frame wider than half leaves half", 150, 640, 20, 100, {75, 16}},
             Case{"no screen at all", 0, 0, 20, 100, {0, 0}},
         })
        EXPECT_EQ(DialogTextRoom(c.screenWidth, c.screenHeight, c.lineHeight, c.frame), c.room) << c.what;
}

// Every character one unit wide: a line holds as many characters as its width.
double Monospace(std::u16string_view run) { return double(run.size()); }

// Spans are offsets and lengths in UTF-16 code units of the text given to BreakLines, so they must
// be cut from that same text. The copies are owned strings and outlive it.
std::vector<std::u16string> Lines(std::u16string_view text, double width, const TextMeasure& measure = Monospace) {
    std::vector<std::u16string> lines;
    for (const LineSpan& span : BreakLines(text, width, measure)) lines.emplace_back(text.substr(span.start, span.length));
    return lines;
}

// A text broken at a width, and the lines it must give.
struct BreakCase {
    const char* what;
    std::u16string text;
    // In whatever unit the measure returns, here mostly characters.
    double width;
    std::vector<std::u16string> lines;
};

// At a break the spaces are dropped from both lines, so a space may lie past the width: "abc def"
// at 3 gives "abc" and "def". Spaces that open a paragraph count towards its first line, which is
// why "  abcdef" at 4 holds just two letters there. A line break at the very end of the text still
// opens one more, empty line.
TEST(BreakLines, BreaksAtSpacesWhereItCanAndAnywhereInAWordLongerThanALine) {
    for (const BreakCase& c : {
             BreakCase{"an empty text is one empty line", u"", 10, {u""}},
             BreakCase{"a text that fits", u"abc def", 7, {u"abc def"}},
             BreakCase{"at the space before the word that does not fit", u"abc def", 6, {u"abc", u"def"}},
             BreakCase{"at a space just past the width", u"abc def", 3, {u"abc", u"def"}},
             BreakCase{"at the last space that fits", u"ab cd ef gh", 6, {u"ab cd", u"ef gh"}},
             BreakCase{"the spaces at a break belong to no line", u"abc   def", 4, {u"abc", u"def"}},
             BreakCase{"a tab is a space", u"abc\tdef", 4, {u"abc", u"def"}},
             BreakCase{"a word longer than a line, anywhere", u"abcdefgh", 3, {u"abc", u"def", u"gh"}},
             BreakCase{"a long word after a short one", u"ab cdefghij", 4, {u"ab", u"cdef", u"ghij"}},
             BreakCase{"leading spaces stay, and end no line", u"  abcdef", 4, {u"  ab", u"cdef"}},
             BreakCase{"a line never ends in a space", u"abc ", 10, {u"abc"}},
             BreakCase{"a line of spaces is empty", u"   ", 10, {u""}},
             BreakCase{"a character wider than the line still takes one", u"abc", 0.5, {u"a", u"b", u"c"}},
             BreakCase{"each line break ends a line", u"ab\ncd", 10, {u"ab", u"cd"}},
             BreakCase{"with a carriage return before it", u"ab\r\ncd\r\n", 10, {u"ab", u"cd", u""}},
             BreakCase{"an empty line between paragraphs stays", u"ab\n\ncd", 10, {u"ab", u"", u"cd"}},
             BreakCase{"each paragraph is broken on its own", u"abc def\nghi", 4, {u"abc", u"def", u"ghi"}},
         })
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.what;
}

// A character outside the Basic Multilingual Plane is two code units and one character.
TEST(BreakLines, NeverBetweenTheHalvesOfASurrogatePair) {
    const std::u16string bricks = u"\U0001F9F1\U0001F9F1\U0001F9F1";
    // The second half of a pair counts nothing, so each brick measures 1 although it is two code
    // units long, and a width of 2 holds two of them.
    const TextMeasure byCharacter = [](std::u16string_view run) {
        double width = 0;
        for (const char16_t unit : run) width += unit >= 0xDC00 && unit <= 0xDFFF ? 0 : 1;
        return width;
    };
    EXPECT_EQ(Lines(bricks, 2, byCharacter), (std::vector<std::u16string>{u"\U0001F9F1\U0001F9F1", u"\U0001F9F1"}));
    // Even where nothing fits, a line must take one whole character, or the breaking would not
    // advance.
    EXPECT_EQ(Lines(bricks, 0.5, byCharacter),
              (std::vector<std::u16string>{u"\U0001F9F1", u"\U0001F9F1", u"\U0001F9F1"}));
    // Measured as code units, a pair is wider than a line of one and still is not split.
    EXPECT_EQ(Lines(u"a\U0001F9F1b", 1), (std::vector<std::u16string>{u"a", u"\U0001F9F1", u"b"}));
}

// Where words are written without spaces between them (Chinese, Japanese) a line may end after any
// character, and a pictograph stands as a word of its own; nothing that joins a character (a mark,
// a variation selector, a zero-width joiner and what it joins) is cut from it.
TEST(BreakLines, EndsALineAfterAnIdeographOrAPictographButNeverBeforeWhatJoinsIt) {
    // Marks, selectors and joiners count 1 here like any other character, so what joins a
    // character makes it wider.
    const TextMeasure byCharacter = [](std::u16string_view run) {
        double width = 0;
        for (const char16_t unit : run) width += unit >= 0xDC00 && unit <= 0xDFFF ? 0 : 1;
        return width;
    };
    // In the first row "ab 漢字" measures exactly 5, so the line is filled past the space instead of
    // ending at it. The joined sequence measures 3 against a width of 1 and still stays on one
    // line, because it counts as a single character to break around.
    for (const BreakCase& c : {
             BreakCase{"between ideographs rather than at the space before", u"ab 漢字漢字", 5, {u"ab 漢字", u"漢字"}},
             BreakCase{"kana too", u"かなかなかな", 4, {u"かなかな", u"かな"}},
             BreakCase{"between two emoji of a word", u"\U0001F9F1\U0001F529 x", 1, {u"\U0001F9F1", u"\U0001F529", u"x"}},
             BreakCase{"not before a variation selector", u"a \U0001F3D7\uFE0F", 2, {u"a", u"\U0001F3D7\uFE0F"}},
             BreakCase{"nor inside a joined sequence", u"\U0001F468\u200D\U0001F469", 1, {u"\U0001F468\u200D\U0001F469"}},
             BreakCase{"nor before a combining mark", u"e\u0301e\u0301e\u0301", 2, {u"e\u0301", u"e\u0301", u"e\u0301"}},
             BreakCase{"a Latin word is not broken after its letters", u"abc defgh", 4, {u"abc", u"defg", u"h"}},
         })
        EXPECT_EQ(Lines(c.text, c.width, byCharacter), c.lines) << c.what;
}

// Shaped together (kerning, ligatures, joining scripts), a run can be wider or narrower than its
// characters one by one: a line is measured whole, and holds what fits measured so.
TEST(BreakLines, HoldsWhatFitsMeasuredWhole) {
    // A run of two or more characters costs one extra: "abc" measures 4 and fits, "abcd" measures
    // 5 and does not. Adding up single characters would wrongly let four in.
    const TextMeasure wider = [](std::u16string_view run) { return double(run.size()) + (run.size() > 1 ? 1 : 0); };
    EXPECT_EQ(Lines(u"abcdef", 4, wider), (std::vector<std::u16string>{u"abc", u"def"}));
    // The five characters come to 5 one by one but to 6 measured whole, so the line must end at
    // the space.
    EXPECT_EQ(Lines(u"ab cd", 5, wider), (std::vector<std::u16string>{u"ab", u"cd"}));
    // Checks the limit itself rather than exact lines, over both a long word and short ones.
    for (const std::u16string& line : Lines(u"abcdefghijklmnopqrstuvwxyz abc de", 7, wider))
        EXPECT_LE(wider(line), 7) << ToUtf8(line);

    // A quarter narrower whole, as joined Arabic letters are beside their isolated forms.
    const TextMeasure narrower = [](std::u16string_view run) { return double(run.size()) - double(run.size() / 4); };
    // Eight characters measure 8 - 2 = 6 and just fit, though one by one they come to 8. A breaker
    // that stopped at the sum of single widths would end the line after six. In the last text "abc
    // defg" is also eight long and fills its line.
    EXPECT_EQ(Lines(u"abcdefgh", 6, narrower), (std::vector<std::u16string>{u"abcdefgh"}));
    EXPECT_EQ(Lines(u"abcdefghijklmnop", 6, narrower), (std::vector<std::u16string>{u"abcdefgh", u"ijklmnop"}));
    EXPECT_EQ(Lines(u"abc defg hij", 6, narrower), (std::vector<std::u16string>{u"abc defg", u"hij"}));
}

// A megabyte pasted into a box comes back in the failure box: breaking it must not take time that
// grows with the square of its length.
TEST(BreakLines, MeasuresEachCharacterOnceAndEachLineAboutTwice) {
    struct Cost {
        std::size_t calls = 0;
        std::size_t units = 0;
    };
    // Two extremes: one word of 100000 digits with no space to break at, and ordinary words with a
    // space every few letters.
    for (const std::u16string& text : {std::u16string(100000, u'7'), [] {
                                           std::u16string words;
                                           while (words.size() < 100000) words += u"Длина арматуры ";
                                           return words;
                                       }()}) {
        // Fresh for each text, since the limits below are per text.
        Cost cost;
        const TextMeasure counted = [&](std::u16string_view run) {
            ++cost.calls;
            cost.units += run.size();
            return double(run.size());
        };
        const std::vector<LineSpan> lines = BreakLines(text, 80, counted);
        // Makes sure the text really was broken into lines; otherwise the cost limits would prove
        // little.
        EXPECT_GE(lines.size(), text.size() / 80);
        // For the digits this allows 300000 units. Measuring the whole remaining text again for
        // each of some 1250 lines would take over 60 million.
        EXPECT_LE(cost.units, 3 * text.size());
        // The constant leaves some room for calls that do not belong to a line.
        EXPECT_LE(cost.calls, 3 * lines.size() + 20);
    }
}

TEST(FitDialogText, ShowsEveryLineThatFitsElseBothEndsAroundTheMark) {
    std::u16string text;
    // The separator goes before each number but the first, so the text does not end in a line
    // break and has exactly ten lines.
    for (int i = 1; i <= 10; ++i) text += (i > 1 ? u"\r\n" : u"") + ToUtf16(std::to_string(i));
    const std::u16string mark = ToUtf16(kLeftOutLines);

    const DialogText all = FitDialogText(text, {100, 10}, Monospace);
    EXPECT_EQ(all.lines.size(), 10u);
    EXPECT_EQ(all.lines.back(), u"10");
    EXPECT_EQ(all.read, text);

    // Of four rows the mark takes one. The other three are split with the odd one going to the
    // end: one line from the start, two from the end.
    const DialogText cut = FitDialogText(text, {100, 4}, Monospace);
    EXPECT_EQ(cut.lines, (std::vector<std::u16string>{u"1", mark, u"9", u"10"}));
    EXPECT_EQ(cut.read, u"1\r\n" + mark + u"\r\n9\r\n10");

    // Lines broken inside a paragraph: the screen reader's text is cut where the lines are.
    const DialogText words = FitDialogText(u"aaa bbb ccc ddd eee", {3, 3}, Monospace);
    // The text breaks into five lines, and three rows leave one at each end. The mark stands as
    // one line whatever the width, and "\r\n" appears in the read text where the source had a
    // space.
    EXPECT_EQ(words.lines, (std::vector<std::u16string>{u"aaa", mark, u"eee"}));
    EXPECT_EQ(words.read, u"aaa\r\n" + mark + u"\r\neee");
}

TEST(DialogCopyKey, CtrlAloneWithCCopiesEitherDialogAndInsertTheFailureBox) {
    struct Case {
        const char* what;
        DialogKind kind;
        DialogKeystroke keystroke;
        DialogCopy copy;
    };
    using K = DialogKind;
    using D = DialogKey;
    // The three flags of a keystroke are Ctrl, Shift and Alt, in that order. The expected pair
    // says whether to copy and whether to beep, and an empty one means the key does nothing here.
    for (const Case& c : {
             Case{"Ctrl+C in About copies and beeps", K::Message, {D::C, true, false, false}, {true, true}},
             Case{"Ctrl+C in the failure box copies without a sound", K::Failure, {D::C, true, false, false}, {true, false}},
             Case{"Ctrl+Insert in the failure box copies", K::Failure, {D::Insert, true, false, false}, {true, false}},
             Case{"Ctrl+Insert in About copies nothing", K::Message, {D::Insert, true, false, false}, {}},
             Case{"Ctrl+Shift+C in About", K::Message, {D::C, true, true, false}, {}},
             Case{"Ctrl+Alt+C in About (AltGr on some keyboards)", K::Message, {D::C, true, false, true}, {}},
             Case{"Ctrl+Shift+C in the failure box", K::Failure, {D::C, true, true, false}, {}},
             Case{"Ctrl+Shift+Insert in the failure box", K::Failure, {D::Insert, true, true, false}, {}},
             Case{"Ctrl+Alt+Insert in the failure box", K::Failure, {D::Insert, true, false, true}, {}},
             Case{"C alone", K::Message, {D::C, false, false, false}, {}},
             Case{"Insert alone", K::Failure, {D::Insert, false, false, false}, {}},
             Case{"Ctrl with another key", K::Message, {D::Other, true, false, false}, {}},
         })
        EXPECT_EQ(DialogCopyKey(c.kind, c.keystroke), c.copy) << c.what;
}

}  // namespace
}  // namespace form
