/*
 * Puts the precise model on the command line: it registers the options that only that model reads
 * and returns Action closures that compute their answer and build ordered JSON when run. Each
 * Precise*Action checks position, coefficient, temperature and the covered years at once, throwing
 * BadInput, and the lambda captures the checked values by copy. The alignment action turns a
 * target into a PreciseSearchInput: the summit's top seen on the embedded height grid, a given
 * point, or the highest point of the skyline. It then lists the body's events, adding top, phase
 * and metresPerDay fields where they apply. ModelOptions::Check depends on AddPrecise*Options
 * having filled `precise` with the options it must refuse under the default model.
 */
#include "cli/precise_commands.h"

#include <charconv>
#include <cmath>

#include "alignment/body_search.h"
#include "alignment/moon_search.h"
#include "alignment/target_crossing.h"
#include "base/constants.h"
#include "astro/atmospheric_refraction.h"
#include "astro/precise_sun.h"
#include "astro/time_scales.h"
#include "cli/terrain_options.h"
#include "terrain/precise_geometry.h"
#include "terrain/skyline.h"

namespace tovenka::cli {
namespace {

// Longest window of one call, days (ten years).
constexpr int longestWindow = 3660;

// Returns the value unchanged when it is finite and within [low, high], bounds included; NaN and
// infinities are refused. The message prints the bounds cut to int, for example -1 to 1 for --k.
double Finite(double value, double low, double high, const char* what) {
    if (!std::isfinite(value) || value < low || value > high) {
        throw BadInput(std::string(what) + " must be a number from " + std::to_string(static_cast<int>(low)) + " to " +
                       std::to_string(static_cast<int>(high)));
    }
    return value;
}

// Terrestrial refraction coefficient: from bending away (-1) to the curvature of the earth (1).
constexpr NumberRange coefficientRange{-1, 1};

// "LAT,LON,HEIGHT".
GeodeticPoint TargetPoint(const std::string& text) {
    double values[3];
    std::size_t start = 0;
    // Splits at the first two commas; the third field takes the rest of the text. For example,
    // "35.36,138.73,3776" gives the three fields 35.36, 138.73 and 3776.
    for (int n = 0; n < 3; ++n) {
        const std::size_t end = n < 2 ? text.find(',', start) : text.size();
        // A text with fewer than two commas is refused here, before any number is parsed.
        if (end == std::string::npos) throw BadInput("--target-point is LAT,LON,HEIGHT: " + text);
        static constexpr const char* names[] = {"--target-point latitude", "--target-point longitude",
                                                "--target-point height"};
        values[n] = DecimalArgument(text.substr(start, end - start), names[n]);
        // Steps past the comma. After the third field `start` is never read again.
        start = end + 1;
    }
    // The ranges are checked once all three numbers parse; each message names the part of
    // --target-point that is out of range.
    return Position(values[0], values[1], values[2], "--target-point latitude", "--target-point longitude",
                    "--target-point height");
}

// Mount Fuji has been photographed from 322 km; from farther than this its summit lies below
// the horizon, and a "crossing" there would be the sun far below the sky line.
constexpr double farthestTargetMetres = 400e3;

// A target the search can mean: seen at all (not farther than the mountain can be), and not the
// viewpoint itself, which has no direction.
void CheckTargetDistance(double groundDistance) {
    if (groundDistance > farthestTargetMetres) {
        // Prints whole kilometres. For example, 412345 m prints "412 km".
        throw BadInput("the target is " + std::to_string(static_cast<long>(std::lround(groundDistance / 1000))) +
                       " km away, farther than the mountain can be seen (" +
                       std::to_string(static_cast<long>(farthestTargetMetres / 1000)) + " km)");
    }
    // Below one metre the direction from the viewpoint is not defined, so the target is refused.
    if (groundDistance < 1.0) throw BadInput("the target stands at the viewpoint itself: it has no direction");
}

// Every side other than setting prints as "rising".
const char* SideName(Side side) { return side == Side::setting ? "setting" : "rising"; }

// A contact's clock time: one on the day before or after the event's (the moon near midnight)
// shows that day's clock.
nlohmann::ordered_json OptionalTime(const std::optional<double>& seconds) {
    if (!seconds) return nullptr;
    // Folds the seconds into one day. They are rounded before the floor so that, for example,
    // 86399.6 wraps to about 0. A contact five minutes before the event day's midnight, -300,
    // gives floor(-300/86400) = -1 and so -300 + 86400 = 86100, printed 23:55:00.
    return SecondsText(*seconds - 86400.0 * std::floor(std::round(*seconds) / 86400.0));
}

// The fields every body's event has, in their order, without `best`.
nlohmann::ordered_json EventFields(const PreciseEvent& e) {
    return {{"date", FormatShortDate(e.date)},
            {"time", SecondsText(e.time)},
            {"side", SideName(e.side)},
            {"offsetArcmin", Rounded(e.offset, 2)},
            {"azimuth", Rounded(e.azimuth, 5)},
            {"altitude", Rounded(e.altitude, 5)},
            {"firstContact", OptionalTime(e.firstContact)},
            {"lastContact", OptionalTime(e.lastContact)}};
}

// Whether the terrain in front hides the summit, given on every event when the terrain holds
// the whole line of sight to the summit.
void PutSummitVisible(nlohmann::ordered_json& event, const std::optional<bool>& summitVisible) {
    // When the value is unknown the key is left out, not written as null.
    if (summitVisible) event["summitVisible"] = *summitVisible;
}

// The body's events, and with the summit's top the smallest metresPerDay of their best days.
struct ListedEvents {
    // Starts as an empty JSON array, so a search with no events prints [] rather than null.
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    // Stays empty until a best event with a top yields a value.
    std::optional<double> metresPerDay;
};

// The body's events, each with the part of the summit's top it hits and its phase when it has
// them, then `best`.
ListedEvents Events(Body body, const PreciseSearchInput& input, const std::optional<bool>& summitVisible) {
    ListedEvents out;
    // Dereferenced only for events that carry a top.
    const SummitTop* top = input.target.top;
    for (const PreciseEvent& e : SearchBodyAlignments(body, input).events) {
        nlohmann::ordered_json event = EventFields(e);
        if (e.top) {
            event["halfWidthArcmin"] = Rounded(top->halfWidth * 60.0, 2);
            event["part"] = std::string(TopPartWord(*top, e.top->part));
        }
        if (e.top && e.best) {
            // How far sideways the best day moves by a day, from the days around it.
            const std::optional<double> change =
                OffsetChangePerDay(e, [&](const CivilDate& d) { return SolveBodyDay(body, input, d); });
            std::optional<double> metres;
            // With no change from the days around it, the event gets a null metresPerDay and the
            // running minimum is untouched.
            if (change) metres = MetresPerDay(top->distance, *change);
            // Keeps the smallest value over all best events; the first value found is taken as it
            // is.
            if (metres && (!out.metresPerDay || *metres < *out.metresPerDay)) out.metresPerDay = metres;
            event["metresPerDay"] = metres ? nlohmann::ordered_json(Rounded(*metres, 1)) : nullptr;
        }
        if (e.phase) {
            event["illuminated"] = Rounded(e.phase->illuminated, 4);
            event["age"] = Rounded(e.phase->age, 3);
            event["brightLimbAngle"] = Rounded(e.phase->brightLimbAngle, 2);
            event["sunAltitude"] = Rounded(e.phase->sunAltitude, 3);
            // daylight is written only when the event has both a phase and a top.
            if (e.top) event["daylight"] = InDaylight(*e.phase);
        }
        // Written after the optional fields, so the keys keep a fixed order: the common fields,
        // then top, metresPerDay, phase, best and summitVisible.
        event["best"] = e.best;
        PutSummitVisible(event, summitVisible);
        out.events.push_back(std::move(event));
    }
    return out;
}

// The point target's description.
nlohmann::ordered_json PointFields(const PreciseDirection& d, const GeodeticPoint& point) {
    // The distance is the ground distance in kilometres, rounded to 4 places (metres to a tenth).
    return {{"kind", NameOf(Target::point)},
            {"latitude", point.latitude},
            {"longitude", point.longitude},
            {"height", point.height},
            {"azimuth", Rounded(d.azimuth, 6)},
            {"elevation", Rounded(d.elevation, 6)},
            {"apparentElevation", Rounded(d.apparentElevation, 6)},
            {"distance", Rounded(d.groundDistance / 1000.0, 4)}};
}

// Why the summit point stands in for the summit's top.
std::string TopFallbackNote(const Skyline& skyline, const SummitTop& top) {
    // Checked in this order: a viewpoint on the grid first, then a top that is too wide, and
    // otherwise the general reason.
    if (skyline.status == SkylineStatus::viewpointOnGrid) {
        return "the viewpoint lies on the terrain grid, which shows no top from there: the summit point stands in";
    }
    if (top.status == SummitTopStatus::tooWide) {
        return "the summit's top spans more than " + std::to_string(static_cast<int>(widestTop)) +
               " degrees from here: the summit point stands in";
    }
    return "the terrain grid shows no top from here: the summit point stands in";
}

}  // namespace

double Rounded(double value, int decimals) {
    // Multiplies, rounds half away from zero, then divides. For example, 1.23456 with 2 places
    // gives 123.456, then 123, then 1.23.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

double Coefficient(double k) { return Finite(k, coefficientRange.low, coefficientRange.high, "--k"); }

double Temperature(double t) { return Finite(t, temperatureRange.low, temperatureRange.high, "--temperature"); }

GeodeticPoint Position(double latitude, double longitude, double height, const char* lat, const char* lon,
                       const char* elev) {
    // Each check throws with the name given for that part. The values are returned unchanged when
    // all three pass.
    Latitude(latitude, lat);
    Longitude(longitude, lon);
    Elevation(height, elev);
    return {latitude, longitude, height};
}

void CheckPreciseYear(const CivilDate& date) {
    if (!InPreciseYears(date)) {
        throw BadInput("the precise model covers the years " + std::to_string(preciseFirstYear) + " to " +
                       std::to_string(preciseLastYear));
    }
}

// Rounds to the whole second and passes the time as a fraction of a day. For example, 3599.6 s
// becomes 3600/86400, printed 1:00:00.
std::string SecondsText(double seconds) { return FormatLongTime(std::round(seconds) / 86400.0); }

void ModelOptions::Check() const {
    // Under --model precise every option is allowed. Otherwise the first precise-only option that
    // was given throws.
    if (Precise()) return;
    for (const CLI::Option* option : precise) {
        if (option->count() > 0) throw BadInput(option->get_name() + " needs --model precise");
    }
}

void AddModelOption(CLI::App& cmd, ModelOptions& options) {
    AddChoiceOption(cmd, "--model", options.model, "spec (the program's own, the default) or precise (ERFA, WGS84)");
}

void AddPreciseAlignmentOptions(CLI::App& cmd, ModelOptions& model, PreciseAlignmentOptions& options) {
    AddModelOption(cmd, model);
    // --days must stay last in this list, because the next statement takes the list's last entry
    // as the --days option.
    model.precise = {
        AddChoiceOption(cmd, "--body", options.body, "precise: the body to align, sun (the default) or moon"),
        AddChoiceOption(cmd, "--target", options.target,
                        "precise: summit (the middle of the summit's top, the default), point or skyline"),
        cmd.add_option("--target-point", options.targetPoint,
                       "precise: LAT,LON,HEIGHT of the point target (default: the summit at 3750 m)"),
        cmd.add_option("--k", options.k, "precise: terrestrial refraction coefficient (default 0.13)")
            ->check(NumberCheck(coefficientRange)),
        cmd.add_option("--temperature", options.temperature, "precise: air temperature, Celsius (default 10)")
            ->check(NumberCheck(temperatureRange)),
        cmd.add_option("--days", options.days, "precise: days from --today on (default 365; the moon 730)")
            ->check(NumberCheck({1, longestWindow}, true)),
    };
    // Kept so that the action can tell whether --days was given or only holds its default.
    options.daysOption = model.precise.back();
}

Action PreciseAlignmentAction(double latitude, double longitude, double elevation, const CivilDate& today,
                              const PreciseAlignmentOptions& options) {
    const GeodeticPoint viewpoint = Position(latitude, longitude, elevation, "LAT", "LON", "ELEV");
    const double k = Coefficient(options.k);
    const double temperature = Temperature(options.temperature);
    const bool moon = options.body == Body::moon;
    const bool daysGiven = options.daysOption != nullptr && options.daysOption->count() > 0;
    // A moon search without --days uses moonSearchDays; an explicit --days wins for either body.
    // For example, --body moon --days 100 searches 100 days.
    const int days = !daysGiven && moon ? moonSearchDays : options.days;
    // Guards the window whatever the source of `days`, including moonSearchDays.
    if (days < 1 || days > longestWindow) {
        throw BadInput("--days must be a whole number from 1 to " + std::to_string(longestWindow));
    }
    const bool point = options.target == Target::point;
    // --target-point is refused with the summit or skyline target.
    if (!options.targetPoint.empty() && !point) throw BadInput("--target-point needs --target point");
    // Without --target-point the fixed preciseSummitPoint is used. The point and summit branches
    // below both read it.
    const GeodeticPoint targetPoint = options.targetPoint.empty() ? preciseSummitPoint : TargetPoint(options.targetPoint);
    CheckPreciseYear(today);
    // Both the first and the last day must lie in the covered years. For example, 365 days checks
    // today and AddDays(today, 364).
    CheckPreciseYear(AddDays(today, days - 1));
    return [=] {
        nlohmann::ordered_json target;
        PreciseSearchInput input;
        input.viewpoint = viewpoint;
        input.temperature = temperature;
        input.firstDay = today;
        input.days = days;
        Skyline skyline;
        SummitTop top;
        const bool summit = options.target == Target::summit;
        // Only the summit target loads the height grid and looks for the top here.
        if (summit) {
            SkylineTop seen = ComputeSkylineTop(LoadEmbeddedHeightGrid(), viewpoint, k);
            skyline = std::move(seen.skyline);
            top = seen.top;
        }
        // When no usable top is found, the summit target falls through to the point branch below.
        if (summit && top.ok()) {
            CheckTargetDistance(top.distance);
            input.target = SummitTarget(skyline, top);
            target = {{"kind", NameOf(Target::summit)},
                      {"azimuth", Rounded(top.middle, 6)},
                      {"apparentElevation", Rounded(top.middleElevation, 6)},
                      {"leftShoulder", Rounded(top.left, 6)},
                      {"rightShoulder", Rounded(top.right, 6)},
                      {"halfWidthArcmin", Rounded(top.halfWidth * 60.0, 2)},
                      {"distance", Rounded(top.distance / 1000.0, 4)}};
        } else if (point || summit) {
            // The summit point, asked for or standing in for a top the grid does not show.
            const PreciseDirection d = ComputePreciseDirection(viewpoint, targetPoint, k);
            CheckTargetDistance(d.groundDistance);
            input.target = PointTarget(viewpoint, targetPoint, k);
            target = PointFields(d, targetPoint);
            // Only the summit fallback carries the note; an asked-for point does not.
            if (summit) target["note"] = TopFallbackNote(skyline, top);
        } else {
            // The skyline target uses the skyline's highest direction and needs a viewpoint off
            // the grid.
            skyline = ComputeSkyline(LoadEmbeddedHeightGrid(), viewpoint, k);
            if (skyline.status == SkylineStatus::viewpointOnGrid) {
                throw BadInput("the viewpoint lies on the terrain grid: use --target point");
            }
            const PreciseDirection& d = skyline.highest;
            CheckTargetDistance(d.groundDistance);
            input.target = SkylineTarget(skyline);
            target = {{"kind", NameOf(Target::skyline)},
                      {"azimuth", Rounded(d.azimuth, 6)},
                      {"apparentElevation", Rounded(d.apparentElevation, 6)},
                      {"latitude", Rounded(skyline.highestPoint.latitude, 7)},
                      {"longitude", Rounded(skyline.highestPoint.longitude, 7)},
                      {"height", skyline.highestPoint.height},
                      {"distance", Rounded(d.groundDistance / 1000.0, 4)}};
        }
        // Every target reports the coefficient and temperature actually used.
        target["k"] = k;
        target["temperature"] = temperature;
        // Worked out for every target kind, whichever branch was taken above.
        const std::optional<bool> summitVisible = SummitVisibleOnTerrain(viewpoint, k);
        const ListedEvents listed = Events(options.body, input, summitVisible);
        nlohmann::ordered_json out{
            {"model", NameOf(Model::precise)}, {"body", NameOf(options.body)}, {"target", target}};
        // metresPerDay appears only for a target with a top, and is null when no best day gave a
        // value.
        if (input.target.top != nullptr) {
            out["metresPerDay"] = listed.metresPerDay ? nlohmann::ordered_json(Rounded(*listed.metresPerDay, 1)) : nullptr;
        }
        out["events"] = listed.events;
        return out;
    };
}

void AddPreciseSunOptions(CLI::App& cmd, ModelOptions& model, PreciseSunOptions& options) {
    AddModelOption(cmd, model);
    model.precise = {
        cmd.add_option("--elevation", options.elevation, "precise: observer's height, metres (default 0)")
            ->check(NumberCheck(elevationRange)),
        cmd.add_option("--temperature", options.temperature, "precise: air temperature, Celsius (default 10)")
            ->check(NumberCheck(temperatureRange)),
    };
}

Action PreciseSunAction(const CivilDate& date, const ClockTime& time, double latitude, double longitude,
                        const PreciseSunOptions& options) {
    const GeodeticPoint observer = Position(latitude, longitude, options.elevation, "LAT", "LON", "--elevation");
    const double temperature = Temperature(options.temperature);
    CheckPreciseYear(date);
    // Seconds after midnight, as in the moon command; for example, 6:05:00 gives 21900.
    const double seconds = time.hour * 3600.0 + time.minute * 60.0 + time.second;
    return [=] {
        const TopocentricSun sun = ComputePreciseSun(InstantFromJst(date, seconds), observer);
        // The same refraction as in the moon command: the geometric altitude at the standard
        // pressure for the observer's height.
        const double refraction = AtmosphericRefraction(sun.altitude, StandardPressure(observer.height), temperature);
        return nlohmann::ordered_json{{"model", NameOf(Model::precise)},
                                      {"azimuth", sun.azimuth},
                                      {"altitude", sun.altitude},
                                      {"refraction", refraction},
                                      {"apparentAltitude", sun.altitude + refraction},
                                      {"semidiameter", sun.semidiameter},
                                      {"distance", sun.distance}};
    };
}

void AddPreciseGeometryOptions(CLI::App& cmd, ModelOptions& model, PreciseGeometryOptions& options) {
    AddModelOption(cmd, model);
    model.precise = {
        cmd.add_option("--k", options.k, "precise: terrestrial refraction coefficient (default 0.13)")
            ->check(NumberCheck(coefficientRange)),
    };
}

Action PreciseGeometryAction(const double (&observer)[3], const double (&target)[3],
                             const PreciseGeometryOptions& options) {
    // The error messages name the positional arguments of the geometry command.
    const GeodeticPoint from = Position(observer[0], observer[1], observer[2], "OBS_LAT", "OBS_LON", "OBS_ELEV");
    const GeodeticPoint to = Position(target[0], target[1], target[2], "TGT_LAT", "TGT_LON", "TGT_ELEV");
    const double k = Coefficient(options.k);
    return [=] {
        const PreciseDirection d = ComputePreciseDirection(from, to, k);
        return nlohmann::ordered_json{{"model", NameOf(Model::precise)},
                                      {"azimuth", d.azimuth},
                                      {"elevation", d.elevation},
                                      {"apparentElevation", d.apparentElevation},
                                      {"distance", d.groundDistance / 1000.0},
                                      {"k", k}};
    };
}

}  // namespace tovenka::cli
