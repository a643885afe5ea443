#pragma once

// Seeded input generators for comparing the engine with the x87 oracle. They lean hard on the places
// where a software imitation goes wrong: overflow and gradual underflow, double subnormals, values a
// hair either side of a double rounding tie, halves, the edges of the 64-bit integer range and
// negative zero.

#include "long_double_calc.h"

#if defined(CALC_HAVE_LONG_DOUBLE_REFERENCE)

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace reference {

inline constexpr int kBias = 16383;
inline constexpr int kMaxBiased = 32766;

// A long double from its fields. Normal numbers carry the explicit integer bit; the denormals
// (biased field 0) must not.
inline long double Compose(bool negative, int biased, std::uint64_t significand) {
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

inline std::uint64_t SignificandOf(long double value) {
    std::uint64_t significand;
    std::memcpy(&significand, &value, 8);
    return significand;
}

using LengthPair = std::pair<std::int32_t, std::int32_t>;

// Masonry and spacing whose quotient, rounded to 64 bits, lands exactly halfway between two
// doubles: the store to the ratio then rounds twice, which a direct rounding to double gets wrong.
// About one quotient in 2048 is such a tie on the hardware. Where long double arithmetic is not
// really 80 bits wide (under an emulator) none ever is, so the search gives up after a bounded
// number of tries and returns what it found.
inline std::vector<LengthPair> DoubleRoundingTies(std::size_t count) {
    constexpr int kTries = 1 << 24;
    std::vector<LengthPair> ties;
    std::mt19937_64 search(0xd0b1e);
    for (int i = 0; i < kTries && ties.size() < count; ++i) {
        const auto masonry = static_cast<std::int32_t>(search());
        const auto spacing = static_cast<std::int32_t>(search() >> 40) | 1;
        const long double quotient = static_cast<long double>(masonry) / spacing;
        if ((SignificandOf(quotient) & 0x7FF) == 0x400) ties.emplace_back(masonry, spacing);
    }
    return ties;
}

// Values of the 80-bit format, mostly near the edges where rounding decisions are made.
class Values {
public:
    explicit Values(std::mt19937_64& random) : m_random(random) {}

    std::uint64_t Bits() { return m_random(); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Between(0, 99) < percent; }

    // Plain random, short (integers, halves and other values with few bits), all ones, and the
    // eleven bits below a double's 53 at, just below and just above the halfway point.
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
        const int biasedA = BiasedExponent(a);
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

    // Mostly values in or near the 64-bit integer range, where rounding to an integer decides
    // something, and decimals of all sizes.
    long double ForRounding() {
        long double value = Chance(15) ? Any() : Half();
        if (Chance(40)) value = Compose(Chance(50), kBias + Between(-3, 64), Significand());
        if (Chance(20)) value = Partner(value) / 1000;
        return value;
    }

    // Values whose text is hard to get right, either sign.
    long double ForFormatting() {
        long double value = 0;
        switch (Between(0, 5)) {
            case 0:
            case 1: value = Any(); break;
            case 2: {  // short decimals, as the calculation shows them
                const int digits = Between(1, 19);
                long double mantissa = 0;
                for (int d = 0; d < digits; ++d) mantissa = mantissa * 10 + Between(0, 9);
                value = mantissa / kPowersLow[static_cast<std::size_t>(Between(0, 25))];
                break;
            }
            case 3: {  // sixteen digits whose last decides the rounding to fifteen
                std::int64_t digits =
                    1'000'000'000'000'000LL + static_cast<std::int64_t>(Bits() % 9'000'000'000'000'000ULL);
                digits = digits / 10 * 10 + Between(4, 6);
                if (Chance(10)) digits = 9'999'999'999'999'990LL + Between(4, 6);
                const int shift = Between(-20, 20);
                value = static_cast<long double>(digits) / 10;
                value = shift >= 0 ? value * kPowersLow[static_cast<std::size_t>(shift)]
                                   : value / kPowersLow[static_cast<std::size_t>(-shift)];
                break;
            }
            case 4:  // the doubles the calculation stores
                value = static_cast<double>(Any());
                break;
            default: {
                // Nineteen digits ending in 4995, anywhere in the range: the scaled value then lands
                // within a few units of the last place of a tie when it is rounded to 18 digits, so a
                // single power of ten off by one unit changes the sixteenth digit and the text.
                std::uint64_t digits = 100'000'000'000'000 + Bits() % 900'000'000'000'000;
                digits = digits * 10'000 + 4995;
                value = static_cast<long double>(digits);
                const int power = Between(-4940, 4910);
                const std::size_t magnitude = static_cast<std::size_t>(power < 0 ? -power : power);
                for (const long double factor :
                     {kPowersLow[magnitude % 32], kPowersMiddle[(magnitude / 32) % 16], kPowersHigh[magnitude / 512]}) {
                    value = power < 0 ? value / factor : value * factor;
                }
                break;
            }
        }
        return Chance(50) ? -value : value;
    }

private:
    std::mt19937_64& m_random;
};

// Lengths as a user, a careless user and an adversary type them.
class Inputs {
public:
    // ties: at least one, from DoubleRoundingTies.
    Inputs(Values& values, std::vector<LengthPair> ties) : m_values(values), m_ties(std::move(ties)) {}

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

    // A diameter row: mostly in the table, sometimes just outside it or anywhere.
    std::int32_t Row() {
        const auto size = static_cast<std::int32_t>(kRebarMassTable.size());
        const std::int32_t rows[] = {-1, m_values.Between(0, size - 1), m_values.Between(0, size - 1), size, INT32_MIN,
                                     static_cast<std::int32_t>(m_values.Bits())};
        return rows[m_values.Between(0, 5)];
    }

    // Masonry and spacing, sometimes chosen for a ratio of k + 1/2, a double rounding tie, zero, or
    // a total right at the edge of what the ten-thousandths rounding can hold in 64 bits, where a
    // negative ratio can let slot 4 pass and make slot 6 fail.
    LengthPair MasonryAndSpacing(std::int32_t bar, double massPerMetre) {
        const long double barWeight = std::fabs(static_cast<long double>(bar) * massPerMetre / 1000);
        if (barWeight >= 1 && m_values.Chance(5)) {
            const long double edge = 0x1p63L / 10000 / barWeight;
            if (edge < 0x1p31L) {
                const auto ratio = static_cast<std::int32_t>(edge) + m_values.Between(-2, 2);
                return m_values.Chance(50) ? LengthPair{-ratio, 1} : LengthPair{ratio, -1};
            }
        }
        switch (m_values.Between(0, 9)) {
            case 0: {
                const std::int32_t spacing = 2 * m_values.Between(1, 5000);
                return {spacing * m_values.Between(-1000, 1000) + spacing / 2, spacing};
            }
            case 1: return m_ties[static_cast<std::size_t>(m_values.Between(0, static_cast<int>(m_ties.size()) - 1))];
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
    std::vector<LengthPair> m_ties;
};

}  // namespace reference

#endif
