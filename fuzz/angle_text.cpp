// The angle-text reader in both formats, on any bytes.
//
// Properties:
// - a text is accepted exactly when the format's rule says so (decimal: it begins with a decimal
//   number; deg,min,sec: the degrees begin with one and the minutes and seconds, where given,
//   begin with one or are blank), and a refused text leaves the angle NaN;
// - a decimal reading is the C library's strtof and strtod of the same text wherever those read
//   a decimal number, to the bit and to the character;
// - an accepted finite angle, written (FormatCoordinate, and FormatCoordinateTo with 0 to 17
//   decimals of the seconds) and read again, comes back within the rounding of the written form;
//   writing and reading it once more changes nothing, or in deg,min,sec (where single precision
//   resolves the seconds written) at most one step, after which the rounds repeat; an angle
//   that is not finite is written as a text that reads as no angle.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "text/coordinate_text.h"
#include "text/number_scan.h"

namespace {

using namespace projkit;
using projkit::fuzz::IsCSpace;
using projkit::fuzz::IsDigit;
using projkit::fuzz::Show;

// Where the number of a text would start: after white space and one sign.
std::size_t NumberStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    return i;
}

bool BeginsWithDecimal(std::string_view text) {
    const std::size_t i = NumberStart(text);
    return i < text.size() &&
           (IsDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && IsDigit(text[i + 1])));
}

bool IsBlankField(std::string_view text) {
    for (const char c : text) {
        if (!IsCSpace(c)) {
            return false;
        }
    }
    return true;
}

// The deg,min,sec rule, field by field; text from a third comma on is not looked at.
bool DmsAccepts(std::string_view text) {
    for (int field = 0; field < 3; ++field) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        if (!BeginsWithDecimal(part) && (field == 0 || !IsBlankField(part))) {
            return false;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    return true;
}

template <typename T>
bool SameBits(T a, T b) {
    return std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(a) ==
           std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(b);
}

// ScanFloat and ScanDouble against strtof and strtod (the process runs in the C locale). The C
// library also reads "inf", "nan" and hexadecimal, which are no numbers here: there only the
// leading "0" of "0x..." counts, and "inf" and "nan" read as nothing.
template <typename T, typename Scan, typename Strto>
void CheckAgainstC(std::string_view text, Scan scan, Strto strto) {
    const std::string copy(text);  // the C functions stop at the first NUL, as the scan does
    char* end = nullptr;
    const T expected = strto(copy.c_str(), &end);
    const std::size_t expectedUsed = static_cast<std::size_t>(end - copy.c_str());
    T value = T(-7);
    const std::size_t used = scan(text, value);
    const std::size_t start = NumberStart(copy);
    const char first = start < copy.size() ? copy[start] : '\0';
    if (first == 'i' || first == 'I' || first == 'n' || first == 'N') {
        FUZZ_CHECK(used == 0, "inf or nan read as a number: " + Show(text));
        return;
    }
    if (first == '0' && start + 1 < copy.size() && (copy[start + 1] | 0x20) == 'x') {
        FUZZ_CHECK(used == start + 1 && value == T(0),
                   "hexadecimal not cut after its 0: " + Show(text));
        return;
    }
    FUZZ_CHECK(used == expectedUsed, "length differs from the C library's: " + Show(text));
    if (used != 0) {
        FUZZ_CHECK(SameBits(value, expected), "value differs from the C library's: " + Show(text));
    } else {
        FUZZ_CHECK(value == T(-7), "a text without a number changed the value: " + Show(text));
    }
}

// Half a step of single precision at magnitude x: the most one rounding to float moves it.
double HalfStep(double x) {
    if (!(std::fabs(x) < std::numeric_limits<float>::max())) {
        return std::numeric_limits<double>::infinity();
    }
    const float f = static_cast<float>(std::fabs(x));
    return (static_cast<double>(std::nextafter(f, std::numeric_limits<float>::infinity())) - f) /
           2.0;
}

// How far an angle written with `decimals` digits of the seconds may read back from it.
double ReadBackBound(int format, float angle, int decimals, std::string_view written) {
    const double a = std::fabs(static_cast<double>(angle));
    const bool dmsForm = format == kAngleDms && written.find(',') != std::string_view::npos;
    if (!dmsForm) {
        // "%g": half a unit of the sixth significant digit, at most 5e-6 of the angle, then one
        // rounding of that decimal to single precision (and the smallest subnormal step).
        return a * 5e-6 + 2.0 * HalfStep(a * (1.0 + 5e-6)) +
               static_cast<double>(std::numeric_limits<float>::denorm_min());
    }
    // Seconds rounded to `decimals` digits, then two roundings to single precision (after the
    // minutes and after the seconds) of sums no larger than the angle and a degree; the
    // single-precision 1/3600 and the reading of the seconds themselves add below 2e-9 degrees.
    return 0.5 * std::pow(10.0, -decimals) / 3600.0 + 2.0 * HalfStep(a + 1.0) + 2e-9;
}

std::string Write(int format, float angle, int decimals) {
    // Exactly the room the header asks for, on the heap, so that a longer text is caught.
    const std::size_t room = kCoordinateTextMax + (decimals > 1 ? decimals - 1 : 0);
    std::vector<char> buffer(room);
    char* end = FormatCoordinateTo(buffer.data(), buffer.data() + room, format, angle, decimals);
    // to_chars answers a lack of room with the end of the buffer, so a full buffer is suspect.
    FUZZ_CHECK(end > buffer.data() && end < buffer.data() + room,
               "no room to write the angle " + std::to_string(angle));
    return std::string(buffer.data(), end);
}

void CheckRoundTrip(int format, float angle, int decimals, std::string_view original) {
    const std::string written = Write(format, angle, decimals);
    float back = 0.0f;
    const bool read = ParseAngle(format, written, back);
    if (!std::isfinite(angle)) {
        FUZZ_CHECK(!read && std::isnan(back),
                   "the text of an angle that is not finite read back: " + Show(written));
        return;
    }
    FUZZ_CHECK(read,
               "a written angle did not read back: " + Show(written) + " from " + Show(original));
    const double error = std::fabs(static_cast<double>(back) - static_cast<double>(angle));
    FUZZ_CHECK(error <= ReadBackBound(format, angle, decimals, written),
               "written " + Show(written) + " reads back " + std::to_string(error) +
                   " degrees away, from " + Show(original));
    // Further rounds settle at once. A decimal text is a fixed point. A deg,min,sec text is one
    // too, or swings between two neighbouring angles: "7,41,60.0" reads as 7.7000003, which is
    // written "7,42,0.0" and reads as 7.6999998, whose text is "7,41,60.0" again (the seconds
    // are not carried, and the reading rounds after each addition); or it takes that one step
    // once and stays ("0,-24,-60.0", "0,-25,-0.0", then "0,-25,0.0"). That holds where one
    // single-precision step is finer than half the last digit of the seconds. Where it is not
    // (seconds with many decimals, or angles of hundreds of degrees), the reading's rounding of
    // the degrees and minutes before the seconds are added can count part of the seconds twice,
    // and each round may walk a step on ("0,6,0.00001341104507446" reads a step above the angle
    // it was written from, "666,51,35.9" one below); every round still keeps the bound above.
    const std::string again = Write(format, back, decimals);
    float backAgain = 0.0f;
    FUZZ_CHECK(ParseAngle(format, again, backAgain), "second text unread: " + Show(again));
    const bool dmsForm = written.find(',') != std::string::npos;
    // Both roundings of the reading, in seconds, and the seconds' own reading and 1/3600.
    const double readingSeconds =
        2.0 * HalfStep(std::fabs(static_cast<double>(back)) + 1.0) * 3600.0 + 4e-6;
    if (dmsForm && readingSeconds >= 0.5 * std::pow(10.0, -decimals)) {
        return;
    }
    const float step = std::nextafter(back, backAgain) - back;
    FUZZ_CHECK(
        backAgain == back || (dmsForm && backAgain == back + step),
        "second round moved " + Show(written) + " to " + Show(again) + ", from " + Show(original));
    if (backAgain != back) {
        float third = 0.0f;
        FUZZ_CHECK(ParseAngle(format, Write(format, backAgain, decimals), third) &&
                       (third == back || third == backAgain),
                   "third round drifted from " + Show(written) + ", from " + Show(original));
    }
    // The six digits of "%g" stay as they are. (In deg,min,sec an angle just beyond the int
    // range, written "2.14748e+09", may come back inside it and be written "2147480064,0,0.0".)
    if (format != kAngleDms) {
        FUZZ_CHECK(again == written, "text moved: " + Show(written) + " to " + Show(again));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    CheckAgainstC<float>(text, ScanFloat, std::strtof);
    CheckAgainstC<double>(text, ScanDouble, std::strtod);

    for (const int format : {kAngleDecimal, kAngleDms}) {
        float angle = 12.5f;
        const bool read = ParseAngle(format, text, angle);
        const bool rule = format == kAngleDms ? DmsAccepts(text) : BeginsWithDecimal(text);
        FUZZ_CHECK(read == rule, std::string(read ? "accepted " : "refused ") + Show(text) +
                                     (format == kAngleDms ? " as deg,min,sec" : " as decimal"));
        if (!read) {
            FUZZ_CHECK(std::isnan(angle), "a refused text left an angle: " + Show(text));
            continue;
        }
        if (format == kAngleDecimal) {
            float expected = 0.0f;
            ScanFloat(text, expected);
            FUZZ_CHECK(SameBits(angle, expected), "decimal angle is not the scan's: " + Show(text));
        }
        CheckRoundTrip(format, angle, 1, text);
        FUZZ_CHECK(FormatCoordinate(format, angle) == Write(format, angle, 1),
                   "FormatCoordinate and FormatCoordinateTo differ on " + Show(text));
        if (format == kAngleDms) {
            for (const int decimals : {0, 2, 5, 17}) {
                CheckRoundTrip(format, angle, decimals, text);
            }
        }
    }
    return 0;
}
