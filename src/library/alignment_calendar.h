#pragma once
// The year's alignment days of every library entry as an iCalendar file (RFC 5545), one event
// at the minute the sun meets the summit, in Japan Standard Time.
#include <string>
#include <vector>

#include "library/library_orders.h"
#include "library/library_refresh.h"
#include "library/viewpoint_library.h"

namespace tovenka {

struct CalendarEntry {
    int entry = 0;  // 1-based
    std::string name, description;
    GeoPoint viewpoint;                     // as the search reads it (float32)
    double geoLatitude = 0, geoLongitude = 0;  // the stored texts' values, for the event's place
    std::vector<AlignmentDay> days;
};

struct CalendarEntries {
    std::vector<CalendarEntry> entries;  // in file order, with at least one day each
    std::vector<EntryProblem> problems;  // positions that are not numbers
};

// Searches every entry with a usable position (latitude and longitude above 0, elevation not
// negative) from `today`, as the date refresh does; the searches run on all cores.
CalendarEntries CollectCalendarEntries(const ViewpointLibrary& library, double today,
                                       const EntryAlignmentSearch& search, unsigned threads = 0);

// The calendar text, lines ending in CR LF and folded at 75 octets. `today` stamps the events.
// Times are whole minutes, or whole seconds with `toTheSecond` (the precise model's).
std::string AlignmentCalendar(const std::vector<CalendarEntry>& entries, double today, bool toTheSecond = false);

}  // namespace tovenka
