/*
 * Turns a desktop file id into the argument list that starts its program. FindDesktopEntry tries
 * the application directories in order and yields a path, ReadDesktopEntry parses that file into a
 * DesktopEntry, and CommandBeforeAddress splits the entry's Exec value and expands its field
 * codes. The reader unescapes the name and icon but leaves Exec raw, because SplitExec does that
 * step itself and a second pass would eat backslashes. The functions share no state, and failure
 * comes back as an empty result or nullopt.
 */
#include "link/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace weblink {

namespace {

// Applies the escapes every string value of a desktop entry may hold; other backslashes stay for
// the quoting rules of Exec.
QString UnescapeValue(const QString& value) {
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and stays as it is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value[i + 1];
        switch (next.unicode()) {
            case 's':
                result += QLatin1Char(' ');
                break;
            case 'n':
                result += QLatin1Char('\n');
                break;
            case 't':
                result += QLatin1Char('\t');
                break;
            case 'r':
                result += QLatin1Char('\r');
                break;
            case '\\':
                result += QLatin1Char('\\');
                break;
            default:
                // Both characters stay, so a \" in an Exec value still reaches the quote handling
                // of SplitExec.
                result += c;
                result += next;
                break;
        }
        // Skips the character just consumed. Without this, the second backslash of \\n would start
        // a new escape and give a line break instead of a backslash and an n.
        ++i;
    }
    return result;
}

bool IsValidDesktopId(const QString& id) {
    // ".desktop" is 8 characters long, so a longer id has something before the suffix.
    return id.endsWith(QLatin1String(".desktop")) && id.size() > 8 &&
           !id.contains(QLatin1Char('/')) && !id.startsWith(QLatin1Char('.'));
}

// Looks for the id in directory, where each '-' of the id may also stand for a subdirectory.
QString FindIn(const QString& directory, const QString& id) {
    // The undivided name wins over a split one. For a-b-c.desktop the order is a-b-c.desktop,
    // a/b-c.desktop, a/b/c.desktop (from the recursion into a), then a-b/c.desktop.
    const QString direct = directory + QLatin1Char('/') + id;
    if (QFileInfo(direct).isFile()) {
        return direct;
    }
    // The condition ends the loop at -1, when no dash is left, and also for a dash at position 0,
    // which would give a subdirectory without a name.
    for (qsizetype dash = id.indexOf(QLatin1Char('-')); dash > 0;
         dash = id.indexOf(QLatin1Char('-'), dash + 1)) {
        const QString subdirectory = directory + QLatin1Char('/') + id.left(dash);
        if (QFileInfo(subdirectory).isDir()) {
            // The recursion ends because the rest of the id is shorter at every level.
            const QString found = FindIn(subdirectory, id.mid(dash + 1));
            if (!found.isEmpty()) {
                return found;
            }
        }
    }
    return {};
}

// Cut tells the caller to stop at this argument. Kept means go on with the next one, even if this
// one added nothing.
enum class Expansion { Kept, Cut };

// Expands the field codes of one argument into arguments; Cut at a code for files or URLs.
Expansion ExpandArgument(const QString& argument, const DesktopEntry& entry, QStringList& out) {
    // Handled apart from the loop below because it yields two arguments, while the loop builds a
    // single one.
    if (argument == QLatin1String("%i")) {
        if (!entry.icon.isEmpty()) {
            out << QStringLiteral("--icon") << entry.icon;
        }
        return Expansion::Kept;
    }
    QString expanded;
    bool hadCode = false;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument[i];
        if (c != QLatin1Char('%') || i + 1 == argument.size()) {
            expanded += c;
            continue;
        }
        // Moving past the code here keeps it from being read again: %%f becomes the plain text %f
        // and does not cut the command.
        const QChar code = argument[++i];
        switch (code.unicode()) {
            case '%':
                expanded += QLatin1Char('%');
                break;
            case 'f':
            case 'F':
            case 'u':
            case 'U':
                // Returns before anything is added to out, so the text in front of the code goes
                // too: --url=%u leaves no argument at all.
                return Expansion::Cut;
            case 'c':
                // The command is already split at this point, so a name with spaces stays within
                // one argument.
                expanded += entry.name;
                hadCode = true;
                break;
            case 'k':
                expanded += entry.path;
                hadCode = true;
                break;
            default:
                // %i inside a longer argument, the deprecated codes and unknown ones: removed.
                hadCode = true;
                break;
        }
    }
    // An argument that was nothing but removed codes goes with them.
    if (!(hadCode && expanded.isEmpty())) {
        // An argument written as "" in Exec had no code and is kept as an empty argument.
        out << expanded;
    }
    return Expansion::Kept;
}

}  // namespace

std::optional<DesktopEntry> ReadDesktopEntry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    DesktopEntry entry;
    entry.path = path;
    bool inGroup = false;
    bool sawGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            // Only the first [Desktop Entry] group counts; actions come in later groups.
            if (sawGroup && inGroup) {
                break;
            }
            // Any other header turns reading off, so keys of groups placed before the wanted one
            // are skipped.
            inGroup = line == QLatin1String("[Desktop Entry]");
            sawGroup = sawGroup || inGroup;
            continue;
        }
        if (!inGroup) {
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines without an equals sign and lines with no key before it.
        if (equals <= 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        // Splitting at the first equals sign leaves later ones in the value, as in Exec=app
        // --mode=x. A repeated key overwrites the earlier value.
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Exec")) {
            entry.exec = value;
        } else if (key == QLatin1String("Name")) {
            entry.name = UnescapeValue(value);
        } else if (key == QLatin1String("Icon")) {
            entry.icon = UnescapeValue(value);
        }
    }
    // An entry without an Exec key still counts as read; its empty exec later gives an empty
    // command.
    if (!sawGroup) {
        return std::nullopt;
    }
    return entry;
}

QStringList ApplicationDirectories(const OpenEnvironment& environment) {
    const QProcessEnvironment& variables = environment.variables;
    QStringList bases;
    QString dataHome = variables.value(QStringLiteral("XDG_DATA_HOME"));
    // An empty variable is treated like an unset one. If HOME is empty too, dataHome stays empty
    // and the filter below drops it.
    if (dataHome.isEmpty() && !variables.value(QStringLiteral("HOME")).isEmpty()) {
        dataHome = variables.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    }
    bases << dataHome;
    QString dataDirs = variables.value(QStringLiteral("XDG_DATA_DIRS"));
    if (dataDirs.isEmpty()) {
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    }
    bases << dataDirs.split(QLatin1Char(':'));

    QStringList directories;
    for (const QString& base : bases) {
        // Also drops the empty parts of a list: /a::/b gives two directories.
        if (base.startsWith(QLatin1Char('/'))) {
            directories << base + QStringLiteral("/applications");
        }
    }
    return directories;
}

QString FindDesktopEntry(const QString& desktopId, const OpenEnvironment& environment) {
    if (!IsValidDesktopId(desktopId)) {
        return {};
    }
    for (const QString& directory : ApplicationDirectories(environment)) {
        const QString found = FindIn(directory, desktopId);
        if (!found.isEmpty()) {
            return found;
        }
    }
    return {};
}

std::optional<QStringList> SplitExec(const QString& exec) {
    // The escapes go before the quoting rules, so a literal backslash inside quotes takes four in
    // the file: the first pass leaves two, the second one.
    const QString value = UnescapeValue(exec);
    QStringList arguments;
    QString current;
    // Kept apart from current being empty, so that "" still counts as an argument.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A closing quote does not end the argument: a"b c"d becomes the single argument
                // ab cd.
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < value.size() &&
                       QStringLiteral("\"`$\\").contains(value[i + 1])) {
                current += value[++i];
            } else {
                // A backslash before any other character is kept, and that character follows in
                // the next round.
                current += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArgument) {
                arguments << current;
                current.clear();
                inArgument = false;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    // The last argument has no blank after it to push it out.
    if (inArgument) {
        arguments << current;
    }
    return arguments;
}

QStringList CommandBeforeAddress(const DesktopEntry& entry) {
    const std::optional<QStringList> arguments = SplitExec(entry.exec);
    if (!arguments) {
        return {};
    }
    QStringList command;
    for (const QString& argument : *arguments) {
        // Arguments added before the cut stay in command: app --new %U --x gives app and --new.
        if (ExpandArgument(argument, entry, command) == Expansion::Cut) {
            break;
        }
    }
    // Covers an Exec that is empty or starts with a file or URL code, and one whose program is
    // written as "".
    if (command.isEmpty() || command.front().isEmpty()) {
        return {};
    }
    return command;
}

}  // namespace weblink
