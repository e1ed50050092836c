#include "cli/cli_arguments.h"

#include <cmath>
#include <optional>

#include "alignment/day_crossing.h"
#include "base/decimal_text.h"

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

double DecimalArgument(const std::string& text, const char* what) {
    const std::optional<double> value = ParseDecimal<double>(text);
    if (!value) throw BadInput(std::string(what) + " is not a decimal number: \"" + text + "\"");
    return *value;
}

float Latitude(const std::string& text, const char* what) { return Latitude(DecimalArgument(text, what), what); }
float Longitude(const std::string& text, const char* what) { return Longitude(DecimalArgument(text, what), what); }
float Elevation(const std::string& text, const char* what) { return Elevation(DecimalArgument(text, what), what); }

double TodayDateArgument(const std::string& text) {
    const CivilDate date = DateArgument(text);
    const double today = EncodeDate(date.year, date.month, date.day);
    // The days found are written as yyyy/MM/dd, which has room for four digits of year; the
    // search's window, and the day after its last for an event's end, must fit.
    const double earliest = EncodeDate(1, 1, 1) + (today - alignment_detail::SearchStartDate(today));
    const double latest = EncodeDate(9999, 12, 31) - (alignment_detail::SearchStartDate(today) + alignment_detail::searchDays - today);
    if (today < earliest || today > latest) {
        throw BadInput("--today must lie from " + FormatShortDate(earliest) + " to " + FormatShortDate(latest) +
                       ", so that every day found has a four-digit year: " + text);
    }
    return today;
}

void RefuseStrayDashes(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg.size() < 2 || arg[0] != '-' || arg[1] == '-' || arg == "-h") continue;
        if ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.') continue;  // a negative number
        throw BadInput("neither a number nor an option: \"" + arg + "\"");
    }
}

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
