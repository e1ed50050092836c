/*
 * Registers the "sun" and "sunrise" subcommands on a CLI11 app. Each keeps its positional
 * arguments as text in an Args struct behind a shared_ptr, converts and checks them in the
 * subcommand's callback after parsing, and stores in action a lambda that does the computing later
 * and returns ordered JSON. The sun command chooses, by model.Precise(), between PreciseSunAction
 * with double coordinates and ComputeSunPosition with float ones. AddSunCommands adds both, sun
 * first.
 */
#include "astro/sun_position.h"
#include "astro/sunrise_sunset.h"
#include "cli/cli_arguments.h"
#include "cli/precise_commands.h"

namespace tovenka::cli {
namespace {

void AddSunCommand(CLI::App& app, Action& action) {
    // Arguments stay as text so that the argument helpers in the callback do the conversion and
    // report their own errors.
    struct Args {
        std::string date, time;
        std::string latitude, longitude;
        ModelOptions model;
        PreciseSunOptions precise;
    };
    // CLI11 writes parsed values through references into args, and the callback runs after this
    // function returns, so the callback's copy of the shared_ptr keeps the struct alive.
    auto args = std::make_shared<Args>();
    auto* cmd = app.add_subcommand("sun", "The sun's position at a time of Japan Standard Time");
    cmd->add_option("DATE", args->date, "YYYY/MM/DD")->required();
    cmd->add_option("TIME", args->time, "H:MM:SS, Japan Standard Time")->required();
    cmd->add_option("LAT", args->latitude, "latitude, degrees north")->required();
    cmd->add_option("LON", args->longitude, "longitude, degrees east")->required();
    AddPreciseSunOptions(*cmd, args->model, args->precise);
    // action is captured by reference, so it must outlive the parse; the callback only fills it,
    // and the caller runs it.
    cmd->callback([args, &action] {
        // The model options are checked before any positional argument is converted.
        args->model.Check();
        const CivilDate date = DateArgument(args->date);
        const ClockTime clock = TimeArgument(args->time);
        // The precise path reads the coordinates as doubles through DecimalArgument, not through
        // the float helpers below, and returns before them.
        if (args->model.Precise()) {
            action = PreciseSunAction(date, clock, DecimalArgument(args->latitude, "LAT"),
                                      DecimalArgument(args->longitude, "LON"), args->precise);
            return;
        }
        const float latitude = Latitude(args->latitude, "LAT");
        const float longitude = Longitude(args->longitude, "LON");
        // Everything is captured by value, so the action needs nothing from args once it is
        // stored.
        action = [=] {
            const CalcTime t{date.year, date.month, date.day, clock.hour, clock.minute, clock.second};
            const SunPosition s = ComputeSunPosition(t, latitude, longitude);
            // The first four fields go through Stored while the rest are written as computed;
            // ordered_json keeps the keys in the order listed.
            return nlohmann::ordered_json{{"azimuth", Stored(s.azimuth)},
                                  {"altitude", Stored(s.altitude)},
                                  {"refraction", Stored(s.refraction)},
                                  {"apparentAltitude", Stored(s.apparentAltitude)},
                                  {"rightAscension", s.rightAscension},
                                  {"declination", s.declination},
                                  {"siderealTime", s.siderealTime},
                                  {"distance", s.distance},
                                  {"semidiameter", s.semidiameter}};
        };
    });
}

void AddSunriseCommand(CLI::App& app, Action& action) {
    struct Args {
        std::string date;
        std::string latitude, longitude, elevation;
    };
    auto args = std::make_shared<Args>();
    auto* cmd = app.add_subcommand("sunrise", "Sunrise and sunset on a date, Japan Standard Time");
    cmd->add_option("DATE", args->date, "YYYY/MM/DD")->required();
    cmd->add_option("LAT", args->latitude, "latitude, degrees north")->required();
    cmd->add_option("LON", args->longitude, "longitude, degrees east")->required();
    cmd->add_option("ELEV", args->elevation, "elevation, metres")->required();
    // The sunrise command has no model option and takes one path only.
    cmd->callback([args, &action] {
        const CivilDate date = DateArgument(args->date);
        const GeoPoint viewpoint{Latitude(args->latitude, "LAT"), Longitude(args->longitude, "LON"),
                                 Elevation(args->elevation, "ELEV")};
        action = [=] {
            // Default-constructed on each run of the action, so repeated runs start from the same
            // state.
            SunriseState state;  // as in a freshly started program
            const auto report = ShowSunriseSunset(EncodeDate(date.year, date.month, date.day), viewpoint, state);
            // Leaves all three slots as they are, null, when the sun never rises or never sets;
            // otherwise the time is written twice, once formatted and once as the raw value under
            // the day key.
            const auto event = [](const SunEventResult& r, nlohmann::ordered_json& time, nlohmann::ordered_json& day,
                                  nlohmann::ordered_json& azimuth) {
                if (r.status == SunEventStatus::neverRises || r.status == SunEventStatus::neverSets) return;
                time = FormatLongTime(r.time);
                day = r.time;
                azimuth = r.azimuthDegrees;
            };
            // All six keys are made up front so the key order is fixed and a missing event still
            // shows its keys, with null values.
            nlohmann::ordered_json out{{"sunrise", nullptr},    {"sunset", nullptr},        {"sunriseDay", nullptr},
                               {"sunsetDay", nullptr},  {"sunriseAzimuth", nullptr}, {"sunsetAzimuth", nullptr}};
            event(report.sunrise, out["sunrise"], out["sunriseDay"], out["sunriseAzimuth"]);
            event(report.sunset, out["sunset"], out["sunsetDay"], out["sunsetAzimuth"]);
            return out;
        };
    });
}

}  // namespace

void AddSunCommands(CLI::App& app, Action& action) {
    AddSunCommand(app, action);
    AddSunriseCommand(app, action);
}

}  // namespace tovenka::cli
