// A latitude and longitude in one text, as web maps copy them and GIS programs write them:
// "40.446, -79.982", "40°26'46.3"N 79°58'56.0"W", "N 40 26.767 W 79 58.933", letters that put
// the longitude first ("79°58'56"W 40°26'46"N"), and WKT "POINT (-79.982 40.446)" (longitude
// first, as WKT always has it). Each angle is read as ReadAnyAngle reads it (point/angle_forms.h),
// WKT's numbers as plain decimal numbers.
//
// Where the two angles meet: at a comma, or at a run of blanks when there is no comma. Every such
// place is tried, and the text is taken when exactly one of them leaves two angles that read ("40
// 26 46 79 58 56" splits only after the seconds); when several do ("40 26 30 20"), it is refused
// and a comma asked for.
#pragma once

#include <string_view>

#include "point/refusal.h"

namespace projkit::point {

// The two angle texts of a pair, latitude first whatever order the text has them in.
struct PairTexts {
    std::string_view latitude;
    std::string_view longitude;
    bool wkt = false;  // plain decimal numbers of a WKT point
};

// Splits a pair; refuses a text that holds no pair, or one that splits in several places, with
// the refusal of the angle that failed where there was only one place to split.
Refusal SplitPair(std::string_view text, PairTexts& texts);

// Splits and reads a pair: single precision as the engine reads each angle, or double precision
// for the exact mode. The ranges are not checked here.
Refusal ReadPair(std::string_view text, float& latitude, float& longitude);
Refusal ReadPair(std::string_view text, double& latitude, double& longitude);

}  // namespace projkit::point
