/*
 * Checks where LayOut puts the controls for a given screen and font, and what it says about
 * shortened results, stacking and covered parts. Font builds a made-up drawing with characters of
 * equal width, and Designed and WithResult supply the result texts, so each expected rectangle can
 * be worked out by hand. Refit is then held against a full LayOut: changing one result in place
 * must end in the same boxes. Controls are addressed by name, through Layout::Box for rectangles
 * and through Index for the lists kept in the order of Controls().
 */
#include "form/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace form {
namespace {

// A font in which every character, "…" included, is `characterWidth` pixels wide.
Drawing Font(double dpi, int textHeight, int characterWidth, bool rightToLeft = false, int diameterBoxHeight = 0) {
    Drawing drawing;
    drawing.dpi = dpi;
    drawing.textHeight = textHeight;
    drawing.rightToLeft = rightToLeft;
    // At 0 the diameter box takes the height of a text box; any other value here is used as its
    // height.
    drawing.diameterBoxHeight = diameterBoxHeight;
    // The width is captured by value because the function lives on in the returned drawing after
    // Font has ended.
    drawing.textWidth = [characterWidth](std::string_view text) {
        return characterWidth * int(std::count_if(text.begin(), text.end(), [](char c) {
                   return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
               }));
    };
    return drawing;
}

std::vector<std::string> Designed() { return std::vector<std::string>(kResultSlots, "0"); }

std::vector<std::string> WithResult(int slot, std::string text) {
    std::vector<std::string> results = Designed();
    // Slots count from 1 and the vector from 0; a slot outside the range throws.
    results.at(std::size_t(slot - 1)) = std::move(text);
    return results;
}

struct BoxCase {
    const char* what;
    Drawing drawing;
    std::vector<std::string> results;
    const char* control;
    Rect box;
};

// Edges worked out by hand from the designed rectangles: a scaled edge is coordinate * height / 13
// to the nearest pixel; the captions' texts are counted in characters.
TEST(LayOut, PutsEveryKindOfControlWhereTheDrawingWantsIt) {
    // With "0" 13 pixels high the scale is 1, so designed coordinates come out unchanged.
    const Drawing designed = Font(96, 13, 6);
    // Edges are rounded, not sizes. Button1 runs from 16 to 49 down the window, which at 20 / 13
    // gives 24.6 and 75.4, so 25 and 75 and a height of 50; scaling the height of 33 by itself
    // would give 51. A text box takes its height from the font instead: 20 + 12 = 32. A caption
    // keeps the larger of its designed and its needed width, and a value it would run into moves
    // to 2 pixels past its end: 24 + 100 + 2 = 126.
    for (const BoxCase& c : {
             BoxCase{"a text box is its text and two borders of 4", designed, Designed(), "Edit1", {112, 16, 81, 21}},
             BoxCase{"the diameter box as high as a text box", designed, Designed(), "ComboBox1", {56, 120, 105, 21}},
             BoxCase{"a button as designed", designed, Designed(), "Button1", {224, 16, 65, 33}},
             BoxCase{"a caption its text fits keeps its box", designed, Designed(), "StaticText2", {16, 16, 90, 17}},
             BoxCase{"a caption 13 characters long grows to 78", designed, Designed(), "StaticText5",
                     {216, 102, 78, 17}},
             BoxCase{"the mass per metre stays where its caption ends 2 short of it", designed, Designed(),
                     "StaticText21", {88, 152, 57, 17}},
             BoxCase{"a result as high as the text, as wide as \"0\"", designed, Designed(), "Label2", {296, 104, 6, 13}},
             BoxCase{"a fixed result keeps its designed box", designed, Designed(), "Label7", {568, 102, 41, 17}},
             BoxCase{"the red frame", designed, Designed(), "Shape4", {632, 0, 9, 177}},

             // 144 dpi and "0" 20 pixels high; text boxes gain 8 * 1.5 pixels of border.
             BoxCase{"scaled: a text box", Font(144, 20, 9), Designed(), "Edit1", {172, 25, 125, 32}},
             BoxCase{"scaled: a button", Font(144, 20, 9), Designed(), "Button1", {345, 25, 100, 50}},
             BoxCase{"scaled: a result from its scaled left edge", Font(144, 20, 9), Designed(), "Label1",
                     {455, 123, 9, 20}},
             BoxCase{"scaled: the diameter box at the platform's own height", Font(144, 20, 9, false, 30), Designed(),
                     "ComboBox1", {86, 185, 162, 30}},

             // Ten pixels a character: «Вес 1 п.м.» needs 100 of its 55.
             BoxCase{"wide: the caption stretches towards its value", Font(96, 13, 10), Designed(), "StaticText22",
                     {24, 152, 100, 17}},
             BoxCase{"wide: the value moves just clear of it", Font(96, 13, 10), Designed(), "StaticText21",
                     {126, 152, 57, 17}},
             BoxCase{"wide: a caption reaches over its text box", Font(96, 13, 10), Designed(), "StaticText2",
                     {16, 16, 140, 17}},

             BoxCase{"right to left: a caption grows from its right edge", Font(96, 13, 6, true), Designed(),
                     "StaticText5", {213, 102, 78, 17}},
             BoxCase{"right to left: a result grows from its right edge", Font(96, 13, 6, true), WithResult(1, "15"),
                     "Label1", {290, 80, 12, 13}},
             BoxCase{"right to left: the value still keeps its left edge", Font(96, 13, 6, true), Designed(),
                     "StaticText21", {88, 152, 57, 17}},

             // Label2's row runs from the stretched «Кол-во армат.» (to 294) to «шт.» (at 352).
             BoxCase{"a result too long for its row takes the whole free part", designed, WithResult(2, "1234567890"),
                     "Label2", {296, 104, 54, 13}},
         })
        EXPECT_EQ(LayOut(c.drawing, c.results).Box(c.control), c.box) << c.what;
}

TEST(LayOut, ShowsEachResultBesideItsWholeText) {
    struct Case {
        const char* what;
        Drawing drawing;
        const char* text;
        const char* shown;
    };
    // The free part of the row is 54 pixels, nine characters of 6. Ten do not fit, so eight are
    // kept and "…" takes the ninth place. Reading right to left, the end of the text is kept
    // instead.
    for (const Case& c : {
             Case{"a text that fits is shown whole", Font(96, 13, 6), "123456789", "123456789"},
             Case{"one character more is cut at its end", Font(96, 13, 6), "1234567890", "12345678…"},
             Case{"or at its start, reading right to left", Font(96, 13, 6, true), "1234567890", "…34567890"},
         }) {
        const Layout layout = LayOut(c.drawing, WithResult(2, c.text));
        // The whole text stays available beside the painted one. Slot 2 is at index 1.
        EXPECT_EQ(layout.results[1], (ResultText{c.text, c.shown})) << c.what;
        // A long result in one slot must not touch its neighbour.
        EXPECT_EQ(layout.results[0], (ResultText{"0", "0"})) << c.what;
    }
}

TEST(LayOut, ReachesTheScaledClientArea) {
    const Layout designed = LayOut(Font(96, 13, 6), Designed());
    // The right edge of Shape4, 632 + 9.
    EXPECT_EQ(designed.clientWidth, 641);
    EXPECT_EQ(designed.clientHeight, 185);
    const Layout scaled = LayOut(Font(144, 20, 9), Designed());
    // 641 * 20 / 13 is 986.2, and 185 * 20 / 13 below is 284.6, each to the nearest pixel.
    EXPECT_EQ(scaled.clientWidth, 986);
    EXPECT_EQ(scaled.clientHeight, 285);
}

TEST(LayOut, MeasuresCaptionsAsTheViewSaysWhereItSays) {
    // A view whose captions need other room than their painted text: «шт.» 30 pixels, the others
    // none, and every one 19 high.
    Drawing drawing = Font(96, 13, 6);
    // When this function is set, its answer replaces the width measured from the caption's text.
    drawing.captionSize = [](const Control& caption) { return Size{caption.name == "StaticText6" ? 30 : 0, 19}; };
    const Layout layout = LayOut(drawing, Designed());
    EXPECT_EQ(layout.Box("StaticText6"), (Rect{352, 102, 30, 19}));
    // The width asked for is 0, so the designed 75 holds as the least width, while the height of
    // 19 is taken over.
    EXPECT_EQ(layout.Box("StaticText5"), (Rect{216, 102, 75, 19})) << "not 78, as its painted text would need";
    EXPECT_EQ(layout.Box("StaticText21"), (Rect{88, 152, 57, 17})) << "a value keeps its box";
}

TEST(LayOut, GrowsTheTextBoxesToShowTheirPlaceholdersWhereTheViewSaysTheirBorder) {
    // «Длина кладк.», the longest placeholder, is 12 characters: 72 pixels of text in a 6-pixel
    // font, 96 in an 8-pixel one.
    Drawing drawing = Font(96, 13, 6);
    // Both side borders together, in pixels, added to the width of the placeholder.
    drawing.textBoxChrome = 9;
    const Layout fits = LayOut(drawing, Designed());
    // The same font without a border given, to show that an exact fit moves no unit.
    const Layout plain = LayOut(Font(96, 13, 6), Designed());
    EXPECT_EQ(fits.Box("Edit2"), (Rect{112, 48, 81, 21})) << "72 + 9 fill 81 exactly";
    EXPECT_EQ(fits.Box("StaticText18"), plain.Box("StaticText18"));

    // In this font the longest placeholder needs 96 pixels, more than the designed box of 81 can
    // hold.
    drawing = Font(96, 13, 8);
    const Layout unsaid = LayOut(drawing, Designed());
    EXPECT_EQ(unsaid.Box("Edit2").width, 81) << "no border said, no growth";
    drawing.textBoxChrome = 9;
    const Layout grown = LayOut(drawing, Designed());
    // All three by what «Длина кладк.» needs, 96 + 9 - 81, though «Шаг» would fit: the boxes and
    // their units each keep a column.
    for (const auto& [box, unit] : {std::pair{"Edit1", "StaticText17"}, std::pair{"Edit2", "StaticText18"},
                                    std::pair{"Edit3", "StaticText19"}}) {
        SCOPED_TRACE(box);
        // Start from the box without growth and widen it by the expected 24, so that a change in
        // any other edge fails as well.
        Rect wider = unsaid.Box(box);
        wider.width += 24;
        EXPECT_EQ(grown.Box(box), wider);
        Rect moved = unsaid.Box(unit);
        moved.left += 24;
        EXPECT_EQ(grown.Box(unit), moved);
    }
    EXPECT_EQ(grown.Box("ComboBox1"), unsaid.Box("ComboBox1")) << "the diameter box is no text box";
}

// The place of a control in Controls(), which also indexes `covered` and is what `stacking` holds.
// The name must be one the window has, as the pointers can be subtracted only within that one
// array.
std::size_t Index(std::string_view name) { return std::size_t(FindControl(name) - Controls().data()); }

// Height in the pile: a smaller number lies deeper. A control missing from the stacking would give
// its size, which the test below rules out first.
std::size_t StackedAt(const Layout& layout, std::string_view name) {
    return std::size_t(std::find(layout.stacking.begin(), layout.stacking.end(), Index(name)) - layout.stacking.begin());
}

TEST(LayOut, StacksTheControlsAndSaysWhatCoversWhat) {
    // Ten pixels a character: «Длина арматуры» (16 to 156) reaches 44 pixels over Edit1 (from 112).
    const Layout layout = LayOut(Font(96, 13, 10), Designed());
    ASSERT_EQ(layout.stacking.size(), Controls().size());
    // Sorted as a copy, because the original order is what the later checks compare. Once sorted
    // it must read 0, 1, 2 and so on, which shows that no control is missing or doubled.
    std::vector<std::size_t> sorted = layout.stacking;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], i) << "each control once";

    EXPECT_EQ(layout.stacking.front(), Index("Label1")) << "the first painted control lies lowest";
    EXPECT_EQ(layout.stacking.back(), Index("Button2")) << "the last input lies highest";
    EXPECT_LT(StackedAt(layout, "Label8"), StackedAt(layout, "Shape5")) << "a later shape over an earlier result";
    EXPECT_LT(StackedAt(layout, "StaticText2"), StackedAt(layout, "Edit1")) << "a text box over its caption";
    EXPECT_LT(StackedAt(layout, "StaticText22"), StackedAt(layout, "StaticText21")) << "a value over a caption";

    // The caption spans 16 to 156 across and 16 to 33 down, and Edit1 begins at 112, 16. What they
    // share is 156 - 112 = 44 wide and 17 high, in window coordinates.
    EXPECT_EQ(layout.covered[Index("StaticText2")], (std::vector<Rect>{{112, 16, 44, 17}}));
    // The overlap is charged to the lower control alone.
    EXPECT_TRUE(layout.covered[Index("Edit1")].empty());
    // As designed, a text box's right border lies a pixel over its unit «мм»; no input is covered.
    const Layout designed = LayOut(Font(96, 13, 6), Designed());
    // Edit1 ends at 112 + 81 = 193 and the unit begins at 192.
    EXPECT_EQ(designed.covered[Index("StaticText17")], (std::vector<Rect>{{192, 16, 1, 17}}));
    EXPECT_EQ(designed.covered[Index("StaticText19")], (std::vector<Rect>{{192, 78, 1, 17}}));
    // Leaves out shapes, results and static texts, so that what remains is the controls the user
    // works with.
    for (const Control& control : Controls())
        if (control.kind != ControlKind::Shape && control.resultSlot == 0 && control.name.substr(0, 10) != "StaticText") {
            EXPECT_TRUE(designed.covered[Index(control.name)].empty()) << control.name;
        }
}

TEST(Refit, FitsOneResultAgainAmongTheControlsAsTheyLie) {
    const Drawing drawing = Font(96, 13, 6);
    Layout layout = LayOut(drawing, Designed());
    // A copy, since Refit changes the layout it is given.
    const Layout before = layout;
    Refit(layout, drawing, 2, "1234567890");
    EXPECT_EQ(layout.Box("Label2"), (Rect{296, 104, 54, 13}));
    EXPECT_EQ(layout.results[1], (ResultText{"1234567890", "12345678…"}));
    for (const Control& control : Controls())
        if (control.name != "Label2") {
            // Refit may move the one result and nothing else.
            EXPECT_EQ(layout.Box(control.name), before.Box(control.name)) << control.name;
        }
    // The shortcut of fitting one result must agree with a full layout, or a window would look
    // different depending on how it got its text.
    EXPECT_EQ(LayOut(drawing, WithResult(2, "1234567890")).boxes, layout.boxes) << "the same as laid out afresh";
}

// A misspelt name in a test therefore fails loudly instead of comparing an empty rectangle.
TEST(Layout, NamesAControlTheWindowLacks) { EXPECT_THROW(LayOut(Font(96, 13, 6), Designed()).Box("Edit9"), std::out_of_range); }

}  // namespace
}  // namespace form
