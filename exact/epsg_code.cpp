// The EPSG codes of the standard zones on WGS 84 (projkit/exact.h); in the core, without
// GeographicLib.
#include "point/zone.h"
#include "projkit/exact.h"

namespace projkit::exact {

int StandardEpsgCode(int zone, bool north) noexcept {
    if (zone == kUpsZone) {
        return north ? 32661 : 32761;
    }
    if (zone < point::kFirstZone || zone > point::kLastZone) {
        return 0;
    }
    return (north ? 32600 : 32700) + zone;
}

}  // namespace projkit::exact
