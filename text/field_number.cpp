/*
 * Reading skips blanks, scans one double and accepts it only if nothing but blanks follows;
 * writing goes straight to the shared general-format writer.
 */
#include "text/field_number.h"

#include "text/char_class.h"
#include "text/float_chars.h"
#include "text/number_scan.h"

namespace projkit {

bool ParseFieldNumber(std::string_view text, double& value) {
    const std::string_view field = text.substr(0, kFieldNumberChars);
    std::size_t begin = 0;
    while (begin < field.size() && IsBlank(field[begin])) {
        ++begin;
    }
    // Only blanks and tabs lead a number here; the scan would also step over line breaks.
    if (begin < field.size() && IsSpace(field[begin])) {
        return false;
    }
    double number = 0.0;
    const std::size_t length = ScanDouble(field.substr(begin), number);
    if (length == 0) {
        return false;
    }
    // Negative zero also equals 0.0, so "-0" gets here and fails on its '-'.
    if (number == 0.0 && field[begin] != '0') {
        return false;
    }
    // The scan counts from begin: "  12m" gives begin 2, length 2 and end 4, short of size 5, so
    // it is refused.
    std::size_t end = begin + length;
    while (end < field.size() && IsBlank(field[end])) {
        ++end;
    }
    if (end != field.size()) {
        return false;
    }
    value = number;
    return true;
}

char* FormatFieldNumberTo(char* first, char* last, double value, int precision) {
    return WriteFloating(first, last, value, std::chars_format::general, precision);
}

}  // namespace projkit
