// The real message box, driven as a user would answer it.
#include "platform/message_box.h"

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
    // Answers the box from inside its own loop, once it is the active modal window.
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        answer.stop();
        icon = box->icon();
        caption = box->windowTitle();
        text = box->text();
        buttons = box->buttons();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    answer.start();

    platform::ShowMessage(QStringLiteral("Please enter a number."));

    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(caption, platform::ApplicationTitle());
    EXPECT_EQ(text, QStringLiteral("Please enter a number."));
    EXPECT_EQ(buttons.size(), 1);
}

}  // namespace
