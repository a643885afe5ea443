#pragma once

#include <cstdint>

#include <gmp.h>
#include <mpfr.h>

namespace calc {

// 64 significand bits reproduce the x87 80-bit extended format; MPFR's default of 53 bits (a double)
// would round differently in the last digits. The exponent range is the format's own, so overflow
// and gradual underflow happen where the hardware format has them.
inline constexpr mpfr_prec_t kSignificandBits = 64;
inline constexpr mpfr_exp_t kMaxExponent = 16384;    // largest finite value just below 2^16384
inline constexpr mpfr_exp_t kMinExponent = -16444;   // smallest denormal 2^-16445 = 0.5 * 2^-16444
inline constexpr mpfr_exp_t kMinNormalExponent = -16381;  // smallest normal 2^-16382

// A real number in the 80-bit extended format, held in an MPFR value whose significand lives inside
// the object, so that arithmetic on the hot path never touches the heap.
//
// Each arithmetic operator rounds once, to nearest with ties to even. Division of a non-zero value
// by zero raises EZeroDivide, 0/0 and other invalid operations raise EInvalidOp, a finite result
// beyond the format's range raises EOverflow; underflow is silent (gradual, as in hardware).
class Extended {
public:
    Extended() noexcept;
    // Implicit, because each of these converts exactly: 64 significand bits hold every 64-bit
    // integer and every double.
    Extended(std::int32_t value) noexcept;
    Extended(std::int64_t value) noexcept;
    Extended(double value) noexcept;
    Extended(const Extended& other) noexcept;
    Extended& operator=(const Extended& other) noexcept;

    friend Extended operator+(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a, const Extended& b);
    friend Extended operator*(const Extended& a, const Extended& b);
    friend Extended operator/(const Extended& a, const Extended& b);
    Extended operator-() const noexcept;
    Extended Abs() const noexcept;

    // The store to a double: nearest, ties to even; EOverflow when a finite value is beyond the
    // double range. Denormal doubles are rounded once, as the hardware store does.
    double ToDouble() const;

    // Rounds to the nearest integer, ties to even, as sign and magnitude; false for NaN, infinity
    // and magnitudes of 2^64 or more. The significand is read directly: MPFR's general rounding is
    // far slower than the few shifts a 64-bit significand needs.
    bool RoundToInteger(bool& negative, std::uint64_t& magnitude) const noexcept;

    bool IsZero() const noexcept { return mpfr_zero_p(m_value) != 0; }
    bool IsNan() const noexcept { return mpfr_nan_p(m_value) != 0; }
    bool IsInf() const noexcept { return mpfr_inf_p(m_value) != 0; }
    bool IsNegative() const noexcept { return mpfr_signbit(m_value) != 0; }

    // Read-only access for conversions that need MPFR itself (rounding, formatting).
    mpfr_srcptr Raw() const noexcept { return m_value; }
    // Writes a value computed elsewhere; the caller guarantees it is representable in the format.
    mpfr_ptr RawForWrite() noexcept { return m_value; }

private:
    static_assert(GMP_NUMB_BITS == 64, "the significand is kept in one 64-bit limb");

    // A finite, non-zero value from its sign, a normalised significand (top bit set) and MPFR's
    // exponent (value = significand / 2^64 * 2^exponent).
    void SetRegular(bool negative, std::uint64_t significand, mpfr_exp_t exponent) noexcept;
    void SetZero(bool negative) noexcept;
    // Takes the value of `source` into this object's own significand; never shares storage.
    void CopyValueFrom(mpfr_srcptr source) noexcept;

    mp_limb_t m_limb;
    mpfr_t m_value;
};

}  // namespace calc
