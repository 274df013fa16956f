// The real message box, driven as a user would answer it.
#include "platform/message_box.h"
#include "real_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace projkit::platform {

namespace {

// The expected text is the name of the test program itself, so renaming that executable means
// changing this literal too.
TEST(MessageBox, TitleIsTheExecutableNameWithoutExtension) {
    EXPECT_EQ(platform::ApplicationTitle(), QStringLiteral("platform_tests"));
}

TEST(MessageBox, RealBoxHasOneOkButtonTheWarningIconAndTheProgramTitle) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QList<QAbstractButton*> buttons;
    // The answer is armed before the box opens, because ShowMessage stays in the box's modal loop
    // and the answer's timer fires from within that loop. What the checks need is copied into
    // locals while the box is still up.
    platform::testing::RealMessageBoxAnswer answer([&](QMessageBox& box) {
        icon = box.icon();
        caption = box.windowTitle();
        text = box.text();
        buttons = box.buttons();
        // Clicking OK ends the modal loop; without it ShowMessage would not return.
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });

    platform::ShowMessage(QStringLiteral("Please enter a number."));

    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(caption, platform::ApplicationTitle());
    EXPECT_EQ(text, QStringLiteral("Please enter a number."));
    // Only the number of buttons is checked, since the copied pointers refer to buttons of a box
    // that has already closed.
    EXPECT_EQ(buttons.size(), 1);
}

// A question that replaces a file: No is the default, and Enter and Esc both answer it.
TEST(MessageBox, QuestionAnswersYesOnlyWhenYesIsChosen) {
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        bool yes;
    };
    const Case cases[] = {
        {"enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
        {"escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"yes_clicked",
         [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton); },
         true},
    };
    for (const Case& row : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        // Each row needs its own object, as the timer stops after the first box it finds. Icon and
        // caption are read before row.answer, which closes the box.
        platform::testing::RealMessageBoxAnswer answer([&](QMessageBox& box) {
            icon = box.icon();
            caption = box.windowTitle();
            row.answer(box);
        });
        EXPECT_EQ(platform::AskYesNo(QStringLiteral("marks-utm.csv already exists.\nReplace it?")),
                  row.yes)
            << row.name;
        EXPECT_EQ(icon, QMessageBox::Question) << row.name;
        EXPECT_EQ(caption, platform::ApplicationTitle()) << row.name;
    }
}

}  // namespace

}  // namespace projkit::platform
