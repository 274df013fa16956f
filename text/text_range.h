// Writing text into a character range [first, last) that may be too small. Every writer here,
// and every writer built on them, stops at last as std::to_chars does: it never writes at or
// past last, and once a text has reached last the writers after it write nothing. A writer that
// returns last has therefore either filled the range exactly or been cut short; callers size
// their ranges for the longest text (the writers say how long that is), so a cut text is a
// fault of the caller's sizing, never a write out of bounds.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace projkit {

// One character at p, when there is room for it.
constexpr char* PutChar(char* p, char* last, char c) {
    if (p == last) {
        return last;
    }
    *p = c;
    return p + 1;
}

// As much of text as fits.
inline char* PutText(char* p, char* last, std::string_view text) {
    const std::size_t size = std::min(text.size(), static_cast<std::size_t>(last - p));
    if (size > 0) {
        std::memcpy(p, text.data(), size);
    }
    return p + size;
}

// std::to_chars for any of its overloads, with its failure (no room) turned into last.
template <class... Args>
char* PutChars(char* p, char* last, Args... args) {
    const std::to_chars_result result = std::to_chars(p, last, args...);
    return result.ec == std::errc() ? result.ptr : last;
}

}  // namespace projkit
