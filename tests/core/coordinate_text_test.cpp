/*
 * Checks the conversion between single-precision angles and their decimal or
 * degrees,minutes,seconds texts, down to the last bit and the last character. Two tables of rows
 * drive parameterized tests, one from text to angle and one from angle to text, and separate tests
 * add failed readings, reading back, narrow ranges and carrying. The expected values follow from
 * the order of the additions and from where single precision is used, so a mathematically equal
 * formula can still fail them. The tests share no changing state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/core/range_writer_check.h"
#include "text/coordinate_text.h"

namespace projkit {
namespace {

// The format is a plain int, so a row can pass a value that is neither named constant; 5 reads as
// decimal.
struct ReadRow {
    const char* name;
    int format;
    const char* text;
    double angle;  // the exact single-precision result
};

// The rows run as the suite Texts/ReadAngle. The plain TEST(ReadAngle, ...) further down is a
// suite of its own and does not use this fixture.
class ReadAngle : public testing::TestWithParam<ReadRow> {};

TEST_P(ReadAngle, Exactly) {
    const ReadRow& row = GetParam();
    float angle = 0;
    ASSERT_TRUE(ParseAngle(row.format, row.text, angle));
    // Widening a float to double is exact, so this equality tells neighbouring floats apart.
    EXPECT_EQ(static_cast<double>(angle), row.angle);
}

// A number ends where its text stops being one, so -75.5xyz gives -75.5 and, as decimal, 34,12
// gives 34. In DmsMinusOnDegreesOnly the sum is -34 + 0.2 + 0.00833 = -33.79167, not -34.20833.
// The row names become test names, so they must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadAngle,
    testing::Values(
        ReadRow{"DecimalPlain", kAngleDecimal, "34.0", 34.0},
        ReadRow{"DecimalBlanksAndTail", kAngleDecimal, " -75.5xyz", -75.5},
        ReadRow{"DecimalExponent", kAngleDecimal, "1e1", 10.0},
        ReadRow{"AnyNonZeroFormatIsDecimal", 5, "34,12", 34.0},
        ReadRow{"Dms", kAngleDms, "34,12,33.55", 34.209320068359375},
        ReadRow{"DmsNegativeOnEveryField", kAngleDms, "-34,-12,-33.55", -34.209320068359375},
        ReadRow{"DmsHalfMinute", kAngleDms, "34,12,30", 34.208335876464844},
        // each field keeps its own sign and the three are simply added
        ReadRow{"DmsMinusOnDegreesOnly", kAngleDms, "-34,12,30", -33.791664123535156},
        ReadRow{"DmsMinusOnMinutesOnly", kAngleDms, "0,-30,0", -0.5},
        ReadRow{"DmsBlanksAfterCommas", kAngleDms, "34, 12, 33.55", 34.209320068359375},
        ReadRow{"DmsFourthFieldIgnored", kAngleDms, "34,12,33.55,99", 34.209320068359375},
        // rounding to single precision after each addition; once at the end gives 34.2093315
        ReadRow{"DmsRoundsAfterEachAddition", kAngleDms, "34,12,33.6", 34.209335327148438},
        // products in double: single-precision products give -27.93458366394043
        ReadRow{"DmsProductsInDouble", kAngleDms, "-27,-56,-4.5", -27.934581756591797},
        // the single-precision 1/60: an exact 1/60 gives -2.6333332061767578
        ReadRow{"DmsSinglePrecisionSixtieth", kAngleDms, "-2,-37,-60.0", -2.6333334445953369},
        // missing fields count as 0
        ReadRow{"DmsDegreesAndMinutes", kAngleDms, "34,12", 34.200000762939453},
        ReadRow{"DmsDegreesOnly", kAngleDms, "34.5", 34.5},
        ReadRow{"DmsBlankMinutes", kAngleDms, "34,,30", 34.008335113525391},
        ReadRow{"DmsTrailingComma", kAngleDms, "34,12,", 34.200000762939453}),
    [](const testing::TestParamInfo<ReadRow>& info) { return info.param.name; });

// Degrees may not be missing: ,12,30 fails although 34,,30 reads. A later field may be blank or
// absent, but one with letters in it, such as 34,x,30, fails the whole text.
TEST(ReadAngle, TextsWithoutAnAngleFailAndGiveNaN) {
    const struct {
        int format;
        const char* text;
    } rows[] = {
        {kAngleDecimal, ""},   {kAngleDecimal, "abc"}, {kAngleDecimal, "  ,5"},  {kAngleDms, ""},
        {kAngleDms, ",12,30"}, {kAngleDms, "34,x,30"}, {kAngleDms, "34,12,abc"}, {kAngleDms, "   "},
    };
    for (const auto& row : rows) {
        // Starts as an ordinary number, so the NaN found afterwards must have been stored by the
        // failed call.
        float angle = 12.0f;
        EXPECT_FALSE(ParseAngle(row.format, row.text, angle)) << row.text;
        // NaN is not equal even to itself, so it needs isnan and not a comparison.
        EXPECT_TRUE(std::isnan(angle)) << row.text;
    }
}

TEST(ParseCoordinate, SaysWhichTextFailed) {
    float latitude = 0;
    float longitude = 0;
    CoordinateReading r = ParseCoordinate(kAngleDecimal, "40", "-74", latitude, longitude);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(latitude, 40.0f);
    EXPECT_EQ(longitude, -74.0f);
    // The two texts are judged apart: a bad latitude does not keep the longitude from being read,
    // and ok() needs both.
    r = ParseCoordinate(kAngleDecimal, "north", "-74", latitude, longitude);
    EXPECT_FALSE(r.latitude);
    EXPECT_TRUE(r.longitude);
    EXPECT_FALSE(r.ok());
    r = ParseCoordinate(kAngleDms, "34,12,33.55", ",5", latitude, longitude);
    EXPECT_TRUE(r.latitude);
    EXPECT_FALSE(r.longitude);
    // The latitude is still delivered when the longitude fails.
    EXPECT_EQ(static_cast<double>(latitude), 34.209320068359375);
}

// One angle with its text in both formats; the angle is a float because the texts depend on the
// exact single-precision value.
struct WriteRow {
    const char* name;
    float angle;
    const char* dms;
    const char* decimal;
};

class WriteAngle : public testing::TestWithParam<WriteRow> {};

TEST_P(WriteAngle, BothFormats) {
    const WriteRow& row = GetParam();
    EXPECT_EQ(FormatCoordinate(kAngleDms, row.angle), row.dms);
    EXPECT_EQ(FormatCoordinate(kAngleDecimal, row.angle), row.decimal);
}

const float kInf = std::numeric_limits<float>::infinity();

// Decimal texts have six significant digits, so 34.20932 becomes 34.2093. In SixtySeconds the
// minutes are 11.99982, cut to 11, and the remaining 59.989 seconds round to 60.0 when written.
// For -180.592331 the parts are -180, -35 and -32.4, each with its minus, which is what the reader
// needs to add them up again.
INSTANTIATE_TEST_SUITE_P(
    Angles, WriteAngle,
    testing::Values(
        // the single-precision 1/60 leaves a tiny negative remainder where the seconds are 0
        WriteRow{"WholeMinutes", 34.20000076293945f, "34,12,0.0", "34.2"},
        WriteRow{"WholeMinutesNegative", -34.20000076293945f, "-34,-12,-0.0", "-34.2"},
        WriteRow{"HalfDegreeNegative", -75.5f, "-75,-30,0.0", "-75.5"},
        WriteRow{"Seconds", 34.209320068359375f, "34,12,33.6", "34.2093"},
        // the seconds are not carried into the minutes
        WriteRow{"SixtySeconds", 34.19999694824219f, "34,11,60.0", "34.2"},
        WriteRow{"HalfDegree", 0.5f, "0,30,-0.0", "0.5"},
        // the degrees have no sign at 0, so the minus stands on the minutes
        WriteRow{"NegativeBelowOneDegree", -0.5f, "0,-30,0.0", "-0.5"},
        WriteRow{"Whole", 40.0f, "40,0,0.0", "40"},
        WriteRow{"EveryPartKeepsItsSign", -180.592331f, "-180,-35,-32.4", "-180.592"},
        WriteRow{"SmallUsesExponent", 0.00001f, "0,0,0.0", "1e-05"},
        // no int conversion for what does not fit an int
        WriteRow{"Infinite", kInf, "inf", "inf"},
        WriteRow{"NegativeInfinite", -kInf, "-inf", "-inf"},
        WriteRow{"BeyondTheIntRange", 1e10f, "1e+10", "1e+10"},
        WriteRow{"NegativeBeyondTheIntRange", -3e9f, "-3e+09", "-3e+09"}),
    [](const testing::TestParamInfo<WriteRow>& info) { return info.param.name; });

TEST(WriteAngle, NotANumberIsWrittenAsSuch) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(FormatCoordinate(kAngleDms, nan), "nan");
    EXPECT_EQ(FormatCoordinate(kAngleDecimal, nan), "nan");
}

// One decimal of the seconds does not keep the whole float: 33.552 is written as 33.6, so the
// angle comes back about 0.000015 degrees larger. -0.5 survives exactly, because 0,-30,0.0 has its
// minus on the minutes.
TEST(WriteAngle, WrittenTextsReadBack) {
    float angle = 0;
    ASSERT_TRUE(ParseAngle(kAngleDms, FormatCoordinate(kAngleDms, 34.209320068359375f), angle));
    EXPECT_EQ(static_cast<double>(angle), 34.20933532714844);
    ASSERT_TRUE(ParseAngle(kAngleDms, FormatCoordinate(kAngleDms, -0.5f), angle));
    EXPECT_EQ(angle, -0.5f);
}

// The last argument sets the decimals of the seconds; the same angle gives 33.6 with one decimal
// and 33.5522 with four.
TEST(WriteAngle, MoreDecimalsOfTheSeconds) {
    char buffer[kCoordinateTextMax + 20];
    char* end =
        FormatCoordinateTo(buffer, buffer + sizeof buffer, kAngleDms, 34.209320068359375f, 4);
    EXPECT_EQ(std::string(buffer, end), "34,12,33.5522");
}

// A range too small for the text (the caller's fault) cuts the text at its end; nothing is
// written beyond it, at any optimisation (the commas once were).
TEST(WriteAngle, NeverBeyondTheRange) {
    struct Row {
        const char* name;
        int format;
        float angle;
        int secondsDecimals;
        const char* text;
    };
    // The rows cover both formats, a long seconds field and an angle that is not finite, which is
    // written as a word even in the degrees,minutes,seconds format.
    for (const Row& row : {
             Row{"decimal", kAngleDecimal, -75.5f, 1, "-75.5"},
             Row{"dms", kAngleDms, -34.209320068359375f, 1, "-34,-12,-33.6"},
             Row{"dms_many_decimals", kAngleDms, 34.209320068359375f, 6, "34,12,33.552209"},
             Row{"dms_not_finite", kAngleDms, -std::numeric_limits<float>::infinity(), 1, "-inf"},
         }) {
        // The lambda fixes the format, angle and decimals and leaves just the range open, so the
        // check can choose where the range ends.
        testing_support::ExpectWritesWithinRange(row.name, row.text, [&](char* first, char* last) {
            return FormatCoordinateTo(first, last, row.format, row.angle, row.secondsDecimals);
        });
    }
}

// The carried writer: seconds that round to 60 add a minute, 60 minutes a degree, on either
// side of zero; the window's writer keeps its uncarried text.
TEST(WriteAngle, CarriedSecondsAndMinutes) {
    struct Row {
        float angle;
        int secondsDecimals;
        const char* window;
        const char* carried;
    };
    // For 10.999999 the seconds are about 59.997, which at no decimals is 60; that makes 60
    // minutes and then 11 degrees. A part emptied by the carry is written without a minus, as in
    // -34,-12,0.0. The last row needs no carry, so both writers must agree on it.
    for (const Row& row : {
             Row{34.199997f, 1, "34,11,60.0", "34,12,0.0"},
             Row{-34.199997f, 1, "-34,-11,-60.0", "-34,-12,0.0"},
             Row{10.999999f, 0, "10,59,60", "11,0,0"},
             Row{-0.99999994f, 2, "0,-59,-60.00", "-1,0,0.00"},
             Row{34.209320068359375f, 1, "34,12,33.6", "34,12,33.6"},
         }) {
        char buffer[kCoordinateTextMax + 20];
        char* end = FormatCoordinateTo(buffer, buffer + sizeof buffer, kAngleDms, row.angle,
                                       row.secondsDecimals);
        EXPECT_EQ(std::string(buffer, end), row.window);
        end = FormatCarriedCoordinateTo(buffer, buffer + sizeof buffer, kAngleDms, row.angle,
                                        row.secondsDecimals);
        EXPECT_EQ(std::string(buffer, end), row.carried);
        float read = 0.0f;
        ASSERT_TRUE(ParseAngle(kAngleDms, std::string(buffer, end), read)) << row.carried;
        // 1e-4 degrees is 0.36 seconds, well above the 0.05 that one decimal can lose. A new row
        // with no decimals may lose up to 0.5 seconds and go past this limit.
        EXPECT_NEAR(read, row.angle, 1e-4) << row.carried;
    }
    // Decimal text has nothing to carry and comes out in its usual form.
    char buffer[kCoordinateTextMax];
    char* end = FormatCarriedCoordinateTo(buffer, buffer + sizeof buffer, kAngleDecimal, 34.5f);
    EXPECT_EQ(std::string(buffer, end), "34.5");
}

}  // namespace
}  // namespace projkit
