/*
 * Holds the fixed design of the window as compile-time tables and answers questions about it:
 * which controls exist, which lies above which, how focus and reading move through them, and how a
 * value is spoken. The tables refer to controls by name, and FindControl turns a name into its
 * entry in kControls. The label of each result slot and the tab order are derived from that table
 * at compile time. The reading order, the captioned controls and the diameter rows are built on
 * first use and then kept, so the spans handed out stay valid.
 */
#include "form/Window.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <tuple>

#include "calc/rebar_calc.h"
#include "form/Texts.h"

namespace form {

namespace {

constexpr Control Label(std::string_view name, Rect rect, int slot, bool autoSize = true) {
    // The "0" is what a result shows before any calculation: Presenter starts its results from
    // these texts.
    Control c{.name = name, .kind = ControlKind::Label, .rect = rect, .text = "0"};
    c.autoSize = autoSize;
    c.resultSlot = slot;
    return c;
}

constexpr Control Shape(std::string_view name, Rect rect, Rgb brush, Pen pen) {
    Control c{.name = name, .kind = ControlKind::Shape, .rect = rect};
    c.brush = brush;
    c.pen = pen;
    return c;
}

constexpr Control StaticText(std::string_view name, Rect rect, std::string_view text) {
    return Control{.name = name, .kind = ControlKind::StaticText, .rect = rect, .text = text};
}

constexpr Control Input(std::string_view name, ControlKind kind, Rect rect, std::string_view text, int tab) {
    return Control{.name = name, .kind = kind, .rect = rect, .text = text, .tabOrder = tab};
}

// Starts empty and is filled by Presenter when the diameter changes, so measuring its design text
// would not tell how much room the value needs.
constexpr Control MassPerMetre() {
    Control c = StaticText(kMassPerMetreName, {88, 152, 57, 17}, "");
    c.autoSize = false;
    c.singleBorder = true;
    return c;
}

constexpr Control CalculateButton() {
    Control c = Input("Button1", ControlKind::Button, {224, 16, 65, 33}, "Посчитать", 2);
    c.handCursor = true;
    return c;
}

constexpr Pen kClearPen{.style = PenStyle::Clear};
// The lower and right red bars were drawn with a zero-width pen; being clear, it draws nothing.
constexpr Pen kClearPenWidth0{.style = PenStyle::Clear, .width = 0};
constexpr Pen kDefaultPen{};

// The order of the entries carries meaning: a control's index is also its index in Layout::boxes,
// a later entry lies above an earlier one of the same layer, and controls that no caption or tab
// order places are read in this order. A rectangle is left, top, width and height, so Button1
// spans 224 to 289 across and 16 to 49 down.
constexpr std::array<Control, kControlCount> kControls{
    Label("Label1", {296, 80, 6, 13}, 1),
    Label("Label2", {296, 104, 6, 13}, 2),
    Label("Label3", {296, 128, 6, 13}, 3),
    Label("Label4", {296, 152, 6, 13}, 4),
    Label("Label5", {488, 104, 6, 13}, 5),
    Label("Label6", {488, 152, 6, 13}, 6),
    Shape("Shape1", {0, 0, 641, 9}, kRed, kClearPen),
    Shape("Shape2", {0, 0, 9, 185}, kRed, kClearPen),
    Shape("Shape3", {0, 176, 641, 9}, kRed, kClearPenWidth0),
    Shape("Shape4", {632, 0, 9, 177}, kRed, kClearPenWidth0),
    Label("Label7", {568, 102, 41, 17}, 7, false),
    Label("Label8", {568, 152, 41, 17}, 8, false),
    // The two column rules are 1 pixel wide, so only their black outline shows, never the grey.
    Shape("Shape5", {384, 56, 1, 113}, kMediumGrey, kDefaultPen),
    Shape("Shape6", {561, 56, 1, 113}, kMediumGrey, kDefaultPen),
    Shape("Shape7", {224, 72, 401, 1}, kWhite, kDefaultPen),
    Input("Edit1", ControlKind::Edit, {112, 16, 81, 21}, kBarLengthPlaceholder, 0),
    Input("Edit2", ControlKind::Edit, {112, 48, 81, 21}, kMasonryLengthPlaceholder, 1),
    CalculateButton(),
    Input("Edit3", ControlKind::Edit, {112, 76, 81, 21}, kSpacingPlaceholder, 3),
    StaticText("StaticText1", {216, 78, 44, 17}, "Дк/Шаг"),
    StaticText("StaticText2", {16, 16, 90, 17}, "Длина арматуры"),
    StaticText("StaticText3", {16, 48, 76, 17}, "Длина кладки"),
    StaticText("StaticText4", {16, 78, 77, 17}, "Шаг арматуры"),
    StaticText("StaticText5", {216, 102, 75, 17}, "Кол-во армат."),
    StaticText("StaticText6", {352, 102, 20, 17}, "шт."),
    Input(kDiameterBoxName, ControlKind::ComboBox, {56, 120, 105, 21}, kDiameterPlaceholder, 4),
    StaticText("StaticText7", {216, 126, 63, 17}, "Вес 1 прута"),
    StaticText("StaticText8", {216, 150, 76, 17}, "Вес всей арм."),
    StaticText("StaticText9", {248, 55, 68, 17}, "Арматура +1"),
    StaticText("StaticText10", {448, 55, 65, 17}, "Арматура -1"),
    StaticText("StaticText11", {400, 102, 75, 17}, "Кол-во армат."),
    StaticText("StaticText12", {400, 150, 76, 17}, "Вес всей арм."),
    StaticText("StaticText13", {536, 102, 20, 17}, "шт."),
    StaticText("StaticText14", {352, 150, 15, 17}, "кг"),
    StaticText("StaticText15", {536, 150, 15, 17}, "кг"),
    Input("Button2", ControlKind::Button, {552, 8, 81, 25}, "О программе", 5),
    StaticText("StaticText16", {352, 126, 15, 17}, "кг"),
    StaticText("StaticText17", {192, 16, 20, 17}, "мм"),
    StaticText("StaticText18", {192, 48, 20, 17}, "мм"),
    StaticText("StaticText19", {192, 78, 20, 17}, "мм"),
    StaticText("StaticText20", {24, 122, 20, 17}, "AIII"),
    MassPerMetre(),
    StaticText("StaticText22", {24, 152, 55, 17}, "Вес 1 п.м."),
    StaticText("StaticText23", {568, 55, 53, 17}, "Арматура"),
};

// The client size matches the red frame in the table above: Shape4 ends at 632 + 9 = 641 and
// Shape3 at 176 + 9 = 185. Change them together.
constexpr WindowSettings kWindow{
    .name = "Form1",
    .left = 218,
    .top = 102,
    .clientWidth = 641,
    .clientHeight = 185,
    .rightToLeftReading = true,
    .font = {.name = "MS Sans Serif", .pixels = 11},
    .designDpi = 96,
    .designTextHeight = 13,
};

// Both read off the controls themselves, so that each is written once, in the table above.
constexpr std::array<std::string_view, kResultSlots> kResultLabels = [] {
    // Slots count from 1 and the array from 0, so Label7 with slot 7 lands at index 6. A slot
    // beyond kResultSlots makes at() throw, which during constant evaluation stops the build.
    std::array<std::string_view, kResultSlots> labels{};
    for (const Control& control : kControls)
        if (control.resultSlot > 0) labels.at(std::size_t(control.resultSlot - 1)) = control.name;
    return labels;
}();

constexpr std::size_t kFocusable =
    std::size_t(std::count_if(kControls.begin(), kControls.end(), [](const Control& control) { return control.focusable(); }));

// Uses each tabOrder as an index, so the numbers must run from 0 without gaps or repeats. A number
// too large fails to compile, but a repeated one would overwrite a name and leave another place
// empty.
constexpr std::array<std::string_view, kFocusable> kTabOrder = [] {
    std::array<std::string_view, kFocusable> order{};
    for (const Control& control : kControls)
        if (control.focusable()) order.at(std::size_t(control.tabOrder)) = control.name;
    return order;
}();

// Each row gives the input, its caption and its unit, then how it is read and what it holds; an
// empty unit means there is none. The names must exist in kControls, because the code that follows
// them uses FindControl's answer directly. The mass per metre takes no typing but is listed too,
// so that LayOut keeps it clear of its caption and Spoken can find it.
constexpr std::array<InputCaptions, 5> kInputCaptions{{
    {"Edit1", "StaticText2", "StaticText17"},
    {"Edit2", "StaticText3", "StaticText18"},
    {"Edit3", "StaticText4", "StaticText19"},
    {kDiameterBoxName, "StaticText20", "", Reading::ByCaption, kDiameterPlaceholder},
    {kMassPerMetreName, "StaticText22", "", Reading::ByText},
}};

// Columns: StaticText9 "Арматура +1", StaticText10 "Арматура -1", StaticText23 "Арматура".
// In slot order.
constexpr std::array<ResultCaptions, kResultSlots> kResultCaptions{{
    {"", "StaticText1", ""},
    {"StaticText9", "StaticText5", "StaticText6"},
    {"StaticText9", "StaticText7", "StaticText16"},
    {"StaticText9", "StaticText8", "StaticText14"},
    {"StaticText10", "StaticText11", "StaticText13"},
    {"StaticText10", "StaticText12", "StaticText15"},
    {"StaticText23", "StaticText11", "StaticText13"},
    {"StaticText23", "StaticText12", "StaticText15"},
}};


}  // namespace

const WindowSettings& Window() { return kWindow; }

// Needs both the design's flag and the locale: under a left-to-right locale the texts stay left to
// right although the flag is set.
bool TextsReadRightToLeft(bool localeReadsRightToLeft) { return kWindow.rightToLeftReading && localeReadsRightToLeft; }

std::string_view KindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label: return "Label";
    case ControlKind::Shape: return "Shape";
    case ControlKind::StaticText: return "StaticText";
    case ControlKind::Edit: return "Edit";
    case ControlKind::Button: return "Button";
    case ControlKind::ComboBox: return "ComboBox";
    }
    // Reached only by a value outside the enumerators. With no default case above, a compiler can
    // warn when a new kind is not handled.
    return "";
}

std::span<const Control> Controls() { return kControls; }

// Answers with a pointer to the entry in kControls itself, not to a copy, or null for an unknown
// name. IndexOf in the layout subtracts the table's start from this pointer, so it depends on
// that.
const Control* FindControl(std::string_view name) {
    const auto found =
        std::find_if(kControls.begin(), kControls.end(), [&](const Control& control) { return control.name == name; });
    return found == kControls.end() ? nullptr : &*found;
}

// Compares layers first, then addresses, so both arguments must be entries of kControls; a copy
// would have an unrelated address. No control lies above itself, which lets LayOut sort with this.
bool LiesAbove(const Control& upper, const Control& lower) {
    if (LayerOf(upper) != LayerOf(lower)) return LayerOf(upper) > LayerOf(lower);
    return &upper > &lower;
}

std::optional<int> TextLimit(const Control& control) {
    if (control.kind == ControlKind::ComboBox) return kDiameterTextLimit;
    return std::nullopt;
}

std::string_view ResultLabelName(int slot) {
    // Checked here because the indexing below is not: slots 1 to kResultSlots are valid, and 0,
    // which marks a control that is no result, is refused.
    if (slot < 1 || slot > kResultSlots) throw std::out_of_range("result slot out of range");
    return kResultLabels[std::size_t(slot - 1)];
}

std::span<const std::string_view> TabOrder() { return kTabOrder; }

std::string_view FirstFocus() { return kTabOrder.front(); }

std::span<const InputCaptions> InputCaptionList() { return kInputCaptions; }

std::span<const ResultCaptions> ResultCaptionList() { return kResultCaptions; }

namespace {

// Puts each input between its caption and its unit, then the mass per metre, then the results slot
// by slot, then the last focusable control. It begins StaticText2, Edit1, StaticText17.
std::vector<std::string_view> MakeReadingOrder() {
    std::vector<std::string_view> order;
    const auto add = [&order](std::string_view name) {
        // Skips names already placed, so a shared caption is read once, at its first use:
        // StaticText9 heads slots 2 to 4 but comes only before slot 2's row caption.
        if (!name.empty() && std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    };
    const auto addInput = [&add](std::string_view name) {
        for (const InputCaptions& input : kInputCaptions) {
            if (input.input != name) continue;
            add(input.caption);
            add(name);
            add(input.unit);
        }
        // Places a control that has no captions, such as Button1. For one found in the loop it
        // changes nothing, since add skips a name already there.
        add(name);
    };
    // Stops before the last control in the tab order, Button2, which is added after the results.
    for (std::size_t i = 0; i + 1 < kTabOrder.size(); ++i) addInput(kTabOrder[i]);
    addInput(kMassPerMetreName);
    for (int slot = 1; slot <= kResultSlots; ++slot) {
        const ResultCaptions& captions = kResultCaptions.at(std::size_t(slot - 1));
        add(captions.column);
        add(captions.row);
        add(ResultLabelName(slot));
        add(captions.unit);
    }
    add(kTabOrder.back());
    // Gives a place to whatever is still left out, such as the shapes.
    for (const Control& control : Controls()) add(control.name);
    return order;
}

}  // namespace

std::span<const std::string_view> ReadingOrder() {
    static const std::vector<std::string_view> order = MakeReadingOrder();
    return order;
}

namespace {

// The texts of the captions named, those that exist, joined by ", ".
std::string CaptionTexts(std::initializer_list<std::string_view> captions) {
    std::string joined;
    for (std::string_view name : captions) {
        // Must come before the lookup: no control has an empty name, so FindControl would answer
        // null and the text could not be read through it.
        if (name.empty()) continue;
        if (!joined.empty()) joined += ", ";
        joined += FindControl(name)->text;
    }
    return joined;
}

// Joins the caption tables with the controls' texts, inputs first and then results by slot. An
// entry read by its caption gets a name; one read by its text gets a lead, a unit and a
// description instead. Spoken and InputName rely on that split.
std::vector<Captioned> MakeCaptioned() {
    std::vector<Captioned> captioned;
    const auto captions = [](std::initializer_list<std::string_view> names) {
        std::vector<std::string_view> kept;
        for (std::string_view name : names)
            if (!name.empty()) kept.push_back(name);
        return kept;
    };
    for (const InputCaptions& input : kInputCaptions) {
        Captioned& entry = captioned.emplace_back();
        entry.control = input.input;
        entry.reading = input.reading;
        entry.captions = captions({input.caption, input.unit});
        if (input.reading == Reading::ByCaption) {
            const std::string caption(FindControl(input.caption)->text);
            // The diameter box is named by what it holds followed by its caption, so its name ends
            // in "AIII".
            entry.name = input.holds.empty() ? caption : std::string(input.holds) + ' ' + caption;
        } else {
            entry.lead = CaptionTexts({input.caption});
            entry.unit = CaptionTexts({input.unit});
        }
    }
    for (int slot = 1; slot <= kResultSlots; ++slot) {
        const ResultCaptions& result = kResultCaptions.at(std::size_t(slot - 1));
        Captioned& entry = captioned.emplace_back();
        entry.control = ResultLabelName(slot);
        entry.reading = Reading::ByText;
        // The column heading goes before the row: slot 3 leads with "Арматура +1, Вес 1 прута".
        entry.lead = CaptionTexts({result.column, result.row});
        entry.unit = CaptionTexts({result.unit});
        entry.captions = captions({result.row, result.column, result.unit});
    }
    // Runs after both loops, so it covers inputs and results alike. The unit goes first here: slot
    // 3 gets "кг, Арматура +1, Вес 1 прута", while slot 1, having no unit, gets just "Дк/Шаг".
    for (Captioned& entry : captioned)
        if (entry.reading == Reading::ByText)
            entry.description = entry.unit.empty() ? entry.lead : entry.unit + ", " + entry.lead;
    return captioned;
}

}  // namespace

std::span<const Captioned> CaptionedControls() {
    static const std::vector<Captioned> captioned = MakeCaptioned();
    return captioned;
}

// Null means the control has no entry, as with a button or a shape. Otherwise the pointer leads
// into the kept list and stays valid.
const Captioned* FindCaptioned(std::string_view control) {
    const auto all = CaptionedControls();
    const auto found = std::find_if(all.begin(), all.end(), [&](const Captioned& entry) { return entry.control == control; });
    return found == all.end() ? nullptr : &*found;
}

// Throws for an unknown control and also for one read by its text, whose name was left empty. The
// view returned points into the kept entry.
std::string_view InputName(std::string_view input) {
    const Captioned* found = FindCaptioned(input);
    if (!found || found->reading != Reading::ByCaption) throw std::out_of_range("no input named by its caption");
    return found->name;
}

// Puts the value where it is read naturally: "5" in Label3 becomes "Арматура +1, Вес 1 прута 5
// кг". Presenter joins such phrases with "; " to announce a whole calculation.
std::string Spoken(std::string_view control, std::string_view text) {
    const Captioned* found = FindCaptioned(control);
    if (!found) throw std::out_of_range("no captioned control");
    if (found->reading == Reading::ByCaption) return found->name + ' ' + std::string(text);
    std::string spoken = found->lead + ' ' + std::string(text);
    if (!found->unit.empty()) spoken += ' ' + found->unit;
    return spoken;
}

// Keeps the order and length of calc::RebarMassTable, so row i here is entry i there; sorting or
// filtering the rows would break that match.
std::span<const std::string_view> DiameterRows() {
    static const auto rows = [] {
        std::array<std::string_view, std::tuple_size_v<decltype(calc::RebarMassTable)>> texts{};
        std::transform(calc::RebarMassTable.begin(), calc::RebarMassTable.end(), texts.begin(),
                       [](const calc::RebarSize& size) { return size.diameter; });
        return texts;
    }();
    return rows;
}

}  // namespace form
