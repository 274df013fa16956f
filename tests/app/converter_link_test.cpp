// The converter window while its link is being opened by a slow opener: a stand-in xdg-open that
// runs for 30 s, as one does that starts a browser in the foreground.
#include "converter_fixture.h"
#include "fake_desktop.h"

#include <QLabel>

namespace projkit::dialogs::testing {
namespace {

void ClickLink(CConverterDlg& dialog) {
    QLabel* link = dialog.Link().Label();
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
}

// The click returns at once, and the window goes on answering while the opener runs.
TEST_F(ConverterTest, ClickOnTheLinkLeavesTheWindowAnswering) {
    link::FakeDesktop desktop;
    desktop.AddSlowOpener();
    CConverterDlg dialog;
    dialog.Link().GetOpener().SetEnvironment(desktop.Environment());
    Open(dialog);
    Type(dialog, IDC_LAT, QStringLiteral("40.0"));

    ClickLink(dialog);
    ASSERT_NE(desktop.SlowOpenerId(), 0);
    bool converted = false;
    QTimer::singleShot(0, &dialog, [&] {
        Click(Button(dialog, IDC_CONVERT));
        converted = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return converted; }));
    EXPECT_TRUE(dialog.Link().GetOpener().IsPending()) << "the opener is no longer running";
    EXPECT_EQ(Text(dialog, IDC_GRID_X), QString::number(dialog.GridX(), 'g', 15));
    EXPECT_GT(dialog.GridY(), 4.4e6);  // 40 degrees north, not the first start's 34
    EXPECT_TRUE(prompter.texts.isEmpty());
}

// Closing the window while the opener runs: the window closes and saves its settings at once,
// and the opener is stopped and reaped with the window (a close that waited for it would take
// its 30 s).
TEST_F(ConverterTest, ClosingWhileTheLinkIsBeingOpenedSavesAndLeavesNoChild) {
    link::FakeDesktop desktop;
    desktop.AddSlowOpener();
    pid_t slow = 0;
    {
        CConverterDlg dialog;
        dialog.SetSettingsFile(SettingsFile());
        dialog.Link().GetOpener().SetEnvironment(desktop.Environment());
        WhileOpen watch([&](QWidget* top) {
            if (top != &dialog) {
                return false;
            }
            Type(dialog, IDC_ZONE, QStringLiteral("33T"));
            ClickLink(dialog);
            slow = desktop.SlowOpenerId();
            Click(Button(dialog, platform::IDCANCEL));
            return true;
        });
        EXPECT_EQ(dialog.DoModal(), platform::IDOK);
        EXPECT_TRUE(dialog.Link().GetOpener().IsPending());
    }
    ASSERT_NE(slow, 0);
    EXPECT_EQ(ReadSettings(), QByteArray("33T\n2\n1\n0\n"));
    EXPECT_FALSE(link::IsChildOfThisProcess(slow)) << "left running or as a zombie";
    EXPECT_TRUE(prompter.texts.isEmpty());
}

}  // namespace
}  // namespace projkit::dialogs::testing
