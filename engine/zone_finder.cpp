#include "engine/zone_finder.h"

#include <charconv>
#include <cmath>

namespace projkit {

namespace {

constexpr char kBandLetters[] = "CDEFGHJKLMNPQRSTUVWX";  // no I, no O
constexpr int kBandCount = 20;
constexpr int kBandV = 17;

// Whole degrees toward minus infinity, held far inside the int range so that the floor division
// below stays defined for any input (NaN counts as 0).
long WholeDegrees(double degrees) {
    if (std::isnan(degrees)) {
        return 0;
    }
    const double whole = std::floor(degrees);
    if (whole < -1e9) {
        return -1000000000L;
    }
    if (whole > 1e9) {
        return 1000000000L;
    }
    return static_cast<long>(whole);
}

// Integer division rounding toward minus infinity.
long FloorDiv(long value, long divisor) {
    long quotient = value / divisor;
    if ((value % divisor != 0) && (value < 0)) {
        --quotient;
    }
    return quotient;
}

}  // namespace

std::int16_t IsValidLatitude(float latitude) {
    return (latitude >= -80.0f && latitude <= 84.0f) ? 1 : 0;
}

std::int16_t IsValidLongitude(float longitude) {
    return (longitude >= -180.0f && longitude <= 180.0f) ? 1 : 0;
}

std::int16_t IsValidLatitude(double latitude) {
    return (latitude >= -80.0 && latitude <= 84.0) ? 1 : 0;
}

std::int16_t IsValidLongitude(double longitude) {
    return (longitude >= -180.0 && longitude <= 180.0) ? 1 : 0;
}

void FindUtmZone(char* buffer, std::size_t bufferSize, float latitude, float longitude) {
    // Widening is exact, and every sum and comparison below is the same on the widened value.
    FindUtmZone(buffer, bufferSize, static_cast<double>(latitude), static_cast<double>(longitude));
}

void FindUtmZone(double latitude, double longitude, long& zone, char& letter) noexcept {
    zone = FloorDiv(WholeDegrees(longitude + 180.0), 6) + 1;
    const long band = FloorDiv(WholeDegrees(latitude + 80.0), 8);
    // Every band index outside the table is 'X', which so covers 72 up to and including 84.
    letter = (band >= 0 && band < kBandCount) ? kBandLetters[band] : 'X';
    // Longitude 180 is the east edge of zone 60 (and the same meridian as -180, zone 1's west
    // edge): counting it as a zone 61 of its own gives a zone that no conversion takes.
    if (longitude == 180.0) {
        zone = 60;
    }
    // Zone 32 is widened over 3..6 degrees east in band V; the longitude itself is compared.
    if (longitude >= 3.0 && longitude < 6.0 && band == kBandV) {
        zone = 32;
    }
}

void FindUtmZone(char* buffer, std::size_t bufferSize, double latitude, double longitude) {
    if (bufferSize == 0) {
        return;
    }
    long zone = 0;
    char letter = 0;
    FindUtmZone(latitude, longitude, zone, letter);
    char text[24];
    char* end = std::to_chars(text, text + sizeof text - 1, zone).ptr;
    *end++ = letter;
    const std::size_t length = static_cast<std::size_t>(end - text) < bufferSize
                                   ? static_cast<std::size_t>(end - text)
                                   : bufferSize - 1;
    for (std::size_t i = 0; i < length; ++i) {
        buffer[i] = text[i];
    }
    buffer[length] = '\0';
}

}  // namespace projkit
