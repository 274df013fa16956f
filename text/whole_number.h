// A field that is wholly one number, and the parts of a deg,min,sec field: the strict reading
// that every reader of a point's texts shares (projkit-cli, files, the Python module, the page).
#pragma once

#include <cstddef>
#include <string_view>

#include "text/char_class.h"

namespace projkit {

// Whether the whole text is one number as ScanFloat / ScanDouble read it, and its value. Common
// decimal texts take std::from_chars alone; everything else (a '+', "inf", a value beyond the
// type's range) goes through the core's scan, so that both ways give the same answer.
bool ReadWholeFloat(std::string_view text, float& value);
bool ReadWholeDouble(std::string_view text, double& value);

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

}  // namespace projkit
