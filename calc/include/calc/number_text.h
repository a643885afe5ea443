#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/decimal_separator.h"
#include "calc/extended.h"

namespace calc {

// Reads a signed 32-bit integer: optional leading spaces, one sign, decimal or $/x/0x hexadecimal
// digits up to the end. Anything else raises EConvertError quoting the whole text.
std::int32_t ParseInt32(std::string_view text);

// The message of the EConvertError that ParseInt32 raises for `text`.
std::string NotAnIntegerMessage(std::string_view text);

// Nearest integer, halves to even; EInvalidOp when the result does not fit in 64 bits.
std::int64_t RoundHalfEven(const Extended& value);

// value * scale rounded half-even to an integer, then divided by scale, all in extended.
Extended RoundScaled(const Extended& value, int scale);

// At most 15 significant digits, no trailing zeros, the current decimal separator; scientific form
// outside 1E-4 .. 1E15. Never fails.
std::string FormatGeneral(const Extended& value);

}  // namespace calc
