// The conversion of whole records, the same on the calling thread and on worker threads: what
// the rows of a run look like (RowLayout), one thread's converter and scratch room (Worker), a
// plain line or a CSV row converted and written, and the whole records at the start of a piece
// of input converted in turn (ConvertRecords). Templates over a mode's converter, so that no
// point costs a virtual call.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "batch/convert_stream.h"
#include "batch/header.h"
#include "batch/line_fields.h"
#include "batch/number_text.h"
#include "batch/options.h"
#include "batch/output.h"
#include "csv/csv.h"
#include "point/decimal_comma.h"

namespace projkit::batch {

// What the rows of a run look like, the same for every thread.
struct RowLayout {
    bool csv = false;
    char delimiter = ',';
    bool dmsSplit = false;
    // The latitude and longitude in one field: a plain line's whole text (any form), or a
    // CSV file's pair column.
    bool pairField = false;
    bool decimalComma = false;  // CSV: the point's numbers read and written with a comma
    std::size_t pointFields = 2;
    const char* fieldCountError = "";
    // CSV: the point's columns, the count of the header's columns, and of the result's.
    std::vector<std::size_t> point;
    std::size_t headerFields = 0;
    std::size_t resultFields = 0;

    explicit RowLayout(const Options& options)
        : csv(options.csv),
          delimiter(options.delimiter),
          dmsSplit(SplitsDmsAngles(options)),
          pairField(!options.csv && PairInOneField(options)),
          decimalComma(options.decimalComma),
          pointFields(pairField ? 1 : PointFieldCount(options)),
          fieldCountError(FieldCountError(options)),
          resultFields(AddedColumns(options).size() - 1) {}
};

struct RowCounts {
    std::uint64_t rows = 0;
    std::uint64_t failed = 0;
};

// One thread's converter and scratch room.
template <class Converter>
struct Worker {
    explicit Worker(const Options& options) : converter(options) {}
    Converter converter;
    PointError error;
    Output result;
    Output reason;
    std::vector<std::string_view> fields;
    std::string scratch;
    std::string decimalPoint[kMaxFields];  // the point's fields with decimal points
};

// One plain line (without its line end) and its '\n'; false when it failed.
template <class Converter>
bool ConvertPlainLine(Worker<Converter>& w, const RowLayout& layout, std::string_view line,
                      Output& out) {
    bool ok = true;
    if (IsBlankLine(line) || IsCommentLine(line)) {
        out.Append(line);
    } else {
        std::string_view fields[kMaxFields];
        const char* error = nullptr;
        std::size_t count = 1;
        if (layout.pairField) {
            fields[0] = line;  // the pair reader takes any blanks around it
        } else if (layout.pointFields == 1) {
            // A point of one field (an MGRS reference) is the whole line, blanks between its
            // groups and all ("18T WL 84514 03918").
            fields[0] = TrimBlanks(line);
        } else {
            count = SplitLine(line, layout.dmsSplit, fields, error);
        }
        if (error != nullptr) {
            WriteError(out, error, line);
            ok = false;
        } else if (count != layout.pointFields) {
            WriteError(out, layout.fieldCountError, line);
            ok = false;
        } else if (!w.converter.Convert(fields, out, w.error, line)) {
            WriteError(out, w.error.what, w.error.text);
            ok = false;
        }
    }
    out.Append('\n');
    return ok;
}

// The empty new columns and the reason of a CSV row that failed.
template <class Converter>
void WriteCsvFailure(Worker<Converter>& w, const RowLayout& layout, std::string_view what,
                     std::string_view text, Output& out) {
    for (std::size_t i = 0; i <= layout.resultFields; ++i) {
        out.Append(layout.delimiter);
    }
    w.reason.Clear();
    WriteReason(w.reason, what, text);
    WriteCsvField(out, w.reason.view(), layout.delimiter);
}

// The point's fields of a CSV row: `given` as the file holds them (blanks trimmed), `point` as
// the converter reads them (with a decimal point where the file has a decimal comma). Returns the
// refusal of the first field whose comma is ambiguous, and that field's index in `ambiguous`.
template <class Converter>
point::Refusal ReadPointFields(Worker<Converter>& w, const RowLayout& layout,
                               std::string_view* given, std::string_view* point,
                               std::size_t& ambiguous) {
    point::Refusal ambiguity = point::Refusal::kNone;
    for (std::size_t k = 0; k < layout.point.size(); ++k) {
        given[k] = TrimBlanks(w.fields[layout.point[k]]);
        point[k] = given[k];
        if (layout.decimalComma) {
            if (ambiguity == point::Refusal::kNone) {
                ambiguity = point::CommaNumberAmbiguity(given[k]);
                ambiguous = k;
            }
            point[k] = point::WithDecimalPoint(given[k], w.decimalPoint[k]);
        }
    }
    return ambiguity;
}

// The new columns of a row converted, from the converter's result (fields separated by single
// blanks, none holding one), and the empty error column.
inline void WriteCsvResult(std::string_view result, char delimiter, Output& out) {
    // Numbers and zones: the blanks become delimiters, and nothing needs quotes.
    const std::size_t mark = out.size();
    char* p = out.Reserve(result.size() + 2);
    *p++ = delimiter;
    bool quote = false;
    for (const char c : result) {
        quote = quote || c == delimiter || c == '"' || c == '\n' || c == '\r';
        *p++ = c == ' ' ? delimiter : c;
    }
    *p++ = delimiter;  // the empty error column
    out.Commit(p);
    if (!quote) {
        return;
    }
    // A field holds the delimiter (a deg,min,sec angle among commas): field by field, quoted
    // where needed.
    out.Truncate(mark);
    std::string_view rest = result;
    for (;;) {
        const std::size_t blank = rest.find(' ');
        out.Append(delimiter);
        WriteCsvField(out, rest.substr(0, blank), delimiter);
        if (blank == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(blank + 1);
    }
    out.Append(delimiter);  // the empty error column
}

// A row whose fields are all there: its point converted, and the new columns or the reason
// written after its bytes. False when it failed.
template <class Converter>
bool ConvertCsvPoint(Worker<Converter>& w, const RowLayout& layout, std::string_view record,
                     Output& out) {
    std::string_view given[kMaxFields];
    std::string_view point[kMaxFields];
    std::size_t ambiguous = 0;
    const point::Refusal ambiguity = ReadPointFields(w, layout, given, point, ambiguous);
    w.result.Clear();
    out.Append(record);
    if (ambiguity != point::Refusal::kNone) {
        WriteCsvFailure(w, layout, point::Words(ambiguity), given[ambiguous], out);
        return false;
    }
    if (!w.converter.Convert(point, w.result, w.error, record)) {
        // A refusal shows the field as the file holds it, with its comma.
        for (std::size_t k = 0; k < layout.point.size(); ++k) {
            if (w.error.text.data() == point[k].data() && point[k].data() != given[k].data()) {
                w.error.text = given[k];
            }
        }
        WriteCsvFailure(w, layout, w.error.what, w.error.text, out);
        return false;
    }
    if (layout.decimalComma) {
        point::WithDecimalComma(w.result.data(), w.result.data() + w.result.size());
    }
    WriteCsvResult(w.result.view(), layout.delimiter, out);
    return true;
}

// One CSV row (its bytes without the line end, and its fields as read into w.fields) and its
// '\n'; false when it failed. An empty line stays an empty line.
template <class Converter>
bool ConvertCsvRow(Worker<Converter>& w, const RowLayout& layout, std::string_view record,
                   csv::RecordStatus status, Output& out) {
    bool ok = false;
    if (record.empty()) {
        ok = true;
    } else if (status != csv::RecordStatus::kOk) {
        // As it came, like every other row: its bytes are the user's, and rewriting them from
        // fields read by a guess ("40°26'46"N" as "40°26'46""N") would change them.
        out.Append(record);
        WriteCsvFailure(w, layout, csv::RecordStatusText(status), record, out);
    } else if (w.fields.size() != layout.headerFields) {
        out.Append(record);
        WriteCsvFailure(w, layout,
                        "row has " + std::to_string(w.fields.size()) + " fields, the header " +
                            std::to_string(layout.headerFields),
                        record, out);
    } else {
        ok = ConvertCsvPoint(w, layout, record, out);
    }
    out.Append('\n');
    return ok;
}

// Converts the whole records at the start of text, which starts at a record's start; at the end
// of the input (atEnd) also the last one without its line end. onRows(counts) is called after
// every kProgressRows rows; when it returns false the conversion stops there. Returns the count
// of bytes whose rows were converted.
template <class Converter, class OnRows>
std::size_t ConvertRecords(Worker<Converter>& w, const RowLayout& layout, std::string_view text,
                           bool atEnd, Output& out, RowCounts& counts, OnRows&& onRows) {
    w.converter.SetPairField(layout.pairField);
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t begin = 0;
    std::uint64_t sinceCall = 0;
    while (begin < size) {
        std::size_t end = std::string_view::npos;
        csv::RecordStatus status = csv::RecordStatus::kOk;
        if (layout.csv) {
            status =
                csv::ParseRecord(text.substr(begin), layout.delimiter, w.fields, w.scratch, end);
            if (end != std::string_view::npos) {
                end += begin;
            }
        } else if (const void* nl = std::memchr(data + begin, '\n', size - begin)) {
            end = static_cast<std::size_t>(static_cast<const char*>(nl) - data);
        }
        if (end == std::string_view::npos) {
            if (!atEnd) {
                break;  // the rest of this record is still to come
            }
            end = size;
        }
        std::size_t stop = end;
        if (stop > begin && data[stop - 1] == '\r') {
            --stop;
        }
        const std::string_view record(data + begin, stop - begin);
        const bool ok = layout.csv ? ConvertCsvRow(w, layout, record, status, out)
                                   : ConvertPlainLine(w, layout, record, out);
        ++counts.rows;
        counts.failed += ok ? 0 : 1;
        begin = end + 1;
        if (++sinceCall == kProgressRows) {
            sinceCall = 0;
            if (!onRows(counts)) {
                break;
            }
        }
    }
    return std::min(begin, size);
}
}  // namespace projkit::batch
