/*
 * Builds, at compile time, one table that gives each refusal its words and the field it concerns,
 * and turns an outcome into a finished message. The lists of messages pass through Make, which
 * marks each row it fills; the static_assert then stops the build when a row is missing, made
 * twice or too long. At run time the table is indexed by the refusal's numeric value. An example
 * (%E) is put in while the table is made, but the marks for zones stay in the stored words: Words
 * returns them unfilled, and Describe fills them from the outcome.
 */
#include "point/refusal.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "point/rules.h"

namespace projkit::point {

namespace {

// Room for the longest words and their terminator; the table's making checks that they fit.
constexpr std::size_t kWordsCapacity = 160;
// Relies on kStandardNotBuiltIn being the last enumerator and on values that run from 0: one added
// after it would lie outside the table, and a gap in the values would leave a row unmade and stop
// the build.
constexpr std::size_t kRefusalCount = static_cast<std::size_t>(Refusal::kStandardNotBuiltIn) + 1;

// What a refusal says and the field it names. %Z is the zone, %M its central meridian ("75°W"),
// %N the zone's northings, %S the zone of the southern reading.
struct Row {
    Field field = Field::kNone;
    std::array<char, kWordsCapacity> chars{};  // NUL after the words
    std::size_t size = 0;
    bool made = false;
    bool fits = true;

    constexpr std::string_view words() const { return {chars.data(), size}; }
    constexpr void Append(std::string_view text) {
        for (const char c : text) {
            // One place is kept for the terminator, so 159 bytes fit. Bytes count, not characters:
            // a degree sign takes two in UTF-8. Words that are too long are cut here, and the mark
            // left in fits is what stops the build.
            if (size + 1 >= chars.size()) {
                fits = false;
                return;
            }
            chars[size++] = c;
        }
    }
};

// A refusal said in words of its own.
struct Said {
    Refusal refusal;
    Field field;
    std::string_view words;
};

// A fault said the same way of two subjects (a latitude and a longitude, or UTM X and UTM Y),
// "latitude has two hemisphere letters", and where `alone` is a refusal, of an angle on its own
// without subject and verb, "two hemisphere letters". %E stands for an example of the subject's
// own; the angle alone takes the first subject's.
struct Fault {
    // first and second go with the subjects in order, and so do the examples; swapping them would
    // give a latitude's refusal the words and field of a longitude.
    Refusal first;
    Refusal second;
    Refusal alone;  // kNone where an angle alone has no such refusal
    std::string_view verb;
    std::string_view words;
    std::array<std::string_view, 2> examples{"", ""};
};

struct Subject {
    std::string_view name;
    Field field;
};
constexpr std::array kAngleSubjects = {Subject{"latitude", Field::kLatitude},
                                       Subject{"longitude", Field::kLongitude}};
constexpr std::array kGridSubjects = {Subject{"UTM X", Field::kUtmX},
                                      Subject{"UTM Y", Field::kUtmY}};

// The order of the entries is free, since Make finds the row by the refusal. kNone has an entry
// too, with empty words, so that describing an outcome that passed gives an empty text.
constexpr std::array kSaid = {
    Said{Refusal::kNone, Field::kNone, ""},
    Said{Refusal::kNotAZone, Field::kZone,
         "not a zone such as 18S (a zone number 1..60 and a band letter C..X, without I and O)"},
    Said{Refusal::kNotAZoneHemisphere, Field::kZone,
         "not a zone and hemisphere such as 18n, 01s or n"},
    Said{Refusal::kNoZone, Field::kZone, "no zone"},
    Said{Refusal::kZoneWithoutBand, Field::kZone,
         "a zone number without a band letter: the hemisphere (north or south) is needed"},
    Said{Refusal::kNotAZoneNorthSouth, Field::kZone,
         "not a zone such as 18N or 18S (a zone number 1..60 and N for north or S for south)"},
    Said{Refusal::kNotAHemisphere, Field::kZone, "not a hemisphere (N, S, north or south)"},
    Said{Refusal::kBandAgainstHemisphere, Field::kZone,
         "the zone's letter and the hemisphere disagree (bands C..M lie south of the equator, "
         "N..X north)"},
    Said{Refusal::kAngleNotNumber, Field::kNone, "not a decimal angle such as 34.2093"},
    Said{Refusal::kAngleNotDms, Field::kNone, "not a deg,min,sec angle such as 34,12,33.55"},
    Said{Refusal::kLatitudeRange, Field::kLatitude, "latitude outside -90..90"},
    Said{Refusal::kLongitudeRange, Field::kLongitude, "longitude outside -180..180"},
    Said{Refusal::kLatitudeZoneRange, Field::kLatitude,
         "latitude outside -80..84, where UTM zones end"},
    Said{Refusal::kSouthInNorthernBand, Field::kLatitude,
         "latitude south of the equator in zone %Z, a northern band (N..X); south of the "
         "equator the band is one of C..M"},
    Said{Refusal::kNorthInSouthernBand, Field::kLatitude,
         "latitude north of the equator in zone %Z, a southern band (C..M); north of the "
         "equator the band is one of N..X"},
    Said{Refusal::kTooFarFromMeridian, Field::kLongitude,
         "point too far from zone %Z's central meridian %M: its UTM X would lie outside "
         "0..1000000 m"},
    Said{Refusal::kTooFarNorthOrSouth, Field::kLatitude,
         "point beyond the northings of zone %Z (%N m)"},
    Said{Refusal::kUtmXRange, Field::kUtmX,
         "UTM X outside 0..1000000 m, the eastings of a UTM zone"},
    Said{Refusal::kUtmYRange, Field::kUtmY, "UTM Y outside %N m, the northings of zone %Z"},
    Said{Refusal::kBandSNotNorth, Field::kUtmY,
         "band S is 32°N to 40°N, not this point; south of the equator the band is C..M "
         "(here %S)"},
    Said{Refusal::kNoFiniteGrid, Field::kLongitude, "no finite UTM X/Y for this point in the zone"},
    Said{Refusal::kNoFiniteLatLong, Field::kUtmX, "no finite latitude/longitude for this UTM X/Y"},
    Said{Refusal::kLatitudeEastWest, Field::kLatitude,
         "latitude has E or W, the letters of a longitude (a latitude takes N or S)"},
    Said{Refusal::kLongitudeNorthSouth, Field::kLongitude,
         "longitude has N or S, the letters of a latitude (a longitude takes E or W)"},
    Said{Refusal::kCommaNumberWithDot, Field::kNone,
         "a dot in a number with a decimal comma: a decimal point or a thousands separator? "
         "(write 356559 or 356,559)"},
    Said{Refusal::kCommaNumberGrouped, Field::kNone,
         "digits grouped in a number with a decimal comma: is a group a fraction? (write 1234,5 "
         "without grouping)"},
    Said{Refusal::kNotAPair, Field::kNone,
         "not a latitude and longitude such as 40.446, -79.982 or 40°26'46\"N 79°58'56\"W"},
    Said{Refusal::kPairAmbiguous, Field::kNone,
         "latitude and longitude could be split in more than one place: put a comma between "
         "them"},
    Said{Refusal::kNotAWktPoint, Field::kNone, "not a WKT point such as POINT (-79.982 40.446)"},
    // At most 120 characters, the most of a reason projkit-cli writes on a line.
    Said{Refusal::kLegacyGridOff, Field::kLongitude,
         "legacy engine over 1 m off for this point in zone %Z; exact engine: projkit-cli without "
         "--legacy, Python exact=True"},
    Said{Refusal::kLegacyLatLongOff, Field::kUtmX,
         "legacy engine over 1 m off for this UTM X/Y in zone %Z; exact engine: projkit-cli "
         "without --legacy, Python exact=True"},
    Said{Refusal::kBeyondExactSeries, Field::kLongitude,
         "more than 35 degrees from the central meridian, beyond the exact series' accuracy"},
    Said{Refusal::kNoFiniteResult, Field::kNone, "no finite result"},
    Said{Refusal::kNotMgrs, Field::kNone, "not an MGRS reference"},
    Said{Refusal::kMgrsDigitsSplit, Field::kNone,
         "not an MGRS reference: a blank among its digits splits them unevenly"},
    Said{Refusal::kMgrsGridZoneAlone, Field::kNone, "an MGRS grid zone alone names no point"},
    Said{Refusal::kMgrsPolar, Field::kNone,
         "a polar (UPS) MGRS reference: converted with --exact only"},
    Said{Refusal::kStandardNotBuiltIn, Field::kNone,
         "the standard zones and MGRS are not built into this page"},
};

// A fault with an alone refusal makes three rows, the others two. kLatitudeDmsSigns becomes
// "latitude has deg,min,sec parts of both signs (a negative angle is -34,-12,-33.5)",
// kLongitudeDmsSigns takes -79,-58,-56, and kAngleDmsSigns starts at "deg,min,sec" with the
// latitude's example.
constexpr std::array kAngleFaults = {
    Fault{Refusal::kLatitudeNotNumber, Refusal::kLongitudeNotNumber, Refusal::kNone, "is",
          "not a number"},
    Fault{Refusal::kLatitudeNotDms, Refusal::kLongitudeNotDms, Refusal::kNone, "is",
          "not a deg,min,sec angle"},
    Fault{Refusal::kLatitudeDmsSigns,
          Refusal::kLongitudeDmsSigns,
          Refusal::kAngleDmsSigns,
          "has",
          "deg,min,sec parts of both signs (a negative angle is %E)",
          {"-34,-12,-33.5", "-79,-58,-56"}},
    Fault{Refusal::kLatitudeDmsSixty, Refusal::kLongitudeDmsSixty, Refusal::kAngleDmsSixty, "has",
          "minutes or seconds of 60 or more"},
    Fault{Refusal::kLatitudeNaN, Refusal::kLongitudeNaN, Refusal::kNone, "is", "NaN or missing"},
    Fault{Refusal::kLatitudeNotAngle,
          Refusal::kLongitudeNotAngle,
          Refusal::kAngleNotAngle,
          "is",
          "not an angle such as %E",
          {"40°26'46\"N, N 40 26.767 or 40.446", "79°58'56\"W, W 79 58.933 or -79.982"}},
    Fault{Refusal::kLatitudeSignAndLetter,
          Refusal::kLongitudeSignAndLetter,
          Refusal::kAngleSignAndLetter,
          "has",
          "both a sign and a hemisphere letter (write %E)",
          {"40.446S or -40.446", "79.982W or -79.982"}},
    Fault{Refusal::kLatitudeTwoLetters, Refusal::kLongitudeTwoLetters, Refusal::kAngleTwoLetters,
          "has", "two hemisphere letters"},
    Fault{Refusal::kLatitudeLeftOver, Refusal::kLongitudeLeftOver, Refusal::kAngleLeftOver, "has",
          "text left over after the angle"},
    Fault{Refusal::kLatitudePointNotLast,
          Refusal::kLongitudePointNotLast,
          Refusal::kAnglePointNotLast,
          "has",
          "a decimal point in a part other than the last (write %E)",
          {"40°26'46.5\" or 40.446", "79°58'56.5\" or -79.982"}},
    Fault{Refusal::kLatitudeTwoPoints, Refusal::kLongitudeTwoPoints, Refusal::kAngleTwoPoints,
          "has", "a second decimal point (dots do not separate degrees, minutes and seconds)"},
};

constexpr std::array kGridFaults = {
    Fault{Refusal::kUtmXNotNumber, Refusal::kUtmYNotNumber, Refusal::kNone, "is", "not a number"},
    Fault{Refusal::kUtmXTooLarge, Refusal::kUtmYTooLarge, Refusal::kNone, "is", "too large"},
    Fault{Refusal::kUtmXNaN, Refusal::kUtmYNaN, Refusal::kNone, "is", "NaN or missing"},
};

using Table = std::array<Row, kRefusalCount>;

// The row of a refusal, once: a second making marks the table as not fitting.
constexpr Row& Make(Table& table, Refusal refusal, Field field) {
    Row& row = table[static_cast<std::size_t>(refusal)];
    // made must be read before the next line sets it: on a first making it is false and fits stays
    // true, on a second it is true and fits turns false for good.
    row.fits = row.fits && !row.made;
    row.made = true;
    row.field = field;
    return row;
}

// Words with %E replaced by the example.
constexpr void AppendWords(Row& row, std::string_view words, std::string_view example) {
    // Only the first %E is replaced; a second would stay in the words. In "not an angle such as
    // %E" the mark is at 21 of 23 characters, so the rest starts at 23, which is the end and gives
    // an empty text.
    const std::size_t at = words.find("%E");
    if (at == std::string_view::npos) {
        row.Append(words);
        return;
    }
    row.Append(words.substr(0, at));
    row.Append(example);
    row.Append(words.substr(at + 2));
}

template <std::size_t N>
constexpr void MakeFaults(Table& table, const std::array<Fault, N>& faults,
                          const std::array<Subject, 2>& subjects) {
    for (const Fault& fault : faults) {
        const Refusal refusals[] = {fault.first, fault.second};
        for (std::size_t i = 0; i < subjects.size(); ++i) {
            Row& row = Make(table, refusals[i], subjects[i].field);
            row.Append(subjects[i].name);
            row.Append(" ");
            row.Append(fault.verb);
            row.Append(" ");
            AppendWords(row, fault.words, fault.examples[i]);
        }
        // kNone means there is no such refusal. Without the test its row, already made from kSaid,
        // would be made again and the build would stop. The row of an angle alone has no field, as
        // nothing tells which angle it is.
        if (fault.alone != Refusal::kNone) {
            AppendWords(Make(table, fault.alone, Field::kNone), fault.words, fault.examples[0]);
        }
    }
}

constexpr Table MakeTable() {
    // Starts with every row unmade, so that a refusal left out of the lists can be told from one
    // with empty words, such as kNone.
    Table table{};
    for (const Said& said : kSaid) {
        Make(table, said.refusal, said.field).Append(said.words);
    }
    MakeFaults(table, kAngleFaults, kAngleSubjects);
    MakeFaults(table, kGridFaults, kGridSubjects);
    return table;
}

// The one table of what a refusal says, in the order of Refusal.
constexpr Table kTable = MakeTable();

// Looks at made as well as fits, because an untouched row has fits true and would pass on that
// alone.
constexpr bool EveryRowMadeOnceAndFits() {
    for (const Row& row : kTable) {
        if (!row.made || !row.fits) {
            return false;
        }
    }
    return true;
}
static_assert(EveryRowMadeOnceAndFits(),
              "every refusal has one row, and its words fit in kWordsCapacity");

const Row& RowOf(Refusal refusal) {
    return kTable[static_cast<std::size_t>(refusal)];
}

// Takes whole degrees, negative to the west: -75 gives "75°W", 177 gives "177°E", and 0 gives "0°"
// without a letter.
void AppendMeridian(std::string& out, int degrees) {
    out += std::to_string(degrees < 0 ? -degrees : degrees);
    out += "°";
    if (degrees != 0) {
        out += degrees < 0 ? 'W' : 'E';
    }
}

// The casts to long keep decimals out of the message: std::to_string of a floating-point value
// would write six of them.
void AppendNorthings(std::string& out, const Zone& zone) {
    const NorthingRange range = NorthingsOf(zone);
    out += std::to_string(static_cast<long>(range.lowest));
    out += "..";
    out += std::to_string(static_cast<long>(range.highest));
}

}  // namespace

Field FieldOf(Refusal refusal) noexcept {
    return RowOf(refusal).field;
}

// The words come with their zone marks unfilled: for kUtmYRange they still contain %N and %Z, so a
// message for a user needs Describe. The view is into the static table and stays valid after the
// call.
std::string_view Words(Refusal refusal) noexcept {
    return RowOf(refusal).words();
}

// Gives limits only for the three refusals listed; for any other, kUtmXRange and kUtmYRange
// included, it returns false and leaves bounds as it was. The numbers repeat those in the words of
// kSaid, so the two must be changed together.
bool RangeOf(Refusal refusal, Bounds& bounds) noexcept {
    switch (refusal) {
        case Refusal::kLatitudeRange:
            bounds = {-90.0, 90.0};
            return true;
        case Refusal::kLongitudeRange:
            bounds = {-180.0, 180.0};
            return true;
        case Refusal::kLatitudeZoneRange:
            bounds = {-80.0, 84.0};
            return true;
        default:
            return false;
    }
}

// Copies the words and replaces each mark with a value from the outcome: with kTooFarFromMeridian
// in zone 18, whose central meridian is -75, %M becomes "75°W". The outcome must therefore carry
// the zone whenever its refusal's words name one.
std::string Describe(const Outcome& outcome) {
    const std::string_view words = RowOf(outcome.refusal).words();
    std::string out;
    out.reserve(words.size() + 16);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A % at the very end has no letter after it and is copied, so the step to the next
        // character below stays inside words.
        if (words[i] != '%' || i + 1 == words.size()) {
            out += words[i];
            continue;
        }
        switch (words[++i]) {
            case 'Z':
                out += outcome.zone.text().view();
                break;
            case 'M':
                AppendMeridian(out, outcome.zone.CentralMeridianDegrees());
                break;
            case 'N':
                AppendNorthings(out, outcome.zone);
                break;
            // Only the words of kBandSNotNorth use this mark, so southernZone matters here for
            // that refusal alone.
            case 'S':
                out += outcome.southernZone.text().view();
                break;
            // An unknown mark is written back unchanged, percent sign and letter, so no text is
            // lost.
            default:
                out += '%';
                out += words[i];
        }
    }
    return out;
}

}  // namespace projkit::point
