// Floating-point texts, read and written the one way every build shares: fast_float reads them
// (correctly rounded, as strtod and strtof round in the C locale) and std::to_chars writes them,
// or {fmt} where the C++ library has no floating-point to_chars (the WebAssembly build's). Both
// writers give printf's texts to the byte, so a text does not depend on the build.
#pragma once

#include <charconv>
#include <system_error>

namespace projkit {

// The text of value with `precision` digits: std::chars_format::general is "%.*g" (significant
// digits), std::chars_format::fixed is "%.*f" (digits after the point). Returns the end of the
// text; when [first, last) has no room for it, returns last (text/text_range.h).
char* WriteFloating(char* first, char* last, double value, std::chars_format format, int precision);

// Reads the longest decimal number at first (an optional '-', digits with an optional '.', an
// optional exponent; no '+', no blanks) correctly rounded, or "inf", "infinity" or "nan" in any
// case, as std::from_chars with std::chars_format::general reads them. A finite text whose
// magnitude is beyond the type's range, or which rounds to zero although a digit is not zero,
// gives std::errc::result_out_of_range (value is then left as it was); no number gives
// std::errc::invalid_argument.
std::from_chars_result ReadFloating(const char* first, const char* last, float& value);
std::from_chars_result ReadFloating(const char* first, const char* last, double& value);

}  // namespace projkit
