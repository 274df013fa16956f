// The number check and the number display of the converter's number fields (UTM X, UTM Y and
// the Find UTM dialog's Lat and Long), on plain text: the window's edits and the web page's
// inputs both read and show their numbers here.
#pragma once

#include <cstddef>
#include <string_view>

namespace projkit {

// Only this many characters of a field are read, as a field's text buffer always held them.
inline constexpr std::size_t kFieldNumberChars = 31;

// Reads the number typed into a field, given as single-byte characters (a caller with wider
// characters passes any character beyond them as one byte that is no part of a number, such as
// '?'). Only the first 31 characters count. Blanks and tabs around the number are allowed; the
// number itself is an optional sign, decimal digits with an optional '.', and an optional
// exponent ("12", "-7.5", ".5", "5.", "1e6", "2.5E-3").
//
// Refused: an empty or blank text, anything left over after the number ("500000m", "1e"),
// hexadecimal, "inf" and "nan", and a value of zero unless the first non-blank character is the
// digit '0' — so "0" and "0.0" pass but "-0", "+0", ".0" and "1e-400" (which comes out as zero)
// are refused. A magnitude beyond the double range reads as infinity with its sign, as the C
// library's conversion gives it.
//
// Returns true and sets value when the text is accepted; leaves value alone otherwise.
bool ParseFieldNumber(std::string_view text, double& value);

// Longest text FormatFieldNumber writes for precisions up to 17.
inline constexpr std::size_t kFieldNumberTextMax = 32;

// The "%.*g" form of a value: at most `precision` significant digits, trailing zeros dropped,
// the exponent form below 1e-4 and from 10^precision in magnitude ("34", "-75.5", "1e+15").
// Writes into [first, last), which needs room for kFieldNumberTextMax characters; returns the
// end of the text.
char* FormatFieldNumberTo(char* first, char* last, double value, int precision);

}  // namespace projkit
