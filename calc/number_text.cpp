#include "calc/number_text.h"

#include <array>
#include <charconv>
#include <cstring>
#include <cstdint>

#include "calc/failures.h"

namespace calc {
namespace {

char32_t g_decimalSeparator = U'.';

[[noreturn]] void ThrowNotAnInteger(std::string_view text) { throw EConvertError(NotAnIntegerMessage(text)); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

char* AppendUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | ((c >> 18) & 0x07));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Powers of ten as the hardware format holds them, nearest to the true value: up to 10^27 they are
// exact. The scaling in FormatGeneral applies them in the fixed order low, middle, high, rounding
// after each step, which is what makes its last digit match for very large and very small values.
struct PowersOfTen {
    std::array<Extended, 32> low;     // 10^k, k = 0..31
    std::array<Extended, 16> middle;  // 10^(32m), m = 0..15
    std::array<Extended, 10> high;    // 10^(512j), j = 0..9

    PowersOfTen() {
        for (unsigned k = 0; k < low.size(); ++k) Power(low[k], k);
        for (unsigned m = 0; m < middle.size(); ++m) Power(middle[m], 32 * m);
        for (unsigned j = 0; j < high.size(); ++j) Power(high[j], 512 * j);
    }

    static void Power(Extended& out, unsigned long exponent) {
        mpfr_ui_pow_ui(out.RawForWrite(), 10, exponent, MPFR_RNDN);
    }
};

const PowersOfTen& Powers() {
    static const PowersOfTen powers;
    return powers;
}

}  // namespace

std::int32_t ParseInt32(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == text.size()) ThrowNotAnInteger(text);

    if (hex) {
        std::uint32_t value = 0;
        for (; i < text.size(); ++i) {
            const int digit = HexDigit(text[i]);
            // Another digit shifts in four bits; past 0x0FFFFFFF the top ones would fall off the
            // 32-bit pattern, so a ninth significant digit is too many rather than silently lost.
            if (digit < 0 || value > 0x0FFFFFFFu) ThrowNotAnInteger(text);
            value = (value << 4) | static_cast<std::uint32_t>(digit);
        }
        // The digits are a 32-bit pattern; a minus negates it in 32-bit arithmetic, wrapping.
        if (negative) value = 0u - value;
        return static_cast<std::int32_t>(value);
    }

    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Up to 214748364 one more digit still fits the unsigned accumulator (at most 2147483649,
        // below 2^32), so nothing wraps before the range check after the loop; beyond it the text
        // has more digits than any 32-bit value.
        if (c < '0' || c > '9' || value > 214748364u) ThrowNotAnInteger(text);
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value > (negative ? 2147483648u : 2147483647u)) ThrowNotAnInteger(text);
    return negative ? static_cast<std::int32_t>(0u - value) : static_cast<std::int32_t>(value);
}

std::int64_t RoundHalfEven(const Extended& value) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    if (!value.RoundToInteger(negative, magnitude) || magnitude > kLimit || (!negative && magnitude == kLimit)) {
        throw EInvalidOp();
    }
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

Extended RoundScaled(const Extended& value, int scale) {
    const Extended factor(static_cast<std::int32_t>(scale));
    return Extended(RoundHalfEven(value * factor)) / factor;
}

std::string NotAnIntegerMessage(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    message += text;
    message += "' is not a valid integer value";
    return message;
}

std::string FormatGeneral(const Extended& value) {
    if (value.IsNan()) return "NAN";
    if (value.IsInf()) return value.IsNegative() ? "-INF" : "INF";
    // Zero and the denormals (biased exponent field 0) both read as zero.
    if (value.IsZero() || mpfr_get_exp(value.Raw()) < kMinNormalExponent) return "0";

    // The decimal exponent is estimated from the binary one alone: |value| in [2^e, 2^(e+1)) has
    // about floor(e * log10 2) + 1 digits before the point, with log10 2 taken as 19728 / 2^16
    // (0.3010254, a little below 0.3010300) and the shift rounding towards minus infinity. The
    // hardware routine this reproduces reads e from its biased exponent field; here it comes from
    // MPFR's exponent, which counts a significand in [0.5, 1) rather than [1, 2), hence the - 1.
    //
    // The value is then scaled by 10^(18 - estimate) to eighteen digits. A binade can hold one more
    // power of ten than its bottom shows, and the low constant makes the estimate one short for some
    // binades with e >= 681: either way the scaled value reaches 10^18 (never 10^19) and the loop
    // below takes a tenth. The low constant also makes the estimate one too high for some binades
    // with e <= -681, and there the values below the binade's power of ten scale to under 10^17:
    // their text starts with a zero that takes one of the fifteen digit places
    // ("0.8606984046367E-4929" for 2^-16374). The hardware writes the same, so it stays.
    const long binaryExponent = static_cast<long>(mpfr_get_exp(value.Raw())) - 1;
    int exponent = static_cast<int>((binaryExponent * 19728) >> 16) + 1;

    Extended scaled = value.Abs();
    const int shift = 18 - exponent;
    const unsigned magnitude = static_cast<unsigned>(shift < 0 ? -shift : shift);
    const PowersOfTen& powers = Powers();
    const Extended* factors[] = {
        magnitude % 32 ? &powers.low[magnitude % 32] : nullptr,
        (magnitude / 32) % 16 ? &powers.middle[(magnitude / 32) % 16] : nullptr,
        magnitude / 512 ? &powers.high[magnitude / 512] : nullptr,
    };
    for (const Extended* factor : factors) {
        if (factor == nullptr) continue;
        scaled = shift > 0 ? scaled * *factor : scaled / *factor;
    }

    // The scaled value lies below 10^19 < 2^64, so it always fits.
    bool ignoredSign = false;
    std::uint64_t digitsValue = 0;
    scaled.RoundToInteger(ignoredSign, digitsValue);
    while (digitsValue >= 1000000000000000000u) {
        // One digit too many: a tenth, again to the nearest integer with ties to even (a second
        // round only when that tenth carried up to 10^18 itself).
        const std::uint64_t remainder = digitsValue % 10;
        digitsValue /= 10;
        if (remainder > 5 || (remainder == 5 && (digitsValue & 1) != 0)) ++digitsValue;
        ++exponent;
    }

    // Two halves of nine digits each keep the digit loop in 32-bit arithmetic.
    char digits[18];
    std::uint32_t halves[2] = {static_cast<std::uint32_t>(digitsValue / 1000000000u),
                               static_cast<std::uint32_t>(digitsValue % 1000000000u)};
    for (int half = 0; half < 2; ++half) {
        for (int i = 8; i >= 0; --i) {
            digits[half * 9 + i] = static_cast<char>('0' + halves[half] % 10);
            halves[half] /= 10;
        }
    }

    // Round to 15 digits on the 16th alone, carrying leftwards.
    int count = 15;
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }
    while (count > 1 && digits[count - 1] == '0') --count;

    // At most sign, 15 digits, separator (4 bytes), "E" and a 5-character exponent.
    char text[32];
    char* out = text;
    const auto separator = [&out] { out = AppendUtf8(out, g_decimalSeparator); };
    const auto copy = [&out](const char* from, int count) {
        std::memcpy(out, from, static_cast<std::size_t>(count));
        out += count;
    };
    if (value.IsNegative()) *out++ = '-';
    if (exponent > 15 || exponent < -3) {
        *out++ = digits[0];
        if (count > 1) {
            separator();
            copy(digits + 1, count - 1);
        }
        *out++ = 'E';
        out = std::to_chars(out, text + sizeof text, exponent - 1).ptr;
    } else if (exponent >= 1) {
        for (int i = 0; i < exponent; ++i) *out++ = i < count ? digits[i] : '0';
        if (count > exponent) {
            separator();
            copy(digits + exponent, count - exponent);
        }
    } else {
        *out++ = '0';
        separator();
        for (int i = 0; i < -exponent; ++i) *out++ = '0';
        copy(digits, count);
    }
    return std::string(text, out);
}

void SetDecimalSeparator(char32_t separator) { g_decimalSeparator = separator; }

char32_t DecimalSeparator() { return g_decimalSeparator; }

}  // namespace calc
