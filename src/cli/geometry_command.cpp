/*
 * Registers the geometry subcommand: six positional texts for the observer and the target. They
 * are read either as any doubles for the precise model or as range-checked float32 points for
 * ComputeSummitGeometry. All checks run in the callback, so a bad argument throws BadInput during
 * parsing and no action is set. The plain path also refuses pairs 90 degrees of arc or more apart
 * before it stores the action, which only computes and prints.
 */
#include "cli/cli_arguments.h"
#include "cli/precise_commands.h"
#include "terrain/summit_geometry.h"

#include <cmath>

#include "base/constants.h"

namespace tovenka::cli {

void AddGeometryCommand(CLI::App& app, Action& action) {
    struct Args {
        // Indexes 0, 1 and 2 hold latitude, longitude and elevation, in the order of the
        // positionals.
        std::string observer[3], target[3];
        ModelOptions model;
        PreciseGeometryOptions precise;
    };
    auto args = std::make_shared<Args>();
    auto* cmd = app.add_subcommand("geometry", "Direction, distance and elevation angle from an observer to a target");
    cmd->add_option("OBS_LAT", args->observer[0], "observer latitude, degrees north")->required();
    cmd->add_option("OBS_LON", args->observer[1], "observer longitude, degrees east")->required();
    cmd->add_option("OBS_ELEV", args->observer[2], "observer elevation, metres")->required();
    cmd->add_option("TGT_LAT", args->target[0], "target latitude, degrees north")->required();
    cmd->add_option("TGT_LON", args->target[1], "target longitude, degrees east")->required();
    cmd->add_option("TGT_ELEV", args->target[2], "target elevation, metres")->required();
    AddPreciseGeometryOptions(*cmd, args->model, args->precise);
    cmd->callback([args, &action] {
        args->model.Check();
        if (args->model.Precise()) {
            // The names follow the same index order, so each error names the positional the bad
            // text came from.
            static constexpr const char* names[2][3] = {{"OBS_LAT", "OBS_LON", "OBS_ELEV"},
                                                        {"TGT_LAT", "TGT_LON", "TGT_ELEV"}};
            double observer[3], target[3];
            for (int i = 0; i < 3; ++i) {
                observer[i] = DecimalArgument(args->observer[i], names[0][i]);
                target[i] = DecimalArgument(args->target[i], names[1][i]);
            }
            action = PreciseGeometryAction(observer, target, args->precise);
            return;
        }
        // Each call checks range and float32 narrowing, and throws BadInput naming the argument.
        const GeoPoint observer{Latitude(args->observer[0], "OBS_LAT"), Longitude(args->observer[1], "OBS_LON"),
                                Elevation(args->observer[2], "OBS_ELEV")};
        const GeoPoint target{Latitude(args->target[0], "TGT_LAT"), Longitude(args->target[1], "TGT_LON"),
                              Elevation(args->target[2], "TGT_ELEV")};
        // The distance comes from the arc's tangent, which repeats itself beyond a quarter of the
        // globe: the antipode would be 0 km away. Such pairs are refused.
        const double phi1 = observer.latitude * degToRad, phi2 = target.latitude * degToRad;
        // Spherical law of cosines, giving the cosine of the central angle. Two equator points 90
        // degrees of longitude apart give 0 + 1 * 1 * cos 90° = 0 and are refused; at 89 degrees
        // the result is about 0.017 and is accepted.
        const double cosArc = std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) *
                              std::cos((observer.longitude - target.longitude) * degToRad);
        if (cosArc <= 0.0) {
            throw BadInput("observer and target are a quarter of the globe (90 degrees of arc) or more apart, "
                           "beyond what the distance formula holds");
        }
        action = [observer, target] {
            const SummitGeometry g = ComputeSummitGeometry(observer, target);
            // centralAngleDegrees goes through Stored, which widens the float32 to double.
            return nlohmann::ordered_json{{"azimuth", g.azimuth},
                                  {"altitude", g.altitude},
                                  {"distance", g.distance},
                                  {"centralAngle", g.centralAngle},
                                  {"centralAngleDegrees", Stored(g.centralAngleDegrees)},
                                  {"curvatureDrop", g.curvatureDrop}};
        };
    });
}

}  // namespace tovenka::cli
