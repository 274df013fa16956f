// A UTM zone as every front end takes it: a zone number from 1 to 60 and one latitude band
// letter from C to X without I and O, in either case ("18S", "18s", "5T", "05T").
//
// The engine reads any text of two or three characters and never refuses one: "18" is zone 1
// in the southern band '8', "99Z" is a meridian 411 degrees east, "-56" is zone -5. Those read
// as zones nowhere near the one the user meant, so every front end reads a zone here and sets
// the engine up with the zone's own text (Zone::Text).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace projkit::point {

enum class Refusal : std::uint8_t;  // point/refusal.h

inline constexpr int kFirstZone = 1;
inline constexpr int kLastZone = 60;
// The band letters from south to north, 8 degrees each from -80 (X reaches 84).
inline constexpr std::string_view kBandLetters = "CDEFGHJKLMNPQRSTUVWX";

struct Zone {
    int number = 0;  // 1..60
    char band = 0;   // 'C'..'X' without 'I' and 'O', upper case
    // Read with a hemisphere in place of a band ("18" and north, 18N as north): the band is the
    // hemisphere's stand-in, and a point across the equator converts as the hemisphere's
    // (a negative northing north, one beyond 10000 km south).
    bool hemisphereNamed = false;

    // Bands C to M lie south of the equator: false northing 10000000 m.
    bool southern() const noexcept { return band < 'N'; }
    // 6 * number - 183, in degrees east: zone 18 is -75.
    int CentralMeridianDegrees() const noexcept { return 6 * number - 183; }

    // "18S": the number without leading zeros and the band letter, at most 3 characters.
    struct Text {
        char chars[4];
        std::string_view view() const noexcept { return chars; }
    };
    Text text() const noexcept;
};

// The zone of a text, or nothing when the text is not a zone: one or two digits whose number is
// 1..60, then one band letter. Legal: "18S", "18s", "1C", "01C", "60X". Not zones: "18",
// "0N", "61T", "99Z", "-56", "18I", "18O", "18 S", "+18S", "18.0S", "".
std::optional<Zone> ReadZone(std::string_view text) noexcept;

// How a zone is read where files and tables hold it (CSV files, plain lines, --zone of a file):
// besides the strict form, blanks around the text and between number and letter ("18 S"),
// leading zeros ("018S"), and what the letter means or stands in for it. The window's zone field
// keeps the strict form, which is what it saves and shows.
struct ZoneReading {
    // "18N" and "18S" mean north and south of the equator (files of some tools), not the bands N
    // (0..8 N) and S (32..40 N); every other letter is refused.
    bool lettersAreHemispheres = false;
    // The hemisphere given apart from the zone text (a fixed one, or a column of its own): 'N',
    // 'S', or 0 for none. With one, a bare zone number ("18") is read; a letter must agree.
    char hemisphere = 0;
};

// A zone read with a hemisphere and no band stands in the band nearest the equator on its side:
// N in the north, M in the south, whose false northings and ranges are the hemisphere's.
inline constexpr char kNorthernStandIn = 'N';
inline constexpr char kSouthernStandIn = 'M';

// The zone of a text where files hold it (ZoneReading): kNone and the zone, or kNotAZone,
// kZoneWithoutBand, kNotAZoneNorthSouth or kBandAgainstHemisphere (point/refusal.h).
Refusal ReadZone(std::string_view text, const ZoneReading& reading, Zone& zone) noexcept;

// A hemisphere as a column of a file gives it: N, S, north or south in either case, blanks
// around it ignored; 'N' or 'S', or kNotAHemisphere.
Refusal ReadHemisphere(std::string_view text, char& hemisphere) noexcept;

// Whether the band letter (either case) is one of C..X without I and O.
bool IsBandLetter(char letter) noexcept;

}  // namespace projkit::point
