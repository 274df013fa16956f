// Numbers of one field, read and written at the speed a million-line batch needs, with the
// same results as the core library's scanning and as printf's fixed notation.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/char_class.h"

namespace projkit::batch {

// Whether the whole text is one number as ScanFloat / ScanDouble read it, and its value. Common
// decimal texts take std::from_chars alone; everything else (a '+', "inf", a value beyond the
// type's range) goes through the core's scan, so that both ways give the same answer.
bool ReadWholeFloat(std::string_view text, float& value);
bool ReadWholeDouble(std::string_view text, double& value);

// The text without the blanks (spaces and tabs) at either end.
std::string_view TrimBlanks(std::string_view text);

// Hands each comma-separated part of a deg,min,sec text, blanks around it trimmed, to
// read(index, part): one to three parts. False when read refuses a part or there is a fourth.
template <class ReadPart>
bool ForEachDmsPart(std::string_view text, ReadPart&& read) {
    std::size_t start = 0;
    for (int part = 0; part < 3; ++part) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece =
            TrimBlanks(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (!read(part, piece)) {
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        start = comma + 1;
    }
    return false;  // a fourth part
}

// Writes value, widened to double, in fixed notation with `decimals` digits after the point:
// the text of printf("%.*f", decimals, (double)value) and of std::to_chars with fixed and that
// precision. Needs room for 40 + decimals characters; in a smaller range the text stops at last
// (text/text_range.h).
char* WriteFixed(char* first, char* last, float value, int decimals);

// The same for a double: the text of printf("%.*f", decimals, value). Needs room for
// 330 + decimals characters.
char* WriteFixed(char* first, char* last, double value, int decimals);

}  // namespace projkit::batch
