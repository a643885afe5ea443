// A seeded random campaign comparing the portable engine with the x87 hardware it imitates, bit for
// bit: every operation, every store to double, every conversion and whole calculations. The inputs
// come from reference/oracle_inputs.h; what the oracle checks independently of the engine, and
// what it does not, is said in reference/long_double_calc.h.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calc/extended.h"
#include "calc/failures.h"
#include "calc/number_text.h"
#include "calc/rebar_calc.h"
#include "long_double_calc.h"
#include "oracle_campaign.h"
#include "oracle_inputs.h"

#if defined(CALC_HAVE_LONG_DOUBLE_REFERENCE)

namespace {

using calc::Extended;
using oracle::Campaign;
using oracle::Show;

// About 1.5 s in an optimised build and 10 s under the address and undefined behaviour sanitizers,
// so the whole campaign runs in both.
constexpr int kArithmeticPairs = 130'000;  // four operations each
constexpr int kStoreCases = 200'000;
constexpr int kRoundingCases = 100'000;    // RoundHalfEven and both RoundScaled scales
constexpr int kFormatCases = 150'000;
constexpr int kCalculateRuns = 40'000;

// The compiler's long double is the 80-bit format here, but an emulator may still run x87 code with
// a narrower significand (valgrind uses 53 bits); then there is no hardware to compare with.
class OracleCampaign : public ::testing::Test {
protected:
    void SetUp() override {
        if (!reference::HardwareHasExtendedFormat()) {
            GTEST_SKIP() << "long double arithmetic is not 80 bits wide at run time (an emulator?), so there "
                            "is no hardware oracle";
        }
    }
};

// Sets the separator for one test and puts the usual one back.
class SeparatorScope {
public:
    SeparatorScope() : m_saved(calc::DecimalSeparator()) {}
    ~SeparatorScope() { calc::SetDecimalSeparator(m_saved); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    char32_t m_saved;
};

// ---- Single operations ------------------------------------------------------------------------

Extended Apply(reference::Op op, const Extended& x, const Extended& y) {
    switch (op) {
        case reference::Op::Add: return x + y;
        case reference::Op::Subtract: return x - y;
        case reference::Op::Multiply: return x * y;
        case reference::Op::Divide: return x / y;
    }
    return Extended();
}

TEST_F(OracleCampaign, ArithmeticMatchesTheHardwareBitForBit) {
    Campaign campaign("arithmetic");
    reference::Values values(campaign.Random());
    const std::pair<reference::Op, const char*> ops[] = {{reference::Op::Add, " + "},
                                                         {reference::Op::Subtract, " - "},
                                                         {reference::Op::Multiply, " * "},
                                                         {reference::Op::Divide, " / "}};
    for (int i = 0; i < kArithmeticPairs && !campaign.GaveUp(); ++i) {
        const long double a = values.Any();
        const long double b = values.Partner(a);
        const Extended x = oracle::FromLongDouble(a);
        const Extended y = oracle::FromLongDouble(b);
        for (const auto& op : ops) {
            campaign.Compare(Show(a) + op.second + Show(b), [&] { return reference::Apply(op.first, a, b); },
                             [&] { return Apply(op.first, x, y); });
        }
        campaign.Compare("-(" + Show(a) + ")", [&] { return -a; }, [&] { return -x; });
    }
}

TEST_F(OracleCampaign, StoresAndConversionsMatchTheHardware) {
    Campaign campaign("stores");
    reference::Values values(campaign.Random());
    for (int i = 0; i < kStoreCases && !campaign.GaveUp(); ++i) {
        const long double source = values.Any();
        campaign.Compare("store of " + Show(source), [&] { return reference::ToDouble(source); },
                         [&] { return oracle::FromLongDouble(source).ToDouble(); });

        // The three exact constructors, on the same random bits.
        const std::uint64_t bits = values.Bits();
        const auto asDouble = std::bit_cast<double>(bits);
        const auto asInt64 = static_cast<std::int64_t>(bits >> values.Between(0, 63));
        const auto asInt32 = static_cast<std::int32_t>(bits >> 32);
        if (std::isfinite(asDouble)) {
            campaign.Compare("Extended(double " + Show(asDouble) + ")",
                             [&] { return static_cast<long double>(asDouble); }, [&] { return Extended(asDouble); });
        }
        campaign.Compare("Extended(int64 " + std::to_string(asInt64) + ")",
                         [&] { return static_cast<long double>(asInt64); }, [&] { return Extended(asInt64); });
        campaign.Compare("Extended(int32 " + std::to_string(asInt32) + ")",
                         [&] { return static_cast<long double>(asInt32); }, [&] { return Extended(asInt32); });
    }
}

TEST_F(OracleCampaign, RoundingToIntegersMatchesTheHardware) {
    Campaign campaign("rounding");
    reference::Values values(campaign.Random());
    for (int i = 0; i < kRoundingCases && !campaign.GaveUp(); ++i) {
        const long double value = values.ForRounding();
        campaign.Compare("RoundHalfEven(" + Show(value) + ")", [&] { return reference::RoundHalfEven(value); },
                         [&] { return calc::RoundHalfEven(oracle::FromLongDouble(value)); });
        for (const int scale : {1000, 10000}) {
            campaign.Compare("RoundScaled(" + Show(value) + ", " + std::to_string(scale) + ")",
                             [&] { return reference::RoundScaled(value, scale); },
                             [&] { return calc::RoundScaled(oracle::FromLongDouble(value), scale); });
        }
    }
}

TEST_F(OracleCampaign, FormatGeneralMatchesTheHardwareText) {
    Campaign campaign("FormatGeneral");
    reference::Values values(campaign.Random());
    SeparatorScope separatorScope;
    const char32_t separators[] = {U'.', U',', U'\u066B'};
    for (int i = 0; i < kFormatCases && !campaign.GaveUp(); ++i) {
        if (i % 1000 == 0) calc::SetDecimalSeparator(separators[values.Between(0, 2)]);
        const long double value = values.ForFormatting();
        campaign.Count();
        const std::string want = reference::FormatGeneral(value);
        const std::string got = calc::FormatGeneral(oracle::FromLongDouble(value));
        if (want != got) {
            campaign.Fail("FormatGeneral(" + Show(value) + "): hardware writes \"" + want + "\", engine \"" + got +
                          "\"");
        }
    }
}

// ---- Whole calculations -----------------------------------------------------------------------

// What one Calculate did: the slots it delivered in order, and how it ended.
struct Calculation {
    std::vector<std::pair<int, std::string>> slots;
    oracle::Kind kind = oracle::Kind::Value;
    std::string message;

    bool operator==(const Calculation&) const = default;

    std::string Describe() const {
        std::ostringstream out;
        out << oracle::Name(kind) << " '" << message << "'";
        for (const auto& [slot, text] : slots) out << ' ' << slot << ":\"" << text << '"';
        return out.str();
    }
};

// The engine and the oracle have the same interface, so one driver serves both.
template <typename State>
Calculation Calculate(State& state, const std::string& bar, const std::string& masonry, const std::string& spacing) {
    Calculation run;
    run.kind = oracle::Outcome([&] {
        try {
            state.Calculate(bar, masonry, spacing,
                            [&run](int slot, const std::string& text) { run.slots.emplace_back(slot, text); });
        } catch (const calc::Exception& failure) {
            run.message = failure.Message();
            throw;
        }
    });
    return run;
}

// Every field of the state, so a failure that leaves a wrong value behind is caught too.
std::string CompareFields(const calc::TRebarCalc& got, const reference::TRebarCalc& want) {
    std::ostringstream out;
    const auto field = [&out](const char* name, auto g, auto w) {
        if (!oracle::Same(g, w)) out << ' ' << name << " engine " << Show(g) << " hardware " << Show(w);
    };
    field("MasonryLength", std::int64_t{got.MasonryLength()}, std::int64_t{want.MasonryLength()});
    field("Spacing", std::int64_t{got.Spacing()}, std::int64_t{want.Spacing()});
    field("BarLength", std::int64_t{got.BarLength()}, std::int64_t{want.BarLength()});
    field("CountPlus", got.CountPlus(), want.CountPlus());
    field("MassPerMetre", got.MassPerMetre(), want.MassPerMetre());
    field("BarWeight", got.BarWeight(), want.BarWeight());
    field("TotalPlus", got.TotalPlus(), want.TotalPlus());
    field("CountMinus", got.CountMinus(), want.CountMinus());
    field("TotalMinus", got.TotalMinus(), want.TotalMinus());
    field("Count", got.Count(), want.Count());
    field("Total", got.Total(), want.Total());
    field("Ratio", got.Ratio(), want.Ratio());
    return out.str();
}

// One engine and one hardware state, driven through the same long history, since nothing is ever
// reset and a failure must leave exactly the earlier steps' values behind.
TEST_F(OracleCampaign, WholeCalculationsMatchTheHardware) {
    Campaign campaign("Calculate");
    reference::Values values(campaign.Random());
    const std::vector<reference::LengthPair> ties = reference::DoubleRoundingTies(64);
    ASSERT_EQ(ties.size(), 64u) << "too few quotients that round twice on the way to a double";
    reference::Inputs inputs(values, ties);
    calc::TRebarCalc engine;
    reference::TRebarCalc hardware;
    SeparatorScope separatorScope;
    calc::SetDecimalSeparator(U'.');

    for (int i = 0; i < kCalculateRuns && !campaign.GaveUp(); ++i) {
        if (values.Chance(30)) {
            const std::int32_t row = inputs.Row();
            campaign.Count();
            const std::string got = engine.SelectDiameter(row);
            const std::string want = hardware.SelectDiameter(row);
            if (got != want || !oracle::Same(engine.MassPerMetre(), hardware.MassPerMetre())) {
                campaign.Fail("SelectDiameter(" + std::to_string(row) + "): engine \"" + got + "\", hardware \"" +
                              want + "\"");
            }
        }

        const std::int32_t barValue = inputs.Number();
        const auto [masonryValue, spacingValue] = inputs.MasonryAndSpacing(barValue, hardware.MassPerMetre());
        const std::string bar = inputs.Text(barValue);
        const std::string masonry = inputs.Text(masonryValue);
        const std::string spacing = inputs.Text(spacingValue);

        const Calculation got = Calculate(engine, bar, masonry, spacing);
        const Calculation want = Calculate(hardware, bar, masonry, spacing);
        campaign.Count();
        campaign.Saw(want.kind);
        const std::string fields = CompareFields(engine, hardware);
        if (got != want || !fields.empty()) {
            campaign.Fail("Calculate(\"" + bar + "\", \"" + masonry + "\", \"" + spacing + "\") with mass " +
                          Show(hardware.MassPerMetre()) + ": engine " + got.Describe() + "; hardware " +
                          want.Describe() + (fields.empty() ? "" : ";" + fields));
        }
    }
}

// The oracle's own power table must be what it claims: the long double nearest to each power.
TEST_F(OracleCampaign, ReferencePowersOfTenAreCorrectlyRounded) {
    mpfr_t exact;
    mpfr_init2(exact, 256);
    const auto check = [&exact](long double power, unsigned long exponent) {
        mpfr_ui_pow_ui(exact, 10, exponent, MPFR_RNDN);
        EXPECT_EQ(power, mpfr_get_ld(exact, MPFR_RNDN)) << "10^" << exponent;
    };
    for (unsigned long k = 0; k < 32; ++k) check(reference::kPowersLow[k], k);
    for (unsigned long m = 0; m < 16; ++m) check(reference::kPowersMiddle[m], 32 * m);
    for (unsigned long j = 0; j < 10; ++j) check(reference::kPowersHigh[j], 512 * j);
    mpfr_clear(exact);
}

}  // namespace

#else

TEST(OracleCampaign, NeedsTheX87ExtendedFormat) {
    GTEST_SKIP() << "long double is not the 80-bit extended format here, so there is no hardware oracle";
}

#endif
