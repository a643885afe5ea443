#include "form/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/rebar_calc.h"
#include "form/Texts.h"

namespace form {
namespace {

const Control& Named(std::string_view name) {
    const Control* control = FindControl(name);
    if (!control) throw std::out_of_range("no control " + std::string(name));
    return *control;
}

bool OverlapVertically(const Rect& a, const Rect& b) { return a.top < b.bottom() && b.top < a.bottom(); }
bool OverlapHorizontally(const Rect& a, const Rect& b) { return a.left < b.right() && b.left < a.right(); }

// The window as drawn, pinned here once: every control in creation order, its box in client pixels
// at a text height of 13, its text, its place in the focus order and whether it sizes itself to its
// text. The window tests compare the real windows with the description, so this is where a change
// of the layout is noticed.
struct Drawn {
    std::string_view name;
    ControlKind kind;
    Rect rect;
    std::string_view text;
    int tabOrder;
    bool autoSize;
};

constexpr Drawn kDrawn[] = {
    {"Label1", ControlKind::Label, {296, 80, 6, 13}, "0", -1, true},
    {"Label2", ControlKind::Label, {296, 104, 6, 13}, "0", -1, true},
    {"Label3", ControlKind::Label, {296, 128, 6, 13}, "0", -1, true},
    {"Label4", ControlKind::Label, {296, 152, 6, 13}, "0", -1, true},
    {"Label5", ControlKind::Label, {488, 104, 6, 13}, "0", -1, true},
    {"Label6", ControlKind::Label, {488, 152, 6, 13}, "0", -1, true},
    {"Shape1", ControlKind::Shape, {0, 0, 641, 9}, "", -1, false},
    {"Shape2", ControlKind::Shape, {0, 0, 9, 185}, "", -1, false},
    {"Shape3", ControlKind::Shape, {0, 176, 641, 9}, "", -1, false},
    {"Shape4", ControlKind::Shape, {632, 0, 9, 177}, "", -1, false},
    {"Label7", ControlKind::Label, {568, 102, 41, 17}, "0", -1, false},
    {"Label8", ControlKind::Label, {568, 152, 41, 17}, "0", -1, false},
    {"Shape5", ControlKind::Shape, {384, 56, 1, 113}, "", -1, false},
    {"Shape6", ControlKind::Shape, {561, 56, 1, 113}, "", -1, false},
    {"Shape7", ControlKind::Shape, {224, 72, 401, 1}, "", -1, false},
    {"Edit1", ControlKind::Edit, {112, 16, 81, 21}, "Длина арм.", 0, false},
    {"Edit2", ControlKind::Edit, {112, 48, 81, 21}, "Длина кладк.", 1, false},
    {"Button1", ControlKind::Button, {224, 16, 65, 33}, "Посчитать", 2, false},
    {"Edit3", ControlKind::Edit, {112, 76, 81, 21}, "Шаг", 3, false},
    {"StaticText1", ControlKind::StaticText, {216, 78, 44, 17}, "Дк/Шаг", -1, true},
    {"StaticText2", ControlKind::StaticText, {16, 16, 90, 17}, "Длина арматуры", -1, true},
    {"StaticText3", ControlKind::StaticText, {16, 48, 76, 17}, "Длина кладки", -1, true},
    {"StaticText4", ControlKind::StaticText, {16, 78, 77, 17}, "Шаг арматуры", -1, true},
    {"StaticText5", ControlKind::StaticText, {216, 102, 75, 17}, "Кол-во армат.", -1, true},
    {"StaticText6", ControlKind::StaticText, {352, 102, 20, 17}, "шт.", -1, true},
    {"ComboBox1", ControlKind::ComboBox, {56, 120, 105, 21}, "Диаметр арм.", 4, false},
    {"StaticText7", ControlKind::StaticText, {216, 126, 63, 17}, "Вес 1 прута", -1, true},
    {"StaticText8", ControlKind::StaticText, {216, 150, 76, 17}, "Вес всей арм.", -1, true},
    {"StaticText9", ControlKind::StaticText, {248, 55, 68, 17}, "Арматура +1", -1, true},
    {"StaticText10", ControlKind::StaticText, {448, 55, 65, 17}, "Арматура -1", -1, true},
    {"StaticText11", ControlKind::StaticText, {400, 102, 75, 17}, "Кол-во армат.", -1, true},
    {"StaticText12", ControlKind::StaticText, {400, 150, 76, 17}, "Вес всей арм.", -1, true},
    {"StaticText13", ControlKind::StaticText, {536, 102, 20, 17}, "шт.", -1, true},
    {"StaticText14", ControlKind::StaticText, {352, 150, 15, 17}, "кг", -1, true},
    {"StaticText15", ControlKind::StaticText, {536, 150, 15, 17}, "кг", -1, true},
    {"Button2", ControlKind::Button, {552, 8, 81, 25}, "О программе", 5, false},
    {"StaticText16", ControlKind::StaticText, {352, 126, 15, 17}, "кг", -1, true},
    {"StaticText17", ControlKind::StaticText, {192, 16, 20, 17}, "мм", -1, true},
    {"StaticText18", ControlKind::StaticText, {192, 48, 20, 17}, "мм", -1, true},
    {"StaticText19", ControlKind::StaticText, {192, 78, 20, 17}, "мм", -1, true},
    {"StaticText20", ControlKind::StaticText, {24, 122, 20, 17}, "AIII", -1, true},
    {"StaticText21", ControlKind::StaticText, {88, 152, 57, 17}, "", -1, false},
    {"StaticText22", ControlKind::StaticText, {24, 152, 55, 17}, "Вес 1 п.м.", -1, true},
    {"StaticText23", ControlKind::StaticText, {568, 55, 53, 17}, "Арматура", -1, true},
};

TEST(Controls, AreTheFortyFourAsDrawn) {
    ASSERT_EQ(Controls().size(), std::size(kDrawn));
    for (std::size_t i = 0; i < std::size(kDrawn); ++i) {
        const Drawn& drawn = kDrawn[i];
        const Control& control = Controls()[i];
        SCOPED_TRACE(std::string(drawn.name));
        EXPECT_EQ(control.name, drawn.name);
        EXPECT_EQ(control.kind, drawn.kind);
        EXPECT_EQ(control.rect, drawn.rect);
        EXPECT_EQ(control.text, drawn.text);
        EXPECT_EQ(control.tabOrder, drawn.tabOrder);
        if (control.kind == ControlKind::Label || control.kind == ControlKind::StaticText) {
            EXPECT_EQ(control.autoSize, drawn.autoSize);
        }
    }
}

TEST(Controls, AreFortyFourNamedByKindAndNumberInCreationOrder) {
    ASSERT_EQ(Controls().size(), std::size_t(kControlCount));
    const std::map<ControlKind, std::string> prefixes{
        {ControlKind::Label, "Label"}, {ControlKind::Shape, "Shape"},   {ControlKind::StaticText, "StaticText"},
        {ControlKind::Edit, "Edit"},   {ControlKind::Button, "Button"}, {ControlKind::ComboBox, "ComboBox"}};
    std::map<ControlKind, int> numbers;
    std::set<std::string_view> names;
    for (const Control& control : Controls()) {
        EXPECT_TRUE(names.insert(control.name).second) << control.name;
        const std::string prefix = prefixes.at(control.kind);
        // Each kind's numbers run 1, 2, 3, ... except where the designer created them out of
        // order: Label7 and Label8 come after the shapes, which does not reorder the numbers.
        EXPECT_EQ(std::string(control.name), prefix + std::to_string(++numbers[control.kind]));
    }
    EXPECT_EQ(numbers[ControlKind::Label], 8);
    EXPECT_EQ(numbers[ControlKind::Shape], 7);
    EXPECT_EQ(numbers[ControlKind::StaticText], 23);
    EXPECT_EQ(numbers[ControlKind::Edit], 3);
    EXPECT_EQ(numbers[ControlKind::Button], 2);
    EXPECT_EQ(numbers[ControlKind::ComboBox], 1);
    EXPECT_EQ(FindControl("Label9"), nullptr);
}

TEST(Controls, ReachExactlyTheDesignedClientArea) {
    EXPECT_EQ(Window().clientWidth, 641);
    EXPECT_EQ(Window().clientHeight, 185);
    int left = Window().clientWidth, top = Window().clientHeight, right = 0, bottom = 0;
    for (const Control& control : Controls()) {
        left = std::min(left, control.rect.left);
        top = std::min(top, control.rect.top);
        right = std::max(right, control.rect.right());
        bottom = std::max(bottom, control.rect.bottom());
    }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(right, 641);
    EXPECT_EQ(bottom, 185);
}

TEST(Controls, FocusableOnesHaveUniqueTabIndexesInTheDesignedOrder) {
    std::vector<const Control*> focusable;
    for (const Control& control : Controls()) {
        const bool input = control.kind == ControlKind::Edit || control.kind == ControlKind::Button ||
                           control.kind == ControlKind::ComboBox;
        EXPECT_EQ(control.focusable(), input) << control.name;
        if (control.focusable()) focusable.push_back(&control);
    }
    std::ranges::sort(focusable, {}, &Control::tabOrder);
    std::vector<std::string_view> order;
    for (std::size_t i = 0; i < focusable.size(); ++i) {
        EXPECT_EQ(focusable[i]->tabOrder, int(i)) << focusable[i]->name;  // 0, 1, 2, ... with no repeat
        order.push_back(focusable[i]->name);
    }
    EXPECT_EQ(order, (std::vector<std::string_view>{"Edit1", "Edit2", "Button1", "Edit3", "ComboBox1", "Button2"}));
    EXPECT_TRUE(std::ranges::equal(TabOrder(), order));
    // Its text is selected on arrival, so it must be a box that holds one.
    EXPECT_EQ(FirstFocus(), "Edit1");
    EXPECT_EQ(Named(FirstFocus()).kind, ControlKind::Edit);
}

TEST(Captions, EveryCaptionLabelsSomethingAndEveryInputIsLabelled) {
    std::set<std::string_view> used;
    for (const InputCaptions& input : InputCaptionList()) {
        const Control& box = Named(input.input);
        const Control& caption = Named(input.caption);
        used.insert(caption.name);
        EXPECT_EQ(caption.kind, ControlKind::StaticText) << caption.name;
        // The caption stands on the box's left, on its line.
        EXPECT_LE(caption.rect.right(), box.rect.left) << caption.name;
        EXPECT_TRUE(OverlapVertically(caption.rect, box.rect)) << caption.name;
        if (input.unit.empty()) continue;
        const Control& unit = Named(input.unit);
        used.insert(unit.name);
        EXPECT_GE(unit.rect.left, box.rect.right() - 1) << unit.name;
        EXPECT_TRUE(OverlapVertically(unit.rect, box.rect)) << unit.name;
    }
    ASSERT_EQ(ResultCaptionList().size(), std::size_t(kResultSlots));
    for (int slot = 1; slot <= kResultSlots; ++slot) {
        const ResultCaptions& result = ResultCaptionList()[std::size_t(slot - 1)];
        const Control& label = Named(ResultLabelName(slot));
        const Control& row = Named(result.row);
        used.insert(row.name);
        EXPECT_LE(row.rect.right(), label.rect.left) << label.name;
        EXPECT_TRUE(OverlapVertically(row.rect, label.rect)) << label.name;
        if (!result.column.empty()) {
            const Control& column = Named(result.column);
            used.insert(column.name);
            EXPECT_LE(column.rect.bottom(), label.rect.top) << label.name;
            EXPECT_TRUE(OverlapHorizontally(column.rect, label.rect)) << label.name;
        }
        if (!result.unit.empty()) {
            const Control& unit = Named(result.unit);
            used.insert(unit.name);
            EXPECT_TRUE(OverlapVertically(unit.rect, label.rect)) << label.name;
        }
    }
    for (const Control& control : Controls()) {
        if (control.kind == ControlKind::StaticText && control.name != kMassPerMetreName) {
            EXPECT_TRUE(used.contains(control.name)) << control.name << " labels nothing";
        }
        if (control.kind == ControlKind::Edit || control.kind == ControlKind::ComboBox) {
            EXPECT_TRUE(std::ranges::any_of(InputCaptionList(),
                                            [&](const InputCaptions& input) { return input.input == control.name; }))
                << control.name << " has no caption";
        }
    }
}

TEST(Results, SlotNIsShownInLabelN) {
    for (int slot = 1; slot <= kResultSlots; ++slot) {
        const std::string name = "Label" + std::to_string(slot);
        EXPECT_EQ(ResultLabelName(slot), name);
        EXPECT_EQ(Named(name).resultSlot, slot);
        EXPECT_EQ(Named(name).text, "0");
    }
    EXPECT_THROW(ResultLabelName(0), std::out_of_range);
    EXPECT_THROW(ResultLabelName(9), std::out_of_range);
    for (const Control& control : Controls())
        if (control.kind != ControlKind::Label) {
            EXPECT_EQ(control.resultSlot, 0) << control.name;
        }
}

// A text box keeps whatever it is given, whole; only the diameter box stops, at a limit that still
// takes every row and its own placeholder.
TEST(TextLimit, IsNoneForATextBoxAndTheDiameterBoxsOwnForIt) {
    for (const Control& control : Controls()) {
        if (control.kind == ControlKind::ComboBox) {
            EXPECT_EQ(TextLimit(control), kDiameterTextLimit) << control.name;
        } else {
            EXPECT_EQ(TextLimit(control), std::nullopt) << control.name;
        }
    }
    std::vector<std::string_view> held(DiameterRows().begin(), DiameterRows().end());
    held.push_back(Named(kDiameterBoxName).text);
    for (std::string_view text : held) EXPECT_LE(ToUtf16(text).size(), std::size_t(kDiameterTextLimit)) << text;
}

// The order every view reads the window in: a reader names a box after the caption just before it,
// and hears a value between what it is and its unit.
TEST(ReadingOrder, HoldsEveryControlOnceWithEachBoxBetweenItsCaptions) {
    const auto order = ReadingOrder();
    const auto at = [&](std::string_view name) {
        const auto found = std::ranges::find(order, name);
        EXPECT_NE(found, order.end()) << name;
        return std::size_t(found - order.begin());
    };
    ASSERT_EQ(order.size(), Controls().size());
    for (const Control& control : Controls()) EXPECT_EQ(std::ranges::count(order, control.name), 1) << control.name;

    for (const InputCaptions& input : InputCaptionList()) {
        EXPECT_EQ(at(input.caption) + 1, at(input.input)) << input.input;
        if (!input.unit.empty()) {
            EXPECT_EQ(at(input.input) + 1, at(input.unit)) << input.input;
        }
    }
    // A result's captions may be shared with others in its row or column: each is read before the
    // first result it says something of, and a unit after the row it closes.
    for (int slot = 1; slot <= kResultSlots; ++slot) {
        const ResultCaptions& result = ResultCaptionList()[std::size_t(slot - 1)];
        const std::size_t label = at(ResultLabelName(slot));
        EXPECT_LT(at(result.row), label) << slot;
        if (!result.column.empty()) {
            EXPECT_LT(at(result.column), label) << slot;
        }
        if (!result.unit.empty()) {
            EXPECT_LT(at(result.row), at(result.unit)) << slot;
        }
        EXPECT_LT(at(kMassPerMetreName), label) << slot;
    }
    // The first result of a row sits right between its row caption and its unit.
    std::set<std::string_view> rows;
    for (int slot = 1; slot <= kResultSlots; ++slot) {
        const ResultCaptions& result = ResultCaptionList()[std::size_t(slot - 1)];
        if (!rows.insert(result.row).second) continue;
        const std::size_t label = at(ResultLabelName(slot));
        EXPECT_EQ(at(result.row) + 1, label) << slot;
        if (!result.unit.empty()) {
            EXPECT_EQ(label + 1, at(result.unit)) << slot;
        }
    }
    // The focus order kept; «О программе», apart at the top right, read after every value.
    const auto focus = TabOrder();
    for (std::size_t i = 1; i < focus.size(); ++i) EXPECT_LT(at(focus[i - 1]), at(focus[i])) << focus[i];
    EXPECT_LT(at(ResultLabelName(kResultSlots)), at(focus.back()));
    for (std::size_t i = at(focus.back()) + 1; i < order.size(); ++i)
        EXPECT_EQ(Named(order[i]).kind, ControlKind::Shape) << order[i];
}

// What a screen reader is told of each captioned control, as every front end maps it: an input is
// named by its caption, a value is read by its text and described by the captions around it, and
// every caption around a control is related to it.
TEST(Captioned, NameTheInputsAndDescribeTheValues) {
    struct Case {
        std::string_view control;
        Reading reading;
        std::string_view name;
        std::string_view description;
        std::vector<std::string_view> captions;
    };
    for (const Case& c : {
             Case{"Edit1", Reading::ByCaption, "Длина арматуры", "", {"StaticText2", "StaticText17"}},
             Case{"Edit2", Reading::ByCaption, "Длина кладки", "", {"StaticText3", "StaticText18"}},
             Case{"Edit3", Reading::ByCaption, "Шаг арматуры", "", {"StaticText4", "StaticText19"}},
             // The caption alone is the steel class; the name says first that the box is the diameter.
             Case{kDiameterBoxName, Reading::ByCaption, "Диаметр арм. AIII", "", {"StaticText20"}},
             Case{kMassPerMetreName, Reading::ByText, "", "Вес 1 п.м.", {"StaticText22"}},
             Case{"Label1", Reading::ByText, "", "Дк/Шаг", {"StaticText1"}},
             // Read after the number: its unit first.
             Case{"Label2", Reading::ByText, "", "шт., Арматура +1, Кол-во армат.", {"StaticText5", "StaticText9", "StaticText6"}},
             Case{"Label3", Reading::ByText, "", "кг, Арматура +1, Вес 1 прута", {"StaticText7", "StaticText9", "StaticText16"}},
             Case{"Label6", Reading::ByText, "", "кг, Арматура -1, Вес всей арм.", {"StaticText12", "StaticText10", "StaticText15"}},
             Case{"Label8", Reading::ByText, "", "кг, Арматура, Вес всей арм.", {"StaticText12", "StaticText23", "StaticText15"}},
         }) {
        const Captioned* captioned = FindCaptioned(c.control);
        ASSERT_NE(captioned, nullptr) << c.control;
        EXPECT_EQ(captioned->reading, c.reading) << c.control;
        EXPECT_EQ(captioned->name, c.name) << c.control;
        EXPECT_EQ(captioned->description, c.description) << c.control;
        EXPECT_EQ(captioned->captions, c.captions) << c.control;
    }
    // Every input, then every result; nothing else.
    EXPECT_EQ(CaptionedControls().size(), InputCaptionList().size() + std::size_t(kResultSlots));
    EXPECT_EQ(FindCaptioned("Button1"), nullptr);
    EXPECT_EQ(FindCaptioned("StaticText2"), nullptr) << "a caption is part of what it labels";
}

// A listener hears a number before its unit, as it is written: "5.328 кг", never "кг 5.328".
TEST(Captioned, SpeakAValueBetweenItsCaptionsAndItsUnit) {
    EXPECT_EQ(Spoken("Label1", "15"), "Дк/Шаг 15");
    EXPECT_EQ(Spoken("Label3", "5.328"), "Арматура +1, Вес 1 прута 5.328 кг");
    EXPECT_EQ(Spoken("Label7", "15"), "Арматура, Кол-во армат. 15 шт.");
    EXPECT_EQ(Spoken(kMassPerMetreName, "0.888"), "Вес 1 п.м. 0.888");
    EXPECT_EQ(Spoken("Edit1", "6000"), "Длина арматуры 6000");
    EXPECT_THROW(Spoken("Button1", "Посчитать"), std::out_of_range);
}

TEST(Captioned, NameOnlyTheInputs) {
    EXPECT_EQ(InputName("Edit2"), "Длина кладки");
    EXPECT_EQ(InputName(kDiameterBoxName), "Диаметр арм. AIII");
    EXPECT_THROW(InputName(kMassPerMetreName), std::out_of_range) << "a value is read by its text";
    EXPECT_THROW(InputName("Label1"), std::out_of_range) << "a result is no input";
}

TEST(Controls, CarryTheDesignedTextsAndSettings) {
    EXPECT_EQ(Named("Edit1").text, kBarLengthPlaceholder);
    EXPECT_EQ(Named("Edit2").text, kMasonryLengthPlaceholder);
    EXPECT_EQ(Named("Edit3").text, kSpacingPlaceholder);
    EXPECT_EQ(Named("ComboBox1").text, kDiameterPlaceholder);
    EXPECT_EQ(Named("Edit3").rect, (Rect{112, 76, 81, 21}));

    const Control& massPerMetre = Named(kMassPerMetreName);
    EXPECT_TRUE(massPerMetre.text.empty());
    EXPECT_FALSE(massPerMetre.autoSize);
    EXPECT_TRUE(massPerMetre.singleBorder);
    EXPECT_FALSE(Named("Label7").autoSize);
    EXPECT_FALSE(Named("Label8").autoSize);
    EXPECT_TRUE(Named("Label6").autoSize);

    for (const Control& control : Controls()) {
        EXPECT_EQ(control.handCursor, control.name == "Button1") << control.name;
        EXPECT_EQ(control.singleBorder, control.name == kMassPerMetreName) << control.name;
        EXPECT_EQ(control.keepsOwnHeight(), control.name.starts_with("Edit") || control.name == kDiameterBoxName);
    }
    for (const char* frame : {"Shape1", "Shape2", "Shape3", "Shape4"}) {
        EXPECT_EQ(Named(frame).brush, kRed) << frame;
        EXPECT_EQ(Named(frame).pen.style, PenStyle::Clear) << frame;
    }
    EXPECT_EQ(Named("Shape5").brush, kMediumGrey);
    EXPECT_EQ(Named("Shape7").pen.style, PenStyle::Solid);
    EXPECT_EQ(Named("Shape7").pen.colour, kBlack);
    EXPECT_EQ(Named("Shape7").pen.width, 1);
}

TEST(Window, HasTheDesignedSettings) {
    const WindowSettings& window = Window();
    EXPECT_EQ(window.name, "Form1");
    EXPECT_EQ(window.left, 218);
    EXPECT_EQ(window.top, 102);
    EXPECT_EQ(window.font.name, "MS Sans Serif");
    EXPECT_EQ(window.font.pixels, 11);
}

TEST(DiameterRows, AreTheCalculationsDiametersInItsOrder) {
    // A row index of the list is an index of the calculation's table.
    ASSERT_EQ(DiameterRows().size(), calc::RebarMassTable.size());
    for (std::size_t row = 0; row < calc::RebarMassTable.size(); ++row)
        EXPECT_EQ(DiameterRows()[row], calc::RebarMassTable[row].diameter) << row;
    EXPECT_LE(kDiameterListRows, int(DiameterRows().size()));
}

}  // namespace
}  // namespace form
