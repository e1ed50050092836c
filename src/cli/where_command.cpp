// tovenka-cli where: for a date, the places from which the sun or the moon rises or sets on the
// summit (always the precise model), one JSON line per day.
#include <cmath>
#include <memory>
#include <string>

#include "alignment/inverse_search.h"
#include "alignment/track_display.h"
#include "astro/time_scales.h"
#include "base/choices.h"
#include "cli/cli_arguments.h"
#include "cli/precise_commands.h"
#include "cli/terrain_options.h"
#include "terrain/height_grid.h"

namespace tovenka::cli {
namespace {

// Farthest distance asked for, km: beyond it the summit has long sunk under the sea horizon
// even from a high viewpoint.
constexpr double farthestKm = 500.0;
// Most days of one call.
constexpr int longestRun = 366;
// Highest eye above the ground, metres (a tower, a building).
constexpr double highestEye = 1000.0;

// Only the no-crossing text names the body; the empty string after the switch covers a value no
// case names.
std::string ReasonText(MissingReason reason, const std::string& body) {
    switch (reason) {
        case MissingReason::noCrossing: return "the " + body + " does not pass the target's elevation angle in its direction on this date";
        case MissingReason::atSea: return "the place has no ground height: the sea, or beyond the terrain";
        case MissingReason::onGrid: return "the place lies on the terrain grid, which has no skyline from inside";
        case MissingReason::notSolved: return "the search did not settle";
    }
    return {};
}

nlohmann::ordered_json PlaceJson(const GeodeticPoint& p) {
    return {{"lat", Rounded(p.latitude, 6)}, {"lon", Rounded(p.longitude, 6)}};
}

nlohmann::ordered_json PointJson(const InversePoint& p) {
    nlohmann::ordered_json j = PlaceJson(p.place);
    j["elev"] = Rounded(p.place.height, 1);
    j["distanceKm"] = Rounded(p.distanceKm, 6);
    j["time"] = SecondsText(p.time);
    j["altitude"] = Rounded(p.altitude, 4);
    // targetVisible is optional; unknown is written as null.
    j["summitVisible"] = p.targetVisible ? nlohmann::ordered_json(*p.targetVisible) : nlohmann::ordered_json(nullptr);
    j["bearing"] = Rounded(p.bearing, 4);
    j["azimuth"] = Rounded(p.azimuth, 4);
    // Adding 0.0 turns -0.0 into +0.0 under IEEE rounding to nearest.
    j["offsetArcmin"] = Rounded(p.offset, 3) + 0.0;  // never "-0.0"
    // The moon fields appear only when both illuminated and age are present.
    if (p.illuminated && p.age) {
        j["illuminated"] = Rounded(*p.illuminated, 4);
        j["phase"] = MoonPhaseWord(*p.illuminated, *p.age);
        j["age"] = Rounded(*p.age, 2);
    }
    nlohmann::ordered_json band = nlohmann::ordered_json::array();
    // Missing band edges stay as nulls so that each edge keeps its position.
    for (const auto& edge : p.band) band.push_back(edge ? PlaceJson(*edge) : nlohmann::ordered_json(nullptr));
    j["band"] = band;
    return j;
}

// Despite the name, the value is also capped at farthestKm: "600" is rejected, and the message
// shows the bound as a whole number.
double NonNegative(const std::string& text, const char* what) {
    const double value = DecimalArgument(text, what);
    if (value < 0 || value > farthestKm) {
        throw BadInput(std::string(what) + " must be a number of km from 0 to " + std::to_string(int(farthestKm)));
    }
    return value;
}

}  // namespace

void AddWhereCommand(CLI::App& app, Action& action) {
    // Numbers are kept as text with textual defaults so they go through DecimalArgument and its
    // errors.
    struct Args {
        std::string date;
        std::string body = "sun", side = "set", target = "point";
        std::string fromKm = "10", toKm = "150", stepKm = "2";
        std::string height = "0", aboveGround = "0";
        TerrainOptions terrain;
        int days = 1;
    };
    auto args = std::make_shared<Args>();
    auto* cmd = app.add_subcommand(
        "where", "The places from which the sun or the moon rises or sets on the summit on a date (the precise model)");
    cmd->add_option("DATE", args->date, "YYYY/MM/DD")->required();
    cmd->add_option("--body", args->body, "sun (the default) or moon")
        ->check(CLI::IsMember({std::string(NameOf(Body::sun)), std::string(NameOf(Body::moon))}));
    cmd->add_option("--side", args->side, "set (the default) or rise")->check(CLI::IsMember({"set", "rise"}));
    cmd->add_option("--target", args->target, "point (the summit at 3750 m, the default) or skyline")
        ->check(CLI::IsMember({std::string(NameOf(Target::point)), std::string(NameOf(Target::skyline))}));
    cmd->add_option("--from-km", args->fromKm, "the nearest distance from the summit, km (default 10)");
    cmd->add_option("--to-km", args->toKm, "the farthest distance, km (default 150)");
    cmd->add_option("--step-km", args->stepKm, "the distance between places, km (default 2)");
    cmd->add_option("--height", args->height,
                    "the observer's height above sea level, metres (default 0), or ground: the terrain's ground "
                    "plus --above-ground");
    // The Option pointer is kept so count() can tell whether --above-ground was given, which its
    // default value "0" cannot show.
    auto* above = cmd->add_option("--above-ground", args->aboveGround,
                                  "with --height ground: the eye's height above the ground, metres (default 0)");
    AddTerrainOptions(*cmd, args->terrain);
    // Likewise for --terrain, to tell a given "auto" from the default.
    const CLI::Option* terrain = cmd->get_option("--terrain");
    cmd->add_option("--days", args->days, "one line for each of this many days from DATE (default 1)");
    cmd->callback([args, above, terrain, &action] {
        const CivilDate date = DateArgument(args->date);
        if (args->days < 1 || args->days > longestRun) {
            throw BadInput("--days must be a whole number from 1 to " + std::to_string(longestRun));
        }
        // Both the first and the last day are checked against the precise model's years: DATE
        // 2030/12/31 with --days 2 also checks 2031/01/01.
        CheckPreciseYear(date);
        CheckPreciseYear(AddDays(date, args->days - 1));
        InverseSearchInput input;
        input.body = *ChoiceFromName<Body>(args->body);
        input.side = args->side == "set" ? Side::setting : Side::rising;
        input.target = *ChoiceFromName<Target>(args->target);
        input.fromKm = NonNegative(args->fromKm, "--from-km");
        input.toKm = NonNegative(args->toKm, "--to-km");
        // The step has no upper bound; !(x > 0) below also rejects NaN.
        input.stepKm = DecimalArgument(args->stepKm, "--step-km");
        if (input.fromKm > input.toKm) throw BadInput("--from-km must not lie beyond --to-km");
        if (!(input.stepKm > 0)) throw BadInput("--step-km must be more than 0");
        // Places per day times days, checked against inverseLineLimit before any search runs.
        const double count = LineDistanceCount(input.fromKm, input.toKm, input.stepKm) * args->days;
        if (count > inverseLineLimit) {
            throw BadInput("at most " + std::to_string(inverseLineLimit) +
                           " places a call: a larger --step-km, a shorter span or fewer --days");
        }
        const bool ground = args->height == "ground";
        // count() is used because the text "0" is also the default.
        if (!ground && above->count() > 0) throw BadInput("--above-ground needs --height ground");
        if (ground) {
            input.height = DecimalArgument(args->aboveGround, "--above-ground");
            // Written as a negation so NaN is rejected too.
            if (!(input.height >= 0 && input.height <= highestEye)) {
                throw BadInput("--above-ground must be a number of metres from 0 to " + std::to_string(int(highestEye)));
            }
        } else {
            input.height = DecimalArgument(args->height, "--height");
            // Called for its check only.
            Elevation(input.height, "--height");
        }
        // The terrain: the ground's heights with --height ground, and whether the summit is in
        // sight. Without --terrain and --height ground, the terrain the tool has at hand marks
        // the summit's sight where it holds the whole way, and nothing is lost without it.
        std::shared_ptr<const HeightSource> sources;
        // A given --terrain or --height ground lets OpenTerrain's errors stop the command;
        // otherwise the default terrain is tried, and a failure leaves sources null, with no
        // visibility callback.
        if (ground || terrain->count() > 0) {
            sources = OpenTerrain(args->terrain).sources;
        } else {
            try {
                sources = OpenTerrain(TerrainOptions{}).sources;
            } catch (const BadInput&) {
            }
        }
        if (sources) {
            // k comes from the input's own default, since no option here sets it.
            const double k = input.k;
            // The second point is ignored; the visibility is always judged from the viewpoint to
            // the summit.
            input.visibility = [sources, k](const GeodeticPoint& viewpoint, const GeodeticPoint&) {
                return SummitVisibleOn(*sources, viewpoint, k);
            };
        }
        if (ground) {
            // sources is set here, since with ground the branch above either opened the terrain or
            // threw.
            input.ground = [sources](double latitude, double longitude) { return sources->HeightAt(latitude, longitude); };
        }
        const int days = args->days;
        const std::string side = args->side, target = args->target, body = args->body;
        // mutable because the date and grid in the captured input are set on each run.
        action = [input, date, days, side, target, body]() mutable {
            // The embedded grid is loaded only for the skyline target; input.grid points at this
            // local, which lives through every search in the loop.
            const HeightGrid grid = input.target == Target::skyline ? LoadEmbeddedHeightGrid() : HeightGrid{};
            input.grid = &grid;
            std::string lines;
            // One compact JSON object per day, each ended by a newline.
            for (int d = 0; d < days; ++d) {
                input.date = AddDays(date, d);
                const InverseLine line = SearchInverseLine(input);
                nlohmann::ordered_json points = nlohmann::ordered_json::array(), missing = nlohmann::ordered_json::array();
                for (const InversePoint& p : line.points) points.push_back(PointJson(p));
                for (const MissingDistance& m : line.missing) {
                    missing.push_back({{"distanceKm", Rounded(m.distanceKm, 6)}, {"reason", ReasonText(m.reason, body)}});
                }
                lines += nlohmann::ordered_json{{"date", FormatShortDate(input.date)},
                                                {"body", body},
                                                {"side", side},
                                                {"target", target},
                                                {"points", points},
                                                {"missing", missing}}
                             .dump() +
                         '\n';
            }
            // The lines are returned as one JSON string, not as an array.
            return nlohmann::ordered_json(lines);
        };
    });
}

}  // namespace tovenka::cli
