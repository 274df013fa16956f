// projkit-cli --csv: spreadsheet files with a header, their other columns, quoting, byte-order
// mark, line ends and delimiters, the columns found by name or named, and every way a row or a
// header fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_case.h"
#include "run_cli.h"

namespace projkit::cli::testing {
namespace {

using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The UTF-8 byte-order mark as three bytes. It is a std::string so that kBom + "lat,lon..."
// concatenates. The case that uses it puts it in front of both the input and the expected output:
// the mark must come out again as the first bytes, yet "lat" right behind it must still be found
// as the latitude column.
const std::string kBom = "\xEF\xBB\xBF";

// Each row's own text is expected back as written, with the results and then the error column
// appended, so a good row ends in a bare delimiter: 60,5 with --find-zone gives 60,5,32V, and
// nothing after. The zone column appears only when no zone is pinned with -z. Longitude -75 is the
// central meridian of zone 18, hence the easting of exactly 500000. Texts holding a NUL need an
// explicit length, since a string built from a bare literal stops at the NUL: 10 bytes of header
// and 9 of row make 19. Recount those lengths after editing such a text.
INSTANTIATE_TEST_SUITE_P(
    CsvRows, CliCaseTest,
    ::testing::Values(
        CliCase{"OtherColumnsKeptQuotedOnlyWhereNeeded",
                {"--legacy", "--csv", "-p", "3"},
                "id,name,lat,lon,elevation,notes\n1,\"Smith, J\",34,-75,12.5,plain\n",
                "id,name,lat,lon,elevation,notes,zone,easting,northing,error\n"
                "1,\"Smith, J\",34,-75,12.5,plain,18S,500000.000,3762156.103,\n",
                kOk},
        CliCase{"DoubledQuotesAndLineBreakInsideQuotes",
                {"--legacy", "--csv", "-p", "3"},
                "id,note,lat,lon\n1,\"say \"\"hi\"\"\r\nthere\",40,-74\n",
                "id,note,lat,lon,zone,easting,northing,error\n"
                "1,\"say \"\"hi\"\"\r\nthere\",40,-74,18T,585360.461,4428236.227,\n",
                kOk},
        CliCase{"CrLfRowsWrittenWithLf",
                {"--legacy", "--csv", "-z", "18S", "-p", "3"},
                "lat,lon\r\n34,-75\r\n",
                "lat,lon,easting,northing,error\n34,-75,500000.000,3762156.103,\n",
                kOk},
        CliCase{"ByteOrderMarkKeptAndIgnoredForMatching",
                {"--legacy", "--csv", "-z", "18S", "-p", "3"},
                kBom + "lat,lon\n34,-75\n",
                kBom + "lat,lon,easting,northing,error\n34,-75,500000.000,3762156.103,\n",
                kOk},
        CliCase{"SemicolonsAndNamesInAnyCaseWithBlanks",
                {"--legacy", "--csv", "--delimiter", ";", "-z", "18S", "-p", "3"},
                " Latitude ;LONG\n34;-75\n",
                " Latitude ;LONG;easting;northing;error\n34;-75;500000.000;3762156.103;\n",
                kOk},
        CliCase{"TabDelimiter",
                {"--legacy", "--csv", "--delimiter", "tab", "--find-zone"},
                "lat\tlng\n60\t5\n",
                "lat\tlng\tzone\terror\n60\t5\t32V\t\n",
                kOk},
        CliCase{"DmsAnglesInsideQuotedFields",
                {"--legacy", "--csv", "-d", "-z", "18S", "-p", "3"},
                "lat,lon\n\"34,12,33.55\",\"-75,0,0\"\n",
                "lat,lon,easting,northing,error\n\"34,12,33.55\",\"-75,0,0\",500000.000,"
                "3785365.494,\n",
                kOk},
        CliCase{"InverseWithZoneColumn",
                {"--legacy", "--csv", "-i"},
                "Zone,Easting,Northing\n18T,585360.4,4428236.1\n",
                // A file's angles have 7 decimals: the window's six significant digits lose up
                // to 36 m.
                "Zone,Easting,Northing,latitude,longitude,error\n"
                "18T,585360.4,4428236.1,40.0000000,-74.0000000,\n",
                kOk},
        CliCase{"InverseDmsResultsQuoted",
                {"--legacy", "--csv", "-i", "-z", "18T", "-d"},
                "utm_x,utm_y\n585360.4,4428236.1\n",
                "utm_x,utm_y,latitude,longitude,error\n585360.4,4428236.1,\"40,0,0.00000\","
                "\"-74,0,0.00000\",\n",
                kOk},
        CliCase{"ColumnsNamedOnTheCommandLine",
                {"--legacy", "--csv", "--columns", "breite,laenge", "-z", "18S", "-p", "3"},
                "Breite,Laenge,lat\n34,-75,x\n",
                "Breite,Laenge,lat,easting,northing,error\n34,-75,x,500000.000,3762156.103,\n",
                kOk},
        CliCase{"ColumnsZoneXY",
                {"--legacy", "--csv", "-i", "--columns", "z,e,n"},
                "n,e,z\n4428236.1,585360.4,18T\n",
                "n,e,z,latitude,longitude,error\n4428236.1,585360.4,18T,40.0000000,-74.0000000,\n",
                kOk},
        CliCase{"ExactConvergence",
                {"--csv", "--exact", "--convergence", "-z", "18T", "-p", "3"},
                "lat,lon\n40,-74\n",
                "lat,lon,easting,northing,convergence,scale,error\n"
                "40,-74,585360.462,4428236.065,0.64282637,0.9996896989,\n",
                kOk},
        CliCase{"ExactMgrs",
                {"--csv", "--exact", "--mgrs"},
                "lat,lon\n40,-74\n",
                "lat,lon,mgrs,error\n40,-74,18TWK8536028236,\n",
                kOk},
        CliCase{"EmptyLinesKept",
                {"--legacy", "--csv", "--find-zone"},
                "lat,lon\n\n60,5\n\n",
                "lat,lon,zone,error\n\n60,5,32V,\n\n",
                kOk},
        CliCase{"NulBytesInOtherColumnsKept",
                {"--legacy", "--csv", "--find-zone"},
                std::string("lat,lon,n\n60,5,a\0b\n", 19),
                std::string("lat,lon,n,zone,error\n60,5,a\0b,32V,\n", 35),
                kOk},
        CliCase{"EmptyFile", {"--legacy", "--csv"}, "", "", kOk},
        CliCase{"HeaderAlone",
                {"--legacy", "--csv"},
                "lat,lon\n",
                "lat,lon,zone,easting,northing,error\n",
                kOk},
        CliCase{"HeaderAloneWithoutLineEnd",
                {"--legacy", "--csv", "-i"},
                "zone,x,y",
                "zone,x,y,latitude,longitude,error\n",
                kOk}),
    CaseName);

// A row that fails keeps its fields, gets empty new columns and the reason last; the rows after
// it still line up, and the exit status is 1.
INSTANTIATE_TEST_SUITE_P(
    CsvFailingRows, CliCaseTest,
    ::testing::Values(
        CliCase{"NotANumber",
                {"--legacy", "--csv", "-z", "18S", "-p", "3"},
                "lat,lon\nabc,-75\n34,-75\n",
                "lat,lon,easting,northing,error\n"
                "abc,-75,,,\"latitude is not a number: \"\"abc\"\"\"\n"
                "34,-75,500000.000,3762156.103,\n",
                kLineFailed},
        CliCase{"OutsideZones",
                {"--legacy", "--csv", "--find-zone"},
                "lat,lon\n85,5\n",
                "lat,lon,zone,error\n85,5,,\"latitude outside -80..84, where UTM zones end: "
                "\"\"85\"\"\"\n",
                kLineFailed},
        CliCase{"NulInsideCoordinate",
                {"--legacy", "--csv", "--find-zone"},
                std::string("lat,lon\n6\0"
                            "0,5\n",
                            13),
                "lat,lon,zone,error\n" +
                    std::string("6\0"
                                "0,5",
                                5) +
                    ",,\"latitude is not a number: \"\"6\\x000\"\"\"\n",
                kLineFailed},
        CliCase{"RaggedRow",
                {"--legacy", "--csv", "--find-zone"},
                "lat,lon,id\n60,5\n60,5,7\n",
                "lat,lon,id,zone,error\n"
                "60,5,,\"row has 2 fields, the header 3: \"\"60,5\"\"\"\n"
                "60,5,7,32V,\n",
                kLineFailed},
        CliCase{
            "UnterminatedQuoteAtEndOfFile",
            {"--legacy", "--csv", "--find-zone"},
            "lat,lon,note\n60,5,\"open\nmore",
            "lat,lon,note,zone,error\n"
            "60,5,\"open\nmore,,\"quoted field not closed: \"\"60,5,\"\"open\\x0amore\"\"\"\n",
            kLineFailed},
        CliCase{
            "QuoteInsideUnquotedField",
            {"--legacy", "--csv", "--find-zone"},
            "lat,lon,note\n60,5,ab\"c\n",
            "lat,lon,note,zone,error\n"
            "60,5,ab\"c,,\"quote inside a field that is not quoted: \"\"60,5,ab\"\"c\"\"\"\n",
            kLineFailed}),
    CaseName);

// The header or the command line unusable: exit status 2, nothing written.
INSTANTIATE_TEST_SUITE_P(
    CsvUsage, CliCaseTest,
    ::testing::Values(
        CliCase{"NoLatitudeColumn", {"--legacy", "--csv"}, "id,lon\n1,5\n", "", kUsage},
        CliCase{"NameMatchesTwoColumns",
                {"--legacy", "--csv"},
                "lat,latitude,lon\n1,2,3\n",
                "",
                kUsage},
        CliCase{"NoZoneColumnForInverse", {"--legacy", "--csv", "-i"}, "x,y\n1,2\n", "", kUsage},
        CliCase{"NamedColumnMissing",
                {"--legacy", "--csv", "--columns", "a,b"},
                "a,c\n1,2\n",
                "",
                kUsage},
        // one name is the pair's column; three are too many for a latitude and longitude
        CliCase{"ColumnsWrongCount",
                {"--legacy", "--csv", "--columns", "a,b,c"},
                "a,b,c\n1,2,3\n",
                "",
                kUsage},
        CliCase{"ColumnsWithoutCsv", {"--legacy", "--columns", "a,b"}, "", "", kUsage},
        CliCase{"DelimiterWithoutCsv", {"--legacy", "--delimiter", ";"}, "", "", kUsage},
        CliCase{
            "DelimiterTwoCharacters", {"--legacy", "--csv", "--delimiter", ";;"}, "", "", kUsage},
        CliCase{"DelimiterQuote", {"--legacy", "--csv", "--delimiter", "\""}, "", "", kUsage},
        CliCase{"CsvWithValues", {"--legacy", "--csv", "34", "-75"}, "", "", kUsage}),
    CaseName);

// The usage table above gives its cases no text for standard error, so the wording of the two
// header failures is pinned here: no column matches, and more than one does. Both messages have to
// show the header's own names, because those are what a user needs in order to choose names for
// --columns.
TEST(CsvFile, HeaderErrorNamesTheColumnsFound) {
    // The row holds a plausible pair, 34 and -75, but columns are picked by header name alone, so
    // the run has to fail and not guess from the values. The longitude has no matching name
    // either; the latitude is the one reported.
    const CliRun run = RunCli({"--csv", "--legacy"}, "id,Wert,Hoehe\n1,34,-75\n");
    // A header without usable columns ends the whole run with the usage status, unlike a bad row,
    // which gives kLineFailed and lets the following rows go on. EXPECT lets the message below be
    // checked even when the status is wrong.
    EXPECT_EQ(run.status, kUsage);
    // The message gives the names that would have matched, then the header's columns in file
    // order, each in quotes. As a substring match it leaves open what stands before and after this
    // text.
    EXPECT_THAT(run.err, HasSubstr("no latitude column (lat or latitude) in the header; its "
                                   "columns: \"id\", \"Wert\", \"Hoehe\""));
    // Matching ignores case, so "LAT" and "lat" are both latitude columns and neither wins by
    // coming first or by being spelt in lower case. The table's NameMatchesTwoColumns covers the
    // exit status for the other kind of clash, lat beside latitude.
    const CliRun twice = RunCli({"--csv", "--legacy"}, "LAT,lon,lat\n1,2,3\n");
    // Names are quoted as the header spells them, not folded to one case, and positions count from
    // 1 over all columns: lon is column 2, so the second match is column 3.
    EXPECT_THAT(twice.err, HasSubstr("two columns for the latitude: \"LAT\" (column 1) and "
                                     "\"lat\" (column 3)"));
}

// A field longer than the reading buffer (1 MiB): the row is kept byte for byte and is an error
// row; the rows after it still line up.
TEST(CsvFile, FieldOverOneMebibyte) {
    // 1,500,000 bytes exceed the 1,048,576 of the buffer by 451,424, so this field alone cannot
    // fit in it. Keep the count above that limit if either changes. The parentheses matter: braces
    // would select the constructor that takes a list of characters.
    const std::string note(1500000, 'n');
    // The long row ends in CR LF and the short one in LF, so the end of an oversized row is tested
    // with a two-byte line end too. Both rows have the same coordinates, which leaves the length
    // as the only reason for the first to fail.
    const std::string input = "lat,lon,note\n60,5,\"" + note + "\"\r\n60,5,x\n";
    // With --find-zone only zone and error are added, so the failed row should have exactly one
    // empty result field before its reason.
    const CliRun run = RunCli({"--csv", "--legacy", "--find-zone"}, input);
    // One oversized row makes the status kLineFailed although the row after it converts.
    EXPECT_EQ(run.status, kLineFailed);
    // The prefix runs through the whole note, so a byte lost or doubled where the reading buffer
    // is refilled would show. Of the two commas after the closing quote, the first ends the note
    // and the second ends the empty zone field; the reason follows.
    EXPECT_THAT(run.out, StartsWith("lat,lon,note,zone,error\n60,5,\"" + note + "\",,"));
    // The newline that opens the expected ending proves that the last row starts on a line of its
    // own and is not swallowed by the long one. Its empty error field shows that the failure did
    // not carry over.
    EXPECT_THAT(run.out, AllOf(HasSubstr("row longer than 1048576 characters"),
                               EndsWith("\n60,5,x,32V,\n")));
}

}  // namespace
}  // namespace projkit::cli::testing
