// Opening a web address in the user's browser, and the words that say why it failed.
//
// The result is one integer code for every way of opening: above 32 means the address was
// handed to a program that opens it; 32 and below is a failure, whose text OpenErrorText gives.
// First the desktop's opener, xdg-open, gets the address as its one argument and is waited for.
// If it fails, the default web browser is looked up (xdg-settings, then xdg-mime for http and
// for HTML pages), its desktop entry's Exec command is cut before its first file or URL field
// code, and the browser is started with the address as one more argument. Every program is
// started from an argument vector, never through a shell.
#pragma once

#include <QString>

#include "link/program_start.h"

namespace weblink {

// The code returned when a program took the address.
inline constexpr int kOpened = 42;

// Failure codes with a text of their own.
enum OpenFailure : int {
    kOutOfResources = 0,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kAccessDenied = 5,
    kNotEnoughMemory = 8,
    kBadExecutable = 11,
    kSharingViolation = 26,
    kAssociationIncomplete = 27,
    kDdeTimeout = 28,
    kDdeFailed = 29,
    kDdeBusy = 30,
    kNoAssociation = 31,
    kLibraryNotFound = 32,
};

// Whether a code reports success (signed: a negative code is a failure).
constexpr bool Succeeded(int code) {
    return code > 32;
}

// Opens address: xdg-open first, then the default browser (see above). When no browser is known,
// xdg-open's code stands, or kNoAssociation when there is no xdg-open either. An address that is
// empty or begins with '-' is never handed to the browser, which would read the latter as an
// option; xdg-open's code stands then too.
int OpenAddress(const QString& address, const OpenEnvironment& environment);

// The code for the errno of a program that could not be started.
int CodeFromStartError(int error);

// The code for how xdg-open ended (exit status 0 success, 1 bad command line, 2 no such file,
// 3 no tool to open it with, 4 the opening failed).
int CodeFromOpener(const RunResult& run);

// The browser's command without the address, or empty when no browser is known.
QStringList DefaultBrowserCommand(const OpenEnvironment& environment);

// The text for a failure code; "Unknown Error (<code>) occurred." for a code without one.
QString OpenErrorText(int code);

// The whole message of a failed open: "Unable to open hyperlink:", an empty line, the text.
QString OpenErrorMessage(int code);

}  // namespace weblink
