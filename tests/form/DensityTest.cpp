/*
 * Checks the arithmetic that fits a fixed window design to other screen densities and fonts. Font
 * pixels follow from the dpi, while positions and sizes follow from the measured height of the
 * text, 13 pixels being the height at which the design is unchanged. Rectangles, controls,
 * captions and the client area build on the same rounding of single edges, and two tests sweep
 * text heights from 6 to 60 to show that neighbours still meet. The remaining tests place the
 * window frame on a work area and choose the font family.
 */
#include "form/Density.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace form {
namespace {

TEST(ScaledFontPixels, ScalesElevenPixelsByTheDensityToTheNearestPixel) {
    struct Case {
        double dpi;
        int pixels;
    };
    for (const Case& c : {Case{96, 11}, Case{72, 8}, Case{108, 12}, Case{120, 14}, Case{144, 17}, Case{168, 19},
                          Case{192, 22}, Case{288, 33}, Case{1, 1}, Case{0, 1}})
        EXPECT_EQ(ScaledFontPixels(c.dpi), c.pixels) << c.dpi << " dpi";
}

// The result is coordinate * textHeight / 13. Negative values round by distance as well: -7 at 14
// is -7.54 and gives -8, where adding a half and truncating would give -7.
TEST(ScaledEdge, RoundsTheMeasuredHeightOverThirteenToTheNearestPixel) {
    struct Case {
        int coordinate;
        int textHeight;
        int scaled;
    };
    for (const Case& c : {
             Case{641, 13, 641},  // the designed height changes nothing
             Case{6, 14, 6},      // 6.46
             Case{7, 14, 8},      // 7.54
             Case{9, 12, 8},      // 8.31
             Case{641, 12, 592},  // 591.69
             Case{185, 12, 171},  // 170.77
             Case{632, 12, 583},  // 583.38
             Case{641, 15, 740},  // 739.62
             Case{185, 15, 213},  // 213.46
             Case{641, 16, 789},  // 788.92
             Case{185, 26, 370},  // exactly twice
             Case{0, 40, 0},
             Case{-7, 14, -8},  // halves and all, symmetric about zero
         })
        EXPECT_EQ(ScaledEdge(c.coordinate, c.textHeight), c.scaled) << c.coordinate << " at " << c.textHeight;
}

// The size is the difference of two rounded edges, not a rounded size. Here the width is 750 - 699
// = 51, though 41 * 16 / 13 alone would round to 50; the height is 146 - 126 = 20, though 17
// scaled alone would round to 21. Controls that share an edge in the design therefore share it
// after scaling.
TEST(ScaledRect, TakesItsSizeFromTheScaledEdges) {
    // Label7 at 568, 102, 41 x 17 with "0" 16 pixels high: edges 699.08, 125.54, 749.54, 146.46.
    EXPECT_EQ(ScaledRect({568, 102, 41, 17}, 16), (Rect{699, 126, 51, 20}));
    // Shape5's one-pixel rule stays one pixel wide where its edges round apart so.
    EXPECT_EQ(ScaledRect({384, 56, 1, 113}, 14).width, 1);
}

// The second argument is the text height, the third the height of a one-line text box. The edit
// and the combo box take 27 as it is, while their position and width scale by 16 / 13.
TEST(ControlRect, TextBoxesAndTheDiameterBoxKeepTheirOwnHeight) {
    EXPECT_EQ(ControlRect(*FindControl("Edit1"), 16, 27), (Rect{138, 20, 100, 27}));
    EXPECT_EQ(ControlRect(*FindControl("ComboBox1"), 16, 27), (Rect{69, 148, 129, 27}));
    // The button gets the same 27 but must ignore it and scale its own height.
    EXPECT_EQ(ControlRect(*FindControl("Button1"), 16, 27), (Rect{276, 20, 80, 40}));
    EXPECT_EQ(ControlRect(*FindControl("Label1"), 13, 27), (Rect{296, 80, 6, 13}));
}

// StaticText2 «Длина арматуры» at 16, 16, 90 x 17.
TEST(CaptionRect, GrowsToItsTextFromTheEdgeItReadsFromAndNeverShrinks) {
    // The designed box is the same for all the cases; they vary what the text measures and which
    // way it reads.
    struct Case {
        const char* what;
        bool autoSize;
        int textWidth;
        int textHeight;
        bool rightToLeft;
        Rect box;
    };
    // A text of 97 exceeds the 90 wide box by 7. Read left to right, the left edge stays at 16;
    // read right to left, the right edge stays at 106 and the left moves to 16 - 7 = 9. Extra
    // height goes downwards in both directions, so the top stays at 16.
    for (const Case& c : {
             Case{"a text that fits keeps the box", true, 60, 13, false, {16, 16, 90, 17}},
             Case{"a wider text widens it rightwards", true, 97, 13, false, {16, 16, 97, 17}},
             Case{"leftwards when reading right to left", true, 97, 13, true, {9, 16, 97, 17}},
             Case{"a taller text lowers its bottom only", true, 60, 20, true, {16, 16, 90, 20}},
             Case{"both at once", true, 100, 21, false, {16, 16, 100, 21}},
             Case{"with autoSize off it keeps its box", false, 200, 30, false, {16, 16, 90, 17}},
             Case{"an empty text keeps the box", true, 0, 0, false, {16, 16, 90, 17}},
         })
        EXPECT_EQ(CaptionRect({16, 16, 90, 17}, c.autoSize, c.textWidth, c.textHeight, c.rightToLeft), c.box) << c.what;
}

// The client size has to equal the furthest right and bottom edges after rounding, or the window
// would cut off a control or show a strip beyond it. A control placed past the present extent
// breaks this test.
TEST(ScaledClient, IsStillExactlyReachedByTheControlsAtEveryTextHeight) {
    for (int textHeight = 6; textHeight <= 60; ++textHeight) {
        int right = 0;
        int bottom = 0;
        for (const Control& control : Controls()) {
            const Rect rect = ScaledRect(control.rect, textHeight);
            right = std::max(right, rect.right());
            bottom = std::max(bottom, rect.bottom());
        }
        EXPECT_EQ(right, ScaledClientWidth(textHeight)) << textHeight;
        EXPECT_EQ(bottom, ScaledClientHeight(textHeight)) << textHeight;
    }
}

TEST(ScaledRect, KeepsTheRedFrameClosedAtEveryTextHeight) {
    // The four bars meet at their scaled edges: no gap opens at a corner.
    for (int textHeight = 6; textHeight <= 60; ++textHeight) {
        // FindControl's result is dereferenced directly, so these names must exist in the control
        // table.
        const Rect top = ScaledRect(FindControl("Shape1")->rect, textHeight);
        const Rect left = ScaledRect(FindControl("Shape2")->rect, textHeight);
        const Rect bottom = ScaledRect(FindControl("Shape3")->rect, textHeight);
        const Rect right = ScaledRect(FindControl("Shape4")->rect, textHeight);
        EXPECT_EQ(left.bottom(), bottom.bottom()) << textHeight;
        // The right bar need only reach the bottom bar's upper edge; overlapping it leaves no gap
        // either.
        EXPECT_GE(right.bottom(), bottom.top) << textHeight;
        EXPECT_EQ(right.right(), top.right()) << textHeight;
    }
}

// The frame is pulled back from the right and bottom edges first, then held at the left and top,
// which win when it is too large. With width 1239, 218 + 1239 - 1280 = 177 too many, so left
// becomes 41. With width 1300 that step would give -20, so left stops at the work area's 0.
TEST(PlacedFrame, KeepsTheDesignedPositionWhereTheFrameFitsAndMovesItOntoTheWorkAreaWhereNot) {
    struct Case {
        const char* what;
        Rect frame;
        Rect workArea;
        int left;
        int top;
    };
    // Rect holds left, top, width and height, so a work area of {-1280, 40, 1280, 984} ends at x =
    // 0 and not at 1280.
    const Rect screen{0, 0, 1280, 1024};
    for (const Case& c : {
             Case{"fits at 96 dpi", {218, 102, 647, 214}, screen, 218, 102},
             Case{"touches the right and bottom edges exactly", {218, 102, 1062, 922}, screen, 218, 102},
             // 192 dpi under Wine: 177 pixels past the right edge, so moved left just that far.
             Case{"too wide", {218, 102, 1239, 399}, screen, 41, 102},
             Case{"too tall", {218, 102, 647, 1000}, screen, 218, 24},
             Case{"too wide and too tall", {218, 102, 1239, 1000}, screen, 41, 24},
             Case{"wider than the work area", {218, 102, 1300, 399}, screen, 0, 102},
             Case{"larger than the work area", {218, 102, 1300, 1100}, screen, 0, 0},
             // A task bar on the left and at the top, or a second monitor: the work area starts elsewhere.
             Case{"work area starting right of the designed left", {218, 102, 647, 214}, {300, 150, 980, 874}, 300, 150},
             Case{"work area of a monitor on the right", {218, 102, 647, 214}, {1280, 0, 1920, 1040}, 1280, 102},
             Case{"too wide for a work area not at 0,0", {218, 102, 1239, 399}, {-1280, 40, 1280, 984}, -1239, 102},
             Case{"larger than a work area not at 0,0", {218, 102, 1300, 1100}, {-1280, 40, 1280, 984}, -1280, 40},
         }) {
        const Rect placed = PlacedFrame(c.frame, c.workArea);
        // Width and height come back unchanged: a frame that is too large is moved, not shrunk.
        EXPECT_EQ(placed, (Rect{c.left, c.top, c.frame.width, c.frame.height})) << c.what;
    }
}

// The candidates' own order decides, not the order of the installed list: Liberation Sans is
// listed first in the second case, yet DejaVu Sans Condensed is chosen. Names match regardless of
// case, and the result has the candidate's spelling, so "ms sans serif" gives "MS Sans Serif".
TEST(WindowFontFamily, TakesTheDesignedFaceElseTheStandInWhoseZeroIsThirteenPixelsHigh) {
    struct Case {
        const char* what;
        std::vector<std::string> installed;
        int dejaVuZero;
        int liberationZero;
        std::string chosen;
    };
    for (const Case& c : {
             Case{"the designed face installed", {"Liberation Sans", "ms sans serif", "DejaVu Sans Condensed"}, 13, 12,
                  "MS Sans Serif"},
             Case{"both stand-ins, the first of height 13", {"Liberation Sans", "DejaVu Sans Condensed"}, 13, 12,
                  "DejaVu Sans Condensed"},
             Case{"a later stand-in of height 13 before an earlier one of another",
                  {"DejaVu Sans Condensed", "Liberation Sans"}, 14, 13, "Liberation Sans"},
             Case{"no stand-in of height 13: the first installed", {"Liberation Sans", "dejavu sans condensed"}, 12, 12,
                  "DejaVu Sans Condensed"},
             Case{"one stand-in, of another height", {"Liberation Sans", "Tahoma"}, 13, 12, "Liberation Sans"},
             Case{"none: the toolkit's default", {"Tahoma", "DejaVu Sans"}, 13, 13, ""},
         }) {
        const auto zeroHeight = [&](std::string_view family) {
            if (family == "DejaVu Sans Condensed") return c.dejaVuZero;
            if (family == "Liberation Sans") return c.liberationZero;
            ADD_FAILURE() << "measured " << family << ", which is no stand-in";
            // ADD_FAILURE lets the function run on, so a value is still needed.
            return 0;
        };
        EXPECT_EQ(WindowFontFamily(c.installed, zeroHeight), c.chosen) << c.what;
    }
}

// A page can only ask after families by name: each candidate alone is the one chosen, so asking
// after the candidates misses no choice.
TEST(WindowFontFamily, ChoosesOnlyAmongItsCandidatesTheDesignedFaceFirst) {
    const auto candidates = WindowFontCandidates();
    // Must be an ASSERT: front() on an empty list is undefined, so the test has to stop here.
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front(), Window().font.name);
    // Gives all families the wanted height, so that being installed is what decides.
    const auto thirteen = [](std::string_view) { return 13; };
    for (const std::string_view family : candidates)
        EXPECT_EQ(WindowFontFamily(std::vector<std::string>{std::string(family)}, thirteen), family);
    EXPECT_EQ(WindowFontFamily(std::vector<std::string>{"Arial"}, thirteen), "");
}

}  // namespace
}  // namespace form
