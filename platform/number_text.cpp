#include "platform/number_text.h"

#include <charconv>
#include <string>
#include <string_view>

#include "text/char_class.h"
#include "text/number_scan.h"

namespace platform {

namespace {

// Only this many characters of a field are read, as a field's text buffer always held them.
constexpr qsizetype kFieldNumberChars = 31;

}  // namespace

bool ParseFieldNumber(const QString& text, double& value) {
    // Characters outside Latin-1 become '?', which no number contains.
    const std::string field = text.left(kFieldNumberChars).toLatin1().toStdString();
    std::size_t begin = 0;
    while (begin < field.size() && projkit::IsBlank(field[begin])) {
        ++begin;
    }
    // Only blanks and tabs lead a number here; the scan would also step over line breaks.
    if (begin < field.size() && projkit::IsSpace(field[begin])) {
        return false;
    }
    double number = 0.0;
    const std::size_t length = projkit::ScanDouble(std::string_view(field).substr(begin), number);
    if (length == 0) {
        return false;
    }
    if (number == 0.0 && field[begin] != '0') {
        return false;
    }
    std::size_t end = begin + length;
    while (end < field.size() && projkit::IsBlank(field[end])) {
        ++end;
    }
    if (end != field.size()) {
        return false;
    }
    value = number;
    return true;
}

QString FormatFieldNumber(double value, int precision) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

}  // namespace platform
