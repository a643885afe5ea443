/*
 * Builds the table of user scenarios as data and hands it out read-only, together with a helper
 * that rewrites a table number for the current decimal separator. The small builders nest: one
 * makes the three length entries, the next adds the row and the button press, and another starts
 * from the worked example, so that a row of the table spells out only what differs. The expected
 * failure texts and the About dialog's texts come from the same form and calc code the program
 * uses, while the expected numbers are written by hand with a point. The table is built once, on
 * first use, and shared by all callers.
 */
#include "Scenarios.h"

#include "calc/decimal_separator.h"
#include "calc/failures.h"
#include "calc/number_text.h"
#include "form/Presenter.h"
#include "form/Texts.h"

namespace scenarios {

namespace {

using A = Action;

// The results expected while no calculation has succeeded. Scenarios that only work the diameter
// box end with these too, since they never press the calculating button.
constexpr std::array<std::string_view, form::kResultSlots> kZeros{"0", "0", "0", "0", "0", "0", "0", "0"};
// In slot order, for bar 6000, masonry 3000, spacing 200 and row 12: 3000 / 200 = 15, and one more
// is 16; a bar weighs 0.888 * 6 = 5.328, so 16 bars weigh 85.248; one fewer than 15 is 14,
// weighing 74.592; and 15 bars weigh 79.92.
constexpr std::array<std::string_view, form::kResultSlots> kWorked{"15", "16", "5.328", "85.248", "14", "74.592", "15", "79.92"};

// The failure box's text for a box holding `text`, as the calculation words it.
std::string NotAnInteger(std::string_view text) { return form::FailureText(calc::EConvertError(calc::NotAnIntegerMessage(text))); }

// The views are stored in the steps as they are, not copied, so the texts passed in must outlive
// the table. String literals do.
std::vector<Step> Lengths(std::string_view bar, std::string_view masonry, std::string_view spacing) {
    // No step here sets `then`, so the diameter box is not checked after the lengths are typed.
    return {{A::Enter, "Edit1", bar}, {A::Enter, "Edit2", masonry}, {A::Enter, "Edit3", spacing}};
}

// The lengths typed, the row picked, «Посчитать» pressed; then `more`.
std::vector<Step> Calculation(std::string_view bar, std::string_view masonry, std::string_view spacing,
                              std::string_view row, std::vector<Step> more = {}) {
    std::vector<Step> steps = Lengths(bar, masonry, spacing);
    // An empty `row` means that no step picks a diameter at all, which is how the scenario with
    // every weight 0 is made. The pick has to come before the press, because the weights are
    // worked out from the mass of the row picked.
    if (!row.empty()) steps.push_back({A::Pick, {}, row});
    steps.push_back({A::Press, "Button1"});
    // `more` runs after the first calculation, so its steps meet a window that already shows
    // results.
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// Most failure scenarios start here: the worked calculation fills the results, then `more` spoils
// one box or more and presses again. They expect kWorked at the end, which proves that a failed
// calculation leaves the earlier results standing. Starting from zeros could not tell results kept
// from results cleared.
std::vector<Step> WorkedThen(std::vector<Step> more) { return Calculation("6000", "3000", "200", "12", std::move(more)); }

const Step kPress{A::Press, "Button1"};

// Step and Scenario hold their names, inputs and expected numbers as string views, so a new row
// must give these as literals or other lasting texts, never as a temporary string. Failures,
// message and copied text are strings of their own and may be composed here.
std::vector<Scenario> Table() {
    const std::string zeroDivide = form::FailureText(calc::EZeroDivide());
    // Dividing by spacing 0 gives two different failures: 1000 over 0 is the zero division, 0 over
    // 0 the invalid operation. The total that grows too large shares the latter text.
    const std::string invalidOp = form::FailureText(calc::EInvalidOp());
    // The first row has to stay the worked example: describe_window takes the front of the table
    // and prints its lengths, row and results. Each failing press needs its own entry in the
    // failures, in order, so a row with two bad presses lists two texts.
    return {
        // What a calculation shows.
        {"worked example", Calculation("6000", "3000", "200", "12"), kWorked, "0.888", {}},
        {"no diameter picked: every weight is 0", Calculation("6000", "3000", "200", ""),
         {"15", "16", "0", "0", "14", "0", "15", "0"}, "", {}},
        {"ratio 2.5: the counts are rounded each on its own", Calculation("6000", "500", "200", "12"),
         {"2.5", "4", "5.328", "21.312", "2", "10.656", "2", "10.656"}, "0.888", {}},
        {"each box feeds its own input", Calculation("5000", "2400", "300", "10"),
         {"8", "9", "3.085", "27.765", "7", "21.595", "8", "24.68"}, "0.617", {}},
        {"ratio of ten-thousandths", Calculation("1000", "1000", "300", "10"),
         {"3.3333", "4", "0.617", "2.468", "2", "1.234", "3", "1.851"}, "0.617", {}},
        {"a negative length is computed with its sign", Calculation("6000", "-1000", "300", "14"),
         {"-3.3333", "-2", "7.248", "-14.496", "-4", "-28.992", "-3", "-21.744"}, "1.208", {}},
        {"hexadecimal lengths", Calculation("$1770", "0xBB8", "xC8", "12"), kWorked, "0.888", {}},
        {"leading spaces are skipped", Calculation("  6000", "3000", "  200", "12"), kWorked, "0.888", {}},
        {"long results are shown whole", Calculation("1", "2147483647", "1", "40"),
         {"2147483647", "2147483648", "0.01", "21474836.48", "2147483646", "21474836.46", "2147483647", "21474836.47"},
         "9.865", {}},

        // What fails, and that the results shown before stay.
        {"the placeholders: the first box is reported", {kPress}, kZeros, "", {NotAnInteger(form::kBarLengthPlaceholder)}},
        {"the boxes are tried in order", {{A::Enter, "Edit1", "6000"}, kPress}, kZeros, "",
         {NotAnInteger(form::kMasonryLengthPlaceholder)}},
        {"the spacing's placeholder", {{A::Enter, "Edit1", "6000"}, {A::Enter, "Edit2", "3000"}, kPress}, kZeros, "",
         {NotAnInteger(form::kSpacingPlaceholder)}},
        {"a box emptied by a click", WorkedThen({{A::Click, "Edit1"}, kPress}), kWorked, "0.888", {NotAnInteger("")}},
        {"letters", WorkedThen({{A::Enter, "Edit2", "abc"}, kPress}), kWorked, "0.888", {NotAnInteger("abc")}},
        {"a trailing space", WorkedThen({{A::Enter, "Edit2", "3000 "}, kPress}), kWorked, "0.888",
         {NotAnInteger("3000 ")}},
        // Texts that look like numbers and are not: a digit with a combining mark, the minus sign
        // of mathematics and a full-width digit.
        {"a combining mark", WorkedThen({{A::Enter, "Edit1", "6\u0304000"}, kPress}), kWorked, "0.888",
         {NotAnInteger("6\u0304000")}},
        {"the Unicode minus and a full-width digit", WorkedThen({{A::Enter, "Edit3", "\u2212200"}, kPress,
                                                                  {A::Enter, "Edit3", "\uFF1200"}, kPress}),
         kWorked, "0.888", {NotAnInteger("\u2212200"), NotAnInteger("\uFF1200")}},
        {"a decimal fraction", WorkedThen({{A::Enter, "Edit3", "1.5"}, kPress}), kWorked, "0.888", {NotAnInteger("1.5")}},
        {"beyond the largest length", WorkedThen({{A::Enter, "Edit1", "2147483648"}, kPress}), kWorked, "0.888",
         {NotAnInteger("2147483648")}},
        {"below the smallest length", WorkedThen({{A::Enter, "Edit2", "-2147483649"}, kPress}), kWorked, "0.888",
         {NotAnInteger("-2147483649")}},
        {"hexadecimal without digits, and too long",
         WorkedThen({{A::Enter, "Edit1", "0x"}, kPress, {A::Enter, "Edit1", "$100000000"}, kPress}), kWorked, "0.888",
         {NotAnInteger("0x"), NotAnInteger("$100000000")}},
        {"spacing 0", WorkedThen({{A::Enter, "Edit2", "1000"}, {A::Enter, "Edit3", "0"}, kPress}), kWorked, "0.888",
         {zeroDivide}},
        {"0 over spacing 0", WorkedThen({{A::Enter, "Edit2", "0"}, {A::Enter, "Edit3", "0"}, kPress}), kWorked, "0.888",
         {invalidOp}},
        // The total overflows at slot 4: the three results before it are shown, the rest stay.
        {"a total too large", Calculation("2147483647", "2147483647", "1", "40"),
         {"2147483647", "2147483648", "21184926.178", "0", "0", "0", "0", "0"}, "9.865", {invalidOp}},

        // The diameter box.
        {"a diameter text that is in no row",
         {{A::FocusDiameter}, {A::End}, {A::TypeDiameter, {}, "2", Diameter{"Диаметр арм.2", -1, "0"}}}, kZeros, "0", {}},
        {"picking 40, then deleting the whole text keeps its mass",
         {{A::Pick, {}, "40", Diameter{"40", 13, "9.865"}},
          {A::SelectAll},
          {A::Backspace, {}, {}, Diameter{"", -1, "9.865", 0, 0}}},
         kZeros, "9.865", {}},
        {"completion with the list closed",
         {{A::Pick, {}, "12"},
          {A::End},
          // Completing nothing, the digit is typed; which row the list then reports is its own affair.
          {A::TypeDiameter, {}, "2", Diameter{"122", kAnyRow, "0.888", 3, 0}},
          {A::SelectAll},
          {A::TypeDiameter, {}, "2", Diameter{"20", 7, "2.466", 1, 1}},
          {A::TypeDiameter, {}, "2", Diameter{"22", 8, "2.984", 2, 0}},
          {A::Backspace, {}, {}, Diameter{"2", -1, "2.984", 1, 0}},
          {A::TypeDiameter, {}, "5", Diameter{"25", 9, "3.853", 2, 0}},
          {A::SelectAll},
          {A::TypeDiameter, {}, "3", Diameter{"32", 11, "6.313", 1, 1}},
          {A::SelectAll},
          {A::Backspace, {}, {}, Diameter{"", -1, "6.313", 0, 0}},
          {A::Backspace, {}, {}, Diameter{"", -1, "6.313", 0, 0}},
          {A::TypeDiameter, {}, "x", Diameter{"x", -1, "6.313", 1, 0}}},
         kZeros, "6.313", {}},
        {"completion with the list open",
         {{A::Pick, {}, "12"},
          {A::SelectAll},
          {A::OpenList},
          {A::TypeDiameter, {}, "1", Diameter{"10", 2, "0.617", 1, 1}},
          {A::TypeDiameter, {}, "8", Diameter{"18", 6, "1.998", 2, 0}},
          {A::Backspace, {}, {}, Diameter{"1", -1, "1.998", 1, 0}},
          {A::TypeDiameter, {}, "6", Diameter{"16", 5, "1.578", 2, 0}},
          {A::CloseList, {}, {}, Diameter{"16", 5, "1.578"}}},
         kZeros, "1.578", {}},

        // Opening the list and moving through it: every change of the row shows its mass at once.
        {"opening the list picks the row the text begins with",
         {{A::Pick, {}, "12"},
          {A::SelectAll},
          {A::TypeDiameter, {}, "36", Diameter{"36", 12, "7.99", 2, 0}},
          {A::Backspace, {}, {}, Diameter{"3", -1, "7.99", 1, 0}},
          {A::OpenListAltDown, {}, {}, Diameter{"32", 11, "6.313"}},
          {A::CloseList, {}, {}, Diameter{"32", 11, "6.313", 0, 2}}},
         kZeros, "6.313", {}},
        {"a move in the open list picks its row at once, and Alt+Up keeps it",
         {{A::Pick, {}, "12"},
          {A::OpenListAltDown, {}, {}, Diameter{"12", 3, "0.888"}},
          {A::ListDown, {}, {}, Diameter{"14", 4, "1.208"}},
          {A::ListDown, {}, {}, Diameter{"16", 5, "1.578"}},
          {A::CloseListAltUp, {}, {}, Diameter{"16", 5, "1.578", 0, 2}}},
         kZeros, "1.578", {}},
        {"Esc in the open list keeps the row moved to",
         {{A::Pick, {}, "40"},
          {A::SelectAll},
          {A::TypeDiameter, {}, "1", Diameter{"10", 2, "0.617", 1, 1}},
          {A::OpenList, {}, {}, Diameter{"10", 2, "0.617"}},
          {A::ListDown, {}, {}, Diameter{"12", 3, "0.888"}},
          {A::CloseListEscape, {}, {}, Diameter{"12", 3, "0.888", 0, 2}}},
         kZeros, "0.888", {}},

        // «О программе».
        {"the About dialog and its copy",
         {{A::Press, "Button2"}},
         kZeros,
         "",
         {},
         std::string(form::kAboutText),
         form::ClipboardText(form::kTitle, form::kAboutText, form::kOk)},
    };
}

}  // namespace

std::span<const Scenario> All() {
    // Static, so that the span returned stays valid after the call and every caller sees the same
    // rows.
    static const std::vector<Scenario> table = Table();
    return table;
}

// Turns "5.328" into "5,328" under a comma. A text without a point, such as "15" or the empty
// mass, comes back unchanged. The separator is read anew on each call, so a change made while the
// program runs is followed.
std::string Localized(std::string_view number) {
    std::string separator;
    const char32_t c = calc::DecimalSeparator();
    // The conversion starts from UTF-16, where a code point from 0x10000 up takes two units. For
    // example 0x1F600 less 0x10000 is 0xF600; its upper bits give 0xD83D and its lower ten 0xDE00.
    separator = form::ToUtf8(c < 0x10000 ? std::u16string(1, char16_t(c))
                                         : std::u16string{char16_t(0xD800 + ((c - 0x10000) >> 10)),
                                                          char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))});
    std::string shown;
    // Going byte by byte is enough, since in UTF-8 the byte of a point never occurs inside a
    // longer character. The separator is appended as a string because it may take several bytes.
    for (const char ch : number) {
        if (ch == '.')
            shown += separator;
        else
            shown += ch;
    }
    return shown;
}

}  // namespace scenarios
