// The converter window from the keyboard alone: the radio groups by their mnemonics, the link as
// the last tab stop opened with Enter or Space, and the Find UTM dialog, whose Enter finds a zone
// instead of closing without one.
#include "converter_fixture.h"
#include "fake_desktop.h"

#include "dialogs/find_zone_dialog.h"

#include <QAccessible>
#include <QLabel>

#include <cmath>
#include <utility>

namespace projkit::dialogs::testing {
namespace {

QWidget* Focus() {
    return QApplication::focusWidget();
}

void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focus(), static_cast<Qt::Key>(key), modifiers);
}

// Presses Tab until target has the focus; false when a whole round never reaches it.
bool TabTo(QWidget* target) {
    for (int i = 0; i < 30 && Focus() != target; ++i) {
        Press(Qt::Key_Tab);
    }
    return Focus() == target;
}

// Types into the focused edit, as the keyboard does.
void TypeHere(const QString& text) {
    QTest::keyClicks(Focus(), text);
}

// From the first start's LL to UTM and decimal: Alt+U and Alt+D choose UTM to LL and
// deg,min,sec; Enter converts, and the angles come as deg,min,sec.
TEST_F(ConverterTest, KeyboardAloneChoosesUtmToLlAndDegMinSecAndConverts) {
    CConverterDlg dialog;
    Open(dialog);
    ASSERT_EQ(Focus(), Button(dialog, IDC_CONVERT));
    ASSERT_TRUE(Radio(dialog, IDC_LL_TO_UTM)->isChecked());
    ASSERT_TRUE(Radio(dialog, IDC_DECIMAL)->isChecked());

    // A mnemonic focuses its button at once and clicks it as a button shows a click.
    Press(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(Focus(), Radio(dialog, IDC_UTM_TO_LL));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Radio(dialog, IDC_UTM_TO_LL)->isChecked(); }));
    EXPECT_FALSE(Radio(dialog, IDC_LL_TO_UTM)->isChecked());
    Press(Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Radio(dialog, IDC_DEG_MIN_SEC)->isChecked(); }));
    EXPECT_FALSE(Radio(dialog, IDC_DECIMAL)->isChecked());
    // The arrow keys go on choosing within the group, and back.
    Press(Qt::Key_Right);
    EXPECT_TRUE(Radio(dialog, IDC_DECIMAL)->isChecked());
    Press(Qt::Key_Left);
    EXPECT_TRUE(Radio(dialog, IDC_DEG_MIN_SEC)->isChecked());

    // Tab reaches each field with its text selected, so that typing replaces it.
    for (const auto& [id, text] : {std::pair{IDC_ZONE, QStringLiteral("18T")},
                                   std::pair{IDC_GRID_X, QStringLiteral("585360.461415")},
                                   std::pair{IDC_GRID_Y, QStringLiteral("4428236.064")}}) {
        ASSERT_TRUE(TabTo(Edit(dialog, id)));
        TypeHere(text);
    }
    Press(Qt::Key_Return);

    EXPECT_EQ(dialog.Direction(), 1);
    EXPECT_EQ(dialog.AngleFormat(), 0);
    // Near 40 north, 74 west, as three comma-separated numbers each.
    for (const int id : {IDC_LAT, IDC_LONG}) {
        const QStringList parts = Text(dialog, id).split(QLatin1Char(','));
        ASSERT_EQ(parts.size(), 3) << Text(dialog, id).toStdString();
        EXPECT_NEAR(std::abs(parts[0].toDouble()), id == IDC_LAT ? 40.0 : 74.0, 1.0);
    }
    EXPECT_TRUE(prompter.texts.isEmpty()) << prompter.texts.join(QStringLiteral("|")).toStdString();
}

// The link is the tab stop after UTM Y (Shift+Tab from Convert reaches it); Enter and Space
// open its address, the other keys do not.
TEST_F(ConverterTest, LinkIsTheLastTabStopAndOpensWithEnterOrSpace) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        link::FakeDesktop desktop;
        desktop.AddRecorder(QStringLiteral("xdg-open"));
        CConverterDlg dialog;
        dialog.Link().GetOpener().SetEnvironment(desktop.Environment());
        Open(dialog);
        QLabel* link = dialog.Link().Label();
        ASSERT_EQ(Focus(), Button(dialog, IDC_CONVERT));
        Press(Qt::Key_Backtab);
        ASSERT_EQ(Focus(), link);
        Press(Qt::Key_A);
        EXPECT_FALSE(desktop.HasRun(QStringLiteral("xdg-open")));

        Press(key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Link().IsVisited(); })) << "key " << key;
        EXPECT_EQ(desktop.ArgumentsOf(QStringLiteral("xdg-open")),
                  QStringList{QString::fromLatin1(kMakerWebAddress)});
        // Enter on the link opens it and does not also run the default button.
        EXPECT_EQ(Focus(), link);
        EXPECT_TRUE(prompter.texts.isEmpty());
    }
}

// What a screen reader is told of the link: its role, its text, and a press action that opens
// it.
TEST_F(ConverterTest, LinkIsALinkToAssistiveTechnology) {
    link::FakeDesktop desktop;
    desktop.AddRecorder(QStringLiteral("xdg-open"));
    CConverterDlg dialog;
    dialog.Link().GetOpener().SetEnvironment(desktop.Environment());
    Open(dialog);
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(dialog.Link().Label());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), QString::fromLatin1(kMakerWebAddress));
    EXPECT_TRUE(link->state().focusable);
    QAccessibleActionInterface* actions = link->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Link().IsVisited(); }));
    EXPECT_TRUE(link->state().traversed);
}

// Find UTM Zone from the keyboard: Enter in a field finds the zone and leaves the dialog open;
// Enter again (OK) takes it. OK before any zone was found leaves the window's zone.
struct FindCase {
    const char* name;
    std::function<void(CFindZoneDlg&)> steps;
    QString zoneAfter;  // the converter's zone field
};

void PrintTo(const FindCase& row, std::ostream* out) {
    *out << row.name;
}

class FindFromTheKeyboard : public ConverterTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindFromTheKeyboard, NeverErasesTheZone) {
    CConverterDlg dialog;
    Open(dialog);
    Type(dialog, IDC_ZONE, QStringLiteral("33T"));
    Type(dialog, IDC_LAT, QStringLiteral("40"));
    Type(dialog, IDC_LONG, QStringLiteral("-74"));
    bool ran = false;
    WhileOpen watch([&](QWidget* top) {
        auto* find = dynamic_cast<CFindZoneDlg*>(top);
        if (find == nullptr) {
            return false;
        }
        ran = true;
        GetParam().steps(*find);
        return true;
    });
    Click(Button(dialog, IDC_FIND_ZONE));
    EXPECT_TRUE(ran);
    EXPECT_EQ(Text(dialog, IDC_ZONE), GetParam().zoneAfter);
    EXPECT_TRUE(prompter.texts.isEmpty()) << prompter.texts.join(QStringLiteral("|")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Converter, FindFromTheKeyboard,
    ::testing::Values(FindCase{"enter_in_a_field_finds_then_enter_takes_the_zone",
                               [](CFindZoneDlg& find) {
                                   auto* lat = qobject_cast<QLineEdit*>(find.GetDlgItem(IDC_LAT));
                                   lat->setFocus(Qt::TabFocusReason);
                                   lat->selectAll();
                                   QTest::keyClicks(lat, QStringLiteral("52"));
                                   QTest::keyClick(lat, Qt::Key_Return);
                                   ASSERT_TRUE(find.isVisible()) << "Enter closed the dialog";
                                   EXPECT_TRUE(find.ZoneFound());
                                   EXPECT_EQ(
                                       qobject_cast<QLineEdit*>(find.GetDlgItem(IDC_ZONE))->text(),
                                       QStringLiteral("18U"));
                                   QTest::keyClick(lat, Qt::Key_Return);
                               },
                               QStringLiteral("18U")},
                      FindCase{"ok_with_no_zone_found_keeps_the_window_zone",
                               [](CFindZoneDlg& find) {
                                   auto* ok = find.GetDlgItem(platform::IDOK);
                                   ok->setFocus(Qt::TabFocusReason);
                                   QTest::keyClick(ok, Qt::Key_Return);
                               },
                               QStringLiteral("33T")},
                      FindCase{"a_refused_place_finds_nothing_and_ok_keeps_the_zone",
                               [](CFindZoneDlg& find) {
                                   auto* lat = qobject_cast<QLineEdit*>(find.GetDlgItem(IDC_LAT));
                                   lat->setFocus(Qt::TabFocusReason);
                                   lat->selectAll();
                                   QTest::keyClicks(lat, QStringLiteral("85"));
                                   // Latitude out of the zones' band: a message, no zone, Find
                                   // stays default.
                                   platform::testing::RecordingPrompter answer;
                                   QTest::keyClick(lat, Qt::Key_Return);
                                   EXPECT_EQ(answer.texts,
                                             QStringList{QStringLiteral(
                                                 "Latitude must be between -80 and 84")});
                                   EXPECT_FALSE(find.ZoneFound());
                                   EXPECT_TRUE(find.isVisible());
                                   find.OnCommand(platform::IDOK);
                               },
                               QStringLiteral("33T")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace projkit::dialogs::testing
