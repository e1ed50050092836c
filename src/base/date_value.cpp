/*
 * Converts between civil dates, the program's double date values and their short date and long
 * time texts. Encoding and decoding pass through a day count from 1970-01-01, which is then
 * shifted by the date value's epoch. Parsing splits the text on its separator, reads each part
 * with a limit on its digits, and then checks the result against the calendar.
 */
#include "base/date_value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace tovenka {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day becomes the last day of the year.
    y -= m <= 2;
    // Floor division into 400-year eras of 146097 days, which also holds for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, with months indexed 0 for March through 11 for February;
    // (153*mp+2)/5 gives 0, 31, 61, ..., the days before each month.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01, which makes 1970-01-01 day 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Year of the era from the day of the era, with corrections for the leap days of the 4-, 100-
    // and 400-year cycles.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Turns the March-based year back into a civil year: January and February move to the
    // following year.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// 1899-12-30, day 0 of the date value, counted from 1970-01-01.
constexpr std::int64_t dateValueEpoch = -25569;

// The first-character check refuses a sign, which from_chars would take as '-'. The end check
// refuses any trailing characters.
std::optional<int> ParseInt(std::string_view text, size_t minDigits, size_t maxDigits) {
    if (text.size() < minDigits || text.size() > maxDigits || text[0] < '0' || text[0] > '9') return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Empty parts are kept, so "2013//3" gives three parts with an empty middle one, which ParseInt
// then refuses.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
    // Year 0 is refused here, although ParseShortDate's four digits would accept "0000".
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

double EncodeDate(int year, int month, int day) {
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                               dateValueEpoch);
}

CivilDate DecodeDate(double dateValue) {
    // trunc, so a negative value with a time, such as -0.5, decodes to day 0 (1899-12-30) and not
    // to the day before.
    return CivilFromDays(static_cast<std::int64_t>(std::trunc(dateValue)) + dateValueEpoch);
}

double EncodeTime(int hour, int minute, int second) {
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

std::string FormatShortDate(const CivilDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", date.year, date.month, date.day);
    return text;
}

std::string FormatShortDate(double dateValue) { return FormatShortDate(DecodeDate(dateValue)); }

std::string FormatLongTime(double dateValue) {
    // fabs counts a negative value's time from zero. The modulo turns a rounding up to 86400000 ms
    // into 0:00:00: a fraction of 0.9999999999 shows 0:00:00.
    const double fraction = std::fabs(dateValue - std::trunc(dateValue));
    const auto ms = static_cast<std::int64_t>(std::llround(fraction * 86400000.0)) % 86400000;
    const auto seconds = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

std::optional<CivilDate> ParseShortDate(std::string_view text) {
    const auto parts = Split(text, '/');
    if (parts.size() != 3) return std::nullopt;
    const auto y = ParseInt(parts[0], 4, 4);
    const auto m = ParseInt(parts[1], 1, 2);
    const auto d = ParseInt(parts[2], 1, 2);
    if (!y || !m || !d || !IsValidDate(*y, *m, *d)) return std::nullopt;
    return CivilDate{*y, *m, *d};
}

std::optional<ClockTime> ParseLongTime(std::string_view text) {
    const auto parts = Split(text, ':');
    // Two parts are read as hour and minute, with 0 seconds: "6:47" gives 6:47:00.
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    const auto h = ParseInt(parts[0], 1, 2);
    const auto m = ParseInt(parts[1], 2, 2);
    const auto s = parts.size() == 3 ? ParseInt(parts[2], 2, 2) : std::optional<int>(0);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    return ClockTime{*h, *m, *s};
}

}  // namespace tovenka
