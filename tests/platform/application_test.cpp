// The application object: its start routine and the F1 help command.
#include "recording_prompter.h"

#include "platform/application.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace projkit::platform {

namespace {

using platform::CWinApp;

// Stands in for a real application and counts the calls it gets. InitInstance returns runLoop, so
// one flag chooses between ending at once and entering the event loop.
class TestApp : public CWinApp {
  public:
    bool InitInstance() override {
        ++starts;
        if (runLoop) {
            // Posted through a timer because exit has no effect before the event loop runs. The 7
            // differs from the 0 of a run without a loop.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(7); });
        }
        return runLoop;
    }
    void OnHelp() override { ++helps; }
    bool runLoop = false;
    int starts = 0;
    int helps = 0;
};

TEST(Application, StartRoutineReturningFalseEndsWithoutEventLoop) {
    TestApp app;
    EXPECT_EQ(platform::AfxGetApp(), &app);
    EXPECT_EQ(app.RunInstance(), 0);
    EXPECT_EQ(app.starts, 1);
}

TEST(Application, StartRoutineReturningTrueRunsTheEventLoop) {
    TestApp app;
    app.runLoop = true;
    EXPECT_EQ(app.RunInstance(), 7);
}

TEST(Application, F1WithoutModifiersRaisesHelp) {
    TestApp app;
    // runLoop is false, so this returns at once and the test can go on to send keys itself.
    app.RunInstance();
    QLineEdit edit;
    edit.show();
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        int helps;
    };
    // The keypad flag tells where a key sits and is not held down by the user, so it counts as
    // unmodified.
    for (const Case& c : {Case{"plain", Qt::NoModifier, 1}, Case{"shift", Qt::ShiftModifier, 0},
                          Case{"ctrl", Qt::ControlModifier, 0}, Case{"alt", Qt::AltModifier, 0},
                          Case{"keypad", Qt::KeypadModifier, 1}}) {
        app.helps = 0;
        QTest::keyClick(&edit, Qt::Key_F1, c.modifiers);
        EXPECT_EQ(app.helps, c.helps) << c.name;
    }
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(Application, MissingHelpFileIsReported) {
    CWinApp app;
    EXPECT_TRUE(app.HelpFilePath().endsWith(QStringLiteral("/platform_tests.HLP")));
    // In place before OnHelp, so that the report is recorded.
    platform::testing::RecordingPrompter prompter;
    app.OnHelp();
    ASSERT_EQ(prompter.texts.size(), 1);
    EXPECT_TRUE(prompter.texts[0].contains(app.HelpFilePath()));
}

// The inner block destroys the object, after which both global accessors must give null.
TEST(Application, NoApplicationObjectAfterItIsGone) {
    { CWinApp app; }
    EXPECT_EQ(platform::AfxGetApp(), nullptr);
    EXPECT_EQ(platform::AfxGetMainWnd(), nullptr);
}

}  // namespace

}  // namespace projkit::platform
