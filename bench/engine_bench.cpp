// The engine's kernels one call at a time: forward and inverse on the ellipsoid and the sphere,
// the zone finder, and reading and writing angle texts.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>

#include "engine/projection.h"
#include "engine/zone_finder.h"
#include "text/coordinate_text.h"

namespace {

using namespace projkit;

// A power of two, so the index wrap i++ % kPoints in the timed loops comes down to a bit mask, not
// a division that would add to the time measured.
constexpr std::size_t kPoints = 1024;

struct Point {
    float latitude;
    float longitude;
    double easting;
    double northing;
};

// Points across zone 18 north, with their grid coordinates.
std::array<Point, kPoints> MakePoints(const ProjectionParams& record) {
    std::array<Point, kPoints> points{};
    // The fixed seed gives the same points on each run, so timings of two builds compare the same
    // work.
    unsigned state = 12345;
    for (Point& p : points) {
        // The unsigned product wraps modulo 2^32, which the generator relies on. Its low bits
        // repeat with short periods, so the draws below shift eight of them away.
        state = state * 1103515245u + 12345u;
        // Steps of a thousandth of a degree from 0 to 79.999: a draw of 45123 gives about 45.123.
        p.latitude = static_cast<float>((state >> 8) % 80000) * 0.001f;
        state = state * 1103515245u + 12345u;
        // From -78 up to -72.001, the six degrees of zone 18, so a record set up for 18N fits each
        // point.
        p.longitude = -78.0f + static_cast<float>((state >> 8) % 6000) * 0.001f;
        // Fills the grid values that Inverse feeds back, so record must already be set up, and
        // with the spheroid that the inverse will use.
        LatLongToUtm(record, p.latitude, p.longitude, p.easting, p.northing);
    }
    return points;
}

ProjectionParams Record(SpheroidIndex spheroid) {
    ProjectionParams record{};
    SetZoneText(record, "18N");
    SetupProjection(record, spheroid, kProjectionUtm);
    return record;
}

// Times one conversion a call over the points in turn: convert(record, point, a, b) writes
// the point's two answers.
template <class T, class Convert>
void EachPoint(benchmark::State& state, SpheroidIndex spheroid, Convert&& convert) {
    // The setup and the points are made before the loop, so neither is timed.
    const ProjectionParams record = Record(spheroid);
    const auto points = MakePoints(record);
    std::size_t i = 0;
    for (auto _ : state) {
        T a{};
        T b{};
        convert(record, points[i++ % kPoints], a, b);
        // Both answers must count as used, or the compiler could drop an inlined conversion.
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}

void Forward(benchmark::State& state, SpheroidIndex spheroid) {
    EachPoint<double>(state, spheroid,
                      [](const ProjectionParams& record, const Point& p, double& e, double& n) {
                          LatLongToUtm(record, p.latitude, p.longitude, e, n);
                      });
}

void Inverse(benchmark::State& state, SpheroidIndex spheroid) {
    // The answers are float here and double in Forward, matching the reference parameters of the
    // two kernels.
    EachPoint<float>(state, spheroid,
                     [](const ProjectionParams& record, const Point& p, float& lat, float& lon) {
                         UtmToLatLong(record, p.easting, p.northing, lat, lon);
                     });
}

void BM_ForwardEllipsoid(benchmark::State& state) {
    Forward(state, 6);
}
void BM_ForwardSphere(benchmark::State& state) {
    Forward(state, 0);
}
void BM_InverseEllipsoid(benchmark::State& state) {
    Inverse(state, 6);
}
void BM_InverseSphere(benchmark::State& state) {
    Inverse(state, 0);
}

void BM_FindUtmZone(benchmark::State& state) {
    // The loop reads just the angles, so the spheroid chosen here has no effect on the timing.
    const auto points = MakePoints(Record(6));
    std::size_t i = 0;
    char zone[kZoneTextCapacity];
    for (auto _ : state) {
        const Point& p = points[i++ % kPoints];
        FindUtmZone(zone, p.latitude, p.longitude);
        benchmark::DoNotOptimize(zone);
    }
}

void BM_SetupProjection(benchmark::State& state) {
    ProjectionParams record{};
    SetZoneText(record, "18N");
    for (auto _ : state) {
        // Sets up the same record again on each pass; the zone text is written once above and
        // stays out of the time.
        SetupProjection(record, 6, kProjectionUtm);
        benchmark::DoNotOptimize(record);
    }
}

void ParseTexts(benchmark::State& state, int angleFormat) {
    const auto points = MakePoints(Record(6));
    std::array<std::string, kPoints> texts;
    for (std::size_t k = 0; k < kPoints; ++k) {
        // The texts are written in the format that is parsed back, before timing starts. The
        // longitudes are all negative, so each parse meets a value west of Greenwich.
        texts[k] = FormatCoordinate(angleFormat, points[k].longitude);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        float angle = 0.0f;
        benchmark::DoNotOptimize(ParseAngle(angleFormat, texts[i++ % kPoints], angle));
        benchmark::DoNotOptimize(angle);
    }
}

void FormatTexts(benchmark::State& state, int angleFormat) {
    const auto points = MakePoints(Record(6));
    std::size_t i = 0;
    char text[kCoordinateTextMax];
    for (auto _ : state) {
        char* end = FormatCoordinateTo(text, text + sizeof text, angleFormat,
                                       points[i++ % kPoints].longitude);
        benchmark::DoNotOptimize(end);
        // Makes the characters written to text count as observed; keeping end alone would hold on
        // to the returned pointer, not the buffer's contents.
        benchmark::ClobberMemory();
    }
}

void BM_ParseAngleDecimal(benchmark::State& state) {
    ParseTexts(state, kAngleDecimal);
}
void BM_ParseAngleDms(benchmark::State& state) {
    ParseTexts(state, kAngleDms);
}
void BM_FormatCoordinateDecimal(benchmark::State& state) {
    FormatTexts(state, kAngleDecimal);
}
void BM_FormatCoordinateDms(benchmark::State& state) {
    FormatTexts(state, kAngleDms);
}

BENCHMARK(BM_ForwardEllipsoid);
BENCHMARK(BM_ForwardSphere);
BENCHMARK(BM_InverseEllipsoid);
BENCHMARK(BM_InverseSphere);
BENCHMARK(BM_FindUtmZone);
BENCHMARK(BM_SetupProjection);
BENCHMARK(BM_ParseAngleDecimal);
BENCHMARK(BM_ParseAngleDms);
BENCHMARK(BM_FormatCoordinateDecimal);
BENCHMARK(BM_FormatCoordinateDms);

}  // namespace
