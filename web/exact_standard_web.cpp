// The page's exact mode converts in the zone it is given, with the core's own transverse
// Mercator (engine/exact_utm.cpp). The standard zones (UPS, Norway and Svalbard) and MGRS are
// GeographicLib's, which the page does not carry: the page offers neither, and the batch
// converter's calls for them refuse here with the reason.
#include <string>
#include <string_view>

#include "point/refusal.h"
#include "projkit/exact.h"

namespace projkit::exact {

namespace {

bool NotInPage(std::string* error) {
    if (error != nullptr) {
        *error = point::Words(point::Refusal::kStandardNotBuiltIn);
    }
    return false;
}

}  // namespace

bool StandardForward(double, double, StandardGridPoint&, std::string* error) {
    return NotInPage(error);
}

bool StandardInverse(int, bool, double, double, LatLongDegrees&, std::string* error) {
    return NotInPage(error);
}

bool MgrsForward(double, double, int, std::string&, std::string* error) {
    return NotInPage(error);
}

bool MgrsForward(double, double, int, std::string&, StandardGridPoint&, std::string* error) {
    return NotInPage(error);
}

bool MgrsInverse(std::string_view, LatLongDegrees&, std::string* error) {
    return NotInPage(error);
}

}  // namespace projkit::exact
