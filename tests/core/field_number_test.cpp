// The number check and display of number fields.
#include "text/field_number.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <string>

namespace projkit {
namespace {

// Turns the range writer into a string for comparison. The text ends at the returned pointer, so
// no terminating zero is relied on.
std::string FormatFieldNumber(double value, int precision) {
    char buffer[kFieldNumberTextMax];
    return std::string(buffer,
                       FormatFieldNumberTo(buffer, buffer + sizeof buffer, value, precision));
}

struct AcceptedCase {
    const char* name;
    const char* text;
    double value;
};

// Test names show the row's name, not its bytes.
void PrintTo(const AcceptedCase& row, std::ostream* out) {
    *out << row.name;
}

class AcceptedNumber : public ::testing::TestWithParam<AcceptedCase> {};

// The number must be accepted and equal to the last bit; infinity compares equal to itself, so the
// overflow row needs no special case.
TEST_P(AcceptedNumber, ReadsTheValue) {
    // No row expects -1, so a parser that reports success without storing a value is caught.
    double value = -1.0;
    ASSERT_TRUE(ParseFieldNumber(GetParam().text, value));
    EXPECT_EQ(value, GetParam().value);
}

// Blanks and tabs may stand on either side of the number. In the long row the first 31 characters
// are the 1 and 30 blanks, which read as 1. Overflow is accepted as infinity, whereas the word inf
// and an underflow to zero are refused below.
INSTANTIATE_TEST_SUITE_P(
    Field, AcceptedNumber,
    ::testing::Values(
        AcceptedCase{"plain", "500000", 500000.0},
        AcceptedCase{"blanks_and_tabs_around", " \t 500000 \t", 500000.0},
        AcceptedCase{"zero_digit", "0", 0.0}, AcceptedCase{"zero_point_zero", "0.0", 0.0},
        AcceptedCase{"leading_point", ".5", 0.5}, AcceptedCase{"trailing_point", "5.", 5.0},
        AcceptedCase{"plus_sign", "+12.5", 12.5}, AcceptedCase{"negative", "-75.5", -75.5},
        AcceptedCase{"exponent", "1e6", 1e6}, AcceptedCase{"signed_exponent", "2.5E-3", 2.5e-3},
        // Only the first 31 characters are read: the 'x' at position 33 is never seen.
        AcceptedCase{"long_text_cut_at_31", "1                               x", 1.0},
        AcceptedCase{"correct_rounding", "3762156.103103933", 3762156.103103933},
        AcceptedCase{"overflow_to_infinity", "1e400", std::numeric_limits<double>::infinity()}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    const char* text;
};

// Test names show the row's name, not its bytes.
void PrintTo(const RefusedCase& row, std::ostream* out) {
    *out << row.name;
}

class RefusedNumber : public ::testing::TestWithParam<RefusedCase> {};

// A refused text must leave the caller's number as it was, so a field can keep its former value
// without saving it first.
TEST_P(RefusedNumber, LeavesTheValueAlone) {
    // A value that none of the texts could give, so any store by the parser shows.
    double value = 42.0;
    EXPECT_FALSE(ParseFieldNumber(GetParam().text, value));
    EXPECT_EQ(value, 42.0);
}

// A zero result is accepted for 0 and 0.0 but refused here for -0, +0, .0 and 1e-400, so the check
// looks at the text and not just at the value. The whole text has to be used: 500000m, 1 2 and
// 0x10 are refused rather than read up to the first odd character. A newline is not skipped as
// blanks and tabs are.
INSTANTIATE_TEST_SUITE_P(
    Field, RefusedNumber,
    ::testing::Values(RefusedCase{"empty", ""}, RefusedCase{"blank", "   "},
                      RefusedCase{"unit_after_number", "500000m"},
                      RefusedCase{"negative_zero", "-0"}, RefusedCase{"positive_zero", "+0"},
                      RefusedCase{"point_zero", ".0"}, RefusedCase{"underflow_to_zero", "1e-400"},
                      RefusedCase{"lone_point", "."}, RefusedCase{"lone_sign", "-"},
                      RefusedCase{"exponent_without_digits", "1e"},
                      RefusedCase{"hexadecimal", "0x10"}, RefusedCase{"infinity", "inf"},
                      RefusedCase{"not_a_number", "nan"}, RefusedCase{"two_numbers", "1 2"},
                      RefusedCase{"newline_before", "\n5"}, RefusedCase{"comma_decimal", "1,5"},
                      RefusedCase{"letters", "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
    const char* name;
    double value;
    // Counts significant digits, not decimals: the rows use 6 for single-precision values and 15
    // for doubles.
    int precision;
    const char* text;
};

// Test names show the row's name, not its bytes.
void PrintTo(const FormatCase& row, std::ostream* out) {
    *out << row.name;
}

class FieldDisplay : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FieldDisplay, WritesPercentG) {
    EXPECT_EQ(FormatFieldNumber(GetParam().value, GetParam().precision), GetParam().text);
}

// As with %g, trailing zeros are dropped, and an exponent is used below 0.0001 or once the value
// has more whole digits than the precision: 1e15 has 16, so at 15 it becomes 1e+15.
// 3762156.103103933 has 16 digits and loses its last one. Row names become test names, hence the
// underscores in place of blanks.
INSTANTIATE_TEST_SUITE_P(
    Field, FieldDisplay,
    ::testing::Values(FormatCase{"whole_single", 34.0, 6, "34"},
                      FormatCase{"single_rounds_to_six_digits", 34.123456, 6, "34.1235"},
                      // The float nearest 34.1 shows as 34.1 once rounded to six digits.
                      FormatCase{"float_of_34_1", static_cast<double>(34.1f), 6, "34.1"},
                      FormatCase{"negative_half", -75.5, 6, "-75.5"},
                      FormatCase{"double_zero", 0.0, 15, "0"},
                      FormatCase{"double_whole", 500000.0, 15, "500000"},
                      FormatCase{"double_fifteen_digits", 3762156.103103933, 15,
                                 "3762156.10310393"},
                      FormatCase{"exponent_from_ten_to_the_fifteenth", 1e15, 15, "1e+15"},
                      FormatCase{"exponent_below_ten_thousandth", 0.00001, 15, "1e-05"},
                      FormatCase{"bound_of_range_prompt", -180.0, 15, "-180"},
                      FormatCase{"infinity", std::numeric_limits<double>::infinity(), 15, "inf"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace projkit
