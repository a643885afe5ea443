/*
 * Pins the rebar calculator to fixed expected results, both in the texts it delivers slot by slot
 * and in the fields it leaves behind. Input strings go into Calculate, a recorder passed as the
 * sink collects the numbered slots, and the state's getters are read afterwards, so failing calls
 * can be checked for what they stored and what they had already shown. The decimal separator is
 * shared global state, so the base fixture fixes it to a point before each test and restores it
 * afterwards. Derived fixtures add a completed first calculation, against which later failures are
 * measured.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "calc/failures.h"
#include "calc/number_text.h"
#include "calc/rebar_calc.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::ThrowsMessage;

// Records every delivery, so the order of slots and the point of failure are both visible.
struct Recorder {
    std::vector<std::pair<int, std::string>> deliveries;
    // The returned sink captures this recorder by address, so the recorder must outlive the call
    // that uses the sink and must not be moved meanwhile.
    calc::DisplaySink Sink() {
        return [this](int slot, const std::string& text) { deliveries.emplace_back(slot, text); };
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& delivery : deliveries) texts.push_back(delivery.second);
        return texts;
    }
    std::vector<int> Slots() const {
        std::vector<int> slots;
        for (const auto& delivery : deliveries) slots.push_back(delivery.first);
        return slots;
    }
};

class RebarCalcTest : public ::testing::Test {
protected:
    // An override in a derived fixture has to call this one first; otherwise texts would be formed
    // with whatever separator was in force, and TearDown would set a point instead of the earlier
    // separator.
    void SetUp() override {
        m_savedSeparator = calc::DecimalSeparator();
        calc::SetDecimalSeparator(U'.');
    }
    void TearDown() override { calc::SetDecimalSeparator(m_savedSeparator); }

private:
    char32_t m_savedSeparator = U'.';
};

struct CalculateCase {
    const char* bar;
    const char* masonry;
    const char* spacing;
    int row;  // -1: no diameter chosen since start
    // Expected texts of slots 1 to 8: ratio, count plus, bar weight, total plus, count minus,
    // total minus, count, total.
    std::array<const char*, 8> slots;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter when a case fails.
void PrintTo(const CalculateCase& c, std::ostream* out) {
    *out << c.bar << " / " << c.masonry << " / " << c.spacing << " row " << c.row;
}

class CalculateExamples : public RebarCalcTest, public ::testing::WithParamInterface<CalculateCase> {};

TEST_P(CalculateExamples, DeliverEightSlotsInOrder) {
    const CalculateCase& c = GetParam();
    calc::TRebarCalc state;
    // Row -1 skips the selection, so the mass is still its starting zero and the weights come out
    // as "0".
    if (c.row >= 0) state.SelectDiameter(c.row);
    Recorder recorder;
    state.Calculate(c.bar, c.masonry, c.spacing, recorder.Sink());
    EXPECT_THAT(recorder.Slots(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_THAT(recorder.Texts(), ElementsAreArray(c.slots));
}

// Totals use the bar weight already rounded to three decimals: a 3 mm bar at 0.222 kg/m weighs
// 0.000666, which becomes 0.001, and 15 bars give 0.015 rather than 0.010. A 1 mm bar rounds to 0,
// and so do its totals. Zero or negative masonry is not rejected: ratio 0 gives counts 1, -1 and
// 0. In the last case $1770 and 0x0BB8 are hexadecimal for 6000 and 3000, so it must repeat the
// results of the first.
INSTANTIATE_TEST_SUITE_P(
    Table, CalculateExamples,
    ::testing::Values(
        CalculateCase{"6000", "3000", "200", 3, {"15", "16", "5.328", "85.248", "14", "74.592", "15", "79.92"}},
        CalculateCase{"6000", "500", "200", 3, {"2.5", "4", "5.328", "21.312", "2", "10.656", "2", "10.656"}},
        CalculateCase{"6000", "700", "200", 3, {"3.5", "4", "5.328", "21.312", "2", "10.656", "4", "21.312"}},
        CalculateCase{"1000", "1000", "300", 2, {"3.3333", "4", "0.617", "2.468", "2", "1.234", "3", "1.851"}},
        CalculateCase{"3", "100", "7", 0, {"14.2857", "15", "0.001", "0.015", "13", "0.013", "14", "0.014"}},
        CalculateCase{"1", "1000", "100", 0, {"10", "11", "0", "0", "9", "0", "10", "0"}},
        CalculateCase{"0", "1000", "250", -1, {"4", "5", "0", "0", "3", "0", "4", "0"}},
        CalculateCase{"12000", "0", "200", 5, {"0", "1", "18.936", "18.936", "-1", "-18.936", "0", "0"}},
        CalculateCase{"6000", "-1000", "300", 4,
                      {"-3.3333", "-2", "7.248", "-14.496", "-4", "-28.992", "-3", "-21.744"}},
        CalculateCase{"6000", "1000", "-300", 4,
                      {"-3.3333", "-2", "7.248", "-14.496", "-4", "-28.992", "-3", "-21.744"}},
        CalculateCase{"  $1770", "0x0BB8", "+200", 3,
                      {"15", "16", "5.328", "85.248", "14", "74.592", "15", "79.92"}}));

TEST_F(RebarCalcTest, StoresEveryFieldOfTheWorkedExample) {
    calc::TRebarCalc state;
    state.SelectDiameter(3);
    // A null sink suppresses delivery only; the fields are still computed and stored.
    state.Calculate("6000", "3000", "200", nullptr);
    EXPECT_EQ(state.BarLength(), 6000);
    EXPECT_EQ(state.MasonryLength(), 3000);
    EXPECT_EQ(state.Spacing(), 200);
    EXPECT_EQ(state.Ratio(), 15.0);
    EXPECT_EQ(state.CountPlus(), 16.0);
    EXPECT_EQ(state.CountMinus(), 14.0);
    EXPECT_EQ(state.Count(), 15.0);
    EXPECT_EQ(state.MassPerMetre(), 0.888);
    EXPECT_EQ(state.BarWeight(), 5.328);
    // Exact equality is intended here: the stored total must be the very double that this product
    // yields.
    EXPECT_EQ(state.TotalPlus(), 5.328 * 16.0);
    EXPECT_EQ(state.TotalMinus(), 5.328 * 14.0);
    EXPECT_EQ(state.Total(), 5.328 * 15.0);
}

// SelectDiameter returns the text of the mass now in force, so a row outside the table returns the
// previous choice, or "0" when nothing has been chosen yet.
TEST_F(RebarCalcTest, SelectDiameterKeepsTheMassForRowsOutsideTheTable) {
    calc::TRebarCalc state;
    const auto rows = static_cast<std::int32_t>(calc::RebarMassTable.size());
    EXPECT_EQ(state.SelectDiameter(-1), "0");
    EXPECT_EQ(state.SelectDiameter(3), "0.888");
    // The last row is a row like any other; the one after it, the first outside.
    const std::string last = state.SelectDiameter(rows - 1);
    EXPECT_EQ(state.MassPerMetre(), calc::RebarMassTable.back().massPerMetre);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    for (int row : {-1, rows, -2147483647 - 1, 2147483647}) EXPECT_EQ(state.SelectDiameter(row), last) << row;
    EXPECT_EQ(state.SelectDiameter(0), "0.222");
}

TEST_F(RebarCalcTest, SelectDiameterWritesTheLocaleSeparator) {
    calc::TRebarCalc state;
    calc::SetDecimalSeparator(U',');
    EXPECT_EQ(state.SelectDiameter(12), "7,99");
}

TEST_F(RebarCalcTest, TableRowsMatchTheDiameterList) {
    const char* diameters[] = {"6", "8", "10", "12", "14", "16", "18", "20", "22", "25", "28", "32", "36", "40"};
    // Ties the list to the table at compile time, so a row added to only one of them stops the
    // build.
    static_assert(calc::RebarMassTable.size() == std::size(diameters));
    for (std::size_t i = 0; i < calc::RebarMassTable.size(); ++i) {
        EXPECT_EQ(calc::RebarMassTable[i].diameter, diameters[i]);
    }
    EXPECT_EQ(calc::RebarMassTable[9].massPerMetre, 3.853);
}

// A state with known values in every field, so a failing call shows exactly what it overwrote.
class AfterAFirstCalculation : public RebarCalcTest {
protected:
    // Leaves ratio 15, counts 16, 14 and 15, and bar weight 5.328 behind; the tests below
    // recognise untouched fields by these numbers.
    void SetUp() override {
        RebarCalcTest::SetUp();
        state.SelectDiameter(3);
        state.Calculate("6000", "3000", "200", nullptr);
    }
    calc::TRebarCalc state;
    Recorder recorder;
};

// Masonry and spacing are valid here, so the error can come only from the bar length, which is
// converted before anything is stored.
TEST_F(AfterAFirstCalculation, BadBarLengthChangesNothing) {
    EXPECT_THAT([&] { state.Calculate("Длина арм.", "1", "1", recorder.Sink()); },
                ThrowsMessage<calc::EConvertError>(calc::NotAnIntegerMessage("Длина арм.")));
    EXPECT_EQ(state.BarLength(), 6000);
    EXPECT_EQ(state.MasonryLength(), 3000);
    EXPECT_TRUE(recorder.deliveries.empty());
}

// Each input is stored as soon as it is converted, in the order bar, masonry, spacing. The empty
// text fails as the third, so spacing keeps 200 and the ratio keeps 15.
TEST_F(AfterAFirstCalculation, BadSpacingComesAfterTheTwoLengthsAreStored) {
    EXPECT_THAT([&] { state.Calculate("100", "700", "", recorder.Sink()); },
                ThrowsMessage<calc::EConvertError>(calc::NotAnIntegerMessage("")));
    EXPECT_EQ(state.BarLength(), 100);
    EXPECT_EQ(state.MasonryLength(), 700);
    EXPECT_EQ(state.Spacing(), 200);
    EXPECT_EQ(state.Ratio(), 15.0);
    EXPECT_TRUE(recorder.deliveries.empty());
}

struct ZeroSpacingCase {
    const char* masonry;
    bool invalid;  // 0/0 rather than x/0
};

void PrintTo(const ZeroSpacingCase& c, std::ostream* out) { *out << "masonry " << c.masonry; }

class ZeroSpacing : public AfterAFirstCalculation, public ::testing::WithParamInterface<ZeroSpacingCase> {};

// Spacing 0 converts and is stored; the division then fails before any result field changes. The
// bar weight proves the order: 100 mm at 0.888 kg/m would give 0.089, yet 5.328 remains. "-0" is
// read as an integer, so it behaves like "0".
TEST_P(ZeroSpacing, StoresTheLengthsButNoResult) {
    const auto call = [&] { state.Calculate("100", GetParam().masonry, "0", recorder.Sink()); };
    if (GetParam().invalid) {
        EXPECT_THAT(call, ThrowsMessage<calc::EInvalidOp>(calc::EInvalidOp().Message()));
    } else {
        EXPECT_THAT(call, ThrowsMessage<calc::EZeroDivide>(calc::EZeroDivide().Message()));
    }
    EXPECT_EQ(state.BarLength(), 100);
    EXPECT_EQ(state.Spacing(), 0);
    EXPECT_EQ(state.Ratio(), 15.0);
    EXPECT_EQ(state.CountPlus(), 16.0);
    EXPECT_EQ(state.BarWeight(), 5.328);
    EXPECT_EQ(state.Total(), 5.328 * 15.0);
    EXPECT_TRUE(recorder.deliveries.empty());
}

INSTANTIATE_TEST_SUITE_P(Masonry, ZeroSpacing,
                         ::testing::Values(ZeroSpacingCase{"1000", false}, ZeroSpacingCase{"-1", false},
                                           ZeroSpacingCase{"0", true}, ZeroSpacingCase{"-0", true}));

// At the ends of the 32-bit range the total weight (count times bar weight) no longer fits the
// 64-bit integer it is rounded through: slot 4 fails after slots 1 to 3 were shown, and every
// field was stored before any slot was formed. The bar weight is 2147483.647 m (or 2147483.648 m)
// times the 40 mm bar's 9.865 kg/m, rounded to grams.
struct HugeTotalCase {
    const char* length;  // bar and masonry alike, spacing 1
    // Texts of slots 1 to 3: ratio, count plus and bar weight.
    std::array<const char*, 3> shown;
    double barWeight;
    double countPlus;
};

void PrintTo(const HugeTotalCase& c, std::ostream* out) { *out << c.length; }

class HugeTotal : public AfterAFirstCalculation, public ::testing::WithParamInterface<HugeTotalCase> {};

// With spacing 1 the ratio equals the length, so count plus at the upper end is 2147483648, beyond
// 32 bits but exact in a double. Multiplied by 21184926.178 that is about 4.5e16, or 4.5e19 in
// thousandths, against a 64-bit limit of about 9.2e18.
TEST_P(HugeTotal, FailsAtSlotFourAfterThreeSlots) {
    const HugeTotalCase& c = GetParam();
    state.SelectDiameter(13);
    EXPECT_THAT([&] { state.Calculate(c.length, c.length, "1", recorder.Sink()); },
                ThrowsMessage<calc::EInvalidOp>(calc::EInvalidOp().Message()));
    EXPECT_THAT(recorder.Slots(), ElementsAre(1, 2, 3));
    EXPECT_THAT(recorder.Texts(), ElementsAreArray(c.shown));
    EXPECT_EQ(state.BarWeight(), c.barWeight);
    EXPECT_EQ(state.CountPlus(), c.countPlus);
}

INSTANTIATE_TEST_SUITE_P(
    EndsOfTheRange, HugeTotal,
    ::testing::Values(HugeTotalCase{"2147483647", {"2147483647", "2147483648", "21184926.178"}, 21184926.178,
                                    2147483648.0},
                      HugeTotalCase{"-2147483648", {"-2147483648", "-2147483647", "-21184926.188"},
                                    -21184926.188, -2147483647.0}));

// One is added to or taken from the ratio before rounding half to even: 2.5 gives 3.5, 2.5 and
// 1.5, hence 4, 2 and 2. Deriving the outer counts from the rounded one would give 3 and 1
// instead.
TEST_F(RebarCalcTest, CountsAreRoundedEachOnTheirOwn) {
    calc::TRebarCalc state;
    state.Calculate("0", "500", "200", nullptr);  // ratio 2.5
    EXPECT_EQ(state.CountPlus(), 4.0);
    EXPECT_EQ(state.Count(), 2.0);
    EXPECT_EQ(state.CountMinus(), 2.0);
    state.Calculate("0", "-500", "200", nullptr);  // ratio -2.5
    EXPECT_EQ(state.CountPlus(), -2.0);
    EXPECT_EQ(state.Count(), -2.0);
    EXPECT_EQ(state.CountMinus(), -4.0);
}

TEST_F(RebarCalcTest, AnEmptySinkIsAllowed) {
    calc::TRebarCalc state;
    EXPECT_NO_THROW(state.Calculate("1", "2", "3", calc::DisplaySink{}));
    // Spacing is the last input converted, so finding 3 here shows that the call got through its
    // inputs.
    EXPECT_EQ(state.Spacing(), 3);
}

}  // namespace
