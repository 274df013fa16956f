// The seam between the file job and the table reading and writing of projkit-cli --csv: the
// conversion of a table fed in pieces, and the header and first rows of a table for the preview.
#pragma once

#include "filejob/file_job.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace filejob {

// Converts a table given in pieces of any size, as projkit-cli --csv converts its input.
class TableStream {
  public:
    explicit TableStream(const Choices& choices);
    ~TableStream();
    TableStream(const TableStream&) = delete;
    TableStream& operator=(const TableStream&) = delete;

    // Takes the next piece of the input; appends the output of every row it completes to out.
    void Feed(std::string_view piece, std::string& out);
    // The input has ended: appends the output of the last row.
    void Finish(std::string& out);

    std::uint64_t Rows() const { return m_rows; }
    std::uint64_t Failed() const { return m_failed; }
    // Why the table cannot be converted at all (a header without the coordinate columns, which
    // names the columns it has); empty otherwise.
    const std::string& Problem() const { return m_problem; }

  private:
    Choices m_choices;
    std::string m_pending;
    std::uint64_t m_rows = 0;
    std::uint64_t m_failed = 0;
    bool m_headerDone = false;
    std::string m_problem;
};

// The header and the first rows of a table, split into fields, from the head of its file.
struct Preview {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};
Preview ReadPreview(std::string_view head, std::size_t maxRows);

// The header columns that each coordinate can come from, by name, as projkit-cli --csv finds
// them (positions in the header; none, one or several each).
struct ColumnMatches {
    std::vector<int> latitude, longitude, easting, northing, zone;
};
ColumnMatches MatchColumns(const std::vector<std::string>& header);

}  // namespace filejob
