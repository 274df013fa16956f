// The library's readings of names and zones: spheroid names in their usual spellings, a zone
// text apart, the EPSG codes of zones, and a zone text for a number and a hemisphere.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "projkit/exact.h"
#include "projkit/utm.h"

namespace {

// One text and the index it should give; any negative index stands for a text that must not be
// recognised.
struct NameCase {
    std::string_view text;
    int index;  // -1: no spheroid
};

TEST(SpheroidFromName, ListTextsUsualSpellingsAndIndexes) {
    // Case, spaces, hyphens and underscores make no difference, and some names work without their
    // year. A number alone is taken as an index, so "7" is found and "8" is not. The near misses
    // "WGS 8", "WGS 844" and "Airy 18300" show that a partial match is not enough.
    const NameCase cases[] = {
        {"Ariy 1830", 1},
        {"Airy 1830", 1},
        {"AIRY", 1},
        {"airy-1830", 1},
        {"WGS 84", 6},
        {"wgs84", 6},
        {"WGS-84", 6},
        {"wgs_84", 6},
        {"WGS 72", 5},
        {"Clarke1866", 2},
        {"clarke 1880", 3},
        {"Clarke 1880 (RGS)", 3},
        {"International 1924", 4},
        {"International", 4},
        {"Hayford 1909", 4},
        {"Just use sphere", 0},
        {"Sphere", 0},
        {"I don't care", 7},
        {"0", 0},
        {"7", 7},
        {"8", -1},
        {"", -1},
        {"   ", -1},
        {"GRS 80", -1},
        {"WGS 8", -1},
        {"WGS 844", -1},
        {"Airy 18300", -1},
        {"66", -1},
    };
    for (const NameCase& c : cases) {
        const std::optional<projkit::SpheroidIndex> index = projkit::SpheroidFromName(c.text);
        if (c.index < 0) {
            EXPECT_FALSE(index.has_value()) << c.text;
        } else {
            // Has to be an ASSERT, as reading an empty optional in the next line is undefined.
            ASSERT_TRUE(index.has_value()) << c.text;
            EXPECT_EQ(*index, c.index) << c.text;
        }
    }
}

// 0 can mark a text that must be refused because zone numbers start at 1.
struct ZoneCase {
    std::string_view text;
    int number;  // 0: not split
    char band;
    bool southern;
    int epsg;
};

TEST(SplitZone, NumberBandHemisphereAndEpsgCode) {
    // The code is 32600 plus the number in the north and 32700 plus it in the south, so 5c gives
    // 32705, with its band in upper case. N and M are the bands on either side of the equator. A
    // space within the text or a leading point is refused.
    const ZoneCase cases[] = {
        {"18T", 18, 'T', false, 32618}, {"18G", 18, 'G', true, 32718}, {"5c", 5, 'C', true, 32705},
        {"60X", 60, 'X', false, 32660}, {"1N", 1, 'N', false, 32601},  {"1M", 1, 'M', true, 32701},
        {"", 0, 0, false, 0},           {"T", 0, 0, false, 0},         {"0N", 0, 0, false, 0},
        {"61X", 0, 0, false, 0},        {".5N", 0, 0, false, 0},       {"18 T", 0, 0, false, 0},
    };
    for (const ZoneCase& c : cases) {
        const std::optional<projkit::ZoneParts> parts = projkit::SplitZone(c.text);
        const std::optional<int> epsg = projkit::UtmEpsgCode(c.text);
        // Both functions must refuse the same texts.
        if (c.number == 0) {
            EXPECT_FALSE(parts.has_value()) << c.text;
            EXPECT_FALSE(epsg.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(parts.has_value()) << c.text;
        EXPECT_EQ(parts->number, c.number) << c.text;
        EXPECT_EQ(parts->band, c.band) << c.text;
        EXPECT_EQ(parts->southern, c.southern) << c.text;
        // An empty optional never equals a number, so this also fails when no code was given.
        EXPECT_EQ(epsg, c.epsg) << c.text;
    }
}

TEST(ZoneTextOf, GivesAZoneOfThatNumberAndHemisphere) {
    for (int number = 1; number <= 60; ++number) {
        for (const bool southern : {false, true}) {
            const std::optional<projkit::ZoneText> zone = projkit::ZoneTextOf(number, southern);
            ASSERT_TRUE(zone.has_value());
            // Takes the text apart again, so that all 120 pairs of number and hemisphere are
            // checked without a table of expected letters.
            const std::optional<projkit::ZoneParts> parts = projkit::SplitZone(zone->view());
            ASSERT_TRUE(parts.has_value()) << zone->view();
            EXPECT_EQ(parts->number, number);
            EXPECT_EQ(parts->southern, southern);
            // The projection works out the hemisphere from the text itself and must agree with
            // SplitZone.
            EXPECT_EQ(projkit::UtmProjection(projkit::kWgs84, zone->view()).southern(), southern);
        }
    }
    EXPECT_EQ(projkit::ZoneTextOf(18, false)->view(), "18N");
    EXPECT_EQ(projkit::ZoneTextOf(5, true)->view(), "5M");
    EXPECT_FALSE(projkit::ZoneTextOf(0, false).has_value());
    EXPECT_FALSE(projkit::ZoneTextOf(61, true).has_value());
}

// The flag here is true for the north, the reverse of ZoneTextOf's. Zone 0 stands for the polar
// UPS grids, and 0 as a result means no code. Zone 61 needs its own check: 32600 + 61 would be
// 32661, the code of the northern UPS grid.
TEST(StandardEpsgCode, UtmAndUps) {
    EXPECT_EQ(projkit::exact::StandardEpsgCode(18, true), 32618);
    EXPECT_EQ(projkit::exact::StandardEpsgCode(18, false), 32718);
    EXPECT_EQ(projkit::exact::StandardEpsgCode(0, true), 32661);
    EXPECT_EQ(projkit::exact::StandardEpsgCode(0, false), 32761);
    EXPECT_EQ(projkit::exact::StandardEpsgCode(61, true), 0);
    EXPECT_EQ(projkit::exact::StandardEpsgCode(-1, true), 0);
}

}  // namespace
