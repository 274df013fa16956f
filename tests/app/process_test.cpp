// The built program as a process: started offscreen from a copy in a temporary directory, asked
// to close (as a session that ends asks it), it ends on its own with status 0 and leaves its
// settings file beside itself.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

#ifndef PROJKIT_PROGRAM
#error "PROJKIT_PROGRAM names the built program"
#endif

namespace {

struct RunCase {
    const char* name;
    QByteArray settingsBefore;  // empty: no settings file
    int closeSignal;
    QByteArray settingsAfter;
};

void PrintTo(const RunCase& row, std::ostream* out) {
    *out << row.name;
}

class Program : public ::testing::TestWithParam<RunCase> {};

TEST_P(Program, ClosesOnRequestAndSavesTheSettingsBesideItself) {
    const RunCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("projkit"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PROJKIT_PROGRAM), program));
    const QString settings = folder.filePath(QStringLiteral("projkit.ini"));
    if (!c.settingsBefore.isEmpty()) {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.settingsBefore);
    }

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    // The request is held back until the program watches for it, wherever it is in its start.
    process.setChildProcessModifier([] {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGINT);
        sigprocmask(SIG_BLOCK, &held, nullptr);
    });
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    ::kill(static_cast<pid_t>(process.processId()), c.closeSignal);
    ASSERT_TRUE(process.waitForFinished(60000)) << "the program did not close";

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no settings file beside the program";
    EXPECT_EQ(file.readAll(), c.settingsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    App, Program,
    ::testing::Values(RunCase{"first_start", QByteArray(), SIGTERM, "18S\n2\n1\n0\n"},
                      RunCase{"settings_kept", "33T\n6\n0\n1\n", SIGTERM, "33T\n6\n0\n1\n"},
                      RunCase{"ctrl_c", QByteArray(), SIGINT, "18S\n2\n1\n0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
