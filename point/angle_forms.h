// Angles in the forms people write them, read and written: decimal degrees, degrees and decimal
// minutes, degrees-minutes-seconds; with the symbols ° ' " ′ ″, the letters d m s, colons or
// blanks between the parts; a hemisphere letter N, S, E or W before or after, or a sign in front
// ("40°26'46"N", "N 40 26.767", "40:26:46N", "-79.982", "−79.982" with a Unicode minus).
//
// Reading: ReadAngle with AngleForm::kAny (point/rules.h) reads one such angle. The value is the
// plain forms' for the same angle, to the bit: "40.446N" reads as "40.446" does in the decimal
// form, "40°26'46"S" as "-40,-26,-46" does in the deg,min,sec form (single precision as the
// engine reads it, or double precision for the exact mode).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "point/refusal.h"
#include "point/rules.h"

namespace projkit::point {

// How converted angles are written.
enum class AngleOutput : std::uint8_t {
    kDecimal,            // the window's decimal form: "40.4462" (fixed digits with a precision)
    kDms,                // the window's deg,min,sec form: "40,26,46.3"
    kDmsHemisphere,      // "40°26'46.30"N"
    kDecimalHemisphere,  // "40.446200°N"
    kDmHemisphere,       // degrees and decimal minutes: "40°26.7720'N"
};

// One angle in any of the forms above. A letter N or S makes the angle a latitude and E or W a
// longitude: on an axis of the other kind it is refused, on Axis::kAngle it is taken. The
// hemisphere letter read (0 when none) is stored in *letter when given. Refused: no number
// first, minutes or seconds of 60 or more, a sign with a letter, two letters, text left over.
// The ranges are not checked here.
Refusal ReadAnyAngle(std::string_view text, Axis axis, float& angle, char* letter = nullptr);
Refusal ReadAnyAngle(std::string_view text, Axis axis, double& angle, char* letter = nullptr);

// The length of the blank at the front of text (a space, a tab or a no-break space), 0 when
// there is none: what separates the parts of an angle and the two angles of a pair.
std::size_t BlankAt(std::string_view text) noexcept;

// Decimals of the last part that a hemisphere form is written with when none are asked for:
// 0.3 m of seconds, 0.2 m of minutes, 0.1 m of degrees.
int DefaultDecimals(AngleOutput form) noexcept;

// Longest text WriteAngle writes with `decimals` digits after the point: room to give it.
inline constexpr int kAngleTextMax = 48;

// Writes an angle in degrees in one of the hemisphere forms (kDmsHemisphere, kDmHemisphere,
// kDecimalHemisphere; the window's forms are written by text/coordinate_text.h), the last part
// with `decimals` digits after the point (DefaultDecimals when below 0), rounded once and
// carried so that no part reads 60. The letter is N or S for Axis::kLatitude, E or W for
// kLongitude; on Axis::kAngle a negative angle is written with a minus and no letter. An angle
// that is not finite, or beyond 1e15, is written in the decimal form without a letter. Needs
// room for kAngleTextMax + decimals characters; stops at last (text/text_range.h).
char* WriteAngle(char* first, char* last, double angle, AngleOutput form, Axis axis,
                 int decimals = -1);

}  // namespace projkit::point
