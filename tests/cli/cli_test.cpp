// projkit-cli as a user runs it: the built program, started with an argument vector, its
// standard input, output and exit status. Expected numbers are the engine's established values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_case.h"
#include "resources/project_version.h"
#include "run_cli.h"

namespace projkit::cli::testing {
namespace {

using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Matcher;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// Runs once for each row of the suites instantiated above. A row's plain string becomes an
// equality matcher, so it must equal the whole output down to the last newline, while StartsWith,
// MatchesRegex and the like loosen that. The row's name becomes part of the test's name through
// CaseName, so it must be unique within its suite and hold just letters, digits or underscores, or
// GoogleTest rejects it.
TEST_P(CliCaseTest, WritesExpectedOutputAndStatus) {
    const CliCase& c = GetParam();
    // Rows that give their point as arguments leave the input empty; batch rows do the reverse. An
    // argument with a blank in it, such as "WGS 84", is one element of the vector and needs no
    // shell quoting.
    const CliRun run = RunCli(c.args, c.input);
    // EXPECT rather than ASSERT, so a failing row shows both its output and its status in one run.
    // Standard error is added to the message because the matcher sees standard output alone, and a
    // usage error leaves that empty.
    EXPECT_THAT(run.out, c.out) << "stderr: " << run.err;
    // The status covers the run as a whole: one refused line makes it kLineFailed even if its
    // neighbours were converted. In BadLineInTheMiddleKeepsLinesAligned the first and third lines
    // give numbers, the second an error, and 1 is expected.
    EXPECT_EQ(run.status, c.status) << "stderr: " << run.err;
}

// One point from the command line: the examples of the README and the engine's known values.
INSTANTIATE_TEST_SUITE_P(
    SinglePoint, CliCaseTest,
    ::testing::Values(
        CliCase{"ReadmeForward",
                {"--legacy", "-e", "WGS 84", "-z", "18S", "34", "-75"},
                "",
                "500000 3762156.10308719\n",
                kOk},
        CliCase{"ReadmeFindZone", {"--legacy", "--find-zone", "60", "5"}, "", "32V\n", kOk},
        CliCase{"InverseZoneBeforeValues",
                {"--legacy", "-i", "18T", "585360.4", "4428236.1"},
                "",
                "40 -74\n",
                kOk},
        CliCase{"SpheroidByIndexAndAnyCase",
                {"--legacy", "--spheroid=clarke 1866", "-z", "18S", "-p", "3", "34", "-74"},
                "",
                "592351.683 3762412.249\n",
                kOk},
        CliCase{"SphereClosedFormulas",
                {"--legacy", "-e", "0", "-z18S", "-p3", "34", "-74"},
                "",
                "592098.224 3777455.674\n",
                kOk},
        // Index 7 has the sphere's constants but runs the series.
        CliCase{"IDontCareRunsTheSeries",
                {"--legacy", "-e", "7", "-z", "18S", "-p", "3", "34", "-72"},
                "",
                StartsWith("776336.710 "),
                kOk},
        // The series takes the hemisphere from the band letter, and gave a southern point in a
        // northern band the northern point's numbers (592349.603 3762606.785); the sphere
        // gave a negative northing. Both are refused now.
        CliCase{"SouthernPointInNorthernBandRefused",
                {"--legacy", "-z", "18S", "-p", "3", "-34", "-74"},
                "",
                "ERROR: latitude south of the equator in zone 18S, a northern band (N..X); south "
                "of the equator the band is one of C..M: \"-34\"\n",
                kLineFailed},
        CliCase{"SouthernPointInNorthernBandRefusedOnTheSphere",
                {"--legacy", "-e", "0", "-z", "18S", "-p", "3", "-34", "-74"},
                "",
                StartsWith("ERROR: latitude south of the equator in zone 18S"),
                kLineFailed},
        CliCase{"OwnZoneOfSouthernPoint",
                {"--legacy", "-p", "3", "-34", "-74"},
                "",
                "18H 592349.603 6237393.215\n",
                kOk},
        // Angles enter as single precision: not 501138.445 3775844.954.
        CliCase{"AnglesAreSinglePrecision",
                {"--legacy", "-z", "18S", "-p", "3", "34.123456789", "-74.987654321"},
                "",
                "501138.323 3775844.761\n",
                kOk},
        // On the sphere 90 degrees from the central meridian the easting is infinite: no
        // answer, so an error rather than "inf" with success.
        CliCase{"InfiniteEastingIsAnError",
                {"--legacy", "-e", "0", "-z", "31N", "0", "93"},
                "",
                "ERROR: no finite UTM X/Y for this point in the zone: \"93\"\n",
                kLineFailed},
        CliCase{"InverseDoesNotWrapLongitude",
                {"--legacy", "-i", "-z", "1N", "-p", "6", "100000", "0"},
                "",
                "0.000000 -180.592331\n",
                kOk},
        // Beyond the pole the sphere's one-argument arctangent gave -188.277; a northing that
        // far is no zone's.
        CliCase{"InverseSphereBeyondThePoleRefused",
                {"--legacy", "-i", "-e", "0", "-z", "1N", "600000", "10500000"},
                "",
                "ERROR: UTM Y outside -9100000..9600000 m, the northings of zone 1N: "
                "\"10500000\"\n",
                kLineFailed},
        CliCase{"InverseSouthernZone",
                {"--legacy", "-i", "-z", "18G", "585360.4", "5571763.9"},
                "",
                "-40 -74\n",
                kOk},
        CliCase{"PrecisionZero",
                {"--legacy", "-z", "18S", "-p", "0", "34", "-74"},
                "",
                "592350 3762607\n",
                kOk},
        CliCase{"BadValueIsALineError",
                {"--legacy", "-z", "18S", "34", "-75m"},
                "",
                "ERROR: longitude is not a number: \"-75m\"\n",
                kLineFailed}),
    CaseName);

// Angles as deg,min,sec, read and written.
INSTANTIATE_TEST_SUITE_P(
    DegMinSec, CliCaseTest,
    ::testing::Values(CliCase{"ForwardFromArguments",
                              {"--legacy", "-d", "-z", "18S", "-p", "3", "34,0,0", "-74,0,0"},
                              "",
                              "592349.603 3762606.785\n",
                              kOk},
                      CliCase{"BlanksAfterCommasStayInTheAngle",
                              {"--legacy", "-d", "-z", "18S", "-p", "3"},
                              "34, 0, 0\t-74, 0, 0\n34 ,0 ,0 -74,0,0\n",
                              "592349.603 3762606.785\n592349.603 3762606.785\n",
                              kOk},
                      CliCase{"EveryFieldCarriesItsSign",
                              {"--legacy", "-d", "--find-zone"},
                              "-0,-30,0 -0,-30,0\n-8,-30 -6,-30\n60,0,0 5\n",
                              "30M\n29L\n32V\n",
                              kOk},
                      CliCase{"InverseWritesDegMinSec",
                              {"--legacy", "-i", "-d", "-z", "18T", "585360.4", "4428236.1"},
                              "",
                              "40,0,0.0 -74,0,0.0\n",
                              kOk},
                      CliCase{
                          "PrecisionAppliesToSeconds",
                          {"--legacy", "-i", "-d", "-p", "3", "-z", "18T", "585360.4", "4428236.1"},
                          "",
                          "40,0,0.000 -74,0,0.000\n",
                          kOk},
                      CliCase{"FourPartsRefused",
                              {"--legacy", "-d", "-z", "18S"},
                              "34,12,33.55,99 -75\n",
                              "ERROR: latitude is not a deg,min,sec angle: \"34,12,33.55,99\"\n",
                              kLineFailed},
                      CliCase{"PartNotWhollyANumberRefused",
                              {"--legacy", "-d", "-z", "18S"},
                              "34x,12,30 -75\n34,,30 -75\n",
                              "ERROR: latitude is not a deg,min,sec angle: \"34x,12,30\"\n"
                              "ERROR: latitude is not a deg,min,sec angle: \"34,,30\"\n",
                              kLineFailed}),
    CaseName);

// Standard input, one point a line.
INSTANTIATE_TEST_SUITE_P(
    Batch, CliCaseTest,
    ::testing::Values(
        CliCase{"BadLineInTheMiddleKeepsLinesAligned",
                {"--legacy", "-z", "18S", "-p", "3"},
                "34 -75\nabc -75\n34 -74\n",
                "500000.000 3762156.103\nERROR: latitude is not a number: \"abc\"\n"
                "592349.603 3762606.785\n",
                kLineFailed},
        CliCase{"BlankAndCommentLinesCopied",
                {"--legacy", "-z", "18S", "-p", "3"},
                "# lat lon\n\n \t\n  # indented\n34 -75\n",
                "# lat lon\n\n \t\n  # indented\n500000.000 3762156.103\n",
                kOk},
        CliCase{"TwoColumnCsvWithCrLf",
                {"--legacy", "-z", "18S", "-p", "3"},
                "34,-75\r\n34, -74\r\n",
                "500000.000 3762156.103\n592349.603 3762606.785\n",
                kOk},
        CliCase{"LastLineWithoutNewline",
                {"--legacy", "-z", "18S", "-p", "3"},
                "34 -75\n34 -74",
                "500000.000 3762156.103\n592349.603 3762606.785\n",
                kOk},
        CliCase{"EmptyInput", {"--legacy"}, "", "", kOk},
        CliCase{"OwnZonePrintedFirst",
                {"--legacy", "-p", "3"},
                "34 -75\n60 5\n34 -75\n",
                MatchesRegex("18S 500000.000 3762156.103\n32V [0-9]+\\.[0-9]{3} [0-9]+\\.[0-9]{3}\n"
                             "18S 500000.000 3762156.103\n"),
                kOk},
        CliCase{"ZoneFirstInverseLines",
                {"--legacy", "-i"},
                "18T 585360.4 4428236.1\n18G 585360.4 5571763.9\n18t\t585360.4,4428236.1\n",
                "40 -74\n-40 -74\n40 -74\n",
                kOk},
        CliCase{"FindZoneEdges",
                {"--legacy", "--find-zone"},
                "-80 -180\n84 180\n-0.5 -0.5\n72 10\n",
                "1C\n60X\n30M\n32X\n",
                kOk}),
    CaseName);

// Input that is refused, line by line: the error names the problem and the text.
INSTANTIATE_TEST_SUITE_P(
    BadLines, CliCaseTest,
    ::testing::Values(CliCase{"LatitudeOutOfRange",
                              {"--legacy", "-z", "18S"},
                              "90.5 -75\n",
                              "ERROR: latitude outside -90..90: \"90.5\"\n",
                              kLineFailed},
                      CliCase{"LongitudeOutOfRange",
                              {"--legacy", "-z", "18S"},
                              "34 -180.5\n",
                              "ERROR: longitude outside -180..180: \"-180.5\"\n",
                              kLineFailed},
                      // Without a zone the point's own zone is needed, which ends at -80 and 84.
                      CliCase{"OwnZoneBeyondZoneFinder",
                              {"--legacy"},
                              "-85 0\n",
                              StartsWith("ERROR: latitude outside -80..84"),
                              kLineFailed},
                      CliCase{"FindZoneLatitudeRange",
                              {"--legacy", "--find-zone"},
                              "84.5 0\n",
                              StartsWith("ERROR: latitude outside -80..84"),
                              kLineFailed},
                      // strtod would take these; the converter's numbers are decimal only.
                      CliCase{"NotDecimalNumbers",
                              {"--legacy", "-z", "18S"},
                              "inf -75\nnan -75\n0x10 -75\n",
                              "ERROR: latitude is not a number: \"inf\"\n"
                              "ERROR: latitude is not a number: \"nan\"\n"
                              "ERROR: latitude is not a number: \"0x10\"\n",
                              kLineFailed},
                      CliCase{"EmptyCsvField",
                              {"--legacy", "-z", "18S"},
                              "34,,-75\n34,-75,\n",
                              "ERROR: empty field: \"34,,-75\"\nERROR: empty field: \"34,-75,\"\n",
                              kLineFailed},
                      CliCase{"WrongFieldCount",
                              {"--legacy", "-z", "18S"},
                              "34\n34 -75 100\n",
                              "ERROR: expected latitude and longitude: \"34\"\n"
                              "ERROR: expected latitude and longitude: \"34 -75 100\"\n",
                              kLineFailed},
                      CliCase{"InverseLineWithoutZone",
                              {"--legacy", "-i"},
                              "585360.4 4428236.1\n",
                              "ERROR: expected ZONE X Y: \"585360.4 4428236.1\"\n",
                              kLineFailed},
                      CliCase{"InverseBadZone",
                              {"--legacy", "-i"},
                              "1234 585360.4 4428236.1\n",
                              "ERROR: not a zone such as 18S (a zone number 1..60 and a band "
                              "letter C..X, without I and O): \"1234\"\n",
                              kLineFailed},
                      // The zone check once read "18\0" as zone 1 in band '8' and "1\0N" as
                      // zone 0.
                      CliCase{"InverseZoneWithNul",
                              {"--legacy", "-i"},
                              std::string("18\0 500000 4000000\n1\0N 500000 4000000\n", 38),
                              "ERROR: not a zone such as 18S (a zone number 1..60 and a band "
                              "letter C..X, without I and O): \"18\\x00\"\n"
                              "ERROR: not a zone such as 18S (a zone number 1..60 and a band "
                              "letter C..X, without I and O): \"1\\x00N\"\n",
                              kLineFailed},
                      CliCase{"InverseNumberBeyondDouble",
                              {"--legacy", "-i", "-z", "18T"},
                              "1e400 0\n",
                              "ERROR: UTM X is too large: \"1e400\"\n",
                              kLineFailed},
                      CliCase{"ControlCharactersEscaped",
                              {"--legacy", "-z", "18S"},
                              std::string("3\x1b[2J4 -75\n"),
                              "ERROR: latitude is not a number: \"3\\x1b[2J4\"\n",
                              kLineFailed},
                      CliCase{"LongTextCutShort",
                              {"--legacy", "-z", "18S"},
                              std::string(100, '7') + "x -75\n",
                              AllOf(StartsWith("ERROR: latitude is not a number: \"777"),
                                    EndsWith("...\"\n")),
                              kLineFailed}),
    CaseName);

// The command line itself: exit status 2 and a message on standard error.
INSTANTIATE_TEST_SUITE_P(
    Usage, CliCaseTest,
    ::testing::Values(
        CliCase{"UnknownOption", {"--legacy", "-x"}, "", "", kUsage},
        CliCase{"SpheroidOutOfList", {"--legacy", "-e", "8", "34", "-75"}, "", "", kUsage},
        CliCase{"ZoneNotAZone", {"--legacy", "-z", "1234", "34", "-75"}, "", "", kUsage},
        CliCase{"PrecisionNotANumber", {"--legacy", "-p", "x", "34", "-75"}, "", "", kUsage},
        CliCase{"PrecisionTooLarge", {"--legacy", "-p", "18", "34", "-75"}, "", "", kUsage},
        CliCase{"MissingValue", {"--legacy", "-z"}, "", "", kUsage},
        CliCase{"OneValue", {"--legacy", "34"}, "", "", kUsage},
        CliCase{"ThreeValuesForward", {"--legacy", "34", "-75", "0"}, "", "", kUsage},
        CliCase{"FindZoneWithInverse", {"--legacy", "--find-zone", "-i"}, "", "", kUsage},
        CliCase{"FindZoneWithZone", {"--legacy", "--find-zone", "-z", "18S"}, "", "", kUsage},
        CliCase{"Help", {"--legacy", "--help"}, "", HasSubstr("default 6, WGS 84"), kOk},
        CliCase{"Version",
                {"--legacy", "--version"},
                "",
                std::string("projkit-cli ") + projkit::kVersion + "\n",
                kOk}),
    CaseName);

// The Usage rows can check just the status and the empty output, since CliCase has no field for
// standard error. The wording of a usage message is therefore tested here.
TEST(CliStreams, UsageErrorExplainsOnStandardError) {
    const CliRun run = RunCli({"--legacy", "-e", "GRS 80"});
    EXPECT_EQ(run.status, kUsage);
    // The message must quote the refused text and say what is accepted. Matching a substring
    // leaves the text around it, such as a program name or a usage hint, free to change.
    EXPECT_THAT(run.err,
                HasSubstr("unknown spheroid \"GRS 80\" (give 0..7 or a name from --help)"));
    // Nothing may reach standard output on a usage error, or a script reading results from a pipe
    // could take the explanation for a coordinate.
    EXPECT_EQ(run.out, "");
}

// Lines longer than the reading buffer (1 MiB): a comment is copied whole, anything else is an
// error, and the lines after them still line up.
TEST(CliStreams, LinesLongerThanTheBuffer) {
    // With its "#" this line is 1500001 characters, beyond the limit of 1048576, so its end is not
    // in sight when the program has to recognise it as a comment from its start.
    const std::string longComment = "#" + std::string(1500000, 'c');
    // The blank between the two fields comes after 1500000 digits, past the limit, so the first
    // 1048576 characters hold a single unfinished number. The expected error is about the line's
    // length, not about a missing field or a number out of range.
    const std::string longData = std::string(1500000, '1') + " -75";
    // Blanks alone, also over the limit. Short blank lines are copied as they are, but this one is
    // expected to come out as an empty line; see expectedTail.
    const std::string longBlank(1500000, ' ');
    // Just the first line ends in CR LF. Its carriage return lies past the first 1048576
    // characters, yet the output must have a bare newline there, so the line end has to be handled
    // in the later pieces of a long line too. The short point at the end shows that reading picks
    // up again at the right place.
    const std::string input = longComment + "\r\n" + longData + "\n" + longBlank + "\n34 -75\n";
    const CliRun run = RunCli({"--legacy", "-z", "18S", "-p", "3"}, input);
    // The overlong data line alone accounts for this status; the comment, the blank line and the
    // last point all succeed.
    EXPECT_EQ(run.status, kLineFailed);
    // The first newline ends the error line and the second is the whole output for longBlank. Were
    // its 1500000 blanks copied, a blank would stand before the second newline and the match would
    // fail.
    const std::string expectedTail = "\n\n500000.000 3762156.103\n";
    // The prefix holds the entire comment, so a character lost or doubled where two pieces join
    // would show. The match stops at "characters", leaving the quoted excerpt of the data line
    // unchecked.
    ASSERT_THAT(run.out, StartsWith(longComment + "\nERROR: line longer than 1048576 characters"));
    EXPECT_THAT(run.out, EndsWith(expectedTail));
}

// Output that cannot be written is a failure, not a success: a full disk gives status 1 and
// says why, for one point and for a batch.
TEST(CliStreams, WriteFailureIsReported) {
    // On Linux every write to /dev/full fails with "no space left on device". The same point
    // succeeds in the ReadmeForward row, so a failure here comes from the writing and not from the
    // conversion. Output this short can sit in a buffer until the final flush, so an error at that
    // last step has to count as well.
    const CliRun single = RunCli({"--legacy", "-z", "18S", "34", "-75"}, "", "/dev/full");
    // The status is the one a refused line gives, so a caller can tell the two apart only by the
    // message on standard error.
    EXPECT_EQ(single.status, kLineFailed);
    EXPECT_THAT(single.err, HasSubstr("writing standard output"));
    // The same for points read from standard input. Both lines are good, so again just the failed
    // write can turn the status into 1.
    const CliRun batch = RunCli({"--legacy", "-z", "18S"}, "34 -75\n34 -74\n", "/dev/full");
    EXPECT_EQ(batch.status, kLineFailed);
    EXPECT_THAT(batch.err, HasSubstr("writing standard output"));
}

// A point typed by a person (or sent by a slow producer) is answered at once, not when the
// output buffer fills or the input ends.
TEST(CliStreams, AnswersBeforeInputEnds) {
    // RunCli could not show this: a CliRun carries the exit status, so its output is seen after
    // the program has ended. Here the input is still open when the answer is awaited, and a
    // program that held its output until the end of input would have given nothing to compare.
    EXPECT_EQ(FirstAnswerWhileInputOpen({"--legacy", "-z", "18S", "-p", "3"}, "34 -75\n", 20000),
              "500000.000 3762156.103\n");
}

// Reading stops at the end of input even when the input is a great many lines.
TEST(CliStreams, ManyLinesOneOutputLineEach) {
    std::string input;
    // A multiple of 1000, so that the number of bad lines, lines / 1000, comes out exactly: 200.
    const int lines = 200000;
    for (int i = 0; i < lines; ++i) {
        // Counting from zero, i = 999, 1999 and so on are bad, which makes them the 1000th, 2000th
        // and later lines; the very last line is one of them. The whole input is 1400200 bytes,
        // more than the 1 MiB reading buffer, so lines are also read across a refill.
        input += i % 1000 == 999 ? "bad -75\n" : "34 -75\n";
    }
    const CliRun run = RunCli({"--legacy", "-z", "18S", "-p", "1"}, input);
    // The 200 refused lines set the status but must not end the run, which the count of output
    // lines below confirms.
    EXPECT_EQ(run.status, kLineFailed);
    // Counts lines ended by a newline; text after the last newline would not be counted.
    std::size_t count = 0;
    std::size_t errors = 0;
    // Counts output lines that are not what their position calls for. A total is checked after the
    // loop instead of each line inside it, since one lost line could otherwise print thousands of
    // failures.
    std::size_t misplaced = 0;
    std::size_t start = 0;
    // The step sets start before it searches again, because the search begins at the new start.
    // Swapping the two would find the same newline again and the loop would not end.
    for (std::size_t nl = run.out.find('\n'); nl != std::string::npos;
         start = nl + 1, nl = run.out.find('\n', start)) {
        // A view into run.out without its newline, which avoids a copy for each of 200000 lines.
        // It stays valid because run.out is not changed in the loop.
        const std::string_view line(run.out.data() + start, nl - start);
        ++count;
        // count has already been raised, so it is the line's number from one: the input line made
        // at i = 999 is seen here with count 1000. The test agrees with i % 1000 == 999 above, and
        // the two must be changed together.
        const bool bad = count % 1000 == 0;
        // On a line shorter than six characters substr gives what there is, so an empty line is
        // simply no error and is judged in the other branch.
        if (line.substr(0, 6) == "ERROR:") {
            ++errors;
            // An error where a good point was sent means the output has slipped against the input,
            // or a good line was refused.
            misplaced += bad ? 0 : 1;
        } else {
            // The condition is the whole of !bad && line == ..., as && binds tighter than the
            // conditional. A result in a bad line's place counts as misplaced, and so does a good
            // line with a single wrong digit.
            misplaced += !bad && line == "500000.0 3762156.1" ? 0 : 1;
        }
    }
    EXPECT_EQ(misplaced, 0u);
    // Needed beside the check on misplaced: output that stopped early would have each of its lines
    // in the right place, and the missing ones are never visited by the loop.
    EXPECT_EQ(count, static_cast<std::size_t>(lines));
    // When lines are misplaced, this total helps tell errors that were lost or added from errors
    // that merely moved.
    EXPECT_EQ(errors, static_cast<std::size_t>(lines / 1000));
}

}  // namespace
}  // namespace projkit::cli::testing
