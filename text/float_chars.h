// Floating-point std::to_chars and std::from_chars, or their equivalents where the standard
// library has none: the C++ library of the WebAssembly build (em++ 3.1.6) declares them only for
// integers. With PROJKIT_NO_FLOAT_CHARCONV defined, the texts come from snprintf ("%.*g",
// "%.*f") and the values from strtof/strtod, which give the same texts and the same correctly
// rounded values in the C locale, the only locale of that build. Every other build uses the
// standard functions, so the native results stay exactly as they are.
#pragma once

#include <charconv>
#include <system_error>

namespace projkit {

// The text of value with `precision` digits: std::chars_format::general is "%.*g" (significant
// digits), std::chars_format::fixed is "%.*f" (digits after the point). Returns the end of the
// text; [first, last) must have room for it.
char* WriteFloating(char* first, char* last, double value, std::chars_format format, int precision);

// Reads the longest decimal number at first (an optional '-', digits with an optional '.', an
// optional exponent; no '+', no blanks) as std::from_chars with std::chars_format::general reads
// it: the correctly rounded value, or std::errc::result_out_of_range when the magnitude is
// beyond the type's range or the value rounds to zero although a digit is not zero;
// std::errc::invalid_argument when there is no number. The one difference: the fallback takes
// no "inf" or "nan", which std::from_chars takes.
std::from_chars_result ReadFloating(const char* first, const char* last, float& value);
std::from_chars_result ReadFloating(const char* first, const char* last, double& value);

}  // namespace projkit
