/*
 * Checks how the four settings are saved, loaded and located, against real files in a temporary
 * folder. Two readings are compared with expected values: LoadSettings takes what formatted input
 * would take, without checks of range, while ReadSettings replaces unusable values by defaults and
 * reports damage. The saving tests look at the exact bytes, the errors returned and what is left
 * in the folder. The fixture makes the folder before each test and removes it afterwards, so tests
 * share no files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "settings/settings_file.h"

namespace projkit {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class SettingsFile : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so it needs a string it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "projkit-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Only the name is set. The file does not exist until a test writes it, which is how the
        // tests without a file begin.
        file_ = dir_ / "projkit.ini";
    }
    void TearDown() override {
        // A test may leave the folder read-only, and then its entries could not be deleted. Write
        // permission has to come back before remove_all.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    void Write(const std::string& content) {
        // Binary mode keeps line ends as given. The stream closes on return, so the content is in
        // the file before the next read.
        std::ofstream out(file_, std::ios::binary);
        out << content;
    }
    std::string Read() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream text;
        // For an empty or missing file nothing is inserted, and the result is an empty string.
        text << in.rdbuf();
        return text.str();
    }

    // The four values, compared and shown whole.
    struct Values {
        // These are the defaults handed to LoadSettings. A value it cannot read keeps what stands
        // here.
        std::string zone = "18S";
        int spheroid = 2;
        int angleFormat = 1;
        int direction = 0;

        bool operator==(const Values&) const = default;
        // GoogleTest finds this operator and prints both sets of values when a comparison fails.
        friend std::ostream& operator<<(std::ostream& os, const Values& v) {
            return os << '"' << v.zone << "\" " << v.spheroid << ' ' << v.angleFormat << ' '
                      << v.direction;
        }
    };
    // Brings the checked reading's result into the same type, so both readings are compared alike.
    static Values Of(const Settings& s) { return {s.zone, s.spheroid, s.angleFormat, s.direction}; }
    Values Load() const {
        Values v;
        // The four values go in as defaults and come out as read, through the same variables.
        LoadSettings(file_, v.zone, v.spheroid, v.angleFormat, v.direction);
        return v;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(SettingsFile, NoFileKeepsTheDefaults) {
    const Values v = Load();
    EXPECT_EQ(v, (Values{"18S", 2, 1, 0}));
}

TEST_F(SettingsFile, SavedValuesLoadBack) {
    // The returned error converts to false when there is none.
    EXPECT_FALSE(SaveSettings(file_, "33T", 6, 0, 1));
    EXPECT_EQ(Read(), "33T\n6\n0\n1\n");
    const Values v = Load();
    EXPECT_EQ(v, (Values{"33T", 6, 0, 1}));
}

// A file's content and the values read from it; for the window's checked reading, whether a
// value took its default.
struct ContentRow {
    // The name becomes the test's name. Rows for the unchecked reading leave damaged out, as
    // LoadSettings reports no such thing.
    const char* name;
    const char* content;
    const char* zone;
    int spheroid;
    int angleFormat;
    int direction;
    bool damaged = false;
};

std::string RowName(const testing::TestParamInfo<ContentRow>& info) {
    return info.param.name;
}

// WithParamInterface adds only the parameter. The fixture already derives from testing::Test, and
// TestWithParam would bring in a second copy of that base.
class SettingsContent : public SettingsFile, public testing::WithParamInterface<ContentRow> {};

TEST_P(SettingsContent, LoadsLikeFormattedInput) {
    const ContentRow& row = GetParam();
    Write(row.content);
    const Values v = Load();
    EXPECT_EQ(v, (Values{row.zone, row.spheroid, row.angleFormat, row.direction}));
}

// Reading goes word by word, not line by line, and the first failure leaves all later values at
// their defaults. "08" is read as octal: it gives 0 and stops at the 8, which becomes the angle
// format, and the next line's 1 becomes the direction. After an empty zone line everything moves
// up by one: zone 6, spheroid 0, angle format 1, and no text for the direction, which stays 0. A
// number too large for an int becomes the largest int and does not stop the reading.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsContent,
    testing::Values(ContentRow{"FirstExitWithoutChanges", "18S\n2\n1\n0\n", "18S", 2, 1, 0},
                    ContentRow{"OnlyTheZone", "33T", "33T", 2, 1, 0},
                    ContentRow{"AllOnOneLine", "33T 6 0 1", "33T", 6, 0, 1},
                    ContentRow{"WindowsLineEnds", "33T\r\n6\r\n0\r\n1\r\n", "33T", 6, 0, 1},
                    // the letter of "18 S" stops every integer reading
                    ContentRow{"ZoneWithABlank", "18 S\n6\n0\n1\n", "18", 2, 1, 0},
                    // an empty first line: the word reading takes the spheroid line
                    ContentRow{"EmptyZoneLine", "\n6\n0\n1\n", "6", 0, 1, 0},
                    ContentRow{"NoSelection", "18S\n-1\n1\n0\n", "18S", -1, 1, 0},
                    ContentRow{"Octal", "18S\n010\n1\n0\n", "18S", 8, 1, 0},
                    ContentRow{"Hexadecimal", "18S\n0x10\n1\n0\n", "18S", 16, 1, 0},
                    ContentRow{"OctalStopsAtEight", "18S\n08\n1\n0\n", "18S", 0, 8, 1},
                    ContentRow{"NotRangeChecked", "18S\n9\n5\n7\n", "18S", 9, 5, 7},
                    ContentRow{"BadItemStopsTheLaterOnes", "18S\n6\nx\n1\n", "18S", 6, 1, 0},
                    ContentRow{"LoneSignIsBad", "18S\n-\n0\n1\n", "18S", 2, 1, 0},
                    ContentRow{"HugeNumberStopsAtTheIntRange", "18S 99999999999 0 1", "18S",
                               2147483647, 0, 1}),
    RowName);

// The window's reading: each value out of its range or not of its kind takes its own default
// (here 18S, 2, 1, 0), the others are kept.
class CheckedContent : public SettingsFile, public testing::WithParamInterface<ContentRow> {};

TEST_P(CheckedContent, EachBadValueTakesItsOwnDefault) {
    const ContentRow& row = GetParam();
    Write(row.content);
    const SettingsReading reading = ReadSettings(file_, Settings{});
    EXPECT_EQ(Of(reading.values), (Values{row.zone, row.spheroid, row.angleFormat, row.direction}));
    EXPECT_EQ(reading.damaged, row.damaged);
}

// A number out of range costs only itself: with spheroid 8 the default 2 is used, and 0 and 1
// after it stand. A word in place of a number also costs what follows: in "33T 6 x 1" the
// direction is 0 although the file says 1. A loosely written zone such as 033t is brought to 33T
// and is no damage, but -1, which LoadSettings accepts as a spheroid, is.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckedContent,
    testing::Values(ContentRow{"Sound", "33T\n6\n0\n1\n", "33T", 6, 0, 1, false},
                    ContentRow{"ZoneInALooseForm", "033t\n6\n0\n1\n", "33T", 6, 0, 1, false},
                    ContentRow{"EveryNumberOutOfRange", "18S\n99\n-5\n7\n", "18S", 2, 1, 0, true},
                    ContentRow{"NoSelection", "33T\n-1\n0\n1\n", "33T", 2, 0, 1, true},
                    ContentRow{"LastSpheroid", "33T\n7\n0\n1\n", "33T", 7, 0, 1, false},
                    ContentRow{"SpheroidPastTheList", "33T\n8\n0\n1\n", "33T", 2, 0, 1, true},
                    ContentRow{"NotAZone", "zzz\n6\n0\n1\n", "18S", 6, 0, 1, true},
                    ContentRow{"ZoneOutOfRange", "61T\n6\n0\n1\n", "18S", 6, 0, 1, true},
                    ContentRow{"BinaryZone", "\xff\xfe\n6\n0\n1\n", "18S", 6, 0, 1, true},
                    ContentRow{"DirectionMissing", "33T\n6\n0\n", "33T", 6, 0, 0, true},
                    ContentRow{"WordInPlaceOfANumber", "33T\n6\nx\n1\n", "33T", 6, 1, 0, true},
                    ContentRow{"Empty", "", "18S", 2, 1, 0, true}),
    RowName);

TEST_F(SettingsFile, CheckedReadingOfNoFileIsAFirstStart) {
    const SettingsReading reading = ReadSettings(file_, Settings{});
    // A missing file is not damage, unlike the empty file in the table above, so a first start can
    // be told from a spoilt file.
    EXPECT_FALSE(reading.damaged);
    EXPECT_EQ(reading.values.zone, "18S");
    EXPECT_EQ(reading.values.spheroid, 2);
}

TEST_F(SettingsFile, ZoneWordOfAnyLengthIsReadWhole) {
    // 5000 characters are far beyond a real zone, so a reader with a small fixed buffer would cut
    // the word or overrun it.
    const std::string word(5000, 'Z');
    Write(word + "\n6\n0\n1\n");
    const Values v = Load();
    EXPECT_EQ(v.zone, word);
    EXPECT_EQ(v.spheroid, 6);
}

// Binary garbage: NUL and other bytes that are not blanks belong to the zone word, and the
// numbers after it still read.
TEST_F(SettingsFile, BinaryFileGivesDefinedValues) {
    // The literal is split after \x7f because the E that follows is a hexadecimal digit and would
    // join the escape. The length 12 is given because the word holds NULs, at which a plain C
    // string would end.
    const std::string word(
        "\x7f"
        "ELF\x02\x01\x01\0\0\0\xff\xfe",
        12);
    Write(word + " 6 0 1");
    const Values v = Load();
    EXPECT_EQ(v.zone, word);
    EXPECT_EQ(v.spheroid, 6);
    EXPECT_EQ(v.direction, 1);
}

// A huge file (sparse: 8 GiB of zeros after the values) is read only as far as the values go,
// without taking its size in memory.
TEST_F(SettingsFile, HugeFileReadsItsValues) {
    Write("33T\n6\n0\n1\n");
    // Growing the file fills it with zeros. The newline after the 1 already ends the last number,
    // so the reader has no need to go into them.
    fs::resize_file(file_, std::uintmax_t{8} << 30);
    const Values v = Load();
    EXPECT_EQ(v, (Values{"33T", 6, 0, 1}));
}

// Something that is not a file under the settings name counts as no file: a FIFO (which would
// block the start until a writer came), an endless device, a directory.
TEST_F(SettingsFile, NotARegularFileKeepsTheDefaults) {
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    EXPECT_EQ(Load().zone, "18S");
    // Removing a name deletes the FIFO here and, further down, only the symbolic link, not the
    // device it points to.
    fs::remove(file_);
    fs::create_symlink("/dev/zero", file_);
    EXPECT_EQ(Load().zone, "18S");
    fs::remove(file_);
    fs::create_directory(file_);
    EXPECT_EQ(Load().zone, "18S");
}

TEST_F(SettingsFile, OddZonesAreWrittenAsTheyStand) {
    // Saving neither checks nor trims the zone, so such a text does not load back: "18 S" reads as
    // zone 18 with defaults for the rest, and an empty zone shifts the numbers up by one.
    SaveSettings(file_, "18 S", -1, 1, 0);
    EXPECT_EQ(Read(), "18 S\n-1\n1\n0\n");
    SaveSettings(file_, "", 6, 0, 1);
    EXPECT_EQ(Read(), "\n6\n0\n1\n");
}

TEST_F(SettingsFile, ReplacingLeavesNoOtherFileBehind) {
    // The old text is longer than the new one, so a save that overwrote in place without cutting
    // the file would leave a tail.
    Write("old contents that are longer than the new ones\n");
    SaveSettings(file_, "18S", 2, 1, 0);
    EXPECT_EQ(Read(), "18S\n2\n1\n0\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) {
        ++entries;
    }
    // Only the settings file may remain; a temporary file left by the save would make this 2.
    EXPECT_EQ(entries, 1);
}

TEST_F(SettingsFile, DirectoryThatDoesNotExistWritesNothing) {
    const fs::path missing = dir_ / "no-such-dir" / "projkit.ini";
    // A save does not create missing folders for the path it is given; it returns the system's
    // error.
    EXPECT_EQ(SaveSettings(missing, "18S", 2, 1, 0), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(SettingsFile, ReadOnlyDirectoryKeepsTheOldFile) {
    // Permission bits do not hold the superuser back, so the save would succeed and the check
    // would fail for no fault of the code.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into read-only directories";
    }
    Write("33T\n6\n0\n1\n");
    // Read and execute still allow listing and entering the folder, but no file in it can be
    // created, renamed or removed.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(SaveSettings(file_, "18S", 2, 1, 0), std::errc::permission_denied);
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(Read(), "33T\n6\n0\n1\n");
}

TEST_F(SettingsFile, ReadOnlyFileIsLeftAsItIs) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into read-only files";
    }
    Write("33T\n6\n0\n1\n");
    fs::permissions(file_, fs::perms::owner_read);
    // On POSIX a rename needs write permission on the folder only, so replacing the file that way
    // would succeed here. The refusal has to come from the file's own permissions.
    EXPECT_EQ(SaveSettings(file_, "18S", 2, 1, 0), std::errc::permission_denied);
    EXPECT_EQ(Read(), "33T\n6\n0\n1\n");
}

// Where the file lives, for a program in dir_ (a writable folder, as ~/.local/bin is).
TEST_F(SettingsFile, PlaceDependsOnWhatStandsBesideTheProgram) {
    struct Row {
        const char* name;
        const char* besideProgram;  // a file written beside the program first, or nullptr
        const char* xdgConfigHome;
        const char* home;
        const char* expected;  // "<beside>" for dir_/projkit.ini
    };
    // The rows follow the order of precedence: a marker or settings file beside the program wins
    // even when XDG is set, then an absolute XDG folder, then .config under the home folder. With
    // none of these the path is empty.
    const Row rows[] = {
        {"build_tree", kBuildTreeMarkerName, "/xdg", "/home/u", "<beside>"},
        {"portable_copy", kSettingsFileName, "/xdg", "/home/u", "<beside>"},
        {"installed", nullptr, "/xdg", "/home/u", "/xdg/projkit/projkit.ini"},
        {"installed_without_xdg", nullptr, nullptr, "/home/u",
         "/home/u/.config/projkit/projkit.ini"},
        {"empty_xdg_is_unset", nullptr, "", "/home/u", "/home/u/.config/projkit/projkit.ini"},
        {"relative_xdg_is_unset", nullptr, "cfg", "/home/u", "/home/u/.config/projkit/projkit.ini"},
        {"installed_without_home", nullptr, nullptr, nullptr, ""},
        {"installed_with_empty_home", nullptr, "", "", ""},
    };
    for (const Row& row : rows) {
        // Each row starts from an empty folder, or the marker written for the first row would
        // decide all the later ones.
        for (const auto& entry : fs::directory_iterator(dir_)) {
            fs::remove_all(entry.path());
        }
        if (row.besideProgram != nullptr) {
            // Only the presence of the file counts here, so its content can be anything.
            std::ofstream(dir_ / row.besideProgram) << "x\n";
        }
        // The temporary folder's name is known only at run time, so the table holds a placeholder
        // for it.
        const fs::path expected =
            std::string_view(row.expected) == "<beside>" ? file_ : fs::path(row.expected);
        // The environment's values are passed as arguments, so the test need not change the
        // environment of the process.
        EXPECT_EQ(SettingsFilePathFor(dir_.string(), row.xdgConfigHome, row.home), expected)
            << row.name;
    }
    // A folder of that name is no portable copy's settings.
    fs::create_directory(file_);
    EXPECT_EQ(SettingsFilePathFor(dir_.string(), "/xdg", "/home/u"), "/xdg/projkit/projkit.ini");
}

TEST_F(SettingsFile, NowhereToSaveWritesNothing) {
    const fs::path before = fs::current_path();
    // An empty path could end up as a file in the current folder, so that folder is made the
    // temporary one, where a stray file would be seen. It is set back before the checks because it
    // belongs to the whole process and TearDown deletes dir_.
    fs::current_path(dir_);
    // Having no place to save is not an error. The empty path is what SettingsFilePathFor gives
    // without a home folder.
    EXPECT_FALSE(SaveSettings(fs::path(), "18S", 2, 1, 0));
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(dir_));
}

// The zone word's bytes come back as they were, whatever they are.
TEST_F(SettingsFile, ZoneWordRoundTripsByteForByte) {
    // All bytes after the 18 are above 0x7f and negative where char is signed, so a blank test or
    // a text conversion that mishandles them would change the word.
    const std::string zone = "18\xff\x80\xc3\xa9";
    Write(zone + "\n6\n0\n1\n");
    const Values v = Load();
    EXPECT_EQ(v.zone, zone);
    SaveSettings(file_, v.zone, v.spheroid, v.angleFormat, v.direction);
    EXPECT_EQ(Read(), zone + "\n6\n0\n1\n");
}

TEST(ModuleDir, IsTheDirectoryOfThisTestProgram) {
    const std::string dir = GetModuleDir();
    ASSERT_FALSE(dir.empty());
    // The folder comes without a final slash, so a caller joining a file name must add one.
    EXPECT_NE(dir.back(), '/');
    EXPECT_TRUE(fs::is_directory(dir));
    // On Linux /proc/self/exe links to the running program. Both sides are made canonical so that
    // symbolic links on the way do not make equal folders look different.
    EXPECT_EQ(fs::canonical("/proc/self/exe").parent_path(), fs::canonical(dir));
}

}  // namespace
}  // namespace projkit
