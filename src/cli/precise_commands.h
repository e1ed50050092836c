#pragma once
// The precise model on the command line: the --model option and what the commands print with
// --model precise. The default model prints exactly what it always has.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "astro/atmospheric_refraction.h"
#include "base/choices.h"
#include "base/geodetic_point.h"
#include "base/date_value.h"
#include "cli/cli_arguments.h"
#include "terrain/precise_geometry.h"

namespace tovenka::cli {

struct ModelOptions {
    Model model = Model::spec;
    std::vector<CLI::Option*> precise;  // options that only the precise model reads
    bool Precise() const { return model == Model::precise; }
    // Refuses a precise model's option given without --model precise.
    void Check() const;
};

// Adds --model to a command.
void AddModelOption(CLI::App& cmd, ModelOptions& options);

struct PreciseAlignmentOptions {
    Body body = Body::sun;
    Target target = Target::summit;
    std::string targetPoint;         // LAT,LON,HEIGHT
    double k = defaultRefractionCoefficient;
    double temperature = defaultAirTemperature;
    int days = 365;                  // the sun's default; the moon's is moonSearchDays
    const CLI::Option* daysOption = nullptr;  // given on the command line or not
};
void AddPreciseAlignmentOptions(CLI::App& cmd, ModelOptions& model, PreciseAlignmentOptions& options);

// tovenka-cli alignment LAT LON ELEV --model precise ...
Action PreciseAlignmentAction(double latitude, double longitude, double elevation, const CivilDate& today,
                              const PreciseAlignmentOptions& options);

struct PreciseSunOptions {
    double elevation = 0.0;
    double temperature = defaultAirTemperature;
};
void AddPreciseSunOptions(CLI::App& cmd, ModelOptions& model, PreciseSunOptions& options);
// tovenka-cli sun DATE TIME LAT LON --model precise [--elevation H] [--temperature T]
Action PreciseSunAction(const CivilDate& date, const ClockTime& time, double latitude, double longitude,
                        const PreciseSunOptions& options);

struct PreciseGeometryOptions {
    double k = defaultRefractionCoefficient;
};
void AddPreciseGeometryOptions(CLI::App& cmd, ModelOptions& model, PreciseGeometryOptions& options);
// tovenka-cli geometry OBS_LAT OBS_LON OBS_ELEV TGT_LAT TGT_LON TGT_ELEV --model precise [--k K]
Action PreciseGeometryAction(const double (&observer)[3], const double (&target)[3],
                             const PreciseGeometryOptions& options);

// tovenka-cli moon DATE TIME LAT LON ELEV [--temperature T]
void AddMoonCommand(CLI::App& app, Action& action);

// Refuses a year the precise model does not cover.
void CheckPreciseYear(const CivilDate& date);

// "H:MM:SS" of seconds after 0:00, rounded to the second.
std::string SecondsText(double seconds);

// Terrestrial refraction coefficient, checked for range: from bending away (-1) to the
// curvature of the earth (1).
double Coefficient(double k);
// Air temperature, degrees Celsius, checked for range.
inline constexpr NumberRange temperatureRange{-60, 60};
double Temperature(double t);
// A checked position in double precision (the same ranges as the program's float32 ones).
GeodeticPoint Position(double latitude, double longitude, double height, const char* lat, const char* lon,
                       const char* elev);
// A value rounded to `decimals` places for printing.
double Rounded(double value, int decimals);

}  // namespace tovenka::cli
