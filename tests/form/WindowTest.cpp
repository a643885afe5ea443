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

// Throws on an unknown name, so a misspelt entry in a caption list or an order ends the test with
// that name in the message instead of dereferencing null.
const Control& Named(std::string_view name) {
    const Control* control = FindControl(name);
    if (!control) throw std::out_of_range("no control " + std::string(name));
    return *control;
}

// Edges are half-open: a box with top 80 and height 13 ends at 93 and does not overlap one that
// starts at 93. One shared pixel row is enough, so this tests for being on the same line, not for
// being aligned.
bool OverlapVertically(const Rect& a, const Rect& b) { return a.top < b.bottom() && b.top < a.bottom(); }
bool OverlapHorizontally(const Rect& a, const Rect& b) { return a.left < b.right() && b.left < a.right(); }

bool Overlap(const Rect& a, const Rect& b) { return OverlapVertically(a, b) && OverlapHorizontally(a, b); }

// The few designed boxes that tests elsewhere reach for by their numbers, so that a change of the
// layout there is a change noticed here first. The rest of the layout is held by the rules below.
TEST(Controls, KeepTheDesignedBoxesOtherTestsRelyOn) {
    struct Case {
        std::string_view name;
        Rect rect;
    };
    for (const Case& c : {
             // The presenter's fitting and the density rule (PresenterTest, DensityTest), the long
             // results on the Qt window (LongResultsTest).
             Case{"Label1", {296, 80, 6, 13}},
             Case{"Label2", {296, 104, 6, 13}},
             Case{"Label5", {488, 104, 6, 13}},
             Case{"Label7", {568, 102, 41, 17}},
             Case{"Label8", {568, 152, 41, 17}},
             // The mass per metre beside its caption (PresenterTest).
             Case{kMassPerMetreName, {88, 152, 57, 17}},
             Case{"StaticText22", {24, 152, 55, 17}},
             // The rules the Qt window's screenshot is read at (TForm1LayoutTest).
             Case{"Shape5", {384, 56, 1, 113}},
             Case{"Shape6", {561, 56, 1, 113}},
             Case{"Shape7", {224, 72, 401, 1}},
         })
        EXPECT_EQ(Named(c.name).rect, c.rect) << c.name;
}

// The red frame: 9 pixels on every side, unbroken, corners included.
TEST(Controls, FrameTheWindowInRedAllRound) {
    constexpr int kFrame = 9;
    const int width = Window().clientWidth, height = Window().clientHeight;
    std::vector<Rect> red;
    for (const Control& control : Controls())
        if (control.kind == ControlKind::Shape && control.brush == kRed) {
            EXPECT_EQ(control.pen.style, PenStyle::Clear) << control.name;
            red.push_back(control.rect);
        }
    const auto covered = [&](int x, int y) {
        return std::ranges::any_of(red, [&](const Rect& r) { return x >= r.left && x < r.right() && y >= r.top && y < r.bottom(); });
    };
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const bool border = x < kFrame || y < kFrame || x >= width - kFrame || y >= height - kFrame;
            if (covered(x, y) != border) {
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << (border ? "not red, though in" : "red, though inside")
                              << " the frame";
                return;
            }
        }
}

// What a user works (the text boxes, the diameter box, the buttons) is never partly hidden by another
// such control; the three text boxes stand in one column, one size, in their focus order.
TEST(Controls, InputsNeverOverlapAndTheTextBoxesFormAColumn) {
    std::vector<const Control*> inputs;
    std::vector<const Control*> edits;
    for (const Control& control : Controls()) {
        if (LayerOf(control) == Layer::Input) inputs.push_back(&control);
        if (control.kind == ControlKind::Edit) edits.push_back(&control);
    }
    for (std::size_t i = 0; i < inputs.size(); ++i)
        for (std::size_t j = i + 1; j < inputs.size(); ++j)
            EXPECT_FALSE(Overlap(inputs[i]->rect, inputs[j]->rect)) << inputs[i]->name << " and " << inputs[j]->name;
    ASSERT_EQ(edits.size(), 3u);
    std::ranges::sort(edits, {}, &Control::tabOrder);
    for (std::size_t i = 1; i < edits.size(); ++i) {
        EXPECT_EQ(edits[i]->rect.left, edits[0]->rect.left) << edits[i]->name;
        EXPECT_EQ(edits[i]->rect.width, edits[0]->rect.width) << edits[i]->name;
        EXPECT_EQ(edits[i]->rect.height, edits[0]->rect.height) << edits[i]->name;
        EXPECT_GE(edits[i]->rect.top, edits[i - 1]->rect.bottom()) << edits[i]->name;
    }
}

// Every text is one line: a caption one 17-pixel row with its text, a result label that sizes itself
// one line of text high; shapes carry no text.
TEST(Controls, TextsAreOneLineAndCaptionsSaySomething) {
    for (const Control& control : Controls()) {
        SCOPED_TRACE(std::string(control.name));
        switch (control.kind) {
        case ControlKind::StaticText:
            EXPECT_EQ(control.rect.height, 17);
            EXPECT_EQ(control.text.empty(), control.name == kMassPerMetreName) << "only the value starts empty";
            break;
        case ControlKind::Label:
            if (control.autoSize) {
                EXPECT_EQ(control.rect.height, Window().designTextHeight);
            }
            break;
        case ControlKind::Shape:
            EXPECT_TRUE(control.text.empty());
            break;
        default:
            EXPECT_FALSE(control.text.empty());
        }
        EXPECT_EQ(control.text.find('\n'), std::string_view::npos);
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
        // insert reports false for a name already in the set, which is how a duplicate shows up.
        EXPECT_TRUE(names.insert(control.name).second) << control.name;
        // at() throws for a kind without an entry, so a new kind of control needs a prefix here.
        // The counter below starts at 0 for each kind and is raised before use, which makes the
        // first name of a kind end in 1.
        const std::string prefix = prefixes.at(control.kind);
        // Each kind's numbers run 1, 2, 3, ... except where the designer created them out of
        // order: Label7 and Label8 come after the shapes, which does not reorder the numbers.
        EXPECT_EQ(std::string(control.name), prefix + std::to_string(++numbers[control.kind]));
    }
    // These counts add up to the 44 controls: 8 + 7 + 23 + 3 + 2 + 1.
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
    // The extremes start at the opposite edges so that the controls alone decide the result. The
    // red frame reaches the limits: Shape4 ends at 632 + 9 = 641 and Shape3 at 176 + 9 = 185. A
    // control placed outside the client area would push one of the four values past its bound.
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
        // The pointers are used after this loop, so Controls() has to refer to storage that
        // outlasts it.
        if (control.focusable()) focusable.push_back(&control);
    }
    // Creation order differs from focus order, so the controls are sorted by tabOrder before being
    // compared. Button1 comes between Edit2 and Edit3, as its index 2 says.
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
    // Collects each caption and unit that some list refers to; the last loop uses it to find
    // static texts that label nothing.
    std::set<std::string_view> used;
    // This list covers more than the boxes a user can fill: the mass per metre is in it too, with
    // StaticText22 as its caption. Without that entry StaticText22 would be reported below as
    // labelling nothing.
    for (const InputCaptions& input : InputCaptionList()) {
        const Control& box = Named(input.input);
        const Control& caption = Named(input.caption);
        used.insert(caption.name);
        EXPECT_EQ(caption.kind, ControlKind::StaticText) << caption.name;
        // The caption stands on the box's left, on its line.
        EXPECT_LE(caption.rect.right(), box.rect.left) << caption.name;
        EXPECT_TRUE(OverlapVertically(caption.rect, box.rect)) << caption.name;
        // A unit is optional: the diameter box has none.
        if (input.unit.empty()) continue;
        const Control& unit = Named(input.unit);
        used.insert(unit.name);
        // One pixel of overlap is allowed because the design has it: Edit1 ends at 112 + 81 = 193
        // and its unit starts at 192.
        EXPECT_GE(unit.rect.left, box.rect.right() - 1) << unit.name;
        EXPECT_TRUE(OverlapVertically(unit.rect, box.rect)) << unit.name;
    }
    ASSERT_EQ(ResultCaptionList().size(), std::size_t(kResultSlots));
    for (int slot = 1; slot <= kResultSlots; ++slot) {
        const ResultCaptions& result = ResultCaptionList()[std::size_t(slot - 1)];
        const Control& label = Named(ResultLabelName(slot));
        const Control& row = Named(result.row);
        used.insert(row.name);
        // The row caption need only be somewhere to the left, not next to the label: Label8 at 568
        // shares the caption at 400 with Label6.
        EXPECT_LE(row.rect.right(), label.rect.left) << label.name;
        EXPECT_TRUE(OverlapVertically(row.rect, label.rect)) << label.name;
        if (!result.column.empty()) {
            const Control& column = Named(result.column);
            used.insert(column.name);
            // A column heading stands above its results and shares some of their width. «Арматура
            // +1» spans 248 to 316 and ends at 72, which puts it over Label2 at 296, 104. Label1
            // has no column heading.
            EXPECT_LE(column.rect.bottom(), label.rect.top) << label.name;
            EXPECT_TRUE(OverlapHorizontally(column.rect, label.rect)) << label.name;
        }
        if (!result.unit.empty()) {
            const Control& unit = Named(result.unit);
            used.insert(unit.name);
            // Only the line is checked, not the side. Label8 shares its «кг» with Label6, and that
            // unit stands at 536, to the left of Label8 at 568.
            EXPECT_TRUE(OverlapVertically(unit.rect, label.rect)) << label.name;
        }
    }
    for (const Control& control : Controls()) {
        // The mass per metre is a StaticText by kind but shows a value, so it is the one that need
        // not label anything.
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
    // Slots run from 1, and 0 is what controls without a result carry in resultSlot, so 0 must be
    // refused just as the number after the last slot is.
    EXPECT_THROW(ResultLabelName(0), std::out_of_range);
    EXPECT_THROW(ResultLabelName(9), std::out_of_range);
    for (const Control& control : Controls())
        if (control.kind != ControlKind::Label) {
            EXPECT_EQ(control.resultSlot, 0) << control.name;
        }
}

// The column rules part the results: no result reaches across a rule, and none has a rule between
// it and its column heading.
TEST(Results, KeepToTheColumnOfTheirHeading) {
    std::vector<const Control*> rules;
    for (const Control& control : Controls())
        if (control.kind == ControlKind::Shape && control.rect.width == 1 && control.rect.height > 1) rules.push_back(&control);
    ASSERT_EQ(rules.size(), 2u);
    for (int slot = 1; slot <= kResultSlots; ++slot) {
        const Rect& label = Named(ResultLabelName(slot)).rect;
        const std::string_view column = ResultCaptionList()[std::size_t(slot - 1)].column;
        for (const Control* rule : rules) {
            EXPECT_FALSE(OverlapHorizontally(label, rule->rect)) << slot << " across " << rule->name;
            if (!column.empty()) {
                EXPECT_EQ(label.left < rule->rect.left, Named(column).rect.left < rule->rect.left)
                    << slot << ": " << rule->name << " between it and " << column;
            }
        }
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
    // A missing name is reported and then gives order.size(), so the comparisons that use it may
    // fail as well. ASSERT is not possible here, since it returns nothing and this lambda returns
    // a position.
    const auto at = [&](std::string_view name) {
        const auto found = std::ranges::find(order, name);
        EXPECT_NE(found, order.end()) << name;
        return std::size_t(found - order.begin());
    };
    // Equal sizes, together with each control being counted once below, leave no room for a stray
    // or repeated name.
    ASSERT_EQ(order.size(), Controls().size());
    for (const Control& control : Controls()) EXPECT_EQ(std::ranges::count(order, control.name), 1) << control.name;

    for (const InputCaptions& input : InputCaptionList()) {
        // Adjacency is required, not just order: anything placed between a caption and its box
        // would be taken for the box's name.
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
            // The unit is compared with the row caption, not with the label, because a shared unit
            // may be read before a later result: Label8 has the same row caption and unit as
            // Label6, and both cannot sit directly before that unit.
            EXPECT_LT(at(result.row), at(result.unit)) << slot;
        }
        EXPECT_LT(at(kMassPerMetreName), label) << slot;
    }
    // The first result of a row sits right between its row caption and its unit.
    std::set<std::string_view> rows;
    for (int slot = 1; slot <= kResultSlots; ++slot) {
        const ResultCaptions& result = ResultCaptionList()[std::size_t(slot - 1)];
        // Slots are visited in ascending order, so the first to name a row caption is the one held
        // to strict adjacency. Label6 is checked against StaticText12 and «кг»; Label8 names the
        // same caption later and is skipped.
        if (!rows.insert(result.row).second) continue;
        const std::size_t label = at(ResultLabelName(slot));
        EXPECT_EQ(at(result.row) + 1, label) << slot;
        if (!result.unit.empty()) {
            EXPECT_EQ(label + 1, at(result.unit)) << slot;
        }
    }
    // The focus order kept; «О программе», apart at the top right, read after every value.
    const auto focus = TabOrder();
    // Comparing neighbours is enough to show that the whole focus order ascends within the reading
    // order.
    for (std::size_t i = 1; i < focus.size(); ++i) EXPECT_LT(at(focus[i - 1]), at(focus[i])) << focus[i];
    EXPECT_LT(at(ResultLabelName(kResultSlots)), at(focus.back()));
    // Only the decorative shapes may follow the last focusable control, so nothing with a text is
    // read after it.
    for (std::size_t i = at(focus.back()) + 1; i < order.size(); ++i)
        EXPECT_EQ(Named(order[i]).kind, ControlKind::Shape) << order[i];
}

// What a screen reader is told of each captioned control, as every front end maps it: an input is
// named by its caption, a value is read by its text and described by the captions around it, and
// every caption around a control is related to it.
TEST(Captioned, NameTheInputsAndDescribeTheValues) {
    // Name and description exclude each other in these cases: a control read by its caption has a
    // name and no description, one read by its text has a description and no name.
    struct Case {
        std::string_view control;
        Reading reading;
        std::string_view name;
        std::string_view description;
        std::vector<std::string_view> captions;
    };
    // The captions are listed as row, column, unit, while the description joins the same texts in
    // reverse. Label2 has StaticText5, StaticText9, StaticText6 and is described as «шт., Арматура
    // +1, Кол-во армат.». An input's unit is among its captions but is left out of its name, so
    // Edit1 is not called by «мм».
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
        // Has to stop the test, as the pointer is dereferenced right after.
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
    // Spoken puts the column first, then the row caption, the value and the unit, which is a
    // different order from the description. Parts that are absent leave no separator behind, as
    // with Label1, and an input is spoken without its unit.
    EXPECT_EQ(Spoken("Label1", "15"), "Дк/Шаг 15");
    EXPECT_EQ(Spoken("Label3", "5.328"), "Арматура +1, Вес 1 прута 5.328 кг");
    EXPECT_EQ(Spoken("Label7", "15"), "Арматура, Кол-во армат. 15 шт.");
    EXPECT_EQ(Spoken(kMassPerMetreName, "0.888"), "Вес 1 п.м. 0.888");
    EXPECT_EQ(Spoken("Edit1", "6000"), "Длина арматуры 6000");
    // A button has no captioned entry, so asking for its spoken form is an error, not an empty
    // string.
    EXPECT_THROW(Spoken("Button1", "Посчитать"), std::out_of_range);
}

TEST(Captioned, NameOnlyTheInputs) {
    EXPECT_EQ(InputName("Edit2"), "Длина кладки");
    EXPECT_EQ(InputName(kDiameterBoxName), "Диаметр арм. AIII");
    // Both of these have captions, yet InputName refuses them: it serves only controls read by
    // their caption.
    EXPECT_THROW(InputName(kMassPerMetreName), std::out_of_range) << "a value is read by its text";
    EXPECT_THROW(InputName("Label1"), std::out_of_range) << "a result is no input";
}

TEST(Controls, CarryTheDesignedTextsAndSettings) {
    // The placeholder constants must equal the designed texts, so changing one means changing the
    // other, and the kDrawn table with them.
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

    // Each flag is compared for every control, so the check fails both when the intended control
    // lacks it and when another one gains it.
    for (const Control& control : Controls()) {
        EXPECT_EQ(control.handCursor, control.name == "Button1") << control.name;
        EXPECT_EQ(control.singleBorder, control.name == kMassPerMetreName) << control.name;
        EXPECT_EQ(control.keepsOwnHeight(), control.name.starts_with("Edit") || control.name == kDiameterBoxName);
    }
    // The four frame shapes are drawn by their red fill alone: the clear pen gives them no
    // outline.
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
    // The order matters as much as the contents: a list out of step with the table would calculate
    // with the mass of another diameter while the box showed the one picked.
    for (std::size_t row = 0; row < calc::RebarMassTable.size(); ++row)
        EXPECT_EQ(DiameterRows()[row], calc::RebarMassTable[row].diameter) << row;
    EXPECT_LE(kDiameterListRows, int(DiameterRows().size()));
}

}  // namespace
}  // namespace form
