/*
 * Builds the usage and help texts as strings. HelpText joins fixed paragraphs, which carry their
 * own line ends, with parts made at run time: the option list from OptionTable, the CSV column
 * names from the batch library and the spheroid list. A new option or column name in those tables
 * therefore shows up in the help without a change here. The CSV paragraph goes through Wrapped,
 * because the length of the names put into it is not fixed.
 */
#include "cli/help.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/header.h"
#include "batch/options.h"
#include "cli/options.h"
#include "engine/projection.h"

namespace projkit::cli {

namespace {

// The help's words wrapped at the width of its other paragraphs, with a line end after each line.
std::string Wrapped(const std::string& words) {
    // The width counts the characters of a line without its line end. words is split at single
    // blanks, so it should hold no line ends of its own: they would be copied but not counted as
    // the start of a new line.
    constexpr std::size_t kWidth = 86;
    std::string text;
    std::size_t lineStart = 0;
    std::size_t start = 0;
    while (start < words.size()) {
        std::size_t end = words.find(' ', start);
        if (end == std::string::npos) {
            end = words.size();
        }
        // A word moves to a new line when it and the blank before it no longer fit: after 80
        // characters a word of 5 still fits (80 + 1 + 5 = 86), one of 6 does not. The first test
        // is false on an empty line, so a word longer than the width stands alone and overflows
        // instead of leaving an empty line before it.
        if (text.size() > lineStart && text.size() - lineStart + 1 + (end - start) > kWidth) {
            text += '\n';
            lineStart = text.size();
        } else if (text.size() > lineStart) {
            text += ' ';
        }
        text.append(words, start, end - start);
        // After the last word, end is words.size(), so start passes the size and the loop ends.
        start = end + 1;
    }
    return text + "\n";
}

// The header names the point's fields are found by, from the batch library's one table:
// "latitude (lat or latitude), longitude (lon, lng, long or longitude); with -i ...".
std::string ColumnNamesText() {
    // Labels and names run in parallel: names[i] belongs to labels[i]. Each field needs at least
    // one name, since the opening bracket is written together with the first.
    const auto fields = [](const batch::Options& options) {
        const std::vector<std::string_view> labels = batch::FieldLabels(options);
        const std::vector<std::vector<std::string_view>> names = batch::ColumnNamesFor(options);
        std::string text;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            text += i == 0 ? "" : ", ";
            text += labels[i];
            for (std::size_t k = 0; k < names[i].size(); ++k) {
                // The first name is tested for before the last, so a single name gets the bracket
                // and no "or"; names a, b and c give " (a, b or c)".
                text += k == 0 ? " (" : k + 1 == names[i].size() ? " or " : ", ";
                text += names[i][k];
            }
            text += ')';
        }
        return text;
    };
    // The default options serve as the forward case. The MGRS case is copied from inverse after
    // its direction is set, so it asks for the inverse's fields too.
    batch::Options forward;
    batch::Options inverse;
    inverse.direction = batch::Direction::kInverse;
    batch::Options mgrs = inverse;
    mgrs.mgrs = true;
    return fields(forward) + "; with -i and no -z: " + fields(inverse) +
           "; with --mgrs -i: " + fields(mgrs);
}

// The header names of a column that holds the pair: "coordinates, coords, ... or the_geom".
std::string PairNamesText() {
    const std::vector<std::string_view> names = batch::PairColumnNames();
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The first name is tested for first here as well, so one name alone gets no separator.
        text += i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

// The options of the table under their headings, each with its help beside it.
std::string OptionsText() {
    std::string text;
    const char* section = nullptr;
    for (const OptionSpec& spec : OptionTable()) {
        // A heading is written when the section differs from the row before, compared by text and
        // not by pointer. The options of a section must therefore stand together in the table, or
        // its heading would appear twice. An empty section name gives a blank line only.
        if (section == nullptr || std::string_view(section) != spec.section) {
            section = spec.section;
            text += "\n";
            if (*section != '\0') {
                text += section;
                text += "\n";
            }
        }
        std::string left = "  ";
        // Four blanks take the place of "-x, ", so the long names line up whether or not an option
        // has a short one.
        left += spec.shortName != 0 ? std::string("-") + spec.shortName + ", " : "    ";
        left += "--";
        left += spec.longName;
        if (spec.valueName != nullptr) {
            left += " ";
            left += spec.valueName;
        }
        // Two blanks at least between an option and its text (the manual page is made from
        // this text and tells them apart so); a longer option has its text on the next line.
        constexpr std::size_t kHelpColumn = 23;
        // Eight characters come before the long name, so a name with its value may take 13: 8 + 13
        // + 2 = 23 still fits, while one character more sends the help to the next line.
        if (left.size() + 2 > kHelpColumn) {
            left += "\n";
            left += std::string(kHelpColumn, ' ');
        } else {
            left.resize(kHelpColumn, ' ');
        }
        text += left;
        // A line end inside an option's help is followed by the column's indent, so its further
        // lines stay aligned with the first.
        for (const char c : std::string_view(spec.help)) {
            text += c;
            if (c == '\n') {
                text += std::string(kHelpColumn, ' ');
            }
        }
        text += "\n";
    }
    return text;
}

}  // namespace

std::string UsageText() {
    return "Usage: projkit-cli [options] [A B]\n"
           "Try 'projkit-cli --help' for more information.\n";
}

std::string HelpText() {
    std::string text =
        "Usage: projkit-cli [options] [A B]\n"
        "\n"
        "Converts latitude/longitude to UTM and back, or finds the UTM zone of a place,\n"
        "with the exact transverse Mercator series (nanometres) in double precision, or\n"
        "given --legacy with the same engine and numbers as the projkit window, written as\n"
        "the window writes them. Fields are read whole, as the window reads its own\n"
        "(a text such as 34x or -75,,0 is a line error here).\n"
        "With two values (A B; with -i and no -z: ZONE X Y) it converts that one point;\n"
        "otherwise it reads standard input, one point a line, and writes one line for each\n"
        "input line.\n";
    // The option list begins with its own line end, which makes the blank line after the
    // introduction.
    text += OptionsText();
    text +=
        "\n"
        "Input: latitude then longitude (forward, --find-zone), or X then Y in metres (inverse).\n"
        "Fields are separated by blanks or tabs; in decimal mode a comma also separates, so a\n"
        "two-column CSV works; in deg,min,sec mode the commas belong to the angle\n"
        "(\"34,12,33.55\" or \"34, 12, 33.55\"). With --angles any a line holds the pair in any\n"
        "form (\"40.446, -79.982\", \"40°26'46\"N 79°58'56\"W\", \"POINT (-79.982 40.446)\"),\n"
        "split at its comma, else where only one place leaves two angles; a hemisphere letter\n"
        "may put the longitude first. Blank lines and lines starting with '#' are copied\n"
        "through unchanged.\n"
        "\n" +
        Wrapped(
            "With --csv the first row is a header and the point's columns are found by "
            "name, in any case, with '_' and '-' as blanks and a unit in brackets at the end "
            "ignored (Lat (deg), Easting [m]), the names earlier in a list before later ones "
            "(x and y as longitude and latitude only beside no zone column): " +
            ColumnNamesText() +
            "; or, forward without a latitude column, the pair in one column (" + PairNamesText() +
            "), or the one column --columns names. Appended: zone (forward without -z), easting, "
            "northing; latitude, "
            "longitude (-i); zone (--find-zone); convergence, scale (--convergence); mgrs "
            "(--mgrs); and last error, empty unless the row failed. Fields are RFC 4180: "
            "quoted where they hold the delimiter, quotes or line breaks; CRLF, LF or CR "
            "alone (old Mac files); a UTF-8 byte-order mark is kept; UTF-16 and UTF-32 "
            "are refused. A header without the columns is a usage error.") +
        "\n"
        "Refused, in both engines: a zone that is not a number 1..60 and a band letter C..X\n"
        "without I and O (\"18\", \"61T\", \"18I\"); a latitude outside -90..90 or a longitude\n"
        "outside -180..180; a latitude south of the equator with a band N..X, or north of it\n"
        "with C..M; a point whose UTM X would lie outside 0..1000000 m or UTM Y outside\n"
        "-9100000..9600000 m (bands N..X) or 900000..19600000 m (bands C..M), and such UTM X/Y\n"
        "given with -i; with -i in band S, a point outside 24..48 degrees north (S is band S,\n"
        "not south: a southern zone takes a band C..M); with -d, parts of both signs\n"
        "(-79,58,56: write -79,-58,-56) and minutes or seconds of 60 or more (seconds\n"
        "over 60 with --legacy: the window writes 34,11,60.0). In any form (--angles\n"
        "any): minutes or seconds of 60 or more, a sign with a hemisphere letter (-40.446N),\n"
        "E or W on a latitude and N or S on a longitude, two letters, a decimal point in a\n"
        "part other than the last (40.5 30) or a second one (40.26.46), and text left over\n"
        "after the angle. With --decimal-comma, a number with a dot (356.559: a decimal\n"
        "point or a thousands separator?) or with its digits grouped (1 234,5).\n"
        "\n"
        "A line that cannot be converted gives \"ERROR: ...\" on its output line (with --csv:\n"
        "the reason in the error column) and the run goes on. Exit status: 0 all lines\n"
        "converted, 1 some line failed (or reading or writing failed), 2 usage error.\n"
        "\n"
        "Spheroids:\n";
    // The numbers printed are the spheroid indices, counted from 0, so the order of kSpheroidNames
    // decides what each one means to the user.
    for (int i = 0; i < kSpheroidCount; ++i) {
        text += "  " + std::to_string(i) + "  " + kSpheroidNames[i] + "\n";
    }
    return text;
}

}  // namespace projkit::cli
