#include "point/zone.h"

namespace projkit::point {

namespace {

char ToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool IsBandLetter(char letter) noexcept {
    const char upper = ToUpper(letter);
    return upper != '\0' && kBandLetters.find(upper) != std::string_view::npos;
}

std::optional<Zone> ReadZone(std::string_view text) noexcept {
    if (text.size() != 2 && text.size() != 3) {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(0, text.size() - 1);
    int number = 0;
    for (const char c : digits) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        number = number * 10 + (c - '0');
    }
    if (number < kFirstZone || number > kLastZone || !IsBandLetter(text.back())) {
        return std::nullopt;
    }
    return Zone{number, ToUpper(text.back())};
}

Zone::Text Zone::text() const noexcept {
    Text t{};
    int k = 0;
    if (number >= 10) {
        t.chars[k++] = static_cast<char>('0' + number / 10);
    }
    t.chars[k++] = static_cast<char>('0' + number % 10);
    t.chars[k++] = band;
    t.chars[k] = '\0';
    return t;
}

}  // namespace projkit::point
