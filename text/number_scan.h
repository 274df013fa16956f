// Reading numbers out of text the way the converter's fields and files read them: white space
// first is skipped, then an optional sign, decimal digits with an optional '.', and an optional
// exponent; reading stops at the first character that cannot continue the number and the rest
// is left to the caller. Only decimal text is a number here: "inf", "nan" and "0x10" are not.
// The result does not depend on the process's locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace projkit {

// Reads a number at the start of text into value, correctly rounded to single precision.
// Returns the count of characters used, white space included, or 0 when the text does not begin
// (after white space) with a number; value is then left as it was. A magnitude beyond the float
// range reads as infinity, one below it as zero, each with its sign.
std::size_t ScanFloat(std::string_view text, float& value);

// The same, correctly rounded to double precision.
std::size_t ScanDouble(std::string_view text, double& value);

}  // namespace projkit
