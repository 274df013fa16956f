// The exact engine's transverse Mercator against the legacy kernel and the peers, forward and
// inverse, on 1,000,000 points in one zone (18N, latitudes -80..84): the time per point of
//   Legacy*      the window's engine (LatLongToUtm / UtmToLatLong, single-precision angles),
//   Exact*       ExactTransverseMercator one point a call, and its batch form over the arrays
//                (Batch; WithScale adds convergence and scale),
//   GeographicLib*  GeographicLib's TransverseMercator, the same series,
//   Proj*        PROJ's utm through proj_trans_generic on the arrays.
// The counter per_point is the CPU time of one point; scripts/bench prints the exact kernel's
// against the legacy one's.
#include <benchmark/benchmark.h>
#include <proj.h>
#include <GeographicLib/TransverseMercator.hpp>

#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

#include "engine/exact_tm.h"
#include "engine/projection.h"

namespace {

using projkit::ExactTransverseMercator;

constexpr std::size_t kPoints = 1000000;
constexpr double kLon0 = -75.0;  // zone 18
constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kK0 = 0.9996;
constexpr double kFalseEasting = 500000.0;

struct Points {
    std::vector<float> latF, lonF;  // the legacy kernel's angles
    std::vector<double> lat, lon;   // the same values in double precision
    std::vector<double> x, y;       // their grid values, without false easting
};

const Points& ThePoints() {
    static const Points points = [] {
        Points p;
        std::mt19937_64 random(18);
        std::uniform_real_distribution<float> latitude(-80.0f, 84.0f);
        std::uniform_real_distribution<float> longitude(-78.0f, -72.0f);
        const ExactTransverseMercator tm(kA, kF, kK0);
        for (std::size_t i = 0; i < kPoints; ++i) {
            p.latF.push_back(latitude(random));
            p.lonF.push_back(longitude(random));
            p.lat.push_back(p.latF.back());
            p.lon.push_back(p.lonF.back());
            double x = 0.0, y = 0.0;
            tm.Forward(kLon0, p.lat.back(), p.lon.back(), x, y);
            p.x.push_back(x);
            p.y.push_back(y);
        }
        return p;
    }();
    return points;
}

void PerPoint(benchmark::State& state) {
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(kPoints),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

projkit::ProjectionParams LegacyRecord() {
    projkit::ProjectionParams record{};
    projkit::SetZoneText(record, "18N");
    projkit::SetupProjection(record, 6, projkit::kProjectionUtm);
    return record;
}

// Times one call a point over the million points: each(i, a, b) writes the point's two
// answers.
template <class T, class Each>
void EachPoint(benchmark::State& state, Each&& each) {
    std::vector<T> a(kPoints), b(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            each(i, a[i], b[i]);
        }
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
    PerPoint(state);
}

// Times one call over the arrays: batch(a, b, gamma, k) writes the two answers of every point,
// and their convergence and scale unless these are nullptr (withScale false).
template <class Batch>
void Arrays(benchmark::State& state, bool withScale, Batch&& batch) {
    const std::size_t extra = withScale ? kPoints : 0;
    std::vector<double> a(kPoints), b(kPoints), gamma(extra), k(extra);
    for (auto _ : state) {
        batch(a.data(), b.data(), withScale ? gamma.data() : nullptr,
              withScale ? k.data() : nullptr);
        benchmark::DoNotOptimize(a.data());
    }
    PerPoint(state);
}

void BM_LegacyForward(benchmark::State& state) {
    const Points& p = ThePoints();
    const projkit::ProjectionParams record = LegacyRecord();
    EachPoint<double>(state, [&](std::size_t i, double& x, double& y) {
        projkit::LatLongToUtm(record, p.latF[i], p.lonF[i], x, y);
    });
}

void BM_LegacyInverse(benchmark::State& state) {
    const Points& p = ThePoints();
    const projkit::ProjectionParams record = LegacyRecord();
    EachPoint<float>(state, [&](std::size_t i, float& lat, float& lon) {
        projkit::UtmToLatLong(record, p.x[i] + kFalseEasting, p.y[i], lat, lon);
    });
}

void BM_ExactForward(benchmark::State& state) {
    const Points& p = ThePoints();
    const ExactTransverseMercator tm(kA, kF, kK0);
    EachPoint<double>(state, [&](std::size_t i, double& x, double& y) {
        tm.Forward(kLon0, p.lat[i], p.lon[i], x, y);
    });
}

void BM_ExactInverse(benchmark::State& state) {
    const Points& p = ThePoints();
    const ExactTransverseMercator tm(kA, kF, kK0);
    EachPoint<double>(state, [&](std::size_t i, double& lat, double& lon) {
        tm.Inverse(kLon0, p.x[i], p.y[i], lat, lon);
    });
}

void ExactForwardBatch(benchmark::State& state, bool withScale) {
    const Points& p = ThePoints();
    const ExactTransverseMercator tm(kA, kF, kK0);
    Arrays(state, withScale, [&](double* x, double* y, double* gamma, double* k) {
        tm.ForwardBatch(kLon0, kPoints, p.lat.data(), p.lon.data(), x, y, gamma, k);
    });
}

void ExactInverseBatch(benchmark::State& state, bool withScale) {
    const Points& p = ThePoints();
    const ExactTransverseMercator tm(kA, kF, kK0);
    Arrays(state, withScale, [&](double* lat, double* lon, double* gamma, double* k) {
        tm.InverseBatch(kLon0, kPoints, p.x.data(), p.y.data(), lat, lon, gamma, k);
    });
}

void BM_ExactForwardBatch(benchmark::State& state) {
    ExactForwardBatch(state, false);
}
void BM_ExactInverseBatch(benchmark::State& state) {
    ExactInverseBatch(state, false);
}
void BM_ExactForwardBatchWithScale(benchmark::State& state) {
    ExactForwardBatch(state, true);
}
void BM_ExactInverseBatchWithScale(benchmark::State& state) {
    ExactInverseBatch(state, true);
}

void BM_GeographicLibForward(benchmark::State& state) {
    const Points& p = ThePoints();
    const GeographicLib::TransverseMercator tm(kA, kF, kK0);
    EachPoint<double>(state, [&](std::size_t i, double& x, double& y) {
        tm.Forward(kLon0, p.lat[i], p.lon[i], x, y);
    });
}

void BM_GeographicLibInverse(benchmark::State& state) {
    const Points& p = ThePoints();
    const GeographicLib::TransverseMercator tm(kA, kF, kK0);
    EachPoint<double>(state, [&](std::size_t i, double& lat, double& lon) {
        tm.Reverse(kLon0, p.x[i], p.y[i], lat, lon);
    });
}

// PROJ's utm as a plain operation: radians in, metres (false easting included) out, in place.
void Proj(benchmark::State& state, PJ_DIRECTION direction) {
    const Points& p = ThePoints();
    PJ_CONTEXT* context = proj_context_create();
    PJ* utm = proj_create(context, "+proj=utm +zone=18 +ellps=WGS84");
    if (utm == nullptr) {
        state.SkipWithError("PROJ has no utm");
        proj_context_destroy(context);
        return;
    }
    std::vector<double> u(kPoints), v(kPoints);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < kPoints; ++i) {
            if (direction == PJ_FWD) {
                u[i] = p.lon[i] * (std::numbers::pi / 180.0);
                v[i] = p.lat[i] * (std::numbers::pi / 180.0);
            } else {
                u[i] = p.x[i] + kFalseEasting;
                v[i] = p.y[i];
            }
        }
        state.ResumeTiming();
        proj_trans_generic(utm, direction, u.data(), sizeof(double), kPoints, v.data(),
                           sizeof(double), kPoints, nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(u.data());
    }
    PerPoint(state);
    proj_destroy(utm);
    proj_context_destroy(context);
}

void BM_ProjForward(benchmark::State& state) {
    Proj(state, PJ_FWD);
}
void BM_ProjInverse(benchmark::State& state) {
    Proj(state, PJ_INV);
}

}  // namespace

BENCHMARK(BM_LegacyForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactForwardBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactForwardBatchWithScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeographicLibForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LegacyInverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactInverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactInverseBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactInverseBatchWithScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeographicLibInverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjInverse)->Unit(benchmark::kMillisecond);
