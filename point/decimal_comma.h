// Numbers with a decimal comma ("40,446"), as spreadsheets in many languages write them: read as
// the same text with a decimal point, and written back with a comma, so that a file keeps its
// own way of writing numbers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "point/refusal.h"
#include "text/char_class.h"

namespace projkit::point {

namespace detail {

// The length of a separator of thousands at the front of text: a blank, a no-break or thin
// space, an apostrophe or a right single quote; 0 for anything else.
inline std::size_t GroupSeparatorAt(std::string_view text) noexcept {
    for (const std::string_view mark :
         {" ", "'", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89", "\xE2\x80\x99"}) {
        if (text.starts_with(mark)) {
            return mark.size();
        }
    }
    return 0;
}

}  // namespace detail

// Why a field read with a decimal comma cannot be read without a guess: a dot (a decimal point,
// or thousands grouped by dots as in "356.559"?), a second comma, or a digit and then a separator
// and three digits ending there ("1 234,5"), as thousands are grouped. kNone when it can.
// Blanks and apostrophes between other parts ("40 26,5", "40°26'46,5") are an angle's parts,
// and a text with letters is no number to group ("18T WL 845 039", an MGRS reference).
inline Refusal CommaNumberAmbiguity(std::string_view text) noexcept {
    if (text.find('.') != std::string_view::npos) {
        return Refusal::kCommaNumberWithDot;
    }
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos && text.find(',', comma + 1) != std::string_view::npos) {
        return Refusal::kCommaNumberGrouped;
    }
    for (const char c : text) {
        if (IsUpperLetter(c) || IsLowerLetter(c)) {
            return Refusal::kNone;
        }
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!IsDigit(text[i - 1])) {
            continue;
        }
        const std::size_t mark = detail::GroupSeparatorAt(text.substr(i));
        if (mark == 0) {
            continue;
        }
        std::size_t digits = 0;
        std::size_t j = i + mark;
        while (j < text.size() && IsDigit(text[j])) {
            ++digits;
            ++j;
        }
        const std::string_view rest = text.substr(j);
        if (digits == 3 &&
            (rest.empty() || rest[0] == ',' || detail::GroupSeparatorAt(rest) != 0)) {
            return Refusal::kCommaNumberGrouped;
        }
    }
    return Refusal::kNone;
}

// The text with every comma a point; text itself when it holds no comma, else a view into
// scratch. Run CommaNumberAmbiguity first: a dot already in text would read as a second point.
inline std::string_view WithDecimalPoint(std::string_view text, std::string& scratch) {
    if (text.find(',') == std::string_view::npos) {
        return text;
    }
    scratch.assign(text);
    for (char& c : scratch) {
        if (c == ',') {
            c = '.';
        }
    }
    return scratch;
}

// Writes the decimal points of written numbers in [first, last) as commas.
inline void WithDecimalComma(char* first, char* last) {
    for (; first != last; ++first) {
        if (*first == '.') {
            *first = ',';
        }
    }
}

}  // namespace projkit::point
