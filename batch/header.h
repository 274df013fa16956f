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

// The header names each field of a point goes by, lower case: for the latitude "lat",
// "latitude", "lat dd", "y", and so on, the plain names first. A name matches a column by
// MatchesColumnName; where columns of a header match names of several kinds, the plain names
// win over the spellings of programs, and those over the generic "X" and "Y".
std::vector<std::vector<std::string_view>> ColumnNamesFor(const Options& options);

// The header names of a column that holds the latitude and longitude together (forward and
// finding zones), as NormalName gives them: "coordinates", "latlon", ...; and WKT's "wkt",
// "geometry", ...
std::vector<std::string_view> PairColumnNames();
// The columns of a header's names (as HeaderColumns::names holds them) that each field of a
// point goes by, in column order: those of the first tier of ColumnNamesFor's names that any
// column has (plain names, spellings of programs, generic X and Y), the generic X and Y taken
// for longitude and latitude only when no column is named as a zone. More than one is a choice
// to make; none, no column for the field.
std::vector<std::vector<std::size_t>> CandidateColumns(const std::vector<std::string>& names,
                                                       const Options& options);

// A header name as it is compared: lower case, '_' and '-' read as blanks, blanks around
// and repeated dropped, a unit in brackets at the end dropped ("Easting (m)" is "easting",
// "LAT_DD" is "lat dd", "Lat (deg)" is "lat").
std::string NormalName(std::string_view text);
// Whether a column of a header goes by a name of ColumnNamesFor.
bool MatchesColumnName(std::string_view column, std::string_view name);

// The names of the columns a conversion appends, the last "error": forward "zone" (without a
// zone), "easting", "northing"; inverse "latitude", "longitude"; finding zones "zone"; with
// convergence "convergence", "scale"; MGRS forward "mgrs".
std::vector<std::string> AddedColumns(const Options& options);

// Finds the point's columns in a header record (its bytes without the line end, as in the
// file) by options.columns, or when that is empty by the names of ColumnNamesFor. Forward and
// finding zones, the point is one column when options.columns names one, or when the header
// has no latitude column but one of PairColumnNames.
HeaderColumns AnalyseHeader(std::string_view headerRecord, const Options& options);

// The delimiter a header record is separated by: `delimiter` when the header holds it, else the
// first of ';', tab, '|' and ',' that it holds (the file of a spreadsheet in a language with a
// decimal comma is separated by ';'), else `delimiter`.
char HeaderDelimiter(std::string_view headerRecord, char delimiter);

}  // namespace projkit::batch
