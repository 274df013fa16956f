// Angles as people write them (point/angle_forms.h) and a latitude and longitude in one text
// (point/pair.h): each form reads to the plain forms' value for the same angle, to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "point/angle_forms.h"
#include "point/pair.h"
#include "point/refusal.h"
#include "point/rules.h"

namespace projkit::point {
namespace {

// The three axes the rows use. kAny is an angle of neither axis: it takes N, S, E or W when read,
// and is written with a sign instead of a letter. It is not AngleForm::kAny, which is the form
// that accepts the ways people write an angle.
constexpr auto kLat = Axis::kLatitude;
constexpr auto kLon = Axis::kLongitude;
constexpr auto kAny = Axis::kAngle;

// The plain form of the same angle: decimal, or deg,min,sec when the text has a comma.
AngleForm PlainForm(const char* plain) {
    // The comma decides, so a text with two fields such as 40,26.767 counts as deg,min,sec with
    // the seconds left off, while 40.446 is decimal.
    return std::strchr(plain, ',') != nullptr ? AngleForm::kDms : AngleForm::kDecimal;
}

// Reads every row as people write it and again in its plain form, and wants the same value
// exactly, first in single and then in double precision. A change to the arithmetic of one form
// therefore has to be made to the other as well.
TEST(AnyAngle, ReadsAsThePlainFormsToTheBit) {
    struct Row {
        const char* text;
        Axis axis;
        // A negative angle carries its minus on every field, since the fields are added with their
        // own signs: 79°58'56.0"W is -79 - 58/60 - 56/3600, about -79.98222. For 0°30'S the minus
        // on the minutes is the one that counts.
        const char* plain;  // the same angle in a plain form
    };
    // Literals with \x escapes are broken up on purpose. A hexadecimal escape takes in every
    // hexadecimal digit that follows, so \x92 directly before 79.982 would run on into the digits
    // and no longer be one byte.
    const Row rows[] = {
        {"40°26'46\"N", kLat, "40,26,46"},
        {"79°58'56.0\"W", kLon, "-79,-58,-56.0"},
        {"N 40 26.767", kLat, "40,26.767"},
        {"W 079 58.933", kLon, "-079,-58.933"},
        {"40:26:46N", kLat, "40,26,46"},
        {"40 26 46", kLat, "40,26,46"},
        {"40.446N", kLat, "40.446"},
        {"40.446S", kLat, "-40.446"},
        {"\xE2\x88\x92"
         "79.982",
         kLon, "-79.982"},  // Unicode minus
        {"-79.982", kLon, "-79.982"},
        {"+79.982", kLon, "79.982"},
        {"- 40 26 46", kLat, "-40,-26,-46"},  // the sign is the whole angle's
        {"40d26m46s", kLat, "40,26,46"},
        {"40d 26m 46.5s S", kLat, "-40,-26,-46.5"},
        {"79\xC2\xB0"
         "58\xE2\x80\xB2"
         "56\xE2\x80\xB3"
         "E",
         kLon, "79,58,56"},
        {"40\xC2\xB0\xC2\xA0"
         "26'\xE2\x80\xAF"
         "46\"\xC2\xA0N",
         kLat, "40,26,46"},
        {" \t40.5 ", kAny, "40.5"},
        {"40.5W", kAny, "-40.5"},
        {".5", kAny, "0.5"},
        {"0°30'S", kLat, "-0,-30"},
        {"40 59 59.99", kAny, "40,59,59.99"},
    };
    for (const Row& row : rows) {
        float single = 0.0f;
        float plainSingle = 0.0f;
        // The plain form is read first, so that a fault in the reference shows as such and not as
        // a fault of the form under test.
        ASSERT_EQ(ReadAngle(row.plain, PlainForm(row.plain), row.axis, plainSingle), Refusal::kNone)
            << row.plain;
        ASSERT_EQ(ReadAngle(row.text, AngleForm::kAny, row.axis, single), Refusal::kNone)
            << row.text;
        EXPECT_EQ(single, plainSingle) << row.text;
        // Double precision is compared with double precision, not with the float above, because
        // rounding to single would make the two differ for most fractions.
        double exact = 0.0;
        double plainExact = 0.0;
        ASSERT_EQ(ReadAngle(row.plain, PlainForm(row.plain), row.axis, plainExact), Refusal::kNone);
        ASSERT_EQ(ReadAngle(row.text, AngleForm::kAny, row.axis, exact), Refusal::kNone);
        EXPECT_EQ(exact, plainExact) << row.text;
    }
}

// The same fault has a different refusal for each axis, so a row's axis is part of what it checks.
// The float and double readers must give the same reason.
TEST(AnyAngle, RefusalsNameTheReason) {
    struct Row {
        const char* text;
        Axis axis;
        Refusal refusal;
    };
    // Sixty is already too much, for seconds (79 58 60) as for minutes (40 60.5). Where a text
    // starts with a good angle, what follows it is reported as left over: in 1e5 the exponent is
    // not part of the number. Where no angle can be made out from the start, as in 40: with
    // nothing after the colon, the refusal is the not-an-angle one.
    const Row rows[] = {
        {"40°60'N", kLat, Refusal::kLatitudeDmsSixty},
        {"79 58 60W", kLon, Refusal::kLongitudeDmsSixty},
        {"40 60.5", kAny, Refusal::kAngleDmsSixty},
        {"-40.446N", kLat, Refusal::kLatitudeSignAndLetter},
        {"N -40.446", kLat, Refusal::kLatitudeSignAndLetter},
        {"+79W", kLon, Refusal::kLongitudeSignAndLetter},
        {"40.446E", kLat, Refusal::kLatitudeEastWest},
        {"W40.446", kLat, Refusal::kLatitudeEastWest},
        {"79.982N", kLon, Refusal::kLongitudeNorthSouth},
        {"N40.446S", kLat, Refusal::kLatitudeTwoLetters},
        {"40.446N S", kLat, Refusal::kLatitudeTwoLetters},
        {"40.446NW", kAny, Refusal::kAngleTwoLetters},
        {"40.446N foo", kLat, Refusal::kLatitudeLeftOver},
        {"40 26 46 12", kLon, Refusal::kLongitudeLeftOver},
        {"40.446x", kAny, Refusal::kAngleLeftOver},
        {"1e5", kAny, Refusal::kAngleLeftOver},
        {"", kLat, Refusal::kLatitudeNotAngle},
        {"N", kLat, Refusal::kLatitudeNotAngle},
        {"abc", kLon, Refusal::kLongitudeNotAngle},
        {"26'40°", kAny, Refusal::kAngleNotAngle},  // a unit out of its place
        {"40:", kAny, Refusal::kAngleNotAngle},
        {"40,26", kAny, Refusal::kAngleLeftOver},  // commas separate a pair's angles
    };
    for (const Row& row : rows) {
        double angle = 0.0;
        // Only the refusal is compared; what the angle holds after a refused reading is not laid
        // down here.
        EXPECT_EQ(ReadAngle(row.text, AngleForm::kAny, row.axis, angle), row.refusal) << row.text;
        float single = 0.0f;
        EXPECT_EQ(ReadAngle(row.text, AngleForm::kAny, row.axis, single), row.refusal) << row.text;
    }
}

TEST(AnyAngle, WritesTheHemisphereFormsCarried) {
    struct Row {
        double angle;
        AngleOutput form;
        Axis axis;
        // A negative count asks for the form's own number of decimals: the rows show 2 for the
        // seconds, 4 for the minutes and 6 for decimal degrees.
        int decimals;
        const char* text;
    };
    const auto kDmsH = AngleOutput::kDmsHemisphere;
    const auto kDmH = AngleOutput::kDmHemisphere;
    const auto kDecH = AngleOutput::kDecimalHemisphere;
    // 40°26'46.3", built from its parts. In minutes it is 26 + 46.3/60 = 26.77167, hence 26.7717
    // below.
    const double pittsburgh = 40.0 + 26.0 / 60 + 46.3 / 3600;
    // With a latitude or longitude the letter replaces the sign, and -0.0 counts as north. With
    // kAny there is no letter, so the minus stays. The carry also works on minutes: -79.9999999
    // has 59.999994 minutes, which at 3 decimals is 60.000 and becomes 80°00.000'.
    const Row rows[] = {
        {pittsburgh, kDmsH, kLat, -1, "40°26'46.30\"N"},
        {-pittsburgh, kDmsH, kLat, -1, "40°26'46.30\"S"},
        {-79.98222222, kDmsH, kLon, 1, "79°58'56.0\"W"},
        {0.5, kDmsH, kLon, 0, "0°30'00\"E"},
        {-0.0, kDmsH, kLat, 0, "0°00'00\"N"},
        // rounding the seconds carries into the minutes and the degrees
        {40.0 + 59.0 / 60 + 59.996 / 3600, kDmsH, kLat, 2, "41°00'00.00\"N"},
        {40.0 + 26.0 / 60 + 59.996 / 3600, kDmsH, kLat, 2, "40°27'00.00\"N"},
        {40.0 + 5.0 / 60 + 9.5 / 3600, kDmsH, kLat, 1, "40°05'09.5\"N"},
        {pittsburgh, kDmH, kLat, -1, "40°26.7717'N"},
        {-79.9999999, kDmH, kLon, 3, "80°00.000'W"},
        {pittsburgh, kDecH, kLat, -1, "40.446194°N"},
        {-79.982, kDecH, kLon, 3, "79.982°W"},
        {-79.982, kDecH, kAny, 3, "-79.982°"},
        {-79.982, kDmsH, kAny, 0, "-79°58'55\""},
    };
    for (const Row& row : rows) {
        // The string is made from the returned end, so the test needs no terminating zero from the
        // writer.
        char text[kAngleTextMax + 20];
        char* end =
            WriteAngle(text, text + sizeof text, row.angle, row.form, row.axis, row.decimals);
        EXPECT_EQ(std::string(text, end), row.text) << row.angle;
    }
}

// What the writer writes, the reader reads back within half the last digit.
TEST(AnyAngle, WrittenFormsReadBack) {
    const AngleOutput forms[] = {AngleOutput::kDmsHemisphere, AngleOutput::kDmHemisphere,
                                 AngleOutput::kDecimalHemisphere};
    // Values that strain the rounding: 1e-9 vanishes at few decimals, and 89.99999999 carries up
    // to 90. -180 is also read back as a latitude, so the reader is expected not to check an
    // axis's range.
    const double angles[] = {0.0, 1e-9, -0.5, 40.4462, -79.982, 89.99999999, -180.0, 12.3456789};
    for (const AngleOutput form : forms) {
        for (const Axis axis : {kLat, kLon, kAny}) {
            for (const double angle : angles) {
                for (int decimals = 0; decimals <= 9; ++decimals) {
                    char text[kAngleTextMax + 20];
                    char* end = WriteAngle(text, text + sizeof text, angle, form, axis, decimals);
                    const std::string written(text, end);
                    double back = 0.0;
                    ASSERT_EQ(ReadAngle(written, AngleForm::kAny, axis, back), Refusal::kNone)
                        << written;
                    // The size in degrees of one unit of the last part written: a second, a minute
                    // or a degree.
                    const double unit = form == AngleOutput::kDmsHemisphere  ? 1.0 / 3600
                                        : form == AngleOutput::kDmHemisphere ? 1.0 / 60
                                                                             : 1.0;
                    // Half a unit of the last decimal is the most that rounding can lose: with 2
                    // decimals of seconds, 0.005/3600, about 1.4e-6 degrees. The added 1e-12
                    // allows for double arithmetic, which matters at 9 decimals of seconds, where
                    // half a unit is only about 1.4e-13.
                    EXPECT_LE(std::fabs(back - angle),
                              unit * 0.5 * std::pow(10.0, -decimals) + 1e-12)
                        << written;
                }
            }
        }
    }
}

// A pair without a comma is split where both sides read as angles, and more than one such place is
// a refusal, not a guess.
TEST(Pair, SplitsWhereOnlyOnePlaceReads) {
    struct Row {
        const char* text;
        Refusal refusal;
        const char* latitude;  // the plain forms of the two angles read
        const char* longitude;
    };
    // 40 26 46 79 58 56 can only be split three and three, as an angle has at most three numbers.
    // 40 26 30 20 splits after the first, second or third number, so it is ambiguous. Letters
    // settle the order when longitude comes first, and POINT has longitude first by its own rule,
    // so its refusal for x names the longitude.
    const Row rows[] = {
        {"40.446, -79.982", Refusal::kNone, "40.446", "-79.982"},
        {"40.446,-79.982", Refusal::kNone, "40.446", "-79.982"},
        {"40.446 -79.982", Refusal::kNone, "40.446", "-79.982"},
        {"40°26'46.3\"N 79°58'56.0\"W", Refusal::kNone, "40,26,46.3", "-79,-58,-56.0"},
        {"79°58'56.0\"W 40°26'46.3\"N", Refusal::kNone, "40,26,46.3", "-79,-58,-56.0"},
        {"N 40 26.767 W 079 58.933", Refusal::kNone, "40,26.767", "-79,-58.933"},
        {"40 26 46 79 58 56", Refusal::kNone, "40,26,46", "79,58,56"},
        {"  40.446N\xC2\xA0 79.982W ", Refusal::kNone, "40.446", "-79.982"},
        {"POINT (-79.98 40.44)", Refusal::kNone, "40.44", "-79.98"},
        {"point(-79.98 40.44)", Refusal::kNone, "40.44", "-79.98"},
        {"POINT (-79.98 40.44 300)", Refusal::kNotAWktPoint, "", ""},
        {"POINT EMPTY", Refusal::kNotAWktPoint, "", ""},
        {"POINT (-79.98)", Refusal::kNotAWktPoint, "", ""},
        {"POINT (x 40.44)", Refusal::kLongitudeNotNumber, "", ""},
        {"40 26 30 20", Refusal::kPairAmbiguous, "", ""},
        {"40.446", Refusal::kNotAPair, "", ""},
        {"", Refusal::kNotAPair, "", ""},
        {"40.446N, 79.982N", Refusal::kLongitudeNorthSouth, "", ""},
        {"40.446, -79°60'", Refusal::kLongitudeDmsSixty, "", ""},
        {"40.446, -79.982, 3", Refusal::kLongitudeLeftOver, "", ""},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18", Refusal::kNotAPair, "", ""},
    };
    for (const Row& row : rows) {
        float latitude = 0.0f;
        float longitude = 0.0f;
        ASSERT_EQ(ReadPair(row.text, latitude, longitude), row.refusal) << row.text;
        double exactLatitude = 0.0;
        double exactLongitude = 0.0;
        ASSERT_EQ(ReadPair(row.text, exactLatitude, exactLongitude), row.refusal) << row.text;
        // A refused row has no angles to compare.
        if (row.refusal != Refusal::kNone) {
            continue;
        }
        float plainLatitude = 0.0f;
        float plainLongitude = 0.0f;
        ASSERT_EQ(ReadAngle(row.latitude, PlainForm(row.latitude), kLat, plainLatitude),
                  Refusal::kNone);
        ASSERT_EQ(ReadAngle(row.longitude, PlainForm(row.longitude), kLon, plainLongitude),
                  Refusal::kNone);
        EXPECT_EQ(latitude, plainLatitude) << row.text;
        EXPECT_EQ(longitude, plainLongitude) << row.text;
        // The double readings are held against the single-precision plain ones, so they cannot be
        // equal in general: floats near 80 are 2^-17, about 7.6e-6, apart. The tolerance covers
        // that rounding.
        EXPECT_NEAR(exactLatitude, plainLatitude, 1e-5) << row.text;
        EXPECT_NEAR(exactLongitude, plainLongitude, 1e-5) << row.text;
    }
}

}  // namespace
}  // namespace projkit::point
