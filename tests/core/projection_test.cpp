/*
 * Checks the conversion between latitude and longitude and UTM coordinates in both directions.
 * Each test makes a record with UtmRecord, passes it to LatLongToUtm or UtmToLatLong and reads the
 * results from the reference arguments. Two ways of computing are covered: closed formulas on the
 * sphere of index 0, and a series on the spheroids, which index 7 runs with zero eccentricity.
 * Tables give sample points, and the other tests hold the exact places, the limits of each formula
 * and the round trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/projection.h"
#include "engine/zone_finder.h"
#include "tests/core/utm_record.h"

namespace projkit {
namespace {

// Half a millimetre is the largest error of a value rounded to three decimals. For example,
// 3762156.103087191 is listed as 3762156.103 and is 0.000087 off.
constexpr double kMillimetre = 0.0005;  // the values below are given to the millimetre

// One point with its expected coordinates. The angles are float, as the converter takes them, so
// the rounding to single precision is part of the test.
struct ForwardRow {
    const char* name;
    const char* zone;
    SpheroidIndex spheroid;
    float latitude;
    float longitude;
    double easting;
    double northing;
};

class Forward : public testing::TestWithParam<ForwardRow> {};

TEST_P(Forward, ToTheMillimetre) {
    const ForwardRow& row = GetParam();
    double easting = 0;
    double northing = 0;
    LatLongToUtm(UtmRecord(row.zone, row.spheroid), row.latitude, row.longitude, easting, northing);
    EXPECT_NEAR(easting, row.easting, kMillimetre);
    EXPECT_NEAR(northing, row.northing, kMillimetre);
}

// The southern rows mirror the northern ones about the false northing: 10000000 - 3762606.785 =
// 6237393.215 on spheroid 6, and 10000000 - 3777455.674 = 6222544.326 on the sphere.
INSTANTIATE_TEST_SUITE_P(
    Examples, Forward,
    testing::Values(
        // on the central meridian the easting is exactly the false easting
        ForwardRow{"Wgs84CentralMeridian", "18S", 6, 34, -75, 500000.0, 3762156.103},
        ForwardRow{"Wgs84OneDegreeEast", "18S", 6, 34, -74, 592349.603, 3762606.785},
        ForwardRow{"Clarke1866", "18S", 2, 34, -74, 592351.683, 3762412.249},
        ForwardRow{"SphereCentralMeridian", "18S", 0, 34, -75, 500000.0, 3777006.218},
        ForwardRow{"SphereOneDegreeEast", "18S", 0, 34, -74, 592098.224, 3777455.674},
        ForwardRow{"Wgs84SouthernBand", "18G", 6, -34, -74, 592349.603, 6237393.215},
        ForwardRow{"SphereSouthernBand", "18G", 0, -34, -74, 592098.224, 6222544.326},
        // the band letter, not the sign of the latitude, picks the hemisphere of the series
        ForwardRow{"Wgs84SouthLatitudeNorthBand", "18S", 6, -34, -74, 592349.603, 3762606.785},
        // the sphere keeps the latitude's sign instead
        ForwardRow{"SphereSouthLatitudeNorthBand", "18S", 0, -34, -74, 592098.224, -3777455.674},
        // index 7 has the sphere's constants but runs the series with e = 0
        ForwardRow{"IDontCareRunsTheSeries", "18S", 7, 34, -72, 776336.710, 3781053.882},
        ForwardRow{"SphereThreeDegreesEast", "18S", 0, 34, -72, 776336.685, 3781053.883},
        // single-precision angles: 34.123456789 enters as 34.12345504760742
        ForwardRow{"SinglePrecisionAngles", "18S", 6, 34.123456789f, -74.987654321f, 501138.323,
                   3775844.761}),
    [](const testing::TestParamInfo<ForwardRow>& info) { return info.param.name; });

TEST(Forward, LastDigitsFollowTheConvertersPiAndStrictArithmetic) {
    // A literal 0.0174532925, true pi, or a fused multiply-add each change these digits.
    double easting = 0;
    double northing = 0;
    LatLongToUtm(UtmRecord("18S", 6), 34, -75, easting, northing);
    EXPECT_EQ(easting, 500000.0);
    // Compared with ==, so a compiler setting that reorders or fuses operations shows up here even
    // when the tables still pass within their tolerance.
    EXPECT_EQ(northing, 3762156.103087191);
    LatLongToUtm(UtmRecord("18S", 6), 34, -74, easting, northing);
    EXPECT_EQ(easting, 592349.60292985989);
    EXPECT_EQ(northing, 3762606.7853621733);
}

TEST(ExactPlaces, EquatorAndCentralMeridianLandExactlyOnTheFalseOrigin) {
    // The three indexes reach the sphere's formulas, the series with eccentricity and the series
    // without it; the two zones reach both hemispheres.
    for (SpheroidIndex spheroid : {0, 6, 7}) {
        for (const char* zone : {"18N", "18M"}) {
            const ProjectionParams r = UtmRecord(zone, spheroid);
            double easting = 0, northing = 0;
            LatLongToUtm(r, 0, -73.5f, easting, northing);
            EXPECT_EQ(northing, r.falseNorthing) << zone << " " << spheroid;
            LatLongToUtm(r, 34, -75, easting, northing);
            EXPECT_EQ(easting, 500000.0) << zone << " " << spheroid;
            // Starting at 1 lets the check for latitude 0 notice a call that wrote nothing.
            float latitude = 1, longitude = 1;
            UtmToLatLong(r, 612345, r.falseNorthing, latitude, longitude);
            EXPECT_EQ(latitude, 0.0f) << zone << " " << spheroid;
            UtmToLatLong(r, 500000, 4428236.1, latitude, longitude);
            EXPECT_EQ(longitude, -75.0f) << zone << " " << spheroid;
        }
    }
}

// Zone 31 has its meridian at 3 degrees, so longitude 93 is 90 degrees away, where the spherical
// projection runs to infinity. With the converter's pi the angle is about 1.8e-9 short of a right
// angle, but its sine differs from 1 by only 1.6e-18 and rounds to exactly 1. The easting is then
// infinite and no NaN appears.
TEST(Forward, SphereNinetyDegreesFromTheMeridianIsInfinite) {
    double easting = 0;
    double northing = 0;
    LatLongToUtm(UtmRecord("31N", 0), 0, 93, easting, northing);
    EXPECT_EQ(easting, std::numeric_limits<double>::infinity());
    EXPECT_EQ(northing, 0.0);
}

struct InverseRow {
    const char* name;
    const char* zone;
    SpheroidIndex spheroid;
    double easting;
    double northing;
    float latitude;  // exact single-precision results
    float longitude;
};

class Inverse : public testing::TestWithParam<InverseRow> {};

// Exact comparison works because the results are float. Near 40 neighbouring floats are about
// 3.8e-6 apart, so 39.9999994 rounds to 40.
TEST_P(Inverse, ToSinglePrecision) {
    const InverseRow& row = GetParam();
    float latitude = 0;
    float longitude = 0;
    UtmToLatLong(UtmRecord(row.zone, row.spheroid), row.easting, row.northing, latitude, longitude);
    EXPECT_EQ(latitude, row.latitude);
    EXPECT_EQ(longitude, row.longitude);
}

// In the arctangent row the northing of 10500000 is about 1.65 radians of arc, past the pole,
// where the cosine is negative. The one-argument arctangent then gives -11.28 degrees, and -177 -
// 11.28 = -188.28. The two-argument form would give 168.72 and so -8.28.
INSTANTIATE_TEST_SUITE_P(
    Examples, Inverse,
    testing::Values(
        // 39.9999994 and -74.0000007 before the rounding to single precision
        InverseRow{"Wgs84Northern", "18T", 6, 585360.4, 4428236.1, 40.0f, -74.0f},
        InverseRow{"Wgs84Southern", "18G", 6, 585360.4, 5571763.9, -40.0f, -74.0f},
        // not wrapped into -180..180
        InverseRow{"LongitudeNotWrapped", "1N", 6, 100000, 0, 0.0f, -180.592331f},
        // the one-argument arctangent: -188.28, not -8.28
        InverseRow{"SphereOneArgumentArctangent", "1N", 0, 600000, 10500000, 85.3921051f,
                   -188.276947f}),
    [](const testing::TestParamInfo<InverseRow>& info) { return info.param.name; });

TEST(Inverse, ScaleComesFromTheRecordInBothBranches) {
    for (SpheroidIndex spheroid : {0, 6}) {
        ProjectionParams r = UtmRecord("18N", spheroid);
        float latitude = 0, longitude = 0, scaledLat = 0, scaledLong = 0;
        UtmToLatLong(r, 600000, 4000000, latitude, longitude);
        // Going from 0.9996 to 1 moves a latitude near 36 degrees by about 0.014 degrees, far more
        // than float rounding, so equal results would mean that a branch ignores the field.
        r.scale = 1.0;
        UtmToLatLong(r, 600000, 4000000, scaledLat, scaledLong);
        EXPECT_NE(latitude, scaledLat) << spheroid;
        EXPECT_NE(longitude, scaledLong) << spheroid;
    }
}

TEST(Inverse, SphereStaysWithinNinetyDegreesOfTheMeridian) {
    const ProjectionParams r = UtmRecord("18N", 0);
    for (double easting : {-5e7, -1e7, 1e7, 5e7, 1e9}) {
        for (double northing : {0.0, 3e6, 9e6, 1.5e7}) {
            float latitude = 0;
            float longitude = 0;
            UtmToLatLong(r, easting, northing, latitude, longitude);
            // Adding 75 takes off the zone's meridian. The arctangent may reach a full right
            // angle, which the converter's pi turns into 90.0000001 degrees; the rounding to float
            // brings that back to 90.
            EXPECT_LE(std::fabs(longitude + 75.0f), 90.0f) << easting << " " << northing;
        }
    }
}

// Only points within 50 km of the meridian are compared, because the series is cut short and
// drifts with distance: in the forward table, three degrees out, the two differ by 25 mm in
// easting.
TEST(Inverse, SeriesWithoutEccentricityAgreesWithTheSphereNearTheMeridian) {
    const ProjectionParams series = UtmRecord("18N", 7);
    const ProjectionParams sphere = UtmRecord("18N", 0);
    for (double easting : {450000.0, 500000.0, 530000.0}) {
        float seriesLat = 0, seriesLong = 0, sphereLat = 0, sphereLong = 0;
        UtmToLatLong(series, easting, 4000000, seriesLat, seriesLong);
        UtmToLatLong(sphere, easting, 4000000, sphereLat, sphereLong);
        // EXPECT_FLOAT_EQ allows four units in the last place, since the two ways round
        // differently.
        EXPECT_FLOAT_EQ(seriesLat, sphereLat);
        EXPECT_FLOAT_EQ(seriesLong, sphereLong);
    }
}

TEST(RoundTrip, ForwardThenInverseReturnsTheStartNearTheMeridianOnEverySpheroid) {
    for (SpheroidIndex spheroid = 0; spheroid < kSpheroidCount; ++spheroid) {
        for (int i = 0; i <= 41; ++i) {
            // Steps of 4 and, below, of 0.5 are exact in float, so the start values carry no
            // rounding of their own.
            const float latitude = -80.0f + 4.0f * static_cast<float>(i);  // -80 .. 84
            char zone[kZoneTextCapacity];
            // The zone is found anew for each latitude because the band letter picks the
            // hemisphere of the series. With a northern band a southern latitude would come back
            // positive.
            FindUtmZone(zone, latitude, -75.0f);
            const ProjectionParams r = UtmRecord(zone, spheroid);
            // Six half-degree steps each way cover -78 to -72, the full width of zone 18.
            for (int j = -6; j <= 6; ++j) {
                const float longitude = -75.0f + 0.5f * static_cast<float>(j);
                double easting = 0, northing = 0;
                float backLat = 0, backLong = 0;
                LatLongToUtm(r, latitude, longitude, easting, northing);
                UtmToLatLong(r, easting, northing, backLat, backLong);
                EXPECT_EQ(backLat, latitude) << spheroid << " " << zone << " " << longitude;
                EXPECT_EQ(backLong, longitude) << spheroid << " " << zone << " " << latitude;
            }
        }
    }
}

}  // namespace
}  // namespace projkit
