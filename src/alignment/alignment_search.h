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

// The reference: every minute of every day, in scan order, as the program has always done it.
AlignmentResults SearchAlignmentDatesMinuteScan(const AlignmentSearchInput& input, double today,
                                                const std::array<double, 2>& previousPending = {
                                                    noAlignmentDate, noAlignmentDate});

}  // namespace tovenka
