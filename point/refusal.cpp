#include "point/refusal.h"

#include <array>
#include <cstddef>

#include "point/rules.h"

namespace projkit::point {

namespace {

struct Row {
    Refusal refusal;
    Field field;
    // %Z is the zone, %M its central meridian ("75°W"), %S the zone of the southern reading.
    std::string_view words;
};

// The one table of what a refusal says. Rows in the order of Refusal.
constexpr std::array kRows = {
    Row{Refusal::kNone, Field::kNone, ""},
    Row{Refusal::kNotAZone, Field::kZone,
        "not a zone such as 18S (a zone number 1..60 and a band letter C..X, without I and O)"},
    Row{Refusal::kNotAZoneHemisphere, Field::kZone,
        "not a zone and hemisphere such as 18n, 01s or n"},
    Row{Refusal::kNoZone, Field::kZone, "no zone"},
    Row{Refusal::kZoneWithoutBand, Field::kZone,
        "a zone number without a band letter: the hemisphere (north or south) is needed"},
    Row{Refusal::kNotAZoneNorthSouth, Field::kZone,
        "not a zone such as 18N or 18S (a zone number 1..60 and N for north or S for south)"},
    Row{Refusal::kNotAHemisphere, Field::kZone, "not a hemisphere (N, S, north or south)"},
    Row{Refusal::kBandAgainstHemisphere, Field::kZone,
        "the zone's letter and the hemisphere disagree (bands C..M lie south of the equator, "
        "N..X north)"},
    Row{Refusal::kLatitudeNotNumber, Field::kLatitude, "latitude is not a number"},
    Row{Refusal::kLongitudeNotNumber, Field::kLongitude, "longitude is not a number"},
    Row{Refusal::kLatitudeNotDms, Field::kLatitude, "latitude is not a deg,min,sec angle"},
    Row{Refusal::kLongitudeNotDms, Field::kLongitude, "longitude is not a deg,min,sec angle"},
    Row{Refusal::kLatitudeDmsSigns, Field::kLatitude,
        "latitude has deg,min,sec parts of both signs (a negative angle is -34,-12,-33.5)"},
    Row{Refusal::kLongitudeDmsSigns, Field::kLongitude,
        "longitude has deg,min,sec parts of both signs (a negative angle is -79,-58,-56)"},
    Row{Refusal::kLatitudeDmsSixty, Field::kLatitude,
        "latitude has minutes or seconds of 60 or more"},
    Row{Refusal::kLongitudeDmsSixty, Field::kLongitude,
        "longitude has minutes or seconds of 60 or more"},
    Row{Refusal::kAngleNotNumber, Field::kNone, "not a decimal angle such as 34.2093"},
    Row{Refusal::kAngleNotDms, Field::kNone, "not a deg,min,sec angle such as 34,12,33.55"},
    Row{Refusal::kAngleDmsSigns, Field::kNone,
        "deg,min,sec parts of both signs (a negative angle is -34,-12,-33.5)"},
    Row{Refusal::kAngleDmsSixty, Field::kNone, "minutes or seconds of 60 or more"},
    Row{Refusal::kLatitudeNaN, Field::kLatitude, "latitude is NaN or missing"},
    Row{Refusal::kLongitudeNaN, Field::kLongitude, "longitude is NaN or missing"},
    Row{Refusal::kLatitudeRange, Field::kLatitude, "latitude outside -90..90"},
    Row{Refusal::kLongitudeRange, Field::kLongitude, "longitude outside -180..180"},
    Row{Refusal::kLatitudeZoneRange, Field::kLatitude,
        "latitude outside -80..84, where UTM zones end"},
    Row{Refusal::kSouthInNorthernBand, Field::kLatitude,
        "latitude south of the equator in zone %Z, a northern band (N..X); south of the "
        "equator the band is one of C..M"},
    Row{Refusal::kNorthInSouthernBand, Field::kLatitude,
        "latitude north of the equator in zone %Z, a southern band (C..M); north of the "
        "equator the band is one of N..X"},
    Row{Refusal::kTooFarFromMeridian, Field::kLongitude,
        "point too far from zone %Z's central meridian %M: its UTM X would lie outside "
        "0..1000000 m"},
    Row{Refusal::kTooFarNorthOrSouth, Field::kLatitude,
        "point beyond the northings of zone %Z (%N m)"},
    Row{Refusal::kUtmXNotNumber, Field::kUtmX, "UTM X is not a number"},
    Row{Refusal::kUtmYNotNumber, Field::kUtmY, "UTM Y is not a number"},
    Row{Refusal::kUtmXTooLarge, Field::kUtmX, "UTM X is too large"},
    Row{Refusal::kUtmYTooLarge, Field::kUtmY, "UTM Y is too large"},
    Row{Refusal::kUtmXNaN, Field::kUtmX, "UTM X is NaN or missing"},
    Row{Refusal::kUtmYNaN, Field::kUtmY, "UTM Y is NaN or missing"},
    Row{Refusal::kUtmXRange, Field::kUtmX,
        "UTM X outside 0..1000000 m, the eastings of a UTM zone"},
    Row{Refusal::kUtmYRange, Field::kUtmY, "UTM Y outside %N m, the northings of zone %Z"},
    Row{Refusal::kBandSNotNorth, Field::kUtmY,
        "band S is 32°N to 40°N, not this point; south of the equator the band is C..M "
        "(here %S)"},
    Row{Refusal::kNoFiniteGrid, Field::kLongitude, "no finite UTM X/Y for this point in the zone"},
    Row{Refusal::kNoFiniteLatLong, Field::kUtmX, "no finite latitude/longitude for this UTM X/Y"},
    Row{Refusal::kLatitudeNotAngle, Field::kLatitude,
        "latitude is not an angle such as 40°26'46\"N, N 40 26.767 or 40.446"},
    Row{Refusal::kLongitudeNotAngle, Field::kLongitude,
        "longitude is not an angle such as 79°58'56\"W, W 79 58.933 or -79.982"},
    Row{Refusal::kAngleNotAngle, Field::kNone,
        "not an angle such as 40°26'46\"N, N 40 26.767 or 40.446"},
    Row{Refusal::kLatitudeSignAndLetter, Field::kLatitude,
        "latitude has both a sign and a hemisphere letter (write 40.446S or -40.446)"},
    Row{Refusal::kLongitudeSignAndLetter, Field::kLongitude,
        "longitude has both a sign and a hemisphere letter (write 79.982W or -79.982)"},
    Row{Refusal::kAngleSignAndLetter, Field::kNone,
        "both a sign and a hemisphere letter (write 40.446S or -40.446)"},
    Row{Refusal::kLatitudeTwoLetters, Field::kLatitude, "latitude has two hemisphere letters"},
    Row{Refusal::kLongitudeTwoLetters, Field::kLongitude, "longitude has two hemisphere letters"},
    Row{Refusal::kAngleTwoLetters, Field::kNone, "two hemisphere letters"},
    Row{Refusal::kLatitudeEastWest, Field::kLatitude,
        "latitude has E or W, the letters of a longitude (a latitude takes N or S)"},
    Row{Refusal::kLongitudeNorthSouth, Field::kLongitude,
        "longitude has N or S, the letters of a latitude (a longitude takes E or W)"},
    Row{Refusal::kLatitudeLeftOver, Field::kLatitude,
        "latitude has text left over after the angle"},
    Row{Refusal::kLongitudeLeftOver, Field::kLongitude,
        "longitude has text left over after the angle"},
    Row{Refusal::kAngleLeftOver, Field::kNone, "text left over after the angle"},
    Row{Refusal::kLatitudePointNotLast, Field::kLatitude,
        "latitude has a decimal point in a part other than the last (write 40°26'46.5\" or "
        "40.446)"},
    Row{Refusal::kLongitudePointNotLast, Field::kLongitude,
        "longitude has a decimal point in a part other than the last (write 79°58'56.5\" or "
        "-79.982)"},
    Row{Refusal::kAnglePointNotLast, Field::kNone,
        "a decimal point in a part other than the last (write 40°26'46.5\" or 40.446)"},
    Row{Refusal::kLatitudeTwoPoints, Field::kLatitude,
        "latitude has a second decimal point (dots do not separate degrees, minutes and "
        "seconds)"},
    Row{Refusal::kLongitudeTwoPoints, Field::kLongitude,
        "longitude has a second decimal point (dots do not separate degrees, minutes and "
        "seconds)"},
    Row{Refusal::kAngleTwoPoints, Field::kNone,
        "a second decimal point (dots do not separate degrees, minutes and seconds)"},
    Row{Refusal::kCommaNumberWithDot, Field::kNone,
        "a dot in a number with a decimal comma: a decimal point or a thousands separator? "
        "(write 356559 or 356,559)"},
    Row{Refusal::kCommaNumberGrouped, Field::kNone,
        "digits grouped in a number with a decimal comma: is a group a fraction? (write 1234,5 "
        "without grouping)"},
    Row{Refusal::kNotAPair, Field::kNone,
        "not a latitude and longitude such as 40.446, -79.982 or 40°26'46\"N 79°58'56\"W"},
    Row{Refusal::kPairAmbiguous, Field::kNone,
        "latitude and longitude could be split in more than one place: put a comma between "
        "them"},
    Row{Refusal::kNotAWktPoint, Field::kNone, "not a WKT point such as POINT (-79.982 40.446)"},
    // At most 120 characters, the most of a reason projkit-cli writes on a line.
    Row{Refusal::kLegacyGridOff, Field::kLongitude,
        "legacy engine over 1 m off for this point in zone %Z; exact engine: projkit-cli without "
        "--legacy, Python exact=True"},
    Row{Refusal::kLegacyLatLongOff, Field::kUtmX,
        "legacy engine over 1 m off for this UTM X/Y in zone %Z; exact engine: projkit-cli "
        "without --legacy, Python exact=True"},
};

constexpr bool InOrder() {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (static_cast<std::size_t>(kRows[i].refusal) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InOrder(), "kRows lists the refusals in their order");

const Row& RowOf(Refusal refusal) {
    return kRows[static_cast<std::size_t>(refusal)];
}

void AppendMeridian(std::string& out, int degrees) {
    out += std::to_string(degrees < 0 ? -degrees : degrees);
    out += "°";
    if (degrees != 0) {
        out += degrees < 0 ? 'W' : 'E';
    }
}

void AppendNorthings(std::string& out, const Zone& zone) {
    const NorthingRange range = NorthingsOf(zone);
    out += std::to_string(static_cast<long>(range.lowest));
    out += "..";
    out += std::to_string(static_cast<long>(range.highest));
}

}  // namespace

Field FieldOf(Refusal refusal) noexcept {
    return RowOf(refusal).field;
}

std::string_view Words(Refusal refusal) noexcept {
    return RowOf(refusal).words;
}

bool RangeOf(Refusal refusal, Bounds& bounds) noexcept {
    switch (refusal) {
        case Refusal::kLatitudeRange:
            bounds = {-90.0, 90.0};
            return true;
        case Refusal::kLongitudeRange:
            bounds = {-180.0, 180.0};
            return true;
        case Refusal::kLatitudeZoneRange:
            bounds = {-80.0, 84.0};
            return true;
        default:
            return false;
    }
}

std::string Describe(const Outcome& outcome) {
    const std::string_view words = RowOf(outcome.refusal).words;
    std::string out;
    out.reserve(words.size() + 16);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != '%' || i + 1 == words.size()) {
            out += words[i];
            continue;
        }
        switch (words[++i]) {
            case 'Z':
                out += outcome.zone.text().view();
                break;
            case 'M':
                AppendMeridian(out, outcome.zone.CentralMeridianDegrees());
                break;
            case 'N':
                AppendNorthings(out, outcome.zone);
                break;
            case 'S':
                out += outcome.southernZone.text().view();
                break;
            default:
                out += '%';
                out += words[i];
        }
    }
    return out;
}

}  // namespace projkit::point
