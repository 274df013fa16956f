// Helpers of the tests that run many generated points through projkit-cli and its peers: a fixed
// sequence of numbers, printf into a string, and the lines of an output.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace projkit::cli::testing {

// A fixed sequence of numbers in [0, 1), the same on every run.
class Sequence {
  public:
    double Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    double In(double low, double high) { return low + (high - low) * Next(); }

  private:
    std::uint64_t state_ = 20240611;
};

inline std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Printf(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string::npos;
         start = nl + 1, nl = text.find('\n', start)) {
        lines.push_back(text.substr(start, nl - start));
    }
    return lines;
}

}  // namespace projkit::cli::testing
