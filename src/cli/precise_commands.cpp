#include "cli/precise_commands.h"

#include <charconv>
#include <cmath>

#include "alignment/moon_search.h"
#include "alignment/precise_search.h"
#include "alignment/target_crossing.h"
#include "base/choices.h"
#include "base/constants.h"
#include "astro/atmospheric_refraction.h"
#include "astro/precise_sun.h"
#include "astro/time_scales.h"
#include "terrain/precise_geometry.h"
#include "terrain/skyline.h"

namespace tovenka::cli {
namespace {

// Longest window of one call, days (ten years).
constexpr int longestWindow = 3660;

double Finite(double value, double low, double high, const char* what) {
    if (!std::isfinite(value) || value < low || value > high) {
        throw BadInput(std::string(what) + " must be a number from " + std::to_string(static_cast<int>(low)) + " to " +
                       std::to_string(static_cast<int>(high)));
    }
    return value;
}

// Terrestrial refraction coefficient: from bending away (-1) to the curvature of the earth (1).
double Coefficient(double k) { return Finite(k, -1, 1, "--k"); }

// "LAT,LON,HEIGHT".
GeodeticPoint TargetPoint(const std::string& text) {
    double values[3];
    std::size_t start = 0;
    for (int n = 0; n < 3; ++n) {
        const std::size_t end = n < 2 ? text.find(',', start) : text.size();
        if (end == std::string::npos) throw BadInput("--target-point is LAT,LON,HEIGHT: " + text);
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        if (first < last && *first == '+') ++first;
        const auto [ptr, ec] = std::from_chars(first, last, values[n]);
        if (ec != std::errc() || ptr != last) throw BadInput("--target-point is LAT,LON,HEIGHT: " + text);
        start = end + 1;
    }
    return Position(values[0], values[1], values[2], "--target-point latitude", "--target-point longitude",
                    "--target-point height");
}

// The targets' names, for --target.
std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const auto& entry : targetNames) names.emplace_back(entry.name);
    return names;
}

const char* SideName(Side side) { return side == Side::setting ? "setting" : "rising"; }

// A contact's clock time: one on the day before or after the event's (the moon near midnight)
// shows that day's clock.
nlohmann::ordered_json OptionalTime(const std::optional<double>& seconds) {
    if (!seconds) return nullptr;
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

// The summit's top: the part hit and the top's half-width after the offset, the day's
// sensitivity on the best days.
void TopFields(nlohmann::ordered_json& event, const PreciseEvent& e, const PreciseTarget& target,
               std::optional<double> metresPerDay) {
    if (!e.top) return;
    event["halfWidthArcmin"] = Rounded(target.top->halfWidth * 60.0, 2);
    event["part"] = std::string(TopPartWord(*target.top, e.top->part));
    if (e.best) event["metresPerDay"] = metresPerDay ? nlohmann::ordered_json(Rounded(*metresPerDay, 1)) : nullptr;
}

// The events of a search, and with the summit's top the smallest metresPerDay of their best days.
struct ListedEvents {
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    std::optional<double> metresPerDay;
};

// A best day's metres per day, from the crossings `solve` gives on the days around it.
template <class Solve>
std::optional<double> BestDayMetres(const PreciseEvent& e, const PreciseTarget& target, ListedEvents& out,
                                    Solve solve) {
    if (!e.best || target.top == nullptr) return std::nullopt;
    const std::optional<double> change = OffsetChangePerDay(e, solve);
    if (!change) return std::nullopt;
    const double metres = MetresPerDay(target.top->distance, *change);
    if (!out.metresPerDay || metres < *out.metresPerDay) out.metresPerDay = metres;
    return metres;
}

ListedEvents SunEvents(const PreciseSearchInput& input) {
    ListedEvents out;
    for (const PreciseEvent& e : SearchPreciseAlignments(input).events) {
        nlohmann::ordered_json event = EventFields(e);
        const auto metres =
            BestDayMetres(e, input.target, out, [&](const CivilDate& d) { return SolvePreciseDay(input, d); });
        TopFields(event, e, input.target, metres);
        event["best"] = e.best;
        out.events.push_back(std::move(event));
    }
    return out;
}

ListedEvents MoonEvents(const PreciseSearchInput& input) {
    ListedEvents out;
    for (const MoonEvent& e : SearchMoonAlignments(input).events) {
        nlohmann::ordered_json event = EventFields(e);
        const auto metres =
            BestDayMetres(e, input.target, out, [&](const CivilDate& d) { return SolveMoonDay(input, d); });
        TopFields(event, e, input.target, metres);
        event["illuminated"] = Rounded(e.illuminated, 4);
        event["age"] = Rounded(e.age, 3);
        event["brightLimbAngle"] = Rounded(e.brightLimbAngle, 2);
        event["sunAltitude"] = Rounded(e.sunAltitude, 3);
        if (e.top) event["daylight"] = e.daylight;
        event["best"] = e.best;
        out.events.push_back(std::move(event));
    }
    return out;
}

// The point target's description.
nlohmann::ordered_json PointFields(const GeodeticPoint& viewpoint, const GeodeticPoint& point, double k) {
    const PreciseDirection d = ComputePreciseDirection(viewpoint, point, k);
    return {{"kind", "point"},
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
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

double Temperature(double t) { return Finite(t, -60, 60, "--temperature"); }

GeodeticPoint Position(double latitude, double longitude, double height, const char* lat, const char* lon,
                       const char* elev) {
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

std::string SecondsText(double seconds) { return FormatLongTime(std::round(seconds) / 86400.0); }

void ModelOptions::Check() const {
    if (Precise()) return;
    for (const CLI::Option* option : precise) {
        if (option->count() > 0) throw BadInput(option->get_name() + " needs --model precise");
    }
}

void AddModelOption(CLI::App& cmd, ModelOptions& options) {
    cmd.add_option("--model", options.model, "spec (the program's own, the default) or precise (ERFA, WGS84)")
        ->check(CLI::IsMember({"spec", "precise"}));
}

void AddPreciseAlignmentOptions(CLI::App& cmd, ModelOptions& model, PreciseAlignmentOptions& options) {
    AddModelOption(cmd, model);
    model.precise = {
        cmd.add_option("--body", options.body, "precise: the body to align, sun (the default) or moon")
            ->check(CLI::IsMember({"sun", "moon"})),
        cmd.add_option("--target", options.target,
                       "precise: summit (the middle of the summit's top, the default), point or skyline")
            ->check(CLI::IsMember(TargetNames())),
        cmd.add_option("--target-point", options.targetPoint,
                       "precise: LAT,LON,HEIGHT of the point target (default: the summit at 3750 m)"),
        cmd.add_option("--k", options.k, "precise: terrestrial refraction coefficient (default 0.13)"),
        cmd.add_option("--temperature", options.temperature, "precise: air temperature, Celsius (default 10)"),
        cmd.add_option("--days", options.days, "precise: days from --today on (default 365; the moon 730)"),
    };
    options.daysOption = model.precise.back();
}

Action PreciseAlignmentAction(double latitude, double longitude, double elevation, const CivilDate& today,
                              const PreciseAlignmentOptions& options) {
    const GeodeticPoint viewpoint = Position(latitude, longitude, elevation, "LAT", "LON", "ELEV");
    const double k = Coefficient(options.k);
    const double temperature = Temperature(options.temperature);
    const bool moon = options.body == "moon";
    const bool daysGiven = options.daysOption != nullptr && options.daysOption->count() > 0;
    const int days = !daysGiven && moon ? moonSearchDays : options.days;
    if (days < 1 || days > longestWindow) {
        throw BadInput("--days must be a whole number from 1 to " + std::to_string(longestWindow));
    }
    if (!options.targetPoint.empty() && options.target != NameOf(Target::point)) {
        throw BadInput("--target-point needs --target point");
    }
    const Target kind = ChoiceFromName<Target>(options.target).value_or(Target::summit);
    const GeodeticPoint targetPoint = options.targetPoint.empty() ? preciseSummitPoint : TargetPoint(options.targetPoint);
    CheckPreciseYear(today);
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
        if (kind == Target::summit) {
            SkylineTop seen = ComputeSkylineTop(LoadEmbeddedHeightGrid(), viewpoint, k);
            skyline = std::move(seen.skyline);
            top = seen.top;
        }
        if (kind == Target::summit && top.ok()) {
            input.target = SummitTarget(skyline, top);
            target = {{"kind", "summit"},
                      {"azimuth", Rounded(top.middle, 6)},
                      {"apparentElevation", Rounded(top.middleElevation, 6)},
                      {"leftShoulder", Rounded(top.left, 6)},
                      {"rightShoulder", Rounded(top.right, 6)},
                      {"halfWidthArcmin", Rounded(top.halfWidth * 60.0, 2)},
                      {"distance", Rounded(top.distance / 1000.0, 4)}};
        } else if (kind != Target::skyline) {
            input.target = PointTarget(viewpoint, targetPoint, k);
            target = PointFields(viewpoint, targetPoint, k);
            if (kind == Target::summit) target["note"] = TopFallbackNote(skyline, top);
        } else {
            skyline = ComputeSkyline(LoadEmbeddedHeightGrid(), viewpoint, k);
            if (skyline.status == SkylineStatus::viewpointOnGrid) {
                throw BadInput("the viewpoint lies on the terrain grid: use --target point");
            }
            input.target = SkylineTarget(skyline);
            const PreciseDirection& d = skyline.highest;
            target = {{"kind", "skyline"},
                      {"azimuth", Rounded(d.azimuth, 6)},
                      {"apparentElevation", Rounded(d.apparentElevation, 6)},
                      {"latitude", Rounded(skyline.highestPoint.latitude, 7)},
                      {"longitude", Rounded(skyline.highestPoint.longitude, 7)},
                      {"height", skyline.highestPoint.height},
                      {"distance", Rounded(d.groundDistance / 1000.0, 4)}};
        }
        target["k"] = k;
        target["temperature"] = temperature;
        const ListedEvents listed = moon ? MoonEvents(input) : SunEvents(input);
        nlohmann::ordered_json out{{"model", "precise"}, {"body", moon ? "moon" : "sun"}, {"target", target}};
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
        cmd.add_option("--elevation", options.elevation, "precise: observer's height, metres (default 0)"),
        cmd.add_option("--temperature", options.temperature, "precise: air temperature, Celsius (default 10)"),
    };
}

Action PreciseSunAction(const CivilDate& date, const ClockTime& time, double latitude, double longitude,
                        const PreciseSunOptions& options) {
    const GeodeticPoint observer = Position(latitude, longitude, options.elevation, "LAT", "LON", "--elevation");
    const double temperature = Temperature(options.temperature);
    CheckPreciseYear(date);
    const double seconds = time.hour * 3600.0 + time.minute * 60.0 + time.second;
    return [=] {
        const TopocentricSun sun = ComputePreciseSun(InstantFromJst(date, seconds), observer);
        const double refraction = AtmosphericRefraction(sun.altitude, StandardPressure(observer.height), temperature);
        return nlohmann::ordered_json{{"model", "precise"},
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
        cmd.add_option("--k", options.k, "precise: terrestrial refraction coefficient (default 0.13)"),
    };
}

Action PreciseGeometryAction(const double (&observer)[3], const double (&target)[3],
                             const PreciseGeometryOptions& options) {
    const GeodeticPoint from = Position(observer[0], observer[1], observer[2], "OBS_LAT", "OBS_LON", "OBS_ELEV");
    const GeodeticPoint to = Position(target[0], target[1], target[2], "TGT_LAT", "TGT_LON", "TGT_ELEV");
    const double k = Coefficient(options.k);
    return [=] {
        const PreciseDirection d = ComputePreciseDirection(from, to, k);
        return nlohmann::ordered_json{{"model", "precise"},
                                      {"azimuth", d.azimuth},
                                      {"elevation", d.elevation},
                                      {"apparentElevation", d.apparentElevation},
                                      {"distance", d.groundDistance / 1000.0},
                                      {"k", k}};
    };
}

}  // namespace tovenka::cli
