// projkit._projkit: the kernels behind the Python module `projkit` (python/projkit/__init__.py).
//
// Each kernel takes flat, contiguous arrays that the Python layer has already broadcast and
// converted, and answers with new flat arrays; shapes, scalars and argument checks are the
// Python layer's. The work runs without the GIL, in blocks shared out over `threads` threads,
// with a look for Ctrl-C between blocks; every point is converted on its own, so the split
// changes no bit of the results.
//
// The checks on each point are projkit-cli's, so that a point the tool refuses is a bad point
// here too, with the same reason: in the default mode the angles are rounded to single
// precision first, then checked; in the exact mode they are checked in double precision.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "point/angle_forms.h"
#include "point/decimal_comma.h"
#include "point/default_engine.h"
#include "point/form_names.h"
#include "point/pair.h"
#include "point/refusal.h"
#include "point/rules.h"
#include "point/spheroid_name.h"
#include "point/zone.h"
#include "projkit/datum.h"
#include "projkit/exact.h"
#include "projkit/projection.h"
#include "projkit/utm.h"
#include "resources/project_version.h"
#include "text/char_class.h"
#include "text/coordinate_text.h"
#include "text/float_chars.h"
#include "text/number_scan.h"
#include "text/text_range.h"

namespace py = pybind11;

namespace projkit::python {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Below this many points a thread costs more than it saves.
constexpr std::size_t kPointsPerThreadMin = 1024;
constexpr std::size_t kThreadsMax = 256;

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The first bad point of a block: its index (npos when none), why, and whether the block
// stopped there (errors="raise": no later point matters).
struct BadPoint {
    std::size_t index = static_cast<std::size_t>(-1);
    std::string reason;
    bool stopped = false;
};

// A point's failure: the reason, or nullptr for none.
using Reason = const char*;

// Points a block: the work is handed out in blocks so that the calling thread can look for
// Ctrl-C between two of its blocks (a few milliseconds each even in the exact mode).
constexpr std::size_t kBlockPoints = 32768;
// Points the exact engine's batch forms take at a time within a block, with their refusals.
constexpr std::size_t kRunPoints = 1024;

// Runs body(begin, end, bad) over [0, count) in blocks of kBlockPoints, on `threads` threads
// (the calling thread one of them), and returns the bad point with the lowest index. The body
// records its block's first bad point and decides itself whether to go on after it; once a
// block has a bad point and the body stopped there, no further block is started (every block
// before it has been, so the lowest index is still found). Between its blocks the calling
// thread takes the GIL and checks for signals: on Ctrl-C the threads stop after their blocks and
// KeyboardInterrupt is raised. Any split gives the same results: each point is converted alone.
template <class Body>
BadPoint RunChunks(std::size_t count, int threads, Body body) {
    const std::size_t blocks = (count + kBlockPoints - 1) / kBlockPoints;
    const std::size_t workers =
        std::min({static_cast<std::size_t>(std::max(threads, 1)), count / kPointsPerThreadMin + 1,
                  std::max<std::size_t>(blocks, 1), kThreadsMax});
    std::vector<BadPoint> bad(blocks);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    bool interrupted = false;
    // Runs blocks until none is left or the work stops; the calling thread checks for signals.
    const auto run = [&](bool calling) {
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) {
                return;
            }
            const std::size_t block = next.fetch_add(1, std::memory_order_relaxed);
            if (block >= blocks) {
                return;
            }
            const std::size_t begin = block * kBlockPoints;
            const std::size_t end = std::min(count, begin + kBlockPoints);
            try {
                body(begin, end, bad[block]);
            } catch (const std::exception& e) {
                bad[block].index = begin;
                bad[block].reason = std::string("internal error: ") + e.what();
            }
            if (bad[block].stopped) {
                stop = true;
            }
            if (calling && block + 1 < blocks) {
                py::gil_scoped_acquire acquire;
                if (PyErr_CheckSignals() != 0) {
                    interrupted = true;
                    stop = true;
                }
            }
        }
    };
    {
        py::gil_scoped_release release;
        std::vector<std::thread> pool;
        pool.reserve(workers - 1);
        try {
            for (std::size_t k = 1; k < workers; ++k) {
                pool.emplace_back(run, false);
            }
        } catch (const std::system_error&) {
            // No more threads to be had: the ones there are do the rest.
        }
        run(true);
        for (std::thread& worker : pool) {
            worker.join();
        }
    }
    if (interrupted) {
        throw py::error_already_set();
    }
    BadPoint first;
    for (BadPoint& b : bad) {
        if (b.index < first.index) {
            first = std::move(b);
        }
    }
    return first;
}

void RaiseIfBad(const BadPoint& bad, bool nanErrors) {
    if (bad.index != static_cast<std::size_t>(-1) && !nanErrors) {
        throw py::value_error("point " + std::to_string(bad.index) + ": " + bad.reason);
    }
}

// Records a bad point (the first of a block) and tells whether the block goes on.
bool NoteBad(BadPoint& bad, std::size_t index, std::string_view reason, bool nanErrors) {
    if (bad.index == static_cast<std::size_t>(-1)) {
        bad.index = index;
        bad.reason = reason;
    }
    bad.stopped = !nanErrors;
    return nanErrors;
}

// An angle as the default mode takes it: rounded to single precision. Magnitudes beyond the
// float range become infinite, which every range check refuses.
float ToFloat(double value) {
    if (std::fabs(value) > static_cast<double>(FLT_MAX)) {
        return std::signbit(value) ? -std::numeric_limits<float>::infinity()
                                   : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// The zone texts of an array of numpy strings ('U', four bytes a character): a view of one
// element, as ASCII; a character beyond ASCII makes the text unreadable (kept as "\x01").
class TextColumn {
  public:
    explicit TextColumn(const py::array& array)
        : data_(static_cast<const char32_t*>(array.data())),
          width_(static_cast<std::size_t>(array.itemsize()) / 4) {}

    std::string_view At(std::size_t index, char* buffer) const {
        const char32_t* text = data_ + index * width_;
        std::size_t size = 0;
        while (size < width_ && text[size] != 0) {
            buffer[size] = text[size] < 0x80 ? static_cast<char>(text[size]) : '\x01';
            ++size;
        }
        return {buffer, size};
    }
    std::size_t width() const { return width_; }

    // The text of a point packed into a number (its characters and its length), where it is
    // short and plain enough: false otherwise.
    bool Key(std::size_t index, std::uint64_t& key) const {
        constexpr std::size_t kMaxChars = 7;
        const char32_t* text = data_ + index * width_;
        key = 0;
        std::size_t size = 0;
        for (; size < width_ && text[size] != 0; ++size) {
            if (size == kMaxChars || text[size] >= 0x80) {
                return false;
            }
            key |= static_cast<std::uint64_t>(text[size]) << (8 * size);
        }
        key |= static_cast<std::uint64_t>(size) << (8 * kMaxChars);
        return true;
    }

  private:
    const char32_t* data_;
    std::size_t width_;
};

// Writes text into element index of a numpy 'U' array of `width` characters, NUL-padded.
void PutText(char32_t* data, std::size_t width, std::size_t index, std::string_view text) {
    char32_t* out = data + index * width;
    std::size_t k = 0;
    for (; k < text.size() && k < width; ++k) {
        out[k] = static_cast<unsigned char>(text[k]);
    }
    for (; k < width; ++k) {
        out[k] = 0;
    }
}

py::array NewTextArray(std::size_t count, std::size_t width) {
    const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(count)};
    return py::array(py::dtype("<U" + std::to_string(width)), shape);
}

// The count of points of two flat arrays that must pair up.
std::size_t SameSize(const DoubleArray& first, const DoubleArray& second) {
    if (first.size() != second.size()) {
        throw py::value_error("the two arrays must be of one size");
    }
    return static_cast<std::size_t>(first.size());
}

// The words of a refusal, apart from the check that runs for every point.
[[gnu::noinline]] Reason Worded(const point::Outcome& outcome, std::string& words) {
    words = point::Describe(outcome);
    return words.c_str();
}

// The point service's words for an outcome, kept in `words` so that the reason lives on.
inline Reason Refused(const point::Outcome& outcome, std::string& words) {
    return outcome.ok() ? nullptr : Worded(outcome, words);
}

Reason Refused(point::Refusal refusal, std::string& words) {
    return Refused(point::Outcome{refusal, {}, {}}, words);
}

std::string NotAZone(point::Refusal refusal, std::string_view text) {
    return std::string(point::Words(refusal)) + ": '" + std::string(text) + "'";
}

// The projections of one spheroid by zone number and hemisphere, each set up when a point first
// needs it: that is all a projection takes from a zone (its meridian and false northing), so
// another band of the same zone and hemisphere, and points whose zones alternate, set nothing up
// again. make(slot, text) sets up the projection of a zone text in the empty optional slot.
template <class Projection, class Make>
class ZoneProjections {
  public:
    explicit ZoneProjections(Make make) : make_(std::move(make)) {}

    const Projection& For(const point::Zone& zone) {
        std::optional<Projection>& slot =
            slots_[static_cast<std::size_t>(zone.number) * 2 + (zone.southern() ? 1 : 0)];
        if (!slot) {
            make_(slot, zone.text().view());
        }
        return *slot;
    }

  private:
    Make make_;
    std::array<std::optional<Projection>, 2 * (point::kLastZone + 1)> slots_{};
};

// The projections of the engine on one spheroid.
auto EngineProjections(SpheroidIndex spheroid) {
    const auto make = [spheroid](std::optional<UtmProjection>& slot, std::string_view text) {
        slot.emplace(spheroid, text);
    };
    return ZoneProjections<UtmProjection, decltype(make)>(make);
}

// The exact mode's spheroid: one of the list, or a datum's own ellipsoid (semiMajor > 0).
struct ExactSpheroid {
    SpheroidIndex index;
    double semiMajor;
    double flattening;
};

exact::UtmProjection MakeExact(const ExactSpheroid& spheroid, std::string_view zone) {
    return spheroid.semiMajor > 0.0
               ? exact::UtmProjection(spheroid.semiMajor, spheroid.flattening, zone)
               : exact::UtmProjection(spheroid.index, zone);
}

// The same with every rule of a point in a given zone.
projkit::Projection MakeGiven(const ExactSpheroid& spheroid, const point::Zone& zone) {
    return spheroid.semiMajor > 0.0
               ? projkit::Projection(spheroid.semiMajor, spheroid.flattening, zone)
               : projkit::Projection(Engine::kExact, spheroid.index, zone);
}

// The exact mode's projections on one spheroid: every zone shares the first one's series.
auto ExactProjections(const ExactSpheroid& spheroid) {
    auto make = [spheroid, base = std::optional<exact::UtmProjection>()](
                    std::optional<exact::UtmProjection>& slot, std::string_view text) mutable {
        if (base) {
            slot.emplace(base->InZone(text));
        } else {
            slot.emplace(MakeExact(spheroid, text));
            base = slot;
        }
    };
    return ZoneProjections<exact::UtmProjection, decltype(make)>(make);
}

// Characters of the zone texts the module writes ("18S").
constexpr std::size_t kZoneWidth = 3;

// A zone's key among the zones with bands (number and band letter), and among the zones with
// hemispheres (number and hemisphere), for ZoneGroups.
constexpr std::size_t kLetters = 26;
constexpr std::size_t kBandKeys = (point::kLastZone + 1) * kLetters;
constexpr std::size_t kHemisphereKeys = 2 * (point::kLastZone + 1);
std::uint16_t BandKey(const point::Zone& zone) {
    return static_cast<std::uint16_t>(static_cast<std::size_t>(zone.number) * kLetters +
                                      static_cast<std::size_t>(zone.band - 'A'));
}
std::uint16_t HemisphereKey(const point::Zone& zone) {
    return static_cast<std::uint16_t>(zone.number * 2 + (zone.southern() ? 1 : 0));
}

// The exact engine's projections with every rule of a point in a given zone (a fixed zone or a
// zone column), on one spheroid, each set up when a point first needs it. The rules read the
// band (band S near 32..40 N, the zone the words name), so each band has its own; all of them
// share the first one's series.
class GivenZoneProjections {
  public:
    explicit GivenZoneProjections(const ExactSpheroid& spheroid) : spheroid_(spheroid) {}

    const projkit::Projection& For(const point::Zone& zone) {
        std::unique_ptr<projkit::Projection>& slot = slots_[BandKey(zone)];
        if (!slot) {
            slot = first_ ? std::make_unique<projkit::Projection>(first_->InZone(zone))
                          : std::make_unique<projkit::Projection>(MakeGiven(spheroid_, zone));
            if (!first_) {
                first_ = slot.get();
            }
        }
        return *slot;
    }

  private:
    ExactSpheroid spheroid_;
    const projkit::Projection* first_ = nullptr;
    std::vector<std::unique_ptr<projkit::Projection>> slots_ =
        std::vector<std::unique_ptr<projkit::Projection>>(kBandKeys);
};

// The points of a run grouped by their zone, each zone's points in increasing order, so that
// the points of one zone go through the exact engine's batch forms together however the zones
// alternate. A point's key is its zone (number and hemisphere, or number and band), or kNoKey
// for a point already refused.
class ZoneGroups {
  public:
    static constexpr std::uint16_t kNoKey = 0xffff;
    explicit ZoneGroups(std::size_t keyCount) : starts_(keyCount + 1), next_(keyCount) {}

    // run(indices, count) for each zone of keys[0..n), with the run's indices of its points.
    template <class Run>
    void ForEach(const std::uint16_t* keys, std::size_t n, Run run) {
        std::fill(starts_.begin(), starts_.end(), 0u);
        for (std::size_t j = 0; j < n; ++j) {
            if (keys[j] != kNoKey) {
                ++starts_[keys[j] + 1u];
            }
        }
        for (std::size_t key = 1; key < starts_.size(); ++key) {
            starts_[key] += starts_[key - 1];
        }
        std::copy(starts_.begin(), starts_.end() - 1, next_.begin());
        order_.resize(n);
        for (std::size_t j = 0; j < n; ++j) {
            if (keys[j] != kNoKey) {
                order_[next_[keys[j]]++] = static_cast<std::uint32_t>(j);
            }
        }
        for (std::size_t key = 0; key + 1 < starts_.size(); ++key) {
            if (starts_[key + 1] > starts_[key]) {
                run(order_.data() + starts_[key], starts_[key + 1] - starts_[key]);
            }
        }
    }

  private:
    std::vector<std::uint32_t> starts_;
    std::vector<std::uint32_t> next_;
    std::vector<std::uint32_t> order_;
};

// Room for one zone's points of a run, gathered for the batch forms and their results.
struct GroupRoom {
    explicit GroupRoom(std::size_t n)
        : in0(n), in1(n), out0(n), out1(n), gamma(n), scale(n), outcomes(n), refusals(n) {}
    std::vector<double> in0, in1, out0, out1, gamma, scale;
    std::vector<exact::Outcome> outcomes;
    std::vector<point::Outcome> refusals;
};

// Points a run of a block, grouped by zone.
constexpr std::size_t kGroupRunPoints = 4096;

// Zone texts per point or one for all; every text is checked before any point is converted.
// With emptyIsBad an empty text in an array is a bad point rather than a bad argument: it is
// what the forward direction gives a bad point with errors="nan", so such a result goes back.
struct Zones {
    std::optional<std::string> fixed;
    std::optional<TextColumn> column;
    // With a column of zone texts (not the standard zones'): each point's zone as its BandKey,
    // ZoneGroups::kNoKey for an empty text, and the zone of each key read.
    std::vector<std::uint16_t> keys;
    std::array<point::Zone, kBandKeys> zoneOfKey{};
};

// A zone text as files and tables hold it ("18S", "18 S", "018S"), the band letter telling the
// hemisphere, as projkit-cli reads a file's zones.
std::optional<point::Zone> ReadZoneText(std::string_view text) {
    point::Zone zone;
    if (point::ReadZone(text, point::ZoneReading{}, zone) != point::Refusal::kNone) {
        return std::nullopt;
    }
    return zone;
}

Zones ReadZones(const py::object& zone, std::size_t count, bool standard, bool emptyIsBad) {
    Zones zones;
    const auto check = [&](std::string_view text, std::size_t index, bool single) {
        int number = 0;
        bool north = false;
        const bool ok = standard ? exact::ReadZoneHemisphere(text, number, north)
                                 : ReadZoneText(text).has_value();
        if (!ok) {
            throw py::value_error(
                (single ? "" : "point " + std::to_string(index) + ": ") +
                NotAZone(standard ? point::Refusal::kNotAZoneHemisphere : point::Refusal::kNotAZone,
                         text));
        }
    };
    if (py::isinstance<py::str>(zone)) {
        zones.fixed = zone.cast<std::string>();
        check(*zones.fixed, 0, true);
        return zones;
    }
    const py::array array = zone.cast<py::array>();
    if (array.dtype().kind() != 'U' || static_cast<std::size_t>(array.size()) != count) {
        throw py::value_error("zone: one text, or an array of texts of the points' shape");
    }
    zones.column.emplace(array);
    if (!standard) {
        zones.keys.resize(count);
    }
    // A column holds few distinct texts: each is checked and read once, then known by its
    // characters (a text too long or not ASCII every time).
    std::vector<char> buffer(zones.column->width() + 1);
    constexpr int kSeenBits = 8;
    struct Seen {
        std::uint64_t text = ~std::uint64_t{0};  // no text: a text's length is at most 7
        std::uint16_t key = ZoneGroups::kNoKey;
    };
    std::array<Seen, std::size_t{1} << kSeenBits> seen{};
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t packed = 0;
        const bool short_ = zones.column->Key(i, packed);
        Seen* slot = short_ ? &seen[(packed * 0x9E3779B97F4A7C15u) >> (64 - kSeenBits)] : nullptr;
        if (slot != nullptr && slot->text == packed) {
            if (!standard) {
                zones.keys[i] = slot->key;
            }
            continue;
        }
        const std::string_view text = zones.column->At(i, buffer.data());
        if (!(emptyIsBad && text.empty())) {
            check(text, i, false);
        }
        std::uint16_t key = ZoneGroups::kNoKey;
        if (!standard && !text.empty()) {
            const point::Zone read = *ReadZoneText(text);
            key = BandKey(read);
            zones.zoneOfKey[key] = read;
        }
        if (!standard) {
            zones.keys[i] = key;
        }
        if (slot != nullptr) {
            *slot = Seen{packed, key};
        }
    }
    return zones;
}

// A block's points in runs grouped by zone: each point's zone and key, its refusal in the
// points' order, and room for one zone's points.
struct GroupedRuns {
    GroupedRuns(std::size_t blockPoints, std::size_t keyCount)
        : runPoints(std::min(kGroupRunPoints, blockPoints)),
          groups(keyCount),
          room(runPoints),
          keys(runPoints),
          zones(runPoints),
          refusals(runPoints) {}

    // Before a run's keys are set: point j has no zone and no refusal yet.
    void Clear(std::size_t j) {
        keys[j] = ZoneGroups::kNoKey;
        refusals[j] = point::Outcome{};
    }
    void Refuse(std::size_t j, point::Refusal refusal) {
        refusals[j] = point::Outcome{refusal, {}, {}};
    }
    // Before a run of m points of a zone column with their keys: the points of an empty text
    // refused, the others not yet.
    void RefuseEmpty(const std::uint16_t* columnKeys, std::size_t m) {
        for (std::size_t j = 0; j < m; ++j) {
            refusals[j] = columnKeys[j] == ZoneGroups::kNoKey
                              ? point::Outcome{point::Refusal::kNoZone, {}, {}}
                              : point::Outcome{};
        }
    }

    std::size_t runPoints;
    ZoneGroups groups;
    GroupRoom room;
    std::vector<std::uint16_t> keys;
    std::vector<point::Zone> zones;
    std::vector<point::Outcome> refusals;
};

// A run's group of count points at the run's indices rows[], increasing: whether they stand
// together, so that the batch forms can take them where they are.
bool Contiguous(const std::uint32_t* rows, std::size_t count) {
    return rows[count - 1] - rows[0] + 1 == count;
}

// A conversion's zones as given, its spheroid, and the projection of a fixed zone (a zone text
// unless fixedIsText is false), set up once and shared by the threads (ReadZones checked the
// zone): the exact engine's or the window's.
struct ZoneSetup {
    ZoneSetup(const Zones& given, bool fixedIsText, bool exactMode, const ExactSpheroid& exactOn)
        : zones(given),
          fixedZone(given.fixed && fixedIsText ? ReadZoneText(*given.fixed) : std::nullopt),
          spheroid(exactOn) {
        if (fixedZone) {
            exactMode ? (void)fixedExact.emplace(MakeGiven(spheroid, *fixedZone))
                      : (void)fixedUtm.emplace(spheroid.index, fixedZone->text().view());
        }
    }

    const Zones& zones;
    std::optional<point::Zone> fixedZone;
    std::optional<UtmProjection> fixedUtm;
    std::optional<projkit::Projection> fixedExact;
    ExactSpheroid spheroid;
};

// What a forward conversion works on besides its zones: the points' angles in; their grid values,
// convergences and scales (null without them) and zone texts (null with a zone given) out.
struct ForwardJob : ZoneSetup {
    const double* lat;
    const double* lon;
    double* east;
    double* north;
    double* gamma;
    double* scale;
    char32_t* zoneOut;
    bool nanErrors;

    bool OwnZone() const { return zoneOut != nullptr; }

    // A refused point: NaN results and an empty zone text. Whether the block goes on.
    bool Refuse(std::size_t i, std::string_view reason, BadPoint& bad) const {
        east[i] = kNaN;
        north[i] = kNaN;
        if (gamma != nullptr) {
            gamma[i] = kNaN;
            scale[i] = kNaN;
        }
        if (zoneOut != nullptr) {
            PutText(zoneOut, kZoneWidth, i, "");
        }
        return NoteBad(bad, i, reason, nanErrors);
    }
};

// The window's engine, a point at a time: in its own zone, its zone of the column or the fixed
// zone.
void ForwardLegacy(const ForwardJob& job, std::size_t begin, std::size_t end, BadPoint& bad) {
    std::vector<char> buffer(job.zones.column ? job.zones.column->width() + 1 : 1);
    std::string words;
    point::Zone pointZone = job.fixedZone ? *job.fixedZone : point::Zone{};
    auto projections = EngineProjections(job.spheroid.index);
    const UtmProjection* utm = job.fixedUtm ? &*job.fixedUtm : nullptr;
    for (std::size_t i = begin; i < end; ++i) {
        const float la = ToFloat(job.lat[i]);
        const float lo = ToFloat(job.lon[i]);
        Reason reason =
            job.OwnZone() ? Refused(point::CheckOwnZoneLatLong(la, lo), words) : nullptr;
        ZoneText text;  // written by the zone finder where it is read
        text.text[0] = '\0';
        if (reason == nullptr && job.OwnZone()) {
            FindUtmZone(text.text, la, lo);
            pointZone = *point::ReadZone(text.view());
            utm = &projections.For(pointZone);
        } else if (reason == nullptr && job.zones.column) {
            // Checked by ReadZones; an empty text is a refused point.
            const std::string_view given = job.zones.column->At(i, buffer.data());
            if (given.empty()) {
                reason = Refused(point::Refusal::kNoZone, words);
            } else {
                pointZone = *ReadZoneText(given);
                utm = &projections.For(pointZone);
            }
        }
        GridMetres grid{};
        if (reason == nullptr) {
            reason = Refused(point::ToGrid(utm->record(), pointZone, la, lo, grid.eastingMetres,
                                           grid.northingMetres),
                             words);
        }
        if (reason != nullptr) {
            if (!job.Refuse(i, reason, bad)) {
                return;
            }
            continue;
        }
        job.east[i] = grid.eastingMetres;
        job.north[i] = grid.northingMetres;
        if (job.zoneOut != nullptr) {
            PutText(job.zoneOut, kZoneWidth, i, text.view());
        }
    }
}

// The standard zones (UTM or UPS, GeographicLib's), a point at a time.
void ForwardStandard(const ForwardJob& job, std::size_t begin, std::size_t end, BadPoint& bad) {
    std::string words;
    std::string error;
    for (std::size_t i = begin; i < end; ++i) {
        Reason reason = Refused(point::CheckLatLong(job.lat[i], job.lon[i]), words);
        exact::StandardGridPoint point{};
        if (reason == nullptr && !exact::StandardForward(job.lat[i], job.lon[i], point, &error)) {
            reason = error.c_str();
        }
        if (reason != nullptr) {
            if (!job.Refuse(i, reason, bad)) {
                return;
            }
            continue;
        }
        job.east[i] = point.grid.eastingMetres;
        job.north[i] = point.grid.northingMetres;
        if (job.gamma != nullptr) {
            job.gamma[i] = point.grid.convergenceDegrees;
            job.scale[i] = point.grid.scale;
        }
        char text[4];
        PutText(job.zoneOut, kZoneWidth, i,
                {text, static_cast<std::size_t>(
                           exact::WriteZoneHemisphere(text, point.zone, point.north) - text)});
    }
}

// One zone for every point: the kernel takes the points in runs, the rules follow point by
// point.
void ForwardFixedExact(const ForwardJob& job, std::size_t begin, std::size_t end, BadPoint& bad) {
    std::array<point::Outcome, kRunPoints> refusals;
    std::string words;
    for (std::size_t first = begin; first < end; first += kRunPoints) {
        const std::size_t m = std::min(kRunPoints, end - first);
        job.fixedExact->ForwardBatch(m, job.lat + first, job.lon + first, job.east + first,
                                     job.north + first, job.gamma ? job.gamma + first : nullptr,
                                     job.scale ? job.scale + first : nullptr, refusals.data());
        for (std::size_t j = 0; j < m; ++j) {
            if (!refusals[j].ok() && !job.Refuse(first + j, Refused(refusals[j], words), bad)) {
                return;
            }
        }
    }
}

// One zone's points of a run through the batch forms, their results put back in place. In its
// own zone only a point's distance from the meridian and its grid values can be out.
template <class OwnProjections>
void ForwardZoneGroup(const ForwardJob& job, const point::Zone& zone, std::size_t first,
                      const std::uint32_t* rows, std::size_t count, GroupedRuns& runs,
                      OwnProjections& ownProjections, GivenZoneProjections& givenProjections) {
    GroupRoom& room = runs.room;
    for (std::size_t g = 0; g < count; ++g) {
        room.in0[g] = job.lat[first + rows[g]];
        room.in1[g] = job.lon[first + rows[g]];
    }
    double* groupGamma = job.gamma != nullptr ? room.gamma.data() : nullptr;
    double* groupScale = job.gamma != nullptr ? room.scale.data() : nullptr;
    if (job.OwnZone()) {
        ownProjections.For(zone).ForwardBatch(count, room.in0.data(), room.in1.data(),
                                              room.out0.data(), room.out1.data(), groupGamma,
                                              groupScale, room.outcomes.data());
        for (std::size_t g = 0; g < count; ++g) {
            room.refusals[g] = room.outcomes[g] == exact::Outcome::kBeyondRange
                                   ? point::Outcome{point::Refusal::kTooFarFromMeridian, zone, {}}
                                   : point::CheckForwardGrid(room.out0[g], room.out1[g], zone);
        }
    } else {
        givenProjections.For(zone).ForwardBatch(count, room.in0.data(), room.in1.data(),
                                                room.out0.data(), room.out1.data(), groupGamma,
                                                groupScale, room.refusals.data());
    }
    for (std::size_t g = 0; g < count; ++g) {
        const std::size_t i = first + rows[g];
        if (!room.refusals[g].ok()) {
            runs.refusals[rows[g]] = room.refusals[g];
        }
        job.east[i] = room.out0[g];
        job.north[i] = room.out1[g];
        if (job.gamma != nullptr) {
            job.gamma[i] = room.gamma[g];
            job.scale[i] = room.scale[g];
        }
    }
}

// Each point in its own zone or in its zone of the column, through the exact engine's batch
// forms: the points of a run are grouped by zone, and the refusals told in the points' order.
void ForwardGroupedExact(const ForwardJob& job, std::size_t begin, std::size_t end, BadPoint& bad) {
    auto ownProjections = ExactProjections(job.spheroid);
    GivenZoneProjections givenProjections(job.spheroid);
    GroupedRuns runs(end - begin, job.OwnZone() ? kHemisphereKeys : kBandKeys);
    std::string words;
    for (std::size_t first = begin; first < end; first += runs.runPoints) {
        const std::size_t m = std::min(runs.runPoints, end - first);
        // The keys: of each point's own zone found here, or of its zone in the column.
        const std::uint16_t* keys = runs.keys.data();
        if (job.OwnZone()) {
            for (std::size_t j = 0; j < m; ++j) {
                const std::size_t i = first + j;
                runs.Clear(j);
                const point::Refusal refusal = point::CheckOwnZoneLatLong(job.lat[i], job.lon[i]);
                if (refusal != point::Refusal::kNone) {
                    runs.Refuse(j, refusal);
                    continue;
                }
                long number = 0;
                char band = 0;
                FindUtmZone(job.lat[i], job.lon[i], number, band);
                runs.zones[j] = point::Zone{static_cast<int>(number), band};
                runs.keys[j] = HemisphereKey(runs.zones[j]);
            }
        } else {
            keys = job.zones.keys.data() + first;
            runs.RefuseEmpty(keys, m);
        }
        runs.groups.ForEach(keys, m, [&](const std::uint32_t* rows, std::size_t count) {
            const point::Zone& zone =
                job.OwnZone() ? runs.zones[rows[0]] : job.zones.zoneOfKey[keys[rows[0]]];
            ForwardZoneGroup(job, zone, first, rows, count, runs, ownProjections, givenProjections);
        });
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t i = first + j;
            if (!runs.refusals[j].ok()) {
                if (!job.Refuse(i, Refused(runs.refusals[j], words), bad)) {
                    return;
                }
                continue;
            }
            if (job.zoneOut != nullptr) {
                PutText(job.zoneOut, kZoneWidth, i, runs.zones[j].text().view());
            }
        }
    }
}

// Forward: (easting, northing, zones or None, convergence or None, scale or None). The
// convergence and scale come with the exact engine only (the Python layer checks that).
py::tuple Forward(DoubleArray latitudes, DoubleArray longitudes, const py::object& zone,
                  int spheroid, bool exactMode, bool standard, bool nanErrors, int threads,
                  bool withConvergence, double semiMajor, double flattening) {
    const std::size_t count = SameSize(latitudes, longitudes);
    DoubleArray eastings(static_cast<py::ssize_t>(count));
    DoubleArray northings(static_cast<py::ssize_t>(count));
    const bool scales = withConvergence && exactMode;
    DoubleArray convergences(static_cast<py::ssize_t>(scales ? count : 0));
    DoubleArray pointScales(static_cast<py::ssize_t>(scales ? count : 0));
    const bool ownZone = zone.is_none();
    // A zone for all points, or one a point (an empty text, with errors="nan", a bad point).
    const Zones zones = ownZone ? Zones{} : ReadZones(zone, count, false, nanErrors);
    py::array zoneTexts = ownZone ? NewTextArray(count, kZoneWidth) : py::array();
    const auto spheroidIndex = static_cast<SpheroidIndex>(spheroid);
    ForwardJob job{{zones, true, exactMode, ExactSpheroid{spheroidIndex, semiMajor, flattening}},
                   latitudes.data(),
                   longitudes.data(),
                   eastings.mutable_data(),
                   northings.mutable_data(),
                   scales ? convergences.mutable_data() : nullptr,
                   scales ? pointScales.mutable_data() : nullptr,
                   ownZone ? static_cast<char32_t*>(zoneTexts.mutable_data()) : nullptr,
                   nanErrors};
    const auto convert = !exactMode       ? ForwardLegacy
                         : standard       ? ForwardStandard
                         : job.fixedExact ? ForwardFixedExact
                                          : ForwardGroupedExact;
    const BadPoint bad =
        RunChunks(count, threads, [&](std::size_t begin, std::size_t end, BadPoint& chunkBad) {
            convert(job, begin, end, chunkBad);
        });
    RaiseIfBad(bad, nanErrors);
    return py::make_tuple(eastings, northings, ownZone ? py::object(zoneTexts) : py::none(),
                          scales ? py::object(convergences) : py::none(),
                          scales ? py::object(pointScales) : py::none());
}

// What an inverse conversion works on besides its zones: the grid values in, the angles out.
struct InverseJob : ZoneSetup {
    const double* east;
    const double* north;
    double* lat;
    double* lon;
    bool exactMode;
    bool standard;
    bool nanErrors;

    // A refused point: NaN results. Whether the block goes on.
    bool Refuse(std::size_t i, std::string_view reason, BadPoint& bad) const {
        lat[i] = kNaN;
        lon[i] = kNaN;
        return NoteBad(bad, i, reason, nanErrors);
    }
    // The refused points of the m points from first, refusals[0..m) in their order.
    bool RefuseRun(const point::Outcome* refusals, std::size_t first, std::size_t m,
                   std::string& words, BadPoint& bad) const {
        for (std::size_t j = 0; j < m; ++j) {
            if (!refusals[j].ok() && !Refuse(first + j, Refused(refusals[j], words), bad)) {
                return false;
            }
        }
        return true;
    }
};

// One zone for every point, as the forward direction runs it.
void InverseFixedExact(const InverseJob& job, std::size_t begin, std::size_t end, BadPoint& bad) {
    std::array<point::Outcome, kRunPoints> refusals;
    std::string words;
    for (std::size_t first = begin; first < end; first += kRunPoints) {
        const std::size_t m = std::min(kRunPoints, end - first);
        job.fixedExact->InverseBatch(m, job.east + first, job.north + first, job.lat + first,
                                     job.lon + first, refusals.data());
        if (!job.RefuseRun(refusals.data(), first, m, words, bad)) {
            return;
        }
    }
}

// One zone's points of a run through the batch forms: where they stand together (points sorted
// by zone) in place, else gathered and put back.
void InverseZoneGroup(const InverseJob& job, std::size_t first, const std::uint32_t* rows,
                      std::size_t count, GroupedRuns& runs, GivenZoneProjections& projections) {
    const projkit::Projection& projection =
        projections.For(job.zones.zoneOfKey[job.zones.keys[first + rows[0]]]);
    if (Contiguous(rows, count)) {
        const std::size_t at = first + rows[0];
        projection.InverseBatch(count, job.east + at, job.north + at, job.lat + at, job.lon + at,
                                runs.refusals.data() + rows[0]);
        return;
    }
    GroupRoom& room = runs.room;
    for (std::size_t g = 0; g < count; ++g) {
        room.in0[g] = job.east[first + rows[g]];
        room.in1[g] = job.north[first + rows[g]];
    }
    projection.InverseBatch(count, room.in0.data(), room.in1.data(), room.out0.data(),
                            room.out1.data(), room.refusals.data());
    for (std::size_t g = 0; g < count; ++g) {
        if (!room.refusals[g].ok()) {
            runs.refusals[rows[g]] = room.refusals[g];
        }
        job.lat[first + rows[g]] = room.out0[g];
        job.lon[first + rows[g]] = room.out1[g];
    }
}

// A zone a point, through the exact engine's batch forms: the points of a run grouped by zone,
// as the forward direction runs them.
void InverseGroupedExact(const InverseJob& job, std::size_t begin, std::size_t end, BadPoint& bad) {
    GivenZoneProjections projections(job.spheroid);
    GroupedRuns runs(end - begin, kBandKeys);
    std::string words;
    for (std::size_t first = begin; first < end; first += runs.runPoints) {
        const std::size_t m = std::min(runs.runPoints, end - first);
        const std::uint16_t* keys = job.zones.keys.data() + first;
        runs.RefuseEmpty(keys, m);
        runs.groups.ForEach(keys, m, [&](const std::uint32_t* rows, std::size_t count) {
            InverseZoneGroup(job, first, rows, count, runs, projections);
        });
        if (!job.RefuseRun(runs.refusals.data(), first, m, words, bad)) {
            return;
        }
    }
}

// The window's engine, and the standard zones (GeographicLib's), a point at a time.
void InverseOneByOne(const InverseJob& job, std::size_t begin, std::size_t end, BadPoint& bad) {
    std::vector<char> buffer(job.zones.column ? job.zones.column->width() + 1 : 1);
    const auto zoneAt = [&](std::size_t i) -> std::string_view {
        return job.zones.fixed ? std::string_view(*job.zones.fixed)
                               : job.zones.column->At(i, buffer.data());
    };
    auto projections = EngineProjections(job.spheroid.index);
    const UtmProjection* utm = job.fixedUtm ? &*job.fixedUtm : nullptr;
    std::string error;
    std::string words;
    for (std::size_t i = begin; i < end; ++i) {
        const std::string_view text = zoneAt(i);
        Reason reason = text.empty() ? Refused(point::Refusal::kNoZone, words) : nullptr;
        // Every text was checked before the first point (ReadZones).
        const point::Zone zone =
            job.fixedZone
                ? *job.fixedZone
                : (job.standard || reason != nullptr ? point::Zone{} : *ReadZoneText(text));
        if (reason == nullptr && job.exactMode && job.standard) {
            // A projection in a zone, of either engine, checks its grid values itself.
            reason = Refused(point::CheckGridNumbers(job.east[i], job.north[i]), words);
        }
        double la = kNaN;
        double lo = kNaN;
        if (reason == nullptr && !job.exactMode) {
            if (!job.zones.fixed) {
                utm = &projections.For(zone);
            }
            float latitude = 0.0f;
            float longitude = 0.0f;
            reason = Refused(point::ToLatLong(utm->record(), zone, job.east[i], job.north[i],
                                              latitude, longitude),
                             words);
            la = latitude;
            lo = longitude;
        } else if (reason == nullptr) {  // the standard zones
            int number = 0;
            bool northern = false;
            exact::ReadZoneHemisphere(text, number, northern);
            exact::LatLongDegrees point{};
            if (exact::StandardInverse(number, northern, job.east[i], job.north[i], point,
                                       &error)) {
                la = point.latitudeDegrees;
                lo = point.longitudeDegrees;
            } else {
                reason = error.c_str();
            }
        }
        if (reason != nullptr) {
            if (!job.Refuse(i, reason, bad)) {
                return;
            }
            continue;
        }
        job.lat[i] = la;
        job.lon[i] = lo;
    }
}

// Inverse: (latitude, longitude).
py::tuple Inverse(DoubleArray eastings, DoubleArray northings, const py::object& zone, int spheroid,
                  bool exactMode, bool standard, bool nanErrors, int threads, double semiMajor,
                  double flattening) {
    const std::size_t count = SameSize(eastings, northings);
    const Zones zones = ReadZones(zone, count, standard, nanErrors);
    DoubleArray latitudes(static_cast<py::ssize_t>(count));
    DoubleArray longitudes(static_cast<py::ssize_t>(count));
    const auto spheroidIndex = static_cast<SpheroidIndex>(spheroid);
    // The standard zones' texts ("18n") are no zone texts.
    InverseJob job{
        {zones, !standard, exactMode, ExactSpheroid{spheroidIndex, semiMajor, flattening}},
        eastings.data(),
        northings.data(),
        latitudes.mutable_data(),
        longitudes.mutable_data(),
        exactMode,
        standard,
        nanErrors};
    const auto convert = job.fixedExact           ? InverseFixedExact
                         : exactMode && !standard ? InverseGroupedExact
                                                  : InverseOneByOne;
    const BadPoint bad =
        RunChunks(count, threads, [&](std::size_t begin, std::size_t end, BadPoint& chunkBad) {
            convert(job, begin, end, chunkBad);
        });
    RaiseIfBad(bad, nanErrors);
    return py::make_tuple(latitudes, longitudes);
}

// The zone finder: an array of zone texts ("" for a bad point with nanErrors).
// The zone of each point: with exactMode the angles as given (the zone the exact engine's
// forward conversion finds), else rounded to single precision as the window finds it.
py::array FindZones(DoubleArray latitudes, DoubleArray longitudes, bool nanErrors, int threads,
                    bool exactMode) {
    const std::size_t count = SameSize(latitudes, longitudes);
    const double* lat = latitudes.data();
    const double* lon = longitudes.data();
    py::array zoneTexts = NewTextArray(count, kZoneWidth);
    auto* out = static_cast<char32_t*>(zoneTexts.mutable_data());
    BadPoint bad =
        RunChunks(count, threads, [&](std::size_t begin, std::size_t end, BadPoint& chunkBad) {
            std::string words;
            for (std::size_t i = begin; i < end; ++i) {
                const float la = ToFloat(lat[i]);
                const float lo = ToFloat(lon[i]);
                const Reason reason = Refused(exactMode ? point::CheckOwnZoneLatLong(lat[i], lon[i])
                                                        : point::CheckOwnZoneLatLong(la, lo),
                                              words);
                if (reason != nullptr) {
                    PutText(out, kZoneWidth, i, "");
                    if (!NoteBad(chunkBad, i, reason, nanErrors)) {
                        return;
                    }
                    continue;
                }
                ZoneText text{};
                if (exactMode) {
                    FindUtmZone(text.text, lat[i], lon[i]);
                } else {
                    FindUtmZone(text.text, la, lo);
                }
                PutText(out, kZoneWidth, i, text.view());
            }
        });
    RaiseIfBad(bad, nanErrors);
    return zoneTexts;
}

// MGRS references of `digits` digits a coordinate ("" for a bad point with nanErrors).
py::array ToMgrs(DoubleArray latitudes, DoubleArray longitudes, int digits, bool nanErrors,
                 int threads) {
    const std::size_t count = SameSize(latitudes, longitudes);
    const double* lat = latitudes.data();
    const double* lon = longitudes.data();
    // Grid zone (up to 3), square (2) and the two coordinates.
    const std::size_t width = 5 + 2 * static_cast<std::size_t>(digits);
    py::array references = NewTextArray(count, width);
    auto* out = static_cast<char32_t*>(references.mutable_data());
    BadPoint bad =
        RunChunks(count, threads, [&](std::size_t begin, std::size_t end, BadPoint& chunkBad) {
            std::string reference;
            std::string error;
            std::string words;
            for (std::size_t i = begin; i < end; ++i) {
                Reason reason = Refused(point::CheckLatLong(lat[i], lon[i]), words);
                if (reason == nullptr &&
                    !exact::MgrsForward(lat[i], lon[i], digits, reference, &error)) {
                    reason = error.c_str();
                }
                if (reason != nullptr) {
                    PutText(out, width, i, "");
                    if (!NoteBad(chunkBad, i, reason, nanErrors)) {
                        return;
                    }
                    continue;
                }
                PutText(out, width, i, reference);
            }
        });
    RaiseIfBad(bad, nanErrors);
    return references;
}

// MGRS references to the centres of their squares.
py::tuple FromMgrs(const py::array& references, bool nanErrors, int threads) {
    const std::size_t count = static_cast<std::size_t>(references.size());
    if (references.dtype().kind() != 'U') {
        throw py::value_error("MGRS references must be texts");
    }
    const TextColumn column(references);
    DoubleArray latitudes(static_cast<py::ssize_t>(count));
    DoubleArray longitudes(static_cast<py::ssize_t>(count));
    double* lat = latitudes.mutable_data();
    double* lon = longitudes.mutable_data();
    BadPoint bad =
        RunChunks(count, threads, [&](std::size_t begin, std::size_t end, BadPoint& chunkBad) {
            std::vector<char> buffer(column.width() + 1);
            std::string error;
            for (std::size_t i = begin; i < end; ++i) {
                exact::LatLongDegrees point{};
                if (!exact::MgrsInverse(column.At(i, buffer.data()), point, &error)) {
                    lat[i] = kNaN;
                    lon[i] = kNaN;
                    if (!NoteBad(chunkBad, i, error, nanErrors)) {
                        return;
                    }
                    continue;
                }
                lat[i] = point.latitudeDegrees;
                lon[i] = point.longitudeDegrees;
            }
        });
    RaiseIfBad(bad, nanErrors);
    return py::make_tuple(latitudes, longitudes);
}

// An angle text as every front end reads it (the point service), in the default mode's single
// precision. form is a point::AngleForm, axis a point::Axis (the package checks both).
double ParseAngleText(const std::string& text, int form, int axis) {
    float angle = 0.0f;
    const point::Refusal refusal = point::ReadAngle(text, static_cast<point::AngleForm>(form),
                                                    static_cast<point::Axis>(axis), angle);
    if (refusal != point::Refusal::kNone) {
        throw py::value_error(std::string(point::Words(refusal)) + ": '" + text + "'");
    }
    return angle;
}

// A number text with a decimal comma ("40,446") as the point service reads it, with a point.
std::string DecimalPointText(const std::string& text) {
    std::string scratch;
    return std::string(point::WithDecimalPoint(text, scratch));
}

// A latitude and longitude in one text, as ParseAngleText reads each.
py::tuple ParsePairText(const std::string& text) {
    float latitude = 0.0f;
    float longitude = 0.0f;
    const point::Refusal refusal = point::ReadPair(text, latitude, longitude);
    if (refusal != point::Refusal::kNone) {
        throw py::value_error(std::string(point::Words(refusal)) + ": '" + text + "'");
    }
    return py::make_tuple(static_cast<double>(latitude), static_cast<double>(longitude));
}

// form is a point::AngleOutput, axis a point::Axis; decimals -1 for the form's own. The
// window's forms take the angle in single precision as the window holds it, the hemisphere
// forms in double precision as given.
std::string FormatAngleText(double angle, int form, int axis, int decimals) {
    const auto output = static_cast<point::AngleOutput>(form);
    char text[point::kAngleTextMax + 64];
    char* const last = text + sizeof text;
    char* end = text;
    switch (output) {
        case point::AngleOutput::kDecimal:
            end = decimals < 0 ? FormatCoordinateTo(text, last, kAngleDecimal, ToFloat(angle))
                               : WriteFloating(text, last, static_cast<double>(ToFloat(angle)),
                                               std::chars_format::fixed, decimals);
            break;
        case point::AngleOutput::kDms:
            end = FormatCarriedCoordinateTo(text, last, kAngleDms, ToFloat(angle),
                                            decimals < 0 ? 1 : decimals);
            break;
        case point::AngleOutput::kDmsHemisphere:
        case point::AngleOutput::kDmHemisphere:
        case point::AngleOutput::kDecimalHemisphere:
            end = point::WriteAngle(text, last, angle, output, static_cast<point::Axis>(axis),
                                    decimals);
            break;
    }
    return std::string(text, end);
}

// Where the module lists the spheroids' names, for the refusal of an unknown one.
constexpr std::string_view kSpheroidList = "projkit.SPHEROIDS";

int SpheroidIndexOf(const py::object& spheroid) {
    if (py::isinstance<py::str>(spheroid)) {
        const std::string text = spheroid.cast<std::string>();
        if (const std::optional<SpheroidIndex> index = SpheroidFromName(text)) {
            return *index;
        }
        throw py::value_error(point::UnknownSpheroid("'" + text + "'", kSpheroidList));
    }
    if (py::isinstance<py::int_>(spheroid) && !py::isinstance<py::bool_>(spheroid)) {
        int overflow = 0;
        const long index = PyLong_AsLongAndOverflow(spheroid.ptr(), &overflow);
        if (overflow == 0 && index >= 0 && index < kSpheroidCount) {
            return static_cast<int>(index);
        }
    }
    throw py::value_error(
        point::UnknownSpheroid(py::repr(spheroid).cast<std::string>(), kSpheroidList));
}

// The zone text of a zone number and hemisphere (ZoneTextOf), or with standard the standard
// zones' ("18n", "01s"; the number 0 for UPS, "n" or "s"); any Python integer.
std::string ZoneTextFor(const py::int_& number, bool southern, bool standard) {
    int overflow = 0;
    const long value = PyLong_AsLongAndOverflow(number.ptr(), &overflow);
    const bool inRange =
        overflow == 0 && value >= (standard ? 0 : point::kFirstZone) && value <= point::kLastZone;
    if (inRange && standard) {
        char text[4];
        return {text,
                static_cast<std::size_t>(
                    exact::WriteZoneHemisphere(text, static_cast<int>(value), !southern) - text)};
    }
    const std::optional<ZoneText> zone =
        inRange ? ZoneTextOf(static_cast<int>(value), southern) : std::nullopt;
    if (!zone) {
        throw py::value_error(
            "no UTM zone " + py::repr(number).cast<std::string>() +
            (standard ? " (standard zones are 1..60, 0 for UPS)" : " (zones are 1..60)"));
    }
    return std::string(zone->view());
}

// Zone texts apart: (number, band or hemisphere letter, southern, EPSG code) a text; a text as
// to_utm gives it ("18T"), or with standard the standard zones' ("18n", "01s", "n" for UPS,
// with the number 0). An empty text (a bad point's) gives 0, "", False, 0; any other text that
// is not a zone is a ValueError.
py::tuple SplitZones(const py::array& texts, bool standard) {
    if (texts.dtype().kind() != 'U') {
        throw py::value_error("zone texts must be texts");
    }
    const std::size_t count = static_cast<std::size_t>(texts.size());
    const TextColumn column(texts);
    py::array_t<std::int32_t> numbers(static_cast<py::ssize_t>(count));
    py::array letters = NewTextArray(count, 1);
    py::array_t<bool> southern(static_cast<py::ssize_t>(count));
    py::array_t<std::int32_t> codes(static_cast<py::ssize_t>(count));
    auto* number = numbers.mutable_data();
    auto* letter = static_cast<char32_t*>(letters.mutable_data());
    auto* south = southern.mutable_data();
    auto* code = codes.mutable_data();
    std::vector<char> buffer(column.width() + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view text = column.At(i, buffer.data());
        number[i] = 0;
        south[i] = false;
        code[i] = 0;
        PutText(letter, 1, i, "");
        if (text.empty()) {
            continue;
        }
        if (standard) {
            int zone = 0;
            bool north = false;
            if (!exact::ReadZoneHemisphere(text, zone, north)) {
                throw py::value_error("point " + std::to_string(i) + ": " +
                                      NotAZone(point::Refusal::kNotAZoneHemisphere, text));
            }
            number[i] = zone;
            south[i] = !north;
            code[i] = exact::StandardEpsgCode(zone, north);
            PutText(letter, 1, i, north ? "n" : "s");
            continue;
        }
        const std::optional<ZoneParts> parts = SplitZone(text);
        if (!parts) {
            throw py::value_error("point " + std::to_string(i) + ": " +
                                  NotAZone(point::Refusal::kNotAZone, text));
        }
        number[i] = parts->number;
        south[i] = parts->southern;
        code[i] = *UtmEpsgCode(text);
        const char band[1] = {parts->band};
        PutText(letter, 1, i, {band, 1});
    }
    return py::make_tuple(numbers, letters, southern, codes);
}

// The datum shift of one thread, kept for the next call with the same datums: PROJ's look-up
// of the operations costs far more than shifting a chunk of points.
datum::Shift& ShiftFor(const std::string& from, const std::string& to, bool allowBallpark) {
    struct Cached {
        std::string from;
        std::string to;
        bool allowBallpark = false;
        std::unique_ptr<datum::Shift> shift;
    };
    thread_local Cached cached;
    if (cached.shift == nullptr || cached.from != from || cached.to != to ||
        cached.allowBallpark != allowBallpark) {
        cached.shift.reset();
        cached.shift = std::make_unique<datum::Shift>(from, to, datum::Options{allowBallpark});
        cached.from = from;
        cached.to = to;
        cached.allowBallpark = allowBallpark;
    }
    return *cached.shift;
}

// Latitudes and longitudes shifted from one datum to another: (lat, lon, operation index per
// point (-1 for a bad point), the operations as dicts, the two ellipsoids as (a, f)). A refused
// point is NaN with errors="nan", else a ValueError naming it and why.
py::tuple ShiftDatum(DoubleArray latitudes, DoubleArray longitudes, const std::string& from,
                     const std::string& to, bool allowBallpark, bool nanErrors) {
    const std::size_t count = SameSize(latitudes, longitudes);
    DoubleArray lat(static_cast<py::ssize_t>(count));
    DoubleArray lon(static_cast<py::ssize_t>(count));
    py::array_t<std::int32_t> operation(static_cast<py::ssize_t>(count));
    datum::Shift* shift = nullptr;
    try {
        shift = &ShiftFor(from, to, allowBallpark);
    } catch (const std::invalid_argument& e) {
        throw py::value_error(e.what());
    }
    std::vector<datum::PointResult> results(count);
    {
        std::copy_n(latitudes.data(), count, lat.mutable_data());
        std::copy_n(longitudes.data(), count, lon.mutable_data());
        const py::gil_scoped_release release;
        shift->Apply(lat.mutable_data(), lon.mutable_data(), count, results.data());
    }
    double* la = lat.mutable_data();
    double* lo = lon.mutable_data();
    std::int32_t* op = operation.mutable_data();
    for (std::size_t i = 0; i < count; ++i) {
        const bool missing = std::isnan(latitudes.data()[i]) || std::isnan(longitudes.data()[i]);
        if (results[i].status == datum::Status::kOk) {
            op[i] = results[i].operation;
            continue;
        }
        if (!nanErrors && !missing) {
            throw py::value_error("point " + std::to_string(i) + ": " +
                                  shift->Explain(results[i], latitudes.data()[i],
                                                 longitudes.data()[i],
                                                 "allow_ballpark=True takes it"));
        }
        la[i] = kNaN;
        lo[i] = kNaN;
        op[i] = -1;
    }
    py::list operations;
    for (const datum::Operation& o : shift->Operations()) {
        py::dict d;
        d["name"] = o.name;
        d["code"] = o.code;
        d["accuracy_m"] = o.accuracyMetres < 0.0 ? kNaN : o.accuracyMetres;
        d["ballpark"] = o.ballpark;
        d["area"] = o.area;
        d["missing_grids"] = o.missingGrids;
        d["description"] = o.Describe();
        operations.append(d);
    }
    const datum::Ellipsoid fromE = shift->FromEllipsoid();
    const datum::Ellipsoid toE = shift->ToEllipsoid();
    return py::make_tuple(lat, lon, operation, operations,
                          py::make_tuple(fromE.semiMajorMetres, fromE.flattening),
                          py::make_tuple(toE.semiMajorMetres, toE.flattening),
                          py::make_tuple(shift->From().name, shift->To().name));
}

// The datums known by name: (name, CRS, CRS name, area) each.
py::list ListDatumsFor() {
    py::list list;
    for (const datum::DatumInfo& info : datum::ListDatums()) {
        list.append(py::make_tuple(info.name, info.crs, info.crsName, info.area));
    }
    return list;
}

}  // namespace

}  // namespace projkit::python

PYBIND11_MODULE(_projkit, m) {
    using namespace projkit::python;
    m.doc() = "projkit's kernels on flat arrays; use the package projkit, not this module.";
    m.def("forward", &Forward, py::arg("latitudes"), py::arg("longitudes"), py::arg("zone"),
          py::arg("spheroid"), py::arg("exact"), py::arg("standard"), py::arg("nan_errors"),
          py::arg("threads"), py::arg("convergence"), py::arg("semi_major") = 0.0,
          py::arg("flattening") = 0.0);
    m.def("inverse", &Inverse, py::arg("eastings"), py::arg("northings"), py::arg("zone"),
          py::arg("spheroid"), py::arg("exact"), py::arg("standard"), py::arg("nan_errors"),
          py::arg("threads"), py::arg("semi_major") = 0.0, py::arg("flattening") = 0.0);
    m.def("shift_datum", &ShiftDatum);
    m.def("list_datums", &ListDatumsFor);
    m.def("find_zone", &FindZones);
    m.def("to_mgrs", &ToMgrs);
    m.def("from_mgrs", &FromMgrs);
    m.def("parse_angle", &ParseAngleText);
    m.def("parse_pair", &ParsePairText);
    m.def("format_angle", &FormatAngleText);
    m.def("decimal_point", &DecimalPointText);
    m.def("spheroid_index", &SpheroidIndexOf);
    m.def("zone_text", &ZoneTextFor);
    m.def("split_zones", &SplitZones);
    py::list names;
    for (const char* name : projkit::kSpheroidNames) {
        names.append(name);
    }
    m.attr("SPHEROIDS") = py::tuple(names);
    // The names of the forms of angles read and written, in the order of their codes.
    const auto namesOf = [](const auto& table) {
        py::list list;
        for (const std::string_view name : table) {
            list.append(py::str(name.data(), name.size()));
        }
        return py::tuple(list);
    };
    m.attr("ANGLE_FORMS") = namesOf(projkit::point::kAngleFormNames);
    m.attr("ANGLE_OUTPUTS") = namesOf(projkit::point::kAngleOutputNames);
    m.attr("__version__") = projkit::kVersion;
    m.attr("MAX_THREADS") = std::max(1u, std::thread::hardware_concurrency());
}
