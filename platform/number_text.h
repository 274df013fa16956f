// The number check and the number display of the dialogs' edit fields. Neither depends on the
// process locale: the decimal point is always '.', whatever LC_NUMERIC says.
#pragma once

#include <QString>

namespace projkit::platform {

// Reads the number typed into a field. Only the first 31 characters count. Blanks and tabs
// around the number are allowed; the number itself is an optional sign, decimal digits with an
// optional '.', and an optional exponent ("12", "-7.5", ".5", "5.", "1e6", "2.5E-3").
//
// Refused: an empty or blank text, anything left over after the number ("500000m", "1e"),
// hexadecimal, "inf" and "nan", and a value of zero unless the first non-blank character is the
// digit '0' — so "0" and "0.0" pass but "-0", "+0", ".0" and "1e-400" (which comes out as zero)
// are refused. A magnitude beyond the double range reads as infinity with its sign, as the C
// library's conversion gives it.
//
// Returns true and sets value when the text is accepted; leaves value alone otherwise.
bool ParseFieldNumber(const QString& text, double& value);

// The "%.*g" form of a value: at most `precision` significant digits, trailing zeros dropped,
// the exponent form below 1e-4 and from 10^precision in magnitude ("34", "-75.5", "1e+15").
QString FormatFieldNumber(double value, int precision);

}  // namespace projkit::platform
