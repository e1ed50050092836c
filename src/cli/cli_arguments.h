#pragma once
// Argument checks shared by the subcommands, and what they register with CLI11.
#include <CLI/CLI.hpp>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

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
void AddWhereCommand(CLI::App& app, Action& action);

// Positions and heights as the program stores them (float32), checked for range.
float Latitude(double value, const char* what = "latitude");
float Longitude(double value, const char* what = "longitude");
float Elevation(double value, const char* what = "elevation");
// The same from the argument's text, read as a plain decimal number: an empty text, hexadecimal,
// "inf", "nan" and a value that underflows or overflows a double are refused, never read as 0.
double DecimalArgument(const std::string& text, const char* what);
float Latitude(const std::string& text, const char* what);
float Longitude(const std::string& text, const char* what);
float Elevation(const std::string& text, const char* what);
CivilDate DateArgument(const std::string& text);
// A --today date whose alignment days (from 7 days before it to 379 days after) all have
// four-digit years, as the library and the tool's output can hold them; a date value.
double TodayDateArgument(const std::string& text);
// Refuses an argument that starts like an option but names none (such as "-inf"), before the
// parser takes it for an unknown option and says that a value is missing.
void RefuseStrayDashes(const std::vector<std::string>& args);
ClockTime TimeArgument(const std::string& text);

// A JSON value for a float32: the stored value widened to double.
inline double Stored(float value) { return static_cast<double>(value); }

}  // namespace tovenka::cli
