// Angles in the forms people write them, read and written: decimal degrees, degrees and decimal
// minutes, degrees-minutes-seconds; with the symbols ° ' " ′ ″, the letters d m s, colons or
// blanks between the parts; a hemisphere letter N, S, E or W before or after, or a sign in front
// ("40°26'46"N", "N 40 26.767", "40:26:46N", "-79.982", "−79.982" with a Unicode minus).
//
// The reading is ReadAngle's with AngleForm::kAny (point/rules.h); this header holds what the
// reader and the writer share: the forms written, and the writer.
#pragma once

#include <cstdint>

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

}  // namespace projkit::point
