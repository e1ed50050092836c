#pragma once
// The year's alignment days of every library entry as an iCalendar file (RFC 5545), one event
// at the minute the sun meets the summit, in Japan Standard Time; with the moon's days as well
// when asked (at the second).
#include <functional>
#include <string>
#include <vector>

#include "library/library_orders.h"
#include "library/library_refresh.h"
#include "library/viewpoint_library.h"

namespace tovenka {

// A day on which the moon rises or sets on the summit (パール富士).
struct MoonCalendarDay {
    double date = 0.0;         // date value, midnight
    double time = 0.0;         // Japan Standard Time of the meeting, fraction of a day
    bool setting = false;      // the moon sets (月の入り) or rises (月の出)
    double illuminated = 0.0;  // lit fraction of the disc, 0 to 1
};

// The moon's days of one viewpoint from `today`, in ascending order.
using EntryMoonSearch = std::function<std::vector<MoonCalendarDay>(const GeoPoint& viewpoint, double today)>;

struct CalendarEntry {
    int entry = 0;  // 1-based
    std::string name, description;
    GeoPoint viewpoint;                     // as the search reads it (float32)
    double geoLatitude = 0, geoLongitude = 0;  // the stored texts' values, for the event's place
    std::vector<AlignmentDay> days;
    std::vector<MoonCalendarDay> moonDays;
};

struct CalendarEntries {
    std::vector<CalendarEntry> entries;  // in file order, with at least one day (sun or moon) each
    std::vector<EntryProblem> problems;  // positions that are not numbers
    bool cancelled = false;              // the progress asked to stop: entries is empty
};

// Told (searches done, searches in all) on the calling thread as the searches go; returning
// false cancels: the searches not yet begun are skipped and nothing is collected. For a
// window's worker with a progress bar and a cancel button.
using CalendarProgress = std::function<bool(int done, int total)>;

// Searches every entry with a usable position (latitude and longitude above 0, elevation not
// negative) from `today`, as the date refresh does; the searches run on all cores.
CalendarEntries CollectCalendarEntries(const ViewpointLibrary& library, double today,
                                       const EntryAlignmentSearch& search, unsigned threads = 0);
// The same with the sun's days from `sunSearch` and the moon's from `moonSearch`; either may be
// empty, and then none of its days are searched.
CalendarEntries CollectCalendarEntries(const ViewpointLibrary& library, double today,
                                       const EntryAlignmentSearch& sunSearch, const EntryMoonSearch& moonSearch,
                                       unsigned threads = 0, const CalendarProgress& progress = {});

// Whose days the calendar holds; it names itself after them.
enum class CalendarBodies { sun, moon, both };

// The calendar text, lines ending in CR LF and folded at 75 octets. `today` stamps the events.
// The sun's times are whole minutes, or whole seconds with `toTheSecond` (the precise model's);
// the moon's are always whole seconds.
std::string AlignmentCalendar(const std::vector<CalendarEntry>& entries, double today, bool toTheSecond = false,
                              CalendarBodies bodies = CalendarBodies::sun);

}  // namespace tovenka
