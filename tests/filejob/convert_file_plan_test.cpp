// The Convert file dialog's plan without a window: the choices as its controls hold them, and
// the conversion or the message (with the field it is about) that Convert gives for them.
#include "filejob/convert_file_plan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace filejob {
namespace {

struct Loaded {
    Head head;
    std::vector<std::string> header;
};

class PlanTest : public ::testing::Test {
  protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QString Write(const QString& name, const QByteArray& content) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // The input as the dialog loads it.
    static Loaded Load(const QString& input) {
        Loaded loaded;
        loaded.head = ReadHead(input);
        if (loaded.head.problem.isEmpty()) {
            loaded.header = ReadPreview(loaded.head, 0).header;
        }
        return loaded;
    }

    // The form with the columns its lists choose for the header.
    static FormChoices WithDefaultColumns(FormChoices form, const std::vector<std::string>& header) {
        const ColumnChoice columns = DefaultColumns(header, form.inverse);
        form.firstColumn = columns.first;
        form.secondColumn = columns.second;
        form.zoneColumn = columns.zone;
        return form;
    }

  private:
    QTemporaryDir m_dir;
};

// ---------------------------------------------------------------------------------------------
// What Convert refuses, and the field the focus goes to

struct RefusedCase {
    const char* name;
    const char* file;  // the input's content; nullptr: no such file
    std::function<void(FormChoices&)> change;
    const char* message;  // %1 the input's path, %2 the folder's (no slash at the end)
    Field field;
};

void PrintTo(const RefusedCase& row, std::ostream* out) {
    *out << row.name;
}

class Refused : public PlanTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, GivesTheMessageAndItsField) {
    const RefusedCase& row = GetParam();
    const QString input = row.file != nullptr ? Write(QStringLiteral("in.csv"), row.file)
                                              : Path(QStringLiteral("in.csv"));
    const Loaded loaded = Load(input);
    FormChoices form;
    form.input = input;
    form.zone = QStringLiteral("18S");
    if (row.change) {
        row.change(form);
    }
    form = WithDefaultColumns(form, loaded.header);
    const Plan plan = MakePlan(loaded.head, loaded.header, form);
    QString message = QString::fromUtf8(row.message);
    message.replace(QStringLiteral("%1"), input).replace(QStringLiteral("%2"), QFileInfo(input).path());
    EXPECT_EQ(plan.problem.message.toStdString(), message.toStdString());
    EXPECT_EQ(plan.problem.field, row.field);
}

constexpr const char* kMarks = "id,lat,lon\n1,35,-75\n";

INSTANTIATE_TEST_SUITE_P(
    ConvertFilePlan, Refused,
    ::testing::Values(
        RefusedCase{"no_input", kMarks, [](FormChoices& f) { f.input = QStringLiteral("  "); },
                    "Please enter the file to convert.", Field::kInput},
        RefusedCase{"missing_input", nullptr, nullptr,
                    "%1 cannot be read: No such file or directory.", Field::kInput},
        RefusedCase{"empty_input", "", nullptr,
                    "%1 is empty: it has no header line naming its columns.", Field::kInput},
        RefusedCase{"no_spheroid", kMarks, [](FormChoices& f) { f.spheroid = -1; },
                    "Please choose a spheroid.", Field::kSpheroid},
        RefusedCase{"zone_out_of_range", kMarks, [](FormChoices& f) { f.zone = "61S"; },
                    "Please enter a UTM zone such as 18S, or leave the zone empty for each "
                    "row's own zone.",
                    Field::kZone},
        RefusedCase{"band_letter_o", kMarks, [](FormChoices& f) { f.zone = "18O"; },
                    "Please enter a UTM zone such as 18S, or leave the zone empty for each "
                    "row's own zone.",
                    Field::kZone},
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
                        f.inverse = true;
                        f.zone.clear();
                    },
                    "No column of the header is named for the zone. Choose its column; the "
                    "columns found are: x, y.",
                    Field::kZoneColumn},
        RefusedCase{"output_is_the_input", kMarks,
                    [](FormChoices& f) { f.output = f.input; },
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
    std::function<void(FormChoices&)> change;
    projkit::batch::Direction direction;
    bool dms;
    int spheroid;
    std::string zone;
    std::vector<std::string> columns;  // --columns: only where the names do not find them
    const char* output;                // the default's name
};

void PrintTo(const ConvertedCase& row, std::ostream* out) {
    *out << row.name;
}

class Converted : public PlanTest, public ::testing::WithParamInterface<ConvertedCase> {};

TEST_P(Converted, GivesTheBatchOptions) {
    const ConvertedCase& row = GetParam();
    const QString input = Write(QStringLiteral("in.csv"), row.file);
    const Loaded loaded = Load(input);
    FormChoices form;
    form.input = input;
    form.zone = QStringLiteral(" 18S ");
    form.spheroid = 6;
    if (row.change) {
        row.change(form);
    }
    const ColumnChoice columns = DefaultColumns(loaded.header, form.inverse);
    form.firstColumn = form.firstColumn >= 0 ? form.firstColumn : columns.first;
    form.secondColumn = form.secondColumn >= 0 ? form.secondColumn : columns.second;
    form.zoneColumn = form.zoneColumn >= 0 ? form.zoneColumn : columns.zone;
    const Plan plan = MakePlan(loaded.head, loaded.header, form);
    ASSERT_TRUE(plan.problem.Empty()) << plan.problem.message.toStdString();
    const projkit::batch::Options options = BatchOptions(plan.choices);
    EXPECT_EQ(options.direction, row.direction);
    EXPECT_EQ(options.dms, row.dms);
    EXPECT_EQ(options.spheroid, row.spheroid);
    EXPECT_EQ(options.zone, row.zone);
    EXPECT_EQ(options.columns, row.columns);
    EXPECT_TRUE(options.csv);
    EXPECT_EQ(plan.output, Path(QString::fromLatin1(row.output)));
    EXPECT_FALSE(plan.replaces);
    EXPECT_TRUE(projkit::batch::CheckOptions(options).empty());
}

INSTANTIATE_TEST_SUITE_P(
    ConvertFilePlan, Converted,
    ::testing::Values(
        ConvertedCase{"columns_found_by_name", kMarks, nullptr,
                      projkit::batch::Direction::kForward, false, 6, "18S", {}, "in-utm.csv"},
        ConvertedCase{"deg_min_sec", kMarks, [](FormChoices& f) { f.angleFormat = 0; },
                      projkit::batch::Direction::kForward, true, 6, "18S", {}, "in-utm.csv"},
        ConvertedCase{"columns_chosen_in_the_lists", "id,north,east\n1,35,-75\n",
                      [](FormChoices& f) {
                          f.firstColumn = 1;
                          f.secondColumn = 2;
                      },
                      projkit::batch::Direction::kForward, false, 6, "18S",
                      {"north", "east"}, "in-utm.csv"},
        // The window's zone fixes the file's; the zone column is not read then.
        ConvertedCase{"inverse_with_a_fixed_zone", "zone,x,y\n18S,500000,3762155\n",
                      [](FormChoices& f) { f.inverse = true; },
                      projkit::batch::Direction::kInverse, false, 6, "18S", {}, "in-latlon.csv"},
        ConvertedCase{"inverse_with_each_rows_zone", "zone,x,y\n18S,500000,3762155\n",
                      [](FormChoices& f) {
                          f.inverse = true;
                          f.zone.clear();
                          f.spheroid = 0;
                      },
                      projkit::batch::Direction::kInverse, false, 0, "", {}, "in-latlon.csv"},
        ConvertedCase{"inverse_with_a_zone_column_chosen", "where,x,y\n18S,500000,3762155\n",
                      [](FormChoices& f) {
                          f.inverse = true;
                          f.zone.clear();
                          f.zoneColumn = 0;
                      },
                      projkit::batch::Direction::kInverse, false, 6, "", {"where", "x", "y"},
                      "in-latlon.csv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanTest, ExistingOutputIsReplacedOnlyAfterAsking) {
    const QString input = Write(QStringLiteral("in.csv"), kMarks);
    Write(QStringLiteral("in-utm.csv"), "keep me\n");
    const Loaded loaded = Load(input);
    FormChoices form;
    form.input = input;
    const Plan plan = MakePlan(loaded.head, loaded.header, WithDefaultColumns(form, loaded.header));
    EXPECT_TRUE(plan.problem.Empty()) << plan.problem.message.toStdString();
    EXPECT_TRUE(plan.replaces);
}

TEST(ConvertFileColumns, ListsChooseTheOneColumnEachIsNamedBy) {
    const std::vector<std::string> header = {"ZONE", "lat", "lon", "Longitude", "x", "y"};
    const ColumnChoice forward = DefaultColumns(header, false);
    EXPECT_EQ(forward.first, 1);
    EXPECT_EQ(forward.second, -1);  // two columns are named for it
    EXPECT_EQ(forward.zone, -1);    // never read going to UTM
    const ColumnChoice inverse = DefaultColumns(header, true);
    EXPECT_EQ(inverse.first, 4);
    EXPECT_EQ(inverse.second, 5);
    EXPECT_EQ(inverse.zone, 0);
}

}  // namespace
}  // namespace filejob
