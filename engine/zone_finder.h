// The UTM zone of a place and the range checks that come before it.
//
// Zones are 6 degrees of longitude wide, zone 1 starting at -180; bands are 8 degrees of latitude
// high, band 'C' starting at -80, with 'X' reaching up to 84. Every interval is closed below and
// open above. The one exception applied is the widening of zone 32 in band 'V' (3 to 6 degrees
// east); the Svalbard zones of band 'X' are not applied.
#pragma once

#include <cstddef>
#include <cstdint>

namespace projkit {

// Room for any zone text FindUtmZone writes, terminator included.
inline constexpr std::size_t kZoneTextCapacity = 32;

// 1 when -80 <= latitude <= 84 (degrees), else 0; NaN gives 0.
std::int16_t IsValidLatitude(float latitude);
// 1 when -180 <= longitude <= 180 (degrees), else 0; NaN gives 0.
std::int16_t IsValidLongitude(float longitude);
// The same checks on angles kept in double precision.
std::int16_t IsValidLatitude(double latitude);
std::int16_t IsValidLongitude(double longitude);

// Writes the zone text ("18S", "1P", "60X") of a latitude and longitude in degrees into buffer,
// cut to bufferSize - 1 characters. Longitude 180 belongs to zone 60, whose east edge it is.
// Nothing is validated: latitudes below -80 or from 80 up give band 'X', and longitudes beyond
// 180 give zone numbers beyond 60.
void FindUtmZone(char* buffer, std::size_t bufferSize, float latitude, float longitude);

// The same rules on angles kept in double precision: every edge is compared with the unrounded
// value, so 17.9999999999 east is still zone 33, where its single-precision value 18 is zone 34.
// A single-precision angle widened to double gives the same zone as the overload above.
void FindUtmZone(char* buffer, std::size_t bufferSize, double latitude, double longitude);

// The same zone as a number and a band letter (a zone number beyond 60 as above).
void FindUtmZone(double latitude, double longitude, long& zone, char& band) noexcept;

template <std::size_t N>
void FindUtmZone(char (&buffer)[N], float latitude, float longitude) {
    FindUtmZone(buffer, N, latitude, longitude);
}

template <std::size_t N>
void FindUtmZone(char (&buffer)[N], double latitude, double longitude) {
    FindUtmZone(buffer, N, latitude, longitude);
}

}  // namespace projkit
