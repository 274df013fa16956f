// The zone text: the zone reader of every front end (point::ReadZone), the copy into the record
// (SetZoneText) and the window's engine's set-up that reads it (SetupProjection, ParseUtmZone),
// on any bytes.
//
// Properties:
// - the copy writes the first 15 bytes and zeros to the end of the field, and nothing else;
// - the set-up reads nothing past the field, even a field filled to the brim without a
//   terminator, and always leaves the record defined: a finite central meridian, false easting
//   500000, false northing 0 or 10000000, latitude of origin 0, finite meridian-arc coefficients;
// - the record holds the zone of a simple model of the set-up's lenient reading: central meridian
//   (n - 30) * 6 - 3 degrees for the number n that strtof reads from the number part, southern
//   exactly for a band character below 'N' after upper-casing a to z (bytes from 128 up count
//   as below);
// - every text the zone reader accepts is a zone number 1..60 and a band letter C..X without I
//   and O, and the set-up holds that zone from the whole text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/projection.h"
#include "fuzz/fuzz_check.h"
#include "point/zone.h"

namespace {

using namespace projkit;
using projkit::fuzz::IsCSpace;
using projkit::fuzz::IsDigit;
using projkit::fuzz::Show;

bool ModelSouthern(char band) {
    const auto u = static_cast<unsigned char>(band);
    const bool northernLetter = (u >= 'N' && u <= 'Z') || (u >= 'n' && u <= 'z');
    const bool northernOther = u > 'Z' && u < 0x80 && !(u >= 'a' && u <= 'z');
    return !northernLetter && !northernOther;
}

// The zone the record should hold for a text as the field keeps it.
struct ModelZone {
    double centralMeridian;
    double falseNorthing;
};

ModelZone ModelOf(std::string_view stored) {
    float number = 0.0f;
    char band = 'N';
    if (stored.size() == 2 || stored.size() == 3) {
        const std::string part(stored.substr(0, stored.size() - 1));
        number = std::strtof(part.c_str(), nullptr);  // 0 where nothing is read
        band = stored.back();
    }
    return {DegToRad((static_cast<double>(number) - 30.0) * 6.0 - 3.0),
            ModelSouthern(band) ? 10000000.0 : 0.0};
}

void CheckDefined(const ProjectionParams& r, std::string_view text) {
    FUZZ_CHECK(std::isfinite(r.centralMeridian), "central meridian not finite: " + Show(text));
    FUZZ_CHECK(r.falseNorthing == 0.0 || r.falseNorthing == 10000000.0,
               "false northing " + std::to_string(r.falseNorthing) + ": " + Show(text));
    FUZZ_CHECK(r.falseEasting == 500000.0 && r.originLatitude == 0.0 && r.scale == 0.9996,
               "UTM constants not set: " + Show(text));
    FUZZ_CHECK(std::isfinite(r.arcCoef1) && std::isfinite(r.arcCoef2) &&
                   std::isfinite(r.arcCoef3) && std::isfinite(r.arcCoef4) &&
                   std::isfinite(r.arcAtOrigin),
               "meridian arc not finite: " + Show(text));
    FUZZ_CHECK(std::strcmp(r.name, "UTM") == 0, "name not UTM: " + Show(text));
}

void CheckZone(const ProjectionParams& r, const ModelZone& model, std::string_view text) {
    FUZZ_CHECK(r.centralMeridian == model.centralMeridian,
               "central meridian " + std::to_string(RadToDeg(r.centralMeridian)) +
                   " degrees, expected " + std::to_string(RadToDeg(model.centralMeridian)) + ": " +
                   Show(text));
    FUZZ_CHECK(r.falseNorthing == model.falseNorthing, "wrong hemisphere: " + Show(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The copy: the field and nothing around it.
    ProjectionParams record;
    std::memset(&record, 0xA5, sizeof record);
    ProjectionParams untouched = record;
    SetZoneText(record, text);
    const std::size_t copied = std::min(text.size(), kZoneCapacity - 1);
    FUZZ_CHECK(std::memcmp(record.zone, text.data(), copied) == 0,
               "zone field is not the text: " + Show(text));
    for (std::size_t i = copied; i < kZoneCapacity; ++i) {
        FUZZ_CHECK(record.zone[i] == '\0', "zone field not cleared after the text: " + Show(text));
    }
    std::memcpy(untouched.zone, record.zone, kZoneCapacity);
    FUZZ_CHECK(std::memcmp(&record, &untouched, sizeof record) == 0,
               "SetZoneText wrote outside the zone field: " + Show(text));

    const std::string_view stored(record.zone, strnlen(record.zone, kZoneCapacity));
    const ModelZone model = ModelOf(stored);
    const std::optional<point::Zone> zone = point::ReadZone(text);
    const bool valid = zone.has_value();
    if (valid) {
        FUZZ_CHECK(zone->number >= 1 && zone->number <= 60 &&
                       point::kBandLetters.find(zone->band) != std::string_view::npos,
                   "accepted " + Show(text) + " as a zone");
    }
    for (SpheroidIndex spheroid = -1; spheroid <= kSpheroidCount; ++spheroid) {
        ProjectionParams r = record;
        SetupProjection(r, spheroid, kProjectionUtm);
        CheckDefined(r, text);
        CheckZone(r, model, stored);
        if (valid) {
            // What the zone reader accepted is the zone the record holds, the whole text of it.
            CheckZone(r, ModelOf(text), text);
        }
    }

    // A field filled to the brim: whatever follows it in the record must not count.
    ProjectionParams low;
    ProjectionParams high;
    std::memset(&low, 0x00, sizeof low);
    std::memset(&high, 0xFF, sizeof high);
    const std::size_t brim = std::min(text.size(), kZoneCapacity);
    for (ProjectionParams* r : {&low, &high}) {
        std::memset(r->zone, 'x', kZoneCapacity);
        std::memcpy(r->zone, text.data(), brim);
        ParseUtmZone(*r);
    }
    const std::string_view full(low.zone, strnlen(low.zone, kZoneCapacity));
    const ModelZone fullModel = ModelOf(full);
    CheckZone(low, fullModel, full);
    CheckZone(high, fullModel, full);
    return 0;
}
