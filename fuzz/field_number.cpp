// The number check of the UTM X and UTM Y fields (ParseFieldNumber), on any bytes taken as
// Latin-1 text and as UTF-8 text.
//
// The rule, of the first 31 characters of the field: blanks and tabs around one decimal number
// are allowed; the number is what the C library's strtod reads (in the C locale) from the first
// character after the blanks, to the bit, and it must reach the trailing blanks or the end. On
// top of strtod the field refuses any other white space before the number, "inf", "nan" and
// hexadecimal, a zero that does not start with the digit '0' ("-0", ".0", "1e-400"), and any
// character outside Latin-1. So the check never accepts what strtod would stop short of, and
// accepts everything else strtod reads whole.
#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/number_text.h"

namespace {

using projkit::fuzz::IsCSpace;
using projkit::fuzz::Show;

constexpr int kFieldChars = 31;

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

constexpr bool IsDecimalChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// What the field should make of its (Latin-1) characters.
bool Expected(const std::string& field, double& value) {
    std::size_t begin = 0;
    while (begin < field.size() && IsBlank(field[begin])) {
        ++begin;
    }
    if (begin == field.size() || IsCSpace(field[begin])) {
        return false;
    }
    const char* start = field.c_str() + begin;
    char* end = nullptr;
    const double number = std::strtod(start, &end);
    const std::string_view read(start, static_cast<std::size_t>(end - start));
    if (read.empty()) {
        return false;
    }
    for (const char c : read) {
        if (!IsDecimalChar(c)) {
            return false;  // "inf", "nan", "0x1p3"
        }
    }
    for (std::size_t i = begin + read.size(); i < field.size(); ++i) {
        if (!IsBlank(field[i])) {
            return false;  // strtod stopped short
        }
    }
    if (number == 0.0 && field[begin] != '0') {
        return false;
    }
    value = number;
    return true;
}

void Check(const QString& text, std::string_view input) {
    std::string field;
    bool latin1 = true;
    for (qsizetype i = 0; i < text.size() && i < kFieldChars; ++i) {
        const char16_t c = text[i].unicode();
        latin1 = latin1 && c <= 0xff;
        field.push_back(static_cast<char>(c));
    }
    double expected = 0.0;
    const bool accept = latin1 && Expected(field, expected);
    double value = 42.0;
    const bool accepted = projkit::platform::ParseFieldNumber(text, value);
    FUZZ_CHECK(accepted == accept, std::string(accepted ? "accepted " : "refused ") + Show(input) +
                                       " read as " + Show(field) +
                                       (latin1 ? "" : " (not Latin-1)"));
    if (accepted) {
        FUZZ_CHECK(std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(expected),
                   "value differs from strtod's: " + Show(input));
    } else {
        FUZZ_CHECK(value == 42.0, "a refused text changed the value: " + Show(input));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* const bytes = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    const std::string_view input(bytes, size);
    Check(QString::fromLatin1(bytes, length), input);
    Check(QString::fromUtf8(bytes, length), input);
    return 0;
}
