// The reader of angles as people write them (ReadAngle with AngleForm::kAny, ReadPair) and the
// writer of the hemisphere forms, on any bytes.
//
// Properties:
// - the single- and double-precision readers take the same texts and refuse the others for the
//   same reason, but for minutes or seconds just below 60 that single precision rounds to 60;
//   the sign of an angle read is its letter's;
// - every form the writer produces (dms-hemisphere, dm-hemisphere, decimal-hemisphere, for a
//   latitude, a longitude or an angle on its own, with 0 to 12 decimals) is read back to the
//   same angle within half a unit of the last digit written: for an angle taken from the input
//   bytes, and for the angle the input text read as;
// - a pair written as "<latitude> <longitude>" in a hemisphere form, in either order, and as
//   "<latitude>, <longitude>", reads back as the same pair.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "point/angle_forms.h"
#include "point/pair.h"
#include "point/refusal.h"
#include "point/rules.h"

namespace {

using namespace projkit;
using namespace projkit::point;
using projkit::fuzz::Show;

constexpr AngleOutput kForms[] = {AngleOutput::kDmsHemisphere, AngleOutput::kDmHemisphere,
                                  AngleOutput::kDecimalHemisphere};
constexpr Axis kAxes[] = {Axis::kLatitude, Axis::kLongitude, Axis::kAngle};

bool IsSixty(Refusal refusal) {
    return refusal == Refusal::kLatitudeDmsSixty || refusal == Refusal::kLongitudeDmsSixty ||
           refusal == Refusal::kAngleDmsSixty;
}

// Half a unit of the last digit a form writes with `decimals`, in degrees, and the rounding of
// the double arithmetic around it.
double Tolerance(AngleOutput form, int decimals, double angle) {
    const double unit = form == AngleOutput::kDmsHemisphere  ? 1.0 / 3600
                        : form == AngleOutput::kDmHemisphere ? 1.0 / 60
                                                             : 1.0;
    return unit * 0.5 * std::pow(10.0, -decimals) + std::fabs(angle) * 1e-15 + 1e-15;
}

std::string Write(double angle, AngleOutput form, Axis axis, int decimals) {
    char text[kAngleTextMax + 20];
    char* end = WriteAngle(text, text + sizeof text, angle, form, axis, decimals);
    return std::string(text, end);
}

void CheckWrittenReadsBack(double angle, AngleOutput form, Axis axis, int decimals) {
    const std::string written = Write(angle, form, axis, decimals);
    double back = 0.0;
    const Refusal refusal = ReadAngle(written, AngleForm::kAny, axis, back);
    FUZZ_CHECK(refusal == Refusal::kNone, "a written angle is refused: " + Show(written));
    FUZZ_CHECK(std::fabs(back - angle) <= Tolerance(form, decimals, angle),
               "a written angle reads back elsewhere: " + Show(written));
}

void CheckPairReadsBack(double latitude, double longitude, AngleOutput form, int decimals) {
    const std::string lat = Write(latitude, form, Axis::kLatitude, decimals);
    const std::string lon = Write(longitude, form, Axis::kLongitude, decimals);
    for (const std::string& text : {lat + " " + lon, lon + " " + lat, lat + ", " + lon}) {
        double backLatitude = 0.0;
        double backLongitude = 0.0;
        FUZZ_CHECK(ReadPair(text, backLatitude, backLongitude) == Refusal::kNone,
                   "a written pair is refused: " + Show(text));
        FUZZ_CHECK(std::fabs(backLatitude - latitude) <= Tolerance(form, decimals, latitude) &&
                       std::fabs(backLongitude - longitude) <= Tolerance(form, decimals, longitude),
                   "a written pair reads back elsewhere: " + Show(text));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The text as an angle on each axis, in both precisions.
    for (const Axis axis : kAxes) {
        double exact = 0.0;
        float single = 0.0f;
        char letter = 0;
        const Refusal exactRefusal = ReadAnyAngle(text, axis, exact, &letter);
        const Refusal singleRefusal = ReadAngle(text, AngleForm::kAny, axis, single);
        FUZZ_CHECK(exactRefusal == singleRefusal ||
                       (exactRefusal == Refusal::kNone && IsSixty(singleRefusal)),
                   "the two precisions disagree on " + Show(text));
        if (exactRefusal != Refusal::kNone) {
            continue;
        }
        if (letter == 'S' || letter == 'W') {
            FUZZ_CHECK(!(exact > 0.0), "a southern or western angle is positive: " + Show(text));
        } else if (letter != 0) {
            FUZZ_CHECK(!(exact < 0.0), "a northern or eastern angle is negative: " + Show(text));
        }
        if (singleRefusal == Refusal::kNone && std::fabs(exact) < 1e30) {
            FUZZ_CHECK(
                std::fabs(static_cast<double>(single) - exact) <= std::fabs(exact) * 1e-6 + 1e-6,
                "the two precisions read apart: " + Show(text));
        }
        if (std::fabs(exact) <= 1e6) {
            for (const AngleOutput form : kForms) {
                CheckWrittenReadsBack(exact, form, axis, 9);
            }
        }
    }

    // The text as a pair, in both precisions: the same texts taken.
    double latitude = 0.0;
    double longitude = 0.0;
    float singleLatitude = 0.0f;
    float singleLongitude = 0.0f;
    const Refusal exactPair = ReadPair(text, latitude, longitude);
    const Refusal singlePair = ReadPair(text, singleLatitude, singleLongitude);
    FUZZ_CHECK(exactPair == singlePair || (exactPair == Refusal::kNone && IsSixty(singlePair)),
               "the two precisions read a pair apart: " + Show(text));

    // An angle from the bytes, written in each form and read back.
    if (size >= 10) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, data, sizeof bits);
        double angle = std::bit_cast<double>(bits);
        if (!std::isfinite(angle)) {
            return 0;
        }
        angle = std::fmod(angle, 360.0);
        const AngleOutput form = kForms[data[8] % 3];
        const Axis axis = kAxes[(data[8] / 3) % 3];
        const int decimals = data[9] % 13;
        CheckWrittenReadsBack(angle, form, axis, decimals);
        CheckPairReadsBack(std::fmod(angle, 90.0), angle / 2.0, form, decimals);
    }
    return 0;
}
