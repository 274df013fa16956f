// The standard zones' zone and hemisphere texts, "18n", "01s", "n" (projkit/exact.h); in the core,
// without GeographicLib.
#include <string_view>

#include "point/zone.h"
#include "projkit/exact.h"

namespace projkit::exact {

// Leaves zone and north untouched unless it returns true. The letter must be lower case.
bool ReadZoneHemisphere(std::string_view text, int& zone, bool& north) noexcept {
    // At most two digits can precede the letter, so number stays below 100 and cannot overflow.
    if (text.empty() || text.size() > 3 || (text.back() != 'n' && text.back() != 's')) {
        return false;
    }
    const std::string_view digits = text.substr(0, text.size() - 1);
    int number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + (c - '0');
    }
    // A bare letter means the polar grid, but digits must name a real zone.
    if (!digits.empty() && (number < point::kFirstZone || number > point::kLastZone)) {
        return false;
    }
    zone = digits.empty() ? kUpsZone : number;
    north = text.back() == 'n';
    return true;
}

// Writes one or three characters without a terminator and returns the position after them. The
// zone must have at most two digits: 1 becomes "01".
char* WriteZoneHemisphere(char* first, int zone, bool north) noexcept {
    if (zone != kUpsZone) {
        *first++ = static_cast<char>('0' + zone / 10);
        *first++ = static_cast<char>('0' + zone % 10);
    }
    *first++ = north ? 'n' : 's';
    return first;
}

}  // namespace projkit::exact
