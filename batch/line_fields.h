// What every mode of a batch conversion shares: the fields of a plain line, blank and comment
// lines, the reason a point failed and how it is written (`ERROR: ...` on its line, or the
// error column of a CSV row). The converters of each mode only read a point's fields and write
// its result.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "batch/options.h"
#include "batch/output.h"

namespace projkit::batch {

// Fields of one line beyond what any mode takes are counted, not kept.
inline constexpr std::size_t kMaxFields = 4;

// How much of an offending text an error shows, and how much of the reason.
inline constexpr std::size_t kShownTextMax = 60;
inline constexpr std::size_t kShownReasonMax = 120;

// Why a point failed: what is wrong, and the text that shows it (a view into the point's
// fields or line, valid while the row is handled).
struct PointError {
    std::string what;
    std::string_view text;

    bool Set(std::string what_, std::string_view text_) {
        what = std::move(what_);
        text = text_;
        return false;
    }
};

// A line of nothing but white space, and a comment (its first non-blank character is '#'):
// both are copied through unconverted.
bool IsBlankLine(std::string_view line);
bool IsCommentLine(std::string_view line);

// Splits a plain line into fields at blanks and tabs; in decimal mode a single comma between
// fields also separates (two-column CSV), in deg,min,sec mode (dmsAngles) the commas belong to
// the angle and blanks next to a comma stay inside it ("34, 12, 33.55"). Returns the count of
// fields (those beyond kMaxFields are counted, not kept), or sets error for an empty field
// between commas.
std::size_t SplitLine(std::string_view line, bool dmsAngles, std::string_view* fields,
                      const char*& error);

// Whether a plain line's angles are split as deg,min,sec angles: zones and metres have no
// commas of their own.
bool SplitsDmsAngles(const Options& options);

// The error for a line with the wrong count of fields.
const char* FieldCountError(const Options& options);

// Writes "ERROR: <what>: "<text>"": the line of a point that failed.
void WriteError(Output& out, std::string_view what, std::string_view text);
// Writes "<what>: "<text>"": the error column of a CSV row.
void WriteReason(Output& out, std::string_view what, std::string_view text);
// Both cut what and text short and escape their control characters (\x0a), so that the error
// stays one short, printable line even when the what repeats a long text.

// Writes one CSV field, quoted (its quotes doubled) only where it needs it.
void WriteCsvField(Output& out, std::string_view field, char delimiter);

}  // namespace projkit::batch
