// tovenka-cli moon: the moon's position and phase at a time, with the date's moonrise and
// moonset (always the precise model).
#include <cmath>

#include "astro/atmospheric_refraction.h"
#include "astro/precise_moon.h"
#include "astro/time_scales.h"
#include "cli/cli_arguments.h"
#include "cli/precise_commands.h"

namespace tovenka::cli {
namespace {

// Writes one horizon event as two keys: the time as H:MM:SS and the azimuth rounded to 4 places.
// When the optional is empty, both keys are still written, as null, so the output always has the
// same keys.
void PutHorizonEvent(nlohmann::ordered_json& out, const char* time, const char* azimuth,
                     const std::optional<MoonHorizonEvent>& event) {
    out[time] = event ? nlohmann::ordered_json(SecondsText(event->time)) : nlohmann::ordered_json(nullptr);
    out[azimuth] = event ? nlohmann::ordered_json(Rounded(event->azimuth, 4)) : nlohmann::ordered_json(nullptr);
}

}  // namespace

// Registers the `moon` subcommand. The callback parses and range-checks every argument first,
// throwing BadInput on a bad date, time, position, temperature or year. Only then does it store
// the computation in `action`, which the caller runs afterwards.
void AddMoonCommand(CLI::App& app, Action& action) {
    struct Args {
        std::string date, time;
        double latitude = 0, longitude = 0, elevation = 0;
        double temperature = defaultAirTemperature;
    };
    // The arguments live on the heap and are shared with the callback, because CLI11 fills these
    // fields during parsing and the callback runs after this function has returned.
    auto args = std::make_shared<Args>();
    auto* cmd = app.add_subcommand(
        "moon", "The moon's position and phase at a time of Japan Standard Time, and the date's moonrise and moonset");
    cmd->add_option("DATE", args->date, "YYYY/MM/DD")->required();
    cmd->add_option("TIME", args->time, "H:MM:SS, Japan Standard Time")->required();
    cmd->add_option("LAT", args->latitude, "latitude, degrees north")->required()->check(NumberCheck(latitudeRange));
    cmd->add_option("LON", args->longitude, "longitude, degrees east")->required()->check(NumberCheck(longitudeRange));
    cmd->add_option("ELEV", args->elevation, "elevation, metres")->required()->check(NumberCheck(elevationRange));
    // Optional. When it is left out, the default air temperature is still passed through
    // Temperature below.
    cmd->add_option("--temperature", args->temperature, "air temperature, Celsius (default 10)")
        ->check(NumberCheck(temperatureRange));
    cmd->callback([args, &action] {
        const CivilDate date = DateArgument(args->date);
        const ClockTime clock = TimeArgument(args->time);
        const GeodeticPoint observer = Position(args->latitude, args->longitude, args->elevation, "LAT", "LON", "ELEV");
        const double temperature = Temperature(args->temperature);
        CheckPreciseYear(date);
        // Seconds after midnight, Japan Standard Time. For example, 18:30:15 gives 18*3600 + 30*60
        // + 15 = 66615.
        const double seconds = clock.hour * 3600.0 + clock.minute * 60.0 + clock.second;
        // Captures the checked values by copy, so running the action no longer reads `args`.
        action = [=] {
            const PreciseMoon m = ComputePreciseMoon(InstantFromJst(date, seconds), observer);
            // The refraction is taken at the geometric altitude, with the standard pressure for
            // the observer's height. apparentAltitude below is that altitude plus the refraction.
            const double refraction =
                AtmosphericRefraction(m.moon.altitude, StandardPressure(observer.height), temperature);
            nlohmann::ordered_json out{{"model", NameOf(Model::precise)},
                                       {"azimuth", m.moon.azimuth},
                                       {"altitude", m.moon.altitude},
                                       {"refraction", refraction},
                                       {"apparentAltitude", m.moon.altitude + refraction},
                                       {"distance", m.moon.distance},
                                       {"semidiameter", m.moon.semidiameter},
                                       {"illuminated", m.phase.illuminated},
                                       {"phaseAngle", m.phase.phaseAngle},
                                       {"elongation", m.phase.elongation},
                                       {"brightLimbAngle", m.phase.brightLimbAngle},
                                       {"age", m.age},
                                       {"sunAltitude", m.sun.altitude}};
            // Moonrise and moonset cover the whole date, whatever clock time was given, and use
            // the same temperature as the refraction above.
            const MoonriseMoonset day = ComputeMoonriseMoonset(date, observer, temperature);
            PutHorizonEvent(out, "moonrise", "moonriseAzimuth", day.moonrise);
            PutHorizonEvent(out, "moonset", "moonsetAzimuth", day.moonset);
            return out;
        };
    });
}

}  // namespace tovenka::cli
