/*
 * Writes angles as text into a caller's buffer and settles how many digits the exact mode gives.
 * Each writer takes the position to write at and returns the one after its last character, so the
 * parts of an angle are chained through p.
 */
#include "batch/exact_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "batch/number_text.h"
#include "text/float_chars.h"
#include "text/text_range.h"

namespace projkit::batch {

namespace {

// Degrees from here up are not cut into degrees, minutes and seconds.
constexpr double kLargestDmsDegrees = 1e9;

// The sign comes apart from the value because an integer zero cannot carry one: -0.5 degrees has
// to start with "-0". The value itself must not be negative.
char* WriteSigned(char* p, char* last, bool negative, long value) {
    if (negative) {
        p = PutChar(p, last, '-');
    }
    return PutChars(p, last, value);
}

}  // namespace

// Coarser units get more decimals to stay as fine as 1e-9 seconds: 1e-11 minutes is 6e-10 seconds,
// and 1e-13 degrees is 3.6e-10 seconds.
int ExactDecimals(point::AngleOutput form) {
    switch (form) {
        case point::AngleOutput::kDms:
        case point::AngleOutput::kDmsHemisphere:
            return kExactSecondsDecimals;
        case point::AngleOutput::kDmHemisphere:
            return kExactSecondsDecimals + 2;
        case point::AngleOutput::kDecimal:
        case point::AngleOutput::kDecimalHemisphere:
            break;
    }
    return kExactSecondsDecimals + 4;
}

int MgrsPrecision(int precision) {
    return 5 + (precision < 0 ? 0 : precision);
}

char* WriteExactAngle(char* first, char* last, double angle, bool dms, int precision) {
    angle += 0.0;  // -0 becomes 0
    if (!dms) {
        if (precision < 0) {
            return WriteFloating(first, last, angle, std::chars_format::general, 15);
        }
        return WriteFixed(first, last, angle, precision);
    }
    const double magnitude = std::fabs(angle);
    // Written as a negation so that NaN, which fails every comparison, also leaves here. The bound
    // keeps the cast of degrees to long in range even where long has 32 bits.
    if (!(magnitude < kLargestDmsDegrees)) {
        // Not an angle any conversion gives; written whole rather than cut into parts.
        return WriteFloating(first, last, angle, std::chars_format::general, 15);
    }
    const int decimals = precision < 0 ? kExactSecondsDecimals : precision;
    const bool negative = std::signbit(angle);
    double degrees = std::floor(magnitude);
    const double minutesWithFraction = (magnitude - degrees) * 60.0;
    double minutes = std::floor(minutesWithFraction);
    double seconds = (minutesWithFraction - minutes) * 60.0;
    // The seconds are rounded once, to the decimals written; a rounding up to 60 is carried into
    // the minutes, and 60 minutes into the degrees, so "34,11,60.0" is never written.
    char secondsText[64];
    char* secondsEnd = WriteFloating(secondsText, secondsText + sizeof secondsText, seconds,
                                     std::chars_format::fixed, decimals);
    // The test is on the rounded text, since the number itself may still be below 60. With 3
    // decimals, 34.99999999999 gives 59 minutes and "60.000", which becomes 35,0,0.000.
    if (secondsEnd - secondsText >= 2 && secondsText[0] == '6' && secondsText[1] == '0') {
        seconds = 0.0;
        secondsEnd = WriteFloating(secondsText, secondsText + sizeof secondsText, seconds,
                                   std::chars_format::fixed, decimals);
        minutes += 1.0;
        if (minutes == 60.0) {
            minutes = 0.0;
            degrees += 1.0;
        }
    }
    char* p = WriteSigned(first, last, negative, static_cast<long>(degrees));
    p = PutChar(p, last, ',');
    p = WriteSigned(p, last, negative, static_cast<long>(minutes));
    p = PutChar(p, last, ',');
    // The seconds text was made from the magnitude, so its sign is added here: -34.5 with one
    // decimal gives "-34,-30,-0.0".
    if (negative) {
        p = PutChar(p, last, '-');
    }
    return PutText(
        p, last, std::string_view(secondsText, static_cast<std::size_t>(secondsEnd - secondsText)));
}

}  // namespace projkit::batch
