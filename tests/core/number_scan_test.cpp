#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "text/number_scan.h"

namespace projkit {
namespace {

struct ScanRow {
    const char* name;
    const char* text;
    std::size_t used;  // 0: no number
    double value;
};

class ScanTable : public testing::TestWithParam<ScanRow> {};

TEST_P(ScanTable, ReadsTheLongestDecimalPrefix) {
    const ScanRow& row = GetParam();
    double value = -99.0;
    EXPECT_EQ(ScanDouble(row.text, value), row.used);
    EXPECT_EQ(value, row.used == 0 ? -99.0 : row.value);  // no number leaves the value alone
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScanTable,
    testing::Values(ScanRow{"Plain", "34.0", 4, 34.0},
                    ScanRow{"BlanksSignAndTail", " \t-75.5xyz", 7, -75.5},
                    ScanRow{"PlusSign", "+1", 2, 1.0}, ScanRow{"Exponent", "1e1", 3, 10.0},
                    ScanRow{"NegativeExponent", "25E-1", 5, 2.5},
                    ScanRow{"ExponentWithoutDigitsEndsBeforeE", "1e+", 1, 1.0},
                    ScanRow{"LeadingPoint", ".5", 2, 0.5}, ScanRow{"TrailingPoint", "7.", 2, 7.0},
                    ScanRow{"CommaEndsTheNumber", "34,12", 2, 34.0},
                    ScanRow{"HexIsOnlyItsZero", "0x10", 1, 0.0},
                    ScanRow{"Overflow", "-1e999", 6, -std::numeric_limits<double>::infinity()},
                    ScanRow{"Underflow", "1e-400", 6, 0.0}, ScanRow{"Empty", "", 0, 0},
                    ScanRow{"OnlyBlanks", "   ", 0, 0}, ScanRow{"Letters", "abc", 0, 0},
                    ScanRow{"SignAlone", "-", 0, 0}, ScanRow{"PointAlone", ".", 0, 0},
                    ScanRow{"Infinity", "inf", 0, 0}, ScanRow{"NotANumber", "nan", 0, 0}),
    [](const testing::TestParamInfo<ScanRow>& info) { return info.param.name; });

TEST(ScanFloat, RoundsOnceToSinglePrecision) {
    float value = 0;
    EXPECT_EQ(ScanFloat("34.123456789", value), 12u);
    EXPECT_EQ(static_cast<double>(value), 34.12345504760742);
    EXPECT_EQ(ScanFloat("1e39", value), 4u);
    EXPECT_EQ(value, std::numeric_limits<float>::infinity());
    EXPECT_EQ(ScanFloat("-1e-50", value), 6u);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(std::signbit(value));
}

// Out of range is told apart by the digits and the exponent together, even where the digits
// outnumber what a short exponent could reach: a text of a million digits is still a number.
TEST(ScanDouble, OutOfRangeDirectionWithMillionsOfDigits) {
    const std::string zeros(1'000'000, '0');
    const struct {
        const char* name;
        std::string text;
        double value;
    } rows[] = {
        // 10^(1000400 - 1000001): far above the range, though the exponent has seven digits
        {"HugeAfterLeadingZeros", "0." + zeros + "1e1000400",
         std::numeric_limits<double>::infinity()},
        {"NegativeHugeAfterLeadingZeros", "-0." + zeros + "1e1000400",
         -std::numeric_limits<double>::infinity()},
        // 10^(1000000 - 1000400): far below it
        {"TinyAfterManyDigits", "1" + zeros + "e-1000400", 0.0},
        // and one in range after all: 10^(1000003 - 1000001)
        {"InRangeAfterLeadingZeros", "0." + zeros + "1e1000003", 100.0},
    };
    for (const auto& row : rows) {
        double value = -99.0;
        EXPECT_EQ(ScanDouble(row.text, value), row.text.size()) << row.name;
        EXPECT_EQ(value, row.value) << row.name;
        float single = -99.0f;
        EXPECT_EQ(ScanFloat(row.text, single), row.text.size()) << row.name;
        EXPECT_EQ(single, static_cast<float>(row.value)) << row.name;
    }
}

}  // namespace
}  // namespace projkit
