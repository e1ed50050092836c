#pragma once
// Date values and their texts. A date value is a double day count: whole days since
// 1899-12-30, the fraction is the time of day (Japan Standard Time everywhere in the program).
#include <optional>
#include <string>
#include <string_view>

namespace tovenka {

struct CivilDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

bool IsValidDate(int year, int month, int day);

// Whole-day value of a civil date (proleptic Gregorian calendar).
double EncodeDate(int year, int month, int day);
// Date part of a date value (its whole days, cut toward zero as the platform does).
CivilDate DecodeDate(double dateValue);
// Fraction of a day for a clock time.
double EncodeTime(int hour, int minute, int second);

// "yyyy/MM/dd", the short date text: 2013/04/03.
std::string FormatShortDate(double dateValue);
std::string FormatShortDate(const CivilDate& date);
// "H:mm:ss", the long time text of the value's time of day: 6:47:12. The time is taken to the
// nearest millisecond and the fraction of the second is dropped (17:58:08.6 shows 17:58:08).
std::string FormatLongTime(double dateValue);

// Reads "yyyy/M/d" (month and day with one or two digits); nullopt unless it is a real date.
std::optional<CivilDate> ParseShortDate(std::string_view text);
// Reads "H:MM:SS" or "H:MM" (hour 0..23, minute and second 0..59).
std::optional<ClockTime> ParseLongTime(std::string_view text);

}  // namespace tovenka
