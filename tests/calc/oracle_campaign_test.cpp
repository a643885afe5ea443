// A seeded random campaign comparing the portable engine with the x87 hardware it imitates, bit for
// bit: every operation, every store to double, every conversion and whole calculations. The inputs
// lean hard on the places where a software imitation goes wrong: overflow and gradual underflow,
// double subnormals, values a hair either side of a double rounding tie, halves, the edges of the
// 64-bit integer range and negative zero.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calc/extended.h"
#include "calc/failures.h"
#include "calc/number_text.h"
#include "calc/rebar_calc.h"
#include "long_double_calc.h"

#if defined(CALC_HAVE_LONG_DOUBLE_REFERENCE)

namespace {

using calc::Extended;

// About 1.5 s in an optimised build and 10 s under the address and undefined behaviour sanitizers,
// so the whole campaign runs in both.
constexpr int kArithmeticPairs = 130'000;  // four operations each
constexpr int kStoreCases = 200'000;
constexpr int kRoundingCases = 100'000;    // RoundHalfEven and both RoundScaled scales
constexpr int kFormatCases = 150'000;
constexpr int kCalculateRuns = 40'000;

// The campaign is deterministic for one seed, so a failure reported with its seed and case number
// replays exactly; CALC_ORACLE_SEED runs a different campaign.
std::uint64_t CampaignSeed() {
    if (const char* text = std::getenv("CALC_ORACLE_SEED")) return std::strtoull(text, nullptr, 0);
    return 0x5eed'ca1c'2026'0002ULL;
}

std::string Hex(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", value);
    return buffer;
}

std::string Hex(const Extended& value) {
    char buffer[96];
    mpfr_snprintf(buffer, sizeof buffer, "%Ra", value.Raw());
    return buffer;
}

std::string Hex(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

enum class Kind { Value, ZeroDivide, InvalidOp, Overflow, OtherFailure };

const char* Name(Kind kind) {
    switch (kind) {
        case Kind::Value: return "a value";
        case Kind::ZeroDivide: return "EZeroDivide";
        case Kind::InvalidOp: return "EInvalidOp";
        case Kind::Overflow: return "EOverflow";
        case Kind::OtherFailure: return "another failure";
    }
    return "?";
}

// Stops a broken build from printing a million failures: the first few say everything.
class Campaign {
public:
    explicit Campaign(const char* name) : m_name(name), m_seed(CampaignSeed()), m_random(m_seed) {}
    // The summary shows how often each outcome came up, so a generator that stops reaching the
    // failures or the edges is noticed.
    ~Campaign() {
        std::printf("[ campaign ] %s: %" PRIu64 " cases, seed 0x%" PRIx64 ";", m_name, m_cases, m_seed);
        for (std::size_t kind = 0; kind < m_outcomes.size(); ++kind) {
            if (m_outcomes[kind] != 0) std::printf(" %s %" PRIu64, Name(static_cast<Kind>(kind)), m_outcomes[kind]);
        }
        std::printf("\n");
    }

    std::mt19937_64& Random() { return m_random; }
    void Count(std::uint64_t cases = 1) { m_cases += cases; }
    void Saw(Kind outcome) { ++m_outcomes[static_cast<std::size_t>(outcome)]; }
    bool GaveUp() const { return m_failures >= 10; }

    void Fail(const std::string& what) {
        ++m_failures;
        ADD_FAILURE() << m_name << " case " << m_cases << " (seed 0x" << std::hex << m_seed << "): " << what;
    }

private:
    const char* m_name;
    std::uint64_t m_seed;
    std::mt19937_64 m_random;
    std::uint64_t m_cases = 0;
    std::array<std::uint64_t, 5> m_outcomes = {};
    int m_failures = 0;
};

// Runs one side of a comparison; anything that is not a calc failure escapes and fails the test.
template <typename Work>
Kind Outcome(Work&& work) {
    try {
        work();
        return Kind::Value;
    } catch (const calc::EZeroDivide&) {
        return Kind::ZeroDivide;
    } catch (const calc::EInvalidOp&) {
        return Kind::InvalidOp;
    } catch (const calc::EOverflow&) {
        return Kind::Overflow;
    } catch (const calc::Exception&) {
        return Kind::OtherFailure;
    }
}

Extended FromLongDouble(long double value) {
    Extended result;
    mpfr_set_ld(result.RawForWrite(), value, MPFR_RNDN);  // exact: the formats are the same
    return result;
}

// Equal value and equal sign, so a zero of the wrong sign or a denormal carrying too many bits counts.
bool Same(const Extended& got, long double want) {
    if (std::isnan(want)) return got.IsNan();
    static thread_local struct Holder {
        Holder() { mpfr_init2(value, calc::kSignificandBits); }
        ~Holder() { mpfr_clear(value); }
        mpfr_t value;
    } expected;
    mpfr_set_ld(expected.value, want, MPFR_RNDN);
    return mpfr_equal_p(expected.value, got.Raw()) != 0 && std::signbit(want) == got.IsNegative();
}

bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// ---- Generators -------------------------------------------------------------------------------

constexpr int kBias = 16383;
constexpr int kMaxBiased = 32766;

long double Compose(bool negative, int biased, std::uint64_t significand) {
    // Normal numbers carry the explicit integer bit; the denormals (biased field 0) must not.
    if (biased == 0) {
        significand &= ~(1ULL << 63);
    } else {
        significand |= 1ULL << 63;
    }
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    const unsigned top = (negative ? 0x8000u : 0u) | static_cast<unsigned>(biased);
    bytes[8] = static_cast<unsigned char>(top & 0xFF);
    bytes[9] = static_cast<unsigned char>(top >> 8);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

int Biased(long double value) { return reference::BiasedExponent(value); }

std::uint64_t SignificandOf(long double value) {
    std::uint64_t significand;
    std::memcpy(&significand, &value, 8);
    return significand;
}

class Values {
public:
    explicit Values(std::mt19937_64& random) : m_random(random) {}

    std::uint64_t Bits() { return m_random(); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Between(0, 99) < percent; }

    // The significands where rounding decisions are made: plain random, short (integers, halves and
    // other values with few bits), all ones, and the eleven bits below a double's 53 at, just below
    // and just above the halfway point.
    std::uint64_t Significand() {
        switch (Between(0, 6)) {
            case 0:
            case 1: return Bits();
            case 2: {
                const int kept = Between(1, 20);
                return Bits() & ~((1ULL << (64 - kept)) - 1);
            }
            case 3: return ~0ULL - static_cast<std::uint64_t>(Between(0, 3));
            case 4: {
                const std::uint64_t lowBits[] = {0x400, 0x3FF, 0x401, 0x000, 0x7FF};
                return (Bits() & ~0x7FFULL) | lowBits[Between(0, 4)];
            }
            case 5: return (1ULL << 63) | static_cast<std::uint64_t>(Between(0, 3));
            default: return (Bits() & ~0xFFFFFFFFULL) | (Bits() & 0x3);
        }
    }

    // A biased exponent, mostly near an edge: the format's own ends, the double's ends (overflow
    // and subnormals), 2^63, and the everyday middle.
    int Exponent() {
        switch (Between(0, 9)) {
            case 0: return Between(1, kMaxBiased);
            case 1: return kMaxBiased - Between(0, 3);
            case 2: return Between(0, 3);
            case 3: return kBias + Between(1020, 1026);
            case 4: return kBias - Between(1018, 1080);
            case 5: return kBias + Between(60, 65);
            case 6: return kBias + Between(-30, 30);
            default: return kBias + Between(-70, 70);
        }
    }

    long double Special() {
        static const long double specials[] = {
            0.0L, 1.0L, 0.5L, 1.5L, 2.5L,
            static_cast<long double>(INT32_MAX), static_cast<long double>(INT32_MIN),
            0x1p63L, 0x1p63L - 1, 0x1p63L - 0.5L, 0x1p63L + 2, 0x1p62L + 0.5L,
            LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, DBL_MAX, DBL_MIN, DBL_TRUE_MIN,
            static_cast<long double>(DBL_MAX) + 0x1p970L,  // the double range's rounding edge
            static_cast<long double>(DBL_TRUE_MIN) / 2,    // half the smallest subnormal: a tie to 0
            1e15L, 1e15L - 1, 1e18L, 1e-4L, 1e-5L, 999999999999999.5L,
        };
        const long double value = specials[Between(0, static_cast<int>(std::size(specials)) - 1)];
        return Chance(50) ? -value : value;
    }

    long double Any() {
        if (Chance(8)) return Special();
        if (Chance(5)) return Half();
        return Compose(Chance(50), Exponent(), Significand());
    }

    // k + 1/2 with |k| spread over every magnitude up to 2^62.
    long double Half() {
        const int bits = Between(0, 62);
        const auto k = static_cast<std::int64_t>(Bits() >> (63 - bits));
        const long double value = static_cast<long double>(k) + 0.5L;
        return Chance(50) ? -value : value;
    }

    // A second operand related to the first: equal, opposite, a few bits off, a little smaller or
    // larger, or placed so that a product or a quotient lands at an end of the exponent range.
    long double Partner(long double a) {
        const int biasedA = Biased(a);
        const int unbiasedA = biasedA - kBias;
        const auto clamp = [](int biased) { return std::min(std::max(biased, 0), kMaxBiased); };
        switch (Between(0, 9)) {
            case 0: return Any();
            case 1: return Chance(50) ? a : -a;
            case 2: return Compose(Chance(50), biasedA, SignificandOf(a) ^ Bits() % 8);
            case 3: return Compose(Chance(50), clamp(biasedA + Between(-70, 70)), Significand());
            case 4: {  // a product near the top or in the gradual underflow range
                const int target = Chance(50) ? Between(16380, 16385) : Between(-16450, -16375);
                return Compose(Chance(50), clamp(target - unbiasedA + kBias), Significand());
            }
            case 5: {  // the same for a quotient
                const int target = Chance(50) ? Between(16380, 16385) : Between(-16450, -16375);
                return Compose(Chance(50), clamp(unbiasedA - target + kBias), Significand());
            }
            case 6: return Chance(50) ? 0.0L : -0.0L;
            case 7: return Chance(50) ? 1.0L : -1.0L;
            default: return Any();
        }
    }

private:
    std::mt19937_64& m_random;
};

// ---- Single operations ------------------------------------------------------------------------

TEST(OracleCampaign, ArithmeticMatchesTheHardwareBitForBit) {
    Campaign campaign("arithmetic");
    Values values(campaign.Random());
    const reference::Op ops[] = {reference::Op::Add, reference::Op::Subtract, reference::Op::Multiply,
                                 reference::Op::Divide};
    const char* symbols[] = {" + ", " - ", " * ", " / "};
    for (int i = 0; i < kArithmeticPairs && !campaign.GaveUp(); ++i) {
        const long double a = values.Any();
        const long double b = values.Partner(a);
        const Extended x = FromLongDouble(a);
        const Extended y = FromLongDouble(b);
        for (int op = 0; op < 4; ++op) {
            campaign.Count();
            long double want = 0;
            Extended got;
            const Kind wantKind = Outcome([&] { want = reference::Apply(ops[op], a, b); });
            campaign.Saw(wantKind);
            const Kind gotKind = Outcome([&] {
                switch (ops[op]) {
                    case reference::Op::Add: got = x + y; break;
                    case reference::Op::Subtract: got = x - y; break;
                    case reference::Op::Multiply: got = x * y; break;
                    case reference::Op::Divide: got = x / y; break;
                }
            });
            if (wantKind != gotKind || (wantKind == Kind::Value && !Same(got, want))) {
                campaign.Fail(Hex(a) + symbols[op] + Hex(b) + ": hardware gives " +
                              (wantKind == Kind::Value ? Hex(want) : Name(wantKind)) + ", engine " +
                              (gotKind == Kind::Value ? Hex(got) : Name(gotKind)));
            }
        }
        campaign.Count();
        if (!Same(-x, -a)) campaign.Fail("-(" + Hex(a) + ") gives " + Hex(-x));
    }
}

TEST(OracleCampaign, StoresAndConversionsMatchTheHardware) {
    Campaign campaign("stores");
    Values values(campaign.Random());
    for (int i = 0; i < kStoreCases && !campaign.GaveUp(); ++i) {
        const long double source = values.Any();
        double want = 0;
        double got = 0;
        const Kind wantKind = Outcome([&] { want = reference::ToDouble(source); });
        const Kind gotKind = Outcome([&] { got = FromLongDouble(source).ToDouble(); });
        campaign.Count();
        campaign.Saw(wantKind);
        if (wantKind != gotKind || (wantKind == Kind::Value && !Same(got, want))) {
            campaign.Fail("store of " + Hex(source) + ": hardware gives " +
                          (wantKind == Kind::Value ? Hex(want) : Name(wantKind)) + ", engine " +
                          (gotKind == Kind::Value ? Hex(got) : Name(gotKind)));
        }

        // The three exact constructors, on the same random bits.
        const std::uint64_t bits = values.Bits();
        const auto asDouble = std::bit_cast<double>(bits);
        const auto asInt64 = static_cast<std::int64_t>(bits >> values.Between(0, 63));
        const auto asInt32 = static_cast<std::int32_t>(bits >> 32);
        campaign.Count(3);
        if (std::isfinite(asDouble) && !Same(Extended(asDouble), static_cast<long double>(asDouble))) {
            campaign.Fail("Extended(double " + Hex(asDouble) + ") is not exact");
        }
        if (!Same(Extended(asInt64), static_cast<long double>(asInt64))) {
            campaign.Fail("Extended(int64 " + std::to_string(asInt64) + ") is not exact");
        }
        if (!Same(Extended(asInt32), static_cast<long double>(asInt32))) {
            campaign.Fail("Extended(int32 " + std::to_string(asInt32) + ") is not exact");
        }
    }
}

TEST(OracleCampaign, RoundingToIntegersMatchesTheHardware) {
    Campaign campaign("rounding");
    Values values(campaign.Random());
    for (int i = 0; i < kRoundingCases && !campaign.GaveUp(); ++i) {
        // Mostly values in or near the 64-bit integer range, where the rounding decides something.
        long double value = values.Chance(15) ? values.Any() : values.Half();
        if (values.Chance(40)) value = Compose(values.Chance(50), kBias + values.Between(-3, 64),
                                               values.Significand());
        if (values.Chance(20)) value = values.Partner(value) / 1000;  // decimals of all sizes

        std::int64_t wantInteger = 0;
        std::int64_t gotInteger = 0;
        const Kind wantKind = Outcome([&] { wantInteger = reference::RoundHalfEven(value); });
        const Kind gotKind = Outcome([&] { gotInteger = calc::RoundHalfEven(FromLongDouble(value)); });
        campaign.Count();
        campaign.Saw(wantKind);
        if (wantKind != gotKind || (wantKind == Kind::Value && wantInteger != gotInteger)) {
            campaign.Fail("RoundHalfEven(" + Hex(value) + "): hardware gives " +
                          (wantKind == Kind::Value ? std::to_string(wantInteger) : Name(wantKind)) +
                          ", engine " + (gotKind == Kind::Value ? std::to_string(gotInteger) : Name(gotKind)));
        }

        for (const int scale : {1000, 10000}) {
            long double want = 0;
            Extended got;
            const Kind scaledWantKind = Outcome([&] { want = reference::RoundScaled(value, scale); });
            const Kind scaledGotKind = Outcome([&] { got = calc::RoundScaled(FromLongDouble(value), scale); });
            campaign.Count();
            campaign.Saw(scaledWantKind);
            if (scaledWantKind != scaledGotKind || (scaledWantKind == Kind::Value && !Same(got, want))) {
                campaign.Fail("RoundScaled(" + Hex(value) + ", " + std::to_string(scale) +
                              "): hardware gives " + (scaledWantKind == Kind::Value ? Hex(want) : Name(scaledWantKind)) +
                              ", engine " + (scaledGotKind == Kind::Value ? Hex(got) : Name(scaledGotKind)));
            }
        }
    }
}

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

TEST(OracleCampaign, FormatGeneralMatchesTheHardwareText) {
    Campaign campaign("FormatGeneral");
    Values values(campaign.Random());
    SeparatorScope separatorScope;
    const char32_t separators[] = {U'.', U',', U'\u066B'};
    for (int i = 0; i < kFormatCases && !campaign.GaveUp(); ++i) {
        if (i % 1000 == 0) calc::SetDecimalSeparator(separators[values.Between(0, 2)]);
        long double value = 0;
        switch (values.Between(0, 5)) {
            case 0:
            case 1: value = values.Any(); break;
            case 2: {  // short decimals, as the calculation shows them
                const int digits = values.Between(1, 19);
                long double mantissa = 0;
                for (int d = 0; d < digits; ++d) mantissa = mantissa * 10 + values.Between(0, 9);
                value = mantissa / reference::kPowersLow[static_cast<std::size_t>(values.Between(0, 25))];
                break;
            }
            case 3: {  // sixteen digits whose last decides the rounding to fifteen
                std::int64_t digits =
                    1'000'000'000'000'000LL + static_cast<std::int64_t>(values.Bits() % 9'000'000'000'000'000ULL);
                digits = digits / 10 * 10 + values.Between(4, 6);
                if (values.Chance(10)) digits = 9'999'999'999'999'990LL + values.Between(4, 6);
                const int shift = values.Between(-20, 20);
                value = static_cast<long double>(digits) / 10;
                value = shift >= 0 ? value * reference::kPowersLow[static_cast<std::size_t>(shift)]
                                   : value / reference::kPowersLow[static_cast<std::size_t>(-shift)];
                break;
            }
            case 4:  // the doubles the calculation stores
                value = static_cast<double>(values.Any());
                break;
            default: {
                // Nineteen digits ending in 4995, anywhere in the range: the scaled value then lands
                // within a few units of the last place of a tie when it is rounded to 18 digits, so a
                // single power of ten off by one unit changes the sixteenth digit and the text.
                std::uint64_t digits = 100'000'000'000'000 + values.Bits() % 900'000'000'000'000;
                digits = digits * 10'000 + 4995;
                value = static_cast<long double>(digits);
                const int power = values.Between(-4940, 4910);
                const std::size_t magnitude = static_cast<std::size_t>(power < 0 ? -power : power);
                for (const long double factor : {reference::kPowersLow[magnitude % 32],
                                                 reference::kPowersMiddle[(magnitude / 32) % 16],
                                                 reference::kPowersHigh[magnitude / 512]}) {
                    value = power < 0 ? value / factor : value * factor;
                }
                break;
            }
        }
        if (values.Chance(50)) value = -value;
        campaign.Count();
        const std::string want = reference::FormatGeneral(value);
        const std::string got = calc::FormatGeneral(FromLongDouble(value));
        if (want != got) {
            campaign.Fail("FormatGeneral(" + Hex(value) + "): hardware writes \"" + want + "\", engine \"" +
                          got + "\"");
        }
    }
}

// ---- Whole calculations -----------------------------------------------------------------------

using Slots = std::vector<std::pair<int, std::string>>;

// Lengths as a user, a careless user and an adversary type them.
class Inputs {
public:
    explicit Inputs(Values& values) : m_values(values) {
        // Quotients whose 64-bit rounding lands exactly halfway between two doubles: the store to
        // Ratio then rounds twice, which a direct rounding to double gets wrong.
        std::mt19937_64 search(0xd0b1e);
        while (m_ties.size() < 64) {
            const auto masonry = static_cast<std::int32_t>(search());
            const auto spacing = static_cast<std::int32_t>(search() >> 40) | 1;
            const long double quotient = static_cast<long double>(masonry) / spacing;
            if ((SignificandOf(quotient) & 0x7FF) == 0x400) m_ties.emplace_back(masonry, spacing);
        }
    }

    std::int32_t Number() {
        switch (m_values.Between(0, 7)) {
            case 0: {
                const std::int32_t edges[] = {0, 1, -1, 2, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1};
                return edges[m_values.Between(0, 7)];
            }
            case 1: return m_values.Between(-20, 20);
            case 2:
            case 3: return m_values.Between(100, 20000);
            case 4: return static_cast<std::int32_t>(m_values.Bits());
            case 5: return static_cast<std::int32_t>(m_values.Bits() >> m_values.Between(32, 63));
            default: return m_values.Between(1, 1'000'000);
        }
    }

    // Masonry and spacing, sometimes chosen for a ratio of k + 1/2, a double rounding tie, zero, or
    // a total right at the edge of what the ten-thousandths rounding can hold in 64 bits, where a
    // negative ratio can let slot 4 pass and make slot 6 fail.
    std::pair<std::int32_t, std::int32_t> MasonryAndSpacing(std::int32_t bar, double massPerMetre) {
        const long double barWeight = std::fabs(static_cast<long double>(bar) * massPerMetre / 1000);
        if (barWeight >= 1 && m_values.Chance(5)) {
            const long double edge = 0x1p63L / 10000 / barWeight;
            if (edge < 0x1p31L) {
                const auto ratio = static_cast<std::int32_t>(edge) + m_values.Between(-2, 2);
                return m_values.Chance(50) ? std::pair{-ratio, 1} : std::pair{ratio, -1};
            }
        }
        switch (m_values.Between(0, 9)) {
            case 0: {
                const std::int32_t spacing = 2 * m_values.Between(1, 5000);
                return {spacing * m_values.Between(-1000, 1000) + spacing / 2, spacing};
            }
            case 1: return m_ties[static_cast<std::size_t>(m_values.Between(0, 63))];
            case 2: return {Number(), 0};
            case 3: return {Number(), m_values.Chance(50) ? 1 : -1};
            default: return {Number(), Number()};
        }
    }

    std::string Text(std::int32_t value) {
        const auto magnitude = static_cast<std::uint32_t>(value);
        char buffer[48];
        switch (m_values.Between(0, 19)) {
            case 0: std::snprintf(buffer, sizeof buffer, "$%X", magnitude); return buffer;
            case 1: std::snprintf(buffer, sizeof buffer, "0x%x", magnitude); return buffer;
            case 2: std::snprintf(buffer, sizeof buffer, "  %d", value); return buffer;
            case 3: return value >= 0 ? "+" + std::to_string(value) : std::to_string(value);
            case 4: {  // what a user might type instead
                const char* bad[] = {"", " ", "1.5", "1,5", "12 ", "--3", "- 3", "2147483648",
                                     "-2147483649", "$", "0x", "$100000000", "Длина арм."};
                return bad[m_values.Between(0, 12)];
            }
            default: return std::to_string(value);
        }
    }

private:
    Values& m_values;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_ties;
};

std::string Describe(const Slots& slots) {
    std::ostringstream out;
    for (const auto& [slot, text] : slots) out << ' ' << slot << ":\"" << text << '"';
    return out.str();
}

std::string CompareFields(const calc::TRebarCalc& got, const reference::TRebarCalc& want) {
    std::ostringstream out;
    const auto integer = [&out](const char* name, std::int32_t g, std::int32_t w) {
        if (g != w) out << ' ' << name << " engine " << g << " hardware " << w;
    };
    const auto real = [&out](const char* name, double g, double w) {
        if (!Same(g, w)) out << ' ' << name << " engine " << Hex(g) << " hardware " << Hex(w);
    };
    integer("MasonryLength", got.MasonryLength(), want.MasonryLength());
    integer("Spacing", got.Spacing(), want.Spacing());
    integer("BarLength", got.BarLength(), want.BarLength());
    real("CountPlus", got.CountPlus(), want.CountPlus());
    real("MassPerMetre", got.MassPerMetre(), want.MassPerMetre());
    real("BarWeight", got.BarWeight(), want.BarWeight());
    real("TotalPlus", got.TotalPlus(), want.TotalPlus());
    real("CountMinus", got.CountMinus(), want.CountMinus());
    real("TotalMinus", got.TotalMinus(), want.TotalMinus());
    real("Count", got.Count(), want.Count());
    real("Total", got.Total(), want.Total());
    real("Ratio", got.Ratio(), want.Ratio());
    return out.str();
}

// One engine and one hardware state, driven through the same long history, since nothing is ever
// reset and a failure must leave exactly the earlier steps' values behind.
TEST(OracleCampaign, WholeCalculationsMatchTheHardware) {
    Campaign campaign("Calculate");
    Values values(campaign.Random());
    Inputs inputs(values);
    calc::TRebarCalc engine;
    reference::TRebarCalc hardware;
    SeparatorScope separatorScope;
    calc::SetDecimalSeparator(U'.');

    for (int i = 0; i < kCalculateRuns && !campaign.GaveUp(); ++i) {
        if (values.Chance(30)) {
            const std::int32_t rows[] = {-1, values.Between(0, 13), values.Between(0, 13), 14, INT32_MIN,
                                         static_cast<std::int32_t>(values.Bits())};
            const std::int32_t row = rows[values.Between(0, 5)];
            campaign.Count();
            const std::string got = engine.SelectDiameter(row);
            const std::string want = hardware.SelectDiameter(row);
            if (got != want || !Same(engine.MassPerMetre(), hardware.MassPerMetre())) {
                campaign.Fail("SelectDiameter(" + std::to_string(row) + "): engine \"" + got + "\", hardware \"" +
                              want + "\"");
            }
        }

        const std::int32_t barValue = inputs.Number();
        const auto [masonry, spacing] = inputs.MasonryAndSpacing(barValue, hardware.MassPerMetre());
        const std::string bar = inputs.Text(barValue);
        const std::string masonryText = inputs.Text(masonry);
        const std::string spacingText = inputs.Text(spacing);

        Slots gotSlots;
        Slots wantSlots;
        std::string gotMessage;
        std::string wantMessage;
        const Kind gotKind = Outcome([&] {
            try {
                engine.Calculate(bar, masonryText, spacingText,
                                 [&gotSlots](int slot, const std::string& text) { gotSlots.emplace_back(slot, text); });
            } catch (const calc::Exception& failure) {
                gotMessage = failure.Message();
                throw;
            }
        });
        const Kind wantKind = Outcome([&] {
            try {
                hardware.Calculate(bar, masonryText, spacingText,
                                   [&wantSlots](int slot, std::string text) { wantSlots.emplace_back(slot, std::move(text)); });
            } catch (const calc::Exception& failure) {
                wantMessage = failure.Message();
                throw;
            }
        });
        campaign.Count();
        campaign.Saw(wantKind);
        const std::string fields = CompareFields(engine, hardware);
        if (gotKind != wantKind || gotMessage != wantMessage || gotSlots != wantSlots || !fields.empty()) {
            campaign.Fail("Calculate(\"" + bar + "\", \"" + masonryText + "\", \"" + spacingText +
                          "\") with mass " + Hex(hardware.MassPerMetre()) + ": engine " + Name(gotKind) + " '" +
                          gotMessage + "'" + Describe(gotSlots) + "; hardware " + Name(wantKind) + " '" +
                          wantMessage + "'" + Describe(wantSlots) + (fields.empty() ? "" : ";" + fields));
        }
    }
}

// The oracle's own power table must be what it claims: the long double nearest to each power.
TEST(OracleCampaign, ReferencePowersOfTenAreCorrectlyRounded) {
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
