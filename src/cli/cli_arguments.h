#pragma once
// Argument checks shared by the subcommands, and what they register with CLI11.
#include <CLI/CLI.hpp>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/choices.h"
#include "base/date_value.h"
#include "base/number_reader.h"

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
void AddTerrainCommands(CLI::App& app, Action& action);
void AddWhereCommand(CLI::App& app, Action& action);

// Positions and heights as the program stores them (float32), checked for range: latitude -90
// to 90, longitude -180 to 180, elevation -500 to 9000 m; a value the float32 would read as 0
// is refused.
float Latitude(double value, const char* what = "latitude");
float Longitude(double value, const char* what = "longitude");
float Elevation(double value, const char* what = "elevation");
// Every number typed on the command line goes through the strict reader (base/number_reader.h):
// an empty text, blanks around it, hexadecimal, "inf", "nan" and a value that underflows or
// overflows are refused, never read as 0.
double NumberArgument(const std::string& text, NumberRange range, const char* what);
double DecimalArgument(const std::string& text, const char* what);  // any double
// The strict reader as a check on an option or positional that CLI11 converts itself.
CLI::Validator NumberCheck(NumberRange range, bool whole = false);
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

// The names of a choice as an option lists them, `first` (its default) first, then the others in
// the table's order, then `extra` names that are not the choice's.
template <class Choice>
std::vector<std::string> ChoiceNames(Choice first, std::vector<std::string> extra = {}) {
    std::vector<std::string> names{std::string(NameOf(first))};
    for (const auto& entry : NamesOf<Choice>()) {
        if (entry.value != first) names.emplace_back(entry.name);
    }
    names.insert(names.end(), extra.begin(), extra.end());
    return names;
}

// An option that takes a choice by its name and sets `choice`; `choice` holds the default.
template <class Choice>
CLI::Option* AddChoiceOption(CLI::App& cmd, const std::string& name, Choice& choice, const std::string& description) {
    return cmd
        .add_option_function<std::string>(
            name, [&choice](const std::string& text) { choice = *ChoiceFromName<Choice>(text); }, description)
        ->check(CLI::IsMember(ChoiceNames(choice)));
}

// A JSON value for a float32: the stored value widened to double.
inline double Stored(float value) { return static_cast<double>(value); }

}  // namespace tovenka::cli
