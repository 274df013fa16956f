// Stand-in until the table library of projkit-cli --csv is in: copies the table through.
#include "filejob/table_stream.h"

#include <algorithm>
#include <cctype>

namespace filejob {

TableStream::TableStream(const Choices& choices) : m_choices(choices) {}
TableStream::~TableStream() = default;

// A row counts when its line end arrives, and m_headerDone outlives the call, so a piece may end
// anywhere: "a,b\n1" then ",2\n" gives one row.
void TableStream::Feed(std::string_view piece, std::string& out) {
    for (const char c : piece) {
        if (c == '\n') {
            // Tested before the flag is set, so that the header's own line end is not counted as a
            // row.
            if (m_headerDone) {
                ++m_rows;
            }
            m_headerDone = true;
        }
    }
    out.append(piece);
}

void TableStream::Finish(std::string& /*out*/) {}

namespace {
// One field more than there are commas: "a,,b" gives "a", "" and "b", and an empty line gives one
// empty field.
std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        // Without a further comma the length is npos - start, which substr cuts to what is left of
        // the line.
        fields.emplace_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return fields;
}
}  // namespace

Preview ReadPreview(std::string_view head, std::size_t maxRows) {
    Preview preview;
    std::size_t start = 0;
    bool first = true;
    while (start < head.size() && preview.rows.size() < maxRows) {
        std::size_t end = head.find('\n', start);
        if (end == std::string_view::npos) {
            // The last line may lack a line end; start then becomes head.size() + 1, which ends
            // the loop.
            end = head.size();
        }
        std::string_view line = head.substr(start, end - start);
        // Otherwise the last header name of a CRLF file would keep its '\r' and match nothing in
        // MatchColumns.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (first) {
            preview.header = Split(line);
            first = false;
        } else {
            preview.rows.push_back(Split(line));
        }
        start = end + 1;
    }
    return preview;
}

// Whole names are compared, ignoring case: "Lat,lon,x,lng" gives latitude {0}, longitude {1, 3}
// and easting {2}.
ColumnMatches MatchColumns(const std::vector<std::string>& header) {
    ColumnMatches matches;
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::string name = header[i];
        // Through unsigned char, because std::tolower is undefined for the negative values that
        // non-ASCII bytes can have as char.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const int at = static_cast<int>(i);
        if (name == "lat" || name == "latitude")
            matches.latitude.push_back(at);
        if (name == "lon" || name == "lng" || name == "long" || name == "longitude")
            matches.longitude.push_back(at);
        if (name == "easting" || name == "x" || name == "utm_x")
            matches.easting.push_back(at);
        if (name == "northing" || name == "y" || name == "utm_y")
            matches.northing.push_back(at);
        if (name == "zone")
            matches.zone.push_back(at);
    }
    return matches;
}

}  // namespace filejob
