#pragma once
// One day of the alignment search: where the sun passes below the summit's elevation angle, and
// how far from the summit's azimuth that is. Shared by the minute scan and the fast search so
// that both see the same samples and the same arithmetic.
#include <array>
#include <cstdint>

#include "alignment/alignment_search.h"
#include "base/date_value.h"

namespace tovenka::alignment_detail {

// First minute evaluated and the direction of the scan: 13:01 onward for sunsets, 10:59
// backward for sunrises.
struct ScanDirection {
    int firstMinute;  // minutes since midnight
    int step;         // +1 or -1
};
ScanDirection ScanDirectionFor(float summitAzimuth);

// A day's scan gives up after this many minutes (a full day): the sun then never passed below
// the summit's altitude after standing above it, and the day has no crossing.
inline constexpr int scanLimitMinutes = 1440;

// What the search keeps of one sun position (float32 as stored).
struct SunSample {
    float apparentAltitude = 0.0f;  // degrees
    float azimuth = 0.0f;           // degrees
    float altitude = 0.0f;          // degrees, before refraction
    double hourAngle = 0.0;         // degrees, -180..180, positive after the meridian
};

// The sun at a minute of a day (the minute may lie outside 0..1439: the clock runs on into the
// neighbouring days).
SunSample SampleSun(const CivilDate& date, int minute, float latitude, float longitude);

struct DayCrossing {
    bool found = false;
    int minute = 0;      // the minute the scan stopped at
    SunSample previous;  // the minute before it in scan order
    SunSample current;   // the stopping minute
};

// The plain scan: minute after minute until the first minute below the summit's altitude that
// follows a minute above it.
DayCrossing ScanDayByMinutes(const CivilDate& date, const AlignmentSearchInput& input);

// A day of the search as the minimum detection sees it.
struct DayMiss {
    float miss = 0.0f;  // degrees; +infinity when the day has no crossing
    double date = 0.0;
    double time = 0.0;  // fraction of a day, whole minutes
};

// The miss of a crossing: the two samples joined by a line in the (azimuth, apparent altitude)
// plane, the line's azimuth at the summit's altitude against the summit's azimuth.
DayMiss MissOfCrossing(const DayCrossing& crossing, double date, const AlignmentSearchInput& input);

// The three-day history and the result slots.
class MinimaCollector {
public:
    MinimaCollector(double searchStartDate, const std::array<double, 2>& previousPending);
    void Add(const DayMiss& day);
    AlignmentResults Finish();

private:
    std::array<DayMiss, 3> history_;  // oldest first
    AlignmentResults results_;
};

// The 379 days of the window, from today - 7 to today + 371, as date values.
inline constexpr int searchDays = 379;
double SearchStartDate(double today);
double SearchDay(double searchStartDate, int i);

}  // namespace tovenka::alignment_detail
