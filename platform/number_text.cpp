/*
 * Carries field numbers between QString and the byte-based routines that hold the actual rules.
 */
#include "platform/number_text.h"

#include <string>

#include "text/field_number.h"

namespace projkit::platform {

bool ParseFieldNumber(const QString& text, double& value) {
    // Characters outside Latin-1 become '?', which no number contains.
    const std::string field =
        text.left(static_cast<qsizetype>(projkit::kFieldNumberChars)).toLatin1().toStdString();
    return projkit::ParseFieldNumber(field, value);
}

QString FormatFieldNumber(double value, int precision) {
    char buffer[projkit::kFieldNumberTextMax];
    const char* end =
        projkit::FormatFieldNumberTo(buffer, buffer + sizeof buffer, value, precision);
    // The length comes from the returned end pointer, so the buffer needs no terminating zero.
    return QString::fromLatin1(buffer, end - buffer);
}

}  // namespace projkit::platform
