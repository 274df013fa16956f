// Building a dialog from its template, and how it answers the keyboard, the mouse and its
// commands.
#include "recording_prompter.h"
#include "test_dialog.h"

#include "platform/dialog_template.h"
#include "platform/resource.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

namespace projkit::platform {

namespace {

using namespace platform;
using namespace platform::testing;

// One row of the conversion table: a rectangle in dialog units as x, y, width and height, the
// pixel size of the base units, and the expected pixels.
struct MapCase {
    const char* name;
    QRect units;
    QSize base;
    QRect pixels;
};

// Test names show the row's name, not its bytes.
void PrintTo(const MapCase& row, std::ostream* out) {
    *out << row.name;
}

class DialogUnits : public ::testing::TestWithParam<MapCase> {};

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// The edges are converted and rounded, and the size is the distance between them.
TEST_P(DialogUnits, MapToPixelsByTheEdges) {
    EXPECT_EQ(MapDialogRect(GetParam().units, GetParam().base), GetParam().pixels);
}

// Traced for the first row: left is 128 * 6 / 4 = 192 and right is 178 * 6 / 4 = 267, so the width
// is 75. Top is 117 * 13 / 8 = 190.125, rounded to 190, and bottom is 131 * 13 / 8 = 212.875,
// rounded to 213, so the height is 23.
INSTANTIATE_TEST_SUITE_P(
    Template, DialogUnits,
    ::testing::Values(
        // 6 x 13 pixel base units (a typical 8 point sans-serif at 96 dpi).
        MapCase{"ok_button_of_find_dialog", {128, 117, 50, 14}, {6, 13}, {192, 190, 75, 23}},
        // Halves round away from zero: 1 * 6 / 4 = 1.5 -> 2, 3 * 13 / 8 = 4.875 -> 5.
        MapCase{"halves_round_up", {1, 3, 1, 1}, {6, 13}, {2, 5, 1, 2}},
        // Edges, not sizes, are mapped: a 1 unit wide control can be 1 or 2 pixels wide.
        MapCase{"width_follows_edges", {2, 0, 1, 8}, {6, 13}, {3, 0, 2, 13}},
        MapCase{"client_area_of_converter", {0, 0, 295, 223}, {7, 16}, {0, 0, 516, 446}}),
    [](const auto& info) { return std::string(info.param.name); });

// Base units of a known installed font: the letters' rounded average width and the height.
TEST(DialogUnits, BaseUnitsFollowTheFont) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    // Font matching silently substitutes a missing font, so the test stops here if it would
    // otherwise measure another one.
    ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    const QFontMetrics metrics(font);
    const double average = metrics.horizontalAdvance(QStringLiteral(
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                           52.0;
    const QSize base = DialogBaseUnits(font);
    // Rounding to whole pixels can move the average by up to 0.5; the 1/26 on top is a small
    // slack.
    EXPECT_LE(std::abs(base.width() - average), 0.5 + 1.0 / 26) << average;
    EXPECT_EQ(base.height(), metrics.height());
}

TEST(DialogUnits, MissingFontFallsBackToSansSerifOfTheSameSize) {
    DialogTemplate dialogTemplate;
    dialogTemplate.fontName = QStringLiteral("MS Sans Serif");
    dialogTemplate.pointSize = 8;
    const QFont font = DialogFont(dialogTemplate);
    QFont sans(QStringLiteral("sans-serif"));
    sans.setPointSize(8);
    // QFontInfo gives the family that is really used, not the one asked for. Both sides are
    // compared as the system resolves them, so the test does not depend on which sans-serif font
    // is installed.
    EXPECT_EQ(QFontInfo(font).family(), QFontInfo(sans).family());
    // Compared with DialogPointSize and not with 8, because a larger desktop font raises the size.
    EXPECT_EQ(font.pointSize(), DialogPointSize(dialogTemplate));
}

// The desktop's font size (the application font) below the template's leaves the template's 8
// points; above it, the dialog is laid out in the desktop's size, and grows with it.
TEST(DialogUnits, ADesktopFontLargerThanTheTemplatesGrowsTheDialog) {
    // The application font is shared by every test in the process and has to be put back at the
    // end. The loop uses only EXPECT checks for that reason: a failing ASSERT would return early
    // and leave the last size in place.
    const QFont original = QApplication::font();
    struct Case {
        int desktopPoints;
        int dialogPoints;
    };
    QSize previous;
    // The dialog uses the larger of the desktop's size and the template's 8 points: 6 gives 8, 12
    // gives 12.
    for (const Case c : {Case{6, 8}, Case{8, 8}, Case{12, 12}, Case{16, 16}}) {
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), c.desktopPoints));
        EXPECT_EQ(DialogPointSize(ExchangeTemplate()), c.dialogPoints) << c.desktopPoints;
        ExchangeDialog dialog;
        dialog.Create();
        EXPECT_EQ(dialog.font().pointSize(), c.dialogPoints) << c.desktopPoints;
        EXPECT_EQ(dialog.size(), MapDialogRect({0, 0, 200, 120}, dialog.BaseUnits()).size());
        // The first two rows both end at 8 points, so growth is checked from 12 on, each time
        // against the dialog of the row before.
        if (c.desktopPoints > 8) {
            EXPECT_GT(dialog.width(), previous.width()) << c.desktopPoints;
            EXPECT_GT(dialog.height(), previous.height()) << c.desktopPoints;
        }
        previous = dialog.size();
    }
    QApplication::setFont(original);
}

TEST(DialogTemplate, ControlsSitAtTheirMappedRectanglesInTheDialogFont) {
    ExchangeDialog dialog;
    dialog.Create();
    const QSize base = dialog.BaseUnits();
    EXPECT_EQ(base, DialogLayoutUnits(ExchangeTemplate()));
    EXPECT_EQ(dialog.size(), MapDialogRect({0, 0, 200, 120}, base).size());
    // A sample of different controls, with a radio button among them because it has a different
    // parent from the rest.
    for (const int id : {IDOK, kIdName, kIdFirstA, kIdApply}) {
        // Looks up the template's own entry, so the expected rectangle comes from the template and
        // is not repeated here.
        const ControlTemplate* entry = nullptr;
        for (const auto& control : ExchangeTemplate().controls) {
            if (control.id == id) {
                entry = &control;
            }
        }
        ASSERT_NE(entry, nullptr);
        QWidget* control = dialog.GetDlgItem(id);
        // In the dialog's coordinates: a radio button stands inside the frame around it.
        EXPECT_EQ(QRect(control->mapTo(&dialog, QPoint(0, 0)), control->size()),
                  MapDialogRect({entry->x, entry->y, entry->cx, entry->cy}, base))
            << id;
        EXPECT_EQ(control->font(), dialog.font()) << id;
        // Both the object name and the property carry the control's number; the tab order test
        // below reads the property to tell which widget it has reached.
        EXPECT_EQ(control->objectName(), QStringLiteral("ctl%1").arg(id));
        EXPECT_EQ(control->property("controlId").toInt(), id);
    }
}

// One row: the style bits of a static text and the alignment its label must have.
struct AlignmentCase {
    const char* name;
    std::uint32_t style;
    Qt::Alignment alignment;
};

// Test names show the row's name, not its bytes.
void PrintTo(const AlignmentCase& row, std::ostream* out) {
    *out << row.name;
}

class StaticTextAlignment : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(StaticTextAlignment, FollowsTheStyleBits) {
    DialogTemplate dialogTemplate;
    dialogTemplate.cx = 100;
    dialogTemplate.cy = 40;
    // The single control is, in order, number, kind, text, x, y, width, height and style. Its text
    // looks like markup on purpose, for the check of the text format.
    dialogTemplate.controls = {{77, ControlKind::StaticText, QStringLiteral("<b>text</b>"), 5, 5,
                                80, 8, GetParam().style}};
    CDialog dialog(dialogTemplate);
    dialog.Create();
    auto* label = Control<QLabel>(dialog, 77);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->alignment(), GetParam().alignment);
    // The raw style bits stay readable on the widget, including those that do not affect the
    // alignment.
    EXPECT_EQ(label->property("style").toUInt(), GetParam().style);
    // Text is shown as it stands, never as markup.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

// WS_GROUP and SS_NOPREFIX say nothing about alignment, so the rows that carry them must still
// come out left and top. Only SS_CENTERIMAGE changes the vertical part.
INSTANTIATE_TEST_SUITE_P(
    Template, StaticTextAlignment,
    ::testing::Values(AlignmentCase{"left", SS_LEFT | WS_GROUP, Qt::AlignLeft | Qt::AlignTop},
                      AlignmentCase{"center", SS_CENTER, Qt::AlignHCenter | Qt::AlignTop},
                      AlignmentCase{"right", SS_RIGHT, Qt::AlignRight | Qt::AlignTop},
                      AlignmentCase{"right_centred_vertically", SS_RIGHT | SS_CENTERIMAGE,
                                    Qt::AlignRight | Qt::AlignVCenter},
                      AlignmentCase{"no_prefix_left", SS_NOPREFIX, Qt::AlignLeft | Qt::AlignTop}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialogKeyboard, FocusStartsOnTheFirstTabStopAndTabFollowsTemplateOrder) {
    ExchangeDialog dialog;
    dialog.Create();
    EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(IDOK));

    // Tab order: tab stops only, in template order (radio buttons have no tab stop here).
    std::vector<int> order;
    QWidget* widget = dialog.GetDlgItem(IDOK);
    // Seven tab stops and one step more, so the last entry shows that the order leads back to
    // where it began.
    for (int i = 0; i < 8; ++i) {
        order.push_back(widget->property("controlId").toInt());
        // The focus chain also contains widgets that cannot be reached by Tab. They are passed
        // over, as the Tab key does.
        do {
            widget = widget->nextInFocusChain();
        } while ((widget->focusPolicy() & Qt::TabFocus) == 0);
    }
    EXPECT_EQ(order, (std::vector<int>{IDOK, IDCANCEL, kIdName, kIdGrid, kIdAngle, kIdList,
                                       kIdApply, IDOK}));
}

TEST(DialogKeyboard, EnterInAnEditRunsTheDefaultButton) {
    ExchangeDialog dialog;
    dialog.Create();
    dialog.show();
    // The key goes to the edit, not to the button. The result IDOK shows that the dialog passed it
    // on to its default button.
    QTest::keyClick(Edit(dialog, kIdName), Qt::Key_Return);
    EXPECT_EQ(dialog.ModalResult(), IDOK);
    EXPECT_TRUE(Control<QPushButton>(dialog, IDOK)->isDefault());
}

TEST(DialogKeyboard, EnterOnAFocusedButtonRunsThatButton) {
    ExchangeDialog dialog;
    dialog.Create();
    dialog.show();
    // Key focus follows only in an active window, so the test waits before it calls setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* apply = Control<QPushButton>(dialog, kIdApply);
    apply->setFocus();
    QTest::keyClick(apply, Qt::Key_Return);
    EXPECT_EQ(dialog.applyCount, 1);
    // A result of 0 means that nothing has ended the dialog: Enter ran the focused button and not
    // the default OK button as well.
    EXPECT_EQ(dialog.ModalResult(), 0);
}

TEST(DialogKeyboard, EscapeSendsTheCommandOfControlTwo) {
    ExchangeDialog dialog;
    dialog.Create();
    QTest::keyClick(Edit(dialog, kIdName), Qt::Key_Escape);
    EXPECT_EQ(dialog.ModalResult(), IDCANCEL);

    // A mapped handler of control 2 takes the place of OnCancel.
    ExchangeDialog mapped;
    int exits = 0;
    // The mapped handler only counts and does not end the dialog, so the result stays 0. A handler
    // that should close the dialog has to end it itself.
    mapped.MapCommand(IDCANCEL, [&exits] { ++exits; });
    mapped.Create();
    QTest::keyClick(Edit(mapped, kIdName), Qt::Key_Escape);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(mapped.ModalResult(), 0);
}

TEST(DialogKeyboard, CloseBoxSendsTheCommandOfControlTwoAndStaysOpenIfItIsRefused) {
    ExchangeDialog dialog;
    int exits = 0;
    dialog.MapCommand(IDCANCEL, [&exits] { ++exits; });
    dialog.Create();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The close request turns into the command, and the window closes only if the command's
    // handler ends the dialog. This one does not, so the dialog stays visible.
    dialog.close();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(dialog.isVisible());
}

// Radio buttons without tab stop are reached by click; arrow keys then move within the group,
// checking as they go, and never leave it.
TEST(DialogKeyboard, ArrowKeysMoveAndCheckWithinARadioGroup) {
    ExchangeDialog dialog;
    dialog.m_choiceA = 0;
    dialog.m_choiceB = 0;
    dialog.Create();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* first = Control<QRadioButton>(dialog, kIdFirstA);
    // The click gives the group its focus, since Tab does not stop there; the arrow key then has a
    // button to start from.
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), first);

    QTest::keyClick(first, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(kIdFirstA + 1));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_choiceA, 1);
    // Group B began at 0 and is still there, so the arrow key acted on group A alone.
    EXPECT_EQ(dialog.m_choiceB, 0);
}

TEST(DialogModal, DoModalReturnsTheResultOfTheButtonPressed) {
    struct Case {
        const char* name;
        int key;
        int result;
    };
    for (const Case& c :
         {Case{"enter", Qt::Key_Return, IDOK}, Case{"escape", Qt::Key_Escape, IDCANCEL}}) {
        ExchangeDialog dialog;
        // DoModal blocks until the dialog ends, so the key press has to be queued before it. The
        // zero timer fires once the modal event loop runs, and by then the controls exist.
        QTimer::singleShot(0, &dialog, [&dialog, &c] {
            QTest::keyClick(dialog.GetDlgItem(kIdName), static_cast<Qt::Key>(c.key));
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
    }
}

// A cancelled run leaves the members alone; the next run of the same object shows them again.
TEST(DialogModal, SecondRunShowsTheMembersAgain) {
    ExchangeDialog dialog;
    dialog.m_grid = 1.0;
    QTimer::singleShot(0, &dialog, [&dialog] {
        // Changes the control but not the member: Escape ends the run without saving, so m_grid
        // stays at 1.
        Edit(dialog, kIdGrid)->setText(QStringLiteral("2"));
        QTest::keyClick(Edit(dialog, kIdGrid), Qt::Key_Escape);
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    QString shown;
    QTimer::singleShot(0, &dialog, [&dialog, &shown] {
        // The edit was left with 2 by the first run. Reading 1 proves that each run fills the
        // controls from the members again.
        shown = Edit(dialog, kIdGrid)->text();
        QTest::keyClick(Edit(dialog, kIdGrid), Qt::Key_Escape);
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, QStringLiteral("1"));
    EXPECT_EQ(dialog.m_grid, 1.0);
}

TEST(DialogModal, RefusedOkKeepsTheDialogRunning) {
    ExchangeDialog dialog;
    RecordingPrompter prompter;
    QTimer::singleShot(0, &dialog, [&dialog] {
        auto* grid = Edit(dialog, kIdGrid);
        grid->setText(QStringLiteral("x"));
        // The first OK fails on the text x and leaves the dialog open; the second, with 5 in
        // place, ends it. One recorded prompt means that only the first was refused.
        QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        grid->setText(QStringLiteral("5"));
        QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(prompter.texts, QStringList{QStringLiteral("Please enter a number.")});
    EXPECT_EQ(dialog.m_grid, 5.0);
}

// A template at 0, 0 is centred: in the screen's work area without an owner, over the owner
// when it has one.
TEST(DialogModal, TemplateAtOriginIsCentred) {
    ExchangeDialog alone;
    alone.Create();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Widths and heights can be odd or even, and integer centres may then differ by a pixel, so a
    // distance of 1 is allowed.
    EXPECT_LE((alone.frameGeometry().center() - area.center()).manhattanLength(), 1);

    QWidget owner;
    owner.setGeometry(40, 30, 600, 500);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    ExchangeDialog owned;
    // The window flags are passed along because setParent without them resets them and would turn
    // the dialog into a plain child widget inside the owner.
    owned.setParent(&owner, owned.windowFlags());
    owned.Create();
    EXPECT_LE((owned.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
              1);
}

TEST(DialogModal, DialogWithoutParentIsOwnedByTheOpenModalDialog) {
    ExchangeDialog outer;
    QWidget* ownerSeen = nullptr;
    QTimer::singleShot(0, &outer, [&] {
        ExchangeDialog inner;
        // Queued before the blocking call below, so that the inner dialog ends by itself and
        // control comes back to this function.
        QTimer::singleShot(0, &inner, [&inner] { inner.EndDialog(IDCANCEL); });
        inner.DoModal();
        ownerSeen = inner.parentWidget();
        // Needed for the outer DoModal to return; nothing else in this test ends it.
        outer.EndDialog(IDOK);
    });
    outer.DoModal();
    EXPECT_EQ(ownerSeen, &outer);
}

TEST(DialogCommands, ComboSelectionCommandComesOnlyFromTheUser) {
    ExchangeDialog dialog;
    dialog.Create();
    CComboBox& list = dialog.m_list;
    EXPECT_EQ(list.AddString(QStringLiteral("first")), 0);
    EXPECT_EQ(list.AddString(QStringLiteral("second")), 1);
    EXPECT_EQ(list.GetCurSel(), -1);

    // A selection made by the program returns its index and sends no command, so code that fills a
    // list does not trigger its own change handler.
    EXPECT_EQ(list.SetCurSel(0), 0);
    EXPECT_EQ(dialog.selectionChanges, 0);
    // An index beyond the two entries returns -1 and clears the selection; it does not keep the
    // old one.
    EXPECT_EQ(list.SetCurSel(9), -1);
    EXPECT_EQ(list.GetCurSel(), -1);

    // Selects the first entry again after the failed call, so that the Down key moves from 0 to 1
    // and the change can be counted.
    list.SetCurSel(0);
    QTest::keyClick(list.Widget(), Qt::Key_Down);
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(dialog.selectionChanges, 1);
    EXPECT_EQ(list.GetLBText(1), QStringLiteral("second"));
}

TEST(DialogCommands, UnmappedCommandsDoNothing) {
    ExchangeDialog dialog;
    dialog.Create();
    dialog.OnCommand(kIdName);
    // The notification code is part of what a command is matched by. IDOK together with a
    // selection change is not a press of the OK button, so the dialog does not end.
    dialog.OnCommand(IDOK, CBN_SELCHANGE);
    EXPECT_EQ(dialog.ModalResult(), 0);
    dialog.OnCommand(kIdApply);
    EXPECT_EQ(dialog.applyCount, 1);
}

TEST(DialogSystemMenu, AppendedItemRunsOnSysCommandAndCloseSendsCommandTwo) {
    ExchangeDialog dialog;
    dialog.Create();
    CSystemMenu* menu = dialog.GetSystemMenu();
    ASSERT_NE(menu, nullptr);
    menu->AppendSeparator();
    menu->AppendItem(0x0010, QStringLiteral("&About..."));

    const QList<QAction*> actions = menu->Menu()->actions();
    // The menu has its Close item from the start, and what the test appended follows it: Close,
    // the separator, the new item.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("&About..."));
    actions[2]->trigger();
    // The item's number arrives through the system command path and not as a dialog command, so
    // the dialog's result is untouched.
    EXPECT_EQ(dialog.sysCommands, std::vector<unsigned>{0x0010});
    EXPECT_EQ(dialog.ModalResult(), 0);

    // Close takes the same way as Escape and the close box, through the command of control 2.
    actions[0]->trigger();
    EXPECT_EQ(dialog.ModalResult(), IDCANCEL);
}

TEST(DialogSystemMenu, TemplateWithoutSystemMenuHasNone) {
    DialogTemplate dialogTemplate;
    dialogTemplate.cx = 50;
    dialogTemplate.cy = 20;
    CDialog dialog(dialogTemplate);
    dialog.Create();
    // Null and not an empty menu, so code that adds items has to check the pointer first.
    EXPECT_EQ(dialog.GetSystemMenu(), nullptr);
}

// An unknown number gives a null icon or an empty string and no error, so a caller has to test the
// result if it needs to know.
TEST(Resources, MissingResourcesAreEmpty) {
    EXPECT_TRUE(LoadIcon(4711).isNull());
    EXPECT_TRUE(LoadString(4711).isEmpty());
}

}  // namespace

}  // namespace projkit::platform
