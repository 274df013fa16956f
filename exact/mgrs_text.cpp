// An MGRS reference's text without the blanks people write between its groups (projkit/exact.h);
// in the core, without GeographicLib, so that every build reads references alike.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "projkit/exact.h"

namespace projkit::exact {

bool CompactMgrs(std::string_view reference, std::string& compact) {
    compact.clear();
    std::vector<std::size_t> breaks;  // where blanks stood, as positions in compact
    for (const char c : reference) {
        if (c == ' ' || c == '\t') {
            if (!compact.empty() && (breaks.empty() || breaks.back() != compact.size())) {
                breaks.push_back(compact.size());
            }
            continue;
        }
        compact += c;
    }
    if (!breaks.empty() && breaks.back() == compact.size()) {
        breaks.pop_back();  // blanks at the end
    }
    // The square's digits run from after the last letter to the end; a blank among them stands
    // between the easting's and the northing's halves, or the digits would be read otherwise.
    const std::size_t lastLetter = compact.find_last_not_of("0123456789");
    const std::size_t digitsStart = lastLetter == std::string::npos ? 0 : lastLetter + 1;
    const std::size_t digits = compact.size() - digitsStart;
    for (const std::size_t at : breaks) {
        if (at > digitsStart && at < compact.size() && (at - digitsStart) * 2 != digits) {
            return false;
        }
    }
    return true;
}

}  // namespace projkit::exact
