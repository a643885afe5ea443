#include "calc/extended.h"

#include <cmath>

#include "calc/failures.h"

namespace calc {
namespace {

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

// One hardware operation: a single rounding to 64 bits (denormals rounded once, at their own
// precision), then the three conditions the hardware would trap on. A quiet NaN operand passes
// through silently, as it does on the hardware.
Extended Apply(BinaryOp op, const Extended& a, const Extended& b) {
    Extended result;
    FormatRange range;
    const int ternary = op(result.RawForWrite(), a.Raw(), b.Raw(), MPFR_RNDN);
    mpfr_subnormalize(result.RawForWrite(), ternary, MPFR_RNDN);
    if (mpfr_divby0_p()) throw EZeroDivide();
    if (mpfr_nanflag_p() && !a.IsNan() && !b.IsNan()) throw EInvalidOp();
    if (mpfr_overflow_p()) throw EOverflow();
    return result;
}

}  // namespace

Extended::Extended() noexcept {
    mpfr_custom_init(m_limbs, kSignificandBits);
    mpfr_custom_init_set(m_value, MPFR_ZERO_KIND, 0, kSignificandBits, m_limbs);
}

Extended::Extended(std::int32_t value) noexcept : Extended() {
    mpfr_set_si(m_value, value, MPFR_RNDN);
}

Extended::Extended(std::int64_t value) noexcept : Extended() {
    mpfr_set_sj(m_value, value, MPFR_RNDN);
}

Extended::Extended(double value) noexcept : Extended() {
    mpfr_set_d(m_value, value, MPFR_RNDN);
}

Extended::Extended(const Extended& other) noexcept : Extended() {
    Attach(other.m_value);
}

Extended& Extended::operator=(const Extended& other) noexcept {
    if (this != &other) Attach(other.m_value);
    return *this;
}

// The significand lives inside this object, so a copy must take the value, never the pointer.
void Extended::Attach(mpfr_srcptr source) noexcept {
    mpfr_set(m_value, source, MPFR_RNDN);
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

double Extended::ToDouble() const {
    const double stored = mpfr_get_d(m_value, MPFR_RNDN);
    if (std::isinf(stored) && !IsInf()) throw EOverflow();
    return stored;
}

}  // namespace calc
