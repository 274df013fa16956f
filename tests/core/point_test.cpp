// The point service: what a zone is, which points and grid values are taken, how an angle text
// reads strictly, and the words of a refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "point/default_engine.h"
#include "point/refusal.h"
#include "point/rules.h"
#include "point/zone.h"

namespace projkit::point {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ZoneReading, NumberOneToSixtyAndABandLetter) {
    struct Row {
        const char* text;
        int number;  // 0: not a zone
        char band;
    };
    const Row rows[] = {
        {"18S", 18, 'S'},
        {"18s", 18, 'S'},
        {"1C", 1, 'C'},
        {"01C", 1, 'C'},
        {"60X", 60, 'X'},
        {"5T", 5, 'T'},
        {"18N", 18, 'N'},
        {"18M", 18, 'M'},
        // a plain number was zone 1 in band '8'; 0 and 61 and 99 are no zones; a sign, blanks,
        // decimals and the bands I and O neither
        {"18", 0, 0},
        {"0N", 0, 0},
        {"61T", 0, 0},
        {"99Z", 0, 0},
        {"-56", 0, 0},
        {"-5N", 0, 0},
        {"+5N", 0, 0},
        {"18I", 0, 0},
        {"18O", 0, 0},
        {"18Y", 0, 0},
        {"18B", 0, 0},
        {"18 S", 0, 0},
        {" 18S", 0, 0},
        {".5N", 0, 0},
        {"S", 0, 0},
        {"", 0, 0},
        {"018S", 0, 0},
        {"18\0", 0, 0},
    };
    for (const Row& row : rows) {
        const std::optional<Zone> zone = ReadZone(row.text);
        if (row.number == 0) {
            EXPECT_FALSE(zone) << '"' << row.text << '"';
            continue;
        }
        ASSERT_TRUE(zone) << row.text;
        EXPECT_EQ(zone->number, row.number) << row.text;
        EXPECT_EQ(zone->band, row.band) << row.text;
    }
    EXPECT_EQ(ReadZone("05t")->text().view(), "5T");
    EXPECT_EQ(ReadZone("60x")->text().view(), "60X");
    EXPECT_TRUE(ReadZone("18M")->southern());
    EXPECT_FALSE(ReadZone("18N")->southern());
    EXPECT_EQ(ReadZone("18T")->CentralMeridianDegrees(), -75);
}

// Every interval is closed; NaN is outside.
TEST(CheckRanges, EdgesAreTaken) {
    const Zone north{18, 'T'};
    const Zone south{18, 'H'};
    struct Row {
        const char* name;
        Refusal got;
        Refusal want;
    };
    const Row rows[] = {
        {"latitude 90", CheckLatLong(90.0, 0.0), Refusal::kNone},
        {"latitude above 90", CheckLatLong(90.000001, 0.0), Refusal::kLatitudeRange},
        {"longitude -180", CheckLatLong(0.0, -180.0), Refusal::kNone},
        {"longitude beyond 180", CheckLatLong(0.0, 180.000001), Refusal::kLongitudeRange},
        {"latitude NaN", CheckLatLong(kNaN, 0.0), Refusal::kLatitudeNaN},
        {"own zone 84", CheckOwnZoneLatLong(84.0, 0.0), Refusal::kNone},
        {"own zone below -80", CheckOwnZoneLatLong(-80.5, 0.0), Refusal::kLatitudeZoneRange},
        {"equator in a northern band", CheckForwardPoint(0.0, -75.0, north).refusal,
         Refusal::kNone},
        {"equator in a southern band", CheckForwardPoint(0.0, -75.0, south).refusal,
         Refusal::kNone},
        {"south in a northern band", CheckForwardPoint(-0.001, -75.0, north).refusal,
         Refusal::kSouthInNorthernBand},
        {"north in a southern band", CheckForwardPoint(0.001, -75.0, south).refusal,
         Refusal::kNorthInSouthernBand},
        {"easting 0", CheckInverseGrid(0.0, 0.0, north).refusal, Refusal::kNone},
        {"easting 1000 km", CheckInverseGrid(1e6, 0.0, north).refusal, Refusal::kNone},
        {"easting beyond", CheckInverseGrid(1000000.001, 0.0, north).refusal, Refusal::kUtmXRange},
        {"easting below 0", CheckInverseGrid(-0.001, 0.0, north).refusal, Refusal::kUtmXRange},
        {"northing -9100 km", CheckInverseGrid(5e5, -9.1e6, north).refusal, Refusal::kNone},
        {"northing 9600 km", CheckInverseGrid(5e5, 9.6e6, north).refusal, Refusal::kNone},
        {"northing beyond", CheckInverseGrid(5e5, 9600000.001, north).refusal, Refusal::kUtmYRange},
        {"southern 900 km", CheckInverseGrid(5e5, 9e5, south).refusal, Refusal::kNone},
        {"southern below 900 km", CheckInverseGrid(5e5, 899999.999, south).refusal,
         Refusal::kUtmYRange},
        {"southern 19600 km", CheckInverseGrid(5e5, 1.96e7, south).refusal, Refusal::kNone},
        {"easting NaN", CheckInverseGrid(kNaN, 0.0, north).refusal, Refusal::kUtmXNaN},
        {"northing infinite", CheckInverseGrid(5e5, INFINITY, north).refusal,
         Refusal::kUtmYTooLarge},
        {"forward beyond the zone", CheckForwardGrid(-1.0, 0.0, north).refusal,
         Refusal::kTooFarFromMeridian},
        {"forward no finite", CheckForwardGrid(INFINITY, 0.0, north).refusal,
         Refusal::kNoFiniteGrid},
        {"forward beyond the northings", CheckForwardGrid(5e5, 9.7e6, north).refusal,
         Refusal::kTooFarNorthOrSouth},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.got, row.want) << row.name;
    }
}

// The band S check, with the default engine: a point read in band S far from band S is named
// with the band it has in the southern hemisphere.
TEST(CheckRanges, BandSFarFromBandSIsRefusedWithItsSouthernBand) {
    ProjectionParams record{};
    SetZoneText(record, "56S");
    SetupProjection(record, 6, kProjectionUtm);
    float latitude = 0.0f;
    float longitude = 0.0f;
    const Outcome sydney =
        ToLatLong(record, Zone{56, 'S'}, 334369.080, 6250948.105, latitude, longitude);
    EXPECT_EQ(sydney.refusal, Refusal::kBandSNotNorth);
    EXPECT_EQ(sydney.southernZone.text().view(), "56H");
    EXPECT_NE(Describe(sydney).find("(here 56H)"), std::string::npos) << Describe(sydney);
    // 24 and 48 degrees north are still taken in band S (one band either side of it).
    for (const double northing : {2655000.0, 5316000.0}) {
        EXPECT_TRUE(ToLatLong(record, Zone{56, 'S'}, 500000.0, northing, latitude, longitude).ok())
            << northing << " gives " << latitude;
    }
    for (const double northing : {2650000.0, 5318000.0}) {
        EXPECT_EQ(ToLatLong(record, Zone{56, 'S'}, 500000.0, northing, latitude, longitude).refusal,
                  Refusal::kBandSNotNorth)
            << northing << " gives " << latitude;
    }
    // Any other northern band keeps meaning "north".
    SetZoneText(record, "56N");
    SetupProjection(record, 6, kProjectionUtm);
    EXPECT_TRUE(
        ToLatLong(record, Zone{56, 'N'}, 334369.080, 6250948.105, latitude, longitude).ok());
}

TEST(ReadAngleStrict, FormsAndRefusals) {
    struct Row {
        const char* text;
        AngleForm form;
        Refusal refusal;
        double value;  // when taken
    };
    const auto kDms = AngleForm::kDms;
    const auto kDecimal = AngleForm::kDecimal;
    const Row rows[] = {
        {"34.5", kDecimal, Refusal::kNone, 34.5},
        {" 34.5\t", kDecimal, Refusal::kNone, 34.5},
        {"34\v", kDecimal, Refusal::kLongitudeNotNumber, 0},  // blanks only, as every reader
        {"34x", kDecimal, Refusal::kLongitudeNotNumber, 0},
        {"34,30", kDms, Refusal::kNone, 34.5},
        {"-34,-30", kDms, Refusal::kNone, -34.5},
        {" -34 , -12 , -33.55 ", kDms, Refusal::kNone, -34.0 - 12.0 / 60 - 33.55 / 3600},
        // zero parts take either sign: the window writes 0.5 as "0,30,-0.0"
        {"0,30,-0.0", kDms, Refusal::kNone, 0.5},
        {"0,-30,-0.0", kDms, Refusal::kNone, -0.5},
        {"-34,-0,-30", kDms, Refusal::kNone, -34.0 - 30.0 / 3600},
        // one minus for the whole angle, as people write it, was 166 km off
        {"-79,58,56", kDms, Refusal::kLongitudeDmsSigns, 0},
        {"79,-58,56", kDms, Refusal::kLongitudeDmsSigns, 0},
        {"-0,30,0", kDms, Refusal::kLongitudeDmsSigns, 0},
        // a decimal comma read as degrees and minutes
        {"40,446", kDms, Refusal::kLongitudeDmsSixty, 0},
        {"40,26,60", kDms, Refusal::kLongitudeDmsSixty, 0},
        {"40,60", kDms, Refusal::kLongitudeDmsSixty, 0},
        {"40,59,59.99", kDms, Refusal::kNone, 40.0 + 59.0 / 60 + 59.99 / 3600},
        {"34,,30", kDms, Refusal::kLongitudeNotDms, 0},
        {"34,1,2,3", kDms, Refusal::kLongitudeNotDms, 0},
    };
    for (const Row& row : rows) {
        double exact = 0.0;
        EXPECT_EQ(ReadAngle(row.text, row.form, Axis::kLongitude, exact), row.refusal) << row.text;
        if (row.refusal == Refusal::kNone) {
            EXPECT_NEAR(exact, row.value, 1e-12) << row.text;
            float single = 0.0f;
            EXPECT_EQ(ReadAngle(row.text, row.form, Axis::kLongitude, single), Refusal::kNone);
            EXPECT_NEAR(single, row.value, 1e-5) << row.text;
        }
    }
    double angle = 0.0;
    EXPECT_EQ(ReadAngle("x", AngleForm::kDecimal, Axis::kLatitude, angle),
              Refusal::kLatitudeNotNumber);
    EXPECT_EQ(ReadAngle("x", AngleForm::kDms, Axis::kAngle, angle), Refusal::kAngleNotDms);
}

// The single-precision value is the window's (ParseAngle rounds after each addition).
TEST(ReadAngleStrict, SinglePrecisionIsTheEnginesReading) {
    float angle = 0.0f;
    ASSERT_EQ(ReadAngle("34,12,33.6", AngleForm::kDms, Axis::kLatitude, angle), Refusal::kNone);
    EXPECT_EQ(angle, 34.2093353f);
}

TEST(Wording, EveryRefusalHasWordsAndNamesItsZone) {
    for (int i = 1; i <= static_cast<int>(Refusal::kNotAWktPoint); ++i) {
        EXPECT_FALSE(Words(static_cast<Refusal>(i)).empty()) << i;
    }
    EXPECT_EQ(Describe(Outcome{Refusal::kTooFarFromMeridian, Zone{31, 'U'}, {}}),
              "point too far from zone 31U's central meridian 3°E: its UTM X would lie outside "
              "0..1000000 m");
    EXPECT_EQ(Describe(Outcome{Refusal::kUtmYRange, Zone{18, 'H'}, {}}),
              "UTM Y outside 900000..19600000 m, the northings of zone 18H");
    Bounds bounds{};
    ASSERT_TRUE(RangeOf(Refusal::kLatitudeRange, bounds));
    EXPECT_EQ(bounds.lowest, -90.0);
    EXPECT_FALSE(RangeOf(Refusal::kNotAZone, bounds));
}

}  // namespace
}  // namespace projkit::point
