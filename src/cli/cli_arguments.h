#pragma once
// Argument checks shared by the subcommands, and what they register with CLI11.
#include <CLI/CLI.hpp>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>

#include "base/date_value.h"

namespace tovenka::cli {

// Input that parses but cannot be used; reported like a parse error.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A subcommand's work, run after parsing; it returns the object to print.
using Action = std::function<nlohmann::ordered_json()>;

// Registered subcommands: each adds itself to the app and sets the action it will run.
void AddGeometryCommand(CLI::App& app, Action& action);
void AddSunCommands(CLI::App& app, Action& action);
void AddGridCommand(CLI::App& app, Action& action);
void AddRenderCommand(CLI::App& app, Action& action);
void AddAlignmentCommand(CLI::App& app, Action& action);
void AddLibraryCommand(CLI::App& app, Action& action);

// Positions and heights as the program stores them (float32), checked for range.
float Latitude(double value, const char* what = "latitude");
float Longitude(double value, const char* what = "longitude");
float Elevation(double value, const char* what = "elevation");
CivilDate DateArgument(const std::string& text);
ClockTime TimeArgument(const std::string& text);

// A JSON value for a float32: the stored value widened to double.
inline double Stored(float value) { return static_cast<double>(value); }

}  // namespace tovenka::cli
