// projkit-cli --exact as a user runs it, and the exact mode's own reading and writing.
//
// Where the values come from: rows marked "manual" are the examples of GeoConvert's manual page
// (GeographicLib 2.1.2, `GeoConvert --help`), where it gives the result or writes one point in
// two forms; rows for other ellipsoids take the points of GeographicLib's example programs
// (example-TransverseMercator.cpp: Madrid on the International ellipsoid) or of this project's
// default-mode tests, projected with the library's TransverseMercatorProj -s on the defining
// values. Every row was also checked against the installed GeoConvert or TransverseMercatorProj.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch/exact_text.h"
#include "cli_case.h"
#include "point/rules.h"
#include "projkit/exact.h"
#include "run_cli.h"
#include "tests/core/range_writer_check.h"

namespace projkit::cli::testing {
namespace {

using batch::kExactSecondsDecimals;
using batch::WriteExactAngle;
using exact::EllipsoidDefinition;
using exact::Flattening;
using exact::kEllipsoidDefinitions;
using exact::ReadZoneHemisphere;
using exact::WriteZoneHemisphere;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// An angle text as the point service reads it, in double precision.
bool ReadAngleText(std::string_view text, bool dms, double& angle) {
    return point::ReadAngle(text, dms ? point::AngleForm::kDms : point::AngleForm::kDecimal,
                            point::Axis::kLatitude, angle) == point::Refusal::kNone;
}

INSTANTIATE_TEST_SUITE_P(
    ExactEstablished, CliCaseTest,
    ::testing::Values(
        // manual: its input examples write this point as "33.3 44.4" and as
        // "38n 444140.54 3684706.36"
        CliCase{"ManualBaghdadStandardZone",
                {"--exact", "--standard-zones", "-p", "2", "33.3", "44.4"},
                "",
                "38n 444140.54 3684706.36\n",
                kOk},
        // the same through a zone text: band S is northern, as in the default mode
        CliCase{"ManualBaghdadZoneText",
                {"--exact", "-z", "38S", "-p", "2", "33.3", "44.4"},
                "",
                "444140.54 3684706.36\n",
                kOk},
        CliCase{"ManualBaghdadInverse",
                {"--exact", "-i", "--standard-zones", "-p", "2", "38n", "444140.54", "3684706.36"},
                "",
                "33.30 44.40\n",
                kOk},
        // manual: "echo 38SMB4488 | GeoConvert => 33.33424 44.40363", the centre of the square
        CliCase{"ManualMgrsSquareCentre",
                {"--exact", "-i", "--mgrs", "-p", "5", "38SMB4488"},
                "",
                "33.33424 44.40363\n",
                kOk},
        // with -i, -p counts the decimals of the degrees, as elsewhere
        CliCase{"MgrsInversePrecisionIsOfDegrees",
                {"--exact", "-i", "--mgrs", "-p", "8", "38SMB4488"},
                "",
                "33.33423508 44.40362785\n",
                kOk},
        // manual: "E44d24 N33d20 | GeoConvert -m -p -3 => 38SMB4488" at 1 km; here at 1 m, read
        // as deg,min,sec
        CliCase{"ManualMgrsFromDegMinSec",
                {"--exact", "--mgrs", "-d", "33,20", "44,24"},
                "",
                MatchesRegex("38SMB44[0-9]{3}88[0-9]{3}\n"),
                kOk},
        // manual: "echo 79.9S 6.1E" in the standard UTM zone 32 is 32CMS4324728161
        CliCase{"ManualNearSouthernLimitMgrs",
                {"--exact", "--mgrs", "--", "-79.9", "6.1"},
                "",
                "32CMS4324728161\n",
                kOk},
        // manual: "echo -1 3 | GeoConvert -u => 31s 500000 9889470" and with -z 31n
        // "31n 500000 -110530": the zone's hemisphere, not the point's, gives the northing
        CliCase{"ManualSouthOfEquatorStandard",
                {"--exact", "--standard-zones", "-p", "0", "-1", "3"},
                "",
                "31s 500000 9889470\n",
                kOk},
        // A northern zone holds no point south of the equator (the series gave -110530).
        CliCase{"ManualSouthOfEquatorNorthernZone",
                {"--exact", "-z", "31N", "-p", "0", "-1", "3"},
                "",
                StartsWith("ERROR: latitude south of the equator in zone 31N"),
                kLineFailed},
        // the pole is the origin of UPS, 2000 km false easting and northing
        CliCase{"NorthPoleIsUpsOrigin",
                {"--exact", "--standard-zones", "90", "0"},
                "",
                "n 2000000 2000000\n",
                kOk},
        CliCase{"UpsSouthBeyond80",
                {"--exact", "--standard-zones", "-p", "1", "--", "-85", "10"},
                "",
                "s 2096454.2 2547018.7\n",
                kOk},
        // zone 32 widened over Norway, and Svalbard's zone 33 in band X, where the default
        // mode's zone finder (used without --standard-zones) keeps 32X
        CliCase{"NorwayException",
                {"--exact", "--standard-zones", "-p", "1", "60", "5"},
                "",
                "32n 276979.9 6658157.2\n",
                kOk},
        CliCase{"SvalbardException",
                {"--exact", "--standard-zones", "-p", "1", "72", "10"},
                "",
                "33n 327724.9 7996086.9\n",
                kOk},
        CliCase{"OwnZoneWithoutStandardZonesKeeps32X",
                {"--exact", "-p", "1", "72", "10"},
                "",
                "32X 534489.0 7989218.8\n",
                kOk},
        // convergence with 5 and scale with 7 more decimals than the metres, as
        // "GeoConvert -c -p 3" writes them for this point: 0.64282637 0.9996896989
        CliCase{"ConvergenceAndScale",
                {"--exact", "-z", "18T", "--convergence", "-p", "3", "40", "-74"},
                "",
                "585360.462 4428236.065 0.64282637 0.9996896989\n",
                kOk},
        CliCase{"ConvergenceAfterMgrs",
                {"--exact", "--mgrs", "--convergence", "-p", "3", "40", "-74"},
                "",
                "18TWK8536046128236064 0.64282637 0.9996896989\n",
                kOk},
        // angles in double precision: the default mode gives 501138.323 3775844.761 here
        CliCase{"AnglesAreDoublePrecision",
                {"--exact", "-z", "18S", "-p", "3", "34.123456789", "-74.987654321"},
                "",
                "501138.445 3775844.828\n",
                kOk},
        // example-TransverseMercator.cpp's Madrid on the International ellipsoid, zone 30
        CliCase{"InternationalMadrid",
                {"--exact", "-e", "4", "-z", "30T", "-p", "6", "40.4", "-3.7"},
                "",
                "440595.387219 4472467.209910\n",
                kOk},
        // Clarke 1866 is defined by a and b, not by 1/f
        CliCase{"Clarke1866ByAxes",
                {"--exact", "-e", "2", "-z", "18S", "-p", "6", "34", "-74"},
                "",
                "592351.683117 3762412.219182\n",
                kOk},
        // both sphere rows are the same sphere in the exact mode (the default mode runs the
        // ellipsoid series for index 7)
        CliCase{"SphereRow0",
                {"--exact", "-e", "0", "-z", "18S", "-p", "6", "34", "-74"},
                "",
                "592098.224105 3777455.677942\n",
                kOk},
        CliCase{"SphereRow7",
                {"--exact", "-e", "7", "-z", "18S", "-p", "6", "34", "-74"},
                "",
                "592098.224105 3777455.677942\n",
                kOk},
        // the default mode gives -180.592331 here: the exact mode's longitudes are in -180..180
        CliCase{"InverseWrapsLongitude",
                {"--exact", "-i", "-z", "1N", "-p", "6", "100000", "0"},
                "",
                "0.000000 179.407673\n",
                kOk},
        CliCase{"InverseZoneFirstAndDegMinSec",
                {"--exact", "-i", "-d", "-p", "3"},
                "18T 585360.461842771 4428236.064633090\n",
                "40,0,0.000 -74,-0,-0.000\n",
                kOk},
        // 15 significant digits without -p
        CliCase{"OwnZoneFifteenDigits",
                {"--exact", "40", "-74"},
                "",
                "18T 585360.461842771 4428236.06463309\n",
                kOk}),
    CaseName);

// Combinations of options that make no sense are usage errors, before any input is read.
INSTANTIATE_TEST_SUITE_P(
    ExactUsage, CliCaseTest,
    ::testing::Values(
        CliCase{"StandardZonesNeedTheExactEngine",
                {"--legacy", "--standard-zones", "40", "-74"},
                "",
                "",
                kUsage},
        CliCase{"MgrsOnClarke1866InTheWindowsEngine",
                {"--legacy", "--mgrs", "-e", "2", "40", "-74"},
                "",
                "",
                kUsage},
        CliCase{"ConvergenceNeedsTheExactEngine",
                {"--legacy", "--convergence", "40", "-74"},
                "",
                "",
                kUsage},
        CliCase{"ExactAndLegacyContradict", {"--exact", "--legacy", "40", "-74"}, "", "", kUsage},
        CliCase{"LegacyTakesNoValue", {"--legacy=yes", "40", "-74"}, "", "", kUsage},
        // --find-zone writes a zone alone.
        CliCase{"FindZoneTakesNoMgrs", {"--find-zone", "--mgrs", "40", "-74"}, "", "", kUsage},
        CliCase{"FindZoneTakesNoStandardZones",
                {"--find-zone", "--standard-zones", "40", "-74"},
                "",
                "",
                kUsage},
        CliCase{"FindZoneTakesNoConvergence",
                {"--find-zone", "--convergence", "40", "-74"},
                "",
                "",
                kUsage},
        CliCase{"StandardZonesWithZone",
                {"--exact", "--standard-zones", "-z", "18T", "40", "-74"},
                "",
                "",
                kUsage},
        CliCase{"MgrsWithZone", {"--exact", "--mgrs", "-z", "18T", "40", "-74"}, "", "", kUsage},
        CliCase{"MgrsOnClarke1866", {"--exact", "--mgrs", "-e", "2", "40", "-74"}, "", "", kUsage},
        CliCase{"StandardZonesOnSphere",
                {"--exact", "--standard-zones", "-e", "0", "40", "-74"},
                "",
                "",
                kUsage},
        CliCase{"MgrsFinerThanMicrometre",
                {"--exact", "--mgrs", "-p", "7", "40", "-74"},
                "",
                "",
                kUsage},
        CliCase{"ConvergenceWithInverse",
                {"--exact", "--convergence", "-i", "-z", "18T", "585360", "4428236"},
                "",
                "",
                kUsage},
        CliCase{"MgrsInverseTakesOneValue",
                {"--exact", "-i", "--mgrs", "18T", "585360", "4428236"},
                "",
                "",
                kUsage},
        CliCase{"ExactTakesNoValue", {"--exact=yes", "40", "-74"}, "", "", kUsage},
        CliCase{"HelpNamesTheExactMode", {"--help"}, "", HasSubstr("--standard-zones"), kOk},
        CliCase{"HelpNamesTheWindowsEngine", {"--help"}, "", HasSubstr("--legacy"), kOk}),
    CaseName);

// The exact engine is the default: the same lines as with --exact, and the options that once
// needed --exact work without it. The window's numbers are one word away, --legacy.
INSTANTIATE_TEST_SUITE_P(
    ExactByDefault, CliCaseTest,
    ::testing::Values(
        CliCase{"ForwardIsExact", {"-z", "18S", "34", "-75"}, "", "500000 3762155.97759519\n", kOk},
        CliCase{"LegacyGivesTheWindowsNumbers",
                {"--legacy", "-z", "18S", "34", "-75"},
                "",
                "500000 3762156.10308719\n",
                kOk},
        CliCase{"InverseIsExact",
                {"-i"},
                "18T 585360.4 4428236.1\n",
                "40.0000003248509 -74.0000007197375\n",
                kOk},
        CliCase{"ExactStaysAccepted",
                {"--exact", "-z", "18S", "34", "-75"},
                "",
                "500000 3762155.97759519\n",
                kOk},
        CliCase{"StandardZonesWithoutExact",
                {"--standard-zones", "-p", "1", "60", "5"},
                "",
                "32n 276979.9 6658157.2\n",
                kOk},
        CliCase{"ConvergenceWithoutExact",
                {"--convergence", "-z", "18T", "-p", "3", "40", "-74"},
                "",
                "585360.462 4428236.065 0.64282637 0.9996896989\n",
                kOk},
        CliCase{"MgrsWithoutExactIsTheStandardZones",
                {"--mgrs", "--", "-85", "10"},
                "",
                "BAT9645447018\n",
                kOk},
        // The window's engine has no polar references.
        CliCase{"MgrsPolarNeedsTheExactEngine",
                {"--legacy", "--mgrs", "--", "-85", "10"},
                "",
                StartsWith("ERROR: "),
                kLineFailed},
        // The zone's edges are compared with the angle as read: 17.9999999999 east is zone 33
        // (the zone the forward line converts in), where its single-precision value, 18, is 34.
        CliCase{
            "FindZoneInDoublePrecision", {"--find-zone", "0", "17.9999999999"}, "", "33N\n", kOk},
        CliCase{"FindZoneAsTheForwardLineFindsIt",
                {"-p", "0", "0", "17.9999999999"},
                "",
                StartsWith("33N "),
                kOk},
        CliCase{"FindZoneOfTheWindowsEngine",
                {"--legacy", "--find-zone", "0", "17.9999999999"},
                "",
                "34N\n",
                kOk},
        CliCase{"FindZoneWithExact", {"--exact", "--find-zone", "60", "5"}, "", "32V\n", kOk},
        CliCase{"FindZoneRefusesWhatTheFinderCannotPlace",
                {"--find-zone", "84.5", "0"},
                "",
                StartsWith("ERROR: latitude outside -80..84"),
                kLineFailed}),
    CaseName);

// Why a combination with --legacy is refused, in the words of the usage error.
TEST(LegacyUsage, SaysWhatTheWindowsEngineLacks) {
    const CliRun convergence = RunCli({"--legacy", "--convergence", "40", "-74"});
    EXPECT_EQ(convergence.status, kUsage);
    EXPECT_THAT(convergence.err, HasSubstr("no convergence or scale"));
    const CliRun both = RunCli({"--legacy", "--exact", "40", "-74"});
    EXPECT_EQ(both.status, kUsage);
    EXPECT_THAT(both.err, HasSubstr("--exact and --legacy"));
}

// Lines the exact mode refuses: the error is on the line's output line and the run goes on.
INSTANTIATE_TEST_SUITE_P(
    ExactBadLines, CliCaseTest,
    ::testing::Values(
        CliCase{"BadLineInTheMiddleKeepsLinesAligned",
                {"--exact", "-z", "18S", "-p", "3"},
                "34 -75\nabc -75\n34 -74\n",
                "500000.000 3762155.978\nERROR: latitude is not a number: \"abc\"\n"
                "592349.603 3762606.660\n",
                kLineFailed},
        CliCase{"LatitudeBeyondPole",
                {"--exact", "-z", "18S"},
                "90.5 -75\n",
                "ERROR: latitude outside -90..90: \"90.5\"\n",
                kLineFailed},
        CliCase{"OwnZoneBeyondZoneFinder",
                {"--exact"},
                "84.0000001 0\n",
                StartsWith("ERROR: latitude outside -80..84"),
                kLineFailed},
        CliCase{"LongitudeOutOfRange",
                {"--exact", "--standard-zones"},
                "0 180.5\n",
                "ERROR: longitude outside -180..180: \"180.5\"\n",
                kLineFailed},
        // no transverse Mercator coordinates exist there; never written as a number
        // The series is good to 5 nm within 35 degrees of the central meridian and diverges
        // towards 90 (an easting of 2.5e14 m at 92 degrees); a UTM zone holds eastings of
        // 0..1000 km only, which ends every point well before: no result beyond, either way.
        CliCase{"BeyondTheZonesEastings",
                {"--exact", "-z", "31N", "-p", "3"},
                "0 7.4\n0 38\n0 93\n10 -32.5\n",
                "990095.042 0.000\n"
                "ERROR: point too far from zone 31N's central meridian 3°E: its UTM X would lie "
                "outside 0..1000000 m: \"38\"\n"
                "ERROR: point too far from zone 31N's central meridian 3°E: its UTM X would lie "
                "outside 0..1000000 m: \"93\"\n"
                "ERROR: point too far from zone 31N's central meridian 3°E: its UTM X would lie "
                "outside 0..1000000 m: \"-32.5\"\n",
                kLineFailed},
        CliCase{"InverseBeyondTheZonesEastings",
                {"--exact", "-i", "-z", "31N", "-p", "3"},
                "1000000 0\n4664000 0\n1e300 0\n",
                "0.000 7.489\n"
                "ERROR: UTM X outside 0..1000000 m, the eastings of a UTM zone: \"4664000\"\n"
                "ERROR: UTM X outside 0..1000000 m, the eastings of a UTM zone: \"1e300\"\n",
                kLineFailed},
        CliCase{"DegMinSecPartsStrict",
                {"--exact", "-d", "-z", "18S"},
                "34,,30 -75\n34,12,33.55,99 -75\n34x,12 -75\n",
                "ERROR: latitude is not a deg,min,sec angle: \"34,,30\"\n"
                "ERROR: latitude is not a deg,min,sec angle: \"34,12,33.55,99\"\n"
                "ERROR: latitude is not a deg,min,sec angle: \"34x,12\"\n",
                kLineFailed},
        // "18S" would be band S (north) in a zone text but the southern hemisphere to
        // GeoConvert: refused rather than read either way
        CliCase{"UpperCaseHemisphereRefused",
                {"--exact", "-i", "--standard-zones"},
                "18S 585360.4 4428236.1\n18n 585360.4 4428236.1\n",
                "ERROR: not a zone and hemisphere such as 18n, 01s or n: \"18S\"\n"
                "40.0000003248509 -74.0000007197375\n",
                kLineFailed},
        CliCase{"EastingOutsideTheZone",
                {"--exact", "-i", "--standard-zones"},
                "18n 1585360.4 4428236.1\n",
                StartsWith("ERROR: Easting 1585.36km not in UTM range"),
                kLineFailed},
        CliCase{"GridZoneAloneIsNoPoint",
                {"--exact", "-i", "--mgrs"},
                "18T\n",
                "ERROR: an MGRS grid zone alone names no point: \"18T\"\n",
                kLineFailed},
        // GeographicLib's reasons repeat what they refuse: escaped and cut short like the text
        CliCase{"MgrsReasonWithAControlByteIsEscaped",
                {"--exact", "-i", "--mgrs"},
                "18T\x01K\n",
                "ERROR: Column letter \\x01 not in zone 18 set STUVWXYZ: \"18T\\x01K\"\n",
                kLineFailed},
        CliCase{"LongMgrsReasonIsCut",
                {"--exact", "-i", "--mgrs"},
                "18TWK12" + std::string(1000000, 'x') + "\n",
                "ERROR: Encountered a non-digit in 12" + std::string(91, 'x') + "...: \"18TWK12" +
                    std::string(53, 'x') + "...\"\n",
                kLineFailed},
        CliCase{"NotMgrs",
                {"--exact", "-i", "--mgrs"},
                "INVALID\n18TZZ1234\n18T WK 8536 028236\n",
                MatchesRegex("ERROR: not an MGRS reference: \"INVALID\"\n"
                             "ERROR: [^\n]+: \"18TZZ1234\"\n"
                             "ERROR: not an MGRS reference: a blank among its digits splits them "
                             "unevenly: \"18T WK 8536 028236\"\n"),
                kLineFailed}),
    CaseName);

// The defining values give the derived figures their bodies publish: a typing error in the
// table would show here.
TEST(EllipsoidDefinitions, DeriveThePublishedFigures) {
    struct Row {
        SpheroidIndex index;
        double publishedB;  // metres
        double tolerance;   // metres, the last published digit
    };
    const Row rows[] = {
        {1, 6356256.909, 0.001},    // Ordnance Survey's b of Airy 1830
        {3, 6356514.8696, 0.0001},  // b of Clarke 1880 (RGS) as commonly published
        {4, 6356911.9461, 0.0001},  // b of International 1924 as commonly published
        {5, 6356750.52, 0.01},      // b of WGS 72 as commonly published
        {6, 6356752.3142, 0.0001},  // NIMA TR8350.2's b of WGS 84
        {2, 6356583.8, 0.0},        // Clarke 1866: b is the defining value itself
        {0, 6367444.5, 0.0},        // the sphere
        {7, 6367444.5, 0.0},
    };
    for (const Row& row : rows) {
        const EllipsoidDefinition& d = kEllipsoidDefinitions[row.index];
        EXPECT_STREQ(d.name, kSpheroidNames[row.index]);
        const double b = d.semiMajorMetres * (1.0 - Flattening(d));
        EXPECT_NEAR(b, row.publishedB, row.tolerance + 1e-9) << d.name;
    }
    // Clarke 1866 as EPSG also writes it: 1/f = 294.9786982138982
    EXPECT_NEAR(1.0 / Flattening(kEllipsoidDefinitions[2]), 294.9786982138982, 1e-9);
}

// Legal and illegal zone-and-hemisphere texts of --standard-zones.
TEST(ZoneHemisphere, ReadsWhatGeoConvertWrites) {
    struct Legal {
        const char* text;
        int zone;
        bool north;
    };
    for (const Legal& row : {Legal{"18n", 18, true}, Legal{"01s", 1, false}, Legal{"1s", 1, false},
                             Legal{"60n", 60, true}, Legal{"n", 0, true}, Legal{"s", 0, false}}) {
        int zone = -1;
        bool north = false;
        ASSERT_TRUE(ReadZoneHemisphere(row.text, zone, north)) << row.text;
        EXPECT_EQ(zone, row.zone) << row.text;
        EXPECT_EQ(north, row.north) << row.text;
        char written[4];
        const char* end = WriteZoneHemisphere(written, zone, north);
        int again = -1;
        bool northAgain = false;
        EXPECT_TRUE(
            ReadZoneHemisphere(std::string_view(written, end - written), again, northAgain));
        EXPECT_EQ(again, zone);
    }
    for (const char* text : {"", "0n", "00n", "61n", "001n", "18S", "18N", "18", "18T", "north",
                             "+3n", " 18n", "1 n"}) {
        int zone = 0;
        bool north = false;
        EXPECT_FALSE(ReadZoneHemisphere(text, zone, north)) << '"' << text << '"';
    }
    char written[4];
    EXPECT_EQ(std::string_view(written, WriteZoneHemisphere(written, 1, false) - written), "01s");
    EXPECT_EQ(std::string_view(written, WriteZoneHemisphere(written, 0, true) - written), "n");
}

// Angles in double precision, read and written.
TEST(ExactAngles, DegMinSecReadInDoublePrecision) {
    double angle = 0.0;
    ASSERT_TRUE(ReadAngleText("34,12,33.55", true, angle));
    EXPECT_EQ(angle, 34.0 + 12.0 / 60.0 + 33.55 / 3600.0);
    ASSERT_TRUE(ReadAngleText(" -34 , -12 , -33.55 ", true, angle));
    EXPECT_EQ(angle, -34.0 - 12.0 / 60.0 - 33.55 / 3600.0);
    ASSERT_TRUE(ReadAngleText("34,30", true, angle));
    EXPECT_EQ(angle, 34.5);
    ASSERT_TRUE(ReadAngleText("34.123456789", false, angle));
    EXPECT_EQ(angle, 34.123456789);  // the double nearest, not the float
    for (const char* text : {"", "34,,30", "34,12,33.55,1", "34x", "0x10", "inf", ",34"}) {
        EXPECT_FALSE(ReadAngleText(text, true, angle)) << text;
    }
}

TEST(ExactAngles, WrittenAsTheModeSays) {
    struct Row {
        const char* name;
        double angle;
        bool dms;
        int precision;
        const char* text;
    };
    const Row rows[] = {
        {"FifteenDigits", 40.00000032485092, false, -1, "40.0000003248509"},
        {"Fixed", -74.00000071973751, false, 9, "-74.000000720"},
        {"NegativeZeroIsZero", -0.0, false, -1, "0"},
        {"SecondsNineDecimals", 34.209319444444445, true, -1, "34,12,33.550000000"},
        {"EveryPartSigned", -0.5, true, 3, "-0,-30,-0.000"},
        // rounding the seconds up to 60 carries into the minutes and the degrees
        {"CarriedIntoMinutes", 34.0 + 11.0 / 60.0 + 59.9996 / 3600.0, true, 3, "34,12,0.000"},
        {"CarriedIntoDegrees", 34.99999999999, true, 3, "35,0,0.000"},
        {"NegativeCarried", -34.99999999999, true, 3, "-35,-0,-0.000"},
    };
    for (const Row& row : rows) {
        char text[128];
        const char* end =
            WriteExactAngle(text, text + sizeof text, row.angle, row.dms, row.precision);
        EXPECT_EQ(std::string_view(text, end - text), row.text) << row.name;
        if (row.dms) {
            // What is written reads back to the angle, within the last decimal written.
            double back = 0.0;
            ASSERT_TRUE(ReadAngleText(std::string_view(text, end - text), true, back));
            const int decimals = row.precision < 0 ? kExactSecondsDecimals : row.precision;
            EXPECT_NEAR(back, row.angle + 0.0, 0.5 * std::pow(10.0, -decimals) / 3600.0 + 1e-15)
                << row.name;
        }
    }
}

// The deg,min,sec writer, in a range too small for its text, stops at the range's end.
TEST(WriteExactAngleTest, NeverBeyondTheRange) {
    projkit::testing_support::ExpectWritesWithinRange(
        "exact_dms", "-34,-12,-33.550", [](char* first, char* last) {
            return WriteExactAngle(first, last, -(34 + 12 / 60.0 + 33.55 / 3600), true, 3);
        });
}

}  // namespace
}  // namespace projkit::cli::testing
