/*
 * Checks that results fit the free part of their rows, keep their designed edge in either reading
 * order and are announced with their captions. The parameterised cases call the layout directly
 * with one chosen text among "0"s. The Presenter tests drive a fake window by clicks, typing, a
 * picked row and a button press, then compare the boxes, reads and announcements it recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeWindow.h"
#include "form/Presenter.h"

namespace {

// With 6-pixel characters on the designed layout: Label2's row is free from 293 to 350 (after
// "Кол-во армат." and before "шт.", 2 pixels clear of each), Label5's from 477 to 534, and the
// fixed Label7's from 564 (after the column rule) to 630 (before the red frame).
struct FitCase {
    // Also names the test, other characters becoming underscores, so the phrases must still differ
    // after that.
    const char* what;
    const char* label;
    const char* text;
    bool rightToLeft;
    form::Rect box;
    const char* shown;
};

class FitTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitTest, PlacesTheResultInTheFreePartOfItsRow) {
    const FitCase& c = GetParam();
    FakeWindow window;
    window.rightToLeft = c.rightToLeft;
    // Slots count from 1 and the vector from 0: Label2's text goes to index 1. FindControl gives
    // null for an unknown name, so a case must name an existing result label.
    const int slot = form::FindControl(c.label)->resultSlot;
    std::vector<std::string> results(form::kResultSlots, "0");
    results.at(std::size_t(slot - 1)) = c.text;
    const form::Layout layout = form::LayOut(window.Drawing(), results);
    EXPECT_EQ(layout.Box(c.label), c.box);
    EXPECT_EQ(layout.results.at(std::size_t(slot - 1)).shown, c.shown);
}

// In Label2 nine characters from 296 take 54 pixels and end exactly at 350; ten need 60 of the 57
// free, so eight digits and the mark remain. Label5's eight take 48, and 534 - 48 puts the left
// edge at 486. Label7 holds eleven in its 66 pixels, and a twelfth forces the cut.
INSTANTIATE_TEST_SUITE_P(
    Results, FitTest,
    testing::Values(
        FitCase{"grows from its left edge", "Label1", "15", false, {296, 80, 12, 13}, "15"},
        FitCase{"reaches up to the clearance", "Label2", "123456789", false, {296, 104, 54, 13}, "123456789"},
        FitCase{"cut at its end, visibly", "Label2", "1234567890", false, {293, 104, 57, 13}, "12345678…"},
        FitCase{"cut at its start when reading right to left", "Label2", "1234567890", true, {293, 104, 57, 13},
                "…34567890"},
        FitCase{"slides left rather than run under its unit", "Label5", "12345678", false, {486, 104, 48, 13},
                "12345678"},
        FitCase{"grows leftwards from its right edge when reading right to left", "Label5", "12", true,
                {482, 104, 12, 13}, "12"},
        FitCase{"a fixed label keeps its designed width", "Label7", "0", false, {568, 102, 41, 17}, "0"},
        FitCase{"a fixed label grows to a longer text", "Label7", "1234567890", false, {568, 102, 60, 17},
                "1234567890"},
        FitCase{"a fixed label slides to use the whole row", "Label7", "12345678901", false, {564, 102, 66, 17},
                "12345678901"},
        FitCase{"a text longer than the whole row is cut", "Label7", "123456789012", false, {564, 102, 66, 17},
                "1234567890…"}),
    [](const testing::TestParamInfo<FitCase>& info) {
        std::string name;
        // The cast matters because isalnum is undefined for negative char values; googletest takes
        // only letters, digits and underscores here.
        for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A masonry run of 13 spacings: "13" bars in slot 1 and "12" in slot 5.
void CalculateThirteenSpacings(FakeWindow& window) {
    window.Click("Edit1"), window.Type("Edit1", "6000");
    window.Click("Edit2"), window.Type("Edit2", "2600");
    window.Click("Edit3"), window.Type("Edit3", "200");
    window.Pick(3);
    window.Press("Button1");
    // A fatal assertion leaves only this helper; the calling test still runs on.
    ASSERT_TRUE(window.failures.empty());
    ASSERT_EQ(window.texts.at("Label5"), "12");
}

TEST(Presenter, TurningTheReadingOrderRefitsEveryResult) {
    FakeWindow window;
    EXPECT_EQ(window.Box("Label2").right(), 302) << "the designed \"0\"";
    CalculateThirteenSpacings(window);
    EXPECT_EQ(window.Box("Label5").left, 488);
    window.rightToLeft = true;
    window.Arrange();
    // The designed right edge is 488 + 6 = 494, and "12" is 12 pixels wide, so it now starts at
    // 482.
    EXPECT_EQ(window.Box("Label5").left, 482);
    EXPECT_EQ(window.shown.at("Label5"), "12");
    EXPECT_EQ(window.Box("Label1").right(), 302) << "a result keeps its designed right edge";
}

// What the presenter has shown, it keeps: it reads the three lengths, never a result back, neither
// to fit one again nor to announce them.
TEST(Presenter, ReadsTheLengthsAndNoResultBack) {
    FakeWindow window;
    CalculateThirteenSpacings(window);
    window.rightToLeft = true;
    window.Arrange();
    for (const std::string& control : window.asked)
        EXPECT_TRUE(control == "Edit1" || control == "Edit2" || control == "Edit3") << control << " was read";
    // The total covers typing, picking, calculating and the second arrangement together.
    EXPECT_EQ(window.asked.size(), 3u);
}

TEST(Presenter, AnnouncesTheResultsWithTheirCaptions) {
    FakeWindow window;
    window.Click("Edit1"), window.Type("Edit1", "6000");
    window.Click("Edit2"), window.Type("Edit2", "3000");
    window.Click("Edit3"), window.Type("Edit3", "200");
    window.Pick(3);
    ASSERT_EQ(window.announcements, std::vector<std::string>{"Вес 1 п.м. 0.888"});
    window.Press("Button1");
    // Fatal, as the next check indexes the second entry.
    ASSERT_EQ(window.announcements.size(), 2u);
    // 3000 / 200 gives 15 spacings, hence 16, 14 and 15 bars. One bar weighs 0.888 * 6 = 5.328,
    // and 16 of them 85.248.
    EXPECT_EQ(window.announcements[1],
              "Дк/Шаг 15; Арматура +1, Кол-во армат. 16 шт.; Арматура +1, Вес 1 прута 5.328 кг; "
              "Арматура +1, Вес всей арм. 85.248 кг; Арматура -1, Кол-во армат. 14 шт.; "
              "Арматура -1, Вес всей арм. 74.592 кг; Арматура, Кол-во армат. 15 шт.; Арматура, Вес всей арм. 79.92 кг");
}

// The mass per metre (at 88, 152, 57 x 17) beside its caption «Вес 1 п.м.» (at 24, 152, 55 x 17).
TEST(ValueRect, KeepsTheValueClearOfItsStretchedCaption) {
    const form::Rect box{88, 152, 57, 17};
    struct Case {
        const char* what;
        form::Rect caption;
        int left;
    };
    for (const Case& c : {
             Case{"the designed caption leaves it where it was", {24, 152, 55, 17}, 88},
             Case{"a caption ending at the clearance leaves it too", {24, 152, 62, 17}, 88},
             Case{"a caption reaching over it moves it just clear", {24, 152, 70, 17}, 96},
             Case{"twice the designed width still leaves the next caption clear", {24, 152, 110, 17}, 136},
             Case{"a caption in another row leaves it alone", {24, 120, 100, 17}, 88},
         }) {
        const form::Rect placed = form::ValueRect(box, c.caption);
        // Only the left edge may move. A caption 70 wide ends at 24 + 70 = 94, and 2 pixels of
        // clearance give 96; one 62 wide ends at 86, which already leaves the value at 88.
        EXPECT_EQ(placed, (form::Rect{c.left, 152, 57, 17})) << c.what;
        EXPECT_LE(placed.right() + form::kResultClearance, form::FindControl("StaticText8")->rect.left) << c.what;
    }
}

TEST(Presenter, AnnouncesNothingForAnEditThatPicksNoRowNorForAFailure) {
    FakeWindow window;
    window.Pick(13);
    window.SelectAllDiameter();
    window.DiameterKey({form::Key::Backspace});
    // The emptied box matches no row, yet the last mass stays shown and is not announced again.
    EXPECT_EQ(window.Text(form::kMassPerMetreName), "9.865");
    window.Press("Button1");
    // No lengths were typed, so the calculation fails, and the pick's announcement remains the
    // only one.
    EXPECT_EQ(window.failures.size(), 1u);
    EXPECT_EQ(window.announcements, std::vector<std::string>{"Вес 1 п.м. 9.865"});
}

}  // namespace
