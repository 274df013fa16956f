// The About box, its icon and the program's resources it shows.
#include "recording_prompter.h"

#include "dialogs/about_box.h"
#include "platform/dialog_template.h"
#include "platform/resource.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"
#include "resources/version.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace projkit::dialogs {

namespace {

using platform::IDCANCEL;
using platform::IDOK;

// Checks what the About box shows, how it closes, and the icon and menu text the program loads as
// resources. Labels are found by their index in the dialog's template, so LabelAt(box, 1) and
// controls[1] mean the same line, and reordering the template breaks these tests. LabelAt gives
// null when the control at that index is not a QLabel. Create builds a box whose controls can be
// looked at straight away, while DoModal runs it until something closes it.
QLabel* LabelAt(const platform::CDialog& dialog, int index) {
    return qobject_cast<QLabel*>(dialog.ControlAt(index));
}

TEST(AboutBox, ShowsIconNameVersionAndNotice) {
    CAboutBox box;
    box.Create();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About projkit"));
    QLabel* icon = LabelAt(box, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
    // The size alone would also fit an empty picture; this needs at least one pixel that is not a
    // shade of grey.
    EXPECT_FALSE(icon->pixmap().toImage().allGray());
    EXPECT_EQ(LabelAt(box, 1)->text(), QStringLiteral("projkit Version 1.0"));
    EXPECT_EQ(LabelAt(box, 2)->text(), QString::fromLatin1(resources::kLegalCopyright));
    EXPECT_EQ(box.focusWidget(), box.GetDlgItem(IDOK));
    EXPECT_TRUE(qobject_cast<QPushButton*>(box.GetDlgItem(IDOK))->isDefault());
}

TEST(AboutBox, EveryWayOfClosingEndsTheRun) {
    struct Case {
        const char* name;
        std::function<void(CAboutBox&)> close;
        int result;
    };
    const Case cases[] = {
        {"ok_button",
         [](CAboutBox& box) {
             QTest::mouseClick(qobject_cast<QPushButton*>(box.GetDlgItem(IDOK)), Qt::LeftButton);
         },
         IDOK},
        {"enter", [](CAboutBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, IDOK},
        {"escape", [](CAboutBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, IDCANCEL},
        {"close_box", [](CAboutBox& box) { box.close(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        CAboutBox box;
        // DoModal does not return until the box closes, so the closing is queued first and runs
        // from the box's own event loop. With the box as its context, the timer cannot fire once
        // the box is gone.
        QTimer::singleShot(0, &box, [&box, &c] { c.close(box); });
        EXPECT_EQ(box.DoModal(), c.result) << c.name;
    }
}

// The version line is drawn without mnemonics: an ampersand there would show as itself.
TEST(AboutBox, VersionLineTakesAmpersandsLiterally) {
    platform::DialogTemplate withAmpersand = resources::AboutBoxTemplate();
    withAmpersand.controls[1].text = QStringLiteral("R&D Version 1.0");
    platform::CDialog box(withAmpersand);
    box.Create();
    QLabel* line = LabelAt(box, 1);
    EXPECT_EQ(line->text(), QStringLiteral("R&D Version 1.0"));
    EXPECT_EQ(line->buddy(), nullptr);

    // The same text without the no-prefix style becomes a mnemonic for the next control.
    withAmpersand.controls[1].style &= ~platform::SS_NOPREFIX;
    // A style counts when a dialog is built from its template, so the change needs a second
    // dialog.
    platform::CDialog prefixed(withAmpersand);
    prefixed.Create();
    EXPECT_NE(LabelAt(prefixed, 1)->buddy(), nullptr);
}

// Drawn at every size the window and the About box show it at, up to twice the density, so
// that none is a smaller one scaled up.
TEST(ProgramIcon, HoldsAnImageOf16ColoursAtEachSize) {
    const QIcon icon = platform::LoadIcon(resources::IDR_MAINFRAME);
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    // The sizes are checked first because a pixmap can also be scaled down: without a 16 pixel
    // image, the next loop could still get one made from a larger image.
    for (const int size : {16, 32, 48, 64}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
    for (const int size : {16, 32, 48, 64}) {
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        QSet<QRgb> colours;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Fully transparent pixels are left out of the count. The others are compared with
                // their alpha, so one colour at two opacities counts twice.
                if (qAlpha(pixel) != 0) {
                    colours.insert(pixel);
                }
            }
        }
        EXPECT_LE(colours.size(), 16) << size;
        // The lower bound catches a blank image or a plain patch, which the upper bound would let
        // through.
        EXPECT_GE(colours.size(), 4) << size;
    }
}

TEST(ProgramStrings, AboutItemText) {
    EXPECT_EQ(platform::LoadString(resources::IDS_ABOUTBOX), QStringLiteral("&About projkit..."));
}

}  // namespace

}  // namespace projkit::dialogs
