// The application object around the converter: F1 help and the close on a termination request.
#include "converter_fixture.h"
#include "fake_desktop.h"

#include "dialogs/close_on_signal.h"
#include "dialogs/converter_app.h"
#include "dialogs/find_zone_dialog.h"

#include <QDir>
#include <QUrl>

#include <csignal>

namespace projkit::dialogs::testing {
namespace {

class HelpApp : public CConverterApp {
  public:
    QString HelpPagePath() const override { return page; }
    QString page;
};

struct HelpCase {
    const char* name;
    bool pageExists;
    int openerStatus;  // xdg-open's exit status, when it is asked
    QString message;   // %1: the page's path; empty: no message
};

void PrintTo(const HelpCase& row, std::ostream* out) {
    *out << row.name;
}

class F1Help : public ConverterTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(F1Help, OpensTheHelpPageOrSaysWhichFileWasLookedFor) {
    const HelpCase& c = GetParam();
    QTemporaryDir folder;
    HelpApp app;
    app.page = folder.filePath(QStringLiteral("projkit.html"));
    if (c.pageExists) {
        QFile page(app.page);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html></html>\n");
    }
    link::FakeDesktop desktop;
    desktop.AddRecorder(QStringLiteral("xdg-open"), c.openerStatus);
    app.HelpOpener().SetEnvironment(desktop.Environment());
    // The application object watches the keys of every window of the program.
    qApp->installEventFilter(&app);
    CConverterDlg dialog;
    Open(dialog);
    QTest::keyClick(Edit(dialog, IDC_LAT), Qt::Key_F1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app.HelpOpener().IsPending(); }, 20000));
    qApp->removeEventFilter(&app);

    if (c.pageExists) {
        EXPECT_EQ(desktop.ArgumentsOf(QStringLiteral("xdg-open")),
                  QStringList{QUrl::fromLocalFile(app.page).toString()});
    } else {
        EXPECT_FALSE(desktop.HasRun(QStringLiteral("xdg-open")));
    }
    if (c.message.isEmpty()) {
        EXPECT_TRUE(prompter.texts.isEmpty());
    } else {
        EXPECT_EQ(prompter.texts, QStringList{c.message.arg(QDir::toNativeSeparators(app.page))});
    }
    // F1 reaches neither the edit nor a command.
    EXPECT_EQ(Text(dialog, IDC_LAT), QStringLiteral("34.0"));
    EXPECT_TRUE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Converter, F1Help,
    ::testing::Values(
        HelpCase{"page_opened", true, 0, QString()},
        HelpCase{"page_missing", false, 0,
                 QStringLiteral("Help is not available: the help page %1 was not found.")},
        HelpCase{"no_program_opens_it", true, 3,
                 QStringLiteral("Unable to open the help page %1:\n\nThere is no application "
                                "associated\nwith the given filename extension.")}),
    [](const auto& info) { return std::string(info.param.name); });

// The help page is named like the program and looked for beside it (a build tree, a portable
// copy), then in the installed documentation folder; a page in neither place is named by the
// installed one.
TEST(ConverterApp, HelpPageBesideTheProgramElseInTheInstalledDocumentation) {
    struct Row {
        const char* name;
        bool besideProgram;
        bool inDocumentation;
        const char* expected;  // relative to the prefix
    };
    const Row rows[] = {
        {"build_tree_or_portable_copy", true, false, "bin/projkit.html"},
        {"both_the_beside_one_first", true, true, "bin/projkit.html"},
        {"installed", false, true, "share/doc/projkit/projkit.html"},
        {"missing_names_the_installed_place", false, false, "share/doc/projkit/projkit.html"},
    };
    for (const Row& row : rows) {
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        const QDir root(prefix.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("share/doc/projkit")));
        for (const auto& [wanted, path] :
             {std::pair{row.besideProgram, "bin/projkit.html"},
              std::pair{row.inDocumentation, "share/doc/projkit/projkit.html"}}) {
            QFile page(root.filePath(QString::fromLatin1(path)));
            ASSERT_TRUE(!wanted || page.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(CConverterApp::HelpPagePathFor(root.filePath(QStringLiteral("bin")),
                                                 QStringLiteral("projkit")),
                  root.filePath(QString::fromLatin1(row.expected)))
            << row.name;
    }
    // The program's own page is named like it.
    const CConverterApp app;
    EXPECT_EQ(QFileInfo(app.HelpPagePath()).fileName(),
              QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                  QStringLiteral(".html"));
}

// The file the desktop hands over (Exec=projkit %F) or the user names opens Convert file; options
// are not files, except after "--".
TEST(ConverterApp, StartFileIsTheFirstArgumentThatIsNotAnOption) {
    struct Row {
        QStringList arguments;  // after the program's name
        QString expected;
    };
    const Row rows[] = {
        {{}, {}},
        {{QStringLiteral("/data/points.csv")}, QStringLiteral("/data/points.csv")},
        {{QStringLiteral("a.csv"), QStringLiteral("b.csv")}, QStringLiteral("a.csv")},
        {{QStringLiteral("-unknown"), QStringLiteral("points.txt")}, QStringLiteral("points.txt")},
        {{QStringLiteral("-x")}, {}},
        {{QStringLiteral("--"), QStringLiteral("-dash.csv")}, QStringLiteral("-dash.csv")},
        {{QStringLiteral("--"), QStringLiteral("--")}, QStringLiteral("--")},
        {{QStringLiteral("--")}, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CConverterApp::StartFile(QStringList{QStringLiteral("projkit")} + row.arguments),
                  row.expected)
            << row.arguments.join(QLatin1Char(' ')).toStdString();
    }
}

// Runs the window modally as the program does, a termination signal closing it.
int RunClosingOnSignal(CConverterDlg& dialog) {
    const CloseOnSignal closeOnSignal(&dialog);
    return dialog.DoModal();
}

// A termination request while the Find dialog is open closes it, then closes the converter
// through its Exit command, which saves the settings.
TEST_F(ConverterTest, TerminationRequestClosesTheWindowsAboveAndSavesTheSettings) {
    CConverterDlg dialog;
    dialog.SetSettingsFile(SettingsFile());
    bool findOpened = false;
    WhileOpen watch([&](QWidget* top) {
        if (top == &dialog && !findOpened) {
            Type(dialog, IDC_ZONE, QStringLiteral("33T"));
            Click(Button(dialog, IDC_FIND_ZONE));
            return false;
        }
        if (dynamic_cast<CFindZoneDlg*>(top) != nullptr && !findOpened) {
            findOpened = true;
            std::raise(SIGTERM);
            return true;
        }
        return false;
    });
    EXPECT_EQ(RunClosingOnSignal(dialog), platform::IDOK);
    EXPECT_TRUE(findOpened);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ReadSettings(), QByteArray("33T\n2\n1\n0\n"));
}

// A field without a valid value (as a logout finds it) neither asks nor keeps the window open.
TEST_F(ConverterTest, TerminationRequestClosesTheWindowWithAFieldWithoutAValue) {
    CConverterDlg dialog;
    dialog.SetSettingsFile(SettingsFile());
    bool requested = false;
    WhileOpen watch([&](QWidget* top) {
        if (top == &dialog && !requested) {
            requested = true;
            Click(Radio(dialog, IDC_UTM_TO_LL));
            Type(dialog, IDC_GRID_X, QStringLiteral("abc"));
            Type(dialog, IDC_ZONE, QStringLiteral("zzz"));
            std::raise(SIGTERM);
            return true;
        }
        return false;
    });
    EXPECT_EQ(RunClosingOnSignal(dialog), platform::IDOK);
    EXPECT_TRUE(requested);
    EXPECT_TRUE(prompter.texts.isEmpty()) << prompter.texts.join(u'|').toStdString();
    EXPECT_EQ(ReadSettings(), QByteArray("18S\n2\n1\n1\n"));
}

}  // namespace
}  // namespace projkit::dialogs::testing
