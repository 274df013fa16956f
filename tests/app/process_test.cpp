// The built program as a process: its options and a start without a display, which end before
// any window; and, started offscreen and asked to close (as a session that ends asks it), where
// it keeps its settings: beside itself in its build tree or a portable copy, in the user's
// configuration folder once installed (a real install into a temporary prefix).
#include "app/command_line.h"
#include "resources/project_version.h"
#include "settings/settings_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

#ifndef PROJKIT_PROGRAM
#error "PROJKIT_PROGRAM names the built program"
#endif

namespace projkit::app {

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// The environment of a session without a display, and of no Qt platform named.
QProcessEnvironment WithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    return environment;
}

// ---------------------------------------------------------------------------------------------
// Before the window

struct StartCase {
    const char* name;
    QStringList arguments;
    QStringList environment;  // NAME=value added to a session without a display
    int status;
    QByteArray out;  // empty: nothing; "<help>": the help text
    QByteArray err;  // empty: nothing; a text ending in a line break: that line at the end
};

void PrintTo(const StartCase& row, std::ostream* out) {
    *out << row.name;
}

class ProgramStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(ProgramStart, EndsWithAnAnswerAndNeverAborts) {
    const StartCase& c = GetParam();
    QProcessEnvironment environment = WithoutDisplay();
    for (const QString& setting : c.environment) {
        environment.insert(setting.section(QLatin1Char('='), 0, 0),
                           setting.section(QLatin1Char('='), 1));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PROJKIT_PROGRAM), c.arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "it crashed or aborted";
    EXPECT_EQ(process.exitCode(), c.status);
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    EXPECT_EQ(out, c.out == "<help>" ? QByteArray(HelpText()) : c.out);
    if (c.err.isEmpty()) {
        EXPECT_EQ(err, QByteArray());
    } else {
        EXPECT_TRUE(err.endsWith(c.err)) << err.toStdString();
    }
}

const QByteArray kVersionLine = QByteArray("projkit ") + projkit::kVersion + "\n";

INSTANTIATE_TEST_SUITE_P(
    App, ProgramStart,
    ::testing::Values(
        StartCase{"version", {"--version"}, {}, 0, kVersionLine, ""},
        StartCase{"help", {"--help"}, {}, 0, "<help>", ""},
        StartCase{"short_help_among_qt_options", {"-style", "fusion", "-h"}, {}, 0, "<help>", ""},
        StartCase{"no_display", {}, {}, 1, "", kNoDisplayLine},
        // A platform that needs a display, named without one, is no way round the check.
        StartCase{"x11_named_without_display", {}, {"QT_QPA_PLATFORM=xcb"}, 1, "", kNoDisplayLine},
        StartCase{"empty_display", {}, {"DISPLAY="}, 1, "", kNoDisplayLine},
        // A display that does not answer: Qt's fatal error becomes a line and status 1.
        StartCase{"display_that_does_not_answer",
                  {},
                  {"DISPLAY=:54321", "XAUTHORITY=/nonexistent"},
                  1,
                  "",
                  kNoPlatformLine}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole check, as the only place it now lives, reached through `make run`'s script.
TEST(ProgramStart, ScriptRunSaysTheSameWithoutADisplay) {
    QProcess process;
    process.setProcessEnvironment(WithoutDisplay());
    process.start(QStringLiteral(PROJKIT_SOURCE_DIR "/scripts/run"),
                  {QFileInfo(QStringLiteral(PROJKIT_PROGRAM)).absolutePath()});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardError(), QByteArray(kNoDisplayLine));
}

// ---------------------------------------------------------------------------------------------
// Where the settings are kept

enum class Layout {
    kBuildTree,     // a copy of the program with the build's marker beside it
    kPortableCopy,  // a copy of the program with a projkit.ini beside it
    kInstalled,     // bin/projkit of `cmake --install` into a temporary prefix
};

struct RunCase {
    const char* name;
    Layout layout;
    QByteArray settingsBefore;  // beside the program (portable) or in the configuration folder
    int closeSignal;
    QByteArray besideAfter;  // the projkit.ini beside the program afterwards, "(none)": none
    QByteArray configAfter;  // $XDG_CONFIG_HOME/projkit/projkit.ini afterwards
};

void PrintTo(const RunCase& row, std::ostream* out) {
    *out << row.name;
}

class Program : public ::testing::TestWithParam<RunCase> {
  protected:
    // Puts the program where the case wants it; returns its path.
    QString PlaceProgram(Layout layout) {
        const QString bin = root_.filePath(QStringLiteral("prefix/bin"));
        if (layout == Layout::kInstalled) {
            QProcess install;
            install.start(QStringLiteral(PROJKIT_CMAKE),
                          {QStringLiteral("--install"), QStringLiteral(PROJKIT_BUILD_DIR),
                           QStringLiteral("--prefix"), root_.filePath(QStringLiteral("prefix"))});
            EXPECT_TRUE(install.waitForFinished(120000));
            EXPECT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
        } else {
            EXPECT_TRUE(QDir().mkpath(bin));
            EXPECT_TRUE(
                QFile::copy(QStringLiteral(PROJKIT_PROGRAM), bin + QStringLiteral("/projkit")));
        }
        if (layout == Layout::kBuildTree) {
            WriteFile(bin + QLatin1Char('/') + QLatin1String(projkit::kBuildTreeMarkerName),
                      "marker\n");
        }
        return bin + QStringLiteral("/projkit");
    }

    QTemporaryDir root_;
};

TEST_P(Program, ClosesOnRequestAndSavesTheSettingsWhereItKeepsThem) {
    const RunCase& c = GetParam();
    ASSERT_TRUE(root_.isValid());
    const QString program = PlaceProgram(c.layout);
    ASSERT_TRUE(QFile::exists(program));
    const QString beside = QFileInfo(program).dir().filePath(QStringLiteral("projkit.ini"));
    const QString config = root_.filePath(QStringLiteral("config"));
    const QString configFile = config + QStringLiteral("/projkit/projkit.ini");
    if (!c.settingsBefore.isEmpty()) {
        if (c.layout == Layout::kInstalled) {
            ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/projkit")));
            WriteFile(configFile, c.settingsBefore);
        } else {
            WriteFile(beside, c.settingsBefore);
        }
    }

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("HOME"), root_.filePath(QStringLiteral("home")));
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
    EXPECT_EQ(ReadFile(beside), c.besideAfter);
    EXPECT_EQ(ReadFile(configFile), c.configAfter);
}

const QByteArray kFirstStart = "18S\n2\n1\n0\n";
const QByteArray kKept = "33T\n6\n0\n1\n";

INSTANTIATE_TEST_SUITE_P(
    App, Program,
    ::testing::Values(
        RunCase{"build_tree_first_start", Layout::kBuildTree, "", SIGTERM, kFirstStart, "(none)"},
        RunCase{"build_tree_ctrl_c", Layout::kBuildTree, "", SIGINT, kFirstStart, "(none)"},
        RunCase{"portable_copy_keeps_its_settings", Layout::kPortableCopy, kKept, SIGTERM, kKept,
                "(none)"},
        // Installed into a folder the user can write (as ~/.local/bin): never into bin/.
        RunCase{"installed_first_start", Layout::kInstalled, "", SIGTERM, "(none)", kFirstStart},
        RunCase{"installed_keeps_its_settings", Layout::kInstalled, kKept, SIGTERM, "(none)",
                kKept}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace projkit::app
