#include <charconv>

#include "text/float_chars.h"

#ifdef PROJKIT_NO_FLOAT_CHARCONV
// The WebAssembly build's C++ library declares to_chars for integers only; {fmt} (header-only
// there) gives the same texts: both round the exact binary value to the digits asked for.
#include <fmt/format.h>

#include <cstddef>
#endif

namespace projkit {

char* WriteFloating(char* first, char* last, double value, std::chars_format format,
                    int precision) {
#ifndef PROJKIT_NO_FLOAT_CHARCONV
    const std::to_chars_result result = std::to_chars(first, last, value, format, precision);
    return result.ec == std::errc() ? result.ptr : last;
#else
    const auto size = static_cast<std::ptrdiff_t>(last - first);
    const auto result =
        format == std::chars_format::fixed
            ? fmt::format_to_n(first, static_cast<std::size_t>(size), "{:.{}f}", value, precision)
            : fmt::format_to_n(first, static_cast<std::size_t>(size), "{:.{}g}", value, precision);
    return static_cast<std::ptrdiff_t>(result.size) > size ? last : result.out;
#endif
}

}  // namespace projkit
