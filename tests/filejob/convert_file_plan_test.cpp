// The Convert file dialog's plan without a window: the choices as its controls hold them, and
// the conversion or the message (with the field it is about) that Convert gives for them.
#include "filejob/convert_file_plan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "tests/data/angle_forms.h"
#include "tests/filejob/temp_folder.h"

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace projkit::filejob {
namespace {

// What the dialog has of an input once it is loaded. The header stays empty when the head has a
// problem, so the steps that follow must cope with a header of no columns, as they do for a
// missing or an empty input.
struct Loaded {
    Head head;
    std::vector<std::string> header;
};

// TempFolder is a protected base, so the tests, which derive from this fixture, can call its Write
// and Path while outside code cannot. The two helpers are static because they need nothing from
// the folder.
class PlanTest : public ::testing::Test, protected testing_support::TempFolder {
  protected:
    // The input as the dialog loads it.
    static Loaded Load(const QString& input, char delimiter = ',') {
        Loaded loaded;
        loaded.head = ReadHead(input);
        // Only a head without a problem is split into columns. Otherwise the head goes on to
        // MakePlan with an empty header, and the plan's message comes from the head's own problem.
        if (loaded.head.problem.isEmpty()) {
            // The delimiter must be the one the form will use. Split at the default comma, the
            // header lat;lon would be one column of that name, and neither coordinate would be
            // found.
            loaded.header = ReadPreview(loaded.head, 0, delimiter).header;
        }
        return loaded;
    }

    // The form with the columns its lists choose for the header.
    static FormChoices WithDefaultColumns(FormChoices form,
                                          const std::vector<std::string>& header) {
        // The direction decides which names are looked for, so a change of direction has to come
        // before this call. The form is a copy: the caller's stays as it was, but columns already
        // set in it are overwritten in the result, with -1 where a name fits several columns.
        const ColumnChoice columns = DefaultColumns(header, Inverse(form.conversion));
        form.firstColumn = columns.first;
        form.secondColumn = columns.second;
        form.zoneColumn = columns.zone;
        return form;
    }
};

// ---------------------------------------------------------------------------------------------
// What Convert refuses, and the field the focus goes to

struct RefusedCase {
    const char* name;
    const char* file;  // the input's content; nullptr: no such file
    // Spoils a form that would otherwise convert. A nullptr makes the function empty; the test
    // looks for that first, because calling an empty std::function throws.
    std::function<void(FormChoices&)> change;
    const char* message;  // %1 the input's path, %2 the folder's (no slash at the end)
    Field field;
};

// GoogleTest finds this through the argument's namespace, so it has to stand beside RefusedCase.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const RefusedCase& row, std::ostream* out) {
    *out << row.name;
}

class Refused : public PlanTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, GivesTheMessageAndItsField) {
    const RefusedCase& row = GetParam();
    // A null pointer and an empty text are different cases: "" writes a file of no bytes, while
    // nullptr gives only a path at which nothing has been written.
    const QString input = row.file != nullptr ? Write(QStringLiteral("in.csv"), row.file)
                                              : Path(QStringLiteral("in.csv"));
    // Loaded before the change is applied, with a comma between the fields. So a case may blank
    // the form's input while the head still belongs to in.csv, but one that sets another delimiter
    // would still get a header split at commas.
    const Loaded loaded = Load(input);
    FormChoices form;
    form.input = input;
    // A valid zone to begin with, so that a case about something else is not refused for its zone.
    // The cases about zones replace or clear it.
    form.conversion.zone = "18S";
    if (row.change) {
        row.change(form);
    }
    // Comes after the change, because the direction may have been turned round. It also overwrites
    // the three columns, so a refused case cannot choose columns in its change.
    form = WithDefaultColumns(form, loaded.header);
    const Plan plan = MakePlan(loaded.head, loaded.header, form);
    // The markers are replaced rather than filled with arg(), since most messages have none and
    // arg() warns about a marker it cannot find. For the missing output folder, %2/no becomes the
    // temporary folder's path followed by /no.
    QString message = QString::fromUtf8(row.message);
    message.replace(QStringLiteral("%1"), input)
        .replace(QStringLiteral("%2"), QFileInfo(input).path());
    // Compared as std::string so that a failure prints both messages as readable text.
    EXPECT_EQ(plan.problem.message.toStdString(), message.toStdString());
    EXPECT_EQ(plan.problem.field, row.field);
}

// One row that converts without any change to the form: 75 degrees west is the central meridian of
// zone 18 (78 to 72 west), and 35 north lies in band S (32 to 40), which agrees with the 18S the
// tests set.
constexpr const char* kMarks = "id,lat,lon\n1,35,-75\n";

// Each case breaks one thing, so the expected message does not hang on the order in which the plan
// looks at the fields, apart from the case that says so. The last argument turns the case's name
// into the test's, which must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ConvertFilePlan, Refused,
    ::testing::Values(
        RefusedCase{"no_input", kMarks, [](FormChoices& f) { f.input = QStringLiteral("  "); },
                    "Please enter the file to convert.", Field::kInput},
        RefusedCase{"missing_input", nullptr, nullptr,
                    "%1 cannot be read: No such file or directory.", Field::kInput},
        RefusedCase{"empty_input", "", nullptr,
                    "%1 is empty: it has no header line naming its columns.", Field::kInput},
        RefusedCase{"no_spheroid", kMarks, [](FormChoices& f) { f.conversion.spheroid = -1; },
                    "Please choose a spheroid.", Field::kSpheroid},
        RefusedCase{"zone_out_of_range", kMarks, [](FormChoices& f) { f.conversion.zone = "61S"; },
                    "Please enter a UTM zone such as 18S, or leave the zone empty for each "
                    "row's own zone.",
                    Field::kZone},
        RefusedCase{"band_letter_o", kMarks, [](FormChoices& f) { f.conversion.zone = "18O"; },
                    "Please enter a UTM zone such as 18S, or leave the zone empty for each "
                    "row's own zone.",
                    Field::kZone},
        RefusedCase{"decimal_comma_between_commas", kMarks,
                    [](FormChoices& f) { f.conversion.decimalComma = true; },
                    "A decimal comma needs another character between the fields. Choose the "
                    "semicolon or the tab.",
                    Field::kDelimiter},
        RefusedCase{"no_latitude_column", "id,north,east\n", nullptr,
                    "No column of the header is named for the latitude. Choose its column; the "
                    "columns found are: id, north, east.",
                    Field::kFirstColumn},
        RefusedCase{"two_longitude_columns", "lat,lon,Longitude\n1,2,3\n", nullptr,
                    "Several columns are named for the longitude (lon, Longitude). Choose one.",
                    Field::kSecondColumn},
        // Back to latitude and longitude without a zone: each row's zone comes from a column,
        // asked for before the coordinates.
        RefusedCase{"no_zone_column", "x,y\n500000,3762155\n",
                    [](FormChoices& f) {
                        f.conversion.direction = batch::Direction::kInverse;
                        // The test's own 18S has to go too: with a fixed zone the inverse reads no
                        // zone column, and its absence would be no problem.
                        f.conversion.zone.clear();
                    },
                    "No column of the header is named for the zone. Choose its column; the "
                    "columns found are: x, y.",
                    Field::kZoneColumn},
        RefusedCase{"output_is_the_input", kMarks, [](FormChoices& f) { f.output = f.input; },
                    "The output file is the input file itself. Choose another output file: the "
                    "input is only ever read.",
                    Field::kOutput},
        RefusedCase{"output_folder_missing", kMarks,
                    [](FormChoices& f) { f.output = QFileInfo(f.input).path() + "/no/out.csv"; },
                    "The output folder %2/no does not exist.", Field::kOutput}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// What Convert runs: the same options as projkit-cli's for the same choices

struct ConvertedCase {
    const char* name;
    const char* file;
    // Runs before the input is loaded, so it may choose the delimiter and the direction as well as
    // the columns.
    std::function<void(FormChoices&)> change;
    // The options from those of the form as it opens (to UTM, decimal degrees, WGS 84, 18S).
    std::function<void(projkit::batch::Options&)> want;
    const char* output;  // the default's name
};

// Needed beside ConvertedCase for the same lookup by namespace; the overload for the refused cases
// does not fit this type.
void PrintTo(const ConvertedCase& row, std::ostream* out) {
    *out << row.name;
}

class Converted : public PlanTest, public ::testing::WithParamInterface<ConvertedCase> {};

TEST_P(Converted, GivesTheBatchOptions) {
    const ConvertedCase& row = GetParam();
    const QString input = Write(QStringLiteral("in.csv"), row.file);
    FormChoices form;
    form.input = input;
    // The blanks are deliberate: the options are expected to hold 18S without them, so the plan
    // has to trim what was typed.
    form.conversion.zone = " 18S ";
    form.conversion.spheroid = 6;
    if (row.change) {
        row.change(form);
    }
    // Loaded after the change, with the delimiter it chose: lat;lon gives two columns only when
    // split at the semicolon. The refused cases load first, as none of them changes the delimiter.
    const Loaded loaded = Load(input, form.conversion.delimiter);
    const ColumnChoice columns = DefaultColumns(loaded.header, Inverse(form.conversion));
    // A column the case has chosen is kept, and 0 counts as chosen; only a negative index takes
    // the column found by name. WithDefaultColumns would overwrite the choice: for id,north,east
    // it would lose the 1 and 2 set by the case.
    form.firstColumn = form.firstColumn >= 0 ? form.firstColumn : columns.first;
    form.secondColumn = form.secondColumn >= 0 ? form.secondColumn : columns.second;
    form.zoneColumn = form.zoneColumn >= 0 ? form.zoneColumn : columns.zone;
    const Plan plan = MakePlan(loaded.head, loaded.header, form);
    // An ASSERT, because after a refusal the comparisons below would only bury the message under
    // differences that follow from it.
    ASSERT_TRUE(plan.problem.Empty()) << plan.problem.message.toStdString();

    // Built apart from the form, field by field, so that a choice lost on its way through MakePlan
    // or JobOptions shows up as a difference in the option it belongs to.
    projkit::batch::Options want;
    want.spheroid = 6;
    want.zone = "18S";
    // No case changes csv or jobs, here or in the form, so JobOptions has to give these two values
    // whatever the choices are.
    want.csv = true;
    want.jobs = 0;
    if (row.want) {
        row.want(want);
    }
    const projkit::batch::Options options = JobOptions(plan.conversion);
    EXPECT_EQ(options.direction, want.direction);
    EXPECT_EQ(options.angleInput, want.angleInput);
    EXPECT_EQ(options.angleOutput, want.angleOutput);
    EXPECT_EQ(options.spheroid, want.spheroid);
    EXPECT_EQ(options.zone, want.zone);
    EXPECT_EQ(options.hemisphere, want.hemisphere);
    EXPECT_EQ(options.zoneLetters, want.zoneLetters);
    EXPECT_EQ(options.delimiter, want.delimiter);
    EXPECT_EQ(options.decimalComma, want.decimalComma);
    // Columns go to the batch by name and only when the user departs from what the header gives.
    // For id,lat,lon the form holds the indexes 1 and 2, yet the options must still have the
    // columns they start with.
    EXPECT_EQ(options.columns, want.columns);
    EXPECT_EQ(options.csv, want.csv);
    EXPECT_EQ(options.jobs, want.jobs);
    // No case sets an output, so the plan makes the name itself from the input and the direction:
    // in.csv becomes in-utm.csv or in-latlon.csv in the same folder.
    EXPECT_EQ(plan.output, Path(QString::fromLatin1(row.output)));
    EXPECT_FALSE(plan.replaces);
    // An empty text means that the batch accepts the options; a refusal would come back in words
    // and be printed here.
    EXPECT_EQ(projkit::batch::CheckOptions(options), "");
}

using projkit::batch::Direction;
using projkit::batch::Hemisphere;
using projkit::batch::Options;
using projkit::batch::ZoneLetters;
using projkit::point::AngleForm;
using projkit::point::AngleOutput;

INSTANTIATE_TEST_SUITE_P(
    ConvertFilePlan, Converted,
    ::testing::Values(
        ConvertedCase{"columns_found_by_name", kMarks, nullptr, nullptr, "in-utm.csv"},
        ConvertedCase{"window_deg_min_sec", kMarks,
                      [](FormChoices& f) { SetWindowAngles(f.conversion, true); },
                      [](Options& o) {
                          // The window has one switch for its angles, so a single call to
                          // SetWindowAngles must change both the form that is read and the form
                          // that is written.
                          o.angleInput = AngleForm::kDms;
                          o.angleOutput = AngleOutput::kDms;
                      },
                      "in-utm.csv"},
        ConvertedCase{"angles_in_any_form", kMarks,
                      [](FormChoices& f) { f.conversion.angleInput = AngleForm::kAny; },
                      [](Options& o) { o.angleInput = AngleForm::kAny; }, "in-utm.csv"},
        // One column holding the pair, found by its name when angles are read in any form.
        ConvertedCase{"pair_column_read_in_any_form", "name,coordinates\nA,\"40.446, -79.982\"\n",
                      [](FormChoices& f) { f.conversion.angleInput = AngleForm::kAny; },
                      [](Options& o) { o.angleInput = AngleForm::kAny; }, "in-utm.csv"},
        ConvertedCase{"columns_chosen_in_the_lists", "id,north,east\n1,35,-75\n",
                      [](FormChoices& f) {
                          // Indexes count from 0: id is 0, so 1 and 2 are north and east, names
                          // which the search by name does not know.
                          f.firstColumn = 1;
                          f.secondColumn = 2;
                      },
                      [](Options& o) {
                          o.columns = {"north", "east"};
                      },
                      "in-utm.csv"},
        ConvertedCase{"decimal_comma_between_semicolons", "lat;lon\n40,446;-79,982\n",
                      [](FormChoices& f) {
                          // Both settings belong together. With the comma still between the fields
                          // the decimal comma is refused, and the row 40,446;-79,982 would fall
                          // apart at the wrong places.
                          f.conversion.delimiter = ';';
                          f.conversion.decimalComma = true;
                      },
                      [](Options& o) {
                          o.delimiter = ';';
                          o.decimalComma = true;
                      },
                      "in-utm.csv"},
        // The window's zone fixes the file's; the zone column is not read then.
        ConvertedCase{"inverse_with_a_fixed_zone", "zone,x,y\n18S,500000,3762155\n",
                      [](FormChoices& f) {
                          f.conversion.direction = batch::Direction::kInverse;
                          f.conversion.angleOutput = AngleOutput::kDmsHemisphere;
                      },
                      [](Options& o) {
                          o.direction = Direction::kInverse;
                          o.angleOutput = AngleOutput::kDmsHemisphere;
                      },
                      "in-latlon.csv"},
        ConvertedCase{"inverse_with_each_rows_zone", "zone,x,y\n18S,500000,3762155\n",
                      [](FormChoices& f) {
                          f.conversion.direction = batch::Direction::kInverse;
                          f.conversion.zone.clear();
                          // Spheroid 0 is a real choice; it is -1 that stands for none in the
                          // refused cases. A test for "not zero" in the plan would lose it.
                          f.conversion.spheroid = 0;
                      },
                      [](Options& o) {
                          o.direction = Direction::kInverse;
                          o.zone.clear();
                          o.spheroid = 0;
                      },
                      "in-latlon.csv"},
        ConvertedCase{"inverse_with_a_zone_column_chosen", "where,x,y\n18S,500000,3762155\n",
                      [](FormChoices& f) {
                          f.conversion.direction = batch::Direction::kInverse;
                          f.conversion.zone.clear();
                          f.zoneColumn = 0;
                      },
                      [](Options& o) {
                          o.direction = Direction::kInverse;
                          o.zone.clear();
                          // Only the zone was chosen by hand, x and y being found by name, yet all
                          // three are passed on once one of them is. Their order is the zone
                          // first, then the two coordinates.
                          o.columns = {"where", "x", "y"};
                      },
                      "in-latlon.csv"},
        // A fixed hemisphere, and N/S as hemispheres: the zone is the conversion's to read.
        ConvertedCase{"fixed_hemisphere", "x,y\n500000,6000000\n",
                      [](FormChoices& f) {
                          f.conversion.direction = batch::Direction::kInverse;
                          f.conversion.zone = "56H";
                          f.conversion.hemisphere = Hemisphere::kSouth;
                      },
                      [](Options& o) {
                          o.direction = Direction::kInverse;
                          o.zone = "56H";
                          o.hemisphere = Hemisphere::kSouth;
                      },
                      "in-latlon.csv"},
        ConvertedCase{"zone_letters_as_hemispheres", "x,y\n500000,6000000\n",
                      [](FormChoices& f) {
                          f.conversion.direction = batch::Direction::kInverse;
                          f.conversion.zone = "56S";
                          // As a band, S would be 32 to 40 degrees north; as a hemisphere it is
                          // south. The plan must hand on 56S unchanged together with this setting,
                          // since the text alone does not tell which is meant.
                          f.conversion.zoneLetters = ZoneLetters::kHemisphere;
                      },
                      [](Options& o) {
                          o.direction = Direction::kInverse;
                          o.zone = "56S";
                          o.zoneLetters = ZoneLetters::kHemisphere;
                      },
                      "in-latlon.csv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanTest, ExistingOutputIsReplacedOnlyAfterAsking) {
    const QString input = Write(QStringLiteral("in.csv"), kMarks);
    // Has the name the plan will choose for in.csv going to UTM, so the default output already
    // exists when the plan is made.
    Write(QStringLiteral("in-utm.csv"), "keep me\n");
    const Loaded loaded = Load(input);
    FormChoices form;
    form.input = input;
    const Plan plan = MakePlan(loaded.head, loaded.header, WithDefaultColumns(form, loaded.header));
    EXPECT_TRUE(plan.problem.Empty()) << plan.problem.message.toStdString();
    // An existing output is no problem but a flag of its own. The plan leaves the decision to its
    // caller, which can ask before it runs the job.
    EXPECT_TRUE(plan.replaces);
}

TEST(ConvertFileColumns, ListsChooseTheOneColumnEachIsNamedBy) {
    // The expected indexes are places in this list: ZONE is 0, lat 1, lon 2, Longitude 3, easting
    // 4 and northing 5. ZONE being found also shows that upper and lower case are not told apart.
    const std::vector<std::string> header = {"ZONE",      "lat",     "lon",
                                             "Longitude", "easting", "northing"};
    const ColumnChoice forward = DefaultColumns(header, false);
    EXPECT_EQ(forward.first, 1);
    EXPECT_EQ(forward.second, -1);  // two columns are named for it
    EXPECT_EQ(forward.zone, -1);    // never read going to UTM
    const ColumnChoice inverse = DefaultColumns(header, true);
    EXPECT_EQ(inverse.first, 4);
    EXPECT_EQ(inverse.second, 5);
    EXPECT_EQ(inverse.zone, 0);
}

// ---------------------------------------------------------------------------------------------
// The table of angles as people write them, through the dialog's plan and its job: with angles
// read in any form each converts as its plain form does, or its row fails with the refusal's
// words in the error column.

using ::projkit::testing::AngleFormCase;

// Quotes every field, so that a comma inside an angle does not end it, and doubles each quote
// within, as CSV asks: the seconds 46" become "46""" in the file.
std::string CsvField(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        out += c == '"' ? "\"\"" : std::string(1, c);
    }
    return out + "\"";
}

// One row: latitude and longitude columns (the partner fixed), or the pair's coordinates column.
std::string CsvFile(const std::string& axis, const std::string& angle) {
    // A pair needs only the one column; the id beside it makes the row a table of two columns, as
    // the other axes have.
    if (axis == "pair") {
        return "id,coordinates\n1," + CsvField(angle) + "\n";
    }
    // Any axis that is neither pair nor latitude is taken for longitude. The partner is 40 or -75
    // in whole degrees, so only the angle under test can make the row differ.
    const bool latitude = axis == "latitude";
    return "lat,lon\n" + CsvField(latitude ? angle : "40") + "," +
           CsvField(latitude ? "-75" : angle) + "\n";
}

std::string PlainCsvFile(const AngleFormCase& row) {
    if (row.axis != "pair") {
        return CsvFile(row.axis, row.plain);
    }
    // A pair's plain text must have one blank between its halves: "40.5 -75" gives the columns
    // 40.5 and -75. Without a blank, find() returns npos, npos + 1 wraps to 0, and both columns
    // would get the whole text.
    const std::size_t blank = row.plain.find(' ');
    return "lat,lon\n" + CsvField(row.plain.substr(0, blank)) + "," +
           CsvField(row.plain.substr(blank + 1)) + "\n";
}

class AngleForms : public PlanTest, public ::testing::WithParamInterface<AngleFormCase> {
  protected:
    // The columns the file's row gains through the dialog's plan and job, read in form.
    std::string Converted(const std::string& file, AngleForm form, const QString& name) {
        // The name keeps two conversions in one test apart: any.csv and plain.csv have outputs of
        // their own, so the second neither overwrites the first nor meets an existing target.
        const QString input = Write(name + QStringLiteral(".csv"), QByteArray::fromStdString(file));
        const Loaded loaded = Load(input);
        FormChoices choices;
        choices.input = input;
        choices.conversion.angleInput = form;
        choices.conversion.spheroid = 6;
        choices.conversion.zone.clear();  // each row's own: a southern latitude too
        const Plan plan =
            MakePlan(loaded.head, loaded.header, WithDefaultColumns(choices, loaded.header));
        // EXPECT rather than ASSERT here and below: an ASSERT returns without a value, which a
        // function that returns a string does not allow.
        EXPECT_TRUE(plan.problem.Empty()) << plan.problem.message.toStdString();
        const Result result = Job(input, plan.output, plan.conversion).Run();
        EXPECT_EQ(result.outcome, Result::Outcome::Converted) << result.message.toStdString();
        QFile output(plan.output);
        EXPECT_TRUE(output.open(QIODevice::ReadOnly));
        const std::string out = output.readAll().toStdString();
        const std::string row = file.substr(file.find('\n') + 1);
        const std::string converted = out.substr(out.find('\n') + 1);
        // The output repeats the input's row and appends to it, so the row's length without its
        // line end is cut off. The row "40","-75" has 10 characters and a line end, 11 in all; the
        // cut at 10 leaves the comma before the first new column and everything after it. That
        // makes files with different input columns comparable.
        return converted.size() >= row.size() ? converted.substr(row.size() - 1) : converted;
    }
};

TEST_P(AngleForms, ConvertAsThePlainFormInTheFileDialog) {
    const AngleFormCase& row = GetParam();
    const std::string added =
        Converted(CsvFile(row.axis, row.text), AngleForm::kAny, QStringLiteral("any"));
    // A refused angle fails its row and not the job, so Converted has already seen the outcome it
    // expects, and the refusal's words are looked for in the appended fields.
    if (!row.ok()) {
        EXPECT_NE(added.find(row.expect), std::string::npos) << added;
        return;
    }
    const AngleForm plain = row.form == "dms" ? AngleForm::kDms : AngleForm::kDecimal;
    // Compared as text: the zone and each digit written must agree, not merely lie close together.
    EXPECT_EQ(added, Converted(PlainCsvFile(row), plain, QStringLiteral("plain")));
    // The header line, which names an error column, has been cut off, so the word could only come
    // from the row itself.
    EXPECT_EQ(added.find("error"), std::string::npos) << added;
}

INSTANTIATE_TEST_SUITE_P(Table, AngleForms, ::testing::ValuesIn(projkit::testing::LoadAngleForms()),
                         [](const ::testing::TestParamInfo<AngleFormCase>& info) {
                             std::string name;
                             for (const char c : info.param.name) {
                                 // GoogleTest accepts only letters, digits and underscores in a
                                 // name, and rejects duplicates, so two cases may not differ in
                                 // punctuation alone. The cast is needed because isalnum is
                                 // undefined for a negative char, which a byte of UTF-8 text can
                                 // be.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace projkit::filejob
