// Opening an address against a fake desktop: what reaches xdg-open and the browsers, the code
// each failure is reported with, and when the outcome arrives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTest>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "fake_desktop.h"
#include "link/opener.h"

namespace projkit::link {
// gtest picks this up by argument-dependent lookup, which is why it stands in the named namespace
// and not in the anonymous one below. A failed comparison of outcomes then shows the code as a
// number.
void PrintTo(OpenCode code, std::ostream* os) {
    *os << static_cast<int>(code);
}

namespace {

using namespace std::chrono_literals;

// Spaces, both quotes and shell syntax: a shell anywhere on the way would split it or run it.
const QString kAwkwardAddress =
    QStringLiteral("https://example.org/a b?q=\"x\"&r='y';touch $FAKE_LOG/pwned `id` $(id)");
// For the tests where only the outcome matters and not how the address is quoted on its way.
const QString kAddress = QStringLiteral("https://example.org/");

// The outcome of one opening, waited for; nullopt when it never came (or Open refused).
std::optional<OpenCode> OpenAndWait(Opener& opener, const QString& address) {
    // Shared with the callback, which keeps its own reference. If the wait below gives up and this
    // function returns, an outcome that comes later still writes into live memory and not into a
    // stack frame that is gone.
    auto outcome = std::make_shared<std::optional<OpenCode>>();
    // A refused Open and an outcome that never arrives look the same to the caller. Both are
    // nullopt, which no expected code equals, so the test fails either way.
    if (!opener.Open(address, [outcome](OpenCode code) { *outcome = code; })) {
        return std::nullopt;
    }
    // qWaitFor processes events while it waits, so the callback can run from the event loop. Its
    // own result is dropped because the optional says the same: still empty after 20 seconds means
    // nothing came.
    static_cast<void>(QTest::qWaitFor([&] { return outcome->has_value(); }, 20000));
    return *outcome;
}

// Each call has a fresh Opener that is destroyed on return, so no state passes from one opening to
// the next. The outcome is in by then, but a browser may not have written its record yet; tests
// that expect one read it through WaitForArguments.
std::optional<OpenCode> OpenOn(const FakeDesktop& desktop, const QString& address) {
    Opener opener;
    opener.SetEnvironment(desktop.Environment());
    return OpenAndWait(opener, address);
}

// The started browser is not waited for, so its record appears a little later.
QStringList WaitForArguments(const FakeDesktop& desktop, const QString& name) {
    // The marker cannot be mistaken for a browser that ran without arguments, and it makes the
    // failed comparison say what went wrong.
    if (!QTest::qWaitFor([&] { return desktop.HasRun(name); }, 10000)) {
        return {QStringLiteral("<never ran>")};
    }
    return desktop.ArgumentsOf(name);
}

// With executable set to false the script exists but may not be started. The AccessDenied rows
// need just that difference from a program that is missing.
void WriteOpener(FakeDesktop& desktop, const QString& body, bool executable = true) {
    desktop.AddScript(QStringLiteral("xdg-open"), body, executable);
}

// Returns void because gtest's ASSERT macros need it. A failed ASSERT leaves only this function,
// and the calling test goes on.
void WriteNonProgram(FakeDesktop& desktop, const QString& name) {
    QFile file(desktop.Path(QStringLiteral("bin/") + name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal is split on purpose: a hex escape takes every hex digit that follows, so the E
    // of ELF would become part of the escape if both halves were one string. The bytes start like
    // a program file, but no loadable image follows.
    file.write(
        "\x7f"
        "ELF garbage");
    // The execute bit makes the system try to load the content and fail there, not at the
    // permission check. The file closes when this function returns, before anything starts it;
    // Linux refuses to execute a file that is still open for writing.
    file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
}

// When xdg-open succeeds, nothing else may run. The browser is installed and configured so that
// its missing record proves it was not tried, and not merely that it was not there.
TEST(Opener, OpenerGetsTheAddressAsItsOneArgument) {
    FakeDesktop desktop;
    desktop.AddRecorder(QStringLiteral("xdg-open"), 0);
    desktop.AddRecorder(QStringLiteral("browser"));
    desktop.SetBrowser(QStringLiteral("browser"));

    EXPECT_EQ(OpenOn(desktop, kAwkwardAddress), OpenCode::Opened);
    EXPECT_EQ(desktop.ArgumentsOf(QStringLiteral("xdg-open")), QStringList{kAwkwardAddress});
    EXPECT_FALSE(desktop.HasRun(QStringLiteral("browser")));
    // The address contains a command that creates a file of this name in the log directory. HasRun
    // would find that file like a record, so this fails if a shell ever interpreted the address.
    EXPECT_FALSE(desktop.HasRun(QStringLiteral("pwned")));
}

// One row of the failure table. setUp fills an empty fake desktop before the Opener is made. The
// name becomes part of the test's name, so it must be unique in the table and hold only letters,
// digits and underscores.
struct FailureCase {
    const char* name;
    std::function<void(FakeDesktop&)> setUp;
    OpenCode expected;
};

// Inside the anonymous namespace because FailureCase is too; argument-dependent lookup searches
// the namespace of the type.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenFailure : public testing::TestWithParam<FailureCase> {};

// Each row goes through the callback: a code returned by OpenOn means that Open accepted the
// address and reported the failure later. A refusal would give nullopt and match no row.
TEST_P(OpenFailure, IsReportedWithItsCode) {
    FakeDesktop desktop;
    GetParam().setUp(desktop);
    EXPECT_EQ(OpenOn(desktop, kAddress), GetParam().expected);
}

// Without a configured browser, the end of xdg-open decides: exit 1 and 2 give FileNotFound, 3
// gives NoAssociation, 4 and death by a signal give AssociationIncomplete. With a browser
// configured, the expected code is the one of the browser's own failure.
INSTANTIATE_TEST_SUITE_P(
    Codes, OpenFailure,
    testing::Values(
        FailureCase{"no_opener_installed", [](FakeDesktop&) {}, OpenCode::NoAssociation},
        FailureCase{"opener_not_executable",
                    [](FakeDesktop& d) { WriteOpener(d, QStringLiteral("exit 0"), false); },
                    OpenCode::AccessDenied},
        FailureCase{"opener_not_a_program",
                    [](FakeDesktop& d) { WriteNonProgram(d, QStringLiteral("xdg-open")); },
                    OpenCode::BadExecutable},
        FailureCase{"opener_refuses_its_argument",
                    [](FakeDesktop& d) { WriteOpener(d, QStringLiteral("exit 1")); },
                    OpenCode::FileNotFound},
        FailureCase{"opener_finds_no_such_file",
                    [](FakeDesktop& d) { WriteOpener(d, QStringLiteral("exit 2")); },
                    OpenCode::FileNotFound},
        FailureCase{"opener_has_no_tool_for_it",
                    [](FakeDesktop& d) { WriteOpener(d, QStringLiteral("exit 3")); },
                    OpenCode::NoAssociation},
        FailureCase{"opener_action_failed",
                    [](FakeDesktop& d) { WriteOpener(d, QStringLiteral("exit 4")); },
                    OpenCode::AssociationIncomplete},
        FailureCase{"opener_killed",
                    [](FakeDesktop& d) { WriteOpener(d, QStringLiteral("kill -9 $$")); },
                    OpenCode::AssociationIncomplete},
        // The user's own choice of browser that is not there is what the user is told about.
        FailureCase{"browser_program_missing",
                    [](FakeDesktop& d) {
                        // Exit 3 alone would be reported as NoAssociation, so the expected
                        // FileNotFound can only come from the missing browser.
                        WriteOpener(d, QStringLiteral("exit 3"));
                        d.SetBrowser(QStringLiteral("no-such-browser"));
                    },
                    OpenCode::FileNotFound},
        FailureCase{"no_opener_and_browser_program_missing",
                    [](FakeDesktop& d) { d.SetBrowser(QStringLiteral("no-such-browser")); },
                    OpenCode::FileNotFound},
        FailureCase{"browser_not_executable",
                    [](FakeDesktop& d) {
                        // Again a code that differs from the expected one: NoAssociation from
                        // xdg-open must give way to the browser's AccessDenied.
                        WriteOpener(d, QStringLiteral("exit 3"));
                        d.AddScript(QStringLiteral("browser"), QStringLiteral("exit 0"), false);
                        d.SetBrowser(QStringLiteral("browser"));
                    },
                    OpenCode::AccessDenied},
        FailureCase{"browser_not_a_program",
                    [](FakeDesktop& d) {
                        // No xdg-open is written here, which alone would be NoAssociation. The
                        // browser is tried all the same, and its unloadable content decides.
                        WriteNonProgram(d, QStringLiteral("browser"));
                        d.SetBrowser(QStringLiteral("browser"));
                    },
                    OpenCode::BadExecutable},
        FailureCase{"browser_path_through_a_file",
                    [](FakeDesktop& d) {
                        WriteOpener(d, QStringLiteral("exit 3"));
                        d.AddScript(QStringLiteral("browser"), QStringLiteral("exit 0"));
                        // bin/browser is a regular file, so a path that uses it as a directory
                        // fails in another way than a name that does not exist. That is the
                        // difference between PathNotFound and FileNotFound.
                        d.SetBrowser(d.Path(QStringLiteral("bin/browser/inside")));
                    },
                    OpenCode::PathNotFound},
        // A browser that ends at once with a failure has not opened anything.
        FailureCase{"opener_and_browser_both_fail",
                    [](FakeDesktop& d) {
                        WriteOpener(d, QStringLiteral("exit 4"));
                        // This browser does start. The row holds only if its quick exit with a
                        // failure is noticed; a start that counted as success at once would give
                        // Opened.
                        d.AddScript(QStringLiteral("browser"), QStringLiteral("exit 4"));
                        d.SetBrowser(QStringLiteral("browser"));
                    },
                    OpenCode::AssociationIncomplete},
        FailureCase{"last_browser_of_the_list_decides",
                    [](FakeDesktop& d) {
                        WriteOpener(d, QStringLiteral("exit 4"));
                        d.AddScript(QStringLiteral("browser"), QStringLiteral("exit 0"), false);
                        // The two entries fail differently: the first is there without execute
                        // permission, which alone would be AccessDenied, and the second is
                        // missing. The expected FileNotFound belongs to the second.
                        d.SetBrowser(QStringLiteral("browser:no-such-browser"));
                    },
                    OpenCode::FileNotFound}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// One row of the fallback table. The argument list expected from the started program is before,
// then the address, then after, with nothing else in it.
struct FallbackCase {
    const char* name;
    std::function<void(FakeDesktop&)> setUp;
    const char* started;  // the recorder that gets the address
    QStringList before;   // its arguments before the address
    QStringList after;    // and after it
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

class BrowserFallback : public testing::TestWithParam<FallbackCase> {};

// Where xdg-open is missing or fails: $BROWSER's commands in their order, then x-www-browser,
// then sensible-browser; the first that starts has the address.
TEST_P(BrowserFallback, StartsTheMostSpecificBrowser) {
    const FallbackCase& c = GetParam();
    FakeDesktop desktop;
    // All four candidates are installed, so a row is decided by the order of preference and not by
    // what happens to be there. xdg-open stays absent unless the row writes one.
    for (const char* name : {"first", "second", "x-www-browser", "sensible-browser"}) {
        desktop.AddRecorder(QString::fromLatin1(name));
    }
    // Has to come after the recorders are added, because some rows replace one of them with a
    // script that cannot start, or delete one.
    c.setUp(desktop);

    EXPECT_EQ(OpenOn(desktop, kAwkwardAddress), OpenCode::Opened);
    const QString started = QString::fromLatin1(c.started);
    // For the percent_s row the list is --new-window, the address, --private: three arguments,
    // with the address whole in spite of its spaces and quotes.
    EXPECT_EQ(WaitForArguments(desktop, started),
              c.before + QStringList{kAwkwardAddress} + c.after);
    // Starting one browser ends the search, so none of the other candidates may have a record;
    // otherwise the user would get the address in two windows.
    for (const char* name : {"first", "second", "x-www-browser", "sensible-browser"}) {
        if (QString::fromLatin1(name) != started) {
            EXPECT_FALSE(desktop.HasRun(QString::fromLatin1(name))) << name;
        }
    }
    EXPECT_FALSE(desktop.HasRun(QStringLiteral("pwned")));
}

// The rows run from the most specific choice to the least. In the value gone::second the empty
// entry between the colons is passed over just like the missing program before it.
INSTANTIATE_TEST_SUITE_P(
    Order, BrowserFallback,
    testing::Values(
        FallbackCase{"browser_variable_first",
                     [](FakeDesktop& d) {
                         // xdg-open is present and fails, so the fallback starts from a failure
                         // here, where other rows start it from a missing xdg-open.
                         WriteOpener(d, QStringLiteral("exit 3"));
                         d.SetBrowser(QStringLiteral("first:second"));
                     },
                     "first",
                     {},
                     {}},
        FallbackCase{"next_of_the_list_when_one_is_missing",
                     [](FakeDesktop& d) { d.SetBrowser(QStringLiteral("gone::second")); },
                     "second",
                     {},
                     {}},
        FallbackCase{"next_of_the_list_when_one_cannot_start",
                     [](FakeDesktop& d) {
                         // Overwrites the recorder of the same name. The entry is found but cannot
                         // be started, and the search goes on to the next one as if it were
                         // missing.
                         d.AddScript(QStringLiteral("first"), QStringLiteral("exit 0"), false);
                         d.SetBrowser(QStringLiteral("first:second"));
                     },
                     "second",
                     {},
                     {}},
        FallbackCase{"address_in_place_of_percent_s",
                     [](FakeDesktop& d) {
                         // The two blanks after the program name must not produce an empty
                         // argument. The address takes the place of %s and is not added again at
                         // the end, so --private stays last.
                         d.SetBrowser(QStringLiteral("first  --new-window %s --private"));
                     },
                     "first",
                     {QStringLiteral("--new-window")},
                     {QStringLiteral("--private")}},
        FallbackCase{"arguments_then_the_address",
                     [](FakeDesktop& d) { d.SetBrowser(QStringLiteral("second --new-tab")); },
                     "second",
                     {QStringLiteral("--new-tab")},
                     {}},
        FallbackCase{"debian_alternative_without_browser_variable",
                     [](FakeDesktop& d) { WriteOpener(d, QStringLiteral("exit 4")); },
                     "x-www-browser",
                     {},
                     {}},
        FallbackCase{"sensible_browser_last",
                     [](FakeDesktop& d) {
                         // The recorder was installed by the test body and would win if it stayed.
                         // With it gone and $BROWSER naming a missing program, only the last
                         // candidate is left.
                         QFile::remove(d.Path(QStringLiteral("bin/x-www-browser")));
                         d.SetBrowser(QStringLiteral("gone"));
                     },
                     "sensible-browser",
                     {},
                     {}}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

// A program reads a leading '-' as an option, and a NUL would cut the argument short: such an
// address, and an empty one, reaches no program at all.
TEST(Opener, AddressLikeAnOptionEmptyOrWithANulReachesNoProgram) {
    // Both programs are installed and the browser is configured, so nothing but the check of the
    // address itself can keep them from running.
    FakeDesktop desktop;
    desktop.AddRecorder(QStringLiteral("xdg-open"));
    desktop.AddRecorder(QStringLiteral("x-www-browser"));
    desktop.SetBrowser(QStringLiteral("x-www-browser"));

    // QStringLiteral takes its length from the literal's size, so the third address keeps the NUL
    // and the text behind it. Made from a plain char pointer, it would end at the NUL and be an
    // ordinary address.
    const QString addresses[] = {QStringLiteral("--remote-debugging-port=9222"), QString(),
                                 QStringLiteral("https://example.org/\0--evil")};
    for (const QString& address : addresses) {
        // Such an address is not refused by Open's return value, which would show as nullopt here.
        // It is accepted and reported through the callback.
        EXPECT_EQ(OpenOn(desktop, address), OpenCode::FileNotFound) << address.toStdString();
    }
    EXPECT_FALSE(desktop.HasRun(QStringLiteral("xdg-open")));
    EXPECT_FALSE(desktop.HasRun(QStringLiteral("x-www-browser")));
}

// The outcome waits for xdg-open to end, however long it takes, within the time limit; one
// opening at a time meanwhile.
TEST(Opener, OutcomeArrivesWhenTheOpenerEnds) {
    FakeDesktop desktop;
    // A named pipe holds the fake opener back: its read blocks until the test opens the other end.
    // The test thus decides when the opener ends, without depending on sleeps.
    const QString gate = desktop.Path(QStringLiteral("log/gate"));
    ASSERT_EQ(mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    // The record is written before the blocking read, so it proves that the script is running.
    // Exit 4 gives an outcome that cannot be confused with Opened, the code for an opener that
    // reaches the time limit.
    WriteOpener(desktop, QStringLiteral("echo >> \"$FAKE_LOG/started\"\n"
                                        "read line < \"$FAKE_LOG/gate\"\n"
                                        "exit 4"));
    Opener opener;
    opener.SetEnvironment(desktop.Environment());
    // Far longer than the test can take, so the time limit plays no part in the outcome.
    opener.SetTimeLimit(1h);
    std::optional<OpenCode> outcome;
    int outcomes = 0;
    ASSERT_TRUE(opener.Open(kAddress, [&](OpenCode code) {
        outcome = code;
        ++outcomes;
    }));
    // Without this wait the checks below could pass merely because the script had not started yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.HasRun(QStringLiteral("started")); }));
    // Gives an outcome that was queued too early the chance to be delivered, so that the next
    // checks would catch it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opener.IsPending());
    EXPECT_FALSE(outcome.has_value());
    // The second opening is refused by the return value, and its callback must never run. It
    // counts into the same variable, so the final count of one covers that too.
    EXPECT_FALSE(opener.Open(kAddress, [&](OpenCode) { ++outcomes; }));

    // Let it end.
    const int fd = open(QFile::encodeName(gate).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // Nothing is written. Closing the pipe gives the script's read an end of file, and the script
    // goes on to its exit.
    close(fd);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
    EXPECT_EQ(outcome, OpenCode::AssociationIncomplete);
    // Counted as well as stored, because a second report with the same code would not show in the
    // outcome alone.
    EXPECT_EQ(outcomes, 1);
    EXPECT_FALSE(opener.IsPending());
}

// An opener still running at the time limit (a browser in the foreground) has taken the
// address. It goes on running as a child until it ends or the opener object goes; then it is
// stopped and reaped, not waited for.
TEST(Opener, OpenerStillRunningAtTheTimeLimitCountsAsOpened) {
    FakeDesktop desktop;
    desktop.AddSlowOpener();
    // On the heap so that the test can destroy it at a chosen point and look at the process before
    // and after.
    auto opener = std::make_unique<Opener>();
    opener->SetEnvironment(desktop.Environment());
    // Short enough to pass while the slow opener is still running.
    opener->SetTimeLimit(50ms);

    EXPECT_EQ(OpenAndWait(*opener, kAddress), OpenCode::Opened);
    const pid_t slow = desktop.SlowOpenerId();
    ASSERT_NE(slow, 0);
    // Still a child after the outcome was reported: reaching the limit neither ends the process
    // nor detaches it.
    EXPECT_TRUE(IsChildOfThisProcess(slow)) << "the opener was not left to run";

    opener.reset();
    // Stopping the process is not enough. A killed child that nobody has waited for remains a
    // child as a zombie, so this also shows that the destructor reaped it.
    EXPECT_FALSE(IsChildOfThisProcess(slow)) << "left running or as a zombie";
}

// A browser still running at the time limit is the user's window: it outlives the opener.
TEST(Opener, BrowserStillRunningAtTheTimeLimitOutlivesTheOpener) {
    FakeDesktop desktop;
    // The process id is written under another name and then renamed, so browser.pid is complete as
    // soon as it exists. exec lets sleep keep the shell's process id, so the signals below reach
    // the process that is really running. The 30 seconds bound how long it can stay behind if the
    // test stops early.
    desktop.AddScript(
        QStringLiteral("browser"),
        QStringLiteral("echo $$ > \"$FAKE_LOG/browser.part\"\n"
                       "/bin/mv \"$FAKE_LOG/browser.part\" \"$FAKE_LOG/browser.pid\"\n"
                       "exec /bin/sleep 30"));
    // No xdg-open is installed, so the configured browser is what gets the address.
    desktop.SetBrowser(QStringLiteral("browser"));
    auto opener = std::make_unique<Opener>();
    opener->SetEnvironment(desktop.Environment());
    opener->SetTimeLimit(50ms);

    EXPECT_EQ(OpenAndWait(*opener, kAddress), OpenCode::Opened);
    QFile file(desktop.Path(QStringLiteral("log/browser.pid")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return file.exists(); }, 20000));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t browser = static_cast<pid_t>(file.readAll().trimmed().toLongLong());
    // Must hold before the calls of kill below: zero or a negative number would address a whole
    // group of processes, the test's own among them.
    ASSERT_GT(browser, 0);

    opener.reset();
    // Signal 0 delivers nothing and only asks whether the process exists. It still exists as a
    // zombie until it is reaped, which is why the last check of this test also proves the reaping.
    EXPECT_EQ(::kill(browser, 0), 0) << "the browser went with the opener";
    ::kill(browser, SIGKILL);
    // Reaped once it ends, by the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(browser, 0) != 0; }, 20000));
}

TEST(Opener, DestroyedWhilePendingReapsTheOpenerAndSaysNothing) {
    FakeDesktop desktop;
    desktop.AddSlowOpener();
    // Declared outside the inner block, so a callback that came after the Opener's end would still
    // write to a live variable and be noticed.
    bool told = false;
    pid_t slow = 0;
    {
        Opener opener;
        opener.SetEnvironment(desktop.Environment());
        ASSERT_TRUE(opener.Open(kAddress, [&](OpenCode) { told = true; }));
        // A process id other than 0 shows that the opener has really started; the end of the block
        // then destroys the Opener in the middle of an opening.
        slow = desktop.SlowOpenerId();
        ASSERT_NE(slow, 0);
    }
    EXPECT_FALSE(IsChildOfThisProcess(slow));
    // A callback left in the event queue would be delivered here. Destruction has to drop the
    // outcome, not just delay it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}

struct TextCase {
    OpenCode code;
    const char* text;
};

// The last two rows are codes without an error text of their own. They fall back to a text with
// the number: 42 is the value of Opened, and -2 is no named code, which shows that negative
// numbers keep their sign.
TEST(OpenErrorText, HasTheWordsOfEachCode) {
    const TextCase cases[] = {
        {OpenCode::FileNotFound, "The specified file was not found."},
        {OpenCode::PathNotFound, "The specified path was not found."},
        {OpenCode::AccessDenied, "The operating system denied\naccess to the specified file."},
        {OpenCode::BadExecutable,
         "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {OpenCode::AssociationIncomplete, "The filename association is\nincomplete or invalid."},
        {OpenCode::NoAssociation,
         "There is no application associated\nwith the given filename extension."},
        {OpenCode::Opened, "Unknown Error (42) occurred."},
        {static_cast<OpenCode>(-2), "Unknown Error (-2) occurred."},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(OpenErrorText(c.code).toStdString(), c.text)
            << "code " << static_cast<int>(c.code);
    }
    // The message for the user is a fixed heading, a blank line and then the text of the code,
    // with the line break inside that text kept.
    EXPECT_EQ(OpenErrorMessage(OpenCode::NoAssociation).toStdString(),
              "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
              "filename extension.");
}

}  // namespace
}  // namespace projkit::link
