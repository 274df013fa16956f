/*
 * Reads zone and hemisphere texts and writes a zone back as text. The short ReadZone takes just
 * digits and a band letter, while the longer one also allows blanks and padding and follows a
 * ZoneReading, which says what the letter means and which hemisphere was given separately. A zone
 * known only by its hemisphere still gets a band letter of that side, with a flag marking it, so
 * later code can take the hemisphere from the band either way.
 */
#include "point/zone.h"

#include "point/form_names.h"
#include "point/refusal.h"
#include "text/char_class.h"

namespace projkit::point {

namespace {

// Zone numbers are at most two digits; leading zeros make three ("018") at the most, as files
// padded to a width write them.
constexpr std::size_t kMaxZoneDigits = 3;

}  // namespace

bool IsBandLetter(char letter) noexcept {
    const char upper = ToUpperAscii(letter);
    return upper != '\0' && kBandLetters.find(upper) != std::string_view::npos;
}

// Strict form: one or two digits and a band letter with nothing around them. "18t" gives 18 and T;
// "018T" is too long here, though the other overload takes it.
std::optional<Zone> ReadZone(std::string_view text) noexcept {
    if (text.size() != 2 && text.size() != 3) {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(0, text.size() - 1);
    int number = 0;
    for (const char c : digits) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        number = number * 10 + (c - '0');
    }
    if (number < kFirstZone || number > kLastZone || !IsBandLetter(text.back())) {
        return std::nullopt;
    }
    return Zone{number, ToUpperAscii(text.back())};
}

Refusal ReadZone(std::string_view text, const ZoneReading& reading, Zone& zone) noexcept {
    text = TrimBlanks(text);
    std::size_t digits = 0;
    int number = 0;
    while (digits < text.size() && IsDigit(text[digits])) {
        number = number * 10 + (text[digits] - '0');
        // Stopping at the fourth digit also keeps number far from overflow on a long run of
        // digits.
        if (++digits > kMaxZoneDigits) {
            return Refusal::kNotAZone;
        }
    }
    const std::string_view letterText = TrimBlanks(text.substr(digits));
    const Refusal notAZone =
        reading.lettersAreHemispheres ? Refusal::kNotAZoneNorthSouth : Refusal::kNotAZone;
    if (digits == 0 || number < kFirstZone || number > kLastZone || letterText.size() > 1) {
        return notAZone;
    }
    if (letterText.empty()) {
        // A hemisphere of 0 means none was given, and a bare number does not tell north from
        // south.
        if (reading.hemisphere == 0) {
            return Refusal::kZoneWithoutBand;
        }
        zone = Zone{number, reading.hemisphere == 'S' ? kSouthernStandIn : kNorthernStandIn, true};
        return Refusal::kNone;
    }
    const char letter = ToUpperAscii(letterText.front());
    char hemisphere = 0;
    // The same letter can mean opposite sides: "18S" is south when letters are hemispheres, but
    // band S lies north of the equator.
    if (reading.lettersAreHemispheres) {
        if (letter != 'N' && letter != 'S') {
            return notAZone;
        }
        hemisphere = letter;
        zone = Zone{number, letter == 'S' ? kSouthernStandIn : kNorthernStandIn, true};
    } else {
        if (!IsBandLetter(letter)) {
            return notAZone;
        }
        zone = Zone{number, letter};
        hemisphere = zone.southern() ? 'S' : 'N';
    }
    // Band T with a given hemisphere of 'S' ends here, since T yields 'N'. The zone has already
    // been written at this point, so callers must go by the result.
    if (reading.hemisphere != 0 && reading.hemisphere != hemisphere) {
        return Refusal::kBandAgainstHemisphere;
    }
    return Refusal::kNone;
}

Refusal ReadHemisphere(std::string_view text, char& hemisphere) noexcept {
    const std::optional<char> named = HemisphereNamed(TrimBlanks(text));
    if (!named) {
        return Refusal::kNotAHemisphere;
    }
    hemisphere = *named;
    return Refusal::kNone;
}

// Writes no leading zero, so a zone read from "018T" comes out as "18T". The number must be below
// 100, as only two digits are formed.
Zone::Text Zone::text() const noexcept {
    Text t{};
    int k = 0;
    if (number >= 10) {
        t.chars[k++] = static_cast<char>('0' + number / 10);
    }
    t.chars[k++] = static_cast<char>('0' + number % 10);
    t.chars[k++] = band;
    t.chars[k] = '\0';
    return t;
}

}  // namespace projkit::point
