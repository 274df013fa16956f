// Finding the user's web browser through its desktop entry: the entry's file from its desktop
// file id in the XDG data directories, and the start of its Exec command, to which the link
// label appends the address as one more argument.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "link/program_start.h"

namespace weblink {

// The parts of a desktop entry that starting its program needs.
struct DesktopEntry {
    QString path;  // the entry's file, for the %k field code
    QString name;  // Name, for %c
    QString icon;  // Icon, for %i
    QString exec;  // Exec as written in the file
};

// Reads the [Desktop Entry] group of a desktop entry file; nullopt when the file cannot be read
// or has no such group.
std::optional<DesktopEntry> ReadDesktopEntry(const QString& path);

// The directories that hold desktop entries, most important first: $XDG_DATA_HOME (by default
// $HOME/.local/share), then each of $XDG_DATA_DIRS (by default /usr/local/share:/usr/share),
// each followed by /applications. Relative directories are ignored.
QStringList ApplicationDirectories(const OpenEnvironment& environment);

// The file of the entry with this desktop file id ("vendor-app.desktop" is also looked for as
// vendor/app.desktop), from the first directory that has one; empty when none has. An id that
// is not a plain file name ending in ".desktop" is never looked up.
QString FindDesktopEntry(const QString& desktopId, const OpenEnvironment& environment);

// Splits an Exec value into its arguments: the value's escapes (\s \n \t \r \\) first, then the
// quoting rules (arguments separated by blanks; inside double quotes a backslash takes the
// following ", `, $ or \ literally). Field codes are left in place. nullopt when a quote is not
// closed.
std::optional<QStringList> SplitExec(const QString& exec);

// The entry's command up to its first field code for files or URLs (%f, %F, %u, %U, quoted or
// not), which is dropped together with everything after it. In the arguments kept, %% becomes %,
// %c the entry's name, %k its file, a lone %i the arguments --icon and the icon (or nothing
// without an icon), and any other field code is removed. Empty when the Exec value cannot be
// split or names no program.
QStringList CommandBeforeAddress(const DesktopEntry& entry);

}  // namespace weblink
