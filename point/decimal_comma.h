// Numbers with a decimal comma ("40,446"), as spreadsheets in many languages write them: read as
// the same text with a decimal point, and written back with a comma, so that a file keeps its
// own way of writing numbers.
#pragma once

#include <string>
#include <string_view>

namespace projkit::point {

// The text with every comma a point; text itself when it holds no comma, else a view into
// scratch. A text that also holds a point ("1.234,5", a thousands separator) reads as two points
// and stays refused as not a number: digits grouped either way are not guessed at.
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
