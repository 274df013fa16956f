// The Convert file dialog driven from the keyboard, as its user drives it: a path typed and
// Enter, Tab through the controls, Esc; message boxes and questions answered through the
// prompter; the files in a temporary folder.
#include "recording_prompter.h"

#include "dialogs/convert_file_dialog.h"
#include "tests/filejob/gate.h"
#include "tests/filejob/temp_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace projkit::dialogs {

// Runs the Convert file dialog through whole conversions and refusals and checks the focus, the
// messages and the files left behind. A test writes its input into the fixture's folder, opens a
// dialog with Open, sends keys to whatever control has the focus, and waits in the event loop
// until Converting is false. A finished output is compared byte for byte with what projkit-cli
// writes for the same choices, so no expected coordinates are kept here. Refusals are compared
// with the texts the prompter recorded. The BadInput table runs one such refusal per row.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '[' << texts.join(QStringLiteral("|")).toStdString() << ']';
}

namespace {

using filejob::Result;

// Row 2 has a comma inside quotes, and row 3 has a latitude of 95, beyond the 84 degrees that a
// UTM zone allows, so a conversion meets a quoted field and a row that cannot be converted.
const QByteArray kWaypoints =
    "id,name,lat,lon,elevation\n"
    "1,Cape Hatteras light,35.2506,-75.5289,60\n"
    "2,\"Bodie Island light, north\",35.8185,-75.5633,48\n"
    "3,Nowhere,95,-75.5,0\n"
    "4,Ocracoke light,35.1090,-75.9860,23\n";

using ::projkit::testing_support::Gate;

// The prompter and the list of opened addresses belong to the fixture, so they outlive the
// dialogs, which are locals of the test bodies. Each test gets a fresh fixture and with it empty
// records.
class ConvertFileTest : public ::testing::Test, public testing_support::TempFolder {
  protected:
    // Call this before any key is sent: TypeHere and Press ask the application for its focus
    // widget, and there is none until a window is active. The opener is replaced so that Open
    // folder only records the address and starts no file manager.
    void Open(ConvertFileDialog& dialog) {
        dialog.SetFolderOpener([this](const QString& address) { opened.append(address); });
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Types text into the control with the focus, as a user does.
    static void TypeHere(const QString& text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
    }
    // The focus is looked up anew for each key, so a run of Press calls follows the focus as the
    // dialog moves it. A failed assertion here leaves only this helper, and the test goes on.
    static void Press(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    }
    static QString Status(const ConvertFileDialog& dialog) { return dialog.Ui().status->text(); }
    // Replaces the text by key events and not by setText, because QLineEdit emits textEdited only
    // for a user's edit. With an empty text, only the deletion remains, which is how a test clears
    // a field.
    static void Retype(QLineEdit* edit, const QString& text) {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // Message boxes are recorded in texts and questions in questions; answer is the reply a
    // question gets. An empty texts at the end of a test therefore means that no message came up
    // on the way.
    platform::testing::RecordingPrompter prompter;
    QStringList opened;  // the addresses Open folder gave the opener
};

// The choices the dialog opens with, on input; an empty zone: each row's own.
filejob::FormChoices Opening(const QString& input, const std::string& zone = "") {
    filejob::FormChoices opening;
    opening.input = input;
    opening.conversion.zone = zone;
    return opening;
}

// What projkit-cli --csv writes for input with the dialog's options (its engine included).
QByteArray CommandLineOutput(const QString& input, const batch::Options& choices) {
    // The dialog's choices are turned into the program's arguments, so a choice that is lost in
    // this step shows up as a difference between the two outputs.
    const QStringList arguments = filejob::CommandLineArguments(choices);
    QProcess cli;
    cli.setStandardInputFile(input);
    cli.start(QStringLiteral(PROJKIT_CLI), arguments);
    // Waits at most 30 seconds. On a timeout the failure is recorded, and the output that has
    // arrived so far is still returned for the comparison.
    EXPECT_TRUE(cli.waitForFinished(30000));
    return cli.readAllStandardOutput();
}

// ---------------------------------------------------------------------------------------------
// The keyboard

TEST_F(ConvertFileTest, OpensWithTheFocusInTheInputAndTheChoicesItWasGiven) {
    // The choices are all unlike the dialog's plain opening, so a choice that is not passed on
    // shows. No input is given, which is why the output field stays empty further down.
    filejob::FormChoices opening;
    opening.conversion.direction = batch::Direction::kInverse;
    batch::SetWindowAngles(opening.conversion, true);
    opening.conversion.spheroid = 6;
    opening.conversion.zone = "33T";
    ConvertFileDialog dialog(opening);
    Open(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Convert file"));
    EXPECT_EQ(QApplication::focusWidget(), dialog.Ui().input);
    EXPECT_TRUE(dialog.Ui().utmToLl->isChecked());
    // The window's deg,min,sec both ways; only the writing counts going back to latitude and
    // longitude.
    EXPECT_EQ(dialog.Ui().readAngles->currentText(), QStringLiteral("deg,min,sec"));
    EXPECT_EQ(dialog.Ui().writeAngles->currentText(), QStringLiteral("deg,min,sec"));
    EXPECT_FALSE(dialog.Ui().readAngles->isEnabled());
    EXPECT_TRUE(dialog.Ui().writeAngles->isEnabled());
    EXPECT_EQ(dialog.Ui().spheroid->currentIndex(), 6);
    EXPECT_EQ(dialog.Ui().zone->text(), QStringLiteral("33T"));
    EXPECT_EQ(dialog.Ui().output->text(), QString());
    EXPECT_FALSE(dialog.Ui().openFolder->isEnabled());
}

TEST_F(ConvertFileTest, TypedPathAndEnterConvertAsTheCommandLineDoes) {
    const QString input = Write(QStringLiteral("waypoints.csv"), kWaypoints);
    ConvertFileDialog dialog(Opening(QString(), "18S"));
    Open(dialog);
    TypeHere(input);
    // The proposed output follows the input while it is typed: waypoints.csv becomes
    // waypoints-utm.csv in the same folder.
    EXPECT_EQ(dialog.Ui().output->text(), Path(QStringLiteral("waypoints-utm.csv")));
    // Where the focus goes: straight to Cancel while it runs, never through the controls being
    // disabled; then to Open folder.
    std::vector<QWidget*> focused;
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged,
                         [&focused](QWidget*, QWidget* now) { focused.push_back(now); });
    Press(Qt::Key_Return);
    // Not converting is also true before a conversion begins, so the row count is needed to tell
    // that one has finished.
    QTRY_VERIFY(!dialog.Converting() && dialog.LastResult().progress.rows > 0);
    // The lambda holds focused by reference, and focused is destroyed before the dialog. Were the
    // connection kept, a focus change while the dialog goes away would write to a dead vector.
    QObject::disconnect(watch);
    // The whole list is compared, so even a brief stop of the focus on a third control fails the
    // test.
    EXPECT_EQ(focused, (std::vector<QWidget*>{dialog.Ui().cancel, dialog.Ui().openFolder}));

    ASSERT_EQ(dialog.LastResult().outcome, Result::Outcome::Converted)
        << dialog.LastResult().message.toStdString();
    const QString output = Path(QStringLiteral("waypoints-utm.csv"));
    EXPECT_EQ(Read(output), CommandLineOutput(input, dialog.CurrentChoices()));
    EXPECT_EQ(Read(input), kWaypoints);
    // The row with latitude 95 is counted too: rows are those read, not those converted.
    EXPECT_EQ(dialog.LastResult().progress.rows, 4u);
    EXPECT_EQ(Status(dialog), filejob::Summary(dialog.LastResult().progress));
    // A screen reader hears the summary with the control the focus landed on.
    EXPECT_EQ(dialog.Ui().openFolder->accessibleDescription(),
              filejob::Summary(dialog.LastResult().progress));
    EXPECT_TRUE(prompter.texts.isEmpty()) << prompter.texts.join(QLatin1Char('|')).toStdString();

    // Enter now opens the output's folder, through the opener, without waiting.
    EXPECT_EQ(QApplication::focusWidget(), dialog.Ui().openFolder);
    Press(Qt::Key_Return);
    // The opener gets the folder as a file URL, not the path of the output itself.
    EXPECT_EQ(opened,
              QStringList{QUrl::fromLocalFile(QFileInfo(output).absolutePath()).toString()});
}

TEST_F(ConvertFileTest, TabReachesEveryControl) {
    const QString input = Write(QStringLiteral("waypoints.csv"), kWaypoints);
    filejob::FormChoices opening = Opening(input, "");
    opening.conversion.direction = batch::Direction::kInverse;  // the zone column's list too
    ConvertFileDialog dialog(opening);
    Open(dialog);
    std::set<QWidget*> reached;
    // Forty presses are more than twice the 19 controls expected, so the focus goes round at least
    // once from wherever it starts. The set drops the repeats.
    for (int i = 0; i < 40; ++i) {
        reached.insert(QApplication::focusWidget());
        Press(Qt::Key_Tab);
    }
    // A radio group is reached at its checked button; the arrow keys choose within it.
    // The angles are read only going to UTM.
    const ConvertFileDialog::Controls& ui = dialog.Ui();
    const std::set<QWidget*> expected = {
        ui.input,       ui.browseInput,  ui.output,  ui.browseOutput, ui.utmToLl,
        ui.writeAngles, ui.spheroid,     ui.zone,    ui.hemisphere,   ui.zoneLetters,
        ui.delimiter,   ui.decimalComma, ui.engine,  ui.firstColumn,  ui.secondColumn,
        ui.zoneColumn,  ui.preview,      ui.convert, ui.cancel};
    EXPECT_EQ(reached, expected);
    // Backwards too, and the arrow keys choose within a group.
    ui.zone->setFocus(Qt::TabFocusReason);
    // From the zone the three steps are the spheroid, the list for writing angles and the checked
    // radio button. The list for reading angles is disabled in this direction and is passed over.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    }
    EXPECT_EQ(QApplication::focusWidget(), ui.utmToLl);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), ui.llToUtm);
    EXPECT_FALSE(filejob::Inverse(dialog.CurrentChoices()));
    // The output was never typed, so it still follows the direction and changes its ending from
    // -latlon to -utm.
    EXPECT_EQ(dialog.Ui().output->text(), Path(QStringLiteral("waypoints-utm.csv")));
    // Back to UTM: the angles are read now, not written.
    EXPECT_TRUE(ui.readAngles->isEnabled());
    EXPECT_FALSE(ui.writeAngles->isEnabled());
    // Open folder joins them once there is a folder to open.
    EXPECT_FALSE(dialog.Ui().openFolder->isEnabled());
}

TEST_F(ConvertFileTest, EscStopsARunningConversionThenCloses) {
    // Larger than what the conversion reads ahead, so that it is part way at its first progress.
    QByteArray big = "id,lat,lon\n";
    // The rows come to about 3.7 million bytes: 13 bytes each besides the number, which has one to
    // six digits.
    for (int i = 0; i < 200000; ++i) {
        big += QByteArray::number(i) + ",35.5,-75.25\n";
    }
    const QString input = Write(QStringLiteral("big.csv"), big);
    ConvertFileDialog dialog(Opening(input));
    Gate gate;
    // The job stops in the gate at its first piece until the test opens it. The window goes on
    // handling events meanwhile, so the observer has to run on another thread than the window's.
    dialog.SetPieceObserver([&gate] { gate.Wait(); });
    Open(dialog);
    Press(Qt::Key_Return);
    // Checked without waiting: the conversion has to count as running by the time the key press
    // returns.
    ASSERT_TRUE(dialog.Converting());
    QTRY_VERIFY(gate.Arrived());
    // Mid-way: no output to be seen, and the window answers.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("big.csv")});
    EXPECT_EQ(QApplication::focusWidget(), dialog.Ui().cancel);
    EXPECT_FALSE(dialog.Ui().convert->isEnabled());
    // The progress as far as the job got, once the window's timer has shown it (a tick before
    // the job's first progress shows "0 rows, 0%"): rows, percent and speed, the bar part way.
    QTRY_VERIFY(dialog.Ui().progress->value() > 0);
    EXPECT_TRUE(Status(dialog).endsWith(QStringLiteral(" rows per second")))
        << Status(dialog).toStdString();
    EXPECT_TRUE(Status(dialog).contains(QStringLiteral(" rows, "))) << Status(dialog).toStdString();
    EXPECT_LT(dialog.Ui().progress->value(), 100);
    // Esc is sent while the job is still held, so the wish to stop is there before the job can
    // move on. With the gate opened first, the job might finish and leave an output.
    Press(Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    gate.Open();
    QTRY_VERIFY(!dialog.Converting());
    QTRY_COMPARE(dialog.LastResult().outcome, Result::Outcome::Stopped);
    EXPECT_EQ(Status(dialog), QStringLiteral("Stopped. Nothing was written."));
    EXPECT_EQ(dialog.Ui().cancel->accessibleDescription(),
              QStringLiteral("Stopped. Nothing was written."));
    // The folder holds the input alone, so a stopped job leaves neither an output nor an
    // unfinished file beside it.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("big.csv")});
    EXPECT_EQ(Read(input), big);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Ui().convert->isEnabled());

    // With nothing running, the same key now closes the dialog.
    Press(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(prompter.texts.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The choices

TEST_F(ConvertFileTest, DirectionChoosesTheDefaultOutputAndTheColumns) {
    const QString input = Write(QStringLiteral("grid.csv"), "id,zone,x,y\n1,18S,500000,3762155\n");
    ConvertFileDialog dialog(Opening(input, "18S"));
    Open(dialog);
    // The two lists stay the same objects when the direction changes, only their contents and
    // choice differ, so these pointers hold for the whole test.
    const auto* first = dialog.Ui().firstColumn;
    const auto* second = dialog.Ui().secondColumn;
    // From latitude and longitude: no column is named for them.
    EXPECT_EQ(first->currentIndex(), -1);
    EXPECT_EQ(Status(dialog),
              QStringLiteral("No column of the header is named for the latitude. Choose its "
                             "column; the columns found are: id, zone, x, y."));

    QTest::mouseClick(dialog.Ui().utmToLl, Qt::LeftButton);
    EXPECT_EQ(dialog.Ui().output->text(), Path(QStringLiteral("grid-latlon.csv")));
    EXPECT_EQ(dialog.Ui().firstColumnLabel->text(), QStringLiteral("UTM &X:"));
    // The same header that had nothing for a latitude has an x and a y, so the new direction finds
    // both columns by name.
    EXPECT_EQ(first->currentText(), QStringLiteral("x"));
    EXPECT_EQ(second->currentText(), QStringLiteral("y"));
    // The window's zone is fixed for the whole file; an empty zone reads each row's.
    EXPECT_FALSE(dialog.Ui().zoneColumn->isEnabled());
    Retype(dialog.Ui().zone, QString());
    EXPECT_TRUE(dialog.Ui().zoneColumn->isEnabled());
    EXPECT_EQ(dialog.Ui().zoneColumn->currentText(), QStringLiteral("zone"));
    // Columns found by their names are not passed on as choices; the list stays empty until the
    // user picks one, and the conversion finds them itself.
    EXPECT_TRUE(dialog.CurrentChoices().columns.empty());

    // A typed output name stays the user's.
    Retype(dialog.Ui().output, Path(QStringLiteral("mine.csv")));
    QTest::mouseClick(dialog.Ui().llToUtm, Qt::LeftButton);
    EXPECT_EQ(dialog.Ui().output->text(), Path(QStringLiteral("mine.csv")));
}

TEST_F(ConvertFileTest, ColumnChosenFromTheListIsNamedToTheConversion) {
    const QString input =
        Write(QStringLiteral("marks.csv"), "id,north,east,h\n1,35.25,-75.5,0\n2,34,-76,0\n");
    ConvertFileDialog dialog(Opening(input, "18S"));
    Open(dialog);
    // The header calls its columns north and east, which are not taken for a latitude and a
    // longitude, so Enter gives the message and puts the focus on the list to be filled.
    Press(Qt::Key_Return);
    EXPECT_EQ(prompter.texts,
              QStringList{QStringLiteral("No column of the header is named for the latitude. "
                                         "Choose its column; the columns found are: id, north, "
                                         "east, h.")});
    EXPECT_EQ(QApplication::focusWidget(), dialog.Ui().firstColumn);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("marks.csv")});

    // Down in a closed list chooses the next column: north, then (Tab) east.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Tab);
    // Each list starts with nothing chosen, at index -1. Two presses led to index 1, north; three
    // lead to index 2, east.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    // The names are passed on in the order the conversion needs, the latitude's column first,
    // whatever their order in the file.
    EXPECT_EQ(dialog.CurrentChoices().columns, (std::vector<std::string>{"north", "east"}));
    QTest::mouseClick(dialog.Ui().convert, Qt::LeftButton);
    QTRY_VERIFY(!dialog.Converting() && dialog.LastResult().progress.rows > 0);
    ASSERT_EQ(dialog.LastResult().outcome, Result::Outcome::Converted)
        << dialog.LastResult().message.toStdString();
    EXPECT_EQ(Read(Path(QStringLiteral("marks-utm.csv"))),
              CommandLineOutput(input, dialog.CurrentChoices()));
}

// The forms people write angles in, read going to UTM and written coming back, chosen from the
// keyboard; the file is the one projkit-cli writes with the same options.
TEST_F(ConvertFileTest, AngleFormsConvertAsTheCommandLineDoes) {
    struct Case {
        // This is the content of the file, not its name; both cases are written to marks.csv.
        const char* file;
        bool inverse;
        int key;  // the list's mnemonic
        // The full text of the list's entry, by which the test finds it, so its position in the
        // list does not matter.
        QString form;
    };
    // The first file has an angle with symbols, its seconds mark doubled as CSV asks inside
    // quotes, and one in degrees and decimal minutes: 26.767 minutes are 26 minutes and 46.02
    // seconds, nearly the same place.
    const Case cases[] = {
        {"name,lat,lon\nA,\"40\u00b026'46\"\"N\",\"79\u00b058'56\"\"W\"\nB,N 40 26.767,W 079 "
         "58.933\n",
         false, Qt::Key_R, QStringLiteral("any form (40\u00b026'46\"N, N 40 26.767)")},
        {"zone,x,y\n17T,584514,4477264\n", true, Qt::Key_T, QStringLiteral("40\u00b026'46.30\"N")},
    };
    for (const Case& c : cases) {
        const QString input = Write(QStringLiteral("marks.csv"), c.file);
        const QString output =
            Path(c.inverse ? QStringLiteral("marks-latlon.csv") : QStringLiteral("marks-utm.csv"));
        // An output that already exists would bring up the question whether to replace it, so it
        // is removed before the dialog opens.
        QFile::remove(output);
        filejob::FormChoices opening = Opening(input);
        opening.conversion.direction =
            c.inverse ? batch::Direction::kInverse : batch::Direction::kForward;
        ConvertFileDialog dialog(opening);
        Open(dialog);
        QComboBox* list = c.inverse ? dialog.Ui().writeAngles : dialog.Ui().readAngles;
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(c.key), Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), list);
        // Steps down until the form is shown and stops at the last entry, so a form missing from
        // the list ends in the assertion below and not in an endless loop.
        while (list->currentText() != c.form && list->currentIndex() + 1 < list->count()) {
            Press(Qt::Key_Down);
        }
        ASSERT_EQ(list->currentText(), c.form);
        QTest::mouseClick(dialog.Ui().convert, Qt::LeftButton);
        QTRY_VERIFY(!dialog.Converting() && dialog.LastResult().progress.rows > 0);
        ASSERT_EQ(dialog.LastResult().outcome, Result::Outcome::Converted)
            << dialog.LastResult().message.toStdString();
        // Needed beside the comparison: if the dialog and the command line both refused every row,
        // their outputs would still be equal.
        EXPECT_EQ(dialog.LastResult().progress.failed, 0u) << Read(output).toStdString();
        EXPECT_EQ(Read(output), CommandLineOutput(input, dialog.CurrentChoices()));
    }
    EXPECT_TRUE(prompter.texts.isEmpty()) << prompter.texts.join(QLatin1Char('|')).toStdString();
}

// The exact engine unless the window's numbers are chosen; the convergence and scale only with
// the exact engine going to UTM. Each choice converts as projkit-cli does with it.
TEST_F(ConvertFileTest, EngineChoicesConvertAsTheCommandLineDoes) {
    const QString input = Write(QStringLiteral("waypoints.csv"), kWaypoints);
    const QString output = Path(QStringLiteral("waypoints-utm.csv"));
    ConvertFileDialog dialog(Opening(input, "18S"));
    Open(dialog);
    const ConvertFileDialog::Controls& ui = dialog.Ui();
    EXPECT_EQ(ui.engine->currentText(), QStringLiteral("exact (nanometres)"));
    EXPECT_TRUE(dialog.CurrentChoices().exact);
    EXPECT_TRUE(ui.convergence->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), ui.convergence);
    Press(Qt::Key_Space);
    EXPECT_TRUE(ui.convergence->isChecked());

    // Converts with the choices as they stand and checks the header that results. The columns in
    // added follow the input's own and end with the line break, so a further column would fail
    // too. The old output goes first, or the second call would meet the question about replacing
    // it.
    const auto convert = [&](const char* added) {
        QFile::remove(output);
        QTest::mouseClick(ui.convert, Qt::LeftButton);
        QTRY_VERIFY(!dialog.Converting() && dialog.LastResult().progress.rows > 0);
        ASSERT_EQ(dialog.LastResult().outcome, Result::Outcome::Converted)
            << dialog.LastResult().message.toStdString();
        const QByteArray written = Read(output);
        EXPECT_TRUE(written.startsWith(QByteArray("id,name,lat,lon,elevation,") + added))
            << written.toStdString();
        EXPECT_EQ(written, CommandLineOutput(input, dialog.CurrentChoices()));
    };
    convert("easting,northing,convergence,scale,error\n");

    // The window's numbers: no convergence or scale to write, whatever the box says.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), ui.engine);
    Press(Qt::Key_Down);
    EXPECT_EQ(ui.engine->currentText(), QStringLiteral("the window's numbers"));
    EXPECT_FALSE(ui.convergence->isEnabled());
    EXPECT_FALSE(dialog.CurrentChoices().exact);
    // Asked of the choices and not of the check box: what counts is what the conversion is told.
    EXPECT_FALSE(dialog.CurrentChoices().convergence);
    convert("easting,northing,error\n");
    EXPECT_TRUE(prompter.texts.isEmpty()) << prompter.texts.join(QLatin1Char('|')).toStdString();
}

// A decimal comma is read only between other separators: ticking it splits the fields at
// semicolons, as the spreadsheets that write it do, and the columns are found anew.
TEST_F(ConvertFileTest, DecimalCommaSplitsTheFieldsAtSemicolons) {
    const QString input = Write(QStringLiteral("european.csv"), "lat;lon\n40,446;-79,982\n");
    ConvertFileDialog dialog(Opening(input));
    Open(dialog);
    // Split at commas, the header line lat;lon is a single field, so the preview has one column
    // and no latitude is found.
    EXPECT_EQ(dialog.Ui().preview->columnCount(), 1);
    EXPECT_TRUE(Status(dialog).startsWith(QStringLiteral("No column of the header is named")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Ui().decimalComma);
    Press(Qt::Key_Space);
    EXPECT_TRUE(dialog.Ui().decimalComma->isChecked());
    EXPECT_EQ(dialog.Ui().delimiter->currentText(), QStringLiteral("semicolon (;)"));
    EXPECT_EQ(dialog.Ui().preview->columnCount(), 2);
    EXPECT_EQ(dialog.Ui().firstColumn->currentText(), QStringLiteral("lat"));
    EXPECT_EQ(dialog.Ui().secondColumn->currentText(), QStringLiteral("lon"));
    EXPECT_EQ(Status(dialog), QString());
    const batch::Options choices = dialog.CurrentChoices();
    EXPECT_TRUE(choices.decimalComma);
    EXPECT_EQ(choices.delimiter, ';');
    EXPECT_TRUE(choices.columns.empty());

    // Commas between the fields again: refused at Convert, at the separator's list.
    dialog.Ui().delimiter->setCurrentIndex(0);
    // Index 0 is the comma, which the ticked box has just ruled out. The list still allows the
    // combination, and the refusal comes only when Convert is pressed.
    QTest::mouseClick(dialog.Ui().convert, Qt::LeftButton);
    EXPECT_EQ(prompter.texts, QStringList{QStringLiteral(
                                  "A decimal comma needs another character between the fields. "
                                  "Choose the semicolon or the tab.")});
    EXPECT_EQ(QApplication::focusWidget(), dialog.Ui().delimiter);
    EXPECT_FALSE(dialog.Converting());
}

// The hemisphere and the zone letters are a UTM point's: they count only going back to
// latitude and longitude, and the letters only where the zone's letter gives the hemisphere.
TEST_F(ConvertFileTest, HemisphereChoicesCountGoingBackToLatitudeAndLongitude) {
    // The zone is a bare 18 with no letter, so the file itself does not tell the hemisphere.
    const QString input = Write(QStringLiteral("grid.csv"), "zone,x,y\n18,500000,3762155\n");
    ConvertFileDialog dialog(Opening(input));
    Open(dialog);
    const ConvertFileDialog::Controls& ui = dialog.Ui();
    EXPECT_FALSE(ui.hemisphere->isEnabled());
    EXPECT_FALSE(ui.zoneLetters->isEnabled());
    QTest::mouseClick(ui.utmToLl, Qt::LeftButton);
    EXPECT_TRUE(ui.hemisphere->isEnabled());
    EXPECT_TRUE(ui.zoneLetters->isEnabled());
    ui.hemisphere->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Down);
    EXPECT_EQ(ui.hemisphere->currentText(), QStringLiteral("north"));
    // With north chosen, the zone's letter no longer decides the hemisphere, so how to read the
    // letters has no effect and its control is disabled.
    EXPECT_FALSE(ui.zoneLetters->isEnabled());
    EXPECT_EQ(dialog.CurrentChoices().hemisphere, projkit::batch::Hemisphere::kNorth);
    EXPECT_EQ(ui.zoneColumn->currentText(), QStringLiteral("zone"));
}

TEST_F(ConvertFileTest, ExistingOutputIsReplacedOnlyAfterYes) {
    const QString input = Write(QStringLiteral("waypoints.csv"), kWaypoints);
    const QString output = Write(QStringLiteral("waypoints-utm.csv"), "keep me\n");
    ConvertFileDialog dialog(Opening(input));
    Open(dialog);
    // The prompter now answers no, so the conversion must not start and the old file must keep its
    // content.
    prompter.answer = false;
    Press(Qt::Key_Return);
    EXPECT_EQ(prompter.questions,
              QStringList{QStringLiteral("%1 already exists.\nReplace it?").arg(output)});
    EXPECT_FALSE(dialog.Converting());
    EXPECT_EQ(Read(output), QByteArray("keep me\n"));

    prompter.answer = true;
    Press(Qt::Key_Return);
    QTRY_VERIFY(!dialog.Converting() && dialog.LastResult().progress.rows > 0);
    EXPECT_EQ(dialog.LastResult().outcome, Result::Outcome::Converted);
    // One question for each press of Enter: the first answer is not remembered for the second.
    EXPECT_EQ(prompter.questions.size(), 2);
    EXPECT_EQ(Read(output), CommandLineOutput(input, dialog.CurrentChoices()));
}

// ---------------------------------------------------------------------------------------------
// Bad input

struct BadCase {
    // One refusal: how the folder is set up, what is typed, the message and the control that needs
    // correcting. The name becomes the test's name, so it has only letters, digits and
    // underscores.
    const char* name;
    // Prepares the folder and returns the input path to type; the output field is left to its
    // default unless output is given.
    std::function<QString(ConvertFileTest&)> prepare;
    QString output;  // relative to the folder; empty: the default
    // The message, with %1 the input's path and %2 the folder's.
    QString message;
    // A function and not a widget, because the table is built before there is a dialog; the test
    // calls it with the controls of the dialog it has opened.
    QWidget* (*focus)(const ConvertFileDialog::Controls&);  // has the focus afterwards
};

QWidget* InputField(const ConvertFileDialog::Controls& ui) {
    return ui.input;
}
QWidget* OutputField(const ConvertFileDialog::Controls& ui) {
    return ui.output;
}
QWidget* FirstColumn(const ConvertFileDialog::Controls& ui) {
    return ui.firstColumn;
}
QWidget* SecondColumn(const ConvertFileDialog::Controls& ui) {
    return ui.secondColumn;
}

void PrintTo(const BadCase& row, std::ostream* out) {
    *out << row.name;
}

// Joins the fixture with the table, so every row runs with its own temporary folder and prompter,
// and the messages of one row cannot reach another.
class BadInput : public ConvertFileTest, public ::testing::WithParamInterface<BadCase> {
  public:
    using ConvertFileTest::Path;
    using ConvertFileTest::Write;
};

TEST_P(BadInput, GivesItsMessageAndWritesNothing) {
    const BadCase& row = GetParam();
    const QString input = row.prepare(*this);
    // Taken after the row has set up its files and compared at the end, so any file that the
    // refused conversion adds or removes shows.
    const QStringList before = Files();
    ConvertFileDialog dialog(Opening(QString(), "18S"));
    Open(dialog);
    TypeHere(input);
    // The output is typed after the input, and the focus then goes back to the input. When a row
    // expects the focus in the output field, it is therefore the dialog that moved it there.
    if (!row.output.isEmpty()) {
        Retype(dialog.Ui().output, Path(row.output));
        dialog.Ui().input->setFocus(Qt::TabFocusReason);
    }
    Press(Qt::Key_Return);
    QTRY_VERIFY(!dialog.Converting());
    // Converting may be false at once when the refusal comes before any job starts, so events
    // still queued are handled before the message and the focus are checked.
    QCoreApplication::processEvents();

    QString message = row.message;
    message.replace(QStringLiteral("%1"), input)
        .replace(QStringLiteral("%2"), Path(QStringLiteral("locked")));
    // Compared as a list of one, so a second message for the same mistake fails as well.
    EXPECT_EQ(prompter.texts, QStringList{message});
    EXPECT_EQ(QApplication::focusWidget(), row.focus(dialog.Ui()));
    EXPECT_EQ(Files(), before);
    EXPECT_TRUE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    ConvertFile, BadInput,
    ::testing::Values(
        BadCase{"missing_file",
                [](ConvertFileTest& t) { return t.Path(QStringLiteral("missing.csv")); }, QString(),
                QStringLiteral("%1 cannot be read: No such file or directory."), InputField},
        BadCase{"binary_file",
                [](ConvertFileTest& t) {
                    // The length is given because the text has a NUL in it. The header line takes
                    // 8 bytes and two more come before the NUL, so it is the 11th byte, counted
                    // from one as in the message.
                    return t.Write(QStringLiteral("photo.csv"),
                                   QByteArray("lat,lon\n\x01\x02\x00\x7f", 12));
                },
                QString(),
                QStringLiteral("%1 is not a text table: it holds binary data (a NUL byte at byte "
                               "11)."),
                InputField},
        BadCase{"empty_file",
                [](ConvertFileTest& t) { return t.Write(QStringLiteral("empty.csv"), ""); },
                QString(), QStringLiteral("%1 is empty: it has no header line naming its columns."),
                InputField},
        BadCase{"header_without_coordinate_columns",
                [](ConvertFileTest& t) {
                    return t.Write(QStringLiteral("names.csv"), "id,name,notes\n1,a,b\n");
                },
                QString(),
                QStringLiteral("No column of the header is named for the latitude. Choose its "
                               "column; the columns found are: id, name, notes."),
                FirstColumn},
        BadCase{"two_columns_for_the_longitude",
                [](ConvertFileTest& t) {
                    // Both lon and Longitude are names for the longitude. The dialog does not pick
                    // one of them but asks, with the focus on the second list, as the latitude is
                    // already settled.
                    return t.Write(QStringLiteral("two.csv"), "lat,lon,Longitude\n1,2,3\n");
                },
                QString(),
                QStringLiteral("Several columns are named for the longitude (lon, Longitude). "
                               "Choose one."),
                SecondColumn},
        BadCase{"output_is_the_input",
                [](ConvertFileTest& t) {
                    return t.Write(QStringLiteral("marks.csv"), "lat,lon\n35,-75\n");
                },
                QStringLiteral("marks.csv"),
                QStringLiteral("The output file is the input file itself. Choose another output "
                               "file: the input is only ever read."),
                OutputField},
        BadCase{"output_folder_missing",
                [](ConvertFileTest& t) {
                    // Only the input is written and the folder locked is never made, so this row
                    // is about a missing folder; the test after the table makes one that exists
                    // but refuses writing.
                    return t.Write(QStringLiteral("marks.csv"), "lat,lon\n35,-75\n");
                },
                QStringLiteral("locked/marks-utm.csv"),
                QStringLiteral("The output folder %2 does not exist."), OutputField}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertFileTest, UnwritableOutputFolderGivesItsMessage) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into read-only folders";
    }
    const QString input = Write(QStringLiteral("marks.csv"), "lat,lon\n35,-75\n");
    ASSERT_TRUE(QDir(Path(QString())).mkdir(QStringLiteral("locked")));
    // Mode 0555 lets the folder be listed and entered but not written to, so it is found to exist
    // and only creating a file in it fails.
    ASSERT_EQ(::chmod(QFile::encodeName(Path(QStringLiteral("locked"))).constData(), 0555), 0);
    filejob::FormChoices opening = Opening(input);
    opening.output = Path(QStringLiteral("locked/marks-utm.csv"));
    ConvertFileDialog dialog(opening);
    Open(dialog);
    Press(Qt::Key_Return);
    EXPECT_EQ(prompter.texts,
              QStringList{QStringLiteral("The output folder %1 cannot be written: Permission "
                                         "denied.")
                              .arg(Path(QStringLiteral("locked")))});
    EXPECT_FALSE(dialog.Converting());
}

TEST_F(ConvertFileTest, InputThatChangesWhileReadGivesItsMessage) {
    const QString input = Write(QStringLiteral("waypoints.csv"), kWaypoints);
    ConvertFileDialog dialog(Opening(input));
    bool appended = false;
    // Adds a row to the input while the job is reading it. The flag limits this to one time
    // however many pieces there are, and the QFile closes as the lambda ends, which puts the bytes
    // in the file before the job goes on.
    dialog.SetPieceObserver([input, &appended] {
        QFile file(input);
        if (!appended && file.open(QIODevice::Append)) {
            appended = true;
            file.write("5,late,35,-75,0\n");
        }
    });
    Open(dialog);
    Press(Qt::Key_Return);
    // Both conditions are awaited because the message belongs to the end of the job and the texts
    // are compared right after.
    QTRY_VERIFY(!dialog.Converting() && !prompter.texts.isEmpty());
    EXPECT_EQ(dialog.LastResult().outcome, Result::Outcome::Failed);
    EXPECT_EQ(prompter.texts,
              QStringList{QStringLiteral("%1 changed while it was read. Nothing was written: "
                                         "convert it again once nothing else writes to it.")
                              .arg(input)});
    // The job had already begun when the change was noticed, yet no output and no unfinished file
    // may remain.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("waypoints.csv")});
}

}  // namespace

}  // namespace projkit::dialogs
