// The CSV reader (csv/) and projkit-cli --csv's conversion of rows (the batch run), on any bytes.
//
// The input's first two bytes choose the set-up: byte 0 bits 0-1 the delimiter (',', ';', tab,
// '|'), bit 2 a header "lat<d>lon<d>note" put before the input (else the input's first row is
// the header), bit 3 two threads; byte 1 the size of the pieces the input arrives in (1 to 256)
// and, times two plus 16, the run's buffer (the longest row held whole). The rest is the input.
//
// Properties:
// - record ends found piece by piece are those found at once, for pieces of any size;
// - a record split into fields and written again reads back to the same fields, as a valid
//   record; read in one pass from the input (ParseRecord, as the run reads it), it has the same
//   fields, status and end;
// - the conversion (--find-zone) writes valid CSV (a row longer than the buffer is copied
//   through as it came, valid or not): the header with "zone" and "error" appended,
//   then exactly one row for each input row, in order; an empty line stays empty; every other
//   row holds its bytes as they came, whatever its quoting, then a zone and an error of which
//   exactly one is empty; the exit status is 1 exactly when some error is written, and 2
//   (with nothing written) when the header has no lat and lon columns or the input is UTF-16
//   or UTF-32; an input of old Mac line ends (no '\n' and a lone '\r' in its first
//   buffer-full) has its '\r's read as '\n's.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/convert_stream.h"
#include "csv/csv.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace projkit;
using projkit::fuzz::Show;

// The records of a text, each without its line end; the last may lack one. rawSizes, when
// given, gets the size of each with a '\r' before its '\n'.
std::vector<std::string_view> Records(std::string_view text, char delimiter,
                                      std::vector<std::size_t>* rawSizes = nullptr) {
    std::vector<std::string_view> records;
    csv::RecordScanner scanner(delimiter);
    while (!text.empty()) {
        std::size_t end = scanner.FindEnd(text);
        scanner.Reset();
        std::string_view record = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (rawSizes != nullptr) {
            rawSizes->push_back(record.size());
        }
        if (!record.empty() && record.back() == '\r') {
            record.remove_suffix(1);
        }
        records.push_back(record);
    }
    return records;
}

std::vector<std::string> Fields(std::string_view record, char delimiter,
                                csv::RecordStatus& status) {
    std::vector<std::string_view> fields;
    std::string scratch;
    status = csv::SplitRecord(record, delimiter, fields, scratch);
    return {fields.begin(), fields.end()};
}

void CheckPieces(std::string_view input, char delimiter, std::size_t piece) {
    std::vector<std::size_t> whole;
    csv::RecordScanner once(delimiter);
    for (std::size_t from = 0;;) {
        const std::size_t end = once.FindEnd(input.substr(from));
        if (end == std::string_view::npos) {
            break;
        }
        whole.push_back(from + end);
        from += end + 1;
    }
    std::vector<std::size_t> pieces;
    csv::RecordScanner scanner(delimiter);
    for (std::size_t at = 0; at < input.size(); at += piece) {
        const std::string_view part = input.substr(at, piece);
        for (std::size_t from = 0;;) {
            const std::size_t end = scanner.FindEnd(part.substr(from));
            if (end == std::string_view::npos) {
                break;
            }
            pieces.push_back(at + from + end);
            from += end + 1;
        }
    }
    FUZZ_CHECK(pieces == whole,
               "record ends differ in pieces of " + std::to_string(piece) + ": " + Show(input));
    const std::size_t last = whole.empty() ? std::string_view::npos : whole.back();
    FUZZ_CHECK(csv::FindLastRecordEnd(input, delimiter) == last,
               "last record end differs: " + Show(input));
}

void CheckWrittenBack(std::string_view record, char delimiter) {
    std::vector<std::string_view> fields;
    std::string scratch;
    csv::SplitRecord(record, delimiter, fields, scratch);
    std::string written;
    csv::AppendRow(written, fields, delimiter);
    csv::RecordStatus status = csv::RecordStatus::kOk;
    const std::vector<std::string> again = Fields(written, delimiter, status);
    FUZZ_CHECK(status == csv::RecordStatus::kOk &&
                   again == std::vector<std::string>(fields.begin(), fields.end()),
               "fields written back read differently: " + Show(record) + " as " + Show(written));
    // Written on one line or more, the record still ends where it should.
    FUZZ_CHECK(Records(written + "\n", delimiter).size() == 1,
               "written record splits: " + Show(written));
}

// Each record read in one pass from where it starts, against the scan and the split.
void CheckOnePass(std::string_view input, char delimiter) {
    csv::RecordScanner scanner(delimiter);
    std::vector<std::string_view> fields;
    std::string scratch;
    for (std::size_t from = 0; from < input.size();) {
        const std::string_view rest = input.substr(from);
        std::size_t end = 0;
        const csv::RecordStatus status = csv::ParseRecord(rest, delimiter, fields, scratch, end);
        const std::size_t scanned = scanner.FindEnd(rest);
        scanner.Reset();
        FUZZ_CHECK(end == scanned, "ParseRecord ends elsewhere than the scan: " + Show(rest));
        std::string_view record = rest.substr(0, end);
        if (!record.empty() && record.back() == '\r') {
            record.remove_suffix(1);
        }
        csv::RecordStatus splitStatus = csv::RecordStatus::kOk;
        const std::vector<std::string> split = Fields(record, delimiter, splitStatus);
        FUZZ_CHECK(status == splitStatus &&
                       split == std::vector<std::string>(fields.begin(), fields.end()),
                   "ParseRecord differs from SplitRecord on " + Show(record));
        from = end == std::string_view::npos ? input.size() : from + end + 1;
    }
}

void CheckConversion(std::string_view input, char delimiter, std::size_t piece, std::size_t buffer,
                     bool threads) {
    batch::Options options;
    // The window's engine's converter; the exact one has a target of its own (exact_lines).
    options.exact = false;
    options.direction = batch::Direction::kFindZone;
    options.csv = true;
    options.delimiter = delimiter;
    options.jobs = threads ? 2 : 1;
    batch::StringSource source(input, piece);
    batch::StringSink sink;
    const batch::Result result =
        batch::ConvertStream(options, source, sink, {}, batch::Limits{buffer, piece});
    const std::string& output = sink.text;

    std::vector<std::size_t> rawSizes;
    const std::string read = projkit::fuzz::AsRunReadsLineEnds(input, buffer);
    const std::vector<std::string_view> in = Records(read, delimiter, &rawSizes);
    if (result.exitStatus == batch::kExitUsage) {
        FUZZ_CHECK(output.empty() && !in.empty(), "usage error with output: " + Show(input));
        return;
    }
    if (in.empty()) {
        FUZZ_CHECK(output.empty() && result.exitStatus == 0, "empty input: " + Show(input));
        return;
    }
    FUZZ_CHECK(output.ends_with('\n'), "output without its last line end: " + Show(input));
    const std::vector<std::string_view> out = Records(output, delimiter);
    FUZZ_CHECK(out.size() == in.size(), "rows lost or added: " + Show(input));
    csv::RecordStatus status = csv::RecordStatus::kOk;
    const std::size_t headerFields = Fields(in[0], delimiter, status).size();
    FUZZ_CHECK(
        out[0].starts_with(in[0]) &&
            out[0].substr(in[0].size()) == std::string(1, delimiter) + "zone" + delimiter + "error",
        "header not kept: " + Show(input));
    bool anyError = false;
    for (std::size_t i = 1; i < in.size(); ++i) {
        const std::string where =
            "row " + std::to_string(i) + " " + Show(in[i]) + " gave " + Show(out[i]);
        if (in[i].empty()) {
            FUZZ_CHECK(out[i].empty(), "empty line not kept: " + where);
            continue;
        }
        csv::RecordStatus inStatus = csv::RecordStatus::kOk;
        const std::vector<std::string> fields = Fields(in[i], delimiter, inStatus);
        // Every row is written as it came, whatever its quoting, and the new columns after it.
        FUZZ_CHECK(out[i].starts_with(in[i]) && out[i].size() > in[i].size() &&
                       out[i][in[i].size()] == delimiter,
                   "row not kept as it came: " + where);
        csv::RecordStatus addedStatus = csv::RecordStatus::kOk;
        const std::vector<std::string> added =
            Fields(out[i].substr(in[i].size() + 1), delimiter, addedStatus);
        FUZZ_CHECK(addedStatus == csv::RecordStatus::kOk && added.size() == 2,
                   "new columns not valid CSV: " + where);
        const std::string& zone = added[0];
        const std::string& error = added[1];
        FUZZ_CHECK(zone.empty() != error.empty(), "zone and error both or neither: " + where);
        anyError = anyError || !error.empty();
        // A row longer than the buffer is copied through as it came, malformed or not.
        if (rawSizes[i] >= buffer) {
            FUZZ_CHECK(
                error.starts_with("row longer than") || error.starts_with("a quote opened in row"),
                "long row taken: " + where);
            continue;
        }
        FUZZ_CHECK(inStatus == csv::RecordStatus::kOk || !error.empty(),
                   "malformed row without an error: " + where);
        FUZZ_CHECK(fields.size() == headerFields || !error.empty(),
                   "ragged row without an error: " + where);
    }
    FUZZ_CHECK(result.exitStatus == (anyError ? 1 : 0),
               "exit status " + std::to_string(result.exitStatus) + " for " + Show(input));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t setup = 4;
    std::size_t piece = 7;
    if (size >= 2) {
        setup = data[0];
        piece = std::size_t{data[1]} + 1;
        data += 2;
        size -= 2;
    }
    constexpr char kDelimiters[] = {',', ';', '\t', '|'};
    const char delimiter = kDelimiters[setup & 3];
    std::string input;
    if ((setup & 4) != 0) {
        input = std::string("lat") + delimiter + "lon" + delimiter + "note\n";
    }
    input.append(reinterpret_cast<const char*>(data), size);

    CheckPieces(input, delimiter, piece);
    for (const std::string_view record : Records(input, delimiter)) {
        CheckWrittenBack(record, delimiter);
    }
    CheckOnePass(input, delimiter);
    CheckConversion(input, delimiter, piece, 2 * piece + 16, (setup & 8) != 0);
    return 0;
}
