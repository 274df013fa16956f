// projkit::Projection: the exact engine against the shared table of GeographicLib's results, the
// legacy engine against UtmProjection (the window's numbers), and the point service's refusals
// with either engine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/spheroid_definitions.h"
#include "point/zone.h"
#include "projkit/projection.h"
#include "projkit/utm.h"
#include "tests/data/exact_points.h"

namespace {

using projkit::Engine;
using projkit::Hemisphere;
using projkit::Projection;
using projkit::point::Refusal;
using projkit::testing::ExactPoint;
using projkit::testing::kExactDegrees;
using projkit::testing::kExactMetres;

// A text that ReadZone cannot read fails the test but does not end it: ASSERT cannot be used in a
// function that returns a value, so zone 31N stands in and the caller runs on.
projkit::point::Zone ZoneOf(const std::string& text) {
    const std::optional<projkit::point::Zone> zone = projkit::point::ReadZone(text);
    EXPECT_TRUE(zone.has_value()) << text;
    return zone.value_or(projkit::point::Zone{31, 'N'});
}

// Adds no state of its own; it exists so that TEST_P can run its body once for each row of the
// table.
class ExactTable : public ::testing::TestWithParam<ExactPoint> {};

// The default engine, forward with the convergence and scale and back; the zone given by its
// number and hemisphere answers the same as the zone with its band.
TEST_P(ExactTable, ForwardAndInverseGiveTheTablesValues) {
    const ExactPoint& row = GetParam();
    const projkit::point::Zone zone = ZoneOf(row.zone);
    // The row holds the spheroid's index as text. std::stoi throws on text that does not start
    // with a number, which fails that row's test.
    const auto spheroid = static_cast<projkit::SpheroidIndex>(std::stoi(row.spheroid));
    const Projection banded(Engine::kExact, spheroid, zone);
    // Only the number and the hemisphere go in here, so the band's letter is lost. Equal answers
    // show that beyond its hemisphere the band does not shift these points.
    const Projection numbered(Engine::kExact, spheroid, zone.number,
                              zone.southern() ? Hemisphere::kSouth : Hemisphere::kNorth);

    for (const Projection* projection : {&banded, &numbered}) {
        const Projection::GridAnswer grid = projection->Forward(row.latitude, row.longitude);
        // A refused point has no values to compare, so the test ends here with the refusal's
        // words. A failure for the banded projection also leaves the numbered one unchecked.
        ASSERT_TRUE(grid.ok()) << grid.Words();
        EXPECT_NEAR(grid.value().eastingMetres, row.easting, kExactMetres);
        EXPECT_NEAR(grid.value().northingMetres, row.northing, kExactMetres);
        EXPECT_NEAR(grid.value().convergenceDegrees, row.convergence, kExactDegrees);
        // The scale is a plain ratio, yet it is held to the same numeric tolerance as the angles.
        EXPECT_NEAR(grid.value().scale, row.scale, kExactDegrees);

        // The inverse starts from the table's easting and northing, not from the forward answer
        // above, so an error in one direction cannot be cancelled by its opposite in the other.
        const Projection::GeographicAnswer back = projection->Inverse(row.easting, row.northing);
        ASSERT_TRUE(back.ok()) << back.Words();
        EXPECT_NEAR(back.value().latitudeDegrees, row.latitude, kExactDegrees);
        EXPECT_NEAR(back.value().longitudeDegrees, row.longitude, kExactDegrees);
    }
}

// The points are loaded while GoogleTest registers its tests, before any of them runs. Each
// TestName must be unique and made of letters, digits and underscores only, or the registration
// fails.
INSTANTIATE_TEST_SUITE_P(Table, ExactTable,
                         ::testing::ValuesIn(projkit::testing::LoadExactPoints()),
                         [](const auto& info) { return info.param.TestName(); });

// The legacy engine is UtmProjection's arithmetic to the last bit: angles rounded to single
// precision going in, and coming out.
TEST(LegacyEngine, AnswersAsUtmProjection) {
    struct Case {
        projkit::SpheroidIndex spheroid;
        const char* zone;
        double latitude;
        double longitude;
    };
    // The points lie on both sides of the equator and on or beside the central meridian, which is
    // 6 * zone - 183 degrees: 3 for zone 31 and -177 for zone 1, so those two rows sit right on
    // it. The 8.35 degrees of the 32U row lie 0.65 west of its meridian, 9.
    const Case cases[] = {
        {projkit::kWgs84, "18T", 40.0, -74.0},
        {projkit::kWgs84, "18T", 40.123456789, -76.98765},
        {projkit::kWgs84, "18G", -40.5, -73.25},
        {projkit::kClarke1866, "17S", 35.2506, -79.5289},
        {projkit::kInternational1924, "32U", 48.85, 2.35 + 6.0},
        {projkit::kSphere, "31N", 0.5, 3.0},
        {projkit::kIDontCare, "1C", -79.9, -177.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // UtmProjection reads the zone's text itself, while the Projection below gets the zone
        // already read by ZoneOf. The two must still agree on the number and the hemisphere.
        const projkit::UtmProjection utm(c.spheroid, c.zone);
        const Projection projection(Engine::kLegacy, c.spheroid, ZoneOf(c.zone));
        // The casts round the angles here, while Projection gets the full doubles and has to round
        // them itself. For example, 40.123456789 becomes about 40.123455048 as a float, which
        // moves the point about 0.2 m on the ground, so a missing rounding shows up below.
        const projkit::GridMetres want =
            utm.Forward(static_cast<float>(c.latitude), static_cast<float>(c.longitude));
        const Projection::GridAnswer grid = projection.Forward(c.latitude, c.longitude);
        ASSERT_TRUE(grid.ok()) << grid.Words();
        // Compared with EXPECT_EQ and no tolerance, because the same arithmetic on the same
        // rounded input has to give identical doubles.
        EXPECT_EQ(grid.value().eastingMetres, want.eastingMetres);
        EXPECT_EQ(grid.value().northingMetres, want.northingMetres);
        // The window's engine has no convergence or scale.
        EXPECT_TRUE(std::isnan(grid.value().convergenceDegrees));
        EXPECT_TRUE(std::isnan(grid.value().scale));

        // Both inverses start from the same unrounded metres, so a difference can only come from
        // the inverse itself or from the rounding of its result.
        const projkit::LatLongDegrees back = utm.Inverse(want.eastingMetres, want.northingMetres);
        const Projection::GeographicAnswer point =
            projection.Inverse(want.eastingMetres, want.northingMetres);
        ASSERT_TRUE(point.ok()) << point.Words();
        // Widening a float to double is exact, so this comparison is still to the last bit. It
        // would fail if Projection returned the angle without rounding it to single precision.
        EXPECT_EQ(point.value().latitudeDegrees, static_cast<double>(back.latitudeDegrees));
        EXPECT_EQ(point.value().longitudeDegrees, static_cast<double>(back.longitudeDegrees));
    }
}

// The point service's refusals, the same for both engines except where only one of them is off.
TEST(ProjectionRefusals, NameTheRuleThePointBreaks) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // One row serves both directions: inverse picks the call, and with it the meaning of first and
    // second.
    struct Case {
        const char* name;
        Engine engine;
        const char* zone;
        bool inverse;
        double first;   // latitude, or easting
        double second;  // longitude, or northing
        Refusal refusal;
    };
    // Each row should break the one rule it names. The latitude 1e300 is above the largest float,
    // about 3.4e38, so it must be refused although the legacy engine works in floats. Zone 18's
    // meridian is -75, so longitude -35 is 40 degrees out and -114.75 is 39.75 out, just inside.
    // In 56S a northing of 6250000 would be about 56 N, well beyond the band.
    const Case cases[] = {
        {"latitude beyond the pole", Engine::kExact, "18T", false, 95.0, -75.0,
         Refusal::kLatitudeRange},
        {"latitude beyond the pole", Engine::kLegacy, "18T", false, 95.0, -75.0,
         Refusal::kLatitudeRange},
        {"angle beyond the float range", Engine::kLegacy, "18T", false, 1e300, -75.0,
         Refusal::kLatitudeRange},
        {"missing latitude", Engine::kExact, "18T", false, kNaN, -75.0, Refusal::kLatitudeNaN},
        {"missing longitude", Engine::kLegacy, "18T", false, 40.0, kNaN, Refusal::kLongitudeNaN},
        {"south in a northern zone", Engine::kExact, "18T", false, -10.0, -75.0,
         Refusal::kSouthInNorthernBand},
        {"north in a southern zone", Engine::kLegacy, "18G", false, 10.0, -75.0,
         Refusal::kNorthInSouthernBand},
        // 40 degrees out: beyond the exact series' range.
        {"far beyond the exact series", Engine::kExact, "18T", false, 10.0, -35.0,
         Refusal::kTooFarFromMeridian},
        // Within the exact series, where the legacy series is 756 m off.
        {"legacy series off by metres", Engine::kLegacy, "18N", false, 83.0, -114.75,
         Refusal::kLegacyGridOff},
        {"easting outside the zone", Engine::kExact, "18T", true, 1500000.0, 4400000.0,
         Refusal::kUtmXRange},
        {"easting outside the zone", Engine::kLegacy, "18T", true, -1.0, 4400000.0,
         Refusal::kUtmXRange},
        {"missing easting", Engine::kExact, "18T", true, kNaN, 4400000.0, Refusal::kUtmXNaN},
        {"infinite northing", Engine::kLegacy, "18T", true, 500000.0,
         std::numeric_limits<double>::infinity(), Refusal::kUtmYTooLarge},
        // Band S taken for south: the point lies far from 32..40 N.
        {"band S far from band S", Engine::kExact, "56S", true, 334000.0, 6250000.0,
         Refusal::kBandSNotNorth},
        {"band S far from band S", Engine::kLegacy, "56S", true, 334000.0, 6250000.0,
         Refusal::kBandSNotNorth},
    };
    for (const Case& c : cases) {
        // Some names stand in the table twice, once for each engine, so the engine is added to
        // tell a failing row from its twin.
        SCOPED_TRACE(std::string(c.name) + (c.engine == Engine::kExact ? " (exact)" : " (legacy)"));
        const Projection projection(c.engine, projkit::kWgs84, ZoneOf(c.zone));
        // Forward and Inverse return different answer types, so the refusal is taken inside each
        // branch to give the conditional one common type. It is kept by value, as the answer it
        // comes from is a temporary.
        const projkit::point::Outcome outcome =
            c.inverse ? projection.Inverse(c.first, c.second).refusal()
                      : projection.Forward(c.first, c.second).refusal();
        EXPECT_EQ(outcome.refusal, c.refusal) << projkit::point::Describe(outcome);
    }
    // The words are the point service's, naming the zone.
    const Projection south(Engine::kExact, projkit::kWgs84, ZoneOf("56S"));
    EXPECT_EQ(south.Inverse(334000.0, 6250000.0).Words(),
              projkit::point::Describe(south.Inverse(334000.0, 6250000.0).refusal()));
    // Read as a southern northing, 6250000 lies 3750000 m below the false northing of 10000000, at
    // about 33.9 S. That is in band H, 40 to 32 S, so the words have to name 56H, not just the 56S
    // that was given.
    EXPECT_NE(south.Inverse(334000.0, 6250000.0).Words().find("56H"), std::string::npos);
    // An accepted point has no words at all. Longitude 153 is zone 56's central meridian, and 33 N
    // lies within band S.
    EXPECT_EQ(south.Forward(33.0, 153.0).Words(), "");
}

// The batch forms over arrays: each point's refusal and words as the one-point call gives them,
// its values within the last places of the one-point call's (the batch forms' vector functions
// round differently), and the same bits wherever in an array it stands (the last points of an
// array run as a full vector step too).
TEST(ProjectionBatch, AnswersAsOnePointCallsWhereverAPointStands) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The two vectors are read in parallel by index, so they must have the same length.
    struct Set {
        const char* zone;
        std::vector<double> first;   // latitudes, or eastings
        std::vector<double> second;  // longitudes, or northings
    };
    // Ordinary points and every kind of refusal among them, in each direction.
    Set forward[] = {
        {"18T",
         {40.0, 95.0, kNaN, -10.0, 10.0, 45.5, 41.25, 0.0, 83.5, 1e300, 44.0},
         {-75.0, -75.0, -75.0, -75.0, -35.0, -72.1, -77.9, -75.0, -74.0, -75.0, -69.5}},
        {"18N", {83.0, 1.0, 5.0}, {-114.75, -75.0, -78.0}},
    };
    // This array must have as many sets as forward, or the loop that chooses between the two will
    // not compile. Neither is const, because the loop below appends to the first set of each.
    Set inverse[] = {
        {"18T",
         {500000.0, 1500000.0, kNaN, 500000.0, 420000.5, 679000.25, 166000.0, 833000.0},
         {4400000.0, 4400000.0, 4400000.0, std::numeric_limits<double>::infinity(), 4500000.0,
          5100000.0, 4000000.0, 9300000.0}},
        {"56S", {334000.0, 400000.0, 600000.0}, {6250000.0, 3700000.0, 3900000.0}},
    };
    // And enough ordinary points that some of them round differently in the two forms.
    for (int i = 0; i < 24; ++i) {
        // The steps keep the added points ordinary: latitudes run from 30 to 69.1 and longitudes
        // from -78 to -71.33, close around zone 18. The eastings below run from 200000 to 775011.5
        // and the northings from 1000000 to 9050005.75.
        forward[0].first.push_back(30.0 + 1.7 * i);
        forward[0].second.push_back(-78.0 + 0.29 * i);
        inverse[0].first.push_back(200000.0 + 25000.5 * i);
        inverse[0].second.push_back(1000000.0 + 350000.25 * i);
    }
    for (const Engine engine : {Engine::kExact, Engine::kLegacy}) {
        for (const bool isInverse : {false, true}) {
            // The conditional yields an array that the loop can walk only because both operands
            // have the same type, Set[2]. With unequal sizes they would decay to pointers, which
            // have no range.
            for (const Set& set : isInverse ? inverse : forward) {
                SCOPED_TRACE(std::string(set.zone) + (isInverse ? " inverse" : " forward") +
                             (engine == Engine::kExact ? " (exact)" : " (legacy)"));
                const Projection projection(engine, projkit::kWgs84, ZoneOf(set.zone));
                const std::size_t n = set.first.size();
                // The whole set, then each run of it that starts at 1 or ends early.
                std::vector<double> outFirst(n), outSecond(n), gamma(n), scale(n);
                std::vector<projkit::point::Outcome> refusals(n);
                // Reads and writes start at the same index, so point i's answer lands in slot i
                // whichever run it is part of, and runs can be compared slot by slot. The count
                // must be at least 1 and begin + count at most n. The inverse leaves gamma and
                // scale untouched.
                const auto run = [&](std::size_t begin, std::size_t count) {
                    if (isInverse) {
                        projection.InverseBatch(count, &set.first[begin], &set.second[begin],
                                                &outFirst[begin], &outSecond[begin],
                                                &refusals[begin]);
                    } else {
                        projection.ForwardBatch(count, &set.first[begin], &set.second[begin],
                                                &outFirst[begin], &outSecond[begin], &gamma[begin],
                                                &scale[begin], &refusals[begin]);
                    }
                };
                run(0, n);
                // Copies, because each later run writes over outFirst and outSecond.
                const std::vector<double> wholeFirst = outFirst, wholeSecond = outSecond;
                for (std::size_t i = 0; i < n; ++i) {
                    SCOPED_TRACE("point " + std::to_string(i));
                    const projkit::point::Outcome one =
                        isInverse ? projection.Inverse(set.first[i], set.second[i]).refusal()
                                  : projection.Forward(set.first[i], set.second[i]).refusal();
                    // The refusal is checked first, since it decides whether there are values to
                    // compare. A mismatch ends the whole test, not just this set.
                    ASSERT_EQ(refusals[i].refusal, one.refusal);
                    if (!one.ok()) {
                        // Equal refusal codes could still carry different details, so the full
                        // words are compared too.
                        EXPECT_EQ(projkit::point::Describe(refusals[i]),
                                  projkit::point::Describe(one));
                        continue;
                    }
                    double first = 0.0;
                    double second = 0.0;
                    if (isInverse) {
                        const Projection::GeographicAnswer answer =
                            projection.Inverse(set.first[i], set.second[i]);
                        first = answer.value().latitudeDegrees;
                        second = answer.value().longitudeDegrees;
                    } else {
                        const Projection::GridAnswer answer =
                            projection.Forward(set.first[i], set.second[i]);
                        first = answer.value().eastingMetres;
                        second = answer.value().northingMetres;
                        if (engine == Engine::kExact) {
                            EXPECT_NEAR(gamma[i], answer.value().convergenceDegrees, 1e-12);
                            EXPECT_NEAR(scale[i], answer.value().scale, 1e-14);
                        } else {
                            // The batch form has to fill these slots with NaN. They start as
                            // zeros, so leaving them unwritten would fail here.
                            EXPECT_TRUE(std::isnan(gamma[i]) && std::isnan(scale[i]));
                        }
                    }
                    // Degrees for the inverse, metres for the forward. Neighbouring doubles near
                    // 9000000 m are about 1.9e-9 apart, so 6e-9 allows some three steps there;
                    // near 70 degrees they are about 1.4e-14 apart, so 1e-13 allows some seven.
                    const double tolerance = isInverse ? 1e-13 : 6e-9;
                    // With the legacy engine the tolerance is 0.0, so batch and one-point values
                    // must be equal; the allowance for rounding is the exact engine's alone.
                    EXPECT_NEAR(outFirst[i], first, engine == Engine::kExact ? tolerance : 0.0);
                    EXPECT_NEAR(outSecond[i], second, engine == Engine::kExact ? tolerance : 0.0);
                }
                // Goes through every contiguous run, n * (n + 1) / 2 of them: 630 for the 35
                // points of the first forward set. Each point is thus first, last, in the middle
                // and alone in some run, and follows refused points as well as accepted ones.
                for (std::size_t begin = 0; begin < n; ++begin) {
                    for (std::size_t count = 1; begin + count <= n; ++count) {
                        run(begin, count);
                        for (std::size_t i = begin; i < begin + count; ++i) {
                            if (refusals[i].ok()) {
                                // No tolerance here, unlike the comparison with the one-point
                                // call: the same batch code must give the same bits wherever the
                                // point stands. The message gives begin and count, so the failing
                                // run can be repeated.
                                ASSERT_EQ(outFirst[i], wholeFirst[i]) << begin << "+" << count;
                                ASSERT_EQ(outSecond[i], wholeSecond[i]) << begin << "+" << count;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Another zone of a projection (which shares its series) answers as one set up in that zone.
TEST(ProjectionInZone, AnswersAsAProjectionSetUpThere) {
    for (const Engine engine : {Engine::kExact, Engine::kLegacy}) {
        const Projection first(engine, projkit::kClarke1866, ZoneOf("18T"));
        // The move crosses the equator as well as changing the number, so a hemisphere left over
        // from 18T would show in the checks below.
        const Projection moved = first.InZone(ZoneOf("56H"));
        const Projection fresh(engine, projkit::kClarke1866, ZoneOf("56H"));
        EXPECT_EQ(moved.zone(), 56);
        EXPECT_EQ(moved.hemisphere(), Hemisphere::kSouth);
        const Projection::GridAnswer a = moved.Forward(-33.9, 151.2);
        const Projection::GridAnswer b = fresh.Forward(-33.9, 151.2);
        ASSERT_TRUE(a.ok() && b.ok()) << a.Words() << b.Words();
        // Exact equality is meant: the series depends on the ellipsoid and not on the zone, so
        // moving a projection must not change even the last bit.
        EXPECT_EQ(a.value().eastingMetres, b.value().eastingMetres);
        EXPECT_EQ(a.value().northingMetres, b.value().northingMetres);
        const Projection::GeographicAnswer c = moved.Inverse(334000.0, 6250000.0);
        const Projection::GeographicAnswer d = fresh.Inverse(334000.0, 6250000.0);
        ASSERT_TRUE(c.ok() && d.ok()) << c.Words() << d.Words();
        EXPECT_EQ(c.value().latitudeDegrees, d.value().latitudeDegrees);
        EXPECT_EQ(c.value().longitudeDegrees, d.value().longitudeDegrees);
        // The first one is left as it was.
        EXPECT_EQ(first.zone(), 18);
        // Compared with a projection built anew in 18T, so a change that InZone made to the
        // original would show even with its zone number intact.
        EXPECT_EQ(first.Forward(40.0, -74.0).value().eastingMetres,
                  Projection(engine, projkit::kClarke1866, ZoneOf("18T"))
                      .Forward(40.0, -74.0)
                      .value()
                      .eastingMetres);
    }
    // The Zone is filled in directly, without ReadZone, so InZone has to check it itself. T is a
    // real band, which leaves the number 61 as the only thing wrong.
    EXPECT_THROW(Projection(Engine::kExact, projkit::kWgs84, 18, Hemisphere::kNorth)
                     .InZone(projkit::point::Zone{61, 'T'}),
                 std::invalid_argument);
}

// An ellipsoid given by its values (a datum's own) answers as the list's spheroid of the same
// values, in another zone too, with the same refusals.
TEST(ProjectionOnAnEllipsoid, AnswersAsTheListsSpheroidOfItsValues) {
    const projkit::EllipsoidDefinition& clarke =
        projkit::kEllipsoidDefinitions[projkit::kClarke1866];
    const double flattening = projkit::Flattening(clarke);
    const Projection given(clarke.semiMajorMetres, flattening, ZoneOf("14S"));
    // -1 marks an ellipsoid that was given by its values and has no index in the list, even when
    // the values match an entry, as here. This constructor takes no engine and uses the exact one.
    EXPECT_EQ(given.spheroid(), -1);
    EXPECT_EQ(given.engine(), Engine::kExact);
    struct Case {
        const char* zone;
        double latitude;
        double longitude;
    };
    // The first two points are ordinary. The third is south of the equator in a northern band, and
    // the fourth is 61 degrees from zone 14's meridian, -99, so those two compare refusals.
    for (const Case& c : {Case{"14S", 40.0, -100.0}, Case{"56H", -33.9, 151.2},
                          Case{"14S", -1.0, -100.0}, Case{"14S", 40.0, -160.0}}) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.latitude));
        // Goes through InZone even for 14S, the zone it already has, so that moving to the same
        // zone is covered too.
        const Projection mine = given.InZone(ZoneOf(c.zone));
        const Projection listed(Engine::kExact, projkit::kClarke1866, ZoneOf(c.zone));
        const Projection::GridAnswer a = mine.Forward(c.latitude, c.longitude);
        const Projection::GridAnswer b = listed.Forward(c.latitude, c.longitude);
        // Checked before the values: if only one of the two refused, there would be nothing to
        // compare. The words must match as well, so a refusal may not depend on how the ellipsoid
        // was given.
        ASSERT_EQ(a.ok(), b.ok());
        EXPECT_EQ(a.Words(), b.Words());
        if (!a.ok()) {
            continue;
        }
        EXPECT_EQ(a.value().eastingMetres, b.value().eastingMetres);
        EXPECT_EQ(a.value().northingMetres, b.value().northingMetres);
        const Projection::GeographicAnswer back =
            mine.Inverse(a.value().eastingMetres, a.value().northingMetres);
        const Projection::GeographicAnswer expected =
            listed.Inverse(b.value().eastingMetres, b.value().northingMetres);
        ASSERT_TRUE(back.ok() && expected.ok()) << back.Words() << expected.Words();
        EXPECT_EQ(back.value().latitudeDegrees, expected.value().latitudeDegrees);
        EXPECT_EQ(back.value().longitudeDegrees, expected.value().longitudeDegrees);
    }
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(Projection(bad, flattening, ZoneOf("14S")), std::invalid_argument);
        // A flattening of 0 is simply a sphere, so 1.0 takes its place in that round. At 1.0 the
        // minor axis, a * (1 - f), shrinks to nothing.
        EXPECT_THROW(Projection(clarke.semiMajorMetres, bad == 0.0 ? 1.0 : bad, ZoneOf("14S")),
                     std::invalid_argument);
    }
    EXPECT_THROW(Projection(clarke.semiMajorMetres, flattening, projkit::point::Zone{18, 'I'}),
                 std::invalid_argument);
}

TEST(ProjectionSetUp, RefusesZonesAndSpheroidsOutOfRange) {
    EXPECT_THROW(Projection(Engine::kExact, projkit::kWgs84, 0, Hemisphere::kNorth),
                 std::invalid_argument);
    EXPECT_THROW(Projection(Engine::kLegacy, projkit::kWgs84, 61, Hemisphere::kSouth),
                 std::invalid_argument);
    // The list's indexes run from 0 to 7, so 8 is the first one past the end. The -1 below is what
    // spheroid() reports for an ellipsoid given by its values, but it is not accepted as an index.
    EXPECT_THROW(Projection(Engine::kExact, 8, 18, Hemisphere::kNorth), std::invalid_argument);
    EXPECT_THROW(Projection(Engine::kExact, -1, 18, Hemisphere::kNorth), std::invalid_argument);
    EXPECT_THROW(Projection(Engine::kExact, projkit::kWgs84, projkit::point::Zone{18, 'I'}),
                 std::invalid_argument);
    // Zone 60 is the last one allowed, and its meridian is 6 * 60 - 183 = 177.
    const Projection south(Engine::kLegacy, projkit::kWgs84, 60, Hemisphere::kSouth);
    EXPECT_EQ(south.zone(), 60);
    EXPECT_EQ(south.hemisphere(), Hemisphere::kSouth);
    EXPECT_EQ(south.centralMeridianDegrees(), 177.0);
    EXPECT_EQ(south.engine(), Engine::kLegacy);
}

}  // namespace
