// The exact mode's texts (projkit-cli --exact): angles read and written in double precision,
// and the MGRS digits that -p asks for. The conversions themselves are projkit::exact
// (api/include/projkit/exact.h), the library that other programs and the Python module use too.
#pragma once

#include <string_view>

#include "point/angle_forms.h"

namespace projkit::batch {

// The MGRS precision (digits of each coordinate beyond the 100 km square) for -p: 5 (1 m)
// without -p, else 5 + precision.
int MgrsPrecision(int precision);

// Seconds decimals of deg,min,sec angles written without -p: 1e-9 seconds is 0.03 micrometres.
inline constexpr int kExactSecondsDecimals = 9;

// The exact mode's decimals of the hemisphere forms without -p, as fine as the deg,min,sec
// form's: 9 of the seconds, 11 of the minutes, 13 of the degrees.
int ExactDecimals(point::AngleOutput form);

// Writes an angle in degrees. Decimal: 15 significant digits, or fixed with `precision` digits
// after the point. Deg,min,sec: whole degrees, whole minutes and seconds with `precision`
// decimals (kExactSecondsDecimals when precision < 0), rounded once and carried, each part with
// the angle's sign ("-0,-30,-0.000"). Negative zero is written as 0. Needs room for
// 64 + precision characters.
char* WriteExactAngle(char* first, char* last, double angle, bool dms, int precision);

}  // namespace projkit::batch
