// Convert file on a 1920x1080 screen at scale 2 (run with QT_SCALE_FACTOR=2 on the offscreen
// platform configured with screen_1920x1080.json): the dialog, taken as a picture, fits the
// screen, its buttons lie within it, and the zone field shows a whole zone.
#include "dialogs/convert_file_dialog.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace projkit::dialogs {

namespace {

TEST(ConvertFileFit, AtScaleTwoOnAFullHdScreenEveryButtonIsOnTheScreen) {
    ASSERT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize physical = screen->geometry().size() * screen->devicePixelRatio();
    ASSERT_EQ(physical, QSize(1920, 1080));

    ConvertFileDialog dialog(filejob::FormChoices{});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    const QPixmap picture = dialog.grab();
    EXPECT_LE(picture.width(), physical.width());
    EXPECT_LE(picture.height(), physical.height());
    const QRect onScreen(QPoint(0, 0), screen->availableGeometry().size());
    EXPECT_TRUE(onScreen.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height();
    const ConvertFileDialog::Controls& ui = dialog.Ui();
    for (QPushButton* button : {ui.openFolder, ui.convert, ui.cancel}) {
        const QRect inDialog(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        EXPECT_TRUE(dialog.rect().contains(inDialog)) << button->text().toStdString();
        EXPECT_TRUE(onScreen.contains(inDialog.translated(dialog.geometry().topLeft())))
            << button->text().toStdString();
        // The words keep room around them.
        EXPECT_GT(button->width(), button->fontMetrics().horizontalAdvance(button->text()) +
                                       button->fontMetrics().height())
            << button->text().toStdString();
    }
    EXPECT_GE(ui.zone->width(), ui.zone->fontMetrics().horizontalAdvance(QStringLiteral("018 S")));
    if (const char* folder = std::getenv("PROJKIT_FIT_PICTURE_DIR")) {
        picture.save(QString::fromLocal8Bit(folder) + QStringLiteral("/convert_file_scale2.png"));
    }
}

}  // namespace

}  // namespace projkit::dialogs
