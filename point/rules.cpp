#include "point/rules.h"

#include <cmath>

#include "engine/zone_finder.h"
#include "text/coordinate_text.h"
#include "text/whole_number.h"

namespace projkit::point {

namespace {

// A northern band's northings reach 9600 km (84.3 degrees north at the central meridian) and
// down to -9100 km; a southern band's from 900 km (80 degrees south and a margin) to 19600 km.
constexpr NorthingRange kNorthernNorthings{-9100000, 9600000};
constexpr NorthingRange kSouthernNorthings{900000, 19600000};

// Band S and one band either side: 24 to 48 degrees north.
constexpr double kBandSLowest = 24.0;
constexpr double kBandSHighest = 48.0;

constexpr float kMinutesSecondsLimit = 60.0f;

// The refusal of one of the three axes.
Refusal Pick(Axis axis, Refusal latitude, Refusal longitude, Refusal angle) {
    switch (axis) {
        case Axis::kLatitude:
            return latitude;
        case Axis::kLongitude:
            return longitude;
        case Axis::kAngle:
            break;
    }
    return angle;
}

Refusal NotAnAngle(Axis axis, AngleForm form) {
    return form == AngleForm::kDecimal
               ? Pick(axis, Refusal::kLatitudeNotNumber, Refusal::kLongitudeNotNumber,
                      Refusal::kAngleNotNumber)
               : Pick(axis, Refusal::kLatitudeNotDms, Refusal::kLongitudeNotDms,
                      Refusal::kAngleNotDms);
}

bool Within(double value, double lowest, double highest) {
    return value >= lowest && value <= highest;  // false for NaN
}

// One part of a deg,min,sec text: its value and whether its text carries a minus.
template <class T>
struct Part {
    T value = 0;
    bool minus = false;
};

template <class T>
Refusal ReadDmsParts(std::string_view text, Axis axis, Part<T> (&parts)[3], int& count) {
    count = 0;
    const bool read = ForEachDmsPart(text, [&](int index, std::string_view piece) {
        count = index + 1;
        parts[index].minus = !piece.empty() && piece.front() == '-';
        if constexpr (sizeof(T) == sizeof(float)) {
            return ReadWholeFloat(piece, parts[index].value);
        } else {
            return ReadWholeDouble(piece, parts[index].value);
        }
    });
    if (!read) {
        return NotAnAngle(axis, AngleForm::kDms);
    }
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !(std::fabs(parts[i].value) < static_cast<T>(kMinutesSecondsLimit))) {
            return Pick(axis, Refusal::kLatitudeDmsSixty, Refusal::kLongitudeDmsSixty,
                        Refusal::kAngleDmsSixty);
        }
        // A zero part takes either sign ("0,-30,-0.0" is how a negative half degree is written,
        // "0,30,-0.0" a positive one), except the degrees: "-0,30" means a negative angle.
        if (parts[i].minus && (parts[i].value != 0 || i == 0)) {
            negative = true;
        } else if (parts[i].value > 0) {
            positive = true;
        }
    }
    if (negative && positive) {
        return Pick(axis, Refusal::kLatitudeDmsSigns, Refusal::kLongitudeDmsSigns,
                    Refusal::kAngleDmsSigns);
    }
    return Refusal::kNone;
}

}  // namespace

NorthingRange NorthingsOf(const Zone& zone) noexcept {
    return zone.southern() ? kSouthernNorthings : kNorthernNorthings;
}

Refusal CheckLatLong(double latitude, double longitude) noexcept {
    if (std::isnan(latitude)) {
        return Refusal::kLatitudeNaN;
    }
    if (std::isnan(longitude)) {
        return Refusal::kLongitudeNaN;
    }
    if (!Within(latitude, -90.0, 90.0)) {
        return Refusal::kLatitudeRange;
    }
    if (!Within(longitude, -180.0, 180.0)) {
        return Refusal::kLongitudeRange;
    }
    return Refusal::kNone;
}

Refusal CheckOwnZoneLatLong(double latitude, double longitude) noexcept {
    if (std::isnan(latitude)) {
        return Refusal::kLatitudeNaN;
    }
    if (std::isnan(longitude)) {
        return Refusal::kLongitudeNaN;
    }
    if (!IsValidLatitude(latitude)) {
        return Refusal::kLatitudeZoneRange;
    }
    if (!IsValidLongitude(longitude)) {
        return Refusal::kLongitudeRange;
    }
    return Refusal::kNone;
}

Outcome CheckForwardPoint(double latitude, double longitude, const Zone& zone) noexcept {
    Outcome outcome{CheckLatLong(latitude, longitude), zone, {}};
    if (outcome.ok()) {
        if (zone.southern() && latitude > 0.0) {
            outcome.refusal = Refusal::kNorthInSouthernBand;
        } else if (!zone.southern() && latitude < 0.0) {
            outcome.refusal = Refusal::kSouthInNorthernBand;
        }
    }
    return outcome;
}

Outcome CheckForwardGrid(double easting, double northing, const Zone& zone) noexcept {
    Outcome outcome{Refusal::kNone, zone, {}};
    const NorthingRange range = NorthingsOf(zone);
    if (!std::isfinite(easting) || !std::isfinite(northing)) {
        outcome.refusal = Refusal::kNoFiniteGrid;
    } else if (!Within(easting, kLowestEasting, kHighestEasting)) {
        outcome.refusal = Refusal::kTooFarFromMeridian;
    } else if (!Within(northing, static_cast<double>(range.lowest),
                       static_cast<double>(range.highest))) {
        outcome.refusal = Refusal::kTooFarNorthOrSouth;
    }
    return outcome;
}

Refusal CheckGridNumbers(double easting, double northing) noexcept {
    if (std::isnan(easting)) {
        return Refusal::kUtmXNaN;
    }
    if (std::isnan(northing)) {
        return Refusal::kUtmYNaN;
    }
    if (std::isinf(easting)) {
        return Refusal::kUtmXTooLarge;
    }
    if (std::isinf(northing)) {
        return Refusal::kUtmYTooLarge;
    }
    return Refusal::kNone;
}

Outcome CheckInverseGrid(double easting, double northing, const Zone& zone) noexcept {
    Outcome outcome{CheckGridNumbers(easting, northing), zone, {}};
    const NorthingRange range = NorthingsOf(zone);
    if (!outcome.ok()) {
        return outcome;
    }
    if (!Within(easting, kLowestEasting, kHighestEasting)) {
        outcome.refusal = Refusal::kUtmXRange;
    } else if (!Within(northing, static_cast<double>(range.lowest),
                       static_cast<double>(range.highest))) {
        outcome.refusal = Refusal::kUtmYRange;
    }
    return outcome;
}

char BandOf(double latitude) noexcept {
    char text[kZoneTextCapacity];
    FindUtmZone(text, latitude, 0.0);
    const std::string_view zone(text);
    return zone.empty() ? 'X' : zone.back();
}

namespace detail {

bool NeedsBandSCheck(const Zone& zone, double latitude) noexcept {
    return zone.band == 'S' && !Within(latitude, kBandSLowest, kBandSHighest);
}

Outcome BandSRefusal(const Zone& zone, double southernLatitude) noexcept {
    Zone southern{zone.number, 'M'};
    if (std::isfinite(southernLatitude)) {
        const char band = BandOf(southernLatitude);
        if (band < 'N') {
            southern.band = band;
        }
    }
    return Outcome{Refusal::kBandSNotNorth, zone, southern};
}

}  // namespace detail

Refusal ReadAngle(std::string_view text, AngleForm form, Axis axis, float& angle) {
    text = TrimBlanks(text);
    if (form == AngleForm::kDecimal) {
        if (ReadWholeFloat(text, angle)) {
            return Refusal::kNone;
        }
        return NotAnAngle(axis, form);
    }
    Part<float> parts[3];
    int count = 0;
    if (const Refusal refusal = ReadDmsParts(text, axis, parts, count); refusal != Refusal::kNone) {
        return refusal;
    }
    // The value as the window reads it: single precision after each addition.
    if (!ParseAngle(kAngleDms, text, angle)) {
        return NotAnAngle(axis, form);
    }
    return Refusal::kNone;
}

Refusal ReadAngle(std::string_view text, AngleForm form, Axis axis, double& angle) {
    text = TrimBlanks(text);
    if (form == AngleForm::kDecimal) {
        if (ReadWholeDouble(text, angle)) {
            return Refusal::kNone;
        }
        return NotAnAngle(axis, form);
    }
    Part<double> parts[3];
    int count = 0;
    if (const Refusal refusal = ReadDmsParts(text, axis, parts, count); refusal != Refusal::kNone) {
        return refusal;
    }
    angle = parts[0].value + parts[1].value / 60.0 + parts[2].value / 3600.0;
    return Refusal::kNone;
}

Refusal ReadMetres(std::string_view text, GridAxis axis, double& metres) {
    const bool x = axis == GridAxis::kX;
    if (!ReadWholeDouble(text, metres)) {
        return x ? Refusal::kUtmXNotNumber : Refusal::kUtmYNotNumber;
    }
    if (!std::isfinite(metres)) {
        return x ? Refusal::kUtmXTooLarge : Refusal::kUtmYTooLarge;
    }
    return Refusal::kNone;
}

}  // namespace projkit::point
