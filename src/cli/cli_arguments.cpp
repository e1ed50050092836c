/*
 * Turns command-line texts into checked values, throwing BadInput with a one-line message for
 * anything unusable. Numbers first pass the strict reader in NumberArgument. Positions and heights
 * then pass Checked, which narrows them to float32 and refuses a nonzero value that the narrowing
 * turns into 0. Dates and times use the short-date and long-time parsers, and TodayDateArgument
 * also bounds the date so that the whole search window lies between the years 1 and 9999.
 */
#include "cli/cli_arguments.h"

#include <cmath>
#include <limits>
#include <optional>

#include "alignment/day_crossing.h"
#include "base/number_reader.h"

namespace tovenka::cli {
namespace {

float Checked(double value, NumberRange range, const char* what) {
    // The range is tested on the double before narrowing, so the float32 never holds a value out
    // of range.
    if (!std::isfinite(value) || value < range.low || value > range.high) {
        throw BadInput(std::string(what) + " must be a number from " + RangeBoundText(range.low) + " to " +
                       RangeBoundText(range.high));
    }
    const float stored = static_cast<float>(value);
    // Example: a latitude of 1e-50 is in range but narrows to 0.0f, so it is refused rather than
    // stored as the equator.
    if (stored == 0.0f && value != 0.0) {
        throw BadInput(std::string(what) + " is too small to be told from 0: " + std::to_string(value));
    }
    return stored;
}

float CheckedText(const std::string& text, NumberRange range, const char* what) {
    // The reader has already checked the range; Checked repeats that check and adds the float32
    // zero test.
    return Checked(NumberArgument(text, range, what), range, what);
}

}  // namespace

float Latitude(double value, const char* what) { return Checked(value, latitudeRange, what); }
float Longitude(double value, const char* what) { return Checked(value, longitudeRange, what); }
float Elevation(double value, const char* what) { return Checked(value, elevationRange, what); }

double NumberArgument(const std::string& text, NumberRange range, const char* what) {
    const NumberReading reading = ReadNumber(text, range);
    if (!reading.ok()) throw BadInput(NumberFaultText(reading, what, text, range));
    return reading.value;
}

double DecimalArgument(const std::string& text, const char* what) {
    // The widest finite range, so only the reader's own rules (format, blanks, underflow,
    // overflow) can refuse the text.
    return NumberArgument(text, {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()}, what);
}

float Latitude(const std::string& text, const char* what) { return CheckedText(text, latitudeRange, what); }
float Longitude(const std::string& text, const char* what) { return CheckedText(text, longitudeRange, what); }
float Elevation(const std::string& text, const char* what) { return CheckedText(text, elevationRange, what); }

CLI::Validator NumberCheck(NumberRange range, bool whole) {
    return CLI::Validator(
        [range, whole](std::string& text) {
            // CLI11 takes a non-empty returned string as the error message and an empty one as a
            // pass.
            const NumberReading reading = whole ? ReadWholeNumber(text, range) : ReadNumber(text, range);
            return NumberFaultText(reading, "the value", text, range);
        },
        whole ? "INT" : "NUMBER");
}

double TodayDateArgument(const std::string& text) {
    const CivilDate date = DateArgument(text);
    const double today = EncodeDate(date.year, date.month, date.day);
    // The days found are written as yyyy/MM/dd, which has room for four digits of year; the
    // search's window, and the day after its last for an event's end, must fit.
    const double earliest = EncodeDate(1, 1, 1) + (today - alignment_detail::SearchStartDate(today));
    // Keeps the search start plus searchDays, which is today's start date moved on by the window's
    // length, no later than 9999/12/31.
    const double latest = EncodeDate(9999, 12, 31) - (alignment_detail::SearchStartDate(today) + alignment_detail::searchDays - today);
    if (today < earliest || today > latest) {
        throw BadInput("--today must lie from " + FormatShortDate(earliest) + " to " + FormatShortDate(latest) +
                       ", so that every day found has a four-digit year: " + text);
    }
    return today;
}

void RefuseStrayDashes(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        // Skipped are one-character arguments, anything not starting with a single dash, long
        // options and -h.
        if (arg.size() < 2 || arg[0] != '-' || arg[1] == '-' || arg == "-h") continue;
        // A dash followed by a digit or a dot, as in -35.6 or -.5, is left for the parser to read
        // as a value.
        if ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.') continue;  // a negative number
        // Every other single-dash argument, -inf and -x alike, is refused, so no short option
        // other than -h gets through.
        throw BadInput("neither a number nor an option: \"" + arg + "\"");
    }
}

CivilDate DateArgument(const std::string& text) {
    const auto date = ParseShortDate(text);
    // ParseShortDate gives no value for a text it cannot read.
    if (!date) throw BadInput("not a date (YYYY/MM/DD): " + text);
    return *date;
}

ClockTime TimeArgument(const std::string& text) {
    const auto time = ParseLongTime(text);
    if (!time) throw BadInput("not a time (H:MM:SS): " + text);
    return *time;
}

}  // namespace tovenka::cli
