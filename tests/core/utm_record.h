#pragma once

#include "engine/projection.h"

namespace projkit {

// A record set up the way the converter sets it up: the zone text first, then the spheroid.
inline ProjectionParams UtmRecord(const char* zone, SpheroidIndex spheroid) {
    ProjectionParams record{};
    SetZoneText(record, zone);
    SetupProjection(record, spheroid, kProjectionUtm);
    return record;
}

}  // namespace projkit
