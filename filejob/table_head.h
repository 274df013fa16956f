// The start of a table file, read before it is converted: whether it can be converted at all,
// its header's columns, which of them each coordinate can come from, and its first rows for a
// preview. Records and fields are read by the CSV code of projkit-cli --csv, so the dialog sees
// the columns as the conversion will.
#pragma once

#include "filejob/file_job.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace projkit::filejob {

struct Head {
    QString problem;     // why the file cannot be converted; empty when it can
    std::string text;    // the first bytes of the file (up to kHeadBytes)
    bool whole = false;  // text is the whole file
};
inline constexpr std::size_t kHeadBytes = 64 * 1024;

// Reads the head of a file: an unreadable file, a folder, something that is not a file (a pipe
// would block) and a binary file (a NUL byte in its head) are problems with their own message.
Head ReadHead(const QString& input);

// The header's column names (unquoted, trimmed, without a byte-order mark) and up to maxRows
// rows after it, split into fields at delimiter. A record longer than the head is not shown.
struct Preview {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};
Preview ReadPreview(const Head& head, std::size_t maxRows, char delimiter = ',');

// The header columns each coordinate can come from, by the names projkit-cli --csv looks for
// (positions in the header; none, one or several each).
struct ColumnMatches {
    std::vector<int> latitude, longitude, easting, northing, zone;
};
ColumnMatches MatchColumns(const std::vector<std::string>& header);

// Why the conversion with choices cannot read the header of head (no column for a field, a
// name that matches two columns), as projkit-cli --csv says it; empty when it can.
std::string HeaderProblem(const Head& head, const batch::Options& options);

}  // namespace projkit::filejob
