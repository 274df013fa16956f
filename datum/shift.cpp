// Datum shifts through PROJ: the names, the choice of operation per point and the refusals.
#include <proj.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "projkit/datum.h"

namespace projkit::datum {

namespace {

// Degrees in one radian, 180/pi. OpenDatum multiplies a CRS axis unit, which PROJ gives in
// radians, by this to get its size in degrees.
constexpr double kDegreesPerRadian = 57.295779513082320876798154814105;

// The datums a user knows by name. Each is the EPSG geographic CRS of that datum.
const std::vector<KnownDatum> kKnown = {
    {"WGS 84", 4326},       {"WGS 72", 4322},         {"NAD27", 4267},        {"NAD83", 4269},
    {"ED50", 4230},         {"ETRS89", 4258},         {"OSGB36", 4277},       {"GDA94", 4283},
    {"GDA2020", 7844},      {"Tokyo", 4301},          {"JGD2000", 4612},      {"JGD2011", 6668},
    {"Pulkovo 1942", 4284}, {"NZGD49", 4272},         {"NZGD2000", 4167},     {"SAD69", 4618},
    {"SIRGAS 2000", 4674},  {"CH1903", 4149},         {"DHDN", 4314},         {"Amersfoort", 4289},
    {"NTF", 4275},          {"RGF93", 4171},          {"Beijing 1954", 4214}, {"Indian 1975", 4240},
    {"Arc 1960", 4210},     {"Hong Kong 1980", 4611},
};

// A name as it is compared: lower case, without blanks, '-' and '_'.
std::string Folded(std::string_view text) {
    // The input may be UTF-8, whose bytes above 127 can be negative as char, so each goes through
    // unsigned char before tolower, which is undefined for such negative values. "WGS 84",
    // "wgs-84" and "WGS_84" all fold to "wgs84"; a colon is kept, which lets ResolveDatum still
    // find its "epsg:" prefix.
    std::string folded;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '-' || c == '_') {
            continue;
        }
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

// Accepts a whole positive number and nothing after it. The limit of nine characters keeps the
// largest value, 999999999, inside a 32-bit int. When it returns false, code may already have been
// written, as with "4267x", so callers use it only after true.
bool ReadCode(std::string_view text, int& code) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    return ec == std::errc() && ptr == text.data() + text.size() && code > 0;
}

// %g keeps six significant digits and drops trailing zeros, so 0.5 gives "0.5 m" and 5.0 gives "5
// m".
std::string Metres(double metres) {
    char text[32];
    std::snprintf(text, sizeof text, "%g m", metres);
    return text;
}

struct Box {
    double west = -180.0;
    double south = -90.0;
    double east = 180.0;
    double north = 90.0;
    // The edges belong to the box. With west 160 and east -170 the box crosses the antimeridian:
    // 175 is held because it is at least 160, -175 because it is at most -170, and 0 is neither.
    bool Holds(double latitude, double longitude) const {
        if (latitude < south || latitude > north) {
            return false;
        }
        // An area across the antimeridian has its west edge east of its east edge.
        return west <= east ? longitude >= west && longitude <= east
                            : longitude >= west || longitude <= east;
    }
    // Boxes that only touch count as meeting. A box across the antimeridian is first split in two
    // at 180, so that plain interval tests work: 160 to -170 becomes 160 to 180 and -180 to -170,
    // and the second part meets a box from -175 to -150.
    bool Meets(const Box& other) const {
        if (other.south > north || other.north < south) {
            return false;
        }
        const auto spans = [](const Box& b) {
            return b.west <= b.east
                       ? std::vector<std::pair<double, double>>{{b.west, b.east}}
                       : std::vector<std::pair<double, double>>{{b.west, 180.0}, {-180.0, b.east}};
        };
        for (const auto& [w1, e1] : spans(*this)) {
            for (const auto& [w2, e2] : spans(other)) {
                if (w1 <= e2 && w2 <= e1) {
                    return true;
                }
            }
        }
        return false;
    }
};

// The area of use of a PROJ object: its box and name (the whole world when it states none).
Box AreaOf(PJ_CONTEXT* ctx, const PJ* object, std::string* name) {
    Box box;
    const char* areaName = nullptr;
    if (proj_get_area_of_use(ctx, object, &box.west, &box.south, &box.east, &box.north,
                             &areaName) == 0 ||
        box.west < -1000.0) {
        box = Box{};
    }
    if (name != nullptr) {
        *name = areaName != nullptr ? areaName : "";
    }
    return box;
}

// Owns the PROJ context for as long as the object lives. It cannot be copied, since two owners
// would destroy the same context twice.
struct Context {
    PJ_CONTEXT* ctx;
    Context() : ctx(proj_context_create()) {
        if (ctx == nullptr) {
            throw std::runtime_error("PROJ could not be set up");
        }
        // Results never depend on a download: only installed grids are used.
        proj_context_set_enable_network(ctx, 0);
        // PROJ prints nothing of its own; trouble reaches the caller as an exception or as a
        // point's status instead.
        proj_log_level(ctx, PJ_LOG_NONE);
    }
    ~Context() { proj_context_destroy(ctx); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

// Sole owner of one PROJ object. Declaring the move operations takes the copying ones away, so a
// handle is not destroyed twice; a moved-from Object holds null, which proj_destroy accepts.
struct Object {
    PJ* pj = nullptr;
    Object() = default;
    explicit Object(PJ* p) : pj(p) {}
    ~Object() { proj_destroy(pj); }
    Object(Object&& other) noexcept : pj(other.pj) { other.pj = nullptr; }
    // Swapping hands the old handle to the other side, whose destructor frees it. In an assignment
    // from a temporary, as OpenDatum does with the CRS, that happens at the end of the statement.
    Object& operator=(Object&& other) noexcept {
        std::swap(pj, other.pj);
        return *this;
    }
};

struct List {
    PJ_OBJ_LIST* list = nullptr;
    ~List() { proj_list_destroy(list); }
};

// A geographic CRS as the shift reads and writes its angles.
struct Geographic {
    DatumRef ref;
    Object crs;
    Box area;
    std::string areaName;
    Ellipsoid ellipsoid{};
    bool latitudeFirst = true;
    double unitsPerDegree = 1.0;  // 1 for degrees; 400/360 for grads

    // A point in degrees as the CRS's axes hold it, in their order and unit.
    void ToAxes(double latitude, double longitude, double& x, double& y) const {
        // The inputs are degrees and the unit is applied before the order: with grads, latitude 45
        // becomes 45 * 400/360 = 50, and it lands in x when the CRS puts latitude first, otherwise
        // in y. FromAxes must stay the exact inverse of this.
        const double a = latitude * unitsPerDegree;
        const double b = longitude * unitsPerDegree;
        x = latitudeFirst ? a : b;
        y = latitudeFirst ? b : a;
    }
    // The CRS's axes back to a point in degrees.
    void FromAxes(double x, double y, double& latitude, double& longitude) const {
        latitude = (latitudeFirst ? x : y) / unitsPerDegree;
        longitude = (latitudeFirst ? y : x) / unitsPerDegree;
    }
};

// Turns the user's text into everything the shift needs of one datum: the CRS object, its area,
// its ellipsoid and how its axes hold angles. Each step that cannot be done throws
// invalid_argument with a message naming the CRS or the text, so a returned Geographic is
// complete.
Geographic OpenDatum(PJ_CONTEXT* ctx, std::string_view text) {
    Geographic g;
    std::string error;
    if (!ResolveDatum(text, g.ref, &error)) {
        throw std::invalid_argument(error);
    }
    g.crs = Object(proj_create(ctx, g.ref.crs.c_str()));
    if (g.crs.pj == nullptr) {
        throw std::invalid_argument("PROJ's database has no " + g.ref.crs);
    }
    // An EPSG code can name a projected, geocentric or 3D system just as well. ToAxes and FromAxes
    // handle two angles only, so other types are refused here.
    const PJ_TYPE type = proj_get_type(g.crs.pj);
    if (type != PJ_TYPE_GEOGRAPHIC_2D_CRS) {
        throw std::invalid_argument(
            g.ref.crs + " (" + proj_get_name(g.crs.pj) +
            ") is not a geographic 2D CRS: give the datum's latitude/longitude system");
    }
    // ResolveDatum leaves the name empty for a datum given by code. PROJ's name fills it, because
    // Explain builds its messages from it.
    if (g.ref.name.empty()) {
        g.ref.name = proj_get_name(g.crs.pj);
    }
    g.area = AreaOf(ctx, g.crs.pj, &g.areaName);
    const Object ellipsoid(proj_get_ellipsoid(ctx, g.crs.pj));
    double a = 0.0;
    double b = 0.0;
    int computed = 0;
    double inverseFlattening = 0.0;
    if (ellipsoid.pj == nullptr ||
        !proj_ellipsoid_get_parameters(ctx, ellipsoid.pj, &a, &b, &computed, &inverseFlattening)) {
        throw std::invalid_argument(g.ref.crs + " has no ellipsoid PROJ can read");
    }
    // An inverse flattening of 0 is how a sphere is given, and 1/0 would be infinite. The
    // flattening then comes from the axes: with a equal to b it is (a - b) / a = 0.
    g.ellipsoid = {a, inverseFlattening != 0.0 ? 1.0 / inverseFlattening : (a - b) / a};
    const Object cs(proj_crs_get_coordinate_system(ctx, g.crs.pj));
    const char* direction = nullptr;
    double radiansPerUnit = 0.0;
    if (cs.pj == nullptr || !proj_cs_get_axis_info(ctx, cs.pj, 0, nullptr, nullptr, &direction,
                                                   &radiansPerUnit, nullptr, nullptr, nullptr)) {
        throw std::invalid_argument(g.ref.crs + " has no axes PROJ can read");
    }
    // Only the first axis is asked about: if it runs north or south it is the latitude, and the
    // second must be the longitude. Mixing them up would swap the coordinates of every point
    // handed to PROJ.
    g.latitudeFirst = direction != nullptr && (std::string_view(direction) == "north" ||
                                               std::string_view(direction) == "south");
    // For degrees the unit is 0.0174533 radians, and times 57.29578 that is 1, giving 1. For grads
    // it is 0.0157080 radians, or 0.9 degrees, giving 1.1111, which is 400/360.
    g.unitsPerDegree = 1.0 / (radiansPerUnit * kDegreesPerRadian);
    return g;
}

}  // namespace

const std::vector<KnownDatum>& KnownDatums() {
    return kKnown;
}

// Tries the known names first, then "EPSG:" with a code, then a bare code. "nad 27", "epsg:4267"
// and "4267" all give the CRS "EPSG:4267", but only the first sets the name. A code is checked
// here only for its form; whether PROJ's database has it shows in OpenDatum. On failure datum is
// left as it was, and error may be null.
bool ResolveDatum(std::string_view text, DatumRef& datum, std::string* error) {
    const std::string folded = Folded(text);
    for (const KnownDatum& known : kKnown) {
        if (folded == Folded(known.name)) {
            datum = {"EPSG:" + std::to_string(known.epsg), known.name};
            return true;
        }
    }
    std::string_view code = text;
    if (folded.rfind("epsg:", 0) == 0) {
        code = std::string_view(folded).substr(5);
        int number = 0;
        if (ReadCode(code, number)) {
            // The code is written again from the number, so leading zeros go: "EPSG:04267" becomes
            // "EPSG:4267".
            datum = {"EPSG:" + std::to_string(number), ""};
            return true;
        }
    } else if (int number = 0; ReadCode(folded, number)) {
        datum = {"EPSG:" + std::to_string(number), ""};
        return true;
    }
    if (error != nullptr) {
        *error = "unknown datum \"" + std::string(text) +
                 "\" (give a name from the datum list, such as NAD27, or an EPSG code such as "
                 "EPSG:4267)";
    }
    return false;
}

std::vector<DatumInfo> ListDatums() {
    Context context;
    std::vector<DatumInfo> list;
    for (const KnownDatum& known : kKnown) {
        DatumInfo info{known.name, "EPSG:" + std::to_string(known.epsg), "", ""};
        // A datum that PROJ's database lacks stays in the list, with its CRS name and area empty,
        // so one missing entry does not cost the user the others.
        const Object crs(proj_create(context.ctx, info.crs.c_str()));
        if (crs.pj != nullptr) {
            info.crsName = proj_get_name(crs.pj);
            AreaOf(context.ctx, crs.pj, &info.area);
        }
        list.push_back(std::move(info));
    }
    return list;
}

std::string Operation::Describe() const {
    std::string text = code.empty() ? name : code + " " + name;
    // Ballpark is tested first, so no accuracy is printed for such an operation. A negative
    // accuracy is PROJ's mark for an unknown one and must not be printed as metres.
    text += ballpark               ? ", a ballpark operation (no datum shift)"
            : accuracyMetres < 0.0 ? ", accuracy unknown"
                                   : ", accuracy " + Metres(accuracyMetres);
    if (!missingGrids.empty()) {
        text += " (better in parts of its area with the grid " + missingGrids + ", not installed)";
    }
    return text;
}

namespace {

// An operation that PROJ knows but cannot run, since a grid it needs is not installed.
struct Unavailable {
    Box area;
    double accuracy;
    std::vector<std::string> grids;
};

// Lists the operations between two CRSs that only a missing grid keeps from running. These serve
// the messages alone: Describe and Explain name the grids through MissingGrids, and no point is
// shifted with them. If PROJ cannot set up the search the result is empty, and the hints are
// simply left out.
std::vector<Unavailable> UnavailableOperations(PJ_CONTEXT* ctx, const PJ* from, const PJ* to) {
    std::vector<Unavailable> found;
    PJ_OPERATION_FACTORY_CONTEXT* factory = proj_create_operation_factory_context(ctx, nullptr);
    if (factory == nullptr) {
        return found;
    }
    proj_operation_factory_context_set_spatial_criterion(
        ctx, factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    // The opposite of the setting in Shift's constructor: operations with missing grids must come
    // back here, since they are what is looked for.
    proj_operation_factory_context_set_grid_availability_use(ctx, factory,
                                                             PROJ_GRID_AVAILABILITY_IGNORED);
    List all;
    all.list = proj_create_operations(ctx, from, to, factory);
    proj_operation_factory_context_destroy(factory);
    const int count = all.list != nullptr ? proj_list_get_count(all.list) : 0;
    for (int i = 0; i < count; ++i) {
        const Object op(proj_list_get(ctx, all.list, i));
        // Operations that can run are already among the shift's own, so they are skipped.
        if (op.pj == nullptr || proj_coordoperation_is_instantiable(ctx, op.pj)) {
            continue;
        }
        Unavailable u{
            AreaOf(ctx, op.pj, nullptr), proj_coordoperation_get_accuracy(ctx, op.pj), {}};
        const int used = proj_coordoperation_get_grid_used_count(ctx, op.pj);
        for (int g = 0; g < used; ++g) {
            const char* shortName = nullptr;
            int available = 1;
            if (proj_coordoperation_get_grid_used(ctx, op.pj, g, &shortName, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, &available) &&
                !available && shortName != nullptr) {
                u.grids.emplace_back(shortName);
            }
        }
        // An operation of unknown accuracy cannot be called better than another, and one without a
        // named missing grid gives the user nothing to install. Both are dropped, so each accuracy
        // kept is zero or more.
        if (u.accuracy >= 0.0 && !u.grids.empty()) {
            found.push_back(std::move(u));
        }
    }
    return found;
}

// The grids PROJ would use where `serves` says (an area, or a point) for an accuracy better than
// `accuracy` (any, when negative), best first: the first few by name, then how many more.
template <class Serves>
std::string MissingGrids(const std::vector<Unavailable>& unavailable, double accuracy,
                         Serves serves) {
    constexpr std::size_t kNamed = 3;
    std::vector<std::string> grids;
    for (const Unavailable& u : unavailable) {
        // Only a strictly better accuracy counts: against 5 m, an operation of 2 m is kept and
        // another of 5 m is passed over.
        if ((accuracy >= 0.0 && u.accuracy >= accuracy) || !serves(u.area)) {
            continue;
        }
        for (const std::string& grid : u.grids) {
            // Several operations may use the same grid; it is named once, at its first place. The
            // linear search keeps that order, which a set would lose.
            if (std::find(grids.begin(), grids.end(), grid) == grids.end()) {
                grids.push_back(grid);
            }
        }
    }
    std::string text;
    for (std::size_t i = 0; i < grids.size() && i < kNamed; ++i) {
        text += i == 0 ? "" : ", ";
        text += grids[i];
    }
    // With five grids a to e the text is "a, b, c and 2 more". Explain cuts this text at its first
    // comma or blank, so a change of the format must be made there too.
    if (grids.size() > kNamed) {
        text += " and " + std::to_string(grids.size() - kNamed) + " more";
    }
    return text;
}

// A long area of use cut at a word after about a line.
std::string Shortened(const std::string& area) {
    constexpr std::size_t kLength = 60;
    if (area.size() <= kLength) {
        return area;
    }
    // The search runs backwards from index 60, so the kept part has at most 60 characters and ends
    // before a blank. Text without a blank that early is cut at 60 exactly.
    const std::size_t cut = area.rfind(' ', kLength);
    return area.substr(0, cut == std::string::npos ? kLength : cut) + " ...";
}

}  // namespace

struct Shift::State {
    // Declared first so that it is destroyed last: members go in reverse order, and the PROJ
    // objects and the list below were made in this context and must be freed before it.
    Context context;
    Geographic from;
    Geographic to;
    Options options;
    bool identity = false;
    List operationList;
    // This and the next vector run parallel to operationList: index i means the same operation in
    // all three, and PointResult::operation is that index. Filtering or sorting one alone would
    // shift points with the wrong operation.
    std::vector<Object> operations;
    std::vector<Operation> described;
    std::vector<Unavailable> unavailable;  // operations whose grids are not installed
    // Scratch of the batches, kept between calls.
    std::vector<std::size_t> members;
    std::vector<double> x;
    std::vector<double> y;

    // A point's operation, PROJ's suggestion for its place, or its refusal.
    PointResult OperationFor(double latitude, double longitude) const;
    // The points whose operation is k, shifted in place in one call.
    void RunOperation(std::size_t k, double* latitudes, double* longitudes, std::size_t count,
                      PointResult* results);
};

// Opens both datums, then collects the usable operations and their descriptions once, so that
// Apply only has to choose among them. Throws invalid_argument for a datum that cannot be used and
// runtime_error when PROJ cannot be set up.
Shift::Shift(std::string_view from, std::string_view to, const Options& options)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    PJ_CONTEXT* const ctx = s.context.ctx;
    s.options = options;
    s.from = OpenDatum(ctx, from);
    s.to = OpenDatum(ctx, to);
    s.identity =
        proj_is_equivalent_to_with_ctx(ctx, s.from.crs.pj, s.to.crs.pj, PJ_COMP_EQUIVALENT) != 0;
    // Equivalent systems need no operations. The lists stay empty, and OperationFor accepts each
    // finite point before it would look at them or at the datum's area.
    if (s.identity) {
        return;
    }
    // The operations cs2cs would choose among: those whose area meets the datum's and whose
    // grids are installed.
    PJ_OPERATION_FACTORY_CONTEXT* factory = proj_create_operation_factory_context(ctx, nullptr);
    if (factory == nullptr) {
        throw std::runtime_error("PROJ could not look up operations");
    }
    proj_operation_factory_context_set_spatial_criterion(
        ctx, factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    // Operations that need an absent grid are left out, so a point gets the next suitable one,
    // possibly less accurate; missingGrids then tells the user what a grid would improve.
    proj_operation_factory_context_set_grid_availability_use(
        ctx, factory, PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
    // The CRSs are used as the database defines them, without normalising the axis order, so the
    // operations expect and return coordinates in the CRSs' own order and unit. That is why ToAxes
    // and FromAxes are needed around each run.
    s.operationList.list = proj_create_operations(ctx, s.from.crs.pj, s.to.crs.pj, factory);
    proj_operation_factory_context_destroy(factory);
    const int count =
        s.operationList.list != nullptr ? proj_list_get_count(s.operationList.list) : 0;
    s.unavailable = UnavailableOperations(ctx, s.from.crs.pj, s.to.crs.pj);
    const std::vector<Unavailable>& unavailable = s.unavailable;
    for (int i = 0; i < count; ++i) {
        Object op(proj_list_get(ctx, s.operationList.list, i));
        Operation d;
        d.name = proj_get_name(op.pj);
        const char* auth = proj_get_id_auth_name(op.pj, 0);
        const char* code = proj_get_id_code(op.pj, 0);
        if (auth != nullptr && code != nullptr) {
            d.code = std::string(auth) + ":" + code;
        }
        d.accuracyMetres = proj_coordoperation_get_accuracy(ctx, op.pj);
        d.ballpark = proj_coordoperation_has_ballpark_transformation(ctx, op.pj) != 0;
        const Box box = AreaOf(ctx, op.pj, &d.area);
        // A ballpark operation is passed as -1, which lets any missing grid in its area count as
        // better, whatever accuracy it has.
        d.missingGrids = MissingGrids(unavailable, d.ballpark ? -1.0 : d.accuracyMetres,
                                      [&box](const Box& area) { return area.Meets(box); });
        s.operations.push_back(std::move(op));
        s.described.push_back(std::move(d));
    }
}

// Defined here, where State is complete: unique_ptr needs the full type to destroy it. A Shift
// that has been moved from holds no state, and its methods must not be called.
Shift::~Shift() = default;
Shift::Shift(Shift&&) noexcept = default;
Shift& Shift::operator=(Shift&&) noexcept = default;

const DatumRef& Shift::From() const noexcept {
    return state_->from.ref;
}
const DatumRef& Shift::To() const noexcept {
    return state_->to.ref;
}
Ellipsoid Shift::FromEllipsoid() const noexcept {
    return state_->from.ellipsoid;
}
Ellipsoid Shift::ToEllipsoid() const noexcept {
    return state_->to.ellipsoid;
}
bool Shift::Identity() const noexcept {
    return state_->identity;
}
const std::vector<Operation>& Shift::Operations() const noexcept {
    return state_->described;
}

// A batch of one: the caller's two variables are shifted in place and stay unchanged if the point
// is refused.
PointResult Shift::Apply(double& latitude, double& longitude) {
    PointResult result{};
    Apply(&latitude, &longitude, 1, &result);
    return result;
}

// Decides without changing the point. The order of the tests matters: numbers that are not finite
// are refused even for an identity, and the area is tested before PROJ is asked. An operation
// index of -1 means that none was chosen.
PointResult Shift::State::OperationFor(double latitude, double longitude) const {
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) {
        return {Status::kNotANumber, -1};
    }
    if (identity) {
        return {Status::kOk, -1};
    }
    if (!from.area.Holds(latitude, longitude)) {
        return {Status::kOutsideDatum, -1};
    }
    // The time is HUGE_VAL, PROJ's way of saying that the point has none.
    PJ_COORD coord = proj_coord(0, 0, 0, HUGE_VAL);
    from.ToAxes(latitude, longitude, coord.xy.x, coord.xy.y);
    const std::size_t operationCount = operations.size();
    const int operation = operationCount == 0 ? -1
                                              : proj_get_suggested_operation(
                                                    context.ctx, operationList.list, PJ_FWD, coord);
    // PROJ answers with a negative number when nothing suits the point. The upper bound guards the
    // index into described just below.
    if (operation < 0 || static_cast<std::size_t>(operation) >= operationCount) {
        return {Status::kNoOperation, -1};
    }
    PointResult result{Status::kOk, operation};
    const Operation& op = described[static_cast<std::size_t>(operation)];
    // The one option covers both cases, ballpark and unknown accuracy. A refused point keeps its
    // operation index, so the caller can still see which operation it would have been, while
    // RunOperation passes it over because its status is not kOk.
    if (!options.allowBallpark) {
        if (op.ballpark) {
            result.status = Status::kBallpark;
        } else if (op.accuracyMetres < 0.0) {
            result.status = Status::kUnknownAccuracy;
        }
    }
    return result;
}

void Shift::State::RunOperation(std::size_t k, double* latitudes, double* longitudes,
                                std::size_t count, PointResult* results) {
    // Collects the indexes of the points that use operation k, so their coordinates can be packed
    // side by side for one PROJ call and the results put back in the right places. With operations
    // 0, 1, 0 and k = 0, members holds 0 and 2. The scratch vectors are shared by all calls, so
    // one Shift must not run two batches at once.
    members.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (results[i].status == Status::kOk && results[i].operation == static_cast<int>(k)) {
            members.push_back(i);
        }
    }
    if (members.empty()) {
        return;
    }
    const std::size_t n = members.size();
    x.resize(n);
    y.resize(n);
    for (std::size_t m = 0; m < n; ++m) {
        from.ToAxes(latitudes[members[m]], longitudes[members[m]], x[m], y[m]);
    }
    PJ* const op = operations[k].pj;
    // PROJ keeps an error on the object until it is cleared, so one left by an earlier batch is
    // removed before this run.
    proj_errno_reset(op);
    proj_trans_generic(op, PJ_FWD, x.data(), sizeof(double), n, y.data(), sizeof(double), n,
                       nullptr, 0, 0, nullptr, 0, 0);
    for (std::size_t m = 0; m < n; ++m) {
        const std::size_t i = members[m];
        // PROJ marks a point it could not shift with HUGE_VAL, which is not finite. The caller's
        // coordinates are not written then, and the operation index stays for Explain to name.
        if (!std::isfinite(x[m]) || !std::isfinite(y[m]) || x[m] == HUGE_VAL) {
            results[i].status = Status::kFailed;
            continue;
        }
        to.FromAxes(x[m], y[m], latitudes[i], longitudes[i]);
    }
}

void Shift::Apply(double* latitudes, double* longitudes, std::size_t count, PointResult* results) {
    State& s = *state_;
    // All choices are made before any point is moved. The coordinates are overwritten in place, so
    // choosing between runs could judge a point by its shifted position.
    for (std::size_t i = 0; i < count; ++i) {
        results[i] = s.OperationFor(latitudes[i], longitudes[i]);
    }
    if (s.identity) {
        return;
    }
    // The points of each operation in one call.
    for (std::size_t k = 0; k < s.operations.size(); ++k) {
        s.RunOperation(k, latitudes, longitudes, count, results);
    }
}

// Gives the reason for a refusal, or an empty text for a shifted point. The latitude and longitude
// should be those before the shift; refused points keep them, so the arrays given to Apply can be
// used afterwards. allowHint is the front end's own wording for how to allow the operation, put in
// brackets.
std::string Shift::Explain(const PointResult& result, double latitude, double longitude,
                           std::string_view allowHint) const {
    const State& s = *state_;
    const std::string between = "from " + s.from.ref.name + " to " + s.to.ref.name;
    // The index is -1 when no operation was chosen, and op is then null; the message for a failed
    // run falls back on the two datum names.
    const Operation* op =
        result.operation >= 0 && static_cast<std::size_t>(result.operation) < s.described.size()
            ? &s.described[static_cast<std::size_t>(result.operation)]
            : nullptr;
    // Kept short: a front end shows the reason beside the point, and the way to allow the
    // operation must fit; the first missing grid stands for the rest.
    std::string grids;
    if (result.status == Status::kBallpark || result.status == Status::kUnknownAccuracy) {
        // Here the grids are looked up at the point itself, not over the operation's whole area,
        // and with -1 so that any accuracy counts.
        const std::string here = MissingGrids(
            s.unavailable, -1.0,
            [latitude, longitude](const Box& area) { return area.Holds(latitude, longitude); });
        if (!here.empty()) {
            // From "a.tif, b.tif" only "a.tif" is kept. With a single grid neither a comma nor a
            // blank is found, both searches give npos, and substr takes the whole name.
            grids = "; missing grid " + here.substr(0, std::min(here.find(','), here.find(' ')));
        }
    }
    switch (result.status) {
        case Status::kOk:
            return {};
        case Status::kNotANumber:
            return "the latitude or longitude is not a number";
        case Status::kOutsideDatum:
            return "outside the area of " + s.from.ref.name + " (" + Shortened(s.from.areaName) +
                   ")";
        case Status::kBallpark:
            return "ballpark only " + between + " here, no datum shift (" + std::string(allowHint) +
                   ")" + grids;
        case Status::kUnknownAccuracy:
            return "unknown accuracy " + between + " here (" + std::string(allowHint) + ")" + grids;
        case Status::kNoOperation:
            return "no operation " + between + " covers the point";
        case Status::kFailed:
            return "the operation " +
                   (op != nullptr ? op->code.empty() ? op->name : op->code : between) +
                   " gives no result here (outside its grid)";
    }
    return {};
}

}  // namespace projkit::datum
