// The batch conversion's fast number paths against their definitions: reading against the core's
// scan, fixed notation against printf.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "batch/number_text.h"
#include "batch/scaled_units.h"
#include "tests/core/range_writer_check.h"
#include "text/number_scan.h"

namespace projkit::batch {
namespace {

std::string Fixed(float value, int decimals) {
    char text[512];
    return std::string(text, WriteFixed(text, text + sizeof text, value, decimals));
}

std::string Fixed(double value, int decimals) {
    char text[512];
    return std::string(text, WriteFixed(text, text + sizeof text, value, decimals));
}

std::string Printf(double value, int decimals) {
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Values whose scaled value lies exactly halfway: printf rounds those to even.
TEST(WriteFixedTest, TiesGoToEven) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } ties[] = {
        {0.5, 0, "0"},          {1.5, 0, "2"},
        {2.5, 0, "2"},          {-2.5, 0, "-2"},
        {0.25, 1, "0.2"},       {0.75, 1, "0.8"},
        {0.125, 2, "0.12"},     {0.0625, 3, "0.062"},
        {-0.0625, 3, "-0.062"}, {1234.5625, 3, "1234.562"},
    };
    for (const auto& tie : ties) {
        EXPECT_EQ(Fixed(tie.value, tie.decimals), tie.text) << tie.value;
        EXPECT_EQ(Fixed(static_cast<float>(tie.value), tie.decimals), tie.text) << tie.value;
    }
}

TEST(WriteFixedTest, SignsZerosAndRareValuesAsPrintf) {
    const double values[] = {0.0,
                             -0.0,
                             -0.0004,
                             0.0004,
                             1e-300,
                             -1e-320,
                             1e10,
                             -1e10,
                             9.99e9,
                             1e300,
                             1e-30,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const double value : values) {
        for (int decimals = 0; decimals <= 17; ++decimals) {
            EXPECT_EQ(Fixed(value, decimals), Printf(value, decimals)) << value << " " << decimals;
            const auto single = static_cast<float>(value);
            EXPECT_EQ(Fixed(single, decimals), Printf(single, decimals))
                << single << " " << decimals;
        }
    }
}

// Random bit patterns over the magnitudes of metres and degrees, at every precision.
TEST(WriteFixedTest, ManyValuesAsPrintf) {
    std::uint64_t state = 7;
    int differences = 0;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double magnitude =
            std::ldexp(1.0, static_cast<int>(state >> 58) - 20);  // 2^-20..2^43
        const double value =
            (static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) * magnitude;
        const auto single = static_cast<float>(value);
        const int decimals = static_cast<int>((state >> 20) % 10);
        differences += Fixed(value, decimals) != Printf(value, decimals);
        differences += Fixed(single, decimals) != Printf(single, decimals);
    }
    EXPECT_EQ(differences, 0);
}

std::string General(double value, int digits) {
    char text[512];
    return std::string(text, WriteGeneral(text, text + sizeof text, value, digits));
}

std::string PrintfGeneral(double value, int digits) {
    char text[512];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// Significant digits as printf writes them: where rounding adds a digit before the point, where
// the fraction's zeros go, ties, the edges of the whole-number path and values beyond it.
TEST(WriteGeneralTest, HardValuesAsPrintf) {
    const double values[] = {1.0,
                             -1.0,
                             0.999999999999999,
                             99999.99999999999,
                             999999.9999999999,
                             -999999.9999999999,
                             9999999999.999998,
                             9999999999.5,
                             9999999.5,
                             100000.0,
                             500000.5,
                             123456.0009765625,  // halfway at 9 decimals
                             4649776.224819442,
                             1e10,
                             1e15,
                             0.5,
                             -0.0,
                             0.0,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double value : values) {
        for (int digits = 0; digits <= 18; ++digits) {
            EXPECT_EQ(General(value, digits), PrintfGeneral(value, digits))
                << value << " " << digits;
        }
    }
}

// Random bit patterns over the magnitudes of metres, at every count of digits.
TEST(WriteGeneralTest, ManyValuesAsPrintf) {
    std::uint64_t state = 5;
    int differences = 0;
    for (int i = 0; i < 300000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double magnitude = std::ldexp(1.0, static_cast<int>(state >> 59));  // 2^0..2^31
        double value = (static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0) * magnitude;
        if ((state >> 9) % 4 == 0) {
            // a value with few binary digits, often halfway between two outputs
            value = std::ldexp(std::round(std::ldexp(value, 12)), -12);
        }
        const int digits = 1 + static_cast<int>((state >> 20) % 17);
        const std::string ours = General(value, digits);
        const std::string theirs = PrintfGeneral(value, digits);
        if (ours != theirs && ++differences <= 10) {
            ADD_FAILURE() << ours << " against " << theirs << " for %." << digits << "g";
        }
    }
    EXPECT_EQ(differences, 0);
}

#if defined(__SIZEOF_INT128__)
// The 64-bit rounding (the WebAssembly build's) against the 128-bit one, on mantissas of every
// width with low bits cleared (which puts many products exactly on a half), every power of ten
// fixed notation takes and every shift whose result fits: either side of the split at 32 bits,
// and shifts so large that the result is zero.
TEST(WriteFixedTest, SixtyFourBitRoundingAsOneHundredTwentyEightBit) {
    std::uint64_t state = 11;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state;
    };
    int differences = 0;
    std::uint64_t scale = 1;
    for (int decimals = 0; decimals <= 9; ++decimals, scale *= 10) {
        for (int shift = 1; shift <= 127; ++shift) {
            for (int i = 0; i < 400; ++i) {
                const int width = 1 + static_cast<int>(next() % 53);
                const int cleared = static_cast<int>(next() % 40);
                std::uint64_t mantissa =
                    (next() >> (64 - width)) | (std::uint64_t{1} << (width - 1));
                mantissa &= ~((std::uint64_t{1} << cleared) - 1);
                // results near 2^64 are outside both functions' range
                if (width + std::bit_width(scale) - shift > 62) {
                    continue;
                }
                const std::uint64_t fast = RoundedScaledUnits64(mantissa, scale, shift);
                const std::uint64_t wide = RoundedScaledUnits128(mantissa, scale, shift);
                if (fast != wide) {
                    ADD_FAILURE() << mantissa << " * " << scale << " >> " << shift << ": " << fast
                                  << " against " << wide;
                    if (++differences == 10) {
                        return;
                    }
                }
            }
        }
    }
}
#endif

// Every text either way gives the core scan's answer: taken whole with its value, or refused.
TEST(ReadWholeTest, AgreesWithTheCoreScan) {
    const char* texts[] = {
        "34",   "-75.5", "+5",   ".5",  "5.",       "-.5",    "1e5",      "1E+5",    "1e", "1e+",
        "0x10", "inf",   "-inf", "nan", "infinity", "1e400",  "1e-400",   "-0",      "",   "-",
        ".",    "34x",   " 34",  "34 ", "1.5e-45",  "3.5e38", "585360.4", "00012.50"};
    for (const char* text : texts) {
        const std::string_view view(text);
        float scannedFloat = 0.0f;
        const bool wholeFloat = !view.empty() && ScanFloat(view, scannedFloat) == view.size();
        float readFloat = 0.0f;
        EXPECT_EQ(ReadWholeFloat(view, readFloat), wholeFloat) << '"' << text << '"';
        if (wholeFloat) {
            EXPECT_EQ(std::memcmp(&readFloat, &scannedFloat, sizeof readFloat), 0) << text;
        }
        double scannedDouble = 0.0;
        const bool wholeDouble = !view.empty() && ScanDouble(view, scannedDouble) == view.size();
        double readDouble = 0.0;
        EXPECT_EQ(ReadWholeDouble(view, readDouble), wholeDouble) << '"' << text << '"';
        if (wholeDouble) {
            EXPECT_EQ(std::memcmp(&readDouble, &scannedDouble, sizeof readDouble), 0) << text;
        }
    }
}

// Every writer of the command line's results, in a range too small for its text, stops at the
// range's end.
TEST(WriteFixedTest, NeverBeyondTheRange) {
    using testing_support::ExpectWritesWithinRange;
    ExpectWritesWithinRange("float_fast", "-0.500", [](char* first, char* last) {
        return WriteFixed(first, last, -0.5f, 3);
    });
    ExpectWritesWithinRange("float_to_chars", "1.2500000000", [](char* first, char* last) {
        return WriteFixed(first, last, 1.25f, 10);
    });
    ExpectWritesWithinRange("double_fast", "3762156.10308719", [](char* first, char* last) {
        return WriteFixed(first, last, 3762156.103087190, 8);
    });
    ExpectWritesWithinRange(
        "double_to_chars", "100000000000000000000.00",
        [](char* first, char* last) { return WriteFixed(first, last, 1e20, 2); });
}

}  // namespace
}  // namespace projkit::batch
