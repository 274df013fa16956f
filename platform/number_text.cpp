#include "platform/number_text.h"

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

// Only this many characters of a field are read, as a field's text buffer always held them.
constexpr qsizetype kFieldNumberChars = 31;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of text[begin..] that is a decimal number, or 0.
std::size_t DecimalPrefix(const std::string& text, std::size_t begin) {
    std::size_t i = begin;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    // An exponent counts only when at least one digit follows its optional sign.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i - begin;
}

// strtod in the "C" locale: the same rounding, overflow and underflow as the C library gives,
// with '.' as the decimal point whatever the process locale is.
double ConvertDecimal(const std::string& number) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(number.c_str(), nullptr, cLocale);
}

}  // namespace

bool ParseFieldNumber(const QString& text, double& value) {
    // Characters outside Latin-1 become '?', which no number contains.
    const std::string field = text.left(kFieldNumberChars).toLatin1().toStdString();
    std::size_t begin = 0;
    while (begin < field.size() && IsBlank(field[begin])) {
        ++begin;
    }
    const std::size_t length = DecimalPrefix(field, begin);
    if (length == 0) {
        return false;
    }
    const double number = ConvertDecimal(field.substr(begin, length));
    if (number == 0.0 && field[begin] != '0') {
        return false;
    }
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

QString FormatFieldNumber(double value, int precision) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

}  // namespace platform
