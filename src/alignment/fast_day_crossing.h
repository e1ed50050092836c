#pragma once
// A day of the alignment search from a few sun positions instead of several hundred, with the
// same result as the minute scan.
//
// 1. One sun position at noon gives the day's declination and hour angle (a refresh computes it
//    once for all its viewpoints: NoonSunTable). From them a spherical model tells where the sun
//    passes the summit's altitude; when even the most favourable declination and altitude within
//    the model's error leave the miss clearly at 5 degrees or more, the day cannot take part in a
//    minimum and needs no exact value.
// 2. Otherwise the scan's stopping minute is found by galloping and bisection from the model's
//    estimate. Between the meridian and the next lower culmination the sun's true altitude falls
//    steadily, so the apparent altitudes the scan would see fall too, except for one upward jump
//    where the true altitude passes 0 and the refraction switches to its fixed horizon value.
//    The first minute below the summit's altitude is searched on each side of that jump, which
//    is exactly where the scan would stop.
// 0. Before all that, a day whose sun cannot climb to the summit's altitude at all (its highest
//    possible altitude over the scanned day, from the declinations at both ends, below it) has
//    no crossing: a viewpoint on the mountain sees the summit above the winter sun.
// 3. Anything outside these assumptions (a start near the meridian, a sample equal to the
//    target, no crossing within half a day) falls back to the minute scan for that day.
#include "alignment/day_crossing.h"

namespace tovenka::alignment_detail {

class FastDayModel {
public:
    // `noonTable`, when given, serves the noon positions of the days it holds.
    explicit FastDayModel(const AlignmentSearchInput& input, const NoonSunTable* noonTable = nullptr);
    DayMiss DayMissOf(double date) const;

private:
    // True when the sun cannot stand above the summit's altitude at any minute the scan of
    // `date` looks at (from noon.declination, the day's).
    bool NeverAbove(double date, const NoonSun& noon) const;

    AlignmentSearchInput input_;
    ScanDirection scan_;
    const NoonSunTable* noonTable_;
    double modelAltitudeLow_;   // degrees: the true altitudes that can show the summit's
    double modelAltitudeHigh_;  // apparent altitude, with the model's uncertainty
    bool modelUsable_;          // the rejection model is trusted at this latitude
    // The rejection in terms of x = cos(azimuth from north) (see DayMissOf), per viewpoint.
    double sinLatitude_ = 0, cosLatitude_ = 0, cosLongitude_ = 0, sinLongitude_ = 0;
    double xOffsetLow_ = 0, xScaleLow_ = 0;    // x = sin(d) * scale - offset at modelAltitudeLow_
    double xOffsetHigh_ = 0, xScaleHigh_ = 0;  // and at modelAltitudeHigh_
    double rejectBelowX_ = -2;  // x below this: the sun passes too far from the summit on one side
    double rejectAboveX_ = 2;   // x above this: too far on the other side
    double sinFirstAltitudeLimit_ = 2;  // the sun must stand higher than this at the first minute
    double sinCrossingAltitude_ = 0;    // the middle of the altitudes, for the first guess
    // Degrees: the sun's altitude before refraction (after parallax) must exceed this for its
    // apparent altitude to reach the summit's; -infinity when nothing is known.
    double lowestAltitudeAbove_;
};

}  // namespace tovenka::alignment_detail
