// The floating-point text conversions: the standard library's, and in the WebAssembly build
// their snprintf/strtod fallback, must give the same values, ends and texts.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "text/float_chars.h"

namespace projkit {
namespace {

struct ReadCase {
    const char* name;
    const char* text;
    std::size_t used;  // characters taken
    std::errc error;
    double value;  // when error is std::errc()
};

TEST(FloatChars, ReadsTheLongestDecimalNumber) {
    const double inf = std::numeric_limits<double>::infinity();
    const ReadCase cases[] = {
        {"plain", "34.5", 4, std::errc(), 34.5},
        {"negative_exponent", "-25E-1", 6, std::errc(), -2.5},
        {"hexadecimal_is_its_zero", "0x10", 1, std::errc(), 0.0},
        {"exponent_without_digits", "1e+", 1, std::errc(), 1.0},
        {"stops_at_a_comma", "34,12", 2, std::errc(), 34.0},
        {"halfway_rounds_to_even", "9007199254740993", 16, std::errc(), 9007199254740992.0},
        {"subnormal", "4.9406564584124654e-324", 23, std::errc(), 4.9406564584124654e-324},
        {"overflow", "1e400", 5, std::errc::result_out_of_range, inf},
        {"underflow", "1e-400", 6, std::errc::result_out_of_range, 0.0},
        {"zero_is_no_underflow", "0e-400", 6, std::errc(), 0.0},
        {"plus_sign", "+1", 0, std::errc::invalid_argument, 0.0},
        {"leading_blank", " 1", 0, std::errc::invalid_argument, 0.0},
        {"lone_point", ".", 0, std::errc::invalid_argument, 0.0},
    };
    for (const ReadCase& c : cases) {
        double value = -99.0;
        const auto [ptr, ec] = ReadFloating(c.text, c.text + std::strlen(c.text), value);
        EXPECT_EQ(ec, c.error) << c.name;
        if (c.error != std::errc::invalid_argument) {
            EXPECT_EQ(static_cast<std::size_t>(ptr - c.text), c.used) << c.name;
        }
        if (c.error == std::errc()) {
            EXPECT_EQ(value, c.value) << c.name;
        }
    }
    float single = 0.0f;
    const char* text = "34.123456789";
    EXPECT_EQ(ReadFloating(text, text + 12, single).ec, std::errc());
    EXPECT_EQ(static_cast<double>(single), 34.12345504760742);  // rounded once, not via double
    text = "1e39";
    EXPECT_EQ(ReadFloating(text, text + 4, single).ec, std::errc::result_out_of_range);
}

TEST(FloatChars, WritesAsPrintfDoes) {
    const struct {
        double value;
        std::chars_format format;
        int precision;
        const char* text;
    } cases[] = {
        {3762156.103103933, std::chars_format::general, 15, "3762156.10310393"},
        {1e15, std::chars_format::general, 15, "1e+15"},
        {0.00001, std::chars_format::general, 15, "1e-05"},
        {34.20000076293945, std::chars_format::general, 6, "34.2"},
        {-0.0000001, std::chars_format::fixed, 1, "-0.0"},
        {59.95, std::chars_format::fixed, 1, "60.0"},
        {0.125, std::chars_format::fixed, 2, "0.12"},
        {std::numeric_limits<double>::infinity(), std::chars_format::general, 6, "inf"},
    };
    for (const auto& c : cases) {
        char buffer[64];
        const char* end =
            WriteFloating(buffer, buffer + sizeof buffer, c.value, c.format, c.precision);
        EXPECT_EQ(std::string(static_cast<const char*>(buffer), end), c.text) << c.text;
    }
}

}  // namespace
}  // namespace projkit
