// A call into GeographicLib whose exception becomes a false return with its reason, as the
// functions of projkit/exact.h answer.
#pragma once

#include <GeographicLib/Constants.hpp>
#include <string>
#include <string_view>

namespace projkit::exact {

inline void SetError(std::string* error, std::string_view what) {
    if (error != nullptr) {
        *error = what;
    }
}

template <class Call>
bool GeographicCall(std::string* error, Call&& call) {
    try {
        call();
    } catch (const GeographicLib::GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    return true;
}

}  // namespace projkit::exact
