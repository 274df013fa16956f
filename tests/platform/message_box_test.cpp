// The real message box, driven as a user would answer it.
#include "platform/message_box.h"
#include "real_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, TitleIsTheExecutableNameWithoutExtension) {
    EXPECT_EQ(platform::ApplicationTitle(), QStringLiteral("platform_tests"));
}

TEST(MessageBox, RealBoxHasOneOkButtonTheWarningIconAndTheProgramTitle) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QList<QAbstractButton*> buttons;
    platform::testing::RealMessageBoxAnswer answer([&](QMessageBox& box) {
        icon = box.icon();
        caption = box.windowTitle();
        text = box.text();
        buttons = box.buttons();
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });

    platform::ShowMessage(QStringLiteral("Please enter a number."));

    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(caption, platform::ApplicationTitle());
    EXPECT_EQ(text, QStringLiteral("Please enter a number."));
    EXPECT_EQ(buttons.size(), 1);
}

}  // namespace
