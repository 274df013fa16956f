// Numbers of one field, read and written at the speed a million-line batch needs, with the
// same results as the core library's scanning and as printf's fixed notation.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/whole_number.h"

namespace projkit::batch {

// The whole-field readers live in the core (text/whole_number.h): every reader of a point
// shares them.
using projkit::ForEachDmsPart;
using projkit::ReadWholeDouble;
using projkit::ReadWholeFloat;
using projkit::TrimBlanks;

// Writes value, widened to double, in fixed notation with `decimals` digits after the point:
// the text of printf("%.*f", decimals, (double)value) and of std::to_chars with fixed and that
// precision. Needs room for 40 + decimals characters; in a smaller range the text stops at last
// (text/text_range.h).
char* WriteFixed(char* first, char* last, float value, int decimals);

// The same for a double: the text of printf("%.*f", decimals, value). Needs room for
// 330 + decimals characters.
char* WriteFixed(char* first, char* last, double value, int decimals);

// Writes value with `digits` significant digits: the text of printf("%.*g", digits, value).
// Metres (1 to 10^10 with at most 9 decimals to write) take a path of whole-number arithmetic;
// the rest the core's writer. Needs room for 330 + digits characters.
char* WriteGeneral(char* first, char* last, double value, int digits);

}  // namespace projkit::batch
