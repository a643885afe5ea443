// Prints what the calculation gives for many inputs, as plain text: every slot of every
// calculation, each failure with its kind and message, the mass per metre of every row, numbers
// formatted alone and the results of extended arithmetic, under three decimal separators. Built for
// this machine and for the browser, the two outputs must be the same bytes (compare.sh).
//
// The inputs are fixed or drawn from a generator written out here, so that both builds see the
// same ones whatever their standard library.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "calc/decimal_separator.h"
#include "calc/extended.h"
#include "calc/failures.h"
#include "calc/number_text.h"
#include "calc/rebar_calc.h"

namespace {

using calc::Extended;

// splitmix64: the same numbers on every platform, unlike the standard distributions.
class Draw {
public:
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }

private:
    std::uint64_t m_state = 0x5eedd161750000ULL;
};

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes beyond ASCII too: node writes the browser build's output as UTF-8 text and would
        // replace a stray byte of a broken sequence.
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

const char* KindOf(const calc::Exception& failure) {
    if (dynamic_cast<const calc::EZeroDivide*>(&failure)) return "EZeroDivide";
    if (dynamic_cast<const calc::EInvalidOp*>(&failure)) return "EInvalidOp";
    if (dynamic_cast<const calc::EOverflow*>(&failure)) return "EOverflow";
    if (dynamic_cast<const calc::EConvertError*>(&failure)) return "EConvertError";
    return "Exception";
}

void Failed(const calc::Exception& failure) {
    std::printf(" ! %s %s\n", KindOf(failure), Quoted(failure.Message()).c_str());
}

// The double's bits, which say more than any decimal form of it.
void PrintDouble(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::printf(" %016llX", static_cast<unsigned long long>(bits));
}

void Calculate(calc::TRebarCalc& state, std::string_view bar, std::string_view masonry, std::string_view spacing) {
    std::printf("calculate %s %s %s:", Quoted(bar).c_str(), Quoted(masonry).c_str(), Quoted(spacing).c_str());
    try {
        state.Calculate(bar, masonry, spacing,
                        [](int slot, const std::string& text) { std::printf(" %d=%s", slot, text.c_str()); });
        std::printf("\n");
    } catch (const calc::Exception& failure) {
        Failed(failure);
    }
    // What the state keeps, the steps before a failure included.
    std::printf("  state %d %d %d", state.BarLength(), state.MasonryLength(), state.Spacing());
    for (const double value : {state.Ratio(), state.CountPlus(), state.MassPerMetre(), state.BarWeight(),
                               state.TotalPlus(), state.CountMinus(), state.TotalMinus(), state.Count(), state.Total()})
        PrintDouble(value);
    std::printf("\n");
}

void Select(calc::TRebarCalc& state, std::int32_t row) {
    std::printf("select %d:", row);
    try {
        std::printf(" %s\n", state.SelectDiameter(row).c_str());
    } catch (const calc::Exception& failure) {
        Failed(failure);
    }
}

// A length as a user might type it: mostly ordinary millimetres, sometimes at the edges of what
// the parser takes, in its other forms, or not a number at all.
std::string Length(Draw& draw) {
    static const char* const kOdd[] = {
        "",      " ",          "0",          "-0",         "+0",          "1",        "-1",        "2147483647",
        "-2147483648", "2147483648", "-2147483649", "$7FFFFFFF", "$80000000", "$FFFFFFFF", "0x10",    "x10",
        "X1f",   "$",          "0x",         "1.5",        "1,5",         "1e3",      "12 ",       "  12",
        "+-1",   "- 1",        "\t1",        "Шаг",        "٣",           "$100000000", "007",     "-$1",
    };
    switch (draw.Below(8)) {
        case 0: return kOdd[draw.Below(sizeof kOdd / sizeof *kOdd)];
        case 1: return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(draw.Next())));
        case 2: return std::to_string(static_cast<std::int64_t>(draw.Below(100000)) - 50000);
        case 3: {
            // One draw per statement: the order in which a call's arguments are evaluated is the
            // compiler's choice.
            const char* const form = draw.Below(2) ? "$%X" : "0x%x";
            const auto value = static_cast<unsigned>(draw.Below(1u << 20));
            char hex[16];
            std::snprintf(hex, sizeof hex, form, value);
            return hex;
        }
        default: return std::to_string(draw.Below(20000) + 1);
    }
}

// The rows of the diameter table, each of which a pick reaches, and the rows just outside it.
constexpr auto kRows = static_cast<std::int32_t>(calc::RebarMassTable.size());

void Calculations(Draw& draw) {
    // The worked example and the tables' cases, under every row and none.
    static const char* const kCases[][3] = {
        {"6000", "3000", "200"}, {"6000", "500", "200"},   {"6000", "700", "200"},  {"1000", "1000", "300"},
        {"3", "100", "7"},       {"1", "1000", "100"},     {"0", "1000", "250"},    {"12000", "0", "200"},
        {"6000", "-1000", "300"}, {"6000", "1000", "-300"}, {"  $1770", "0x0BB8", "+200"},
        {"6000", "3000", "0"},   {"6000", "0", "0"},       {"6000", "-0", "0"},     {"2147483647", "2147483647", "1"},
        {"-2147483648", "2147483647", "-1"}, {"2147483647", "-2147483648", "3"}, {"abc", "3000", "200"},
        {"6000", "", "200"},     {"6000", "3000", "2e2"},
    };
    for (const auto& c : kCases) {
        for (std::int32_t row = -1; row < kRows; ++row) {
            calc::TRebarCalc state;
            if (row >= 0) Select(state, row);
            Calculate(state, c[0], c[1], c[2]);
        }
    }
    // Long runs on one state, as a user works: a pick now and then, then a calculation.
    calc::TRebarCalc state;
    for (int i = 0; i < 3000; ++i) {
        if (draw.Below(4) == 0) Select(state, static_cast<std::int32_t>(draw.Below(kRows + 4)) - 2);
        const std::string bar = Length(draw), masonry = Length(draw), spacing = Length(draw);
        Calculate(state, bar, masonry, spacing);
    }
}

void Selections() {
    calc::TRebarCalc state;
    for (const std::int32_t row : {-2147483647 - 1, -2, -1}) Select(state, row);
    for (std::int32_t row = 0; row < kRows + 2; ++row) Select(state, row);
    for (const std::int32_t row : {2147483647, 5}) Select(state, row);
}

void Format(const char* what, const Extended& value) {
    std::printf("%s: %s\n", what, calc::FormatGeneral(value).c_str());
}

template <typename Work>
void Arithmetic(const char* what, Work&& work) {
    std::printf("%s:", what);
    try {
        const Extended result = work();
        std::printf(" %s", calc::FormatGeneral(result).c_str());
        try {
            PrintDouble(result.ToDouble());
        } catch (const calc::Exception& failure) {
            std::printf(" double");
            Failed(failure);
            return;
        }
        std::printf(" %s\n", calc::FormatGeneral(calc::RoundScaled(result, 1000)).c_str());
    } catch (const calc::Exception& failure) {
        Failed(failure);
    }
}

void Numbers(Draw& draw) {
    // Doubles of every exponent, and any bit pattern at all (NaNs and denormals among them), made
    // exactly, from bits, so that no conversion of a decimal text comes between.
    for (int i = 0; i < 6000; ++i) {
        std::uint64_t bits = draw.Next();
        if (i < 2048) bits = (bits & 0x800FFFFFFFFFFFFFULL) | (std::uint64_t(i) << 52);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        Format("double", Extended(value));
    }
    // Around the formatter's switches to the scientific form: 1E-4 and 1E15, and 15 digits.
    for (int zeros = 0; zeros <= 18; ++zeros) {
        std::int64_t step = 1;
        for (int i = 0; i < zeros; ++i) step *= 10;
        for (const std::int64_t delta : {-1LL, 0LL, 1LL}) {
            const Extended n(step + delta);
            Format("n", n);
            Arithmetic("1/n", [&] { return Extended(1) / n; });
            Arithmetic("3/n", [&] { return Extended(3) / n; });
        }
    }
    Extended power = 1;
    for (int e = 0; e <= 16400; e += 7) {
        Format("2^e", power);
        try {
            for (int i = 0; i < 7; ++i) power = power * Extended(2);
        } catch (const calc::Exception& failure) {
            Failed(failure);
            break;
        }
    }
    Extended small = 1;
    for (int e = 0; e >= -16460; e -= 5) {
        Format("2^-e", small);
        for (int i = 0; i < 5; ++i) small = small / Extended(2);
    }
    // Quotients and products as the calculation forms them, and their rounding to thousandths.
    for (int i = 0; i < 4000; ++i) {
        const auto a = static_cast<std::int64_t>(draw.Next()) >> draw.Below(63);
        const auto b = static_cast<std::int64_t>(draw.Next()) >> draw.Below(63);
        char what[96];
        std::snprintf(what, sizeof what, "%lld/%lld", static_cast<long long>(a), static_cast<long long>(b));
        Arithmetic(what, [&] { return Extended(a) / Extended(b); });
        std::snprintf(what, sizeof what, "%lld*%lld", static_cast<long long>(a), static_cast<long long>(b));
        Arithmetic(what, [&] { return Extended(a) * Extended(b) * Extended(0.001); });
        std::snprintf(what, sizeof what, "%lld+%lld", static_cast<long long>(a), static_cast<long long>(b));
        Arithmetic(what, [&] { return (Extended(a) + Extended(0.5)) - Extended(b); });
    }
    Arithmetic("1/0", [] { return Extended(1) / Extended(0); });
    Arithmetic("0/0", [] { return Extended(0) / Extended(0); });
    Arithmetic("max*max", [] {
        Extended big = 1;
        for (int i = 0; i < 16383; ++i) big = big * Extended(2);
        return big * big;
    });
    Arithmetic("2^16383", [] {
        Extended big = 1;
        for (int i = 0; i < 16383; ++i) big = big * Extended(2);
        return big;
    });
    for (const char* text : {"0", "42", " 7", "$FF", "-$1", "2147483648", "", "x", "1\xD0", "Длина"}) {
        std::printf("parse %s:", Quoted(text).c_str());
        try {
            std::printf(" %d\n", calc::ParseInt32(text));
        } catch (const calc::Exception& failure) {
            Failed(failure);
        }
    }
}

}  // namespace

int main() {
    // "." as in most languages, "," as in Russian, and the Arabic separator, two bytes in UTF-8.
    for (const char32_t separator : {U'.', U',', U'\u066B'}) {
        calc::SetDecimalSeparator(separator);
        std::printf("== separator U+%04X\n", static_cast<unsigned>(separator));
        Draw draw;
        Selections();
        Calculations(draw);
        Numbers(draw);
    }
    std::printf("== end\n");
    return std::fflush(stdout) == 0 ? 0 : 1;
}
