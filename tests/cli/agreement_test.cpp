// The command line and the core library give identical texts: a few thousand generated points
// per mode, converted by projkit-cli in one run and, point by point, by the engine with the
// window's own formatting ("%.*g" 15 for metres, the coordinate text for angles). Where the
// point service refuses a point (the legacy engine more than 1 m off), the line is its error.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/projection.h"
#include "engine/zone_finder.h"
#include "generated_points.h"
#include "point/default_engine.h"
#include "point/refusal.h"
#include "point/zone.h"
#include "run_cli.h"
#include "text/coordinate_text.h"
#include "text/number_scan.h"

namespace projkit::cli::testing {
namespace {

constexpr int kPoints = 3000;

struct Batch {
    std::string input;
    std::vector<std::string> expected;
    bool refused = false;  // a line is an error, so the run ends with status 1
};

// projkit-cli's line for a refused point: the words and the text of the field they name.
std::string ErrorLine(const point::Outcome& outcome, const std::string& fieldText) {
    return "ERROR: " + point::Describe(outcome) + ": \"" + fieldText + "\"";
}

void ExpectSameLines(const std::vector<std::string>& args, const Batch& batch) {
    const CliRun run = RunCli(args, batch.input);
    EXPECT_EQ(run.status, batch.refused ? 1 : 0) << run.err;
    const std::vector<std::string> got = Lines(run.out);
    ASSERT_EQ(got.size(), batch.expected.size());
    int differences = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != batch.expected[i] && ++differences <= 5) {
            ADD_FAILURE() << "line " << i + 1 << ": cli \"" << got[i] << "\", library \""
                          << batch.expected[i] << "\"";
        }
    }
    EXPECT_EQ(differences, 0);
}

// The next point of the sequence anywhere on the zones' latitudes: its texts with `decimals`
// decimals, read back as the window reads them, and the zone it falls in.
struct WorldPoint {
    std::string lat;
    std::string lon;
    float latitude = 0.0f;
    float longitude = 0.0f;
    char zone[kZoneTextCapacity] = {};
};

WorldPoint NextWorldPoint(Sequence& sequence, int decimals) {
    WorldPoint p;
    p.lat = Printf("%.*f", decimals, sequence.In(-80.0, 84.0));
    p.lon = Printf("%.*f", decimals, sequence.In(-180.0, 180.0));
    EXPECT_TRUE(ParseAngle(kAngleDecimal, p.lat, p.latitude)) << p.lat;
    EXPECT_TRUE(ParseAngle(kAngleDecimal, p.lon, p.longitude)) << p.lon;
    FindUtmZone(p.zone, p.latitude, p.longitude);
    return p;
}

void SetUpRecord(ProjectionParams& record, SpheroidIndex spheroid, const char* zone) {
    SetZoneText(record, zone);
    SetupProjection(record, spheroid, kProjectionUtm);
}

class Agreement : public ::testing::TestWithParam<int> {};

// Latitude/longitude to UTM in each point's own zone, in the window's "%.*g" 15 and in "%.3f".
TEST_P(Agreement, ForwardOwnZone) {
    const auto spheroid = static_cast<SpheroidIndex>(GetParam());
    Sequence sequence;
    Batch window;
    Batch millimetres;
    for (int i = 0; i < kPoints; ++i) {
        const WorldPoint p = NextWorldPoint(sequence, 7);
        const char* const zone = p.zone;
        window.input += p.lat + " " + p.lon + "\n";
        ProjectionParams record{};
        SetUpRecord(record, spheroid, zone);
        double easting = 0.0;
        double northing = 0.0;
        const point::Outcome outcome = point::ToGrid(record, *point::ReadZone(zone), p.latitude,
                                                     p.longitude, easting, northing);
        if (!outcome.ok()) {
            ASSERT_EQ(point::FieldOf(outcome.refusal), point::Field::kLongitude);
            window.expected.push_back(ErrorLine(outcome, p.lon));
            millimetres.expected.push_back(window.expected.back());
            window.refused = millimetres.refused = true;
            continue;
        }
        window.expected.push_back(Printf("%s %.*g %.*g", zone, 15, easting, 15, northing));
        millimetres.expected.push_back(Printf("%s %.3f %.3f", zone, easting, northing));
    }
    millimetres.input = window.input;
    const std::string index = std::to_string(GetParam());
    ExpectSameLines({"--legacy", "-e", index}, window);
    ExpectSameLines({"--legacy", "-e", index, "-p", "3"}, millimetres);
}

// UTM to latitude/longitude with the zone first on each line, decimal and deg,min,sec.
TEST_P(Agreement, InverseZoneFirst) {
    const auto spheroid = static_cast<SpheroidIndex>(GetParam());
    // The northings each zone holds: a southern band's from 900 km, band S's within 24..48
    // degrees north (outside, "S" is taken for a mistaken "south" and refused).
    struct ZoneRange {
        const char* zone;
        double lowest;
        double highest;
    };
    static const ZoneRange kZones[] = {{"18T", 0.0, 9400000.0},      {"18G", 900000.0, 9400000.0},
                                       {"1N", 0.0, 9400000.0},       {"60X", 0.0, 9400000.0},
                                       {"32V", 0.0, 9400000.0},      {"5C", 900000.0, 9400000.0},
                                       {"31M", 900000.0, 9400000.0}, {"18s", 2800000.0, 5200000.0}};
    Sequence sequence;
    Batch decimal;
    Batch dms;
    Batch sixDecimals;
    for (int i = 0; i < kPoints; ++i) {
        const ZoneRange& range = kZones[i % 8];
        const char* zone = range.zone;
        const std::string x = Printf("%.3f", sequence.In(150000.0, 850000.0));
        const std::string y = Printf("%.3f", sequence.In(range.lowest, range.highest));
        decimal.input += std::string(zone) + " " + x + " " + y + "\n";
        double easting = 0.0;
        double northing = 0.0;
        ASSERT_EQ(ScanDouble(x, easting), x.size());
        ASSERT_EQ(ScanDouble(y, northing), y.size());
        ProjectionParams record{};
        SetUpRecord(record, spheroid, zone);
        float latitude = 0.0f;
        float longitude = 0.0f;
        const point::Outcome outcome = point::ToLatLong(record, *point::ReadZone(zone), easting,
                                                        northing, latitude, longitude);
        if (!outcome.ok()) {
            ASSERT_EQ(point::FieldOf(outcome.refusal), point::Field::kUtmX);
            decimal.expected.push_back(ErrorLine(outcome, x));
            dms.expected.push_back(decimal.expected.back());
            sixDecimals.expected.push_back(decimal.expected.back());
            decimal.refused = dms.refused = sixDecimals.refused = true;
            continue;
        }
        decimal.expected.push_back(FormatCoordinate(kAngleDecimal, latitude) + " " +
                                   FormatCoordinate(kAngleDecimal, longitude));
        dms.expected.push_back(FormatCoordinate(kAngleDms, latitude) + " " +
                               FormatCoordinate(kAngleDms, longitude));
        sixDecimals.expected.push_back(
            Printf("%.6f %.6f", static_cast<double>(latitude), static_cast<double>(longitude)));
    }
    dms.input = decimal.input;
    sixDecimals.input = decimal.input;
    const std::string index = std::to_string(GetParam());
    ExpectSameLines({"--legacy", "-i", "-e", index}, decimal);
    ExpectSameLines({"--legacy", "-i", "-d", "-e", index}, dms);
    ExpectSameLines({"--legacy", "-i", "-p", "6", "-e", index}, sixDecimals);
}

// The sphere, two ellipsoids and the series with e = 0.
INSTANTIATE_TEST_SUITE_P(Spheroids, Agreement, ::testing::Values(0, 2, 6, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Index" + std::to_string(info.param);
                         });

// Seconds written as 60.0 (the window's text does not carry them): projkit-cli refuses them.
bool HasSixtySeconds(const std::string& dms) {
    return dms.find(",60.") != std::string::npos || dms.find(",-60.") != std::string::npos;
}

// deg,min,sec angles as the window writes them, read back by both and projected in one zone,
// where the zone holds them (north of the equator, within 4 degrees of its meridian).
TEST(AgreementDms, ForwardFixedZone) {
    Sequence sequence;
    Batch batch;
    ProjectionParams record{};
    SetUpRecord(record, 6, "18S");
    for (int i = 0; i < kPoints; ++i) {
        const auto latAngle = static_cast<float>(sequence.In(0.0, 84.0));
        const auto lonAngle = static_cast<float>(sequence.In(-79.0, -71.0));
        const std::string lat = FormatCoordinate(kAngleDms, latAngle);
        const std::string lon = FormatCoordinate(kAngleDms, lonAngle);
        if (HasSixtySeconds(lat) || HasSixtySeconds(lon)) {
            --i;
            continue;
        }
        batch.input += lat + "\t" + lon + "\n";
        float latitude = 0.0f;
        float longitude = 0.0f;
        ASSERT_TRUE(ParseAngle(kAngleDms, lat, latitude));
        ASSERT_TRUE(ParseAngle(kAngleDms, lon, longitude));
        double easting = 0.0;
        double northing = 0.0;
        LatLongToUtm(record, latitude, longitude, easting, northing);
        batch.expected.push_back(Printf("%.*g %.*g", 15, easting, 15, northing));
    }
    ExpectSameLines({"--legacy", "-d", "-z", "18S"}, batch);
}

TEST(AgreementFindZone, EveryBand) {
    Sequence sequence;
    Batch batch;
    for (int i = 0; i < kPoints; ++i) {
        const WorldPoint p = NextWorldPoint(sequence, 4);
        batch.input += p.lat + "," + p.lon + "\n";
        batch.expected.push_back(p.zone);
    }
    ExpectSameLines({"--legacy", "--find-zone"}, batch);
}

}  // namespace
}  // namespace projkit::cli::testing
