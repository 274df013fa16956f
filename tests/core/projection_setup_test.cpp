/*
 * Pins the set-up of projection records to exact doubles, so that a change in the last bit of a
 * constant or in the order of the arithmetic fails. UtmRecord makes a record from a zone text and
 * a spheroid index, and its fields are compared with literals, with table rows, and with records
 * that SetupUtm and PlaceUtmZone build from a zone number. The last tests feed texts that are no
 * zones: the zone reader refuses those holding a NUL, while the set-up still gives a defined
 * record. Each test builds its own records, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/projection.h"
#include "point/zone.h"
#include "tests/core/utm_record.h"

namespace projkit {
namespace {

// The bits of a double (std::bit_cast is not in the WebAssembly build's C++ library).
std::uint64_t Bits(double value) {
    std::uint64_t bits = 0;
    // Comparing bits is stricter than ==, which takes -0.0 and 0.0 as equal.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(AngleUnits, UseTheConvertersPiWithOneMultiplication) {
    // 0.0174532925 written as a literal is the next lower double; true pi is another value.
    EXPECT_EQ(Bits(DegToRad(1.0)), 0x3F91DF46A1FAE712u);
    EXPECT_EQ(Bits(RadToDeg(1.0)), 0x404CA5DC1AF05A77u);
    // The converter's pi has eight decimals, and half a turn must give exactly that number.
    EXPECT_EQ(DegToRad(180.0), 3.14159265);
    EXPECT_EQ(RadToDeg(DegToRad(180.0)), 180.0);
    // True pi exceeds 3.14159265 by about 3.59e-9, and 3.59e-9 / 3.14159265 * 180 is the 2.057e-7
    // degrees above 180.
    EXPECT_EQ(RadToDeg(3.141592653589793), 180.00000020567998);
}

TEST(SetupProjection, Wgs84Zone18SFieldsAreExact) {
    const ProjectionParams r = UtmRecord("18S", 6);
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.spheroid, 6);
    EXPECT_STREQ(r.name, "UTM");
    EXPECT_STREQ(r.zone, "18S");
    EXPECT_EQ(r.semiMajor, 6378137.0);
    EXPECT_EQ(r.eccentricity, 0.081819);
    // The square of the rounded eccentricity above: 0.081819 * 0.081819 = 0.006694348761. A more
    // precise eccentricity would change this field and the four arc coefficients.
    EXPECT_EQ(r.eccSquared, 0.006694348761);
    EXPECT_EQ(r.scale, 0.9996);
    // Zone 18 has its meridian at -75 degrees, and 75 * 3.14159265 / 180 = 1.3089969375; the
    // trailing 1 is the rounding of the double.
    EXPECT_EQ(r.centralMeridian, -1.3089969375000001);
    EXPECT_EQ(r.falseEasting, 500000.0);
    EXPECT_EQ(r.falseNorthing, 0.0);
    EXPECT_EQ(r.originLatitude, 0.0);
    // The four values agree with the usual meridian arc series in e squared; the first is 1 - e2/4
    // - 3*e2^2/64 - 5*e2^3/256, about 1 - 0.00167359 - 0.0000021.
    EXPECT_EQ(r.arcCoef1, 0.9983243062797619);
    EXPECT_EQ(r.arcCoef2, 0.0025145953102075945);
    EXPECT_EQ(r.arcCoef3, 2.6390219106997586e-06);
    EXPECT_EQ(r.arcCoef4, 3.4179982514804505e-09);
    // The arc is measured from the equator, so an origin latitude of 0 gives a length of 0.
    EXPECT_EQ(r.arcAtOrigin, 0.0);
}

// One expected spheroid. An eccSquared of exactly 0 marks a sphere and switches on the further
// checks of the arc coefficients.
struct SpheroidRow {
    const char* name;
    SpheroidIndex index;
    double semiMajor;
    double eccSquared;
};

class SpheroidTable : public testing::TestWithParam<SpheroidRow> {};

TEST_P(SpheroidTable, AxisAndEccentricitySquared) {
    const SpheroidRow& row = GetParam();
    const ProjectionParams r = UtmRecord("18S", row.index);
    EXPECT_EQ(r.spheroid, row.index);
    EXPECT_EQ(r.semiMajor, row.semiMajor);
    EXPECT_EQ(r.eccSquared, row.eccSquared);
    // Without eccentricity each correction term is 0, so the arc is simply the radius times the
    // latitude: the first coefficient is exactly 1 and the others exactly 0.
    if (row.eccSquared == 0.0) {
        EXPECT_EQ(r.arcCoef1, 1.0);
        EXPECT_EQ(r.arcCoef2, 0.0);
        EXPECT_EQ(r.arcCoef3, 0.0);
        EXPECT_EQ(r.arcCoef4, 0.0);
    }
}

// Indexes outside the list are valid input: -1 and 8 give the same sphere as 0 and 7, while the
// record keeps the index it was given. The row names become test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    AllIndexes, SpheroidTable,
    testing::Values(SpheroidRow{"JustUseSphere", 0, 6367444.5, 0.0},
                    SpheroidRow{"Ariy1830RoundedAxis", 1, 6377563.0, 0.006657091281},
                    SpheroidRow{"Clarke1866", 2, 6378206.4, 0.006768657302422499},
                    SpheroidRow{"Clarke1880RoundedAxis", 3, 6378249.0, 0.0068026204839999995},
                    SpheroidRow{"International1924", 4, 6378388.0, 0.006722688063999999},
                    SpheroidRow{"Wgs72SharesWgs84Eccentricity", 5, 6378135.0, 0.006694348761},
                    SpheroidRow{"Wgs84", 6, 6378137.0, 0.006694348761},
                    SpheroidRow{"IDontCareIsTheSphere", 7, 6367444.5, 0.0},
                    SpheroidRow{"NoSelectionIsTheSphere", -1, 6367444.5, 0.0},
                    SpheroidRow{"PastTheListIsTheSphere", 8, 6367444.5, 0.0}),
    [](const testing::TestParamInfo<SpheroidRow>& info) { return info.param.name; });

// A zone text with the meridian and false northing expected of it. The meridian is 6 * zone - 183
// degrees, so zone 18 gives -75 and zone 31 gives 3.
struct ZoneRow {
    const char* name;
    const char* zone;
    double centralMeridianDegrees;
    double falseNorthing;
};

class ZoneText : public testing::TestWithParam<ZoneRow> {};

TEST_P(ZoneText, CentralMeridianAndHemisphere) {
    const ZoneRow& row = GetParam();
    const ProjectionParams r = UtmRecord(row.zone, 6);
    // The expected value goes through DegToRad too, so the equality is exact only while the set-up
    // converts degrees in the same way.
    EXPECT_EQ(r.centralMeridian, DegToRad(row.centralMeridianDegrees));
    EXPECT_EQ(r.falseNorthing, row.falseNorthing);
    EXPECT_EQ(r.falseEasting, 500000.0);
    EXPECT_EQ(r.originLatitude, 0.0);
    EXPECT_STREQ(r.zone, row.zone);  // the record's own text is never changed
    // ReadUtmZone gives the zone the record was set up with, in degrees.
    float number = 0.0f;
    bool southern = false;
    ReadUtmZone(row.zone, number, southern);
    EXPECT_EQ(ZoneCentralMeridian(number), row.centralMeridianDegrees);
    // The false northing doubles as the hemisphere flag: 10000000 in the south, 0 in the north.
    EXPECT_EQ(southern, row.falseNorthing != 0.0);
}

// The last character is the band and the text before it the number. Bands from 'N' upwards are
// northern. Lower case counts as upper case: 'a' itself lies above 'N' in ASCII, yet 18a is
// southern. The number is not checked against 1 to 60, so 99 gives 6 * 99 - 183 = 411 and .5 gives
// -180.
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneText,
    testing::Values(ZoneRow{"NorthernN", "18N", -75, 0}, ZoneRow{"SouthernM", "18M", -75, 10000000},
                    ZoneRow{"LowerCaseNorthern", "18s", -75, 0},
                    ZoneRow{"LowerCaseSouthern", "18a", -75, 10000000},
                    ZoneRow{"Zone1", "1P", -177, 0}, ZoneRow{"Zone31", "31N", 3, 0},
                    ZoneRow{"Zone60", "60X", 177, 0}, ZoneRow{"TwoCharacters", "5T", -153, 0},
                    // "18" is zone 1 with the band letter '8', which lies below 'N'
                    ZoneRow{"DigitBandIsSouthern", "18", -177, 10000000},
                    ZoneRow{"OutOfRangeTakenAsItStands", "99Z", 411, 0},
                    ZoneRow{"FractionalZone", ".5N", -180, 0},
                    ZoneRow{"NegativeZone", "-5N", -213, 0},
                    ZoneRow{"HighByteIsNegativeSoSouthern", "18\xE9", -75, 10000000}),
    [](const testing::TestParamInfo<ZoneRow>& info) { return info.param.name; });

// The front ends set a zone up from its number and hemisphere: the same record, bit for bit,
// as the zone's text gives, for every spheroid, zone and band, and after a move to another zone.
TEST(SetupUtm, IsTheRecordOfTheZonesText) {
    const auto expectSame = [](const ProjectionParams& fromText, const ProjectionParams& fromNumber,
                               const std::string& zone) {
        EXPECT_EQ(fromNumber.spheroid, fromText.spheroid) << zone;
        EXPECT_EQ(fromNumber.kind, fromText.kind) << zone;
        EXPECT_STREQ(fromNumber.name, fromText.name) << zone;
        // The list of fields is written out by hand, so a double added to the record is compared
        // only once it is added here.
        for (const auto field :
             {&ProjectionParams::semiMajor, &ProjectionParams::scale,
              &ProjectionParams::eccentricity, &ProjectionParams::centralMeridian,
              &ProjectionParams::originLatitude, &ProjectionParams::falseNorthing,
              &ProjectionParams::falseEasting, &ProjectionParams::eccSquared,
              &ProjectionParams::arcCoef1, &ProjectionParams::arcCoef2, &ProjectionParams::arcCoef3,
              &ProjectionParams::arcCoef4, &ProjectionParams::arcAtOrigin}) {
            EXPECT_EQ(Bits(fromNumber.*field), Bits(fromText.*field)) << zone;
        }
    };
    for (SpheroidIndex spheroid = 0; spheroid < kSpheroidCount; ++spheroid) {
        for (int number = point::kFirstZone; number <= point::kLastZone; ++number) {
            for (const char band : point::kBandLetters) {
                const point::Zone zone{number, band};
                // The text is copied into a string because UtmRecord takes a C string, and a view
                // need not end in a NUL.
                const std::string text(zone.text().view());
                // Starting from zeros, a field that SetupUtm left out would stay 0 and differ
                // wherever the text's record holds another value.
                ProjectionParams fromNumber{};
                SetupUtm(fromNumber, spheroid, number, zone.southern());
                expectSame(UtmRecord(text.c_str(), spheroid), fromNumber, text);
                // Moved from zone 31N, as a conversion whose points carry their zones moves.
                ProjectionParams moved{};
                // Zone 31N has its meridian at 3 degrees and no false northing, so a move to 18G,
                // say, must change both: to -75 degrees and to 10000000. The spheroid's constants
                // must survive the move.
                SetupUtm(moved, spheroid, 31, false);
                PlaceUtmZone(moved, static_cast<float>(number), zone.southern());
                expectSame(UtmRecord(text.c_str(), spheroid), moved, text);
            }
        }
    }
}

TEST(SetupProjection, TwoCharacterZoneFiveIsExact) {
    // Zone 5 lies at 6 * 5 - 183 = -153 degrees, and 153 / 180 * 3.14159265 = 2.6703537525.
    EXPECT_EQ(UtmRecord("5T", 6).centralMeridian, -2.6703537525000005);
}

TEST(SetupProjection, OtherKindsKeepTheUtmFields) {
    ProjectionParams r = UtmRecord("18S", 6);
    const ProjectionParams utm = r;
    // The arguments are the spheroid index and then the kind. Switching a UTM record to another
    // kind replaces the name, the kind and the spheroid's constants, and nothing else checked
    // here.
    SetupProjection(r, 0, 2);
    EXPECT_STREQ(r.name, "Lambert Cylindrical Equal Area");
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.semiMajor, 6367444.5);
    EXPECT_EQ(r.eccSquared, 0.0);
    EXPECT_EQ(r.scale, utm.scale);
    EXPECT_EQ(r.centralMeridian, utm.centralMeridian);
    EXPECT_EQ(r.falseEasting, utm.falseEasting);
    EXPECT_EQ(r.falseNorthing, utm.falseNorthing);
    // The sphere's own coefficients would be 1 and 0. These still belong to spheroid 6, because
    // only the UTM set-up computes them.
    EXPECT_EQ(r.arcCoef1, utm.arcCoef1);
    EXPECT_EQ(r.arcCoef2, utm.arcCoef2);
    SetupProjection(r, 6, 1);
    EXPECT_STREQ(r.name, "Transverse Mercator");
    SetupProjection(r, 6, 3);
    EXPECT_STREQ(r.name, "Lambert Conformal Conic");
    SetupProjection(r, 6, 9);  // no such kind: the constants only
    // An unknown kind is stored as it is, but the name stays that of the kind set before.
    EXPECT_STREQ(r.name, "Lambert Conformal Conic");
    EXPECT_EQ(r.kind, 9);
}

// A NUL ends the record's field, so the set-up would read a shorter text than the one given:
// "18\0" as zone 1 in band '8', "1\0N" as zone 0. The zone reader refuses such texts (binary
// input to the command-line tool).
TEST(ZoneCheck, RefusesTextsWithANul) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the bytes after a NUL and counts them; from a plain C string the view
    // would end at the first NUL. A failure shows the size, since the NULs themselves would not be
    // readable.
    for (const std::string_view zone : {"18\0"sv, "1\0N"sv, "8\0"sv, "\0\0"sv, "5\0\0"sv}) {
        EXPECT_FALSE(point::ReadZone(zone)) << zone.size();
    }
}

TEST(ZoneCheck, ZonesThatAreNotZonesStillLeaveTheRecordDefined) {
    // Even "1234", which begins with digits, counts as zone 0, and 6 * 0 - 183 = -183.
    for (const char* zone : {"", "S", "AB", "1234"}) {
        const ProjectionParams r = UtmRecord(zone, 6);
        EXPECT_EQ(r.centralMeridian, DegToRad(-183.0)) << zone;  // zone 0
        EXPECT_EQ(r.falseEasting, 500000.0) << zone;
    }
    EXPECT_EQ(UtmRecord("", 6).falseNorthing, 0.0);           // no band letter: northern
    EXPECT_EQ(UtmRecord("AB", 6).falseNorthing, 10000000.0);  // the letter still counts
}

TEST(ZoneField, LongTextsAreCutAndAFullFieldIsNotOverrun) {
    ProjectionParams r{};
    SetZoneText(r, "0123456789abcdefghij");
    // Of the 20 characters 15 are kept; the terminator needs the last place of the field.
    EXPECT_EQ(std::string(r.zone), "0123456789abcde");
    std::memset(r.zone, '7', sizeof r.zone);  // no terminator at all
    // The set-up must limit its reading by the size of the field. A search for the terminator
    // alone would run on into whatever follows the field in memory.
    SetupProjection(r, 6, kProjectionUtm);
    EXPECT_EQ(r.centralMeridian, DegToRad(-183.0));
}

}  // namespace
}  // namespace projkit
