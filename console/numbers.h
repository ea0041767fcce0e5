// Conversion of typed numbers, always in the C locale whatever the user's.
#pragma once

namespace console {

// The number at the start of `text` (optional sign, digits, point, exponent),
// as the standard library's atof reads it. False when `text` does not begin
// with a number or the number is not a finite single-precision value.
bool parsefloat(const char* text, float* value);

}  // namespace console
