// The Find UTM zone dialog: what it shows, what Find and OK accept, and the message boxes a
// user sees on the way.
#include "real_message_box.h"
#include "recording_prompter.h"

#include "dialogs/find_zone_dialog.h"
#include "platform/dialog_template.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

namespace projkit::dialogs {

namespace {

using namespace resources;
using platform::IDCANCEL;
using platform::IDOK;
using platform::testing::RecordingPrompter;

const QString kLatRangePrompt = QStringLiteral("Lat: Please enter a number between -180 and 180.");
const QString kLongRangePrompt =
    QStringLiteral("Long: Please enter a number between -180 and 180.");
const QString kLatitudeMessage = QStringLiteral("Latitude must be between -80 and 84");
const QString kLongitudeMessage = QStringLiteral("Longitude must be between -180 and 180.");

// A Find dialog built and initialised as DoModal would, without entering the modal loop.
class FindZoneDialog : public ::testing::Test {
  protected:
    void Open(float lat, float lon) {
        dialog.m_lat = lat;
        dialog.m_long = lon;
        dialog.Create();
        dialog.show();
    }
    QLineEdit* Field(int id) const { return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id)); }
    QPushButton* Button(int id) const { return qobject_cast<QPushButton*>(dialog.GetDlgItem(id)); }
    void Type(int id, const QString& text) { Field(id)->setText(text); }
    void ClickFind() { QTest::mouseClick(Button(IDC_FIND), Qt::LeftButton); }

    CFindZoneDlg dialog;
};

// With the place filled in, Find is where the user goes on.
TEST_F(FindZoneDialog, OpensWithTheCallersAnglesAnEmptyZoneAndFocusOnFind) {
    Open(34.1f, -75.0f);
    EXPECT_EQ(Field(IDC_LAT)->text(), QStringLiteral("34.1"));
    EXPECT_EQ(Field(IDC_LONG)->text(), QStringLiteral("-75"));
    EXPECT_EQ(Field(IDC_ZONE)->text(), QString());
    EXPECT_EQ(dialog.focusWidget(), Button(IDC_FIND));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Find UTM"));

    // The zone edit takes three characters from the first display on.
    QTest::keyClicks(Field(IDC_ZONE), QStringLiteral("18SX"));
    EXPECT_EQ(Field(IDC_ZONE)->text(), QStringLiteral("18S"));
}

TEST_F(FindZoneDialog, TabOrderIsReadingOrder) {
    Open(0.0f, 0.0f);
    std::vector<int> order;
    QWidget* widget = Field(IDC_LAT);
    for (int i = 0; i < 6; ++i) {
        order.push_back(widget->property("controlId").toInt());
        do {
            widget = widget->nextInFocusChain();
        } while ((widget->focusPolicy() & Qt::TabFocus) == 0);
    }
    EXPECT_EQ(order, (std::vector<int>{IDC_LAT, IDC_LONG, IDC_FIND, IDC_ZONE, IDOK, IDCANCEL}));
}

struct FindCase {
    const char* name;
    const char* lat;
    const char* lon;
    std::vector<QString> messages;  // in the order the user sees them
    const char* zone;               // the zone edit afterwards
};

// Test names show the row's name, not its bytes.
void PrintTo(const FindCase& row, std::ostream* out) {
    *out << row.name;
}

class FindButton : public FindZoneDialog, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindButton, ShowsTheZoneOrSaysWhyNot) {
    const FindCase& c = GetParam();
    Open(34.0f, -75.0f);
    Type(IDC_ZONE, QStringLiteral("XX"));
    Type(IDC_LAT, QString::fromLatin1(c.lat));
    Type(IDC_LONG, QString::fromLatin1(c.lon));
    RecordingPrompter prompter;

    ClickFind();

    EXPECT_EQ(prompter.texts, QStringList(c.messages.begin(), c.messages.end()));
    for (const QString& caption : prompter.captions) {
        EXPECT_EQ(caption, platform::ApplicationTitle());
    }
    EXPECT_EQ(Field(IDC_ZONE)->text(), QString::fromLatin1(c.zone));
}

INSTANTIATE_TEST_SUITE_P(
    FindZoneDialog, FindButton,
    ::testing::Values(
        FindCase{"new_york", "40", "-74", {}, "18T"},
        FindCase{"southern_lowest_corner", "-80", "-180", {}, "1C"},
        FindCase{"northern_highest_corner", "84", "180", {}, "60X"},
        FindCase{"latitude_above_band_x", "85", "-75", {kLatitudeMessage}, "XX"},
        FindCase{"latitude_below_band_c", "-80.5", "-75", {kLatitudeMessage}, "XX"},
        // The field takes 200 before its range test refuses it, so Find tests 200 again.
        FindCase{
            "latitude_beyond_field_range", "200", "-75", {kLatRangePrompt, kLatitudeMessage}, "XX"},
        FindCase{"longitude_beyond_field_range",
                 "40",
                 "200",
                 {kLongRangePrompt, kLongitudeMessage},
                 "XX"},
        FindCase{"longitude_tested_before_latitude",
                 "85",
                 "181",
                 {kLongRangePrompt, kLongitudeMessage},
                 "XX"}),
    [](const auto& info) { return std::string(info.param.name); });

// A latitude that is no number keeps the member's previous value: Find goes on with it and the
// longitude typed, and its closing display replaces only the refused text.
TEST_F(FindZoneDialog, FindAfterARefusedLatitudeUsesItsPreviousValue) {
    Open(34.0f, -75.0f);
    Type(IDC_LAT, QStringLiteral("abc"));
    Type(IDC_LONG, QStringLiteral("10"));
    RecordingPrompter prompter;

    ClickFind();

    EXPECT_EQ(prompter.texts, QStringList{QStringLiteral("Lat: Please enter a number.")});
    EXPECT_EQ(Field(IDC_ZONE)->text(), QStringLiteral("32S"));
    EXPECT_EQ(Field(IDC_LAT)->text(), QStringLiteral("34"));
    EXPECT_EQ(Field(IDC_LONG)->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog.focusWidget(), Field(IDC_LAT));
}

TEST_F(FindZoneDialog, RefusedLatitudeIsFocusedAndSelected) {
    Open(34.0f, -75.0f);
    Type(IDC_LAT, QStringLiteral("abc"));
    RecordingPrompter prompter;
    QTest::mouseClick(Button(IDOK), Qt::LeftButton);
    EXPECT_EQ(dialog.ModalResult(), 0);
    EXPECT_EQ(dialog.focusWidget(), Field(IDC_LAT));
    EXPECT_EQ(Field(IDC_LAT)->selectedText(), QStringLiteral("abc"));
}

// With the real message box: once the user has answered it, the refused edit has the focus and
// its whole text is selected, ready to be typed over.
TEST_F(FindZoneDialog, RefusedEntryIsFocusedAndSelectedAfterTheRealMessageBox) {
    Open(34.0f, -75.0f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Type(IDC_LONG, QStringLiteral("west"));
    QString boxText;
    platform::testing::RealMessageBoxAnswer answer([&](QMessageBox& box) {
        boxText = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
    });

    QTest::mouseClick(Button(IDOK), Qt::LeftButton);

    EXPECT_EQ(boxText, QStringLiteral("Long: Please enter a number."));
    EXPECT_EQ(dialog.ModalResult(), 0);
    // The dialog's focus widget is the one that gets the keyboard when the dialog is active
    // again (the offscreen platform does not activate it by itself).
    EXPECT_EQ(dialog.focusWidget(), Field(IDC_LONG));
    EXPECT_EQ(Field(IDC_LONG)->selectedText(), QStringLiteral("west"));
}

TEST_F(FindZoneDialog, OkWithoutFindHandsBackTheZoneEdit) {
    struct Case {
        const char* name;
        const char* typed;
    };
    for (const Case& c : {Case{"nothing_found_or_typed", ""}, Case{"typed_zone", "33T"}}) {
        CFindZoneDlg fresh;
        fresh.m_lat = 34.0f;
        fresh.m_long = -75.0f;
        fresh.Create();
        fresh.show();
        qobject_cast<QLineEdit*>(fresh.GetDlgItem(IDC_ZONE))->setText(QString::fromLatin1(c.typed));
        QTest::mouseClick(qobject_cast<QPushButton*>(fresh.GetDlgItem(IDOK)), Qt::LeftButton);
        EXPECT_EQ(fresh.ModalResult(), IDOK) << c.name;
        EXPECT_EQ(fresh.m_zoneText, QString::fromLatin1(c.typed)) << c.name;
    }
}

// OK applies only the fields' own range: a latitude Find would refuse passes.
TEST_F(FindZoneDialog, OkAcceptsALatitudeOutsideTheZoneBands) {
    Open(85.0f, -75.0f);
    RecordingPrompter prompter;
    QTest::mouseClick(Button(IDOK), Qt::LeftButton);
    EXPECT_TRUE(prompter.texts.isEmpty());
    EXPECT_EQ(dialog.ModalResult(), IDOK);
    EXPECT_EQ(dialog.m_lat, 85.0f);
}

// Enter runs Find until a zone is shown, in a field or on the focused Find; then it means OK.
TEST_F(FindZoneDialog, EnterRunsFindUntilAZoneIsFoundThenOk) {
    for (const bool inAField : {false, true}) {
        SCOPED_TRACE(inAField ? "in Long" : "on Find");
        CFindZoneDlg fresh;
        fresh.m_lat = 40.0f;
        fresh.m_long = -74.0f;
        fresh.Create();
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fresh));
        auto* lon = qobject_cast<QLineEdit*>(fresh.GetDlgItem(IDC_LONG));
        auto* zone = qobject_cast<QLineEdit*>(fresh.GetDlgItem(IDC_ZONE));
        if (inAField) {
            lon->setFocus(Qt::TabFocusReason);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(fresh.ModalResult(), 0);
        EXPECT_EQ(zone->text(), QStringLiteral("18T"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(fresh.ModalResult(), IDOK);
        EXPECT_EQ(fresh.m_zoneText, QStringLiteral("18T"));
    }
}

TEST_F(FindZoneDialog, OverlongZoneFromTheProgramIsRefusedAtOk) {
    dialog.m_zoneText = QStringLiteral("18SXX");
    Open(34.0f, -75.0f);
    EXPECT_EQ(Field(IDC_ZONE)->text(), QStringLiteral("18SXX"));
    RecordingPrompter prompter;
    QTest::mouseClick(Button(IDOK), Qt::LeftButton);
    EXPECT_EQ(prompter.texts,
              QStringList{QStringLiteral("UTM Zone: Please enter no more than 3 characters.")});
    EXPECT_EQ(dialog.ModalResult(), 0);
    EXPECT_EQ(dialog.focusWidget(), Field(IDC_ZONE));
}

TEST_F(FindZoneDialog, CancelTakesNothingFromTheFields) {
    Open(34.0f, -75.0f);
    Type(IDC_LAT, QStringLiteral("abc"));
    Type(IDC_ZONE, QStringLiteral("1C"));
    RecordingPrompter prompter;
    QTest::keyClick(Field(IDC_LAT), Qt::Key_Escape);
    EXPECT_EQ(dialog.ModalResult(), IDCANCEL);
    EXPECT_TRUE(prompter.texts.isEmpty());
    EXPECT_EQ(dialog.m_lat, 34.0f);
    EXPECT_EQ(dialog.m_zoneText, QString());
}

// The whole protocol of a caller: set the angles, run, Find, OK, read the zone; a second
// dialog starts from its own members and shows nothing of the first.
TEST(FindZoneDialogModal, RunFindOkThenReopen) {
    CFindZoneDlg first;
    first.m_lat = 40.0f;
    first.m_long = -74.0f;
    QTimer::singleShot(0, &first, [&first] {
        QTest::mouseClick(qobject_cast<QPushButton*>(first.GetDlgItem(IDC_FIND)), Qt::LeftButton);
        QTest::mouseClick(qobject_cast<QPushButton*>(first.GetDlgItem(IDOK)), Qt::LeftButton);
    });
    ASSERT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(first.m_zoneText, QStringLiteral("18T"));

    CFindZoneDlg second;
    second.m_lat = 34.1f;
    second.m_long = -75.0f;
    QString lat, zone;
    QTimer::singleShot(0, &second, [&] {
        lat = qobject_cast<QLineEdit*>(second.GetDlgItem(IDC_LAT))->text();
        zone = qobject_cast<QLineEdit*>(second.GetDlgItem(IDC_ZONE))->text();
        QTest::keyClick(second.GetDlgItem(IDC_LAT), Qt::Key_Escape);
    });
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_EQ(lat, QStringLiteral("34.1"));
    EXPECT_EQ(zone, QString());
    // The member still holds the float nearest 34.1, not 34.1 read back.
    EXPECT_EQ(second.m_lat, 34.1f);
}

TEST(FindZoneTemplate, ControlsSitAtTheirDialogUnitRectangles) {
    CFindZoneDlg dialog;
    dialog.Create();
    const QSize base = dialog.BaseUnits();
    EXPECT_EQ(dialog.size(), platform::MapDialogRect({0, 0, 261, 138}, base).size());
    struct Case {
        int id;
        QRect units;
    };
    for (const Case& c : {Case{IDOK, {128, 117, 50, 14}}, Case{IDCANCEL, {183, 117, 50, 14}},
                          Case{IDC_LAT, {61, 49, 52, 14}}, Case{IDC_LONG, {159, 49, 52, 14}},
                          Case{IDC_ZONE, {147, 78, 40, 14}}, Case{IDC_FIND, {41, 78, 50, 14}}}) {
        EXPECT_EQ(dialog.GetDlgItem(c.id)->geometry(), platform::MapDialogRect(c.units, base))
            << c.id;
    }
}

}  // namespace

}  // namespace projkit::dialogs
