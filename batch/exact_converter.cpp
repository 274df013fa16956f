/*
 * Converts one point per call in double precision: latitude and longitude to grid values or an
 * MGRS reference, the reverse, or latitude and longitude to a zone alone. Convert chooses the
 * direction, and each path reads the fields, refuses what it can't use and writes its texts to the
 * output only after the last refusal. A datum shift comes before the projection on the way to the
 * grid and after it on the way back. The projections of the latest zones and the text buffers are
 * kept between points, so a converter changes as it works and serves one thread; DatumLog is
 * shared and takes a lock.
 */
#include "batch/exact_converter.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include "batch/default_converter.h"
#include "batch/exact_text.h"
#include "batch/number_text.h"
#include "engine/zone_finder.h"
#include "point/pair.h"
#include "point/rules.h"
#include "text/float_chars.h"
#include "text/text_range.h"

namespace projkit::batch {

namespace {

// The zone of the series when the lines carry their own zones; each line's zone replaces it.
constexpr std::string_view kAnyZone = "31N";

// The fixed zone of the options, or kAnyZone's.
point::Zone FixedZone(const Options& options) {
    const std::optional<point::Zone> zone =
        options.zone.empty() ? point::ReadZone(kAnyZone) : FixedZoneOf(options);
    // A zone that can't be read ends the construction here, so zone_ holds a real zone even when
    // the lines carry their own and it is only a starting point.
    if (!zone) {
        throw std::invalid_argument(std::string(point::Words(point::Refusal::kNotAZone)));
    }
    return *zone;
}

// The projection in the options' zone: on the spheroid of the options, or with a datum shift on
// the ellipsoid of the datum on the grid's side.
Projection MakeProjection(const Options& options, const DatumShift* shift,
                          const point::Zone& zone) {
    // With a shift the options' spheroid is not used: the axis and flattening come from the shift,
    // whose grid side may lie on another ellipsoid.
    if (shift == nullptr) {
        return Projection(Engine::kExact, options.spheroid, zone);
    }
    return Projection(shift->GridSemiMajorMetres(), shift->GridFlattening(), zone);
}

// Has to choose the ellipsoid by the same test as MakeProjection. The two serve the same options,
// and a point would otherwise get different grid values with a fixed zone and without one.
exact::UtmProjection MakeUtm(const Options& options, const DatumShift* shift,
                             const point::Zone& zone) {
    if (shift == nullptr) {
        return exact::UtmProjection(options.spheroid, zone);
    }
    return exact::UtmProjection(shift->GridSemiMajorMetres(), shift->GridFlattening(), zone);
}

// A converter made without a shift where one is asked for would convert on the wrong datum.
std::unique_ptr<DatumShift> CheckedShift(const Options& options,
                                         std::unique_ptr<DatumShift> shift) {
    if (ShiftsDatum(options) && shift == nullptr) {
        throw std::invalid_argument("datum shifts are not built into this program");
    }
    return shift;
}

}  // namespace

// Sums the points by the operation's description. Adding 3 points for A, 2 for B and 4 for A
// leaves A with 7 and B with 2, in that order, because a new description goes to the end and an
// old one keeps its place.
void DatumLog::Add(const std::string& operation, std::uint64_t points) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : entries_) {
        if (entry.first == operation) {
            entry.second += points;
            return;
        }
    }
    entries_.emplace_back(operation, points);
}

std::vector<std::pair<std::string, std::uint64_t>> DatumLog::Entries() const {
    // The list is copied while the lock is held, so the caller can walk through it while other
    // threads go on adding.
    const std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

// The members are initialised in the order the header declares them, and that order is needed:
// zone_ and shift_ come before projection_ and ownUtm_, which are built from them, and
// lineProjection_ starts as a copy of projection_. ownZone_ starts equal to the zone ownUtm_ was
// built in, so InOwnZone's comparison holds from the first point.
ExactConverter::ExactConverter(const Options& options, const StandardGrids* standard,
                               std::unique_ptr<DatumShift> shift)
    : direction_(options.direction),
      angleInput_(options.angleInput),
      angleOutput_(options.angleOutput),
      precision_(options.precision),
      fixedZone_(!options.zone.empty()),
      standardZones_(options.standardZones),
      mgrs_(options.mgrs),
      convergence_(options.convergence),
      standard_(standard),
      zone_(FixedZone(options)),
      zones_(options),
      shift_(CheckedShift(options, std::move(shift))),
      projection_(MakeProjection(options, shift_.get(), zone_)),
      lineProjection_(projection_),
      ownUtm_(MakeUtm(options, shift_.get(), zone_)),
      ownZone_(zone_) {
    // The MGRS and standard zone paths use standard_ without testing it, so a null pointer has to
    // be refused here.
    if (NeedsStandardGrids(options) && standard_ == nullptr) {
        throw std::invalid_argument("the standard zones and MGRS are not built into this program");
    }
}

bool ExactConverter::ShiftDatum(double& latitude, double& longitude, PointError& error,
                                std::string_view line) {
    // Each operand runs only when those before it were false: without a shift the angles stay as
    // they are, and the error is set only after Apply has refused the point.
    return shift_ == nullptr || shift_->Apply(latitude, longitude, datumError_) ||
           error.Set(datumError_, line);
}

const exact::UtmProjection& ExactConverter::InOwnZone(const point::Zone& zone) {
    // Number and band both count, so going from 18T to 18S makes the projection again, while a run
    // of points in 18T reuses it. ownZone_ has to change together with ownUtm_, or a later point
    // would be projected in the wrong zone. The reference returned is to the member, which the
    // next call may replace.
    if (zone.number != ownZone_.number || zone.band != ownZone_.band) {
        ownUtm_ = ownUtm_.InZone(zone);
        ownZone_ = zone;
    }
    return ownUtm_;
}

const Projection& ExactConverter::InLineZone(const point::Zone& zone) {
    // The current zone is asked of the projection itself, so there is no second field to keep in
    // step. A new one is made from projection_, which stays in the zone of the options.
    const point::Zone& current = lineProjection_.bandedZone();
    if (zone.number != current.number || zone.band != current.band) {
        lineProjection_ = projection_.InZone(zone);
    }
    return lineProjection_;
}

bool ExactConverter::Convert(const std::string_view* fields, Output& out, PointError& error,
                             std::string_view line) {
    // An inverse line ignores the pair setting. For the other directions both entries view the
    // same field, so a refusal that looks up the longitude's field finds text there although the
    // line has only one.
    if (pairField_ && direction_ != Direction::kInverse) {
        // A refusal of the pair's latitude or longitude shows the field that holds both.
        const std::string_view pair[2] = {fields[0], fields[0]};
        return direction_ == Direction::kFindZone ? FindZone(pair, out, error)
                                                  : Forward(pair, out, error, line);
    }
    switch (direction_) {
        case Direction::kForward:
            return Forward(fields, out, error, line);
        case Direction::kInverse:
            return Inverse(fields, out, error, line);
        case Direction::kFindZone:
            return FindZone(fields, out, error);
    }
    // Needed for a direction_ outside the three cases: nothing is written and error stays as it
    // was.
    return false;
}

bool ExactConverter::FindZone(const std::string_view* fields, Output& out, PointError& error) {
    double latitude = 0.0;
    double longitude = 0.0;
    if (!ReadLatLong(fields, latitude, longitude, error)) {
        return false;
    }
    // The range is checked on the angles as read, before any shift; the zone is then found from
    // the shifted angles, as in Forward.
    if (const point::Refusal refusal = point::CheckOwnZoneLatLong(latitude, longitude);
        refusal != point::Refusal::kNone) {
        return Refuse(refusal, fields, 0, error);
    }
    if (!ShiftDatum(latitude, longitude, error, fields[0])) {
        return false;
    }
    // The zone a forward line without -z converts in: its edges compared with the angles as read.
    char zone[kZoneTextCapacity];
    FindUtmZone(zone, latitude, longitude);
    // The view ends at the NUL in the buffer, so only the zone's own characters are copied.
    out.Append(std::string_view(zone));
    return true;
}

char* ExactConverter::WriteMetres(char* p, char* last, double metres) const {
    // Without -p the digits are significant ones: an easting of six digits before the point keeps
    // up to nine decimals, a northing of seven up to eight.
    if (precision_ < 0) {
        return WriteGeneral(p, last, metres, 15);
    }
    return WriteFixed(p, last, metres, precision_);
}

// The plain forms hand precision_ on as it is, -1 included, and have no use for the axis. The
// other forms need the axis for the hemisphere, and a number of decimals, so a negative precision_
// is replaced by the form's own default.
char* ExactConverter::WriteAngle(char* p, char* last, double angle, point::Axis axis) const {
    switch (angleOutput_) {
        case point::AngleOutput::kDecimal:
        case point::AngleOutput::kDms:
            return WriteExactAngle(p, last, angle, angleOutput_ == point::AngleOutput::kDms,
                                   precision_);
        case point::AngleOutput::kDmsHemisphere:
        case point::AngleOutput::kDmHemisphere:
        case point::AngleOutput::kDecimalHemisphere:
            break;
    }
    return point::WriteAngle(p, last, angle, angleOutput_, axis,
                             precision_ >= 0 ? precision_ : ExactDecimals(angleOutput_));
}

char* ExactConverter::WriteGrid(char* p, char* last, const exact::GridPoint& grid) const {
    p = WriteMetres(p, last, grid.eastingMetres);
    p = PutChar(p, last, ' ');
    return WriteMetres(p, last, grid.northingMetres);
}

bool ExactConverter::ReadLatLong(const std::string_view* fields, double& latitude,
                                 double& longitude, PointError& error) const {
    if (pairField_) {
        // Every refusal of the pair shows the whole field.
        const point::Refusal refusal = point::ReadPair(fields[0], latitude, longitude);
        return refusal == point::Refusal::kNone ||
               error.Set(point::Describe(point::Outcome{refusal, {}, {}}), fields[0]);
    }
    const point::AngleForm form = angleInput_;
    // The longitude is read only once the latitude has been, so a line with both wrong is refused
    // for its latitude. The ranges are left to the callers, which differ in the check they need.
    point::Refusal refusal = point::ReadAngle(fields[0], form, point::Axis::kLatitude, latitude);
    if (refusal == point::Refusal::kNone) {
        refusal = point::ReadAngle(fields[1], form, point::Axis::kLongitude, longitude);
    }
    return refusal == point::Refusal::kNone || Refuse(refusal, fields, 0, error);
}

bool ExactConverter::ForwardMgrs(double latitude, double longitude, char*& p, char* last,
                                 exact::GridPoint& grid, PointError& error, std::string_view line) {
    exact::StandardGridPoint point{};
    if (!standard_->MgrsForward(latitude, longitude, MgrsPrecision(precision_), mgrsText_, point,
                                exactError_)) {
        return error.Set(exactError_, line);
    }
    // The reference takes the place of the grid values in the output, but they are still handed
    // back, because WriteConvergence takes the convergence and scale from them.
    grid = point.grid;
    p = PutText(p, last, mgrsText_);
    return true;
}

bool ExactConverter::ForwardStandard(double latitude, double longitude, char*& p, char* last,
                                     exact::GridPoint& grid, PointError& error,
                                     std::string_view line) {
    exact::StandardGridPoint point{};
    if (!standard_->Forward(latitude, longitude, point, exactError_)) {
        return error.Set(exactError_, line);
    }
    grid = point.grid;
    // There is room for two digits and a letter but not for a NUL, so the copy below has to stop
    // at zoneEnd.
    char zoneText[3];  // "18n", "01s", "n"
    const char* const zoneEnd = exact::WriteZoneHemisphere(zoneText, point.zone, point.north);
    for (const char* c = zoneText; c != zoneEnd; ++c) {
        p = PutChar(p, last, *c);
    }
    p = PutChar(p, last, ' ');
    p = WriteGrid(p, last, grid);
    return true;
}

bool ExactConverter::ForwardUtm(double latitude, double longitude, bool ownZone,
                                const std::string_view* fields, char*& p, char* last,
                                exact::GridPoint& grid, PointError& error) {
    // Standard zones and MGRS never get here, so this is the fixed zone of the options. Its text
    // is not repeated in the output, which starts with the easting.
    if (!ownZone) {
        const Projection::GridAnswer answer = projection_.Forward(latitude, longitude);
        if (!answer.ok()) {
            return Refuse(answer.refusal(), fields, 0, error);
        }
        grid = exact::GridPoint{answer.value().eastingMetres, answer.value().northingMetres,
                                answer.value().convergenceDegrees, answer.value().scale};
        p = WriteGrid(p, last, grid);
        return true;
    }
    const point::Zone zone = point::FoundZone(latitude, longitude);
    // The zone the point falls in: only its distance from the meridian and its grid values can
    // be out.
    const exact::Outcome outcome = InOwnZone(zone).Forward(latitude, longitude, grid);
    // Tested before grid is looked at: the values are checked and written only for a point the
    // projection accepted. The refusal carries the zone found, since the line itself has none to
    // show.
    if (outcome == exact::Outcome::kBeyondRange) {
        return Refuse(point::Outcome{point::Refusal::kTooFarFromMeridian, zone, {}}, fields, 0,
                      error);
    }
    const point::Outcome checked =
        point::CheckForwardGrid(grid.eastingMetres, grid.northingMetres, zone);
    if (!checked.ok()) {
        return Refuse(checked, fields, 0, error);
    }
    p = PutText(p, last, zone.text().view());
    p = PutChar(p, last, ' ');
    p = WriteGrid(p, last, grid);
    return true;
}

char* ExactConverter::WriteConvergence(char* p, char* last, const exact::GridPoint& grid) const {
    // With -p N the convergence gets N + 5 decimals and the scale N + 7, as GeoConvert -c writes
    // them; without -p both have 15 significant digits.
    p = PutChar(p, last, ' ');
    // The cap keeps a high -p within what WriteFixed is given elsewhere. Below it, -p 2 gives the
    // convergence 7 decimals and the scale 9.
    p = precision_ < 0
            ? WriteFloating(p, last, grid.convergenceDegrees, std::chars_format::general, 15)
            : WriteFixed(p, last, grid.convergenceDegrees, std::min(precision_ + 5, kMaxPrecision));
    p = PutChar(p, last, ' ');
    return precision_ < 0
               ? WriteFloating(p, last, grid.scale, std::chars_format::general, 15)
               : WriteFixed(p, last, grid.scale, std::min(precision_ + 7, kMaxPrecision));
}

bool ExactConverter::Forward(const std::string_view* fields, Output& out, PointError& error,
                             std::string_view line) {
    double latitude = 0.0;
    double longitude = 0.0;
    if (!ReadLatLong(fields, latitude, longitude, error)) {
        return false;
    }
    // True only when the zone must be found from the point. Standard zones and MGRS get theirs
    // from StandardGrids, so they take the general range check, like a fixed zone.
    const bool ownZone = !fixedZone_ && !standardZones_ && !mgrs_;
    const point::Refusal range = ownZone ? point::CheckOwnZoneLatLong(latitude, longitude)
                                         : point::CheckLatLong(latitude, longitude);
    if (range != point::Refusal::kNone) {
        return Refuse(range, fields, 0, error);
    }
    if (!ShiftDatum(latitude, longitude, error, line)) {
        return false;
    }
    // Nothing is committed until the point has converted.
    char* p = out.Reserve(kMaxExactResultSize);
    char* const last = p + kMaxExactResultSize;
    exact::GridPoint grid{};
    // MGRS is tested first and wins if both settings are on. The helpers move p forward by
    // reference, so the convergence continues right after their text; when one fails, whatever it
    // wrote is dropped because Commit is not reached.
    const bool converted =
        mgrs_            ? ForwardMgrs(latitude, longitude, p, last, grid, error, line)
        : standardZones_ ? ForwardStandard(latitude, longitude, p, last, grid, error, line)
                         : ForwardUtm(latitude, longitude, ownZone, fields, p, last, grid, error);
    if (!converted) {
        return false;
    }
    if (convergence_) {
        p = WriteConvergence(p, last, grid);
    }
    out.Commit(p);
    return true;
}

// Three ways of reading a line fill the same point, and the shift and the writing after them are
// shared.
bool ExactConverter::Inverse(const std::string_view* fields, Output& out, PointError& error,
                             std::string_view line) {
    exact::LatLongDegrees point{};
    if (mgrs_) {
        if (!standard_->MgrsInverse(fields[0], point, exactError_)) {
            return error.Set(exactError_, fields[0]);
        }
    } else if (standardZones_) {
        int zone = 0;
        bool north = true;
        if (!exact::ReadZoneHemisphere(fields[0], zone, north)) {
            // The 1 says that X and Y start at fields[1], after the zone.
            return Refuse(point::Refusal::kNotAZoneHemisphere, fields, 1, error);
        }
        double easting = 0.0;
        double northing = 0.0;
        point::Refusal refusal = point::ReadMetres(fields[1], point::GridAxis::kX, easting);
        if (refusal == point::Refusal::kNone) {
            refusal = point::ReadMetres(fields[2], point::GridAxis::kY, northing);
        }
        if (refusal != point::Refusal::kNone) {
            return Refuse(refusal, fields, 1, error);
        }
        if (!standard_->Inverse(zone, north, easting, northing, point, exactError_)) {
            // The whole line is shown, because the zone and both numbers take part in the
            // conversion and no single field is to blame.
            return error.Set(exactError_, line);
        }
    } else {
        std::size_t first = 0;
        point::Zone zone = zone_;
        double easting = 0.0;
        double northing = 0.0;
        // Sets first to where X stands: 0 with a fixed zone, 1 after a zone field, 2 when a
        // hemisphere field follows it. The refusal of the projection below needs it to show the
        // right field.
        if (!ReadGridFields(fields, zones_, first, zone, easting, northing, error)) {
            return false;
        }
        // A fixed zone goes straight to projection_; only lines with their own zone pass through
        // the one kept in lineProjection_.
        const Projection& projection = fixedZone_ ? projection_ : InLineZone(zone);
        const Projection::GeographicAnswer answer = projection.Inverse(easting, northing);
        if (!answer.ok()) {
            return Refuse(answer.refusal(), fields, first, error);
        }
        point =
            exact::LatLongDegrees{answer.value().latitudeDegrees, answer.value().longitudeDegrees};
    }
    // The shift works on latitude and longitude, so it has to wait for the projection, which is on
    // the ellipsoid of the grid's side. It is the last step that can refuse the point, and room in
    // the output is reserved only after it.
    if (!ShiftDatum(point.latitudeDegrees, point.longitudeDegrees, error, line)) {
        return false;
    }
    char* p = out.Reserve(kMaxExactResultSize);
    char* const last = p + kMaxExactResultSize;
    p = WriteAngle(p, last, point.latitudeDegrees, point::Axis::kLatitude);
    p = PutChar(p, last, ' ');
    p = WriteAngle(p, last, point.longitudeDegrees, point::Axis::kLongitude);
    out.Commit(p);
    return true;
}

}  // namespace projkit::batch
