#include "cli/cli_arguments.h"

#include <cmath>

namespace tovenka::cli {
namespace {

float Checked(double value, double low, double high, const char* what) {
    if (!std::isfinite(value) || value < low || value > high) {
        throw BadInput(std::string(what) + " must be a number from " + std::to_string(static_cast<int>(low)) +
                       " to " + std::to_string(static_cast<int>(high)));
    }
    return static_cast<float>(value);
}

}  // namespace

float Latitude(double value, const char* what) { return Checked(value, -90, 90, what); }
float Longitude(double value, const char* what) { return Checked(value, -180, 180, what); }
// From the deepest sea floor to well above any mountain.
float Elevation(double value, const char* what) { return Checked(value, -11000, 100000, what); }

CivilDate DateArgument(const std::string& text) {
    const auto date = ParseShortDate(text);
    if (!date) throw BadInput("not a date (YYYY/MM/DD): " + text);
    return *date;
}

ClockTime TimeArgument(const std::string& text) {
    const auto time = ParseLongTime(text);
    if (!time) throw BadInput("not a time (H:MM:SS): " + text);
    return *time;
}

}  // namespace tovenka::cli
