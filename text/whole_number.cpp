#include "text/whole_number.h"

#include <charconv>
#include <cmath>

#include "text/float_chars.h"
#include "text/number_scan.h"

namespace projkit {

namespace {

template <typename T, typename Scan>
bool ReadWhole(std::string_view text, T& value, Scan scan) {
    const char* const last = text.data() + text.size();
    T quick{};
    const auto [ptr, ec] = ReadFloating(text.data(), last, quick);
    // The scan hands the same characters to the same ReadFloating, so where it takes the whole
    // text as a finite number, the scan's answer is the same.
    if (ec == std::errc() && ptr == last && std::isfinite(quick)) {
        value = quick;
        return true;
    }
    return !text.empty() && scan(text, value) == text.size();
}

}  // namespace

bool ReadWholeFloat(std::string_view text, float& value) {
    return ReadWhole(text, value, [](std::string_view t, float& v) { return ScanFloat(t, v); });
}

bool ReadWholeDouble(std::string_view text, double& value) {
    return ReadWhole(text, value, [](std::string_view t, double& v) { return ScanDouble(t, v); });
}

}  // namespace projkit
