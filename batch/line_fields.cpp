#include "batch/line_fields.h"

#include <cstdio>

#include "csv/csv.h"
#include "text/char_class.h"

namespace projkit::batch {

namespace {

// The index of the first character at or after i that is not a blank or tab.
std::size_t SkipBlanks(std::string_view line, std::size_t i) {
    while (i < line.size() && IsBlank(line[i])) {
        ++i;
    }
    return i;
}

// The fields of a line, blanks and tabs before them skipped: fieldEnd(i) gives the end of the
// field starting at i and moves i to where the next one may start; a field that ends where it
// starts ends the split.
template <class FieldEnd>
std::size_t SplitFields(std::string_view line, std::string_view* fields, FieldEnd&& fieldEnd) {
    std::size_t count = 0;
    std::size_t i = SkipBlanks(line, 0);
    while (i < line.size()) {
        const std::size_t start = i;
        const std::size_t end = fieldEnd(i);
        if (end == start) {
            return count;
        }
        if (count < kMaxFields) {
            fields[count] = line.substr(start, end - start);
        }
        ++count;
    }
    return count;
}

// Splits at blanks and tabs, and at single commas between fields.
std::size_t SplitDecimalFields(std::string_view line, std::string_view* fields,
                               const char*& error) {
    const std::size_t size = line.size();
    return SplitFields(line, fields, [&](std::size_t& i) {
        const std::size_t start = i;
        while (i < size && !IsBlank(line[i]) && line[i] != ',') {
            ++i;
        }
        if (i == start) {
            error = "empty field";
            return start;
        }
        const std::size_t end = i;
        i = SkipBlanks(line, i);
        if (i < size && line[i] == ',') {
            i = SkipBlanks(line, i + 1);
            if (i == size) {
                error = "empty field";
            }
        }
        return end;
    });
}

// Splits at blanks and tabs, except where a comma next to the blanks keeps the parts of one
// deg,min,sec angle together ("34, 12, 33.55").
std::size_t SplitDmsFields(std::string_view line, std::string_view* fields) {
    const std::size_t size = line.size();
    return SplitFields(line, fields, [&](std::size_t& i) {
        for (;;) {
            while (i < size && !IsBlank(line[i])) {
                ++i;
            }
            const std::size_t end = i;
            i = SkipBlanks(line, i);
            if (!(i < size && (line[end - 1] == ',' || line[i] == ','))) {
                return end;
            }
        }
    });
}

// Appends at most `max` characters of text, its control characters escaped, and "..." when it
// was cut.
void AppendShown(Output& out, std::string_view text, std::size_t max) {
    const bool cut = text.size() > max;
    if (cut) {
        text = text.substr(0, max);
    }
    for (const char c : text) {
        if (IsControl(c)) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            out.Append(escaped);
        } else {
            out.Append(c);
        }
    }
    if (cut) {
        out.Append("...");
    }
}

}  // namespace

bool IsBlankLine(std::string_view line) {
    for (const char c : line) {
        if (!IsSpace(c)) {
            return false;
        }
    }
    return true;
}

bool IsCommentLine(std::string_view line) {
    for (const char c : line) {
        if (!IsSpace(c)) {
            return c == '#';
        }
    }
    return false;
}

std::size_t SplitLine(std::string_view line, bool dmsAngles, std::string_view* fields,
                      const char*& error) {
    return dmsAngles ? SplitDmsFields(line, fields) : SplitDecimalFields(line, fields, error);
}

bool SplitsDmsAngles(const Options& options) {
    return options.angleInput == point::AngleForm::kDms && options.direction != Direction::kInverse;
}

const char* FieldCountError(const Options& options) {
    if (options.direction != Direction::kInverse) {
        return "expected latitude and longitude";
    }
    if (options.mgrs) {
        return "expected one MGRS reference";
    }
    return options.zone.empty() ? "expected ZONE X Y" : "expected X and Y";
}

void WriteReason(Output& out, std::string_view what, std::string_view text) {
    AppendShown(out, what, kShownReasonMax);
    out.Append(": \"");
    AppendShown(out, text, kShownTextMax);
    out.Append('"');
}

void WriteError(Output& out, std::string_view what, std::string_view text) {
    out.Append("ERROR: ");
    WriteReason(out, what, text);
}

void WriteCsvField(Output& out, std::string_view field, char delimiter) {
    csv::WriteField(field, delimiter, [&out](std::string_view piece) { out.Append(piece); });
}

}  // namespace projkit::batch
