// The header row of a CSV file: which columns hold the point, and the header written out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/options.h"

namespace projkit::batch {

struct HeaderColumns {
    bool ok = false;
    // The columns (0-based) of the point's fields in reading order: latitude, longitude; X, Y;
    // ZONE, X, Y; or the MGRS reference. Empty unless ok.
    std::vector<std::size_t> point;
    // The usage error when not ok: no column for a field, or a name that matches two columns,
    // naming the columns found, e.g.
    //   no latitude column (lat or latitude) in the header; its columns: "id", "name", "x"
    std::string error;
    // Every column name of the header as read: unquoted, blanks around it trimmed, a UTF-8
    // byte-order mark before the first removed. For a dialog's column lists.
    std::vector<std::string> names;
    // The names of the columns appended to every row, the last always "error".
    std::vector<std::string> added;
};

// What each field of a point is called in messages and help: "latitude", "longitude"; "zone",
// "X", "Y"; "MGRS".
std::vector<std::string_view> FieldLabels(const Options& options);

// The header names each field of a point goes by, lower case: for the latitude "lat" and
// "latitude", and so on. A name matches a column case-insensitively, blanks around it ignored.
std::vector<std::vector<std::string_view>> ColumnNamesFor(const Options& options);

// The header names of a column that holds the latitude and longitude together (forward and
// finding zones), lower case: "coordinates", "latlon", ...; and WKT's "wkt", "geometry", ...
std::vector<std::string_view> PairColumnNames();

// The names of the columns a conversion appends, the last "error": forward "zone" (without a
// zone), "easting", "northing"; inverse "latitude", "longitude"; finding zones "zone"; with
// convergence "convergence", "scale"; MGRS forward "mgrs".
std::vector<std::string> AddedColumns(const Options& options);

// Finds the point's columns in a header record (its bytes without the line end, as in the
// file) by options.columns, or when that is empty by the names of ColumnNamesFor. Forward and
// finding zones, the point is one column when options.columns names one, or when the header
// has no latitude column but one of PairColumnNames.
HeaderColumns AnalyseHeader(std::string_view headerRecord, const Options& options);

}  // namespace projkit::batch
