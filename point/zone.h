// A UTM zone as every front end takes it: a zone number from 1 to 60 and one latitude band
// letter from C to X without I and O, in either case ("18S", "18s", "5T", "05T").
//
// The engine reads any text of two or three characters and never refuses one: "18" is zone 1
// in the southern band '8', "99Z" is a meridian 411 degrees east, "-56" is zone -5. Those read
// as zones nowhere near the one the user meant, so every front end reads a zone here and sets
// the engine up with the zone's own text (Zone::Text).
#pragma once

#include <optional>
#include <string_view>

namespace projkit::point {

inline constexpr int kFirstZone = 1;
inline constexpr int kLastZone = 60;
// The band letters from south to north, 8 degrees each from -80 (X reaches 84).
inline constexpr std::string_view kBandLetters = "CDEFGHJKLMNPQRSTUVWX";

struct Zone {
    int number = 0;  // 1..60
    char band = 0;   // 'C'..'X' without 'I' and 'O', upper case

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

// Whether the band letter (either case) is one of C..X without I and O.
bool IsBandLetter(char letter) noexcept;

}  // namespace projkit::point
