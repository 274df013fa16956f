#include "link/open_address.h"

#include <cerrno>
#include <optional>

#include "link/desktop_entry.h"

namespace weblink {

namespace {

// The browser queries in the order they are asked. xdg-settings knows the user's choice of web
// browser; the http handler and the HTML handler are the choices xdg-mime keeps.
struct BrowserQuery {
    const char* program;
    QStringList arguments;
};

const BrowserQuery kBrowserQueries[] = {
    {"xdg-settings", {QStringLiteral("get"), QStringLiteral("default-web-browser")}},
    {"xdg-mime",
     {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/http")}},
    {"xdg-mime", {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")}},
};

// The desktop file id a query prints (the first one, when it prints a list), or empty.
QString QueryDesktopId(const BrowserQuery& query, const OpenEnvironment& environment) {
    const QString program = FindProgram(QString::fromLatin1(query.program), environment);
    if (program.isEmpty()) {
        return {};
    }
    const RunResult run = RunProgram(program, query.arguments, environment, true);
    if (run.state != RunResult::State::Exited || run.exitStatus != 0) {
        return {};
    }
    QString id = QString::fromLocal8Bit(run.output);
    for (qsizetype i = 0; i < id.size(); ++i) {
        if (id[i] == QLatin1Char(';') || id[i] == QLatin1Char('\n')) {
            id.truncate(i);
            break;
        }
    }
    return id.trimmed();
}

}  // namespace

int CodeFromStartError(int error) {
    switch (error) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return kPathNotFound;
        case EACCES:
        case EPERM:
            return kAccessDenied;
        case ENOMEM:
        case E2BIG:
            return kNotEnoughMemory;
        case EAGAIN:
        case EMFILE:
        case ENFILE:
            return kOutOfResources;
        case ENOEXEC:
        case ELIBBAD:
            return kBadExecutable;
        case ETXTBSY:
            return kSharingViolation;
        default:
            // Shown as an unknown error with the errno, negative so that it never reads as a
            // code of the table.
            return -error;
    }
}

int CodeFromOpener(const RunResult& run) {
    switch (run.state) {
        case RunResult::State::NotStarted:
            return CodeFromStartError(run.startError);
        case RunResult::State::StillRunning:
            // Still busy opening it (a browser in the foreground): the address was taken.
            return kOpened;
        case RunResult::State::Signalled:
            return kAssociationIncomplete;
        case RunResult::State::Exited:
            break;
    }
    switch (run.exitStatus) {
        case 0:
            return kOpened;
        case 1:  // it did not take the address as an argument (empty, or like an option)
        case 2:  // a file named by the address does not exist
            return kFileNotFound;
        case 3:  // no tool found to open it: nothing handles such addresses
            return kNoAssociation;
        default:  // 4 and anything else: a handler was found but failed
            return kAssociationIncomplete;
    }
}

QStringList DefaultBrowserCommand(const OpenEnvironment& environment) {
    for (const BrowserQuery& query : kBrowserQueries) {
        const QString path = FindDesktopEntry(QueryDesktopId(query, environment), environment);
        if (path.isEmpty()) {
            continue;
        }
        const std::optional<DesktopEntry> entry = ReadDesktopEntry(path);
        if (!entry) {
            continue;
        }
        QStringList command = CommandBeforeAddress(*entry);
        if (!command.isEmpty()) {
            return command;
        }
    }
    return {};
}

int OpenAddress(const QString& address, const OpenEnvironment& environment) {
    // A NUL would silently cut the argument short.
    if (address.contains(QChar(0))) {
        return kFileNotFound;
    }
    // Without the desktop's opener no way to open addresses is known, unless a browser is.
    const QString opener = FindProgram(QStringLiteral("xdg-open"), environment);
    const int opened = opener.isEmpty()
                           ? kNoAssociation
                           : CodeFromOpener(RunProgram(opener, {address}, environment, false));
    if (Succeeded(opened) || address.isEmpty() || address.startsWith(QLatin1Char('-'))) {
        return opened;
    }
    QStringList command = DefaultBrowserCommand(environment);
    if (command.isEmpty()) {
        return opened;
    }
    const QString browser = FindProgram(command.takeFirst(), environment);
    if (browser.isEmpty()) {
        return kFileNotFound;
    }
    command << address;
    const int error = StartDetached(browser, command, environment);
    return error == 0 ? kOpened : CodeFromStartError(error);
}

QString OpenErrorText(int code) {
    switch (code) {
        case kOutOfResources:
            return QStringLiteral("The operating system is out\nof memory or resources.");
        case kFileNotFound:
            return QStringLiteral("The specified file was not found.");
        case kPathNotFound:
            return QStringLiteral("The specified path was not found.");
        case kAccessDenied:
            return QStringLiteral("The operating system denied\naccess to the specified file.");
        case kNotEnoughMemory:
            return QStringLiteral("There was not enough memory to complete the operation.");
        case kBadExecutable:
            return QStringLiteral(
                "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
        case kSharingViolation:
            return QStringLiteral("A sharing violation occurred. ");
        case kAssociationIncomplete:
            return QStringLiteral("The filename association is\nincomplete or invalid.");
        case kDdeTimeout:
            return QStringLiteral(
                "The DDE transaction could not\nbe completed because the request timed out.");
        case kDdeFailed:
            return QStringLiteral("The DDE transaction failed.");
        case kDdeBusy:
            return QStringLiteral(
                "The DDE transaction could not\nbe completed because other DDE "
                "transactions\nwere being processed.");
        case kNoAssociation:
            return QStringLiteral(
                "There is no application associated\nwith the given filename extension.");
        case kLibraryNotFound:
            return QStringLiteral("The specified dynamic-link library was not found.");
        default:
            return QStringLiteral("Unknown Error (%1) occurred.").arg(code);
    }
}

QString OpenErrorMessage(int code) {
    return QStringLiteral("Unable to open hyperlink:\n\n") + OpenErrorText(code);
}

}  // namespace weblink
