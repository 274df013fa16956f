// The zone text: its check (IsValidZoneText), its copy into the record (SetZoneText) and the
// set-up that reads it (SetupProjection, ParseUtmZone), on any bytes.
//
// Properties:
// - the copy writes the first 15 bytes and zeros to the end of the field, and nothing else;
// - the set-up reads nothing past the field, even a field filled to the brim without a
//   terminator, and always leaves the record defined: a finite central meridian, false easting
//   500000, false northing 0 or 10000000, latitude of origin 0, finite meridian-arc coefficients;
// - the check accepts exactly the texts of a simple model of the rule (two or three characters,
//   none of them NUL, whose number part begins with a decimal number), and for every text it
//   accepts the record
//   holds that zone: central meridian (n - 30) * 6 - 3 degrees for the number n that strtof reads
//   from the number part, southern exactly for a band character below 'N' after upper-casing
//   a to z (bytes from 128 up count as below);
// - TryReadUtmZone, the check and the reading in one, reads the same zone as ReadUtmZone.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/projection.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace projkit;
using projkit::fuzz::IsCSpace;
using projkit::fuzz::IsDigit;
using projkit::fuzz::Show;

bool BeginsWithDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    return i < text.size() &&
           (IsDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && IsDigit(text[i + 1])));
}

bool ModelValid(std::string_view text) {
    return (text.size() == 2 || text.size() == 3) && text.find('\0') == std::string_view::npos &&
           BeginsWithDecimal(text.substr(0, text.size() - 1));
}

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
    const bool valid = IsValidZoneText(text);
    FUZZ_CHECK(valid == ModelValid(text),
               std::string(valid ? "accepted " : "refused ") + Show(text) + " as a zone");
    // The check and the reading in one go (IsValidZoneText is built on it): the same zone as
    // ReadUtmZone reads.
    float checkedNumber = 0.0f;
    bool checkedSouthern = false;
    if (TryReadUtmZone(text, checkedNumber, checkedSouthern)) {
        float number = 0.0f;
        bool southern = false;
        ReadUtmZone(text, number, southern);
        FUZZ_CHECK(
            std::memcmp(&number, &checkedNumber, sizeof number) == 0 && southern == checkedSouthern,
            "TryReadUtmZone reads another zone than ReadUtmZone from " + Show(text));
    }
    for (SpheroidIndex spheroid = -1; spheroid <= kSpheroidCount; ++spheroid) {
        ProjectionParams r = record;
        SetupProjection(r, spheroid, kProjectionUtm);
        CheckDefined(r, text);
        CheckZone(r, model, stored);
        if (valid) {
            // What the check accepted is the zone the record holds, the whole text of it.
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
