#include "text/coordinate_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "text/char_class.h"
#include "text/float_chars.h"
#include "text/number_scan.h"
#include "text/text_range.h"

namespace projkit {

namespace {

// 1/60 and 1/3600 rounded to single precision (0x3C888889 and 0x3991A2B4). The minutes and
// seconds have always been weighted with these, so the single-precision values are what makes
// a text read and write the same angle as before; 1/60 in double would move "-2,-37,-60.0".
constexpr float kC60 = 1.0f / 60.0f;
constexpr float kC3600 = 1.0f / 3600.0f;
static_assert(static_cast<double>(kC60) == 0.01666666753590107);
static_assert(static_cast<double>(kC3600) == 0.00027777778450399637);

bool IsAllSpace(std::string_view text) {
    for (char c : text) {
        if (!IsSpace(c)) {
            return false;
        }
    }
    return true;
}

bool ParseDecimal(std::string_view text, float& angle) {
    float value = 0.0f;
    if (ScanFloat(text, value) == 0) {
        return false;
    }
    angle = value;
    return true;
}

// Degrees, minutes and seconds: the fields are added one at a time, each product and sum in
// double precision, and the running angle is rounded to single precision after each addition.
bool ParseDms(std::string_view text, float& angle) {
    float fields[3] = {0.0f, 0.0f, 0.0f};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',', start);
        const std::string_view field = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (ScanFloat(field, fields[i]) == 0) {
            // The degrees must be there; a later field may be left out or blank ("34,,30").
            if (i == 0 || !IsAllSpace(field)) {
                return false;
            }
            fields[i] = 0.0f;
        }
        if (comma == std::string_view::npos) {
            break;  // missing fields count as 0
        }
        start = comma + 1;
    }
    float value = fields[0];
    value = static_cast<float>(static_cast<double>(fields[1]) * kC60 + value);
    value = static_cast<float>(static_cast<double>(fields[2]) * kC3600 + value);
    angle = value;
    return true;
}

}  // namespace

bool ParseAngle(int angleFormat, std::string_view text, float& angle) {
    const bool read = angleFormat == kAngleDms ? ParseDms(text, angle) : ParseDecimal(text, angle);
    if (!read) {
        angle = std::numeric_limits<float>::quiet_NaN();
    }
    return read;
}

CoordinateReading ParseCoordinate(int angleFormat, std::string_view latText,
                                  std::string_view longText, float& latitude, float& longitude) {
    CoordinateReading reading{};
    reading.latitude = ParseAngle(angleFormat, latText, latitude);
    reading.longitude = ParseAngle(angleFormat, longText, longitude);
    return reading;
}

namespace {

// The truncation to int below is only defined for finite angles in the int range (one degree
// short of it, for a carry); every other angle is written as the decimal form would write it.
bool DmsWritable(float angle) {
    return std::isfinite(angle) && angle > static_cast<float>(INT_MIN) + 1.0f &&
           angle < static_cast<float>(INT_MAX) - 1.0f;
}

// Truncated degrees and minutes and the seconds, each with the angle's sign; with carry, seconds
// that round to 60 become a minute and 60 minutes a degree.
char* WriteDmsParts(char* first, char* last, float angle, int secondsDecimals, bool carry) {
    int degrees = static_cast<int>(angle);                       // toward zero, keeping the sign
    const float fraction = angle - static_cast<float>(degrees);  // exact
    int minutes = static_cast<int>(static_cast<double>(fraction) * 60.0);
    double seconds = (static_cast<double>(fraction) - static_cast<double>(minutes) * kC60) * 3600.0;
    char text[kCoordinateTextMax + 64];
    char* const textLast = text + sizeof text;
    char* end = WriteFloating(text, textLast, seconds, std::chars_format::fixed, secondsDecimals);
    const std::string_view written(text, static_cast<std::size_t>(end - text));
    if (carry && (written.starts_with("60") || written.starts_with("-60"))) {
        const int step = angle < 0.0f ? -1 : 1;
        seconds = 0.0;
        end = WriteFloating(text, textLast, seconds, std::chars_format::fixed, secondsDecimals);
        minutes += step;
        if (minutes == 60 * step) {
            minutes = 0;
            degrees += step;
        }
    }
    char* p = PutChars(first, last, degrees);
    p = PutChar(p, last, ',');
    p = PutChars(p, last, minutes);
    p = PutChar(p, last, ',');
    return PutText(p, last, std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace

char* FormatCoordinateTo(char* first, char* last, int angleFormat, float angle,
                         int secondsDecimals) {
    if (angleFormat != kAngleDms || !DmsWritable(angle)) {
        return WriteFloating(first, last, static_cast<double>(angle), std::chars_format::general,
                             6);
    }
    return WriteDmsParts(first, last, angle, secondsDecimals, false);
}

char* FormatCarriedCoordinateTo(char* first, char* last, int angleFormat, float angle,
                                int secondsDecimals) {
    if (angleFormat != kAngleDms || !DmsWritable(angle)) {
        return FormatCoordinateTo(first, last, angleFormat, angle, secondsDecimals);
    }
    return WriteDmsParts(first, last, angle, secondsDecimals, true);
}

std::string FormatCoordinate(int angleFormat, float angle) {
    char buffer[kCoordinateTextMax];
    char* end = FormatCoordinateTo(buffer, buffer + sizeof buffer, angleFormat, angle);
    return std::string(buffer, end);
}

}  // namespace projkit
