/*
 * Matches the first four bytes of an input against the byte-order marks, then against the NUL
 * bytes around ASCII characters, and names the first encoding that fits.
 */
#include "batch/encoding.h"

namespace projkit::batch {

std::string ForeignEncoding(std::string_view start) {
    const auto byte = [&](std::size_t i) {
        // 0x100 equals no byte, so a position past the end of a short input never passes for a NUL
        // or a mark.
        return i < start.size() ? static_cast<unsigned char>(start[i]) : 0x100u;
    };
    // Has to come before the UTF-16LE test, since FF FE 00 00 also begins with FF FE.
    if (byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0 && byte(3) == 0) {
        return "UTF-32LE";
    }
    if (byte(0) == 0 && byte(1) == 0 && byte(2) == 0xFE && byte(3) == 0xFF) {
        return "UTF-32BE";
    }
    if (byte(0) == 0xFF && byte(1) == 0xFE) {
        return "UTF-16LE";
    }
    if (byte(0) == 0xFE && byte(1) == 0xFF) {
        return "UTF-16BE";
    }
    // Without a mark: the NUL bytes of ASCII characters in the wider encodings.
    const auto ascii = [&](std::size_t i) { return byte(i) > 0 && byte(i) < 0x80; };
    if (start.size() >= 4) {
        if (ascii(0) && byte(1) == 0 && byte(2) == 0 && byte(3) == 0) {
            return "UTF-32LE";
        }
        if (byte(0) == 0 && byte(1) == 0 && byte(2) == 0 && ascii(3)) {
            return "UTF-32BE";
        }
    }
    if (start.size() >= 2) {
        if (ascii(0) && byte(1) == 0) {
            return "UTF-16LE";
        }
        if (byte(0) == 0 && ascii(1)) {
            return "UTF-16BE";
        }
    }
    return {};
}

}  // namespace projkit::batch
