#include "engine/projection.h"

#include <cmath>
#include <cstring>

#include "text/char_class.h"
#include "text/number_scan.h"

namespace projkit {

namespace {

// The converter's pi. Every result of the program is defined with this value, not with true pi.
constexpr double kPi = 3.14159265;
// One multiplication each way; 0.0174532925 written as a literal would be the next lower double.
constexpr double kDegToRad = kPi / 180.0;  // 0.017453292500000002
constexpr double kRadToDeg = 180.0 / kPi;  // 57.29577957855229

struct Spheroid {
    double semiMajor;     // metres
    double eccentricity;  // the short decimals the table has always held, not derived values
};

// Index 0 and every index outside 1..6 take the sphere row. The axes of "Ariy 1830" and
// "Clarke 1880" are the rounded metre values the converter has always used.
constexpr Spheroid kSphere = {6367444.5, 0.0};
constexpr Spheroid kSpheroids[kSpheroidCount] = {
    kSphere,                  // 0 Just use sphere
    {6377563.0, 0.081591},    // 1 Ariy 1830
    {6378206.4, 0.08227185},  // 2 Clarke 1866
    {6378249.0, 0.082478},    // 3 Clarke 1880
    {6378388.0, 0.081992},    // 4 International 1924
    {6378135.0, 0.081819},    // 5 WGS 72
    {6378137.0, 0.081819},    // 6 WGS 84 (the same e as WGS 72)
    kSphere,                  // 7 I don't care
};

constexpr const char* kKindNames[] = {
    "UTM",
    "Transverse Mercator",
    "Lambert Cylindrical Equal Area",
    "Lambert Conformal Conic",
};

void SetName(ProjectionParams& record, const char* name) {
    std::strncpy(record.name, name, kNameCapacity - 1);
    record.name[kNameCapacity - 1] = '\0';
}

}  // namespace

const char* const kSpheroidNames[kSpheroidCount] = {
    "Just use sphere",    "Ariy 1830", "Clarke 1866", "Clarke 1880",
    "International 1924", "WGS 72",    "WGS 84",      "I don't care",
};

double DegToRad(double degrees) {
    return degrees * kDegToRad;
}

double RadToDeg(double radians) {
    return radians * kRadToDeg;
}

void SetZoneText(ProjectionParams& record, std::string_view text) {
    const std::size_t length = text.size() < kZoneCapacity - 1 ? text.size() : kZoneCapacity - 1;
    std::memcpy(record.zone, text.data(), length);
    std::memset(record.zone + length, 0, kZoneCapacity - length);
}

namespace {

// Any character below 'N' is southern, bytes from 128 up included (they are negative).
bool IsSouthernBand(char band) {
    return static_cast<signed char>(ToUpperAscii(band)) < 'N';
}

}  // namespace

void ReadUtmZone(std::string_view zone, float& number, bool& southern) {
    number = 0.0f;    // an unreadable number counts as zone 0
    char band = 'N';  // a missing band letter counts as northern
    if (zone.size() == 2 || zone.size() == 3) {
        band = zone.back();
        ScanFloat(zone.substr(0, zone.size() - 1), number);
    }
    southern = IsSouthernBand(band);
}

double ZoneCentralMeridian(float number) {
    return ((static_cast<double>(number) - 30.0) * 6.0) - 3.0;
}

void PlaceUtmZone(ProjectionParams& record, float number, bool southern) {
    record.centralMeridian = DegToRad(ZoneCentralMeridian(number));
    record.falseEasting = 500000.0;
    record.originLatitude = 0.0;
    record.falseNorthing = southern ? 10000000.0 : 0.0;
}

void ParseUtmZone(ProjectionParams& record) {
    // The owner may have filled the field to the brim: never read past it.
    const std::string_view zone(record.zone, strnlen(record.zone, kZoneCapacity));
    float number = 0.0f;
    bool southern = false;
    ReadUtmZone(zone, number, southern);
    PlaceUtmZone(record, number, southern);
}

namespace {

void SetSpheroid(ProjectionParams& record, SpheroidIndex spheroid, ProjectionKind kind) {
    record.spheroid = spheroid;
    record.kind = kind;
    const Spheroid& row = (spheroid >= 1 && spheroid <= 6) ? kSpheroids[spheroid] : kSphere;
    record.semiMajor = row.semiMajor;
    record.eccentricity = row.eccentricity;
    record.eccSquared = row.eccentricity * row.eccentricity;
}

// UTM's scale and the meridian-arc coefficients, once the zone is placed.
void SetUtmSeries(ProjectionParams& record) {
    record.scale = 0.9996;
    const double e2 = record.eccSquared;
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    const double phi0 = record.originLatitude;
    // The meridian arc to e^6: 1 - e2/4 - 3e4/64 - 5e6/256, 3e2/8 + 3e4/32 + 45e6/1024,
    // 15e4/256 + 45e6/1024 and 35e6/3072, each summed in the order written.
    record.arcCoef1 = 1.0 - 0.25 * e2 - 0.046875 * e4 - 0.01953125 * e6;
    record.arcCoef2 = 0.09375 * e4 + 0.375 * e2 + 0.0439453125 * e6;
    record.arcCoef3 = 0.05859375 * e4 + 0.0439453125 * e6;
    record.arcCoef4 = 0.011393229166666666 * e6;  // the double nearest 35/3072
    record.arcAtOrigin = record.arcCoef1 * phi0 - record.arcCoef2 * std::sin(phi0 + phi0) +
                         record.arcCoef3 * std::sin(4.0 * phi0) -
                         record.arcCoef4 * std::sin(6.0 * phi0);
}

}  // namespace

void SetupProjection(ProjectionParams& record, SpheroidIndex spheroid, ProjectionKind kind) {
    SetSpheroid(record, spheroid, kind);
    if (kind == kProjectionUtm) {
        SetName(record, kKindNames[0]);
        ParseUtmZone(record);
        SetUtmSeries(record);
    } else if (kind >= 1 && kind <= 3) {
        // The other kinds name projections without formulas: the UTM fields stay as they were.
        SetName(record, kKindNames[kind]);
    }
}

void SetupUtm(ProjectionParams& record, SpheroidIndex spheroid, int zone, bool southern) {
    SetSpheroid(record, spheroid, kProjectionUtm);
    SetName(record, kKindNames[0]);
    PlaceUtmZone(record, static_cast<float>(zone), southern);
    SetUtmSeries(record);
}

}  // namespace projkit
