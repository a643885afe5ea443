#include "form/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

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
    for (const ResultCaptions& result : ResultCaptionList()) {
        const Control& label = Named(result.label);
        const Control& row = Named(result.row);
        used.insert(row.name);
        EXPECT_LE(row.rect.right(), label.rect.left) << result.label;
        EXPECT_TRUE(OverlapVertically(row.rect, label.rect)) << result.label;
        if (!result.column.empty()) {
            const Control& column = Named(result.column);
            used.insert(column.name);
            EXPECT_LE(column.rect.bottom(), label.rect.top) << result.label;
            EXPECT_TRUE(OverlapHorizontally(column.rect, label.rect)) << result.label;
        }
        if (!result.unit.empty()) {
            const Control& unit = Named(result.unit);
            used.insert(unit.name);
            EXPECT_TRUE(OverlapVertically(unit.rect, label.rect)) << result.label;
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
        EXPECT_EQ(ResultCaptionList()[std::size_t(slot - 1)].label, name);
    }
    EXPECT_THROW(ResultLabelName(0), std::out_of_range);
    EXPECT_THROW(ResultLabelName(9), std::out_of_range);
    for (const Control& control : Controls())
        if (control.kind != ControlKind::Label) {
            EXPECT_EQ(control.resultSlot, 0) << control.name;
        }
}

TEST(Results, AreDescribedByTheirColumnRowAndUnit) {
    EXPECT_EQ(ResultDescription(1), "Дк/Шаг");
    EXPECT_EQ(ResultDescription(2), "Арматура +1, Кол-во армат., шт.");
    EXPECT_EQ(ResultDescription(3), "Арматура +1, Вес 1 прута, кг");
    EXPECT_EQ(ResultDescription(6), "Арматура -1, Вес всей арм., кг");
    EXPECT_EQ(ResultDescription(8), "Арматура, Вес всей арм., кг");
    EXPECT_THROW(ResultDescription(9), std::out_of_range);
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
    EXPECT_EQ(window.caption, kTitle);
    EXPECT_EQ(window.left, 218);
    EXPECT_EQ(window.top, 102);
    EXPECT_EQ(window.font.name, "MS Sans Serif");
    EXPECT_EQ(window.font.pixels, 11);
    EXPECT_EQ(window.background, Colour(SystemColour::ButtonHighlight));
}

TEST(DiameterRows, AreTheFourteenDiametersInListOrder) {
    const std::vector<std::string_view> expected{"6",  "8",  "10", "12", "14", "16", "18",
                                                 "20", "22", "25", "28", "32", "36", "40"};
    EXPECT_TRUE(std::ranges::equal(DiameterRows(), expected));
    EXPECT_LE(kDiameterListRows, int(expected.size()));
}

}  // namespace
}  // namespace form
