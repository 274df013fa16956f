// The window's number fields: the check and display of text/field_number.h on the edits' wide
// characters.
#include "platform/number_text.h"

#include <gtest/gtest.h>

namespace projkit::platform {

namespace {

using platform::FormatFieldNumber;
using platform::ParseFieldNumber;

TEST(FieldNumber, NonLatinCharactersAreNoNumber) {
    double value = 0.0;
    EXPECT_FALSE(ParseFieldNumber(QStringLiteral("5\u00a0\u0661"), value));
}

// The first 31 characters are counted as characters, not as the bytes of an encoding.
TEST(FieldNumber, CutAt31CharactersOfWideText) {
    double value = 0.0;
    EXPECT_TRUE(ParseFieldNumber(
        QStringLiteral("1") + QString(30, QChar(' ')) + QStringLiteral("\u0661"), value));
    EXPECT_EQ(value, 1.0);
}

TEST(FieldDisplay, WritesPercentG) {
    EXPECT_EQ(FormatFieldNumber(3762156.103103933, 15), QStringLiteral("3762156.10310393"));
    EXPECT_EQ(FormatFieldNumber(static_cast<double>(34.1f), 6), QStringLiteral("34.1"));
}

}  // namespace

}  // namespace projkit::platform
