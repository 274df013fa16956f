// The floating-point text conversions against the C library: fast_float's values must be
// strtod's and strtof's, and the texts written (std::to_chars, or {fmt} in the WebAssembly build
// and in float_chars_fmt_tests) printf's, on millions of random values and on the boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    // Not compared when the error is invalid_argument, as nothing was read then.
    std::size_t used;  // characters taken
    std::errc error;
    double value;  // when error is std::errc()
};

// The reader takes the longest start of the text that is a number and reports where it stopped, so
// left-over text is the caller's to judge. A number out of range is still taken whole, but its
// value is not stored.
TEST(FloatChars, ReadsTheLongestDecimalNumber) {
    const double inf = std::numeric_limits<double>::infinity();
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one, 2^53.
    // In 1e+ the exponent has no digits, so just the 1 is taken, and in 0x10 just the 0. For
    // out-of-range rows the value column is informative and not compared.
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
        {"float_range_is_no_limit_here", "1e39", 4, std::errc(), 1e39},
        {"largest_double", "1.7976931348623157e308", 22, std::errc(), 1.7976931348623157e308},
        {"rounds_up_beyond_the_largest", "1.7976931348623159e308", 22,
         std::errc::result_out_of_range, inf},
        {"smallest_subnormal_from_half_of_it_and_more", "2.4703282292062328e-324", 23, std::errc(),
         4.9406564584124654e-324},
        {"half_the_smallest_subnormal_ties_to_zero", "2.4703282292062327208828e-324", 29,
         std::errc::result_out_of_range, 0.0},
        {"negative_zero", "-0.000", 6, std::errc(), -0.0},
        {"infinity_word", "Infinity", 8, std::errc(), inf},
        {"plus_sign", "+1", 0, std::errc::invalid_argument, 0.0},
        {"leading_blank", " 1", 0, std::errc::invalid_argument, 0.0},
        {"lone_point", ".", 0, std::errc::invalid_argument, 0.0},
    };
    for (const ReadCase& c : cases) {
        // Marks an untouched value: any error, out of range included, must leave it in place.
        double value = -99.0;
        const auto [ptr, ec] = ReadFloating(c.text, c.text + std::strlen(c.text), value);
        EXPECT_EQ(ec, c.error) << c.name;
        if (c.error != std::errc::invalid_argument) {
            EXPECT_EQ(static_cast<std::size_t>(ptr - c.text), c.used) << c.name;
        }
        if (c.error == std::errc()) {
            EXPECT_EQ(value, c.value) << c.name;
            // -0.0 and 0.0 compare equal, so the sign needs its own check.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.name;
        } else {
            EXPECT_EQ(value, -99.0) << c.name << ": left as it was";
        }
    }
    float single = 0.0f;
    const char* text = "34.123456789";
    EXPECT_EQ(ReadFloating(text, text + 12, single).ec, std::errc());
    EXPECT_EQ(static_cast<double>(single), 34.12345504760742);  // rounded once, not via double
    // Fits a double, as the table shows, but is beyond the largest float, about 3.4e38; the limit
    // is that of the type read into.
    text = "1e39";
    EXPECT_EQ(ReadFloating(text, text + 4, single).ec, std::errc::result_out_of_range);
    // The edges of single precision, each against strtof.
    const char* const edges[] = {"3.4028234663852886e38", "3.4028235677973366e38",
                                 "3.4028235677973367e38", "1.1754943508222875e-38",
                                 "1.401298464324817e-45", "7.006492321624085e-46",
                                 "7.006492321624086e-46", "-1.5e-45"};
    // The edges come in pairs on either side of a rounding limit. 3.4028235677973366e38 still
    // rounds to the largest float and ...367e38 to infinity; 7.006492321624085e-46 is just under
    // half the smallest float and gives 0, while ...086e-46 rounds up to that float. None of the
    // texts is itself zero, so a 0 from strtof means underflow.
    for (const char* edge : edges) {
        float read = 0.0f;
        const std::errc error = ReadFloating(edge, edge + std::strlen(edge), read).ec;
        const float expected = std::strtof(edge, nullptr);
        if (std::isinf(expected) || expected == 0.0f) {
            EXPECT_EQ(error, std::errc::result_out_of_range) << edge;
        } else {
            EXPECT_EQ(error, std::errc()) << edge;
            EXPECT_EQ(read, expected) << edge;
        }
    }
}

// Rounding goes by the exact binary value: 0.125 is a true tie and gives the even 0.12, and 1e23
// written out shows the double nearest to it. The choice of an exponent comes after rounding, so
// 9.9999995e-5 at six digits is 0.0001. General precision 0 counts as 1, which makes 123456 into
// 1e+05. A NaN keeps its sign.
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
        {0.0, std::chars_format::general, 0, "0"},
        {123456.0, std::chars_format::general, 0, "1e+05"},
        {999999.5, std::chars_format::general, 6, "1e+06"},
        {0.0001, std::chars_format::general, 6, "0.0001"},
        {9.9999995e-5, std::chars_format::general, 6, "0.0001"},
        {1e23, std::chars_format::fixed, 0, "99999999999999991611392"},
        {1e23, std::chars_format::general, 23, "99999999999999991611392"},
        {4.9406564584124654e-324, std::chars_format::general, 17, "4.9406564584124654e-324"},
        {-std::numeric_limits<double>::quiet_NaN(), std::chars_format::fixed, 3, "-nan"},
        {59.95, std::chars_format::fixed, 1, "60.0"},
        {0.125, std::chars_format::fixed, 2, "0.12"},
        {std::numeric_limits<double>::infinity(), std::chars_format::general, 6, "inf"},
    };
    for (const auto& c : cases) {
        char buffer[400];
        const char* end =
            WriteFloating(buffer, buffer + sizeof buffer, c.value, c.format, c.precision);
        EXPECT_EQ(std::string(static_cast<const char*>(buffer), end), c.text) << c.text;
    }
}

// Millions of random values each, magnitudes over 24 decades and every precision the program
// writes: a rounding fault shows on few values.
constexpr int kRandomCount = 1'000'000;

// A small generator with a fixed start, so every run and platform draws the same values and a
// failure can be repeated. Adding or reordering a draw changes all values after it.
class Random {
  public:
    std::uint64_t Next() {
        // The unsigned product wraps modulo 2^64, which is well defined and part of the method.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short periods, so the top 53 are kept.
        return state_ >> 11;
    }
    // Divides by 2^53; 53 bits fit a double exactly, so the result is at least 0 and always below
    // 1.
    double Unit() { return static_cast<double>(Next()) / 9007199254740992.0; }
    // Gives 0 to n - 1; n must be positive, as 0 would divide by zero.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t state_ = 20261216;
};

TEST(FloatChars, RandomValuesAsPrintfWritesThem) {
    Random random;
    for (int i = 0; i < kRandomCount; ++i) {
        // The exponent runs from -7 up to 17, so small and large magnitudes are equally frequent.
        const double magnitude = std::pow(10.0, random.Unit() * 24.0 - 7.0);
        const double value = (random.Below(2) != 0 ? -1.0 : 1.0) * magnitude;
        const bool fixed = random.Below(2) != 0;
        // Fixed takes 0 to 21 decimals, general 1 to 17 significant digits; 17 are enough to tell
        // any two doubles apart.
        const int precision = fixed ? random.Below(22) : 1 + random.Below(17);
        char expected[400];
        std::snprintf(expected, sizeof expected, fixed ? "%.*f" : "%.*g", precision, value);
        char buffer[400];
        const char* end =
            WriteFloating(buffer, buffer + sizeof buffer, value,
                          fixed ? std::chars_format::fixed : std::chars_format::general, precision);
        // ASSERT ends the test at the first difference, where EXPECT could report up to a million.
        ASSERT_EQ(std::string(static_cast<const char*>(buffer), end), expected)
            << (fixed ? "%.*f" : "%.*g") << " precision " << precision;
    }
}

TEST(FloatChars, RandomTextsAsStrtodReadsThem) {
    Random random;
    for (int i = 0; i < kRandomCount; ++i) {
        std::string text = random.Below(2) != 0 ? "-" : "";
        const int digits = 1 + random.Below(18);
        // The point goes before digit number point. With three digits, 0 gives .123 and 1 gives
        // 1.23; 3 is never reached by the loop and leaves a whole number.
        const int point = random.Below(digits + 1);
        for (int d = 0; d < digits; ++d) {
            if (d == point) {
                text += '.';
            }
            text += static_cast<char>('0' + random.Below(10));
        }
        if (random.Below(3) == 0) {
            // Exponents run from -20 to 19. With at most 18 digits the value stays below 1e37, and
            // the smallest that is not zero is 1e-38, a subnormal float, so no text may report an
            // error.
            text += 'e' + std::to_string(random.Below(41) - 20);  // within the float range
        }
        double wide = 0.0;
        ASSERT_EQ(ReadFloating(text.data(), text.data() + text.size(), wide).ec, std::errc())
            << text;
        // strtod and strtof take their decimal point from the C locale, so the comparison relies
        // on the program keeping the default one.
        ASSERT_EQ(wide, std::strtod(text.c_str(), nullptr)) << text;
        // Read again from the text and not converted from wide, which would round twice.
        float single = 0.0f;
        ASSERT_EQ(ReadFloating(text.data(), text.data() + text.size(), single).ec, std::errc())
            << text;
        ASSERT_EQ(single, std::strtof(text.c_str(), nullptr)) << text;
    }
    // Halfway between two floats: the tie goes to the even one, never twice rounded.
    const char* const ties[] = {"16777217", "16777219", "16777217.0000001",
                                "0.500000029802322387695"};
    for (const char* text : ties) {
        float single = 0.0f;
        // The result is not looked at: a failed reading would leave 0, which none of these texts
        // stands for, and the comparison would fail.
        ReadFloating(text, text + std::strlen(text), single);
        EXPECT_EQ(single, std::strtof(text, nullptr)) << text;
    }
}

}  // namespace
}  // namespace projkit
