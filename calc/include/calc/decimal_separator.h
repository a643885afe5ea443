#pragma once

// The one thing the calculation takes from the system: the decimal separator of the current locale,
// used in every number it writes. The window sets it at start and whenever the locale changes; this
// header has no arithmetic in it, so code that only sets the separator need not see MPFR.
namespace calc {

void SetDecimalSeparator(char32_t separator);
char32_t DecimalSeparator();

}  // namespace calc
