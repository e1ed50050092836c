// tovenka-cli horizon and visibility: the terrain around the mountain from the viewpoint.
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_arguments.h"
#include "cli/precise_commands.h"
#include "cli/terrain_options.h"
#include "terrain/horizon.h"

namespace tovenka::cli {
namespace {

// The highest and lowest observer the terrain questions take, metres above sea level.
constexpr double lowestObserver = -500.0, highestObserver = 9000.0;
// The finest azimuth step of a horizon, degrees.
constexpr double finestStep = 0.001;

// Arguments shared by the horizon and visibility commands; exactly one of elevation and
// aboveGround must be given, which CheckViewpointArgs enforces.
struct ViewpointArgs {
    std::string latitude, longitude;
    std::string elevation;  // empty with --above-ground
    std::optional<double> aboveGround;
    TerrainOptions terrain;
    double k = defaultRefractionCoefficient;
};

void AddViewpointArgs(CLI::App& cmd, ViewpointArgs& args) {
    cmd.add_option("LAT", args.latitude, "viewpoint latitude, degrees north")->required();
    cmd.add_option("LON", args.longitude, "viewpoint longitude, degrees east")->required();
    // Not required here, since --above-ground can take its place.
    cmd.add_option("ELEV", args.elevation, "the observer's height above sea level, metres (or --above-ground)");
    cmd.add_option("--above-ground", args.aboveGround, "the observer this many metres above the terrain's ground, in place of ELEV");
    cmd.add_option("--k", args.k, "terrestrial refraction coefficient (default 0.13)");
    AddTerrainOptions(cmd, args.terrain);
}

// Rejects NaN and infinities as well as values outside the inclusive range, and returns the value
// so it can be used inline; the message shows the bounds cut to whole numbers, for example "from
// -500 to 9000".
double Bounded(double value, double low, double high, const std::string& what) {
    if (!std::isfinite(value) || value < low || value > high) {
        throw BadInput(what + " must be a number from " + std::to_string(static_cast<int>(low)) + " to " +
                       std::to_string(static_cast<int>(high)));
    }
    return value;
}

// The viewpoint with the observer's height, from ELEV or from the ground plus --above-ground.
GeodeticPoint Viewpoint(const ViewpointArgs& args, const HeightSource& terrain) {
    // Latitude and Longitude below are called only for their checks; the doubles parsed here are
    // what the point keeps.
    const double latitude = DecimalArgument(args.latitude, "LAT");
    const double longitude = DecimalArgument(args.longitude, "LON");
    Latitude(latitude, "LAT");
    Longitude(longitude, "LON");
    // The height above ground is checked first, then the sum is checked again, because a high
    // ground can push it past the limit: ground 8900 plus 200 gives 9100, which is rejected.
    if (args.aboveGround) {
        Bounded(*args.aboveGround, 0, highestObserver, "--above-ground");
        const auto ground = terrain.HeightAt(latitude, longitude);
        if (!ground) throw BadInput("the terrain holds no ground height at the viewpoint; give ELEV instead of --above-ground");
        return {latitude, longitude, Bounded(*ground + *args.aboveGround, lowestObserver, highestObserver, "the ground plus --above-ground")};
    }
    const double elevation = DecimalArgument(args.elevation, "ELEV");
    return {latitude, longitude, Bounded(elevation, lowestObserver, highestObserver, "ELEV")};
}

void CheckViewpointArgs(const ViewpointArgs& args) {
    // The two sides are equal when both are given (false == false) or neither is (true == true);
    // ELEV "100" alone gives false == true and passes.
    if (args.elevation.empty() == !args.aboveGround) throw BadInput("give either ELEV or --above-ground, one of them");
    // k is checked before the positions, and all of these come before any terrain is opened.
    Coefficient(args.k);
    // Positions are checked before any terrain is read.
    Latitude(DecimalArgument(args.latitude, "LAT"), "LAT");
    Longitude(DecimalArgument(args.longitude, "LON"), "LON");
    // ELEV can be checked fully here; --above-ground can only be checked once the ground height is
    // read, in Viewpoint.
    if (!args.elevation.empty()) Bounded(DecimalArgument(args.elevation, "ELEV"), lowestObserver, highestObserver, "ELEV");
}

// distance is in metres and is written in km to three decimals.
nlohmann::ordered_json GroundPoint(const TerrainSight& s) {
    return {{"lat", Rounded(s.point.latitude, 6)},
            {"lon", Rounded(s.point.longitude, 6)},
            {"height", Rounded(s.point.height, 1)},
            {"distanceKm", Rounded(s.distance / 1000.0, 3)}};
}

}  // namespace

void AddTerrainCommands(CLI::App& app, Action& action) {
    struct HorizonArgs {
        ViewpointArgs viewpoint;
        double from = 0.0, to = 0.0, step = 0.01;
    };
    auto horizon = std::make_shared<HorizonArgs>();
    auto* h = app.add_subcommand("horizon", "The terrain's horizon from a viewpoint over a range of azimuths");
    AddViewpointArgs(*h, horizon->viewpoint);
    h->add_option("--from", horizon->from, "first azimuth, degrees from north")->required();
    h->add_option("--to", horizon->to, "last azimuth, degrees from north (clockwise from --from)")->required();
    h->add_option("--step", horizon->step, "azimuth step, degrees (default 0.01)");
    h->callback([horizon, &action] {
        // A copy, so the checks and the later action work on fixed values.
        const HorizonArgs args = *horizon;
        CheckViewpointArgs(args.viewpoint);
        // Bounds from -360 to 720 allow a range written past either end of the circle.
        Bounded(args.from, -360, 720, "--from");
        Bounded(args.to, -360, 720, "--to");
        if (!std::isfinite(args.step) || args.step < finestStep || args.step > 360) {
            throw BadInput("--step must be a number from 0.001 to 360");
        }
        // The clockwise span from --from to --to, folded into [0, 360): from 350 to 10 gives
        // fmod(-340, 360) = -340, plus 360 is 20, so 20 degrees; equal ends, or 0 to 360, give a
        // span of 0 and a single azimuth.
        const double span = std::fmod(std::fmod(args.to - args.from, 360.0) + 360.0, 360.0);
        // Both ends are counted; the small epsilon keeps a division such as 20 / 0.1 that lands a
        // hair under 200 from losing the last point, giving 201 azimuths.
        const auto count = static_cast<long>(std::floor(span / args.step + 1e-9)) + 1;
        // Opened in the callback after all checks, so bad input fails before terrain is read;
        // OpenTerrain throws BadInput on its own failures.
        const OpenedTerrain terrain = OpenTerrain(args.viewpoint.terrain);
        const GeodeticPoint viewpoint = Viewpoint(args.viewpoint, *terrain.sources);
        // terrain holds shared pointers, so the copied value shares the opened sources.
        action = [args, terrain, viewpoint, count] {
            nlohmann::ordered_json points = nlohmann::ordered_json::array();
            for (long n = 0; n < count; ++n) {
                // Folds each azimuth into [0, 360): from -10 gives fmod -10, then 350.
                double azimuth = std::fmod(args.from + static_cast<double>(n) * args.step, 360.0);
                if (azimuth < 0) azimuth += 360.0;
                // With no sight every field but azimuth is null.
                const auto sight = ComputeHorizon(*terrain.sources, viewpoint, azimuth, args.viewpoint.k);
                nlohmann::ordered_json point{{"azimuth", Rounded(azimuth, 6)}};
                point["altitude"] = sight ? nlohmann::ordered_json(Rounded(sight->altitude, 5)) : nullptr;
                point["distanceKm"] = sight ? nlohmann::ordered_json(Rounded(sight->distance / 1000.0, 3)) : nullptr;
                point["lat"] = sight ? nlohmann::ordered_json(Rounded(sight->point.latitude, 6)) : nullptr;
                point["lon"] = sight ? nlohmann::ordered_json(Rounded(sight->point.longitude, 6)) : nullptr;
                point["height"] = sight ? nlohmann::ordered_json(Rounded(sight->point.height, 1)) : nullptr;
                points.push_back(std::move(point));
            }
            // Tile problems are checked only after every azimuth has been asked, so a fetch
            // failure at any point turns the whole result into BadInput.
            CheckTerrainProblems(terrain);
            return nlohmann::ordered_json{{"terrain", terrain.name}, {"points", std::move(points)}};
        };
    });

    auto visibility = std::make_shared<ViewpointArgs>();
    auto* v = app.add_subcommand("visibility", "Whether the terrain in front hides the summit from a viewpoint");
    AddViewpointArgs(*v, *visibility);
    v->callback([visibility, &action] {
        const ViewpointArgs args = *visibility;
        CheckViewpointArgs(args);
        const OpenedTerrain terrain = OpenTerrain(args.terrain);
        const GeodeticPoint viewpoint = Viewpoint(args, *terrain.sources);
        action = [args, terrain, viewpoint] {
            const SummitVisibility s = ComputeSummitVisibility(*terrain.sources, viewpoint, args.k);
            // As with horizon, tile problems found during the computation replace the result with
            // an error.
            CheckTerrainProblems(terrain);
            nlohmann::ordered_json out{{"terrain", terrain.name},
                                       {"summitVisible", s.visible},
                                       {"summitAzimuth", Rounded(s.summit.azimuth, 5)},
                                       {"summitAltitude", Rounded(s.summit.apparentElevation, 5)}};
            // foreground and clearance are optional and become null when absent.
            out["foregroundAltitude"] = s.foreground ? nlohmann::ordered_json(Rounded(s.foreground->altitude, 5)) : nullptr;
            out["clearanceArcmin"] = s.clearance ? nlohmann::ordered_json(Rounded(*s.clearance, 2)) : nullptr;
            // A blocking ground point is given only when the summit is hidden and a foreground
            // sight exists; otherwise null.
            out["blockedBy"] = !s.visible && s.foreground ? GroundPoint(*s.foreground) : nullptr;
            return out;
        };
    });
}

}  // namespace tovenka::cli
