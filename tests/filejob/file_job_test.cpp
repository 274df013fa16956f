// The file job without a window: the output's default name, the checks of the two files, the
// head of the input, and the promise that nothing is lost: a stop, a full disk or an input that
// changes while it is read leave the target as it was and no piece of output anywhere.
#include "filejob/file_job.h"
#include "filejob/table_head.h"
#include "tests/data/exact_points.h"
#include "tests/filejob/gate.h"
#include "tests/filejob/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <ostream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Stands outside the project's namespace because GoogleTest looks for it in QString's own, the
// global one. Inside projkit::filejob it would not be found, and a failure would not show the text
// as a string.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace projkit::filejob {
namespace {

// A table of waypoints with a header and rows rows.
QByteArray Waypoints(int rows) {
    // The table depends on rows alone, so a test can call this again to check that an input is
    // unchanged. Latitudes run from 30 to 30.99 and repeat after 100 rows, longitudes from -75 to
    // -74.64 after 37: row 138 has 30.38 and -74.73. All of it lies in zone 18, band R, so no row
    // fails for its position.
    QByteArray text = "id,name,lat,lon\n";
    for (int i = 0; i < rows; ++i) {
        text += QByteArray::number(i) + ",mark " + QByteArray::number(i) + "," +
                QByteArray::number(30.0 + (i % 100) * 0.01) + "," +
                QByteArray::number(-75.0 + (i % 37) * 0.01) + "\n";
    }
    return text;
}

class FileJobTest : public ::testing::Test, protected testing_support::TempFolder {};

// ---------------------------------------------------------------------------------------------
// Names and checks

struct OutputCase {
    const char* name;
    const char* input;
    bool inverse;
    const char* output;
};

// Has to stand in OutputCase's namespace to be found by GoogleTest, which would otherwise print
// the struct's bytes.
void PrintTo(const OutputCase& row, std::ostream* out) {
    *out << row.name;
}

class DefaultOutputName : public ::testing::TestWithParam<OutputCase> {};

TEST_P(DefaultOutputName, TagsTheNameBeforeItsExtension) {
    // The name is worked out from the text of the path; the folders in the table are not created
    // by the test.
    EXPECT_EQ(DefaultOutput(QString::fromUtf8(GetParam().input), GetParam().inverse),
              QString::fromUtf8(GetParam().output));
}

// The extension begins at the last dot of the file name, not of the path: a search through the
// whole of /data.v2/marks would put the tag into the folder's name. A dot that opens the name
// starts no extension, so .csv becomes .csv-utm.
INSTANTIATE_TEST_SUITE_P(
    FileJob, DefaultOutputName,
    ::testing::Values(
        OutputCase{"to_utm", "/data/marks.csv", false, "/data/marks-utm.csv"},
        OutputCase{"to_latitude_longitude", "/data/marks.csv", true, "/data/marks-latlon.csv"},
        OutputCase{"last_dot_only", "/data/marks.2024.txt", false, "/data/marks.2024-utm.txt"},
        OutputCase{"no_extension", "/data/marks", false, "/data/marks-utm"},
        OutputCase{"dot_in_the_folder", "/data.v2/marks", true, "/data.v2/marks-latlon"},
        OutputCase{"leading_dot_is_the_name", "/data/.csv", false, "/data/.csv-utm"},
        OutputCase{"relative", "marks.CSV", false, "marks-utm.CSV"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileJobTest, OutputThatIsTheInputIsRefusedUnderEveryName) {
    const QString input = Write(QStringLiteral("marks.csv"), Waypoints(2));
    // A hard link gives the same file a second name in full standing. Neither comparing nor
    // tidying up the paths can reveal it; the check has to ask the file system whether both are
    // one file.
    ASSERT_EQ(::link(QFile::encodeName(input).constData(),
                     QFile::encodeName(Path(QStringLiteral("same.csv"))).constData()),
              0);
    const QString refusal = QStringLiteral(
        "The output file is the input file itself. Choose another output file: the input is "
        "only ever read.");
    // The three spellings need different checks: the same text, a path that differs only by /./,
    // and the link's unrelated name.
    for (const QString& output :
         {input, Folder() + QStringLiteral("/./marks.csv"), Path(QStringLiteral("same.csv"))}) {
        EXPECT_EQ(CheckFiles(input, output), refusal) << output.toStdString();
    }
    // The counterpart: another name in the same folder passes although nothing exists there yet,
    // and the empty text says so.
    EXPECT_EQ(CheckFiles(input, Path(QStringLiteral("marks-utm.csv"))), QString());
}

TEST_F(FileJobTest, OutputFolderMustExistAndOutputMustBeAFile) {
    const QString input = Write(QStringLiteral("marks.csv"), Waypoints(2));
    EXPECT_EQ(
        CheckFiles(input, Path(QStringLiteral("gone/marks-utm.csv"))),
        QStringLiteral("The output folder %1 does not exist.").arg(Path(QStringLiteral("gone"))));
    // The folder exists and is writable, so the check must look at what the output itself is and
    // not only at the folder around it.
    EXPECT_EQ(CheckFiles(input, Folder()),
              QStringLiteral("%1 is a folder. Choose a file name for the output.").arg(Folder()));
}

TEST_F(FileJobTest, UnwritableOutputFolderIsRefused) {
    // Permission bits do not hold the superuser back, so the refusal expected below would not
    // come.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into read-only folders";
    }
    const QString input = Write(QStringLiteral("marks.csv"), Waypoints(2));
    ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("locked")));
    // Mode 0555 lets the folder be entered and listed but nothing be created in it, which sets
    // this refusal apart from the one for a missing folder.
    ASSERT_EQ(::chmod(QFile::encodeName(Path(QStringLiteral("locked"))).constData(), 0555), 0);
    EXPECT_EQ(CheckFiles(input, Path(QStringLiteral("locked/marks-utm.csv"))),
              QStringLiteral("The output folder %1 cannot be written: Permission denied.")
                  .arg(Path(QStringLiteral("locked"))));
}

TEST_F(FileJobTest, HeadOfAnUnreadableFileSaysWhy) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads unreadable files";
    }
    const QString input = Write(QStringLiteral("marks.csv"), Waypoints(2));
    // Mode 0200 leaves its owner the right to write but not to read: the file is there and can be
    // examined, and only opening it for reading fails.
    ASSERT_EQ(::chmod(QFile::encodeName(input).constData(), 0200), 0);
    EXPECT_EQ(ReadHead(input).problem,
              QStringLiteral("%1 cannot be read: Permission denied.").arg(input));
}

TEST_F(FileJobTest, HeadNamesWhatCannotBeConverted) {
    const QString missing = Path(QStringLiteral("missing.csv"));
    EXPECT_EQ(ReadHead(missing).problem,
              QStringLiteral("%1 cannot be read: No such file or directory.").arg(missing));
    EXPECT_EQ(ReadHead(Folder()).problem,
              QStringLiteral("%1 is a folder, not a file.").arg(Folder()));

    // The length is given because the NUL bytes would otherwise end the literal. Eight bytes come
    // before the first NUL, so it is number 9 in the message, which counts from 1.
    const QString binary =
        Write(QStringLiteral("photo.csv"), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
    EXPECT_EQ(ReadHead(binary).problem,
              QStringLiteral("%1 is not a text table: it holds binary data (a NUL byte at byte "
                             "9).")
                  .arg(binary));

    // A spreadsheet's "Unicode text": the encoding is named, not a NUL byte.
    const QString wide =
        Write(QStringLiteral("wide.csv"), QByteArray("\xff\xfel\0a\0t\0,\0l\0o\0n\0\n\0", 18));
    // FF FE at the start is the byte order mark of UTF-16LE. It has to be looked at before the
    // search for NUL bytes: this text has one as its fourth byte and would otherwise be reported
    // as binary data.
    EXPECT_EQ(ReadHead(wide).problem,
              QStringLiteral("%1 is UTF-16LE text, not UTF-8: convert it first (for example iconv "
                             "-f UTF-16LE -t UTF-8).")
                  .arg(wide));

    const QString pipe = Path(QStringLiteral("pipe.csv"));
    // Opening a pipe to read normally waits until someone opens it to write, and here nobody does.
    // The kind of file must be known before a blocking open, or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(ReadHead(pipe).problem, QStringLiteral("%1 is not a file.").arg(pipe));

    const QString table = Write(QStringLiteral("marks.csv"), Waypoints(3));
    const Head head = ReadHead(table);
    EXPECT_EQ(head.problem, QString());
    // Three rows fit into the head, so it is marked as whole and its text must equal the file byte
    // for byte, line ends included.
    EXPECT_TRUE(head.whole);
    EXPECT_EQ(QByteArray::fromStdString(head.text), Waypoints(3));
}

TEST(FileJobSummary, CountsRowsAndFailuresWithGroupedDigits) {
    // rows counts the failed ones too, so the converted number is the difference: 1,000,000 rows
    // with 3 failed give 999,997. Without failures the sentence is shorter, and a single row takes
    // the singular.
    Progress progress;
    progress.rows = 1;
    EXPECT_EQ(Summary(progress), QStringLiteral("1 row converted."));
    progress.rows = 1000000;
    EXPECT_EQ(Summary(progress), QStringLiteral("1,000,000 rows converted."));
    progress.failed = 3;
    EXPECT_EQ(
        Summary(progress),
        QStringLiteral("999,997 of 1,000,000 rows converted, 3 failed: see the error column."));
    progress.rows = 3;
    progress.failed = 1;
    EXPECT_EQ(Summary(progress),
              QStringLiteral("2 of 3 rows converted, 1 failed: see the error column."));
    progress.failed = 3;
    // With every row failed the sentence keeps its form and starts with 0 instead of wrapping
    // round or falling back to the short one.
    EXPECT_EQ(Summary(progress),
              QStringLiteral("0 of 3 rows converted, 3 failed: see the error column."));
    EXPECT_EQ(Grouped(0), QStringLiteral("0"));
    EXPECT_EQ(Grouped(999), QStringLiteral("999"));
    EXPECT_EQ(Grouped(1234), QStringLiteral("1,234"));
    // The largest unsigned 64-bit number: passing through a signed type would turn it into -1. The
    // values before it stand on either side of the first separator.
    EXPECT_EQ(Grouped(18446744073709551615u), QStringLiteral("18,446,744,073,709,551,615"));
}

// ---------------------------------------------------------------------------------------------
// Running

using ::projkit::testing_support::Gate;

TEST_F(FileJobTest, ConvertedOutputTakesTheTargetsPlaceAtTheEnd) {
    const QString input = Write(QStringLiteral("marks.csv"), Waypoints(20000));
    const QString output = Path(QStringLiteral("marks-utm.csv"));
    Job job(input, output, FileOptions());
    const Result result = job.Run();
    EXPECT_EQ(result.outcome, Result::Outcome::Converted) << result.message.toStdString();
    // The header line is not a row, so the count is 20000 for a file of 20001 lines, while
    // bytesRead below takes in the header as well.
    EXPECT_EQ(result.progress.rows, 20000u);
    EXPECT_EQ(result.progress.bytesRead, static_cast<std::uint64_t>(Waypoints(20000).size()));
    // The whole folder is listed, so a temporary file left behind would fail the test just as a
    // missing output would.
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("marks-utm.csv"), QStringLiteral("marks.csv")}));
    EXPECT_EQ(Read(input), Waypoints(20000));
}

TEST_F(FileJobTest, StopMidwayLeavesNoOutputAndTheOldTargetAsItWas) {
    const QString input = Write(QStringLiteral("marks.csv"), Waypoints(50000));
    const QString output = Write(QStringLiteral("marks-utm.csv"), "the old output\n");
    Gate gate;
    Job job(input, output, FileOptions());
    // Set before Start, so that it is there for the first piece. The job calls it between pieces,
    // and the wait holds it in the middle of the file for as long as the test needs.
    job.SetPieceObserver([&] { gate.Wait(); });
    std::atomic<bool> finished{false};
    Result result;
    // The result is stored before the flag. The atomic flag makes that order hold for the test's
    // thread, so once it sees finished it may read result without a lock.
    job.Start([&](const Result& r) {
        result = r;
        finished = true;
    });
    // Returns once the job has reached the gate. From here until the gate opens the job stands
    // still, so the checks do not depend on timing.
    gate.AwaitArrival();
    // Mid-way: the output being written is nowhere to be seen.
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("marks-utm.csv"), QStringLiteral("marks.csv")}));
    EXPECT_TRUE(job.Running());
    // Some but not all of the input has been read, which needs a file of more than one piece; a
    // much shorter table could be read to its end before the gate.
    EXPECT_GT(job.Snapshot().bytesRead, 0u);
    EXPECT_LT(job.Snapshot().bytesRead, job.Snapshot().totalBytes);
    // The stop must come before the gate opens. The other way round the job could run on to its
    // end first and report a finished conversion.
    job.Stop();
    gate.Open();
    while (!finished) {
        std::this_thread::yield();
    }
    EXPECT_EQ(result.outcome, Result::Outcome::Stopped);
    // Already expected when the callback has only just set the flag, so the job must stop counting
    // as running before it calls back.
    EXPECT_FALSE(job.Running());
    EXPECT_EQ(Read(output), QByteArray("the old output\n"));
    EXPECT_EQ(Read(input), Waypoints(50000));
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("marks-utm.csv"), QStringLiteral("marks.csv")}));
}

TEST_F(FileJobTest, InputThatChangesWhileReadGivesNoOutput) {
    const QString input = Write(QStringLiteral("marks.csv"), Waypoints(50000));
    const QString output = Path(QStringLiteral("marks-utm.csv"));
    Job job(input, output, FileOptions());
    // The observer can be called for every piece; the flag makes the change happen once, after
    // reading has begun.
    bool appended = false;
    job.SetPieceObserver([&] {
        if (!appended) {
            appended = true;
            QFile file(input);
            // An ASSERT inside the lambda leaves only the lambda: the job would run on, and the
            // outcome checked below would then be the wrong one as well.
            ASSERT_TRUE(file.open(QIODevice::Append));
            // The added row would convert well by itself, so the failure can only come from the
            // file having changed.
            file.write("50000,late mark,35.0,-75.0\n");
        }
    });
    const Result result = job.Run();
    EXPECT_EQ(result.outcome, Result::Outcome::Failed);
    EXPECT_EQ(result.message,
              QStringLiteral("%1 changed while it was read. Nothing was written: convert it again "
                             "once nothing else writes to it.")
                  .arg(input));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("marks.csv")});
}

// A disk that fills up: the process may write no more than limit bytes into any file.
class FileSizeLimit {
  public:
    // The order matters: the old limit is read first so that it can be put back, and the signal is
    // ignored before the limit falls, since by default SIGXFSZ ends the process at the first write
    // beyond it.
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        rlimit lowered = saved_;
        // Only the soft limit is lowered. A process without privileges can raise that again up to
        // the hard one, but could never get back a hard limit it had lowered.
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undone in reverse: the limit is lifted while the signal is still ignored, so no write in
    // between can end the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }
    // A copy would restore the saved limit and handler a second time, perhaps while another
    // object's limit is meant to hold.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*handler_)(int) = nullptr;
};

TEST_F(FileJobTest, FullDiskLeavesTheOldTargetAsItWas) {
    // Both files are written before the limit applies. The input alone exceeds it: 100000 rows of
    // at least 15 bytes are about 1.5 million, against the 262,144 that are allowed.
    const QString input = Write(QStringLiteral("marks.csv"), Waypoints(100000));
    const QString output = Write(QStringLiteral("marks-utm.csv"), "the old output\n");
    Result result;
    {
        // Lives only for the run. The block ends before the checks, so they and the rest of the
        // test program work under the old limit again.
        const FileSizeLimit full(256 * 1024);
        result = Job(input, output, FileOptions()).Run();
    }
    EXPECT_EQ(result.outcome, Result::Outcome::Failed);
    // Only the beginning and the end are compared; the reason between them is the system's own
    // wording.
    EXPECT_TRUE(result.message.startsWith(output + QStringLiteral(" cannot be written: ")))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.endsWith(QStringLiteral(". Nothing was written.")))
        << result.message.toStdString();
    EXPECT_EQ(Read(output), QByteArray("the old output\n"));
    EXPECT_EQ(Read(input), Waypoints(100000));
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("marks-utm.csv"), QStringLiteral("marks.csv")}));
}

TEST_F(FileJobTest, KilledMidwayLeavesNoPieceOfOutput) {
    const QString input = Write(QStringLiteral("marks.csv"), Waypoints(50000));
    const QString output = Write(QStringLiteral("marks-utm.csv"), "the old output\n");
    // The job runs in a program of its own, because killing it in this one would end the test as
    // well.
    QProcess runner;
    runner.start(QStringLiteral(PROJKIT_JOB_RUNNER), {input, output});
    // Waits until the runner has said something, 30 seconds at most, so that it is not killed
    // while still starting up.
    ASSERT_TRUE(runner.waitForReadyRead(30000));
    EXPECT_EQ(runner.readAllStandardOutput(), QByteArray("converting\n"));
    // On Unix this sends SIGKILL, which a program cannot catch: no destructor or handler runs. A
    // clean folder afterwards therefore cannot depend on the job tidying up.
    runner.kill();
    ASSERT_TRUE(runner.waitForFinished(30000));
    // Tells a runner that was killed from one that had already ended by itself, in which case the
    // checks below would prove nothing.
    EXPECT_EQ(runner.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(Read(output), QByteArray("the old output\n"));
    EXPECT_EQ(Read(input), Waypoints(50000));
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("marks-utm.csv"), QStringLiteral("marks.csv")}));
}

// ---------------------------------------------------------------------------------------------
// Engines

using ::projkit::testing::ExactPoint;
using ::projkit::testing::kExactDegrees;
using ::projkit::testing::kExactMetres;

// The numbers among the fields the conversion appends to the first data row (a zone text and
// the empty error column left out).
QList<double> AddedNumbers(const QByteArray& output, qsizetype inputColumns) {
    const QList<QByteArray> lines = output.split('\n');
    EXPECT_GE(lines.size(), 2);
    QList<double> numbers;
    const QList<QByteArray> fields = lines.value(1).split(',');
    for (qsizetype i = inputColumns; i < fields.size(); ++i) {
        bool number = false;
        const double value = fields[i].toDouble(&number);
        // What does not read as a number is passed over. With two input columns,
        // 30,-75,18R,500000,3318785.45732298, gives 500000 and 3318785.45732298; the zone and the
        // empty last field drop out.
        if (number) {
            numbers << value;
        }
    }
    return numbers;
}

QByteArray Metres(double value) {
    char text[64];
    // Ten decimals in fixed notation. QByteArray::number would keep six significant digits by
    // default and write a northing of 3318785.457 as 3.31879e+06, far too coarse for the
    // comparison.
    std::snprintf(text, sizeof text, "%.10f", value);
    return text;
}

class ExactPointJob : public FileJobTest, public ::testing::WithParamInterface<ExactPoint> {
  protected:
    // The numbers the conversion of a two-column table's one row appends.
    QList<double> Convert(const QByteArray& table, const batch::Options& choices) {
        const QString input = Write(QStringLiteral("points.csv"), table);
        const QString output = Path(QStringLiteral("points-out.csv"));
        const Result result = Job(input, output, choices).Run();
        EXPECT_EQ(result.outcome, Result::Outcome::Converted) << result.message.toStdString();
        // A row that fails does not change the job's outcome, so the count is checked too; the
        // output is printed because its error column tells the reason.
        EXPECT_EQ(result.progress.failed, 0u) << Read(output).toStdString();
        return AddedNumbers(Read(output), 2);
    }
};

// The default engine is the exact one: the shared table of GeographicLib's results, forward in
// the row's zone with the convergence and scale, and back.
TEST_P(ExactPointJob, DefaultEngineGivesTheTablesValues) {
    const ExactPoint& row = GetParam();
    batch::Options choices = FileOptions();
    choices.spheroid = std::stoi(row.spheroid);
    choices.zone = row.zone;
    // Adds two numbers to the row, so grid holds the easting, northing, convergence and scale in
    // that order.
    choices.convergence = true;
    const QList<double> grid =
        Convert("lat,lon\n" + QByteArray::fromStdString(row.lat + "," + row.lon) + "\n", choices);
    // An ASSERT, because the indexes below would otherwise reach past the end of a shorter list.
    ASSERT_EQ(grid.size(), 4);
    EXPECT_NEAR(grid[0], row.easting, kExactMetres);
    EXPECT_NEAR(grid[1], row.northing, kExactMetres);
    EXPECT_NEAR(grid[2], row.convergence, kExactDegrees);
    // The scale is a plain ratio; it is held to the same numeric tolerance as the angles.
    EXPECT_NEAR(grid[3], row.scale, kExactDegrees);

    choices.direction = batch::Direction::kInverse;
    // Switched off again so that the row back gains the latitude and longitude alone. The zone
    // stays fixed, which is why the table below needs only x and y.
    choices.convergence = false;
    const QList<double> point =
        Convert("x,y\n" + Metres(row.easting) + "," + Metres(row.northing) + "\n", choices);
    ASSERT_EQ(point.size(), 2);
    EXPECT_NEAR(point[0], row.latitude, kExactDegrees);
    EXPECT_NEAR(point[1], row.longitude, kExactDegrees);
}

INSTANTIATE_TEST_SUITE_P(Table, ExactPointJob,
                         ::testing::ValuesIn(::projkit::testing::LoadExactPoints()),
                         [](const auto& info) { return info.param.TestName(); });

// The window's numbers are the window's engine's output as it always was, byte for byte: the
// single-precision angles and the window's texts. (The same rows in the exact engine differ in
// the last digits.)
TEST_F(FileJobTest, WindowsNumbersAreTheLegacyEnginesOutput) {
    // The first row lies on the central meridian of zone 18, 75 degrees west, so its easting is
    // the false easting of 500000 exactly.
    const QString input = Write(QStringLiteral("marks.csv"), Waypoints(3));
    batch::Options choices = FileOptions();
    choices.exact = false;
    choices.spheroid = 6;
    const QString output = Path(QStringLiteral("marks-utm.csv"));
    ASSERT_EQ(Job(input, output, choices).Run().outcome, Result::Outcome::Converted);
    EXPECT_EQ(Read(output),
              QByteArray("id,name,lat,lon,zone,easting,northing,error\n"
                         "0,mark 0,30,-75,18R,500000,3318785.45732298,\n"
                         "1,mark 1,30.01,-74.99,18R,500964.586153921,3319893.60670019,\n"
                         "2,mark 2,30.02,-74.98,18R,501928.243102244,3321001.84188746,\n"));

    // The first output serves as the next input. No zone was set, so each row's comes from the
    // file's own zone column, and the new columns go after the old ones: the header then names
    // error twice.
    choices.direction = batch::Direction::kInverse;
    ASSERT_EQ(Job(output, Path(QStringLiteral("marks-back.csv")), choices).Run().outcome,
              Result::Outcome::Converted);
    EXPECT_EQ(Read(Path(QStringLiteral("marks-back.csv"))),
              QByteArray("id,name,lat,lon,zone,easting,northing,error,latitude,longitude,error\n"
                         "0,mark 0,30,-75,18R,500000,3318785.45732298,,30.0000000,-75.0000000,\n"
                         "1,mark 1,30.01,-74.99,18R,500964.586153921,3319893.60670019,,"
                         "30.0100002,-74.9899979,\n"
                         "2,mark 2,30.02,-74.98,18R,501928.243102244,3321001.84188746,,"
                         "30.0200005,-74.9800034,\n"));
}

// The command line the dialog shows converts the file as the job does, for each way a UTM
// point's hemisphere is given: its zone's band, one for the whole file, or a column of its own.
TEST_F(FileJobTest, CommandLineConvertsAsTheJobDoesForEachHemisphereChoice) {
    using projkit::batch::Hemisphere;
    struct Case {
        Hemisphere hemisphere;
        const char* file;
    };
    // Southern northings are counted from 10,000,000 at the equator, so 6237844 lies about as far
    // south as 3762155 lies north. In the first table the bands S and H tell the two apart; a bare
    // 18 needs the hemisphere from elsewhere.
    const Case cases[] = {
        {Hemisphere::kFromZone, "zone,x,y\n18S,500000,3762155\n18H,500000,6237844\n"},
        {Hemisphere::kNorth, "zone,x,y\n18,500000,3762155\n"},
        {Hemisphere::kSouth, "zone,x,y\n18,500000,6237844\n"},
        {Hemisphere::kFromColumn,
         "zone,hemisphere,x,y\n18,S,500000,6237844\n18,north,500000,3762155\n"},
    };
    for (const Case& c : cases) {
        const QString input = Write(QStringLiteral("grid.csv"), c.file);
        const QString output = Path(QStringLiteral("grid-latlon.csv"));
        // Made anew for each case, so that no choice carries over. The two file names are reused,
        // and every round replaces the output of the one before.
        batch::Options choices = FileOptions();
        choices.direction = batch::Direction::kInverse;
        choices.hemisphere = c.hemisphere;
        const Result result = Job(input, output, choices).Run();
        ASSERT_EQ(result.outcome, Result::Outcome::Converted) << c.file;
        EXPECT_EQ(result.progress.failed, 0u) << Read(output).toStdString();

        QProcess cli;
        // The table goes in through standard input and comes back on standard output, so the
        // arguments hold only the choices and no file names.
        cli.setStandardInputFile(input);
        cli.start(QStringLiteral(PROJKIT_CLI), CommandLineArguments(choices));
        ASSERT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        // Byte for byte, header and line ends included, and not merely the same numbers.
        EXPECT_EQ(cli.readAllStandardOutput(), Read(output)) << c.file;
    }
}

// The convergence and scale need the exact engine: the window's engine has none to write.
TEST_F(FileJobTest, ConvergenceWithTheWindowsNumbersIsRefused) {
    batch::Options choices = FileOptions();
    choices.exact = false;
    choices.convergence = true;
    // Only the fact of a refusal is checked, not its words. Switching the exact engine on below,
    // with nothing else changed, makes the same options pass, so the refusal is due to the two
    // choices together.
    EXPECT_NE(projkit::batch::CheckOptions(JobOptions(choices)), "");
    choices.exact = true;
    EXPECT_EQ(projkit::batch::CheckOptions(JobOptions(choices)), "");
    EXPECT_TRUE(CommandLineArguments(choices).contains(QStringLiteral("--convergence")));
    EXPECT_FALSE(CommandLineArguments(choices).contains(QStringLiteral("--legacy")));
    choices.exact = false;
    // The arguments are built from the choices without checking them: convergence is still on
    // here, and the engine's switch is listed all the same.
    EXPECT_TRUE(CommandLineArguments(choices).contains(QStringLiteral("--legacy")));
}

}  // namespace
}  // namespace projkit::filejob
