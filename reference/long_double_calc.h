#pragma once

// The same calculation done the plain way, on the x87 80-bit hardware format that the portable
// engine imitates: an oracle for the tests and a baseline for the benchmarks. Every operation is one
// x87 instruction with the default control word (64-bit significand, to nearest, ties to even), so
// each result is rounded once, in registers as in memory. Where the three trapping conditions are
// checked, the operands and the result go through volatiles, so the compiler can neither fold the
// operation nor move it away from the status word reads that stand in for the hardware traps.
//
// What a comparison with it checks independently, and what it does not:
// - The arithmetic is checked independently. Each operation, each store to double and each rounding
//   to an integer is the hardware's own, sharing no code with the engine's MPFR imitation, so the
//   results and the failure raised (division by zero, invalid operation, overflow) are the truth.
// - The number text is not. FormatGeneral below repeats the engine's algorithm step by step: the
//   decimal exponent estimate, the scaling by the same three power-of-ten tables in the same order,
//   the rounding to eighteen digits and then to fifteen on the sixteenth. Only the arithmetic under
//   it is the hardware's, so a comparison shows that the engine's arithmetic gives the same digits,
//   while a mistake in the algorithm itself, made on both sides, goes unseen; the expected texts in
//   tests/calc/number_text_table_test.cpp are what check the algorithm.
// - ParseInt32 is calc's own, called by both sides, so only the table tests and the fuzzer check it.
//   The step order of the calculation and the bar table are written out again here, so a change to
//   either in calc shows up.

#include <cfloat>

#if defined(__x86_64__) && (LDBL_MANT_DIG == 64)
#define CALC_HAVE_LONG_DOUBLE_REFERENCE 1

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/failures.h"
#include "calc/number_text.h"
#include "calc/rebar_calc.h"

namespace reference {

// The three conditions the hardware would trap on, read from the x87 status word after each
// operation. Every instruction used here is an x87 one, so its flags are all there; going to the
// status word directly rather than through <cfenv> keeps the SSE flags of unrelated code out of the
// picture, and reading it costs a few cycles where feclearexcept's save and reload of the whole
// environment would cost more than the arithmetic it guards. The bits are the FE_* values on x86.
inline void ClearFlags() { asm volatile("fnclex" ::: "memory"); }

inline unsigned Flags() {
    unsigned short status;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    return status;
}

constexpr unsigned kTrapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Makes sure none of the three is pending before an operation. The flags are sticky and every check
// below throws as soon as one is set, so on the normal path they are clear already, and FNCLEX,
// which costs tens of cycles, runs only after a failure.
inline void ArmFlags() {
    if (Flags() & kTrapped) ClearFlags();
}

inline void RaiseFromFlags() {
    const unsigned raised = Flags();
    if (raised & FE_INVALID) throw calc::EInvalidOp();
    if (raised & FE_DIVBYZERO) throw calc::EZeroDivide();
    if (raised & FE_OVERFLOW) throw calc::EOverflow();
}

// Whether long double arithmetic really has the 64-bit significand at run time. The compiler's
// format says nothing about the machine the code runs on: an emulator such as valgrind runs x87
// instructions with a 53-bit significand, and then 1 + 2^-63 rounds back to 1.
inline bool HardwareHasExtendedFormat() {
    volatile long double one = 1;
    volatile long double last = 0x1p-63L;
    return one + last != one;
}

enum class Op { Add, Subtract, Multiply, Divide };

// One rounding to the 64-bit significand within the 80-bit exponent range, as the x87 unit does
// with its default control word.
inline long double Apply(Op op, long double a, long double b) {
    ArmFlags();
    volatile long double x = a;
    volatile long double y = b;
    volatile long double result = 0;
    switch (op) {
        case Op::Add: result = x + y; break;
        case Op::Subtract: result = x - y; break;
        case Op::Multiply: result = x * y; break;
        case Op::Divide: result = x / y; break;
    }
    RaiseFromFlags();
    return result;
}

inline long double Add(long double a, long double b) { return Apply(Op::Add, a, b); }
inline long double Subtract(long double a, long double b) { return Apply(Op::Subtract, a, b); }
inline long double Multiply(long double a, long double b) { return Apply(Op::Multiply, a, b); }
inline long double Divide(long double a, long double b) { return Apply(Op::Divide, a, b); }

// The store into a double field: a single hardware rounding, denormals included.
inline double ToDouble(long double value) {
    ArmFlags();
    volatile long double source = value;
    volatile double stored = static_cast<double>(source);
    RaiseFromFlags();
    return stored;
}

// FRNDINT and FISTP round by the control word, which is to nearest, ties to even; an integer out of
// the 64-bit range raises the invalid flag, and the library's llrintl and rintl are these very
// instructions behind a call.
inline long double RoundToIntegral(long double value) {
    long double result;
    asm volatile("frndint" : "=t"(result) : "0"(value));
    return result;
}

inline std::int64_t StoreInteger(long double value) {
    std::int64_t result;
    asm volatile("fistpll %0" : "=m"(result) : "t"(value) : "st");
    return result;
}

inline std::int64_t RoundHalfEven(long double value) {
    ArmFlags();
    const std::int64_t rounded = StoreInteger(value);
    if (Flags() & FE_INVALID) throw calc::EInvalidOp();
    return rounded;
}

inline long double RoundScaled(long double value, int scale) {
    const long double factor = scale;
    return Divide(static_cast<long double>(RoundHalfEven(Multiply(value, factor))), factor);
}

// 10^k for k < 32 (exact up to 10^27), 10^(32m) and 10^(512j), each the long double nearest to the
// true power, exactly as the compiler rounds a decimal literal.
inline constexpr std::array<long double, 32> kPowersLow = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
};
inline constexpr std::array<long double, 16> kPowersMiddle = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L,
};
inline constexpr std::array<long double, 10> kPowersHigh = {
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L,
};

inline void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The biased exponent field of the 80-bit format: bytes 8 and 9 hold the sign and 15 exponent bits.
inline int BiasedExponent(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof bytes);
    return ((bytes[9] & 0x7F) << 8) | bytes[8];
}

inline std::string FormatGeneral(long double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return std::signbit(value) ? "-INF" : "INF";
    const int biased = BiasedExponent(value);
    if (value == 0 || biased == 0) return "0";

    int exponent = (((biased - 16383) * 19728) >> 16) + 1;
    const int shift = 18 - exponent;
    const int magnitude = shift < 0 ? -shift : shift;
    const long double factors[3] = {
        kPowersLow[magnitude % 32],
        kPowersMiddle[(magnitude / 32) % 16],
        kPowersHigh[magnitude / 512],
    };
    long double scaled = std::fabs(value);
    for (long double factor : factors) {
        if (factor == 1) continue;
        if (shift > 0) {
            scaled = scaled * factor;
        } else {
            scaled = scaled / factor;
        }
    }

    long double integral = RoundToIntegral(scaled);
    if (integral >= 1e18L) {
        integral = RoundToIntegral(integral / 10);
        ++exponent;
    }
    // Below 10^18: two halves of nine digits, each converted in 32-bit arithmetic, side by side.
    const auto digitsValue = static_cast<std::uint64_t>(StoreInteger(integral));
    auto high = static_cast<std::uint32_t>(digitsValue / 1'000'000'000);
    auto low = static_cast<std::uint32_t>(digitsValue % 1'000'000'000);
    char digits[18];
    for (int i = 8; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + high % 10);
        digits[i + 9] = static_cast<char>('0' + low % 10);
        high /= 10;
        low /= 10;
    }

    // Fifteen digits, rounded on the sixteenth alone.
    if (digits[15] >= '5') {
        int i = 14;
        for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';  // all nines became 1000...: the zeros go with the trailing ones below
            ++exponent;
        }
    }
    int n = 15;
    while (n > 1 && digits[n - 1] == '0') --n;

    std::string text;
    if (std::signbit(value)) text += '-';
    if (exponent > 15 || exponent < -3) {
        text += digits[0];
        if (n > 1) {
            AppendUtf8(text, calc::DecimalSeparator());
            text.append(digits + 1, static_cast<std::size_t>(n - 1));
        }
        text += 'E';
        text += std::to_string(exponent - 1);
    } else if (exponent >= 1) {
        text.append(digits, static_cast<std::size_t>(std::min(n, exponent)));
        if (n < exponent) text.append(static_cast<std::size_t>(exponent - n), '0');
        if (n > exponent) {
            AppendUtf8(text, calc::DecimalSeparator());
            text.append(digits + exponent, static_cast<std::size_t>(n - exponent));
        }
    } else {
        text += '0';
        AppendUtf8(text, calc::DecimalSeparator());
        text.append(static_cast<std::size_t>(-exponent), '0');
        text.append(digits, static_cast<std::size_t>(n));
    }
    return text;
}

struct RebarSize {
    std::string_view diameter;
    double massPerMetre;
};

// Written out again rather than borrowed from calc, so that a wrong entry there shows up here; its
// size is counted from its rows, and a row missing from either table stops the build.
inline constexpr auto kRebarMassTable = std::to_array<RebarSize>({
    {"6", 0.222},  {"8", 0.395},  {"10", 0.617}, {"12", 0.888}, {"14", 1.208},
    {"16", 1.578}, {"18", 1.998}, {"20", 2.466}, {"22", 2.984}, {"25", 3.853},
    {"28", 4.834}, {"32", 6.313}, {"36", 7.99},  {"40", 9.865},
});
static_assert(kRebarMassTable.size() == calc::RebarMassTable.size(), "the oracle's table and calc's differ in rows");

// The calculation state, step for step: every field is written as soon as its step is done and
// every intermediate goes through a double where the field is stored.
class TRebarCalc {
public:
    std::string SelectDiameter(std::int32_t row) {
        if (row >= 0 && row < static_cast<std::int32_t>(kRebarMassTable.size())) {
            m_massPerMetre = kRebarMassTable[static_cast<std::size_t>(row)].massPerMetre;
        }
        return FormatGeneral(m_massPerMetre);
    }

    template <typename Sink>
    void Calculate(std::string_view barLength, std::string_view masonryLength, std::string_view spacing,
                   const Sink& sink) {
        m_barLength = calc::ParseInt32(barLength);
        m_masonryLength = calc::ParseInt32(masonryLength);
        m_spacing = calc::ParseInt32(spacing);

        m_ratio = ToDouble(Divide(m_masonryLength, m_spacing));

        m_countPlus = ToDouble(Add(m_ratio, 1));
        m_countPlus = ToDouble(static_cast<long double>(RoundHalfEven(m_countPlus)));
        m_countMinus = ToDouble(Subtract(m_ratio, 1));
        m_countMinus = ToDouble(static_cast<long double>(RoundHalfEven(m_countMinus)));
        m_count = ToDouble(static_cast<long double>(RoundHalfEven(m_ratio)));

        m_barWeight = ToDouble(Divide(Multiply(m_barLength, m_massPerMetre), 1000));
        m_barWeight = ToDouble(RoundScaled(m_barWeight, 1000));

        m_totalPlus = ToDouble(Multiply(m_barWeight, m_countPlus));
        m_totalMinus = ToDouble(Multiply(m_barWeight, m_countMinus));
        m_total = ToDouble(Multiply(m_barWeight, m_count));

        sink(1, FormatGeneral(RoundScaled(m_ratio, 10000)));
        sink(2, FormatGeneral(m_countPlus));
        sink(3, FormatGeneral(m_barWeight));
        sink(4, FormatGeneral(RoundScaled(m_totalPlus, 10000)));
        sink(5, FormatGeneral(m_countMinus));
        sink(6, FormatGeneral(RoundScaled(m_totalMinus, 10000)));
        sink(7, FormatGeneral(m_count));
        sink(8, FormatGeneral(RoundScaled(m_total, 10000)));
    }

    std::int32_t MasonryLength() const noexcept { return m_masonryLength; }
    std::int32_t Spacing() const noexcept { return m_spacing; }
    std::int32_t BarLength() const noexcept { return m_barLength; }
    double CountPlus() const noexcept { return m_countPlus; }
    double MassPerMetre() const noexcept { return m_massPerMetre; }
    double BarWeight() const noexcept { return m_barWeight; }
    double TotalPlus() const noexcept { return m_totalPlus; }
    double CountMinus() const noexcept { return m_countMinus; }
    double TotalMinus() const noexcept { return m_totalMinus; }
    double Count() const noexcept { return m_count; }
    double Total() const noexcept { return m_total; }
    double Ratio() const noexcept { return m_ratio; }

private:
    std::int32_t m_masonryLength = 0;
    std::int32_t m_spacing = 0;
    std::int32_t m_barLength = 0;
    double m_countPlus = 0;
    double m_massPerMetre = 0;
    double m_barWeight = 0;
    double m_totalPlus = 0;
    double m_countMinus = 0;
    double m_totalMinus = 0;
    double m_count = 0;
    double m_total = 0;
    double m_ratio = 0;
};

}  // namespace reference

#endif
