// Angles as text, in the converter's two angle formats.
//
// Decimal: one number, as ScanFloat reads it ("34.0", " -75.5xyz" is -75.5, "1e1" is 10).
// Degrees, minutes and seconds: up to three comma-separated numbers, each with its own sign,
// added up ("34,12,33.55"; a negative angle carries a minus on every field that is not zero,
// "-34,-12,-33.55"). Text from a third comma on is ignored. Missing fields count as 0, so "34,12"
// is 34 degrees 12 minutes and "34.5" is 34.5 degrees; an empty or blank field after the first
// counts as 0 too ("34,,30").
//
// The arithmetic is single precision where an angle is stored: the minutes and seconds are
// added with the single-precision 1/60 and 1/3600, rounding to single precision after each
// addition, and written back with the same 1/60, so that a written text reads back to the same
// angle within 0.05 seconds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace projkit {

// Angle formats: 0 is degrees, minutes and seconds; every other value is decimal.
inline constexpr int kAngleDms = 0;
inline constexpr int kAngleDecimal = 1;

// Which of the two texts gave an angle.
struct CoordinateReading {
    bool latitude;
    bool longitude;
    bool ok() const { return latitude && longitude; }
};

// Reads one angle text. Returns false when the text yields no angle: a decimal text that does
// not begin with a number, a degrees-minutes-seconds text that is empty, begins with ',' or has
// a field that does not begin with a number. The angle is then NaN, never an unset value.
bool ParseAngle(int angleFormat, std::string_view text, float& angle);

// Reads the latitude text, then the longitude text, in one angle format.
CoordinateReading ParseCoordinate(int angleFormat, std::string_view latText,
                                  std::string_view longText, float& latitude, float& longitude);

// Longest text FormatCoordinate writes, terminator not included.
inline constexpr std::size_t kCoordinateTextMax = 40;

// Writes an angle in degrees as text. Decimal: "%g" (six significant digits). Degrees, minutes
// and seconds: "%i,%i,%.1f" of the truncated degrees, the truncated minutes and the seconds, each
// with the angle's sign; the seconds are not carried, so "34,11,60.0" can appear. An angle that
// is not finite or whose degrees do not fit an int is written in the decimal form ("inf",
// "1e+10").
// The window's text, which the window's own fields read back.
std::string FormatCoordinate(int angleFormat, float angle);

// The same into [first, last), with `secondsDecimals` digits after the point of the seconds in
// the degrees-minutes-seconds form; returns the end of the text written. Needs room for
// kCoordinateTextMax characters, and secondsDecimals - 1 more when that is above 1; in a smaller
// range the text stops at last and last is returned (text/text_range.h), nothing is written
// beyond it.
char* FormatCoordinateTo(char* first, char* last, int angleFormat, float angle,
                         int secondsDecimals = 1);

// The degrees-minutes-seconds text of FormatCoordinateTo with its seconds carried: seconds that
// round to 60 at `secondsDecimals` add a minute, and minutes that reach 60 a degree, so that
// "34,12,0.0" is written where the window writes "34,11,60.0" and every reader that takes
// seconds below 60 reads the text back. The decimal form is FormatCoordinateTo's.
char* FormatCarriedCoordinateTo(char* first, char* last, int angleFormat, float angle,
                                int secondsDecimals = 1);

}  // namespace projkit
