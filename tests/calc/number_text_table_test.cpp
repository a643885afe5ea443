#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <limits>
#include <string>
#include <type_traits>

#include "calc/extended.h"
#include "calc/failures.h"
#include "calc/number_text.h"

namespace {

using calc::Extended;
using ::testing::ThrowsMessage;

// Sets the separator for one test and puts the usual one back, so tests never leak into each other.
class Separator {
public:
    explicit Separator(char32_t separator) : m_saved(calc::DecimalSeparator()) {
        calc::SetDecimalSeparator(separator);
    }
    ~Separator() { calc::SetDecimalSeparator(m_saved); }

private:
    char32_t m_saved;
};

// ---- ParseInt32 ----

struct ParseCase {
    std::string text;
    std::int32_t value;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.text << "\" -> " << c.value; }

class ParseInt32Accepts : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseInt32Accepts, ReturnsTheValue) {
    EXPECT_EQ(calc::ParseInt32(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInt32Accepts,
    ::testing::Values(ParseCase{"  42", 42}, ParseCase{"+7", 7}, ParseCase{"-0", 0}, ParseCase{"007", 7},
                      ParseCase{"0", 0}, ParseCase{"2147483647", 2147483647},
                      ParseCase{"-2147483648", -2147483647 - 1}, ParseCase{"$10", 16}, ParseCase{"x10", 16},
                      ParseCase{"X10", 16}, ParseCase{"0x10", 16}, ParseCase{"0X10", 16},
                      ParseCase{"$FFFFFFFF", -1}, ParseCase{"$ffffffff", -1}, ParseCase{"-$1", -1},
                      ParseCase{"$80000000", -2147483647 - 1}, ParseCase{"-$80000000", -2147483647 - 1},
                      ParseCase{"$0000000000FF", 255}, ParseCase{"+$a", 10}));

class ParseInt32Rejects : public ::testing::TestWithParam<std::string> {};

// The message quotes the whole text exactly as passed in, spaces included.
TEST_P(ParseInt32Rejects, QuotingTheWholeText) {
    const std::string& text = GetParam();
    EXPECT_THAT([&] { (void)calc::ParseInt32(text); },
                ThrowsMessage<calc::EConvertError>("'" + text + "' is not a valid integer value"));
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseInt32Rejects,
                         ::testing::Values("42 ", "", " ", "2147483648", "-2147483649", "21474836470", "$", "0x",
                                           "-", "+", "+-1", "- 1", "\t1", "$100000000", "1.5", "1,5", "1e3",
                                           "0x-1", "$G", "x", "Длина арм.", "Длина кладк.", "Шаг"));

TEST(ParseInt32, QuotesTextWithAnEmbeddedNulWhole) {
    const std::string text("1\0", 2);
    try {
        (void)calc::ParseInt32(text);
        FAIL() << "no failure raised";
    } catch (const calc::EConvertError& failure) {
        EXPECT_EQ(failure.Message(), "'" + text + "' is not a valid integer value");
    }
}

// Every failure is a calc::Exception, which the window's failure reporter shows; a conversion failure
// is not an arithmetic one, and the arithmetic ones share EMathError.
static_assert(std::is_base_of_v<calc::Exception, calc::EConvertError>);
static_assert(!std::is_base_of_v<calc::EMathError, calc::EConvertError>);
static_assert(std::is_base_of_v<calc::EExternal, calc::EMathError>);
static_assert(std::is_base_of_v<calc::EMathError, calc::EZeroDivide>);
static_assert(std::is_base_of_v<calc::EMathError, calc::EInvalidOp>);
static_assert(std::is_base_of_v<calc::EMathError, calc::EOverflow>);

// The user's text is quoted as it was typed, never read as a format: printf directives, quotes
// and a text far longer than any buffer come back whole, and what() says the same as Message().
TEST(ParseInt32, QuotesTheTextVerbatim) {
    for (const std::string& text : {std::string("%s%d%n"), std::string("'12'"), std::string(5000, '9') + "x",
                                    std::string("\xD0\x94\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xB0")}) {
        try {
            (void)calc::ParseInt32(text);
            ADD_FAILURE() << "no failure raised for " << text;
        } catch (const calc::EConvertError& failure) {
            EXPECT_EQ(failure.Message(), "'" + text + "' is not a valid integer value");
            EXPECT_STREQ(failure.what(), failure.Message().c_str());
        }
    }
}

// ---- RoundHalfEven and RoundScaled ----

struct RoundCase {
    double value;
    std::int64_t rounded;
};

void PrintTo(const RoundCase& c, std::ostream* out) { *out << c.value << " -> " << c.rounded; }

class RoundHalfEvenRounds : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenRounds, ToTheNearestEvenOnTies) {
    EXPECT_EQ(calc::RoundHalfEven(Extended(GetParam().value)), GetParam().rounded);
}

INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenRounds,
                         ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2},
                                           RoundCase{3.5, 4}, RoundCase{-0.5, 0}, RoundCase{-2.5, -2},
                                           RoundCase{-1.5, -2}, RoundCase{2.4999999999999996, 2},
                                           RoundCase{-9223372036854775808.0, INT64_MIN}));

TEST(RoundHalfEven, RaisesInvalidOpOutsideInt64) {
    for (double value : {9.3e18, 9223372036854775808.0, -9.3e18, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THAT([&] { (void)calc::RoundHalfEven(Extended(value)); },
                    ThrowsMessage<calc::EInvalidOp>("Invalid floating point operation"))
            << value;
    }
}

TEST(RoundHalfEven, AcceptsTheLargestInt64HeldExactlyInExtended) {
    const Extended largest(std::int64_t{INT64_MAX});
    EXPECT_EQ(calc::RoundHalfEven(largest), INT64_MAX);
}

TEST(RoundScaled, RoundsHalfEvenAtTheScale) {
    Separator dot(U'.');
    // Exact ties at the scale go to the even neighbour, in both directions and signs.
    EXPECT_EQ(calc::FormatGeneral(calc::RoundScaled(Extended(0.0625), 1000)), "0.062");
    EXPECT_EQ(calc::FormatGeneral(calc::RoundScaled(Extended(0.1875), 1000)), "0.188");
    EXPECT_EQ(calc::FormatGeneral(calc::RoundScaled(Extended(-0.0625), 1000)), "-0.062");
    // The double nearest 2.00005 lies just below the tie, so it rounds down.
    EXPECT_EQ(calc::FormatGeneral(calc::RoundScaled(Extended(2.00005), 10000)), "2");
    EXPECT_EQ(calc::FormatGeneral(calc::RoundScaled(Extended(10.0 / 3.0), 10000)), "3.3333");
}

// ---- FormatGeneral ----

struct FormatCase {
    double value;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.value << " -> " << c.text; }

class FormatGeneralWithComma : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatGeneralWithComma, WritesFifteenDigitsAtMost) {
    Separator comma(U',');
    EXPECT_EQ(calc::FormatGeneral(Extended(GetParam().value)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatGeneralWithComma,
    ::testing::Values(FormatCase{2.5, "2,5"}, FormatCase{-4.933, "-4,933"}, FormatCase{0.0, "0"},
                      FormatCase{-0.0, "0"}, FormatCase{2147483648.0, "2147483648"},
                      FormatCase{45494282551342100.0, "4,54942825513421E16"}, FormatCase{0.0001, "0,0001"},
                      FormatCase{0.00001, "1E-5"}, FormatCase{999999999999999.0, "999999999999999"},
                      FormatCase{1e15, "1E15"}, FormatCase{0.1, "0,1"}, FormatCase{-1.0, "-1"},
                      FormatCase{123456789012345678.0, "1,23456789012346E17"},
                      FormatCase{9999999999999999.0, "1E16"}, FormatCase{0.00099999999999999999, "0,001"},
                      FormatCase{1e300, "1E300"}, FormatCase{-2.5e-300, "-2,5E-300"},
                      FormatCase{4.9406564584124654e-324, "4,94065645841247E-324"},
                      FormatCase{std::numeric_limits<double>::infinity(), "INF"},
                      FormatCase{-std::numeric_limits<double>::infinity(), "-INF"},
                      FormatCase{std::numeric_limits<double>::quiet_NaN(), "NAN"}));

TEST(FormatGeneral, WritesOneThirdWithFifteenThrees) {
    Separator dot(U'.');
    const Extended third = Extended(std::int32_t{1}) / Extended(std::int32_t{3});
    EXPECT_EQ(calc::FormatGeneral(third), "0.333333333333333");
}

// Values at the edges of the extended range, each 2^exponent (times a decimal where given).
struct ExtremeCase {
    const char* decimal;  // when set, the value is this decimal text instead of a power of two
    long exponent;
    const char* text;
};

void PrintTo(const ExtremeCase& c, std::ostream* out) {
    if (c.decimal) *out << c.decimal;
    else *out << "2^" << c.exponent;
}

class FormatExtreme : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(FormatExtreme, WritesTheHardwareText) {
    const ExtremeCase& c = GetParam();
    Separator dot(U'.');
    Extended value;
    if (c.decimal) mpfr_set_str(value.RawForWrite(), c.decimal, 10, MPFR_RNDN);
    else mpfr_set_ui_2exp(value.RawForWrite(), 1, c.exponent, MPFR_RNDN);
    EXPECT_EQ(calc::FormatGeneral(value), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    ExtendedRange, FormatExtreme,
    ::testing::Values(ExtremeCase{"1.18973149535723176502e4932", 0, "1.18973149535723E4932"},  // the largest
                      // Below the smallest normal the value reads as zero, like the hardware's zero
                      // exponent field.
                      ExtremeCase{nullptr, -16400, "0"},
                      ExtremeCase{nullptr, -16382, "3.36210314311209E-4932"},  // the smallest normal
                      // Far down the range the decimal exponent estimate can be one too high: a
                      // leading zero takes one of the fifteen digit places, as on the hardware.
                      ExtremeCase{nullptr, -16374, "0.8606984046367E-4929"}));

TEST(FormatGeneral, WritesAMultiByteSeparatorAsUtf8) {
    Separator arabic(U'\u066B');
    EXPECT_EQ(calc::FormatGeneral(Extended(2.5)), "2\u066B5");
    EXPECT_EQ(calc::DecimalSeparator(), U'\u066B');
}

// ---- Extended failure kinds ----

TEST(Extended, RaisesTheHardwareFailureKinds) {
    const Extended zero(std::int32_t{0}), one(std::int32_t{1});
    EXPECT_THAT([&] { (void)(one / zero); }, ThrowsMessage<calc::EZeroDivide>("Floating point division by zero"));
    EXPECT_THAT([&] { (void)(zero / zero); }, ThrowsMessage<calc::EInvalidOp>("Invalid floating point operation"));
    Extended huge;
    mpfr_set_ui_2exp(huge.RawForWrite(), 1, 16383, MPFR_RNDN);
    EXPECT_THAT([&] { (void)(huge * huge); }, ThrowsMessage<calc::EOverflow>("Floating point overflow"));
    EXPECT_THAT([&] { (void)huge.ToDouble(); }, ThrowsMessage<calc::EOverflow>("Floating point overflow"));
}

TEST(Extended, RoundsAQuotientTwiceOnTheWayToADouble) {
    // The quotient is rounded to 64 bits first, and that value lands on a 53-bit tie that the exact
    // quotient does not: the stored double differs from the directly rounded one in the last bit.
    struct Case { std::int32_t a, b; double twice, once; };
    for (const Case& c : {Case{2000000011, 2439, 820008.2045920459, 820008.204592046},
                          Case{2000000011, 2675, 747663.5555140187, 747663.5555140186},
                          Case{1234567891, 11143, 110793.13389571928, 110793.1338957193}}) {
        EXPECT_EQ(static_cast<double>(c.a) / c.b, c.once);
        EXPECT_EQ((Extended(c.a) / Extended(c.b)).ToDouble(), c.twice) << c.a << " / " << c.b;
    }
}

TEST(Extended, UnderflowIsSilentAndGradual) {
    Extended tiny;
    mpfr_set_ui_2exp(tiny.RawForWrite(), 1, -16440, MPFR_RNDN);
    const Extended quotient = tiny / Extended(std::int32_t{16});  // 2^-16444: a denormal, exactly
    EXPECT_EQ(mpfr_cmp_ui_2exp(quotient.Raw(), 1, -16444), 0);
    const Extended gone = tiny / Extended(std::int64_t{std::int64_t{1} << 40});  // below half the smallest
    EXPECT_TRUE(gone.IsZero());
}

}  // namespace
