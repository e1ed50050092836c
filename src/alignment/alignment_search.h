#pragma once
// The search for alignment days: the days of a 379-day window on which the sun, rising or
// setting, passes closest to the summit's direction (a strict local minimum of the azimuth miss
// below 5 degrees).
//
// Each day, the sun is followed minute by minute from 13:00 forward (summit in the west) or from
// 11:00 backward (summit in the east) until its apparent altitude passes below the summit's
// elevation angle; the azimuth at the crossing is interpolated between the two minutes around it
// and compared with the summit's azimuth.
#include <array>
#include <cstdint>
#include <vector>

#include "terrain/summit_geometry.h"

namespace tovenka {

// Slots of the result: the search keeps at most ten days and ignores any further minima.
inline constexpr int alignmentSlots = 10;

// 1999-12-12, the date that stands for "no date" in the result slots.
inline constexpr double noAlignmentDate = 36506.0;

// A day's azimuth miss must be below this (degrees) for the day to be reported.
inline constexpr float alignmentMissLimit = 5.0f;

struct AlignmentSearchInput {
    GeoPoint viewpoint;          // the observer; the sun model reads latitude and longitude
    float summitAzimuth = 0.0f;  // degrees; above 180 searches sunsets, otherwise sunrises
    float summitAltitude = 0.0f; // degrees: the elevation angle the sun has to pass (target height's)
};

struct AlignmentResults {
    std::int32_t alignmentCount = 0;  // 0..10
    // Slot n (1-based) is element n - 1. Days in date order (midnight values); unused slots hold
    // noAlignmentDate.
    std::array<double, alignmentSlots> alignmentDates{};
    // Japan Standard Time of each day's crossing as a fraction of a day, whole minutes; 0 in
    // unused slots.
    std::array<double, alignmentSlots> alignmentTimes{};
    // The first one or two days, for the library entry. Slot 1 is always the first day (or
    // noAlignmentDate); slot 2 keeps its previous content unless a second day was found.
    std::array<double, 2> pendingEntryDates{};
    double searchStartDate = 0.0;  // today - 7: the earliest date the search reports
    std::int32_t ignoredMinima = 0; // minima found after the tenth, not kept
    friend bool operator==(const AlignmentResults&, const AlignmentResults&) = default;
};

// The production search: the same days and minutes as the minute scan, from a handful of sun
// positions per day. `today` is a date value (its time of day is ignored); `previousPending`
// is the pendingEntryDates of the previous search, whose second slot is kept when only one day
// is found.
AlignmentResults SearchAlignmentDates(const AlignmentSearchInput& input, double today,
                                      const std::array<double, 2>& previousPending = {noAlignmentDate,
                                                                                      noAlignmentDate});

// The sun at noon (12:00 Japan Standard Time) of every day of a search window: what the search
// needs of each day before it looks at a viewpoint, the same for every viewpoint searched from the
// same "today". A refresh computes it once and shares it between all its searches (and threads).
struct NoonSun {
    double declination = 0;              // degrees
    double sinDeclination = 0;
    double sinDeclinationLow = 0;        // sin of the declination less and plus the drift the
    double sinDeclinationHigh = 0;       //   search allows for (see fast_day_crossing.cpp)
    double cosDeclination = 0;
    double hourAngleAtLongitudeZero = 0; // degrees; a viewpoint adds its longitude
    double cosFirstSunset = 0, sinFirstSunset = 0;    // of that hour angle at the sunset scan's
    double cosFirstSunrise = 0, sinFirstSunrise = 0;  //   and the sunrise scan's first minute
};
NoonSun ComputeNoonSun(double date);

class NoonSunTable {
public:
    explicit NoonSunTable(double today);     // the days of a search from `today`
    const NoonSun* Find(double date) const;  // nullptr for a day outside them

private:
    double firstDay_;
    std::vector<NoonSun> days_;
};

// SearchAlignmentDates with the noon positions taken from a table (the same results; days the
// table does not hold are computed as without one).
AlignmentResults SearchAlignmentDates(const AlignmentSearchInput& input, double today,
                                      const std::array<double, 2>& previousPending, const NoonSunTable& noonTable);

// The reference: every minute of every day, in scan order, as the program has always done it.
AlignmentResults SearchAlignmentDatesMinuteScan(const AlignmentSearchInput& input, double today,
                                                const std::array<double, 2>& previousPending = {
                                                    noAlignmentDate, noAlignmentDate});

}  // namespace tovenka
