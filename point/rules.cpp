/*
 * Turns typed angle and metre texts into numbers, and places into UTM zones, giving back a Refusal
 * wherever a text breaks a rule. Both ReadAngle overloads run one template, which branches on the
 * form. A deg,min,sec text is first split and checked part by part, and only then made into one
 * angle. The result goes out through a reference, so it counts only when the returned Refusal is
 * kNone.
 */
#include "point/rules.h"

#include <cmath>
#include <type_traits>

#include "engine/zone_finder.h"
#include "point/angle_forms.h"
#include "text/coordinate_text.h"
#include "text/whole_number.h"

namespace projkit::point {

namespace {

constexpr float kMinutesSecondsLimit = 60.0f;

Refusal NotAnAngle(Axis axis, AngleForm form) {
    return form == AngleForm::kDecimal
               ? detail::ByAxis(axis, Refusal::kLatitudeNotNumber, Refusal::kLongitudeNotNumber,
                                Refusal::kAngleNotNumber)
               : detail::ByAxis(axis, Refusal::kLatitudeNotDms, Refusal::kLongitudeNotDms,
                                Refusal::kAngleNotDms);
}

// One part of a deg,min,sec text: its value and whether its text carries a minus.
template <class T>
struct Part {
    // The minus is kept apart from the value because -0.0 compares equal to 0, so "-0" would
    // otherwise lose its sign.
    T value = 0;
    bool minus = false;
};

// The checks run in a fixed order: unreadable parts, then the limit of sixty, then the signs. So
// "10,-75" is refused for its 75 and not for its mixed signs.
template <class T>
Refusal ReadDmsParts(std::string_view text, Axis axis, Part<T> (&parts)[3], int& count,
                     Seconds seconds = Seconds::kBelowSixty) {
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
        const T size = std::fabs(parts[i].value);
        const bool sixtyTaken = i == 2 && seconds == Seconds::kUpToSixty;
        // The test is a negated "less than" so that NaN, which fails every comparison, is refused
        // as well. Degrees (i of 0) have no limit here. With kUpToSixty "34,11,60.0" passes, but
        // "34,60,0" does not, as only the seconds may reach 60.
        if (i > 0 && !(size < static_cast<T>(kMinutesSecondsLimit) ||
                       (sixtyTaken && size == static_cast<T>(kMinutesSecondsLimit)))) {
            return detail::ByAxis(axis, Refusal::kLatitudeDmsSixty, Refusal::kLongitudeDmsSixty,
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
    // "-0,30" sets both flags and is refused, while "-0,-30" and "0,-30" are wholly negative and
    // pass.
    if (negative && positive) {
        return detail::ByAxis(axis, Refusal::kLatitudeDmsSigns, Refusal::kLongitudeDmsSigns,
                              Refusal::kAngleDmsSigns);
    }
    return Refusal::kNone;
}

// A decimal field wholly one number, blanks (spaces, tabs) around it allowed.
bool ReadWhole(std::string_view text, float& value) {
    if (ReadWholeFloat(text, value)) {
        return true;
    }
    const std::string_view trimmed = TrimBlanks(text);
    // A second reading is tried only if trimming removed something; the same text would just fail
    // again.
    return trimmed.size() != text.size() && ReadWholeFloat(trimmed, value);
}

bool ReadWhole(std::string_view text, double& value) {
    if (ReadWholeDouble(text, value)) {
        return true;
    }
    const std::string_view trimmed = TrimBlanks(text);
    return trimmed.size() != text.size() && ReadWholeDouble(trimmed, value);
}

}  // namespace

// The band depends on latitude alone, so longitude 0 serves for the call and the zone number it
// gives is dropped.
char BandOf(double latitude) noexcept {
    long zone = 0;
    char band = 'X';
    FindUtmZone(latitude, 0.0, zone, band);
    return band;
}

Zone FoundZone(double latitude, double longitude) noexcept {
    long zone = 0;
    char band = 'X';
    FindUtmZone(latitude, longitude, zone, band);
    return Zone{static_cast<int>(zone), band};
}

namespace detail {

// Suggests the southern zone that was probably meant. M, the band next to the equator, stays when
// the latitude is not finite or does not fall in a southern band. For zone 56 and a latitude of
// -33.9 the band becomes H, giving 56H.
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

namespace {

// One reading for both precisions. The deg,min,sec value in single precision is the window's
// (ParseAngle: single precision after each addition); in double precision it is formed from the
// checked parts.
template <typename T>
Refusal ReadAngleAs(std::string_view text, AngleForm form, Axis axis, T& angle, Seconds seconds) {
    if (form == AngleForm::kDecimal) {
        // A field without blanks around it (every plain line's) is read once.
        if (ReadWhole(text, angle)) {
            return Refusal::kNone;
        }
        return NotAnAngle(axis, form);
    }
    if (form == AngleForm::kAny) {
        return ReadAnyAngle(text, axis, angle);
    }
    Part<T> parts[3];
    int count = 0;
    if (const Refusal refusal = ReadDmsParts(text, axis, parts, count, seconds);
        refusal != Refusal::kNone) {
        // The angle is still untouched on this path.
        return refusal;
    }
    // In single precision the parts serve only as a check; the value comes from ParseAngle reading
    // the text again.
    if constexpr (std::is_same_v<T, float>) {
        if (!ParseAngle(kAngleDms, text, angle)) {
            return NotAnAngle(axis, form);
        }
    } else {
        // Parts left out are still 0, so "34,12" needs no case of its own. The signs already
        // agree, so plain addition works: "-79,-58,-56" gives -79 - 0.96667 - 0.01556 = -79.98222.
        angle = parts[0].value + parts[1].value / 60.0 + parts[2].value / 3600.0;
    }
    return Refusal::kNone;
}

}  // namespace

Refusal ReadAngle(std::string_view text, AngleForm form, Axis axis, float& angle, Seconds seconds) {
    return ReadAngleAs(text, form, axis, angle, seconds);
}

Refusal ReadAngle(std::string_view text, AngleForm form, Axis axis, double& angle) {
    return ReadAngleAs(text, form, axis, angle, Seconds::kBelowSixty);
}

Refusal ReadMetres(std::string_view text, GridAxis axis, double& metres) {
    const bool x = axis == GridAxis::kX;
    if (!ReadWholeDouble(text, metres)) {
        return x ? Refusal::kUtmXNotNumber : Refusal::kUtmYNotNumber;
    }
    // By now metres already holds the infinite value, so a caller must look at the refusal first.
    if (!std::isfinite(metres)) {
        return x ? Refusal::kUtmXTooLarge : Refusal::kUtmYTooLarge;
    }
    return Refusal::kNone;
}

}  // namespace projkit::point
