#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/zone_finder.h"

namespace projkit {
namespace {

struct ZoneRow {
    const char* name;
    float latitude;
    float longitude;
    const char* zone;
};

class FindUtmZoneTable : public testing::TestWithParam<ZoneRow> {};

TEST_P(FindUtmZoneTable, WritesNumberAndBand) {
    const ZoneRow& row = GetParam();
    char zone[kZoneTextCapacity];
    FindUtmZone(zone, row.latitude, row.longitude);
    EXPECT_STREQ(zone, row.zone);
    // Widened to double, the same angle finds the same zone.
    char widened[kZoneTextCapacity];
    FindUtmZone(widened, static_cast<double>(row.latitude), static_cast<double>(row.longitude));
    EXPECT_STREQ(widened, row.zone);
}

INSTANTIATE_TEST_SUITE_P(
    Places, FindUtmZoneTable,
    testing::Values(ZoneRow{"NewYork", 40.0f, -74.0f, "18T"},
                    ZoneRow{"CapeTown", -33.9f, 18.4f, "34H"}, ZoneRow{"Origin", 0.0f, 0.0f, "31N"},
                    // whole degrees toward minus infinity, also below zero
                    ZoneRow{"JustSouthWestOfOrigin", -0.5f, -0.5f, "30M"},
                    ZoneRow{"FloorOfNegatives", -8.5f, -6.5f, "29L"},
                    ZoneRow{"OneDigitZoneNoLeadingZero", 10.0f, -175.0f, "1P"},
                    ZoneRow{"SouthWestCorner", -80.0f, -180.0f, "1C"},
                    ZoneRow{"LastZone", 0.0f, 179.99f, "60N"},
                    // 180 is zone 60's east edge (the zone 61 of earlier versions was refused
                    // everywhere else), and 80..84 is band X through the fallback
                    ZoneRow{"NorthEastCornerIsZone60", 84.0f, 180.0f, "60X"},
                    ZoneRow{"BelowBandX", 71.9f, 10.0f, "32W"},
                    // no Svalbard exceptions in band X
                    ZoneRow{"BandXKeepsItsZone", 72.0f, 10.0f, "32X"},
                    ZoneRow{"BandXAbove80", 80.0f, 0.0f, "31X"},
                    ZoneRow{"Zone32VWidened", 60.0f, 5.0f, "32V"},
                    ZoneRow{"Zone32VStartsAtThree", 56.0f, 3.0f, "32V"},
                    ZoneRow{"JustWestOf32V", 60.0f, 2.9f, "31V"},
                    ZoneRow{"Zone32VEastEdge", 60.0f, 6.0f, "32V"},
                    ZoneRow{"NorthOf32VIsNotWidened", 64.0f, 4.0f, "31W"},
                    ZoneRow{"SouthOf32VIsNotWidened", 55.9f, 4.0f, "31U"},
                    // the sums are formed in double: in single precision 180 - 1e-6 rounds to 180
                    ZoneRow{"HairWestOfGreenwichSumsInDouble", 0.0f, -0.000001f, "30N"},
                    ZoneRow{"HairSouthOfEquatorSumsInDouble", -0.000001f, 0.0f, "31M"},
                    ZoneRow{"BelowTheBandsIsX", -80.5f, 0.0f, "31X"},
                    ZoneRow{"JustBelowMinus180IsZone0", 0.0f, -180.5f, "0N"},
                    ZoneRow{"Past186IsZone62", 0.0f, 186.0f, "62N"}),
    [](const testing::TestParamInfo<ZoneRow>& info) { return info.param.name; });

// Angles kept in double precision meet the same edges unrounded; a single-precision angle
// widened to double finds the zone the single-precision overload finds.
TEST(FindUtmZone, DoubleAnglesMeetTheEdgesUnrounded) {
    struct Row {
        const char* name;
        double latitude;
        double longitude;
        const char* zone;
    };
    const Row rows[] = {
        {"HairWestOfZone34", 40.0, 17.9999999999, "33T"},  // 18 in single precision: 34T
        {"HairSouthOfBandT", 39.9999999999, 15.0, "33S"},  // 40 in single precision: 33T
        {"HairWestOf32V", 60.0, 2.9999999999, "31V"},     {"NorthEastCorner", 84.0, 180.0, "60X"},
        {"HairWestOfGreenwich", 0.0, -1e-12, "30N"},
    };
    for (const Row& row : rows) {
        char zone[kZoneTextCapacity];
        FindUtmZone(zone, row.latitude, row.longitude);
        EXPECT_STREQ(zone, row.zone) << row.name;
    }
}

TEST(FindUtmZone, AbsurdInputStaysDefinedAndFitsTheBuffer) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    char zone[kZoneTextCapacity];
    for (float value : {nan, inf, -inf, 3e38f, -3e38f}) {
        FindUtmZone(zone, value, value);
        EXPECT_LT(std::strlen(zone), sizeof zone);
    }
    char small[3];
    FindUtmZone(small, 40.0f, -74.0f);
    EXPECT_STREQ(small, "18");  // cut to the buffer, still terminated
}

TEST(RangeChecks, BoundsAreInclusiveAndNaNFails) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(IsValidLatitude(-80.0f), 1);
    EXPECT_EQ(IsValidLatitude(84.0f), 1);
    EXPECT_EQ(IsValidLatitude(-80.0001f), 0);
    EXPECT_EQ(IsValidLatitude(84.0001f), 0);
    EXPECT_EQ(IsValidLatitude(nan), 0);
    EXPECT_EQ(IsValidLongitude(-180.0f), 1);
    EXPECT_EQ(IsValidLongitude(180.0f), 1);
    EXPECT_EQ(IsValidLongitude(-180.0001f), 0);
    EXPECT_EQ(IsValidLongitude(180.0001f), 0);
    EXPECT_EQ(IsValidLongitude(nan), 0);
    // Kept in double precision, a hair beyond an edge is beyond it.
    EXPECT_EQ(IsValidLatitude(84.0), 1);
    EXPECT_EQ(IsValidLatitude(84.0000000001), 0);
    EXPECT_EQ(IsValidLatitude(-80.0000000001), 0);
    EXPECT_EQ(IsValidLongitude(-180.0), 1);
    EXPECT_EQ(IsValidLongitude(180.0000000001), 0);
    EXPECT_EQ(IsValidLatitude(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace projkit
