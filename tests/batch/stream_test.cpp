// The batch run on its own, on tiny buffers and pieces so that every boundary of the real ones
// shows up: a line cut by a read, a "\r\n" split across two reads, lines and rows longer than the
// buffer; the push form against the pull form; progress and cancelling; the header analysis.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "batch/convert_stream.h"
#include "batch/run.h"

namespace projkit::batch {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs one whole conversion from memory through the pull form and returns what reached the sink.
// The source hands the input over in reads of piece characters, no progress callback is given, and
// the Result is copied out only for callers that pass a pointer.
std::string Convert(const Options& options, std::string_view input, std::size_t piece,
                    const Limits& limits, Result* result = nullptr) {
    StringSource source(input, piece);
    StringSink sink;
    const Result r = ConvertStream(options, source, sink, {}, limits);
    if (result != nullptr) {
        *result = r;
    }
    return sink.text;
}

// Finding zones needs no choice of precision and gives answers as short as "32V", so the expected
// texts below test how lines are cut and joined, not how numbers are rounded.
Options FindZone() {
    Options options;
    options.direction = Direction::kFindZone;
    return options;
}

// One input with the single output it must give, however it is read and on however many threads.
// Both the plain line suite and the CSV suite use it.
struct LineCase {
    const char* name;
    std::string input;
    std::string output;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name with a
// failure. Without it the parameter would be shown as a dump of its bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class SmallBufferTest : public ::testing::TestWithParam<LineCase> {};

// One thread; two threads from the first byte; and two threads that start after the first 12
// bytes were converted on the calling thread.
struct ThreadsCase {
    // 0 is also a valid number of jobs and means every core, as the Runner cases below use it.
    int jobs;
    // Counted in bytes of input, not in lines. An input shorter than this stays on the calling
    // thread whatever jobs says.
    std::size_t threadsAfter;
};
// With 12, the 13 bytes of the case ShortLines cross the limit inside its last line "1 1", so the
// change from the calling thread to the workers falls in the middle of a line. Shorter inputs such
// as "#a\rb\n" never reach it.
constexpr ThreadsCase kThreadsCases[] = {{1, 0}, {2, 0}, {2, 12}};

// A buffer of 8 characters, read one to nine characters at a time, on one thread and on two.
// The case's input read one to nine characters at a time by a run with a buffer of recordMax
// characters, on each kThreadsCases, gives the case's output.
void ExpectSameInAnyPieces(Options options, const LineCase& c, std::size_t recordMax,
                           std::size_t chunk) {
    // Three thread set-ups times nine piece sizes make 27 runs of each case. In the plain line
    // suite the buffer holds 8 characters, so the sizes cover reads smaller than the buffer, equal
    // to it and one character larger.
    for (const ThreadsCase threads : kThreadsCases) {
        for (std::size_t piece = 1; piece <= 9; ++piece) {
            // options was taken by value, so setting the jobs here does not reach the caller's
            // copy.
            options.jobs = threads.jobs;
            EXPECT_EQ(
                Convert(options, c.input, piece, Limits{recordMax, chunk, threads.threadsAfter}),
                c.output)
                << "pieces of " << piece << ", " << threads.jobs << " threads after "
                << threads.threadsAfter << " bytes";
        }
    }
}

TEST_P(SmallBufferTest, SameLinesInAnyPieces) {
    ExpectSameInAnyPieces(FindZone(), GetParam(), 8, 4);
}

// A carriage return is dropped before a line feed and at the end of input, kept inside a line, and
// ends lines itself where the input has no line feed, as in "60 5\r#a\r1 1". "#123456\r" fills the
// 8 characters exactly, so only the next character decides whether the return stays. Comments and
// blank lines may outgrow the buffer, but a point may not: "60.000000000 5" has 14 characters, its
// error quotes the first 8, and the following line still converts.
INSTANTIATE_TEST_SUITE_P(
    Lines, SmallBufferTest,
    ::testing::Values(
        LineCase{"ShortLines", "60 5\n#a\n\n1 1\n", "32V\n#a\n\n31N\n"},
        LineCase{"CrLfEnds", "60 5\r\n#b\r\n\r\n", "32V\n#b\n\n"},
        LineCase{"NoFinalNewline", "#a\n60 5", "#a\n32V\n"},
        LineCase{"NoFinalNewlineAfterCr", "#a\n60 5\r", "#a\n32V\n"},
        LineCase{"CrInsideLineKept", "#a\rb\n", "#a\rb\n"},
        LineCase{"LineFillingBufferExactly", "#234567\n60 5\n", "#234567\n32V\n"},
        LineCase{"LongComment", "#123456789abcdef\n60 5\n", "#123456789abcdef\n32V\n"},
        LineCase{"LongCommentCrAtBufferEnd", "#123456\r\n60 5\n", "#123456\n32V\n"},
        LineCase{"LongCommentCrInsideKept", "#123456\rx\n60 5\n", "#123456\rx\n32V\n"},
        LineCase{"LongCommentAtEndAfterCr", "#123456789abcdef\r", "#123456789abcdef\n"},
        LineCase{"LongBlankLine", "                \n60 5\n", "\n32V\n"},
        LineCase{"LongLine", "60.000000000 5\n60 5\n",
                 "ERROR: line longer than 8 characters: \"60.00000\"\n32V\n"},
        LineCase{"OldMacLineEnds", "60 5\r#a\r1 1", "32V\n#a\n31N\n"}, LineCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// A fixture of its own, because GoogleTest runs each TEST_P of a fixture with all of that
// fixture's parameters. Sharing SmallBufferTest would read the plain lines as CSV and the CSV rows
// as plain lines.
class SmallBufferCsvTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SmallBufferCsvTest, SameRowsInAnyPieces) {
    Options options = FindZone();
    options.csv = true;
    // The header "lat,lon,n" has 9 characters and would be refused with the other suite's buffer
    // of 8. With 16 it fits, while the long rows below still overflow.
    ExpectSameInAnyPieces(options, GetParam(), 16, 8);
}

// A row too long for the buffer is still copied out whole, with its zone empty and the error in
// the last column. The message quotes the first 16 characters: 60,5," is 6, six letters make 12,
// the line break shown as \x0a is the 13th and three more letters fill it. Quotes inside the
// message are doubled, as CSV requires. When the overflow comes from a quote still open at the end
// of input, the message names the row where it opened instead of the length.
INSTANTIATE_TEST_SUITE_P(
    Rows, SmallBufferCsvTest,
    ::testing::Values(
        LineCase{"QuotedLineBreaks", "lat,lon,n\n60,5,\"a\nb\"\r\n1,1,x\n",
                 "lat,lon,n,zone,error\n60,5,\"a\nb\",32V,\n1,1,x,31N,\n"},
        LineCase{"LongRowKeptAsAnErrorRow", "lat,lon,n\n60,5,\"aaaaaa\naaaaaaaa\"\r\n1,1,x\n",
                 "lat,lon,n,zone,error\n60,5,\"aaaaaa\naaaaaaaa\",,\"row longer than 16 "
                 "characters: \"\"60,5,\"\"aaaaaa\\x0aaaa\"\"\"\n1,1,x,31N,\n"},
        LineCase{"LongRowWithQuoteOpenAtEnd", "lat,lon,n\n1,1,x\n60,5,\"aaaaaaaaaaaaaaaa",
                 "lat,lon,n,zone,error\n1,1,x,31N,\n60,5,\"aaaaaaaaaaaaaaaa\",,\"a quote opened "
                 "in row 2 after the header is never closed: the rest of the file was read "
                 "into this row: \"\"60,5,\"\"aaaaaaaaaa\"\"\"\n"},
        LineCase{"OldMacLineEnds", "lat,lon\r60,5\r1,1\r",
                 "lat,lon,zone,error\n60,5,32V,\n1,1,31N,\n"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// The header has 18 characters against a buffer of 8. Unlike a long data row, which costs only
// that row, this stops the run, since without the header no column can be found. The read size of
// 100 delivers it in one piece, so the refusal does not depend on a cut.
TEST(ConvertStream, HeaderLongerThanTheBufferIsAUsageError) {
    Options options = FindZone();
    options.csv = true;
    Result result;
    EXPECT_EQ(Convert(options, "latitude,longitude\n", 100, Limits{8, 4}, &result), "");
    EXPECT_EQ(result.exitStatus, kExitUsage);
    EXPECT_THAT(result.usageError, HasSubstr("header row longer than 8"));
}

// What only projkit_batch_exact has is a usage error of the core's run, before any point: never
// a point converted without it (a datum left unshifted) or an exception from a worker thread.
TEST(ConvertStream, WhatOnlyTheExactLibraryHasIsAUsageError) {
    struct Case {
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*set)(Options&);
        const char* words;
    };
    const Case cases[] = {
        {[](Options& o) { o.fromDatum = "NAD27"; }, "datum shifts are not built"},
        {[](Options& o) { o.toDatum = "ED50"; }, "datum shifts are not built"},
        {[](Options& o) { o.mgrs = true; }, "MGRS references are not built"},
        {[](Options& o) { o.standardZones = true; }, "the standard zones are not built"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // Fresh options for each case, so that exactly one feature is asked for and the message
        // can only be about that one.
        Options options;
        options.exact = true;
        c.set(options);
        Result result;
        EXPECT_EQ(Convert(options, "40 -100\n", 100, Limits{}, &result), "");
        EXPECT_EQ(result.exitStatus, kExitUsage);
        EXPECT_THAT(result.usageError, HasSubstr(c.words));
        StringSink sink;
        // The push form must refuse as well: the first Feed already returns false, so a caller
        // learns of it without waiting for Finish.
        StreamConverter pushed(options, sink, {});
        EXPECT_FALSE(pushed.Feed("40 -100\n"));
        EXPECT_EQ(sink.text, "");
    }
}

TEST(StreamConverter, PushedPiecesGiveTheSameOutput) {
    Options options;
    options.csv = true;
    options.precision = 3;
    const std::string input = "id,lat,lon\n1,34,-75\n2,x,1\n3,\"40\",-74\n";
    StringSink pushed;
    StreamConverter converter(options, pushed);
    // The input's 37 characters go in as seven pieces of 5 and a last one of 2, which substr
    // shortens by itself. The first cut falls inside the header, after "id,la".
    for (std::size_t at = 0; at < input.size(); at += 5) {
        EXPECT_TRUE(converter.Feed(std::string_view(input).substr(at, 5)));
    }
    // Finish comes before the text is compared, because a converter may still hold rows until it
    // is told that the input has ended.
    const Result result = converter.Finish();
    EXPECT_EQ(pushed.text, Convert(options, input, 1000, Limits{}));
    EXPECT_EQ(result.exitStatus, kExitSomeFailed);
    // Rows that fail count as rows too: the latitude "x" makes the second of the three fail, which
    // also sets the exit status.
    EXPECT_EQ(result.rows, 3u);
    EXPECT_EQ(result.failedRows, 1u);
}

// A converter that notes the threads it converts on.
class ThreadNoter {
  public:
    // The constructor, SetPairField and Convert have the shapes that Runner expects of its
    // converter type. The options are ignored because no coordinate is computed here.
    explicit ThreadNoter(const Options&) {}
    void SetPairField(bool) {}
    bool Convert(const std::string_view*, Output& out, PointError&, std::string_view) {
        // Worker threads may call Convert at the same time, and they all insert into the one
        // shared set.
        const std::lock_guard lock(Mutex());
        Threads().insert(std::this_thread::get_id());
        out.Append("ok");
        return true;
    }
    // The mutex and the set are static because the test names only the type: Runner makes the
    // converters, and the test has no instance to ask.
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::set<std::thread::id>& Threads() {
        static std::set<std::thread::id> threads;
        return threads;
    }
};

// Whether points were converted on a thread other than the caller's: a single point or a short
// pipe never starts worker threads, a long input does, even with a small first read.
TEST(Runner, WorkerThreadsOnlyForInputLongerThanTheLimit) {
    // Each input line is 13 bytes, so 1000 lines are 13,000 bytes and 100,000 lines are 1,300,000.
    // The default limit must lie between those two for the cases that use every core, while the
    // last case passes its limit of 100 bytes within the eighth line.
    const struct {
        const char* name;
        int jobs;
        std::size_t lines;
        std::size_t threadsAfter;
        bool workers;
    } cases[] = {
        {"single_point_every_core", 0, 1, Limits{}.threadsAfter, false},
        {"short_pipe_every_core", 0, 1000, Limits{}.threadsAfter, false},
        {"long_input_every_core", 0, 100000, Limits{}.threadsAfter, true},
        {"long_input_one_thread", 1, 100000, Limits{}.threadsAfter, false},
        {"beyond_a_small_limit", 2, 1000, 100, true},
    };
    for (const auto& c : cases) {
        // hardware_concurrency may also return 0 when the number of cores is unknown, and the case
        // is skipped then too.
        if (c.workers && std::thread::hardware_concurrency() < 2 && c.jobs == 0) {
            continue;  // every core is one core
        }
        std::string input;
        for (std::size_t i = 0; i < c.lines; ++i) {
            input += "60.000 5.000\n";
        }
        // The set outlives each case, so threads noted by the previous one would otherwise be
        // counted again.
        ThreadNoter::Threads().clear();
        Options options = FindZone();
        options.jobs = c.jobs;
        // The single point arrives in one read. Longer inputs come in reads of 4096 characters,
        // which is 315 whole lines and the first character of the next, so the first read alone
        // says little about the length.
        StringSource source(input, c.lines == 1 ? input.size() : 4096);
        StringSink sink;
        {
            Runner<ThreadNoter> runner(options, sink, {}, Limits{1 << 20, 4096, c.threadsAfter});
            runner.Pull(source);
            EXPECT_EQ(runner.Finish().rows, c.lines) << c.name;
        }
        // This copy is made without the mutex, so it has to stay after the block that ends the
        // runner's life.
        const std::set<std::thread::id> seen = ThreadNoter::Threads();
        // Two signs of workers: more than one thread converted, or a single one that was not the
        // caller. A run wholly on the calling thread gives a set holding just its id, and both
        // tests are false.
        const bool workers = seen.size() > 1 || seen.count(std::this_thread::get_id()) == 0;
        EXPECT_EQ(workers, c.workers) << c.name;
    }
}

TEST(ConvertStream, ProgressEveryFewThousandRowsAndCancel) {
    std::string input;
    constexpr std::uint64_t kRows = 100000;  // many chunks of the threads' 64 KiB
    for (std::uint64_t i = 0; i < kRows; ++i) {
        input += "60.000 5.000\n";
    }
    for (const int jobs : {1, 2}) {
        Options options = FindZone();
        options.jobs = jobs;
        std::vector<std::uint64_t> seen;
        StringSource source(input);
        StringSink sink;
        // Returning true lets the run go on. The vector is filled without a lock, which relies on
        // progress calls coming one at a time even with two jobs.
        const Result all = ConvertStream(options, source, sink, [&](const Progress& p) {
            seen.push_back(p.rows);
            return true;
        });
        EXPECT_EQ(all.rows, kRows);
        // An assertion that ends the test, because back() on an empty vector is undefined.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), kRows);
        for (std::size_t i = 1; i < seen.size(); ++i) {
            // The counts are unsigned, so a report lower than the one before would wrap to a huge
            // difference and fail here as well.
            EXPECT_LE(seen[i] - seen[i - 1], 8192u) << jobs << " threads";
        }

        // The first source has been read to its end, so the cancelled run needs a new one over the
        // same input.
        StringSource again(input);
        StringSink cut;
        // The callback asks to stop at the first report of 4096 rows or more. Rows already under
        // way may still be finished, so the test asks only for fewer than all of them.
        const Result cancelled =
            ConvertStream(options, again, cut, [](const Progress& p) { return p.rows < 4096; });
        EXPECT_TRUE(cancelled.cancelled);
        EXPECT_LT(cancelled.rows, kRows);
        // What was written ends at a whole row.
        EXPECT_TRUE(cut.text.empty() || cut.text.back() == '\n');
    }
}

struct HeaderCase {
    const char* name;
    Options options;
    std::string header;
    // Column indexes from 0, in the order of the fields and not of the header: latitude,
    // longitude, or for the inverse zone, hemisphere, x, y, leaving out those not read from a
    // column. "lng,x,lat" gives {2, 0} and "zone,x,y,n/s" gives {0, 3, 1, 2}.
    std::vector<std::size_t> point;  // empty: refused
    std::string error;               // part of the message when refused
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

// Without a zone the header must have a zone column, so "x,y" is refused. With one given, such as
// "18T", only x and y are looked for.
Options Inverse(std::string zone = {}) {
    Options options;
    options.direction = Direction::kInverse;
    options.zone = std::move(zone);
    return options;
}

Options InverseHemisphereColumn() {
    Options options = Inverse();
    options.csv = true;
    options.hemisphere = Hemisphere::kFromColumn;
    return options;
}

// The names are given latitude first, so {"b", "a"} over the header "a,b" finds {1, 0}. Their case
// does not matter: "A" finds the column "a".
Options Named(std::vector<std::string> columns) {
    Options options;
    options.columns = std::move(columns);
    return options;
}

class HeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTest, FindsThePointsColumns) {
    const HeaderCase& c = GetParam();
    const HeaderColumns columns = AnalyseHeader(c.header, c.options);
    // A header is either resolved in full or refused with no columns at all, never half found.
    EXPECT_EQ(columns.ok, !c.point.empty());
    EXPECT_EQ(columns.point, c.point);
    EXPECT_THAT(columns.error, HasSubstr(c.error));
}

// Plain X and Y serve as longitude and latitude only when nothing speaks against it: "Y,X,id" is
// taken, but beside "UTM Zone" they are not. Two candidates for one field are refused rather than
// the first being chosen. Messages count columns from 1 while point counts from 0, so the
// "Longitude" reported as column 3 has index 2.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderTest,
    ::testing::Values(
        HeaderCase{"LatLon", Options{}, "id,Lat,LON", {1, 2}, ""},
        HeaderCase{"LongNamesWithBlanksAndBom",
                   Options{},
                   "\xEF\xBB\xBF latitude , longitude ",
                   {0, 1},
                   ""},
        HeaderCase{"LngAndLong", Options{}, "lng,x,lat", {2, 0}, ""},
        HeaderCase{"QuotedNames", Options{}, "\"lat\",\"lon\"", {0, 1}, ""},
        HeaderCase{"InverseZoneXY", Inverse(), "y,x,zone", {2, 1, 0}, ""},
        HeaderCase{"InverseUtmNames", Inverse("18T"), "utm_x,utm_y", {0, 1}, ""},
        HeaderCase{"Named", Named({"b", "a"}), "a,b", {1, 0}, ""},
        HeaderCase{"NoLongitude",
                   Options{},
                   "lat,z",
                   {},
                   "no longitude column (lon, lng, long or "
                   "longitude) in the header; its columns: "
                   "\"lat\", \"z\"; name the latitude and longitude columns with --columns"},
        // Suggested by a name that looks like the field, never by position.
        HeaderCase{"LikelyNameSuggested",
                   Options{},
                   "id,lat,lon_e",
                   {},
                   "name the latitude and longitude columns with --columns, such as "
                   "--columns 'lat,lon_e'"},
        HeaderCase{"GermanNames", Options{}, "Punkt,Hoehe,Breite,Laenge", {2, 3}, ""},
        HeaderCase{"GermanNamesWithUmlaut", Options{}, "Nr,Länge,Breite", {2, 1}, ""},
        HeaderCase{"SpanishNames", Options{}, "id,Latitud,Longitud", {1, 2}, ""},
        HeaderCase{"ItalianNames", Options{}, "Latitudine,Longitudine", {0, 1}, ""},
        HeaderCase{"GermanGridNames", Inverse(), "Zone,Rechtswert,Hochwert", {0, 1, 2}, ""},
        HeaderCase{"OstNordGridNames", Inverse("32U"), "Ost,Nord", {0, 1}, ""},
        HeaderCase{"SpanishGridNames", Inverse("30T"), "Norte,Este", {1, 0}, ""},
        HeaderCase{"GenericXYWhenNothingPlainer", Options{}, "Y,X,id", {0, 1}, ""},
        HeaderCase{
            "GenericXYNotBesideAZoneColumn", Options{}, "UTM Zone,X,Y", {}, "no latitude column"},
        HeaderCase{"ProgramSpellings", Options{}, "LAT_DD,Lon (deg)", {0, 1}, ""},
        HeaderCase{
            "UnitsInBrackets", Inverse(), "UTM-Zone,Easting [m],Northing (m)", {0, 1, 2}, ""},
        HeaderCase{"TwoGenericCandidates",
                   Options{},
                   "lat,POINT_X,x",
                   {},
                   "two columns for the longitude"},
        HeaderCase{"NameWithAComma", Named({"Lat, deg", "lon"}), "\"Lat, deg\",lon", {0, 1}, ""},
        HeaderCase{"HemisphereColumn", InverseHemisphereColumn(), "zone,x,y,n/s", {0, 3, 1, 2}, ""},
        HeaderCase{"WrongDelimiter", Options{}, "lat;lon", {}, "give --delimiter ';'"},
        HeaderCase{"Twice",
                   Options{},
                   "lon,lat,Longitude",
                   {},
                   "two columns for the longitude: \"lon\" (column 1) and \"Longitude\" (column "
                   "3)"},
        HeaderCase{"InverseWithoutZone", Inverse(), "x,y", {}, "no zone column (zone)"},
        HeaderCase{"NamedMissing", Named({"a", "c"}), "a,b", {}, "no longitude column (c)"},
        HeaderCase{"NamedTwiceTheSame",
                   Named({"a", "A"}),
                   "a,b",
                   {},
                   "the latitude and the longitude cannot both be column 1 (\"a\")"}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

TEST(Header, AddedColumnsByMode) {
    EXPECT_THAT(AddedColumns(Options{}), ElementsAre("zone", "easting", "northing", "error"));
    EXPECT_THAT(AddedColumns(Inverse()), ElementsAre("latitude", "longitude", "error"));
    // MGRS takes the place of zone, easting and northing with a single column, while convergence
    // brings two, itself and the scale. The error column stays last in each mode tested.
    Options exact;
    exact.exact = true;
    exact.mgrs = true;
    exact.convergence = true;
    EXPECT_THAT(AddedColumns(exact), ElementsAre("mgrs", "convergence", "scale", "error"));
}

}  // namespace
}  // namespace projkit::batch
