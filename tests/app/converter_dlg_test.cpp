// The converter window driven as a user drives it: keys and clicks on the real controls,
// message boxes answered through the prompter, the settings file in a temporary directory.
#include "converter_fixture.h"

#include "dialogs/about_box.h"
#include "dialogs/close_on_signal.h"
#include "dialogs/find_zone_dialog.h"
#include "platform/dialog.h"
#include "tests/data/point_cases.h"
#include "text/coordinate_text.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace projkit::dialogs::testing {
namespace {

// Drives the converter window through its real controls and checks what the user would see
// afterwards: field texts, focus, prompts, the settings file and the modal result. A test opens a
// CConverterDlg, types and clicks, then compares the fields with the prompts gathered in
// prompter.texts. That list grows through a test, so tests with several commands clear it or count
// on the earlier entries. Where a second window or a menu has to be answered, a WhileOpen callback
// is set up before the action, because a modal window holds up the click that opened it. Tables of
// named rows feed the parameterized tests.
const QString kNumberPrompt = QStringLiteral("Please enter a number.");
// Holds no field name because Lat and Long share it; Named puts the right one in front.
const QString kDmsPrompt =
    QStringLiteral("Please enter the angle as deg,min,sec, for example 34,12,33.55.");
// Already led by its field's name, unlike the two prompts above, so it is compared as it stands.
// Passed through Named it would read "UTM Zone: UTM Zone: Please enter...".
const QString kZonePrompt = QStringLiteral(
    "UTM Zone: Please enter a UTM zone such as 18S: a zone number and a latitude band letter.");

// A prompt as the window words it: led by the name of the field it is about.
QString Named(int id, const QString& prompt) {
    // An id that is none of the first four falls through to "UTM Zone", so callers must pass one
    // of the five edit fields. Named(IDC_LAT, kNumberPrompt) gives "Lat: Please enter a number."
    const char* name = id == IDC_LAT      ? "Lat"
                       : id == IDC_LONG   ? "Long"
                       : id == IDC_GRID_X ? "UTM X"
                       : id == IDC_GRID_Y ? "UTM Y"
                                          : "UTM Zone";
    return QString::fromLatin1(name) + QStringLiteral(": ") + prompt;
}

// The number a grid field shows.
double Shown(const CConverterDlg& dialog, int id) {
    return Text(dialog, id).toDouble();
}

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(ConverterTest, FirstStartShowsTheDefaults) {
    CConverterDlg dialog;
    Open(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tessivon UTM Projection Utility"));
    // No settings file has been written at this point, so the zone, the list and the radio buttons
    // show the window's own defaults.
    EXPECT_EQ(Text(dialog, IDC_ZONE), QStringLiteral("18S"));
    EXPECT_EQ(Spheroids(dialog)->count(), 8);
    EXPECT_EQ(Spheroids(dialog)->itemText(7), QStringLiteral("I don't care"));
    // Clarke 1866 is entry 2 of the list, the number that stands for the default spheroid in the
    // settings files below.
    EXPECT_EQ(Spheroids(dialog)->currentText(), QStringLiteral("Clarke 1866"));
    EXPECT_TRUE(Radio(dialog, IDC_LL_TO_UTM)->isChecked());
    EXPECT_FALSE(Radio(dialog, IDC_UTM_TO_LL)->isChecked());
    EXPECT_FALSE(Radio(dialog, IDC_DEG_MIN_SEC)->isChecked());
    EXPECT_TRUE(Radio(dialog, IDC_DECIMAL)->isChecked());
    // The starting angles carry a ".0" that a converted decimal angle does not: 34 degrees comes
    // back from a conversion as "34". Later tests use "34.0" to recognize a field that no
    // conversion has written.
    EXPECT_EQ(Text(dialog, IDC_LAT), QStringLiteral("34.0"));
    EXPECT_EQ(Text(dialog, IDC_LONG), QStringLiteral("-75.0"));
    EXPECT_EQ(Text(dialog, IDC_GRID_X), QStringLiteral("0"));
    EXPECT_EQ(Text(dialog, IDC_GRID_Y), QStringLiteral("0"));
    // The keyboard starts on Convert; the window has the program icon.
    EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(IDC_CONVERT));
    EXPECT_FALSE(dialog.windowIcon().isNull());
    // Opening reads the settings; only closing writes them.
    EXPECT_EQ(ReadSettings(), QByteArray("(none)"));
    EXPECT_TRUE(prompter.texts.isEmpty());
}

TEST_F(ConverterTest, LinkLabelShowsAndOpensTheMakersAddress) {
    CConverterDlg dialog;
    Open(dialog);
    // The text on the label and the address held by the link are separate values, so both are
    // compared with the constant. The cast gives null for a control of another type, hence the
    // assertion before the label is read.
    const auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(IDC_LINK));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromLatin1(kMakerWebAddress));
    EXPECT_TRUE(dialog.Link().IsAttached());
    EXPECT_EQ(dialog.Link().Address(), QString::fromLatin1(kMakerWebAddress));
}

// One settings file and what the window must make of it. The file has four lines: zone, spheroid
// index, angle format (0 for deg,min,sec, 1 for decimal) and direction (0 for LL to UTM, 1 for UTM
// to LL). So "33T\n6\n0\n1\n" means zone 33T, entry 6, deg,min,sec, UTM to LL.
struct LoadedCase {
    // Becomes the last part of the test's name, so GoogleTest requires letters, digits and
    // underscores, and no two rows of a table may share it.
    const char* name;
    QByteArray file;
    QString zone;
    int selected;
    // Both buttons of each pair are listed although one follows from the other, so that a row also
    // catches a group with both or neither button checked.
    bool llToUtm, utmToLl, degMinSec, decimal;
    QByteArray saved;  // the file after Exit with nothing changed
};

// GoogleTest finds this function through the type of its argument, so it has to stay in the
// namespace of the row type. With it, a failing row is printed by name instead of as the raw bytes
// of the structure.
void PrintTo(const LoadedCase& row, std::ostream* out) {
    *out << row.name;
}

// ConverterTest brings the prompter and the settings file, WithParamInterface brings the row.
// GoogleTest builds a new fixture object for each row, so prompts from one row do not reach the
// next.
class LoadedSettings : public ConverterTest, public ::testing::WithParamInterface<LoadedCase> {};

TEST_P(LoadedSettings, ShowInTheWindow) {
    const LoadedCase& c = GetParam();
    // The file has to be in place before Open, because the window reads its settings while it
    // opens.
    WriteSettings(c.file);
    CConverterDlg dialog;
    Open(dialog);
    EXPECT_EQ(Text(dialog, IDC_ZONE), c.zone);
    // The list and the dialog's own value are checked separately: they must agree even when the
    // number in the file was refused, as with 9, where both must give 2.
    EXPECT_EQ(Spheroids(dialog)->currentIndex(), c.selected);
    EXPECT_EQ(dialog.SelectedSpheroid(), c.selected);
    EXPECT_EQ(Radio(dialog, IDC_LL_TO_UTM)->isChecked(), c.llToUtm);
    EXPECT_EQ(Radio(dialog, IDC_UTM_TO_LL)->isChecked(), c.utmToLl);
    EXPECT_EQ(Radio(dialog, IDC_DEG_MIN_SEC)->isChecked(), c.degMinSec);
    EXPECT_EQ(Radio(dialog, IDC_DECIMAL)->isChecked(), c.decimal);
    // Until a Convert, the record is set up for Clarke 1866 whatever the list shows.
    EXPECT_EQ(dialog.Projection().spheroid, 2);
    // The record does take the zone on opening, unlike the spheroid. The temporary array from
    // toLatin1 lives until this comparison ends; keeping constData() in a variable first would
    // leave a dangling pointer.
    EXPECT_STREQ(dialog.Projection().zone, c.zone.toLatin1().constData());
    // A damaged file is not written back as read: Exit writes what the window shows.
    Click(Button(dialog, platform::IDCANCEL));
    // The Exit button has the id IDCANCEL, yet the dialog ends with IDOK: leaving the converter
    // saves the settings and is not a cancellation.
    EXPECT_EQ(dialog.ModalResult(), platform::IDOK);
    EXPECT_EQ(ReadSettings(), c.saved);
    EXPECT_TRUE(prompter.texts.isEmpty());
}

// The list has entries 0 to 7, and the last two numbers can be 0 or 1. In
// "every_number_out_of_range" 99, -5 and 7 all fail and become 2, 1 and 0 while the zone is kept.
// In "not_a_zone" it is the other way round: the zone becomes 18S and 6, 0 and 1 are kept.
INSTANTIATE_TEST_SUITE_P(
    Converter, LoadedSettings,
    ::testing::Values(
        LoadedCase{"wgs84_deg_min_sec_utm_to_ll", "33T\n6\n0\n1\n", QStringLiteral("33T"), 6, false,
                   true, true, false, "33T\n6\n0\n1\n"},
        // Each value out of its range takes its own default; the others are kept.
        LoadedCase{"spheroid_outside_the_list", "33T\n9\n0\n1\n", QStringLiteral("33T"), 2, false,
                   true, true, false, "33T\n2\n0\n1\n"},
        LoadedCase{"nothing_selected", "33T\n-1\n0\n1\n", QStringLiteral("33T"), 2, false, true,
                   true, false, "33T\n2\n0\n1\n"},
        LoadedCase{"every_number_out_of_range", "18S\n99\n-5\n7\n", QStringLiteral("18S"), 2, true,
                   false, false, true, "18S\n2\n1\n0\n"},
        LoadedCase{"not_a_zone", "zzz\n6\n0\n1\n", QStringLiteral("18S"), 6, false, true, true,
                   false, "18S\n6\n0\n1\n"},
        LoadedCase{"binary_zone", "\xff\xfe\n6\n0\n1\n", QStringLiteral("18S"), 6, false, true,
                   true, false, "18S\n6\n0\n1\n"},
        LoadedCase{"zone_in_a_loose_form", "033t\n6\n0\n1\n", QStringLiteral("33T"), 6, false, true,
                   true, false, "33T\n6\n0\n1\n"},
        // What the file does not supply keeps its default.
        LoadedCase{"zone_only", "5T\n", QStringLiteral("5T"), 2, true, false, false, true,
                   "5T\n2\n1\n0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Convert

struct ConvertCase {
    const char* name;
    QString zone;
    // Index in the spheroid list, which is also the number the record takes: 2 is Clarke 1866 and
    // 6 is WGS 84.
    int spheroid;
    bool toGrid;
    bool degMinSec;
    QString lat, lon;     // typed when converting to the grid, expected the other way
    double gridX, gridY;  // expected when converting to the grid, typed the other way
};

void PrintTo(const ConvertCase& row, std::ostream* out) {
    *out << row.name;
}

class Conversions : public ConverterTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(Conversions, MatchTheEngine) {
    const ConvertCase& c = GetParam();
    CConverterDlg dialog;
    Open(dialog);
    // Spheroid, zone, direction and angle format are all set here, even where a row wants the
    // starting value, so the rows do not depend on the window's defaults.
    ChooseSpheroid(dialog, c.spheroid);
    Type(dialog, IDC_ZONE, c.zone);
    Click(Radio(dialog, c.toGrid ? IDC_LL_TO_UTM : IDC_UTM_TO_LL));
    Click(Radio(dialog, c.degMinSec ? IDC_DEG_MIN_SEC : IDC_DECIMAL));
    if (c.toGrid) {
        Type(dialog, IDC_LAT, c.lat);
        Type(dialog, IDC_LONG, c.lon);
    } else {
        // The 'f' format with three decimals matters: the default format of QString::number keeps
        // six significant digits and would type 585360 for 585360.4 and 4.42824e+06 for 4428236.1.
        Type(dialog, IDC_GRID_X, QString::number(c.gridX, 'f', 3));
        Type(dialog, IDC_GRID_Y, QString::number(c.gridY, 'f', 3));
    }
    Click(Button(dialog, IDC_CONVERT));

    EXPECT_TRUE(prompter.texts.isEmpty()) << prompter.texts.join(u'|').toStdString();
    if (c.toGrid) {
        // Grid results are compared as numbers because the rows give them to three decimals. The
        // angles below are compared as texts, since the way they are written is itself under test.
        EXPECT_NEAR(Shown(dialog, IDC_GRID_X), c.gridX, 0.001);  // 1 mm
        EXPECT_NEAR(Shown(dialog, IDC_GRID_Y), c.gridY, 0.001);
        // The angle texts stay as typed.
        EXPECT_EQ(Text(dialog, IDC_LAT), c.lat);
        EXPECT_EQ(Text(dialog, IDC_LONG), c.lon);
    } else {
        EXPECT_EQ(Text(dialog, IDC_LAT), c.lat);
        EXPECT_EQ(Text(dialog, IDC_LONG), c.lon);
    }
    EXPECT_EQ(dialog.Projection().spheroid, c.spheroid);
    EXPECT_EQ(QString::fromLatin1(dialog.Projection().zone), c.zone);
}

// The first two rows are the same point on two spheroids; their Y values differ by 194.5 m, so a
// wrong spheroid cannot pass the 1 mm tolerance. In the last row zone 1 has its central meridian
// at 6 * 1 - 183 = -177. X 100000 lies 400 km west of it, about 3.592 degrees on the equator,
// which gives -180.592, written as -180,-35,-32.4.
INSTANTIATE_TEST_SUITE_P(
    Converter, Conversions,
    ::testing::Values(ConvertCase{"to_grid_decimal_wgs84", QStringLiteral("18S"), 6, true, false,
                                  QStringLiteral("34"), QStringLiteral("-74"), 592349.603,
                                  3762606.785},
                      // Read as degrees, minutes and seconds these are 34 and -74 (seconds of 60
                      // are read, as the window writes them); read as decimal degrees, 33 and -73.
                      ConvertCase{"to_grid_deg_min_sec_clarke1866", QStringLiteral("18S"), 2, true,
                                  true, QStringLiteral("33,59,60"), QStringLiteral("-73,-59,-60"),
                                  592351.683, 3762412.249},
                      // Decimal results are written with "%g".
                      ConvertCase{"to_angles_decimal_wgs84", QStringLiteral("18T"), 6, false, false,
                                  QStringLiteral("40"), QStringLiteral("-74"), 585360.4, 4428236.1},
                      // Every part keeps the sign; the longitude is not brought into -180..180.
                      ConvertCase{"to_angles_deg_min_sec_wgs84", QStringLiteral("1N"), 6, false,
                                  true, QStringLiteral("0,0,0.0"), QStringLiteral("-180,-35,-32.4"),
                                  100000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// On the sphere, 90 degrees from the central meridian, the grid X is infinite. The window once
// showed "inf" (a text the next command refused as no number); now the point is refused with a
// prompt on its Long, and UTM X and UTM Y keep what they showed.
TEST_F(ConverterTest, InfiniteResultIsRefusedAndNothingIsShown) {
    CConverterDlg dialog;
    Open(dialog);
    ChooseSpheroid(dialog, 0);
    Type(dialog, IDC_ZONE, QStringLiteral("31N"));
    Type(dialog, IDC_LAT, QStringLiteral("0"));
    // Zone 31 has its central meridian at 6 * 31 - 183 = 3, so 93 is exactly 90 degrees away from
    // it. At latitude 0 the transverse Mercator easting of a sphere grows without limit there.
    Type(dialog, IDC_LONG, QStringLiteral("93"));
    Click(Button(dialog, IDC_CONVERT));
    EXPECT_EQ(prompter.texts, QStringList{Named(IDC_LONG, QStringLiteral("No finite UTM X/Y for "
                                                                         "this point in the "
                                                                         "zone."))});
    EXPECT_TRUE(Edit(dialog, IDC_LONG)->hasFocus());
    EXPECT_EQ(Text(dialog, IDC_GRID_X), QStringLiteral("0"));
    EXPECT_EQ(Text(dialog, IDC_GRID_Y), QStringLiteral("0"));

    // Longitude 4 is one degree from the central meridian, an ordinary point. The prompt count
    // staying at 1 shows that the second Convert was not refused and that the earlier refusal left
    // the window usable.
    Type(dialog, IDC_LONG, QStringLiteral("4"));
    Click(Button(dialog, IDC_CONVERT));
    EXPECT_EQ(prompter.texts.size(), 1);
    EXPECT_NE(Text(dialog, IDC_GRID_X), QStringLiteral("0"));
}

TEST_F(ConverterTest, ChangingTheAngleFormatRewritesNoTextAndTheNextCommandReadsTheNewFormat) {
    CConverterDlg dialog;
    Open(dialog);
    Type(dialog, IDC_LAT, QStringLiteral("34,30"));
    Type(dialog, IDC_LONG, QStringLiteral("-75"));
    // In this format "34,30" means 34 degrees 30 minutes and "-75" means whole degrees: the
    // minutes and the seconds may be left out.
    Click(Radio(dialog, IDC_DEG_MIN_SEC));
    EXPECT_EQ(Text(dialog, IDC_LAT), QStringLiteral("34,30"));
    Click(Button(dialog, IDC_CONVERT));
    EXPECT_TRUE(prompter.texts.isEmpty());
    // Kept to show below that a refused Convert leaves the result of the previous one on display.
    const double northing = Shown(dialog, IDC_GRID_Y);
    // As decimal degrees "34,30" is no number: refused, nothing converted.
    Click(Radio(dialog, IDC_DECIMAL));
    Click(Button(dialog, IDC_CONVERT));
    EXPECT_EQ(prompter.texts, QStringList{Named(IDC_LAT, kNumberPrompt)});
    EXPECT_EQ(Shown(dialog, IDC_GRID_Y), northing);
    EXPECT_EQ(Text(dialog, IDC_LAT), QStringLiteral("34,30"));
}

TEST_F(ConverterTest, ChoosingASpheroidChangesNoFieldAndTheNextConvertUsesIt) {
    CConverterDlg dialog;
    Open(dialog);
    // One degree east of zone 18's central meridian. At the starting longitude of -75 X would be
    // 500000 on either spheroid, and the change of spheroid would not show in it.
    Type(dialog, IDC_LONG, QStringLiteral("-74"));
    Click(Button(dialog, IDC_CONVERT));
    EXPECT_NEAR(Shown(dialog, IDC_GRID_X), 592351.683, 0.001);  // Clarke 1866
    // Typed but not converted, so that the field (5T) and the record (18S) differ while the
    // spheroid is chosen.
    Type(dialog, IDC_ZONE, QStringLiteral("5T"));

    ChooseSpheroid(dialog, 6);
    // Choosing in the list reaches the record at once. Opening with a saved spheroid does not:
    // there the record stays at 2, as LoadedSettings checks.
    EXPECT_EQ(dialog.Projection().spheroid, 6);
    // The record keeps the zone of the last Convert; the fields keep what was typed.
    EXPECT_STREQ(dialog.Projection().zone, "18S");
    EXPECT_EQ(Text(dialog, IDC_ZONE), QStringLiteral("5T"));
    EXPECT_NEAR(Shown(dialog, IDC_GRID_X), 592351.683, 0.001);

    // Puts the first zone back, so the second Convert differs from the first in the spheroid
    // alone.
    Type(dialog, IDC_ZONE, QStringLiteral("18S"));
    Click(Button(dialog, IDC_CONVERT));
    EXPECT_NEAR(Shown(dialog, IDC_GRID_X), 592349.603, 0.001);  // WGS 84
    EXPECT_NEAR(Shown(dialog, IDC_GRID_Y), 3762606.785, 0.001);
}

TEST_F(ConverterTest, EnterInAnEditRunsConvert) {
    CConverterDlg dialog;
    Open(dialog);
    Type(dialog, IDC_LAT, QStringLiteral("34"));
    QTest::keyClick(Edit(dialog, IDC_LAT), Qt::Key_Return);
    // The longitude is still -75, the central meridian of zone 18, where the easting is exactly
    // 500000. The window must also stay open: Enter in an edit runs Convert and does not end the
    // dialog.
    EXPECT_EQ(Text(dialog, IDC_GRID_X), QStringLiteral("500000"));
    EXPECT_NE(Text(dialog, IDC_GRID_Y), QStringLiteral("0"));
    EXPECT_TRUE(dialog.isVisible());
}

// ---------------------------------------------------------------------------------------------
// Fields that the exchange refuses: the command goes on with the previous values

TEST_F(ConverterTest, ToAnglesWithAnEmptyUtmXConvertsItsPreviousValueAndTheNewUtmY) {
    // Zone 18T, WGS 84, decimal, UTM to LL: the set-up of the "to_angles_decimal_wgs84" row, so
    // the first Convert must give latitude 40.
    WriteSettings("18T\n6\n1\n1\n");
    CConverterDlg dialog;
    Open(dialog);
    Type(dialog, IDC_GRID_X, QStringLiteral("585360.4"));
    Type(dialog, IDC_GRID_Y, QStringLiteral("4428236.1"));
    Click(Button(dialog, IDC_CONVERT));
    // The rest depends on this conversion: it makes 585360.4 the previous value that the emptied
    // UTM X falls back to.
    ASSERT_EQ(Text(dialog, IDC_LAT), QStringLiteral("40"));
    Type(dialog, IDC_GRID_X, QString());
    // 4539000 is 110763.9 m more than the first northing. A latitude near 41 therefore shows that
    // the new UTM Y was used, where the old one would have given 40 again.
    Type(dialog, IDC_GRID_Y, QStringLiteral("4539000"));  // about a degree further north
    Click(Button(dialog, IDC_CONVERT));
    EXPECT_EQ(prompter.texts, QStringList{Named(IDC_GRID_X, kNumberPrompt)});
    EXPECT_EQ(Text(dialog, IDC_GRID_X), QStringLiteral("585360.4"));
    EXPECT_EQ(Text(dialog, IDC_GRID_Y), QStringLiteral("4539000"));
    EXPECT_NEAR(Text(dialog, IDC_LAT).toDouble(), 41.0, 0.01);
}

TEST_F(ConverterTest, ToGridWithAnEmptyUtmXConvertsTheNewLatitude) {
    CConverterDlg dialog;
    Open(dialog);
    Click(Button(dialog, IDC_CONVERT));
    const QString northing34 = Text(dialog, IDC_GRID_Y);
    Type(dialog, IDC_LAT, QStringLiteral("35"));
    // UTM X is only a result in this direction, but the command still reads it and prompts when it
    // is empty. The refusal must not stop the conversion of the new latitude.
    Type(dialog, IDC_GRID_X, QString());
    Click(Button(dialog, IDC_CONVERT));
    EXPECT_EQ(prompter.texts, QStringList{Named(IDC_GRID_X, kNumberPrompt)});
    EXPECT_EQ(Text(dialog, IDC_LAT), QStringLiteral("35"));
    EXPECT_EQ(Text(dialog, IDC_GRID_X), QStringLiteral("500000"));
    // A degree of latitude is about 111 km, so a northing more than 100 km larger has to come from
    // 35 and not from the earlier 34.
    EXPECT_GT(Shown(dialog, IDC_GRID_Y), northing34.toDouble() + 100000);
}

// A field refused by the converter is corrected while another is refused by its exchange: the
// correction is kept, only the refused field goes back, and one prompt names it.
TEST_F(ConverterTest, ACorrectionIsKeptWhenAnotherFieldIsRefused) {
    CConverterDlg dialog;
    Open(dialog);
    Click(Radio(dialog, IDC_UTM_TO_LL));
    Type(dialog, IDC_GRID_X, QStringLiteral("500000"));
    // A readable number, so the exchange takes it; it is the converter that refuses it afterwards.
    // The second command below is refused at the earlier stage instead, by the exchange of UTM X.
    Type(dialog, IDC_GRID_Y, QStringLiteral("1e20"));
    Click(Button(dialog, IDC_CONVERT));
    ASSERT_EQ(prompter.texts.size(), 1);
    EXPECT_TRUE(prompter.texts.front().startsWith(QStringLiteral("UTM Y: ")))
        << prompter.texts.front().toStdString();
    // Leaves just the prompts of the second command to be compared.
    prompter.texts.clear();

    Type(dialog, IDC_GRID_Y, QStringLiteral("3761961"));
    Type(dialog, IDC_GRID_X, QStringLiteral("500000m"));
    QTest::keyClick(Edit(dialog, IDC_GRID_X), Qt::Key_Return);
    EXPECT_EQ(prompter.texts, QStringList{Named(IDC_GRID_X, kNumberPrompt)});
    // The value put back is the 500000 of the first command. That command converted nothing
    // because of UTM Y, but it had already taken UTM X; otherwise the field would return to 0.
    EXPECT_EQ(Text(dialog, IDC_GRID_X), QStringLiteral("500000"));
    EXPECT_EQ(Text(dialog, IDC_GRID_Y), QStringLiteral("3761961"));
    EXPECT_NEAR(Text(dialog, IDC_LAT).toDouble(), 34.0, 0.01);
}

// A text typed in UTM X after one good conversion. A refused text gives way to 585360.4, the value
// that conversion used.
struct NumberCase {
    const char* name;
    QString typed;
    bool accepted;
    QString shown;  // UTM X after the command
};

void PrintTo(const NumberCase& row, std::ostream* out) {
    *out << row.name;
}

class UtmXNumberCheck : public ConverterTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(UtmXNumberCheck, AcceptsDecimalNumbersOnly) {
    const NumberCase& c = GetParam();
    WriteSettings("18T\n6\n1\n1\n");
    CConverterDlg dialog;
    Open(dialog);
    Type(dialog, IDC_GRID_X, QStringLiteral("585360.4"));
    Type(dialog, IDC_GRID_Y, QStringLiteral("4428236.1"));
    Click(Button(dialog, IDC_CONVERT));
    ASSERT_TRUE(prompter.texts.isEmpty());

    Type(dialog, IDC_GRID_X, c.typed);
    Click(Button(dialog, IDC_CONVERT));
    EXPECT_EQ(prompter.texts,
              c.accepted ? QStringList{} : QStringList{Named(IDC_GRID_X, kNumberPrompt)});
    // An accepted number is written back in the window's own form, so the text can change though
    // the value does not: "1e6" becomes "1000000" and the blanks around 500000 disappear.
    EXPECT_EQ(Text(dialog, IDC_GRID_X), c.shown);
}

// The last row is 40 characters long, a "1" and 39 blanks. The 31 characters that are read are the
// "1" and 30 blanks, which is still the number 1. Zero is accepted but "-0" is refused.
INSTANTIATE_TEST_SUITE_P(
    Converter, UtmXNumberCheck,
    ::testing::Values(
        NumberCase{"blanks_around", QStringLiteral("  500000  "), true, QStringLiteral("500000")},
        NumberCase{"unit_after_the_number", QStringLiteral("500000m"), false,
                   QStringLiteral("585360.4")},
        NumberCase{"empty", QString(), false, QStringLiteral("585360.4")},
        NumberCase{"zero", QStringLiteral("0"), true, QStringLiteral("0")},
        NumberCase{"minus_zero", QStringLiteral("-0"), false, QStringLiteral("585360.4")},
        NumberCase{"exponent", QStringLiteral("1e6"), true, QStringLiteral("1000000")},
        // Only the first 31 characters are read.
        NumberCase{"forty_characters", QStringLiteral("1") + QString(39, u' '), true,
                   QStringLiteral("1")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterTest, AngleEditsTakeNoThirtyThirdCharacterTypedOrPasted) {
    CConverterDlg dialog;
    Open(dialog);
    const QString forty = QStringLiteral("1234567890123456789012345678901234567890");
    // The forty digits differ along the text, so comparing with the first 32 also shows that the
    // extra ones are dropped at the end.
    Type(dialog, IDC_LAT, forty);
    EXPECT_EQ(Text(dialog, IDC_LAT), forty.left(32));

    QGuiApplication::clipboard()->setText(forty);
    QLineEdit* longitude = Edit(dialog, IDC_LONG);
    longitude->setFocus(Qt::MouseFocusReason);
    // The old text must be selected first. Otherwise the pasted digits would join the "-75.0" in
    // the field, and the result would not be the first 32 of the forty. Pasting is checked apart
    // from typing because it inserts the whole text at once.
    longitude->selectAll();
    QTest::keyClick(longitude, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(longitude->text(), forty.left(32));
}

// ---------------------------------------------------------------------------------------------
// The converter's own refusals: nothing changes but the focus

enum class Command { Convert, Find };

// One pair of angles in which a single field is wrong, and the command that must refuse it.
// Convert and Find both read the angles, so the rows are spread over the two commands.
struct AngleRefusalCase {
    const char* name;
    Command command;
    bool degMinSec;
    QString lat, lon;
    QString prompt;
    // Id of the field the prompt names; it must also get the focus with its text selected.
    int focused;
};

void PrintTo(const AngleRefusalCase& row, std::ostream* out) {
    *out << row.name;
}

class AngleRefusals : public ConverterTest,
                      public ::testing::WithParamInterface<AngleRefusalCase> {};

TEST_P(AngleRefusals, FocusTheFieldAndChangeNothing) {
    const AngleRefusalCase& c = GetParam();
    CConverterDlg dialog;
    Open(dialog);
    Click(Radio(dialog, c.degMinSec ? IDC_DEG_MIN_SEC : IDC_DECIMAL));
    Type(dialog, IDC_LAT, c.lat);
    Type(dialog, IDC_LONG, c.lon);
    bool findOpened = false;
    // Find must not open here. If it did, the click below would wait in the modal dialog, so the
    // callback closes it and the test fails on findOpened instead of hanging.
    WhileOpen watch([&findOpened](QWidget* top) {
        if (auto* find = dynamic_cast<CFindZoneDlg*>(top)) {
            findOpened = true;
            find->close();
        }
        return false;
    });
    Click(Button(dialog, c.command == Command::Convert ? IDC_CONVERT : IDC_FIND_ZONE));

    EXPECT_EQ(prompter.texts, QStringList{Named(c.focused, c.prompt)});
    EXPECT_FALSE(findOpened);
    QLineEdit* field = Edit(dialog, c.focused);
    EXPECT_TRUE(field->hasFocus());
    // With the whole text selected, the user's next key replaces it.
    EXPECT_EQ(field->selectedText(), field->text());
    // A text refused by the converter stays as typed, ready to be corrected. A number refused by
    // the exchange, such as an empty UTM X, is replaced by its previous value instead.
    EXPECT_EQ(Text(dialog, IDC_LAT), c.lat);
    EXPECT_EQ(Text(dialog, IDC_LONG), c.lon);
    EXPECT_EQ(Text(dialog, IDC_GRID_X), QStringLiteral("0"));
    EXPECT_EQ(Text(dialog, IDC_GRID_Y), QStringLiteral("0"));
    EXPECT_EQ(Text(dialog, IDC_ZONE), QStringLiteral("18S"));
}

// The rows mark the edges of the deg,min,sec form. Minutes must stay below 60, so "33,60,0" is
// refused, while seconds may reach 60 but not 60.5. The parts must not have opposite signs:
// "-75,58,56" is refused, and the accepted way is the one in "-73,-59,-60".
INSTANTIATE_TEST_SUITE_P(
    Converter, AngleRefusals,
    ::testing::Values(
        AngleRefusalCase{"convert_decimal_latitude_is_a_word", Command::Convert, false,
                         QStringLiteral("north"), QStringLiteral("-75"), kNumberPrompt, IDC_LAT},
        AngleRefusalCase{"convert_deg_min_sec_longitude_is_empty", Command::Convert, true,
                         QStringLiteral("34,12,33.55"), QString(), kDmsPrompt, IDC_LONG},
        AngleRefusalCase{"find_deg_min_sec_latitude_starts_with_a_comma", Command::Find, true,
                         QStringLiteral(",12,30"), QStringLiteral("-75"), kDmsPrompt, IDC_LAT},
        AngleRefusalCase{"find_decimal_longitude_is_a_word", Command::Find, false,
                         QStringLiteral("34"), QStringLiteral("west"), kNumberPrompt, IDC_LONG},
        // A field is read whole, never only its start.
        AngleRefusalCase{"convert_decimal_latitude_with_a_decimal_comma", Command::Convert, false,
                         QStringLiteral("34,5"), QStringLiteral("-75"), kNumberPrompt, IDC_LAT},
        AngleRefusalCase{"convert_decimal_longitude_with_a_decimal_comma", Command::Convert, false,
                         QStringLiteral("34"), QStringLiteral("-75,5"), kNumberPrompt, IDC_LONG},
        AngleRefusalCase{"convert_decimal_latitude_with_a_blank_inside", Command::Convert, false,
                         QStringLiteral("3 4"), QStringLiteral("-75"), kNumberPrompt, IDC_LAT},
        AngleRefusalCase{"find_decimal_latitude_with_text_after_it", Command::Find, false,
                         QStringLiteral("35x"), QStringLiteral("-75"), kNumberPrompt, IDC_LAT},
        AngleRefusalCase{"convert_deg_min_sec_parts_between_blanks", Command::Convert, true,
                         QStringLiteral("34 12 33.55"), QStringLiteral("-75,0,0"), kDmsPrompt,
                         IDC_LAT},
        AngleRefusalCase{"convert_deg_min_sec_longitude_parts_of_both_signs", Command::Convert,
                         true, QStringLiteral("34,12,33.55"), QStringLiteral("-75,58,56"),
                         kDmsPrompt, IDC_LONG},
        AngleRefusalCase{"convert_deg_min_sec_minutes_of_75", Command::Convert, true,
                         QStringLiteral("34,75,0"), QStringLiteral("-75,0,0"), kDmsPrompt, IDC_LAT},
        AngleRefusalCase{"convert_deg_min_sec_minutes_of_60", Command::Convert, true,
                         QStringLiteral("33,60,0"), QStringLiteral("-73,-60,0"), kDmsPrompt,
                         IDC_LAT},
        AngleRefusalCase{"find_deg_min_sec_seconds_over_60", Command::Find, true,
                         QStringLiteral("34,12,60.5"), QStringLiteral("-75,0,0"), kDmsPrompt,
                         IDC_LAT},
        AngleRefusalCase{"find_deg_min_sec_text_after_the_seconds", Command::Find, true,
                         QStringLiteral("34,12,33.55N"), QStringLiteral("-75,0,0"), kDmsPrompt,
                         IDC_LAT}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the legacy series is more than 1 m off, the window says so in its message box and
// selects the field that puts the point too far out; no result changes.
struct LegacyFenceCase {
    // The names state how far the legacy result is off; the test does not measure that distance,
    // it checks the refusal.
    const char* name;
    bool toGrid;
    QString a, b;  // Lat and Long, or UTM X and UTM Y
    QString prompt;
    int focused;
};

void PrintTo(const LegacyFenceCase& row, std::ostream* out) {
    *out << row.name;
}

class LegacyFence : public ConverterTest, public ::testing::WithParamInterface<LegacyFenceCase> {};

TEST_P(LegacyFence, SelectsTheFieldThatPutsThePointTooFarOut) {
    const LegacyFenceCase& c = GetParam();
    CConverterDlg dialog;
    Open(dialog);
    ChooseSpheroid(dialog, 6);
    Type(dialog, IDC_ZONE, QStringLiteral("18N"));
    Click(Radio(dialog, c.toGrid ? IDC_LL_TO_UTM : IDC_UTM_TO_LL));
    Click(Radio(dialog, IDC_DECIMAL));
    Type(dialog, c.toGrid ? IDC_LAT : IDC_GRID_X, c.a);
    Type(dialog, c.toGrid ? IDC_LONG : IDC_GRID_Y, c.b);
    // The two fields this command would write: UTM X and Y going to the grid, Lat and Long going
    // to angles. Their texts are noted before the click because the starting texts depend on the
    // direction, "0" against "34.0" and "-75.0".
    const int results[2] = {c.toGrid ? IDC_GRID_X : IDC_LAT, c.toGrid ? IDC_GRID_Y : IDC_LONG};
    const QString before[2] = {Text(dialog, results[0]), Text(dialog, results[1])};
    Click(Button(dialog, IDC_CONVERT));

    EXPECT_EQ(prompter.texts, QStringList{Named(c.focused, c.prompt)});
    QLineEdit* field = Edit(dialog, c.focused);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), field->text());
    EXPECT_EQ(Text(dialog, results[0]), before[0]);
    EXPECT_EQ(Text(dialog, results[1]), before[1]);
}

// Zone 18 has its central meridian at -75. The first point is 39.75 degrees west of it, and the
// second has its X 471590.195 m west of the 500000 that marks it. In both the distance from the
// meridian is what counts, so Long and UTM X are selected and not Lat or UTM Y.
INSTANTIATE_TEST_SUITE_P(
    Converter, LegacyFence,
    ::testing::Values(
        LegacyFenceCase{"forward_756_m_off_selects_long", true, QStringLiteral("83"),
                        QStringLiteral("-114.75"),
                        QStringLiteral("Legacy engine over 1 m off for this point in zone 18N; "
                                       "exact engine: projkit-cli without --legacy, Python "
                                       "exact=True."),
                        IDC_LONG},
        LegacyFenceCase{"inverse_51_km_off_selects_utm_x", false, QStringLiteral("28409.805"),
                        QStringLiteral("9521369.49"),
                        QStringLiteral("Legacy engine over 1 m off for this UTM X/Y in zone "
                                       "18N; exact engine: projkit-cli without --legacy, Python "
                                       "exact=True."),
                        IDC_GRID_X}),
    [](const auto& info) { return std::string(info.param.name); });

struct CorrectedCase {
    const char* name;
    Command command;
    int field;        // the field refused first, then corrected
    QString refused;  // what it held when it was refused
    // Without the field's name, because the test adds it with Named. That is why the zone row
    // spells its prompt out instead of using kZonePrompt.
    QString prompt;   // its refusal
};

void PrintTo(const CorrectedCase& row, std::ostream* out) {
    *out << row.name;
}

class CorrectedField : public ConverterTest, public ::testing::WithParamInterface<CorrectedCase> {};

// A field is refused and corrected, and then UTM X is refused by its exchange: the command goes
// on with the corrected field, and the one prompt is about UTM X.
TEST_P(CorrectedField, IsTakenWhenUtmXIsRefused) {
    const CorrectedCase& c = GetParam();
    CConverterDlg dialog;
    Open(dialog);
    const int button = c.command == Command::Convert ? IDC_CONVERT : IDC_FIND_ZONE;
    // The text the field starts with serves as the correction: "18S", "34.0" or "-75.0", depending
    // on the row. All three are valid, so the second command has nothing left to refuse but UTM X.
    const QString corrected = Text(dialog, c.field);
    Type(dialog, c.field, c.refused);
    Click(Button(dialog, button));
    ASSERT_EQ(prompter.texts, QStringList{Named(c.field, c.prompt)});

    prompter.texts.clear();
    bool findOpened = false;
    // Set up after the first command, which must be refused before Find opens. In the Find row the
    // second command does open the dialog, and closing it here lets the click return.
    WhileOpen watch([&findOpened](QWidget* top) {
        if (auto* find = dynamic_cast<CFindZoneDlg*>(top)) {
            findOpened = true;
            find->close();
        }
        return false;
    });
    Type(dialog, c.field, corrected);
    Type(dialog, IDC_GRID_X, QString());
    Click(Button(dialog, button));

    EXPECT_EQ(prompter.texts, QStringList{Named(IDC_GRID_X, kNumberPrompt)});
    EXPECT_EQ(Text(dialog, c.field), corrected);
    if (c.command == Command::Convert) {
        // The refusal alone would put UTM X back to its starting 0. 500000, the easting on zone
        // 18's central meridian, shows that the conversion ran after the prompt.
        EXPECT_EQ(Text(dialog, IDC_GRID_X), QStringLiteral("500000"));
        EXPECT_NE(Text(dialog, IDC_GRID_Y), QStringLiteral("0"));
    } else {
        // Find opens only once both angles have been read, so its opening shows that the corrected
        // longitude was taken in spite of the refused UTM X.
        EXPECT_TRUE(findOpened);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Converter, CorrectedField,
    ::testing::Values(CorrectedCase{"convert_empty_zone", Command::Convert, IDC_ZONE, QString(),
                                    QStringLiteral("Please enter a UTM zone such as 18S: a zone "
                                                   "number and a latitude band letter.")},
                      CorrectedCase{"convert_decimal_latitude_is_a_word", Command::Convert, IDC_LAT,
                                    QStringLiteral("abc"), kNumberPrompt},
                      CorrectedCase{"find_decimal_longitude_is_a_word", Command::Find, IDC_LONG,
                                    QStringLiteral("abc"), kNumberPrompt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterTest, ConvertingToAnglesDoesNotReadTheAngleTexts) {
    CConverterDlg dialog;
    Open(dialog);
    Click(Radio(dialog, IDC_UTM_TO_LL));
    // A word that Convert refuses in the other direction. No prompt, and a latitude written over
    // it, show that the field is a result here and is not read.
    Type(dialog, IDC_LAT, QStringLiteral("north"));
    // A point in band S (the first start's zone 18S).
    Type(dialog, IDC_GRID_X, QStringLiteral("500000"));
    Type(dialog, IDC_GRID_Y, QStringLiteral("3762156"));
    Click(Button(dialog, IDC_CONVERT));
    EXPECT_TRUE(prompter.texts.isEmpty()) << prompter.texts.join(u'|').toStdString();
    EXPECT_NE(Text(dialog, IDC_LAT), QStringLiteral("north"));
}

// Every text the window writes reads back: its uncarried seconds of 60 too ("34,11,60.0" for
// an angle just below 34°12'), as the same angle as the engine's own reading gives.
TEST_F(ConverterTest, TheWindowsOwnAngleTextsReadBack) {
    for (const bool degMinSec : {false, true}) {
        const int format = degMinSec ? projkit::kAngleDms : projkit::kAngleDecimal;
        // The values cover seconds that round to 60, whole degrees, a southern latitude and an
        // angle whose degrees part is 0.
        for (const float latitude : {34.199997f, 34.0f, -33.8688f, 0.5f}) {
            SCOPED_TRACE(latitude);
            const QString lat = QString::fromStdString(projkit::FormatCoordinate(format, latitude));
            const QString lon = QString::fromStdString(projkit::FormatCoordinate(format, -75.3f));
            CConverterDlg dialog;
            Open(dialog);
            // Picks the band that holds the latitude: H is 40 to 32 south, N is 0 to 8 north and S
            // is 32 to 40 north.
            Type(dialog, IDC_ZONE,
                 latitude < 0   ? QStringLiteral("18H")
                 : latitude < 8 ? QStringLiteral("18N")
                                : QStringLiteral("18S"));
            Click(Radio(dialog, degMinSec ? IDC_DEG_MIN_SEC : IDC_DECIMAL));
            Type(dialog, IDC_LAT, lat);
            Type(dialog, IDC_LONG, lon);
            Click(Button(dialog, IDC_CONVERT));
            EXPECT_TRUE(prompter.texts.isEmpty()) << prompter.texts.join(u'|').toStdString();
            // The new window starts with UTM X at "0", so another text shows that the angles were
            // accepted and converted.
            EXPECT_NE(Text(dialog, IDC_GRID_X), QStringLiteral("0")) << lat.toStdString();
            // Cleared so that a prompt for one angle is not reported again for the ones after it.
            prompter.texts.clear();
        }
    }
    // Shows that the first latitude really gives seconds of 60: 34.199997 is 34 degrees and
    // 11.9998 minutes, that is 11 minutes and 59.989 seconds. Rounded to one decimal the seconds
    // become 60.0 and are not carried into the minutes.
    EXPECT_EQ(projkit::FormatCoordinate(projkit::kAngleDms, 34.199997f), "34,11,60.0");
}

struct ZoneCase {
    const char* name;
    QString zone;
    bool accepted;
    QString canonical = {};  // the record's zone text when accepted
};

void PrintTo(const ZoneCase& row, std::ostream* out) {
    *out << row.name;
}

class ZoneTexts : public ConverterTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneTexts, ConvertTakesReadableZonesAndRefusesTheRest) {
    const ZoneCase& c = GetParam();
    // The zone is needed in both directions, so each text goes through Convert once each way, in a
    // new window.
    for (const bool toGrid : {true, false}) {
        SCOPED_TRACE(toGrid ? "LL to UTM" : "UTM to LL");
        prompter.texts.clear();
        CConverterDlg dialog;
        Open(dialog);
        Click(Radio(dialog, toGrid ? IDC_LL_TO_UTM : IDC_UTM_TO_LL));
        Type(dialog, IDC_GRID_X, QStringLiteral("500000"));
        // A northing in band S, where an inverse conversion in band S must land.
        Type(dialog, IDC_GRID_Y, QStringLiteral("3762156"));
        Type(dialog, IDC_ZONE, c.zone);
        if (c.accepted) {
            // On the zone's central meridian, which the zone holds.
            const int zoneNumber = c.canonical.chopped(1).toInt();
            // chopped(1) takes off the band letter: "18S" gives 18 and the meridian 6 * 18 - 183 =
            // -75, "5T" gives 5 and -153. Without this, zone 5 would be tried with the starting
            // longitude of -75, 78 degrees away.
            Type(dialog, IDC_LONG, QString::number(6 * zoneNumber - 183));
        }
        Click(Button(dialog, IDC_CONVERT));
        if (c.accepted) {
            EXPECT_TRUE(prompter.texts.isEmpty());
            // The record takes the zone as it is written everywhere: "18S" for "18s", "5T" for
            // "05T".
            EXPECT_EQ(QString::fromLatin1(dialog.Projection().zone), c.canonical);
            // and so does the field.
            EXPECT_EQ(Text(dialog, IDC_ZONE), c.canonical);
            // Tells whether a result was written. UTM X would not do going to the grid: on the
            // central meridian it comes out as the 500000 already typed. The latitude lies near
            // 34, but a converted value has no trailing ".0", so it differs from "34.0" even if it
            // rounds to 34.
            EXPECT_NE(toGrid ? Text(dialog, IDC_GRID_Y) : Text(dialog, IDC_LAT),
                      toGrid ? QStringLiteral("3762156") : QStringLiteral("34.0"));
            continue;
        }
        EXPECT_EQ(prompter.texts, QStringList{kZonePrompt});
        QLineEdit* zone = Edit(dialog, IDC_ZONE);
        EXPECT_TRUE(zone->hasFocus());
        // The refused text stays in the field and is selected as typed; for the row without a text
        // both sides are empty.
        EXPECT_EQ(zone->selectedText(), c.zone);
        // The record still holds the zone from opening, since a refused Convert must not reach it.
        EXPECT_STREQ(dialog.Projection().zone, "18S");
        EXPECT_EQ(Text(dialog, IDC_GRID_X), QStringLiteral("500000"));
        EXPECT_EQ(Text(dialog, IDC_GRID_Y), QStringLiteral("3762156"));
        EXPECT_EQ(Text(dialog, IDC_LAT), QStringLiteral("34.0"));
        EXPECT_EQ(Text(dialog, IDC_LONG), QStringLiteral("-75.0"));
    }
}

// Accepted texts may have leading zeros, a blank before the letter or a small letter, and come out
// in one form: "018S", "18 S" and "18s" all give "18S". UTM numbers its zones 1 to 60 and has no
// band I, which is left out, like O, to avoid confusion with a digit.
INSTANTIATE_TEST_SUITE_P(
    Converter, ZoneTexts,
    ::testing::Values(
        ZoneCase{"empty", QString(), false},
        ZoneCase{"band_letter_alone", QStringLiteral("S"), false},
        ZoneCase{"blank_between", QStringLiteral("18 S"), true, QStringLiteral("18S")},
        ZoneCase{"three_digits", QStringLiteral("018S"), true, QStringLiteral("18S")},
        ZoneCase{"number_unreadable", QStringLiteral("AB"), false},
        ZoneCase{"longer_than_the_record_holds", QStringLiteral("1234567890123456"), false},
        ZoneCase{"letter_outside_ascii", QStringLiteral("1\u00e9"), false},
        // Texts the engine reads as zones no one meant: "18" would be zone 1 in a
        // band '8', "99Z" a meridian 411 degrees east.
        ZoneCase{"digit_as_band", QStringLiteral("18"), false},
        ZoneCase{"zone_beyond_sixty", QStringLiteral("99Z"), false},
        ZoneCase{"zone_sixty_one", QStringLiteral("61T"), false},
        ZoneCase{"zone_zero", QStringLiteral("0N"), false},
        ZoneCase{"band_i", QStringLiteral("18I"), false},
        ZoneCase{"negative_zone", QStringLiteral("-5N"), false},
        ZoneCase{"one_digit_zone", QStringLiteral("5T"), true, QStringLiteral("5T")},
        ZoneCase{"leading_zero", QStringLiteral("05T"), true, QStringLiteral("5T")},
        ZoneCase{"lower_case_band", QStringLiteral("18s"), true, QStringLiteral("18S")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Find UTM Zone

TEST_F(ConverterTest, ConfirmedFindTakesTheZoneIntoTheField) {
    CConverterDlg dialog;
    Open(dialog);
    Type(dialog, IDC_LAT, QStringLiteral("40"));
    Type(dialog, IDC_LONG, QStringLiteral("-74"));
    Type(dialog, IDC_ZONE, QStringLiteral("5T"));
    // Empty until the Find dialog has been seen. If it never opens, the comparisons below fail
    // instead of testing a leftover 0.
    std::optional<float> shownLat;
    std::optional<float> shownLong;
    WhileOpen watch([&](QWidget* top) {
        auto* find = dynamic_cast<CFindZoneDlg*>(top);
        if (find == nullptr) {
            return false;
        }
        // Read before Find is pressed, so these are the angles the converter handed over.
        shownLat = find->m_lat;
        shownLong = find->m_long;
        Click(Button(*find, IDC_FIND));  // Find
        Click(Button(*find, platform::IDOK));
        return true;
    });
    Click(Button(dialog, IDC_FIND_ZONE));
    EXPECT_EQ(shownLat, 40.0f);
    EXPECT_EQ(shownLong, -74.0f);
    // Longitude -74 is 106 degrees east of -180; 106 / 6 is 17.67, which puts it in the 18th zone.
    // Latitude 40 is where band T begins. The 5T typed before is replaced.
    EXPECT_EQ(Text(dialog, IDC_ZONE), QStringLiteral("18T"));
    // The record takes the zone at the next Convert.
    EXPECT_STREQ(dialog.Projection().zone, "18S");
    EXPECT_TRUE(prompter.texts.isEmpty());
}

TEST_F(ConverterTest, CancelledFindLeavesEveryFieldAsTyped) {
    CConverterDlg dialog;
    Open(dialog);
    Type(dialog, IDC_ZONE, QStringLiteral("5T"));
    // A valid number in a form the window would not write itself: a rewrite would turn it into
    // "1000". Finding "1e3" afterwards shows that a cancelled Find does not write the fields back.
    Type(dialog, IDC_GRID_X, QStringLiteral("1e3"));
    bool opened = false;
    WhileOpen watch([&](QWidget* top) {
        auto* find = dynamic_cast<CFindZoneDlg*>(top);
        if (find == nullptr) {
            return false;
        }
        opened = true;
        // Pressed before Cancel so that the dialog has looked up a zone, which the cancellation
        // must then drop.
        Click(Button(*find, IDC_FIND));
        Click(Button(*find, platform::IDCANCEL));
        return true;
    });
    Click(Button(dialog, IDC_FIND_ZONE));
    EXPECT_TRUE(opened);
    EXPECT_EQ(Text(dialog, IDC_ZONE), QStringLiteral("5T"));
    EXPECT_EQ(Text(dialog, IDC_GRID_X), QStringLiteral("1e3"));
}

// ---------------------------------------------------------------------------------------------
// Closing saves the settings

// A named thing a user does to the window: close it, open its menu, move the focus.
struct UserAction {
    const char* name;
    // Runs on the open window and must leave it in the state the test goes on to check. A fatal
    // assertion inside it ends the action but not the test.
    std::function<void(CConverterDlg&)> act;
};

void PrintTo(const UserAction& row, std::ostream* out) {
    *out << row.name;
}

class WaysOfClosing : public ConverterTest, public ::testing::WithParamInterface<UserAction> {};

TEST_P(WaysOfClosing, SaveTheSettingsAndEndTheDialog) {
    CConverterDlg dialog;
    Open(dialog);
    // Zone, spheroid, angle format and direction all leave their defaults (18S, 2, 1, 0), so a
    // setting that was not saved would show in the file.
    ChooseSpheroid(dialog, 6);
    Type(dialog, IDC_ZONE, QStringLiteral("33T"));
    Click(Radio(dialog, IDC_DEG_MIN_SEC));
    Click(Radio(dialog, IDC_UTM_TO_LL));
    GetParam().act(dialog);
    EXPECT_EQ(ReadSettings(), QByteArray("33T\n6\n0\n1\n"));
    EXPECT_EQ(dialog.ModalResult(), platform::IDOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(prompter.texts.isEmpty());
}

// These rows feed both tests of WaysOfClosing, giving eight tests in all. "menu_close" triggers
// the first entry of the window menu, so Close must stay first there.
INSTANTIATE_TEST_SUITE_P(
    Converter, WaysOfClosing,
    ::testing::Values(
        UserAction{"exit_button", [](CConverterDlg& d) { Click(Button(d, platform::IDCANCEL)); }},
        UserAction{"escape_in_an_edit",
                   [](CConverterDlg& d) { QTest::keyClick(Edit(d, IDC_LAT), Qt::Key_Escape); }},
        UserAction{"close_box", [](CConverterDlg& d) { d.close(); }},
        UserAction{
            "menu_close",
            [](CConverterDlg& d) { d.GetSystemMenu()->Menu()->actions().front()->trigger(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A field without a valid value never keeps the window open: it is not saved (the last valid
// value is), nothing is said, and every other setting is saved as shown.
TEST_P(WaysOfClosing, EndTheDialogWithFieldsWithoutValidValues) {
    CConverterDlg dialog;
    Open(dialog);
    Click(Radio(dialog, IDC_UTM_TO_LL));
    Type(dialog, IDC_GRID_X, QStringLiteral("abc"));
    Type(dialog, IDC_ZONE, QStringLiteral("zzz"));
    Click(Radio(dialog, IDC_DEG_MIN_SEC));
    Edit(dialog, IDC_LAT)->setFocus();
    GetParam().act(dialog);
    EXPECT_TRUE(prompter.texts.isEmpty()) << prompter.texts.join(u'|').toStdString();
    EXPECT_EQ(dialog.ModalResult(), platform::IDOK);
    EXPECT_FALSE(dialog.isVisible());
    // "18S" is the last valid zone, in place of "zzz"; 2 is the untouched spheroid; 0 and 1 are
    // the two radio buttons clicked above. UTM X is not part of the file, so its bad text leaves
    // no trace.
    EXPECT_EQ(ReadSettings(), QByteArray("18S\n2\n0\n1\n"));
}

// Where the settings cannot be written the user is told once, with the place and the reason,
// and the window closes all the same; a termination request tells the terminal instead.
TEST_F(ConverterTest, SettingsThatCannotBeSavedAreReportedOnceAndTheWindowCloses) {
    for (const bool requested : {false, true}) {
        SCOPED_TRACE(requested ? "termination request" : "Exit");
        prompter.texts.clear();
        WriteSettings("33T\n6\n0\n1\n");
        // The settings "folder" is a file: no user, not even the superuser, can write in it.
        const std::filesystem::path blocked = SettingsFile() / "projkit.ini";
        CConverterDlg dialog;
        Open(dialog);
        // Set after Open, so the window has loaded the good file and only the saving fails. The
        // path treats the settings file as a folder, hence "Not a directory" in the message.
        dialog.SetSettingsFile(blocked);
        if (requested) {
            // Marks the window as closing on a termination request without raising a signal, so
            // the same Exit button can be used for both passes.
            dialog.setProperty(CloseOnSignal::kRequestProperty, true);
        }
        Click(Button(dialog, platform::IDCANCEL));
        EXPECT_EQ(dialog.ModalResult(), platform::IDOK);
        EXPECT_FALSE(dialog.isVisible());
        if (requested) {
            EXPECT_TRUE(prompter.texts.isEmpty());
        } else {
            EXPECT_EQ(prompter.texts,
                      QStringList{QStringLiteral("The settings could not be saved in %1: Not a "
                                                 "directory.")
                                      .arg(QString::fromStdString(blocked.string()))});
        }
        // The file loaded at the start must survive the failed saving unchanged.
        EXPECT_EQ(ReadSettings(), QByteArray("33T\n6\n0\n1\n"));
    }
}

struct SavedZoneCase {
    const char* name;
    QString typed;
    // Just the zone line, without its line end; the test adds the other three lines.
    QByteArray saved;
};

void PrintTo(const SavedZoneCase& row, std::ostream* out) {
    *out << row.name;
}

class SavedZone : public ConverterTest, public ::testing::WithParamInterface<SavedZoneCase> {};

// The file holds a zone in its canonical form; a text that is no zone saves the last zone.
TEST_P(SavedZone, IsAZoneInItsCanonicalForm) {
    WriteSettings("33T\n6\n0\n1\n");
    {
        // The block destroys the first window before the file is read and a second window opens on
        // it.
        CConverterDlg dialog;
        Open(dialog);
        Type(dialog, IDC_ZONE, GetParam().typed);
        Click(Button(dialog, platform::IDCANCEL));
        ASSERT_EQ(dialog.ModalResult(), platform::IDOK);
    }
    EXPECT_EQ(ReadSettings(), GetParam().saved + "\n6\n0\n1\n");
    // Opens on what was just written: the other three settings must come back whatever was typed
    // as the zone.
    CConverterDlg reopened;
    Open(reopened);
    EXPECT_EQ(Spheroids(reopened)->currentIndex(), 6);
    EXPECT_TRUE(Radio(reopened, IDC_DEG_MIN_SEC)->isChecked());
    EXPECT_TRUE(Radio(reopened, IDC_UTM_TO_LL)->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Converter, SavedZone,
    ::testing::Values(SavedZoneCase{"as_typed", QStringLiteral("5T"), "5T"},
                      SavedZoneCase{"loose_form_canonical", QStringLiteral("018 s"), "18S"},
                      SavedZoneCase{"not_a_zone_keeps_the_last_zone", QStringLiteral("xyz"), "33T"},
                      SavedZoneCase{"empty_keeps_the_last_zone", QString(), "33T"},
                      SavedZoneCase{"letter_outside_ascii_keeps_the_last_zone",
                                    QStringLiteral("18\u00e9"), "33T"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The window menu

// Each action opens the window menu.
class WindowMenu : public ConverterTest, public ::testing::WithParamInterface<UserAction> {};

TEST_P(WindowMenu, OffersAboutAfterASeparatorAndOpensTheAboutBox) {
    CConverterDlg dialog;
    Open(dialog);
    Type(dialog, IDC_ZONE, QStringLiteral("5T"));
    QStringList items;
    bool aboutShown = false;
    WhileOpen watch([&](QWidget* top) {
        if (auto* menu = qobject_cast<QMenu*>(top)) {
            // The callback can run again while the same menu is still open. The entries are
            // gathered and the key is sent the first time only.
            if (!items.isEmpty()) {
                return false;
            }
            for (QAction* action : menu->actions()) {
                items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            }
            // Makes the last entry, About, the current one, so that Return triggers it as it would
            // for a keyboard user.
            menu->setActiveAction(menu->actions().back());
            QTest::keyClick(menu, Qt::Key_Return);
            // False keeps the watch going, because the About box opened by the menu still has to
            // be answered below.
            return false;
        }
        if (auto* about = dynamic_cast<CAboutBox*>(top)) {
            aboutShown = true;
            Click(Button(*about, platform::IDOK));
            return true;
        }
        return false;
    });
    GetParam().act(dialog);

    // The order counts as well as the texts. What follows the tab in the first entry is the
    // shortcut text that QMenu shows beside it.
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("&Close\tAlt+F4"), QStringLiteral("Convert a &file..."),
                           QStringLiteral("-"), QStringLiteral("&About projkit...")}));
    EXPECT_TRUE(aboutShown);
    // Back in the converter, unchanged and open.
    EXPECT_TRUE(dialog.isVisible());
    // Still 0: neither the menu nor the OK of the About box may end the converter itself.
    EXPECT_EQ(dialog.ModalResult(), 0);
    EXPECT_EQ(Text(dialog, IDC_ZONE), QStringLiteral("5T"));
    EXPECT_EQ(ReadSettings(), QByteArray("(none)"));
    EXPECT_TRUE(prompter.texts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Converter, WindowMenu,
    ::testing::Values(UserAction{"right_click_on_the_background",
                                 [](CConverterDlg& d) {
                                     // Four pixels in from the bottom left corner, on the bare
                                     // window. The event needs the point twice, relative to the
                                     // window and on the screen.
                                     const QPoint background(4, d.height() - 4);
                                     QContextMenuEvent event(QContextMenuEvent::Mouse, background,
                                                             d.mapToGlobal(background));
                                     QApplication::sendEvent(&d, &event);
                                 }},
                      UserAction{"menu_key_on_a_button",
                                 [](CConverterDlg& d) {
                                     // The focus is on a button because an edit would open its own
                                     // menu for this key. The key is sent to the window's handle,
                                     // so it travels to the focused control like a real key press.
                                     Button(d, IDC_FIND_ZONE)->setFocus(Qt::TabFocusReason);
                                     QTest::keyClick(d.windowHandle(), Qt::Key_Menu);
                                 }},
                      UserAction{"shift_f10_on_a_button",
                                 [](CConverterDlg& d) {
                                     Button(d, IDC_CONVERT)->setFocus(Qt::TabFocusReason);
                                     QTest::keyClick(d.windowHandle(), Qt::Key_F10,
                                                     Qt::ShiftModifier);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// In a field the keys open the field's own menu (cut, copy, paste), not the window menu.
TEST_F(ConverterTest, MenuKeyAndShiftF10InAFieldOpenTheFieldsMenu) {
    CConverterDlg dialog;
    Open(dialog);
    for (const bool shiftF10 : {false, true}) {
        SCOPED_TRACE(shiftF10 ? "Shift+F10" : "Menu key");
        bool opened = false;
        bool systemMenu = false;
        bool hasItems = false;
        // Declared after the flags it sets, so it is destroyed before them at the end of each
        // pass.
        WhileOpen watch([&](QWidget* top) {
            if (auto* menu = qobject_cast<QMenu*>(top)) {
                opened = true;
                // The dialog hands out its window menu as one object, so comparing pointers tells
                // it from the menu of the field.
                systemMenu = menu == dialog.GetSystemMenu()->Menu();
                hasItems = !menu->actions().isEmpty();
                menu->close();
                return true;
            }
            return false;
        });
        Edit(dialog, IDC_LONG)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog.windowHandle(), shiftF10 ? Qt::Key_F10 : Qt::Key_Menu,
                        shiftF10 ? Qt::ShiftModifier : Qt::NoModifier);
        // The field's menu may open after keyClick has returned, so the test waits up to 5
        // seconds. Without a menu the two flags below would mean nothing, hence the assertion.
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }, 5000));
        EXPECT_FALSE(systemMenu);
        EXPECT_TRUE(hasItems);
    }
}

// ---------------------------------------------------------------------------------------------
// Keyboard

// Each action is what the user did before walking the tab stops.
class TabOrder : public ConverterTest, public ::testing::WithParamInterface<UserAction> {};

// Tab and Shift+Tab visit the tab stops only, in template order, the link last; a radio button
// that took the focus by a click, the arrow keys or its mnemonic never becomes one.
TEST_P(TabOrder, VisitsTheTabStopsOnlyWhateverTheRadioButtonsWentThrough) {
    CConverterDlg dialog;
    Open(dialog);
    GetParam().act(dialog);

    // The ten tab stops in template order. The four radio buttons are left out on purpose: they
    // are reached by click, arrow key or mnemonic, not by Tab.
    const std::vector<int> forward = {
        IDC_CONVERT, platform::IDCANCEL, IDC_SPHEROID, IDC_ZONE,   IDC_FIND_ZONE,
        IDC_LAT,     IDC_LONG,           IDC_GRID_X,   IDC_GRID_Y, IDC_LINK};
    const auto walk = [&dialog, &forward](Qt::KeyboardModifiers modifiers) {
        // Both walks start on Convert, wherever the row's action left the focus.
        Button(dialog, IDC_CONVERT)->setFocus(Qt::OtherFocusReason);
        std::vector<int> visited;
        for (std::size_t i = 0; i < forward.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            // Controls carry their id in this property. A widget without it gives 0 and so shows
            // up as a wrong stop.
            visited.push_back(QApplication::focusWidget()->property("controlId").toInt());
        }
        return visited;
    };
    // Ten steps from Convert visit the other nine stops and come back to Convert, so the list
    // without its first entry is followed by Convert again.
    std::vector<int> expected(forward.begin() + 1, forward.end());
    expected.push_back(IDC_CONVERT);
    EXPECT_EQ(walk(Qt::NoModifier), expected);
    // Backwards the first step wraps from Convert to the link and the tenth ends on Convert, which
    // is the forward list read from its end.
    expected.assign(forward.rbegin(), forward.rend());
    EXPECT_EQ(walk(Qt::ShiftModifier), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Converter, TabOrder,
    ::testing::Values(
        UserAction{"as_opened", [](CConverterDlg&) {}},
        UserAction{"after_a_click_on_a_radio_button",
                   [](CConverterDlg& d) {
                       Click(Radio(d, IDC_LL_TO_UTM));
                       // A failure here ends this function alone: it is recorded, and the test
                       // still walks the tab stops.
                       ASSERT_EQ(QApplication::focusWidget(), Radio(d, IDC_LL_TO_UTM));
                   }},
        UserAction{"after_the_arrow_keys_in_a_radio_group",
                   [](CConverterDlg& d) {
                       Click(Radio(d, IDC_LL_TO_UTM));
                       // Right and then Left bring the focus back to the button it started on,
                       // after the other button of the group has had it too.
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                       ASSERT_EQ(QApplication::focusWidget(), Radio(d, IDC_UTM_TO_LL));
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
                       ASSERT_EQ(QApplication::focusWidget(), Radio(d, IDC_LL_TO_UTM));
                       EXPECT_TRUE(Radio(d, IDC_LL_TO_UTM)->isChecked());
                   }},
        UserAction{"after_the_mnemonics_of_both_groups",
                   [](CConverterDlg& d) {
                       QTest::keyClick(&d, Qt::Key_U, Qt::AltModifier);
                       QTest::keyClick(&d, Qt::Key_D, Qt::AltModifier);
                       ASSERT_EQ(QApplication::focusWidget(), Radio(d, IDC_DEG_MIN_SEC));
                       // The button may be checked a little after it gets the focus, so this waits
                       // for it instead of testing once.
                       QTRY_VERIFY(Radio(d, IDC_DEG_MIN_SEC)->isChecked());
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The table of points that every front end answers alike (tests/data/point_cases.tsv): the
// window shows its prompt, selects the field and changes no result.

class PointCases : public ConverterTest,
                   public ::testing::WithParamInterface<projkit::testing::PointCase> {};

TEST_P(PointCases, AreRefusedWithAPromptAndNoResult) {
    const projkit::testing::PointCase& row = GetParam();
    CConverterDlg dialog;
    Open(dialog);
    ChooseSpheroid(dialog, 6);
    Type(dialog, IDC_ZONE, QString::fromStdString(row.zone));
    // The table's word for LL to UTM; a row with another word is converted from UTM to LL.
    const bool toGrid = row.direction == "forward";
    Click(Radio(dialog, toGrid ? IDC_LL_TO_UTM : IDC_UTM_TO_LL));
    Click(Radio(dialog, row.form == "dms" ? IDC_DEG_MIN_SEC : IDC_DECIMAL));
    Type(dialog, toGrid ? IDC_LAT : IDC_GRID_X, QString::fromStdString(row.a));
    Type(dialog, toGrid ? IDC_LONG : IDC_GRID_Y, QString::fromStdString(row.b));
    const int results[2] = {toGrid ? IDC_GRID_X : IDC_LAT, toGrid ? IDC_GRID_Y : IDC_LONG};
    // Noted before the click, since a refusal must leave both result fields as they were.
    const QString before[2] = {Text(dialog, results[0]), Text(dialog, results[1])};
    Click(Button(dialog, IDC_CONVERT));

    // Fatal, because front() below must not be called on an empty list.
    ASSERT_EQ(prompter.texts.size(), 1) << prompter.texts.join(u'|').toStdString();
    // The table holds a part of the prompt, so the text is searched for and not compared whole.
    EXPECT_TRUE(prompter.texts.front().contains(QString::fromStdString(row.window)))
        << prompter.texts.front().toStdString();
    EXPECT_EQ(Text(dialog, results[0]), before[0]);
    EXPECT_EQ(Text(dialog, results[1]), before[1]);
    // The rows do not say which field is selected, so it is enough that an edit has the focus with
    // its whole text selected.
    const auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->selectedText(), focus->text());
}

// The rows the window refuses (it converts the others, or reads deg,min,sec its own way).
INSTANTIATE_TEST_SUITE_P(Table, PointCases,
                         ::testing::ValuesIn(projkit::testing::LoadPointCases(
                             [](const projkit::testing::PointCase& row) {
                                 // A "-" in the table's window column marks a row without a prompt
                                 // in this window, and such rows are left out. The table is read
                                 // while the tests are registered, before a fixture exists.
                                 return row.window != "-";
                             })),
                         [](const auto& info) { return info.param.TestName(); });

}  // namespace
}  // namespace projkit::dialogs::testing
