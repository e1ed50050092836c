#include "alignment/day_crossing.h"

#include <cmath>
#include <limits>

#include "base/angles.h"
#include "astro/sun_position.h"

namespace tovenka::alignment_detail {

ScanDirection ScanDirectionFor(float summitAzimuth) {
    if (summitAzimuth > 180) return {781, +1};  // the summit in the west: sunsets, from 13:01 on
    return {659, -1};                            // in the east: sunrises, from 10:59 back
}

SunSample SampleSun(const CivilDate& date, int minute, float latitude, float longitude) {
    const int hour = minute / 60;  // cut toward zero, so -1 is hour 0, minute -1
    const CalcTime t{date.year, date.month, date.day, hour, minute - 60 * hour, 0};
    const SunPosition sun = ComputeSunPosition(t, latitude, longitude);
    const double hourAngle = WrapDegreesHalfOpen(sun.siderealTime - sun.rightAscension);
    return {sun.apparentAltitude, sun.azimuth, sun.altitude, hourAngle};
}

DayCrossing ScanDayByMinutes(const CivilDate& date, const AlignmentSearchInput& input) {
    const ScanDirection scan = ScanDirectionFor(input.summitAzimuth);
    const float target = input.summitAltitude;
    DayCrossing crossing;
    SunSample previous;
    previous.apparentAltitude = 0.0f;  // before the first minute the altitude counts as 0
    for (int k = 0; k < scanLimitMinutes; ++k) {
        const int minute = scan.firstMinute + scan.step * k;
        const SunSample current = SampleSun(date, minute, input.viewpoint.latitude, input.viewpoint.longitude);
        if (current.apparentAltitude < target && previous.apparentAltitude > target) {
            // Stopping at the very first minute needs the sun below a negative summit altitude at
            // 13:01 or 10:59 (never between the polar circles); there is no real previous
            // minute to interpolate from, so the day counts as without a crossing.
            if (k == 0) return crossing;
            crossing.found = true;
            crossing.minute = minute;
            crossing.previous = previous;
            crossing.current = current;
            return crossing;
        }
        previous = current;
    }
    return crossing;
}

DayMiss MissOfCrossing(const DayCrossing& crossing, double date, const AlignmentSearchInput& input) {
    DayMiss day{std::numeric_limits<float>::infinity(), date, 0.0};
    if (!crossing.found) return day;
    const int hour = crossing.minute / 60;
    day.time = EncodeTime(hour, crossing.minute - 60 * hour, 0);
    const double altCur = crossing.current.apparentAltitude, altPrev = crossing.previous.apparentAltitude;
    const double azCur = crossing.current.azimuth, azPrev = crossing.previous.azimuth;
    const double slope = (altCur - altPrev) / (azCur - azPrev);
    const double intercept = altCur - slope * azCur;
    const double crossingAzimuth = (input.summitAltitude - intercept) / slope;
    // Two samples at the same azimuth give no line; such a day cannot be a minimum.
    if (std::isfinite(crossingAzimuth)) day.miss = static_cast<float>(std::fabs(input.summitAzimuth - crossingAzimuth));
    return day;
}

MinimaCollector::MinimaCollector(double searchStartDate, const std::array<double, 2>& previousPending) {
    // Three misses of 5 keep the first two days of the window from being taken.
    history_.fill(DayMiss{alignmentMissLimit, 0.0, 0.0});
    results_.alignmentDates.fill(noAlignmentDate);
    results_.alignmentTimes.fill(0.0);
    results_.pendingEntryDates = previousPending;
    results_.searchStartDate = searchStartDate;
}

void MinimaCollector::Add(const DayMiss& day) {
    history_[0] = history_[1];
    history_[1] = history_[2];
    history_[2] = day;
    const DayMiss& middle = history_[1];
    const bool allBelow = history_[0].miss < alignmentMissLimit && middle.miss < alignmentMissLimit &&
                          history_[2].miss < alignmentMissLimit;
    if (!allBelow || !(middle.miss < history_[0].miss) || !(middle.miss < history_[2].miss)) return;
    if (middle.date < results_.searchStartDate) return;
    if (results_.alignmentCount == alignmentSlots) {
        ++results_.ignoredMinima;  // the slots are full: later minima are not kept
        return;
    }
    results_.alignmentDates[results_.alignmentCount] = middle.date;
    results_.alignmentTimes[results_.alignmentCount] = middle.time;
    ++results_.alignmentCount;
}

AlignmentResults MinimaCollector::Finish() {
    results_.pendingEntryDates[0] = results_.alignmentDates[0];
    if (results_.alignmentCount >= 2) results_.pendingEntryDates[1] = results_.alignmentDates[1];
    return results_;
}

double SearchStartDate(double today) { return std::floor(today) - 7; }

double SearchDay(double searchStartDate, int i) { return searchStartDate - 10 + i; }

}  // namespace tovenka::alignment_detail
