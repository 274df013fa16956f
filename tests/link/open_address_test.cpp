// Opening an address against a fake desktop: what reaches xdg-open and the browser, and the
// code each failure is reported with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTest>

#include <functional>
#include <ostream>

#include "fake_desktop.h"
#include "link/open_address.h"

using weblink::OpenAddress;

namespace {

// Spaces, both quotes and shell syntax: a shell anywhere on the way would split it or run it.
const QString kAwkwardAddress =
    QStringLiteral("https://example.org/a b?q=\"x\"&r='y';touch $FAKE_LOG/pwned `id` $(id)");

// The started browser is not waited for, so its record appears a little later.
QStringList WaitForArguments(const FakeDesktop& desktop, const QString& name) {
    // qWaitFor keeps processing events while it polls and returns as soon as the record exists, so
    // the ten seconds are spent in full only when the browser never starts.
    if (!QTest::qWaitFor([&] { return desktop.HasRun(name); }, 10000)) {
        // A marker instead of an empty list: an empty list would read as a browser that ran
        // without arguments, while this shows up plainly in the failed comparison.
        return {QStringLiteral("<never ran>")};
    }
    return desktop.ArgumentsOf(name);
}

// The awkward address has to arrive as a single list element, with its spaces, quotes and `$`
// unchanged. The opener's record is read straight after the call, without WaitForArguments, so the
// test also relies on the opener having finished by the time OpenAddress returns.
TEST(OpenAddress, OpenerGetsTheAddressAsItsOneArgument) {
    FakeDesktop desktop;
    desktop.AddRecorder(QStringLiteral("xdg-open"), 0);
    // The browser is fully set up here, with setting, entry and program. A missing browser record
    // then means that the opener's success was enough, not that no browser could be found.
    desktop.AddBrowserSetting(QStringLiteral("browser.desktop"));
    desktop.AddEntry(QStringLiteral("browser.desktop"), QStringLiteral("browser %u"));
    desktop.AddRecorder(QStringLiteral("browser"));

    EXPECT_TRUE(weblink::Succeeded(OpenAddress(kAwkwardAddress, desktop.Environment())));
    EXPECT_EQ(desktop.ArgumentsOf(QStringLiteral("xdg-open")), QStringList{kAwkwardAddress});
    EXPECT_FALSE(desktop.HasRun(QStringLiteral("browser")));
    // The trace that the `touch` inside kAwkwardAddress would leave if a shell evaluated the
    // address.
    EXPECT_FALSE(desktop.HasRun(QStringLiteral("pwned")));
}

// One way for opening to fail: setUp arranges the fake desktop before the call, and expected is
// the code OpenAddress must then return.
struct FailureCase {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within its table.
    const char* name;
    std::function<void(FakeDesktop&)> setUp;
    int expected;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// FailureCase. Without it a failing case would be printed as raw bytes, because the struct has no
// other printer.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Empty on purpose: it only ties the parameter type to TEST_P. Each case builds its own
// FakeDesktop in the test body, so nothing carries over from one case to the next.
class OpenerFailure : public testing::TestWithParam<FailureCase> {};

// No browser is known in these cases, so the opener's failure is what the user is told.
TEST_P(OpenerFailure, IsReportedWithItsCode) {
    FakeDesktop desktop;
    GetParam().setUp(desktop);
    EXPECT_EQ(OpenAddress(QStringLiteral("https://example.org/"), desktop.Environment()),
              GetParam().expected);
}

// Installs a fake xdg-open with the given shell body. With executable set to false the file exists
// but may not be run, which must be told apart from no opener at all: kAccessDenied against
// kNoAssociation.
void Opener(FakeDesktop& desktop, const QString& body, bool executable = true) {
    desktop.AddScript(QStringLiteral("xdg-open"), body, executable);
}

// The cases fall into two groups. Without a usable browser command the opener's own result
// decides: exit 1 and 2 give kFileNotFound, 3 gives kNoAssociation, and 4 or death by a signal
// gives kAssociationIncomplete. Once a browser command is found but cannot be started, the code of
// that failed start replaces the opener's.
INSTANTIATE_TEST_SUITE_P(
    Codes, OpenerFailure,
    testing::Values(
        FailureCase{"no_opener_installed", [](FakeDesktop&) {}, weblink::kNoAssociation},
        FailureCase{"opener_not_executable",
                    [](FakeDesktop& d) { Opener(d, QStringLiteral("exit 0"), false); },
                    weblink::kAccessDenied},
        FailureCase{"opener_not_a_program",
                    [](FakeDesktop& d) {
                        // Written by hand because the content must not be a script. ASSERT_TRUE
                        // returns from the enclosing function, so this lambda has to return void.
                        QFile file(d.Path(QStringLiteral("bin/xdg-open")));
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        // The literal is split because a hex escape takes every hex digit that
                        // follows: in "\x7fELF" the E would be read as part of the escape. The
                        // result has the ELF magic but no valid header, so the system refuses to
                        // execute it.
                        file.write(
                            "\x7f"
                            "ELF garbage");
                        // Without the execute bit this would be the kAccessDenied case instead.
                        // The file is closed when the lambda returns, before OpenAddress runs,
                        // which matters because Linux refuses to execute a file that is still open
                        // for writing.
                        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
                    },
                    weblink::kBadExecutable},
        FailureCase{"opener_refuses_its_argument",
                    [](FakeDesktop& d) { Opener(d, QStringLiteral("exit 1")); },
                    weblink::kFileNotFound},
        FailureCase{"opener_finds_no_such_file",
                    [](FakeDesktop& d) { Opener(d, QStringLiteral("exit 2")); },
                    weblink::kFileNotFound},
        FailureCase{"opener_has_no_tool_for_it",
                    [](FakeDesktop& d) { Opener(d, QStringLiteral("exit 3")); },
                    weblink::kNoAssociation},
        FailureCase{"opener_action_failed",
                    [](FakeDesktop& d) { Opener(d, QStringLiteral("exit 4")); },
                    weblink::kAssociationIncomplete},
        FailureCase{"opener_killed",
                    [](FakeDesktop& d) { Opener(d, QStringLiteral("kill -9 $$")); },
                    weblink::kAssociationIncomplete},
        // The browser query answers, but with an entry that does not exist.
        FailureCase{"browser_entry_missing",
                    [](FakeDesktop& d) {
                        // Exit 3 alone already means kNoAssociation. The entry that cannot be
                        // found adds no command to try, so that code stands.
                        Opener(d, QStringLiteral("exit 3"));
                        d.AddBrowserSetting(QStringLiteral("gone.desktop"));
                    },
                    weblink::kNoAssociation},
        FailureCase{"browser_program_missing",
                    [](FakeDesktop& d) {
                        // The opener's exit 3 would be reported as kNoAssociation, so the expected
                        // kFileNotFound can only come from the attempt to start the browser.
                        Opener(d, QStringLiteral("exit 3"));
                        d.AddBrowserSetting(QStringLiteral("browser.desktop"));
                        d.AddEntry(QStringLiteral("browser.desktop"),
                                   QStringLiteral("no-such-browser %u"));
                    },
                    weblink::kFileNotFound},
        FailureCase{"no_opener_and_browser_program_missing",
                    [](FakeDesktop& d) {
                        // No opener is installed here, which alone would give kNoAssociation. The
                        // different code shows that the browser is tried after an opener that
                        // could not start, not only after one that ran and failed.
                        d.AddBrowserSetting(QStringLiteral("browser.desktop"));
                        d.AddEntry(QStringLiteral("browser.desktop"),
                                   QStringLiteral("no-such-browser %u"));
                    },
                    weblink::kFileNotFound},
        FailureCase{"browser_not_executable",
                    [](FakeDesktop& d) {
                        Opener(d, QStringLiteral("exit 3"));
                        d.AddBrowserSetting(QStringLiteral("browser.desktop"));
                        d.AddEntry(QStringLiteral("browser.desktop"), QStringLiteral("browser %u"));
                        d.AddScript(QStringLiteral("browser"), QStringLiteral("exit 0"), false);
                    },
                    weblink::kAccessDenied},
        FailureCase{"browser_path_through_a_file",
                    [](FakeDesktop& d) {
                        Opener(d, QStringLiteral("exit 3"));
                        d.AddBrowserSetting(QStringLiteral("browser.desktop"));
                        // This has to exist as a regular file. The command then asks for something
                        // below bin/browser, and the path breaks at a component that is not a
                        // directory; were the file absent, it would be a plain missing file
                        // instead.
                        d.AddScript(QStringLiteral("browser"), QStringLiteral("exit 0"));
                        d.AddEntry(QStringLiteral("browser.desktop"),
                                   d.Path(QStringLiteral("bin/browser/inside %u")));
                    },
                    weblink::kPathNotFound}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The fallback succeeds as a whole: the opener's exit 3 is dropped and the result is kOpened,
// because the browser could be started.
TEST(OpenAddress, BrowserGetsTheAddressAfterTheCutCommandWhenTheOpenerFails) {
    FakeDesktop desktop;
    desktop.AddScript(QStringLiteral("xdg-open"), QStringLiteral("exit 3"));
    desktop.AddBrowserSetting(QStringLiteral("browser.desktop"));
    // The command is cut at the argument holding the placeholder, and the address is appended as
    // one argument of its own. Here `browser --new-window "%u" --after` becomes browser with
    // --new-window and the address; --after is lost along with everything else behind the
    // placeholder.
    desktop.AddEntry(QStringLiteral("browser.desktop"),
                     QStringLiteral("browser --new-window \"%u\" --after"));
    desktop.AddRecorder(QStringLiteral("browser"));

    EXPECT_EQ(OpenAddress(kAwkwardAddress, desktop.Environment()), weblink::kOpened);
    EXPECT_EQ(WaitForArguments(desktop, QStringLiteral("browser")),
              (QStringList{QStringLiteral("--new-window"), kAwkwardAddress}));
    EXPECT_FALSE(desktop.HasRun(QStringLiteral("pwned")));
}

// A browser reads a leading '-' as an option, so such an address never reaches it (an empty
// one neither); the opener's code stands.
TEST(OpenAddress, AddressLikeAnOptionIsNotGivenToTheBrowser) {
    // The browser is installed and would start, so handing it the address would turn the result
    // into kOpened. The opener's kFileNotFound from exit 1 therefore proves that it was not
    // started, with no need to wait for a record.
    FakeDesktop desktop;
    desktop.AddScript(QStringLiteral("xdg-open"), QStringLiteral("exit 1"));
    desktop.AddBrowserSetting(QStringLiteral("browser.desktop"));
    desktop.AddEntry(QStringLiteral("browser.desktop"), QStringLiteral("browser %u"));
    desktop.AddRecorder(QStringLiteral("browser"));

    for (const QString& address : {QStringLiteral("--remote-debugging-port=9222"), QString()}) {
        EXPECT_EQ(OpenAddress(address, desktop.Environment()), weblink::kFileNotFound)
            << address.toStdString();
    }
}

// An opener that keeps running (a browser in the foreground) has taken the address; the label
// stops waiting rather than freeze.
TEST(OpenAddress, OpenerStillRunningAfterTheWaitCountsAsOpened) {
    FakeDesktop desktop;
    const QString gate = desktop.Path(QStringLiteral("log/gate"));
    // A FIFO blocks whoever opens it for reading until a writer appears. The opener thus hangs for
    // exactly as long as the test wants, without a sleep whose length would have to be guessed.
    ASSERT_EQ(mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    desktop.AddScript(QStringLiteral("xdg-open"), QStringLiteral("read line < \"$FAKE_LOG/gate\""));
    weblink::OpenEnvironment environment = desktop.Environment();
    // Only has to run out while the opener is blocked, so a short wait keeps the test quick.
    environment.waitMilliseconds = 50;

    EXPECT_EQ(OpenAddress(QStringLiteral("https://example.org/"), environment), weblink::kOpened);

    // Let it end.
    const int fd = open(QFile::encodeName(gate).constData(), O_WRONLY);
    // Opening for writing blocks until a reader has the FIFO open, so getting here also shows that
    // the opener was left running after the wait and not killed.
    ASSERT_GE(fd, 0);
    // Closing without writing gives the script's `read` an end of file, and the script ends.
    close(fd);
}

// Unlike FailureCase, setUp also receives the environment, so that a case can remove a variable or
// change the wait before the lookup.
struct LookupCase {
    const char* name;
    std::function<void(FakeDesktop&, weblink::OpenEnvironment&)> setUp;
    // The program and its arguments up to the placeholder, without the address. Empty means that
    // no browser was found.
    QStringList expected;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class BrowserLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(BrowserLookup, FindsTheBrowserCommand) {
    FakeDesktop desktop;
    // Taken before setUp so that the case can change it. Programs and entries added afterwards
    // still count, because the lookup reads them from disk when it runs.
    weblink::OpenEnvironment environment = desktop.Environment();
    GetParam().setUp(desktop, environment);
    EXPECT_EQ(weblink::DefaultBrowserCommand(environment), GetParam().expected);
}

// Installs an xdg-mime that knows a single type. Asked for text/html when set up for
// x-scheme-handler/http, the test in brackets fails, so it prints nothing and exits with 1, as if
// that type had no handler.
void XdgMime(FakeDesktop& desktop, const QString& type, const QString& id) {
    desktop.AddScript(
        QStringLiteral("xdg-mime"),
        QStringLiteral("[ \"$1 $2 $3\" = 'query default %1' ] && echo '%2'").arg(type, id));
}

using Where = FakeDesktop::Where;

// Together the cases fix the order of the sources: the browser setting, then the handler for http,
// then the one for text/html. A source that is absent, fails, hangs or leads to an unusable entry
// passes the search on to the next.
INSTANTIATE_TEST_SUITE_P(
    Sources, BrowserLookup,
    testing::Values(
        LookupCase{"browser_setting",
                   [](FakeDesktop& d, weblink::OpenEnvironment&) {
                       d.AddBrowserSetting(QStringLiteral("web.desktop"));
                       d.AddEntry(QStringLiteral("web.desktop"), QStringLiteral("web %U"));
                   },
                   {QStringLiteral("web")}},
        LookupCase{"http_handler_without_xdg_settings",
                   [](FakeDesktop& d, weblink::OpenEnvironment&) {
                       XdgMime(d, QStringLiteral("x-scheme-handler/http"),
                               QStringLiteral("web.desktop"));
                       d.AddEntry(QStringLiteral("web.desktop"), QStringLiteral("web %u"));
                   },
                   {QStringLiteral("web")}},
        LookupCase{"html_handler_when_http_has_none",
                   [](FakeDesktop& d, weblink::OpenEnvironment&) {
                       // Both earlier sources fail in their own way: xdg-settings exits with an
                       // error, and xdg-mime has no answer for http.
                       d.AddScript(QStringLiteral("xdg-settings"), QStringLiteral("exit 2"));
                       XdgMime(d, QStringLiteral("text/html"), QStringLiteral("web.desktop"));
                       d.AddEntry(QStringLiteral("web.desktop"), QStringLiteral("web %u"));
                   },
                   {QStringLiteral("web")}},
        LookupCase{"first_of_a_list",
                   [](FakeDesktop& d, weblink::OpenEnvironment&) {
                       // Only web.desktop has an entry, so taking the other id, or the whole
                       // string as one id, would find nothing.
                       d.AddBrowserSetting(QStringLiteral("web.desktop;other.desktop"));
                       d.AddEntry(QStringLiteral("web.desktop"), QStringLiteral("web %u"));
                   },
                   {QStringLiteral("web")}},
        LookupCase{"user_entry_hides_system_entry",
                   [](FakeDesktop& d, weblink::OpenEnvironment&) {
                       d.AddBrowserSetting(QStringLiteral("web.desktop"));
                       // Both entries share one id and differ in their command, so the result
                       // tells which directory was searched first.
                       d.AddEntry(QStringLiteral("web.desktop"), QStringLiteral("mine %u"));
                       d.AddEntry(QStringLiteral("web.desktop"), QStringLiteral("theirs %u"),
                                  Where::System);
                   },
                   {QStringLiteral("mine")}},
        LookupCase{"system_entry",
                   [](FakeDesktop& d, weblink::OpenEnvironment&) {
                       d.AddBrowserSetting(QStringLiteral("web.desktop"));
                       d.AddEntry(QStringLiteral("web.desktop"), QStringLiteral("theirs %u"),
                                  Where::System);
                   },
                   {QStringLiteral("theirs")}},
        LookupCase{"vendor_subdirectory",
                   [](FakeDesktop& d, weblink::OpenEnvironment&) {
                       // A dash in an id may stand for a subdirectory: vendor-web.desktop is found
                       // as vendor/web.desktop below the applications directory.
                       d.AddBrowserSetting(QStringLiteral("vendor-web.desktop"));
                       d.AddEntry(QStringLiteral("vendor/web.desktop"), QStringLiteral("web %u"),
                                  Where::System);
                   },
                   {QStringLiteral("web")}},
        LookupCase{"home_data_without_xdg_data_home",
                   [](FakeDesktop& d, weblink::OpenEnvironment& e) {
                       // With the variable gone, the lookup has to fall back to .local/share under
                       // the home directory, which is where the entry below is placed.
                       e.variables.remove(QStringLiteral("XDG_DATA_HOME"));
                       d.AddBrowserSetting(QStringLiteral("web.desktop"));
                       d.AddEntry(
                           QStringLiteral("../../home/.local/share/applications/web.desktop"),
                           QStringLiteral("web %u"));
                   },
                   {QStringLiteral("web")}},
        LookupCase{"next_query_after_an_entry_without_command",
                   [](FakeDesktop& d, weblink::OpenEnvironment&) {
                       d.AddBrowserSetting(QStringLiteral("broken.desktop"));
                       // The quote is never closed, so no command can be taken from this entry.
                       // The lookup must go on to the http handler instead of giving up.
                       d.AddEntry(QStringLiteral("broken.desktop"), QStringLiteral("\"web %u"));
                       XdgMime(d, QStringLiteral("x-scheme-handler/http"),
                               QStringLiteral("web.desktop"));
                       d.AddEntry(QStringLiteral("web.desktop"), QStringLiteral("web %u"));
                   },
                   {QStringLiteral("web")}},
        LookupCase{"query_that_hangs_is_stopped",
                   [](FakeDesktop& d, weblink::OpenEnvironment& e) {
                       const QString gate = d.Path(QStringLiteral("log/gate"));
                       // Must exist before the script runs: with no FIFO the redirection would
                       // fail at once, and the script would exit instead of hanging. Nothing ever
                       // opens it for writing, so the query cannot end by itself.
                       mkfifo(QFile::encodeName(gate).constData(), 0600);
                       d.AddScript(QStringLiteral("xdg-settings"),
                                   QStringLiteral("read line < \"$FAKE_LOG/gate\""));
                       // Long enough for the next query to answer on a busy machine.
                       e.waitMilliseconds = 2000;
                       XdgMime(d, QStringLiteral("x-scheme-handler/http"),
                               QStringLiteral("web.desktop"));
                       d.AddEntry(QStringLiteral("web.desktop"), QStringLiteral("web %u"));
                   },
                   {QStringLiteral("web")}},
        LookupCase{"id_that_climbs_out",
                   [](FakeDesktop& d, weblink::OpenEnvironment&) {
                       d.AddBrowserSetting(QStringLiteral("../system/applications/web.desktop"));
                       d.AddEntry(QStringLiteral("web.desktop"), QStringLiteral("web %u"),
                                  Where::System);
                   },
                   {}},
        LookupCase{"nothing_known", [](FakeDesktop&, weblink::OpenEnvironment&) {}, {}}),
    [](const testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// The text is compared in full, so line breaks and the trailing space of code 26 count.
struct TextCase {
    int code;
    const char* text;
};

TEST(OpenErrorText, HasTheWordsOfEachCode) {
    // Codes without words of their own fall back to a text with the number in it. The last three
    // rows cover a gap inside the range (1), the first value above it (33) and a negative one.
    const TextCase cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30,
         "The DDE transaction could not\nbe completed because other DDE transactions\nwere being "
         "processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {1, "Unknown Error (1) occurred."},
        {33, "Unknown Error (33) occurred."},
        {-2, "Unknown Error (-2) occurred."},
    };
    for (const TextCase& c : cases) {
        // As std::string the comparison is by content and a mismatch prints readably. The code is
        // added because the loop carries on after a failure.
        EXPECT_EQ(weblink::OpenErrorText(c.code).toStdString(), c.text) << "code " << c.code;
    }
    // The message is a fixed heading, a blank line and the unchanged text of the code, including
    // its trailing space.
    EXPECT_EQ(weblink::OpenErrorMessage(26).toStdString(),
              "Unable to open hyperlink:\n\nA sharing violation occurred. ");
}

}  // namespace
