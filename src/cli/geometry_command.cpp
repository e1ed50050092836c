#include "cli/cli_arguments.h"
#include "cli/precise_commands.h"
#include "terrain/summit_geometry.h"

namespace tovenka::cli {

void AddGeometryCommand(CLI::App& app, Action& action) {
    struct Args {
        double observer[3]{}, target[3]{};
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
            action = PreciseGeometryAction(args->observer, args->target, args->precise);
            return;
        }
        const GeoPoint observer{Latitude(args->observer[0], "OBS_LAT"), Longitude(args->observer[1], "OBS_LON"),
                                Elevation(args->observer[2], "OBS_ELEV")};
        const GeoPoint target{Latitude(args->target[0], "TGT_LAT"), Longitude(args->target[1], "TGT_LON"),
                              Elevation(args->target[2], "TGT_ELEV")};
        action = [observer, target] {
            const SummitGeometry g = ComputeSummitGeometry(observer, target);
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
