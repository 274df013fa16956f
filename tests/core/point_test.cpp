// The point service: what a zone is, which points and grid values are taken, how an angle text
// reads strictly, and the words of a refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "point/default_engine.h"
#include "point/legacy_fence.h"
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
// Zones as files hold them: blanks and leading zeros, a bare number with a hemisphere given
// apart, and N/S read as hemispheres; the hemisphere stands in as band N or M.
TEST(ZoneReading, AsFilesHoldThem) {
    const ZoneReading bands{};
    const ZoneReading north{false, 'N'};
    const ZoneReading south{false, 'S'};
    const ZoneReading letters{true, 0};
    struct Row {
        const char* text;
        ZoneReading reading;
        Refusal refusal;
        int number;
        char band;
    };
    const Row rows[] = {
        {"18S", bands, Refusal::kNone, 18, 'S'},
        {"18 S", bands, Refusal::kNone, 18, 'S'},
        {" 018s\t", bands, Refusal::kNone, 18, 'S'},
        {"005C", bands, Refusal::kNone, 5, 'C'},
        {"0005C", bands, Refusal::kNotAZone, 0, 0},
        {"000C", bands, Refusal::kNotAZone, 0, 0},
        {"61T", bands, Refusal::kNotAZone, 0, 0},
        {"18 S S", bands, Refusal::kNotAZone, 0, 0},
        {"18SS", bands, Refusal::kNotAZone, 0, 0},
        {"S", bands, Refusal::kNotAZone, 0, 0},
        {"18I", bands, Refusal::kNotAZone, 0, 0},
        {"+18S", bands, Refusal::kNotAZone, 0, 0},
        {"18", bands, Refusal::kZoneWithoutBand, 0, 0},
        {"", bands, Refusal::kNotAZone, 0, 0},
        {"18", north, Refusal::kNone, 18, 'N'},
        {"18", south, Refusal::kNone, 18, 'M'},
        {"18T", north, Refusal::kNone, 18, 'T'},
        {"18T", south, Refusal::kBandAgainstHemisphere, 0, 0},
        {"18G", north, Refusal::kBandAgainstHemisphere, 0, 0},
        {"18S", letters, Refusal::kNone, 18, 'M'},
        {"18 n", letters, Refusal::kNone, 18, 'N'},
        {"18T", letters, Refusal::kNotAZoneNorthSouth, 0, 0},
        {"18", letters, Refusal::kZoneWithoutBand, 0, 0},
        {"18S", ZoneReading{true, 'N'}, Refusal::kBandAgainstHemisphere, 0, 0},
    };
    for (const Row& row : rows) {
        Zone zone{};
        EXPECT_EQ(ReadZone(row.text, row.reading, zone), row.refusal) << '"' << row.text << '"';
        if (row.refusal == Refusal::kNone) {
            EXPECT_EQ(zone.number, row.number) << row.text;
            EXPECT_EQ(zone.band, row.band) << row.text;
        }
    }
    char hemisphere = 0;
    for (const char* text : {"N", "n", " north ", "NORTH"}) {
        EXPECT_EQ(ReadHemisphere(text, hemisphere), Refusal::kNone) << text;
        EXPECT_EQ(hemisphere, 'N') << text;
    }
    for (const char* text : {"S", "South"}) {
        EXPECT_EQ(ReadHemisphere(text, hemisphere), Refusal::kNone) << text;
        EXPECT_EQ(hemisphere, 'S') << text;
    }
    for (const char* text : {"", "X", "no", "+", "N S"}) {
        EXPECT_EQ(ReadHemisphere(text, hemisphere), Refusal::kNotAHemisphere) << text;
    }
}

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

// The legacy engine's 1 m limit from both sides. Each pair is the last angle (or easting) a
// step of 0.0001 degrees (0.1 m) still converts and the first it refuses; what is taken keeps
// today's numbers to the last bit.
ProjectionParams Record(const Zone& zone, SpheroidIndex spheroid) {
    ProjectionParams record{};
    SetZoneText(record, zone.text().view());
    SetupProjection(record, spheroid, kProjectionUtm);
    return record;
}

TEST(LegacyFence, ForwardRefusesWhereTheGridPointIsMoreThanOneMetreOff) {
    struct Row {
        const char* name;
        SpheroidIndex spheroid;
        Zone zone;
        float latitude;
        float longitude;
        Refusal refusal;
    };
    const Row rows[] = {
        {"WGS 84 at 50N, 5.616 degrees east: inside",
         6,
         {31, 'U'},
         50.0f,
         8.6156998f,
         Refusal::kNone},
        {"WGS 84 at 50N, a step further: outside",
         6,
         {31, 'U'},
         50.0f,
         8.6157999f,
         Refusal::kLegacyGridOff},
        {"WGS 84 at 50N, the same distance west: outside",
         6,
         {31, 'U'},
         50.0f,
         -2.6157999f,
         Refusal::kLegacyGridOff},
        {"WGS 84 at 70N: inside", 6, {31, 'W'}, 70.0f, 10.9678001f, Refusal::kNone},
        {"WGS 84 at 70N: outside", 6, {31, 'W'}, 70.0f, 10.9679003f, Refusal::kLegacyGridOff},
        // The band gives the hemisphere, on both sides of the comparison.
        {"WGS 84 at 80S in a southern band: inside",
         6,
         {31, 'C'},
         -80.0f,
         13.9224997f,
         Refusal::kNone},
        {"WGS 84 at 80S in a southern band: outside",
         6,
         {31, 'C'},
         -80.0f,
         13.9225998f,
         Refusal::kLegacyGridOff},
        // Index 7 runs the ellipsoid series with e = 0: measured against the same sphere.
        {"index 7's series on the sphere: inside", 7, {31, 'U'}, 50.0f, 8.6408997f, Refusal::kNone},
        {"index 7's series on the sphere: outside",
         7,
         {31, 'U'},
         50.0f,
         8.6409998f,
         Refusal::kLegacyGridOff},
        // The sphere's closed formulas are exact but for the engine's pi (millimetres).
        {"the sphere's closed formulas near the zone's edge",
         0,
         {31, 'U'},
         50.0f,
         9.9f,
         Refusal::kNone},
        // Airy 1830 and Clarke 1880 are measured on the list's own rounded constants (Airy's
        // e = 0.081591 where the definition gives 0.0816733, 50 m at 50N): the window's numbers
        // on them are taken where the series holds, and refused where it does not.
        {"Airy 1830 on the central meridian at 50N", 1, {31, 'U'}, 50.0f, 3.0f, Refusal::kNone},
        {"Clarke 1880 on the central meridian at 10N", 3, {31, 'P'}, 10.0f, 3.0f, Refusal::kNone},
        {"Airy 1830 at 70N, 8 degrees from the meridian",
         1,
         {31, 'W'},
         70.0f,
         11.0f,
         Refusal::kLegacyGridOff},
        // 1260.2 m where the exact easting is 504.1 m: 756 m off.
        {"83N, 39.75 degrees west of zone 18's meridian",
         6,
         {18, 'N'},
         83.0f,
         -114.75f,
         Refusal::kLegacyGridOff},
        // The earlier rules keep their refusals.
        {"beyond the zone's eastings", 6, {31, 'U'}, 50.0f, 12.0f, Refusal::kTooFarFromMeridian},
        {"south of the equator in a northern band",
         6,
         {31, 'U'},
         -50.0f,
         8.6f,
         Refusal::kSouthInNorthernBand},
    };
    for (const Row& row : rows) {
        const ProjectionParams record = Record(row.zone, row.spheroid);
        double easting = 0.0;
        double northing = 0.0;
        const Outcome outcome =
            ToGrid(record, row.zone, row.latitude, row.longitude, easting, northing);
        EXPECT_EQ(outcome.refusal, row.refusal) << row.name;
        if (outcome.ok()) {
            double todayEasting = 0.0;
            double todayNorthing = 0.0;
            LatLongToUtm(record, row.latitude, row.longitude, todayEasting, todayNorthing);
            EXPECT_EQ(easting, todayEasting) << row.name;
            EXPECT_EQ(northing, todayNorthing) << row.name;
        }
    }
}

TEST(LegacyFence, InverseRefusesWhereTheLatLongIsMoreThanOneMetreOff) {
    struct Row {
        const char* name;
        SpheroidIndex spheroid;
        Zone zone;
        double easting;
        double northing;
        Refusal refusal;
    };
    const Row rows[] = {
        {"WGS 84 near 70N: inside", 6, {31, 'W'}, 866581.8, 7765873.437, Refusal::kNone},
        {"WGS 84 near 70N: outside",
         6,
         {31, 'W'},
         866581.9,
         7765873.437,
         Refusal::kLegacyLatLongOff},
        {"WGS 84 near 70N, as far west: outside",
         6,
         {31, 'W'},
         133418.1,
         7765873.437,
         Refusal::kLegacyLatLongOff},
        {"WGS 84 near 80S in a southern band: inside",
         6,
         {31, 'C'},
         702009.9,
         1118413.945,
         Refusal::kNone},
        {"WGS 84 near 80S in a southern band: outside",
         6,
         {31, 'C'},
         702010.0,
         1118413.945,
         Refusal::kLegacyLatLongOff},
        // Up to 500 km from the meridian at 50N the inverse series stays within 1 m.
        {"WGS 84 at 50N, the zone's last easting",
         6,
         {31, 'U'},
         1000000.0,
         5538000.0,
         Refusal::kNone},
        {"Airy 1830 on the central meridian at 50N",
         1,
         {31, 'U'},
         500000.0,
         5538272.508,
         Refusal::kNone},
        // 51.7 km from the exact point.
        {"zone 18N, 471.6 km west of the meridian near 85N",
         6,
         {18, 'N'},
         28409.805,
         9521369.49,
         Refusal::kLegacyLatLongOff},
        // The engine's longitude is not brought into -180..180: it is the same meridian.
        {"zone 1N, west of 180 degrees", 6, {1, 'N'}, 100000.0, 5000000.0, Refusal::kNone},
        {"beyond the zone's eastings", 6, {31, 'U'}, 1000000.5, 5538000.0, Refusal::kUtmXRange},
    };
    for (const Row& row : rows) {
        const ProjectionParams record = Record(row.zone, row.spheroid);
        float latitude = 0.0f;
        float longitude = 0.0f;
        const Outcome outcome =
            ToLatLong(record, row.zone, row.easting, row.northing, latitude, longitude);
        EXPECT_EQ(outcome.refusal, row.refusal) << row.name;
        if (outcome.ok()) {
            float todayLatitude = 0.0f;
            float todayLongitude = 0.0f;
            UtmToLatLong(record, row.easting, row.northing, todayLatitude, todayLongitude);
            EXPECT_EQ(latitude, todayLatitude) << row.name;
            EXPECT_EQ(longitude, todayLongitude) << row.name;
        }
    }
}

// Near the central meridian ToGrid and ToLatLong take the legacy result without the exact one:
// on every spheroid, it stays within half the limit there.
TEST(LegacyFence, NearTheMeridianTheSeriesHoldsWithinHalfTheLimit) {
    const Zone zone{31, 'N'};
    const Zone southern{31, 'M'};
    for (SpheroidIndex spheroid = -1; spheroid <= kSpheroidCount; ++spheroid) {
        const ProjectionParams record = Record(zone, spheroid);
        const ProjectionParams southernRecord = Record(southern, spheroid);
        double worstForward = 0.0;
        for (double latitude = -90.0; latitude <= 90.0; latitude += 1.0) {
            // The band on the point's side of the equator, as the rules before see to.
            const Zone& pointZone = latitude < 0.0 ? southern : zone;
            for (double d = -kLegacyNearDegrees; d <= kLegacyNearDegrees; d += 0.25) {
                const auto lat = static_cast<float>(latitude);
                const auto lon = static_cast<float>(3.0 + d);
                ASSERT_TRUE(LegacyForwardNear(pointZone, lon));
                double easting = 0.0;
                double northing = 0.0;
                LatLongToUtm(latitude < 0.0 ? southernRecord : record, lat, lon, easting, northing);
                worstForward = std::fmax(worstForward, LegacyGridDistance(spheroid, pointZone, lat,
                                                                          lon, easting, northing));
            }
        }
        EXPECT_LE(worstForward, 0.5 * kLegacyFenceMetres) << "spheroid " << spheroid;
        double worstInverse = 0.0;
        for (double northing = -kLegacyNearNorthingMetres; northing <= kLegacyNearNorthingMetres;
             northing += 50000.0) {
            for (double x = -kLegacyNearMetres; x <= kLegacyNearMetres; x += 10000.0) {
                const double easting = 500000.0 + x;
                ASSERT_TRUE(LegacyInverseNear(zone, easting, northing));
                double latitude = 0.0;
                double longitude = 0.0;
                UtmToLatLongDegrees(record, easting, northing, latitude, longitude);
                worstInverse = std::fmax(
                    worstInverse,
                    LegacyLatLongDistance(spheroid, zone, easting, northing, latitude, longitude));
            }
        }
        EXPECT_LE(worstInverse, 0.5 * kLegacyFenceMetres) << "spheroid " << spheroid;
        double worstLow = 0.0;
        for (double northing = -kLegacyLowNorthingMetres; northing <= kLegacyLowNorthingMetres;
             northing += 50000.0) {
            for (double easting = 0.0; easting <= 1000000.0; easting += 25000.0) {
                ASSERT_TRUE(LegacyInverseNear(zone, easting, northing));
                double latitude = 0.0;
                double longitude = 0.0;
                UtmToLatLongDegrees(record, easting, northing, latitude, longitude);
                worstLow = std::fmax(
                    worstLow,
                    LegacyLatLongDistance(spheroid, zone, easting, northing, latitude, longitude));
            }
        }
        EXPECT_LE(worstLow, 0.5 * kLegacyFenceMetres) << "spheroid " << spheroid;
    }
}

// The field each side names (where the window and the page put the focus), and words that name
// the zone and the way on, short enough for projkit-cli's line (kShownReasonMax, 120).
TEST(LegacyFence, RefusalsNameTheirFieldAndTheExactEngine) {
    EXPECT_EQ(FieldOf(Refusal::kLegacyGridOff), Field::kLongitude);
    EXPECT_EQ(FieldOf(Refusal::kLegacyLatLongOff), Field::kUtmX);
    for (const Refusal refusal : {Refusal::kLegacyGridOff, Refusal::kLegacyLatLongOff}) {
        const std::string words = Describe(Outcome{refusal, Zone{18, 'N'}, {}});
        EXPECT_NE(words.find("over 1 m off"), std::string::npos) << words;
        EXPECT_NE(words.find("zone 18N"), std::string::npos) << words;
        EXPECT_NE(words.find("exact engine"), std::string::npos) << words;
        EXPECT_NE(words.find("without --legacy"), std::string::npos) << words;
        EXPECT_NE(words.find("exact=True"), std::string::npos) << words;
        EXPECT_LE(words.size(), 120u) << words;
    }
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
    for (int i = 1; i <= static_cast<int>(Refusal::kLegacyLatLongOff); ++i) {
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
