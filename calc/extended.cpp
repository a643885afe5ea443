#include "calc/extended.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "calc/failures.h"

namespace calc {
namespace {

// std::bit_cast, which Emscripten's libc++ (the browser build) does not have yet.
template <class To, class From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// MPFR's exponent range is per thread and far wider than the hardware format's. Narrowing it for
// the length of one operation makes overflow and gradual underflow happen exactly where the 80-bit
// format has them, without imposing our range on any other MPFR user in the process.
class FormatRange {
public:
    FormatRange() noexcept : m_emin(mpfr_get_emin()), m_emax(mpfr_get_emax()) {
        mpfr_set_emin(kMinExponent);
        mpfr_set_emax(kMaxExponent);
        mpfr_clear_flags();
    }
    ~FormatRange() {
        mpfr_set_emin(m_emin);
        mpfr_set_emax(m_emax);
    }
    FormatRange(const FormatRange&) = delete;
    FormatRange& operator=(const FormatRange&) = delete;

private:
    mpfr_exp_t m_emin;
    mpfr_exp_t m_emax;
};

using BinaryOp = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// The rare results near the ends of the range, computed again inside the format's own range: a
// denormal is rounded once at its own precision, as the hardware does, and overflow is detected
// on the rounded value.
Extended ApplyAtRangeEnds(BinaryOp op, const Extended& a, const Extended& b) {
    Extended result;
    FormatRange range;
    const int ternary = op(result.RawForWrite(), a.Raw(), b.Raw(), MPFR_RNDN);
    mpfr_subnormalize(result.RawForWrite(), ternary, MPFR_RNDN);
    if (mpfr_overflow_p()) throw EOverflow();
    return result;
}

// One hardware operation: a single rounding to 64 bits, then the three conditions the hardware
// traps on. MPFR's default exponent range is wide enough that, away from the ends of the format's
// range, the result is already the hardware's, and only the ends need a second, careful look. A
// quiet NaN operand passes through silently, as on the hardware.
Extended Apply(BinaryOp op, const Extended& a, const Extended& b) {
    Extended result;
    op(result.RawForWrite(), a.Raw(), b.Raw(), MPFR_RNDN);
    mpfr_srcptr r = result.Raw();
    if (mpfr_regular_p(r)) {
        const mpfr_exp_t exponent = mpfr_get_exp(r);
        if (exponent >= kMinNormalExponent && exponent <= kMaxExponent) return result;
        return ApplyAtRangeEnds(op, a, b);
    }
    if (mpfr_zero_p(r)) return result;  // exact: nothing underflows to zero in MPFR's wide range
    const bool finiteOperands = mpfr_number_p(a.Raw()) && mpfr_number_p(b.Raw());
    if (mpfr_nan_p(r)) {
        if (a.IsNan() || b.IsNan()) return result;
        throw EInvalidOp();
    }
    // An infinite result from finite operands in MPFR's wide range can only be a division by zero.
    if (finiteOperands) throw EZeroDivide();
    return result;
}

}  // namespace

Extended::Extended() noexcept : m_limb(0) {
    mpfr_custom_init_set(m_value, MPFR_ZERO_KIND, 0, kSignificandBits, &m_limb);
}

void Extended::SetRegular(bool negative, std::uint64_t significand, mpfr_exp_t exponent) noexcept {
    m_limb = significand;
    mpfr_custom_init_set(m_value, negative ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND, exponent, kSignificandBits,
                         &m_limb);
}

void Extended::SetZero(bool negative) noexcept {
    m_limb = 0;
    mpfr_custom_init_set(m_value, negative ? -MPFR_ZERO_KIND : MPFR_ZERO_KIND, 0, kSignificandBits, &m_limb);
}

Extended::Extended(std::int32_t value) noexcept : Extended(static_cast<std::int64_t>(value)) {}

Extended::Extended(std::int64_t value) noexcept : Extended() {
    if (value == 0) return;
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    SetRegular(value < 0, magnitude << shift, 64 - shift);
}

Extended::Extended(double value) noexcept : Extended() {
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
        mpfr_set_d(m_value, value, MPFR_RNDN);  // infinity or NaN
    } else if (biased == 0) {
        if (fraction == 0) {
            SetZero(negative);
        } else {  // a denormal double is an ordinary normal value in the wider format
            const int shift = std::countl_zero(fraction);
            SetRegular(negative, fraction << shift, 64 - shift - 1074);
        }
    } else {
        SetRegular(negative, ((std::uint64_t{1} << 52) | fraction) << 11, biased - 1022);
    }
}

Extended::Extended(const Extended& other) noexcept : Extended() {
    CopyValueFrom(other.m_value);
}

Extended& Extended::operator=(const Extended& other) noexcept {
    if (this != &other) CopyValueFrom(other.m_value);
    return *this;
}

// The significand lives inside this object, so a copy takes the value, never the pointer.
void Extended::CopyValueFrom(mpfr_srcptr source) noexcept {
    const int kind = mpfr_custom_get_kind(source);
    if (kind == MPFR_REGULAR_KIND || kind == -MPFR_REGULAR_KIND) {
        std::memcpy(&m_limb, mpfr_custom_get_significand(source), sizeof m_limb);
        mpfr_custom_init_set(m_value, kind, mpfr_custom_get_exp(source), kSignificandBits, &m_limb);
    } else {
        mpfr_custom_init_set(m_value, kind, 0, kSignificandBits, &m_limb);
    }
}

Extended operator+(const Extended& a, const Extended& b) { return Apply(mpfr_add, a, b); }
Extended operator-(const Extended& a, const Extended& b) { return Apply(mpfr_sub, a, b); }
Extended operator*(const Extended& a, const Extended& b) { return Apply(mpfr_mul, a, b); }
Extended operator/(const Extended& a, const Extended& b) { return Apply(mpfr_div, a, b); }

Extended Extended::operator-() const noexcept {
    Extended result;
    mpfr_neg(result.m_value, m_value, MPFR_RNDN);
    return result;
}

Extended Extended::Abs() const noexcept {
    Extended result(*this);
    if (result.IsNegative()) mpfr_setsign(result.m_value, result.m_value, 0, MPFR_RNDN);
    return result;
}

double Extended::ToDouble() const {
    if (mpfr_regular_p(m_value)) {
        mpfr_exp_t exponent = mpfr_get_exp(m_value);
        // Normal doubles directly: 64 bits to 53, ties to even. Denormal doubles go through MPFR,
        // which rounds them once at their own precision as the hardware store does.
        if (exponent >= -1021 && exponent <= 1024) {
            std::uint64_t significand = m_limb >> 11;
            const std::uint64_t rest = m_limb & 0x7FF;
            if (rest > 0x400 || (rest == 0x400 && (significand & 1) != 0)) ++significand;
            if (significand >> 53) {
                significand >>= 1;
                ++exponent;
            }
            if (exponent > 1024) throw EOverflow();
            const std::uint64_t sign = IsNegative() ? std::uint64_t{1} << 63 : 0;
            const auto biased = static_cast<std::uint64_t>(exponent + 1022);
            return BitCast<double>(sign | (biased << 52) | (significand & ((std::uint64_t{1} << 52) - 1)));
        }
    }
    const double stored = mpfr_get_d(m_value, MPFR_RNDN);
    if (std::isinf(stored) && !IsInf()) throw EOverflow();
    return stored;
}

bool Extended::RoundToInteger(bool& negative, std::uint64_t& magnitude) const noexcept {
    negative = IsNegative();
    if (IsZero()) {
        magnitude = 0;
        return true;
    }
    if (!mpfr_regular_p(m_value)) return false;
    const mpfr_exp_t exponent = mpfr_get_exp(m_value);  // |x| in [2^(e-1), 2^e)
    if (exponent > 64) return false;
    if (exponent == 64) {
        magnitude = m_limb;
        return true;
    }
    if (exponent <= 0) {
        // Below one half rounds to 0; exactly one half ties to 0; above it rounds to 1.
        magnitude = exponent == 0 && m_limb > (std::uint64_t{1} << 63) ? 1 : 0;
        return true;
    }
    const int shift = 64 - static_cast<int>(exponent);
    magnitude = m_limb >> shift;
    const std::uint64_t rest = m_limb & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (magnitude & 1) != 0)) ++magnitude;
    return true;
}

}  // namespace calc
