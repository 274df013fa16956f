// Numbers of one field, read and written at the speed a million-line batch needs, with the
// same results as the core library's scanning and as printf's fixed notation.
#pragma once

#include <string_view>

namespace projkit::cli {

// Whether the whole text is one number as ScanFloat / ScanDouble read it, and its value. Common
// decimal texts take std::from_chars alone; everything else (a '+', "inf", a value beyond the
// type's range) goes through the core's scan, so that both ways give the same answer.
bool ReadWholeFloat(std::string_view text, float& value);
bool ReadWholeDouble(std::string_view text, double& value);

// Writes value, widened to double, in fixed notation with `decimals` digits after the point:
// the text of printf("%.*f", decimals, (double)value) and of std::to_chars with fixed and that
// precision. Needs room for 40 + decimals characters.
char* WriteFixed(char* first, char* last, float value, int decimals);

// The same for a double: the text of printf("%.*f", decimals, value). Needs room for
// 330 + decimals characters.
char* WriteFixed(char* first, char* last, double value, int decimals);

}  // namespace projkit::cli
