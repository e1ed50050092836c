#include "alignment/fast_day_crossing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "base/angles.h"
#include "base/constants.h"
#include "base/vector_state.h"
#include "astro/sun_position.h"

namespace tovenka::alignment_detail {
namespace {

double SinDeg(double d) { return std::sin(d * degToRad); }
double CosDeg(double d) { return std::cos(d * degToRad); }

// The refraction the sun model adds above the horizon (degrees, at a true altitude in degrees).
double Refraction(double altitude) { return 0.0167 / std::tan((altitude + 8.6 / (altitude + 4.4)) * degToRad); }

// Just above the horizon the refraction is 0.4894 degrees; at and below it the fixed 0.5856.
// Summit altitudes between these two can be met on both sides of the jump.
constexpr float lowestApparentAboveHorizon = 0.489f;

// Half a day at most between the first minute and the crossing; beyond that the sun has passed
// its lower culmination and the falling altitude is no longer guaranteed.
constexpr int halfDayMinutes = 720;
// Hour-angle margins (degrees) from the meridian and the lower culmination: there the altitude
// changes slowly, and the declination's drift (0.0003 degrees a minute) must not turn it round.
// At 0.5 degrees from the meridian the altitude still falls by 0.0027 degrees a minute.
constexpr double meridianMargin = 0.5;
constexpr double lowerCulminationLimit = 179.0;

// Model uncertainties. Declination: its drift from noon to a crossing up to a day away (the scan
// continues into the next day when a sample equals the target), 0.41 degrees, plus margin.
constexpr double declinationSpread = 0.55;
// Altitude: the true altitude matching the apparent target is known to about 0.01 degree (the
// parallax, float32); near the refraction jump both branches are included.
constexpr double altitudeSpread = 0.01;
// A day whose smallest possible miss is above this (degrees) cannot be below 5 at the scan's
// crossing: the interpolated crossing lies between two minutes of the sun's path (at most 0.3
// degree of azimuth apart).
constexpr double rejectMiss = 5.5;
// The declination's drift beyond the noons at the two ends of a scanned day, degrees: the scan
// runs an hour past the later noon (13:00 the next day) or starts an hour before the earlier one
// (11:00 the day before), 0.017 degrees at the sun's fastest, and between two noons a turning
// declination passes the ends by 0.001 at most.
constexpr double declinationBeyondNoons = 0.03;
// Rounding of the float32 altitudes and of the true altitude found for the summit's, degrees.
constexpr double altitudeRounding = 0.001;
// Latitudes (degrees) at which the rejection model's monotonicity in declination and altitude
// holds (sin 25 > sin 23.44).
constexpr double modelLatitudeLow = 25.0, modelLatitudeHigh = 65.0;

// Samples of one day, indexed by the scan step k (minute = first + step * k), computed on demand.
class DayProbe {
public:
    DayProbe(const CivilDate& date, const AlignmentSearchInput& input, const ScanDirection& scan)
        : date_(date), input_(input), scan_(scan) {
        cache_.reserve(32);
    }

    const SunSample& At(int k) {
        for (const auto& [key, sample] : cache_) {
            if (key == k) return sample;
        }
        cache_.emplace_back(k, SampleSun(date_, scan_.firstMinute + scan_.step * k, input_.viewpoint.latitude,
                                         input_.viewpoint.longitude));
        return cache_.back().second;
    }
    int Minute(int k) const { return scan_.firstMinute + scan_.step * k; }

    // The first k in [lo, hi] at which `test` holds, for a test that holds from some k on and is
    // known not to hold at lo - 1. Gallops from `guess`, then bisects.
    template <class Test>
    std::optional<int> FirstTrue(Test test, int lo, int hi, int guess) {
        if (lo > hi) return std::nullopt;
        int k = std::clamp(guess, lo, hi);
        int falseAt = lo - 1, trueAt;
        if (test(At(k))) {
            trueAt = k;
            for (int step = 1;; step *= 2) {
                const int t = trueAt - step;
                if (t <= falseAt) break;
                if (!test(At(t))) {
                    falseAt = t;
                    break;
                }
                trueAt = t;
            }
        } else {
            falseAt = k;
            for (int step = 1;; step *= 2) {
                if (falseAt == hi) return std::nullopt;
                const int t = std::min(falseAt + step, hi);
                if (test(At(t))) {
                    trueAt = t;
                    break;
                }
                falseAt = t;
            }
        }
        while (trueAt - falseAt > 1) {
            const int mid = falseAt + (trueAt - falseAt) / 2;
            if (test(At(mid))) {
                trueAt = mid;
            } else {
                falseAt = mid;
            }
        }
        return trueAt;
    }

private:
    CivilDate date_;
    const AlignmentSearchInput& input_;
    ScanDirection scan_;
    std::vector<std::pair<int, SunSample>> cache_;
};

// The true altitude whose apparent altitude is `apparent`, above the horizon.
double TrueAltitudeAboveHorizon(double apparent) {
    double altitude = apparent - Refraction(std::max(apparent, 0.0));
    for (int i = 0; i < 8; ++i) altitude = apparent - Refraction(std::max(altitude, 1e-6));
    return altitude;
}

// The day whose sun stands below the summit's altitude at the first minute: the crossing after
// the next meridian passage within the scan, if any. `guess`: a step just past that passage.
DayMiss NextCulminationMiss(const AlignmentSearchInput& input, const ScanDirection& scan, double date,
                            DayProbe& probe, int guess) {
    // The sun stands below the summit's altitude at the first minute (and above the horizon
    // refraction's level), moving away from the meridian: it falls to its lower culmination,
    // below the horizon, and rises to the next meridian passage in the scan's second half, where
    // a crossing can only come after the sun has stood above the summit. Until a little before
    // that passage the true altitude changes one way at a time, and a downward step across the
    // target's level would need a sample above it: the apparent altitude rises with the true one
    // except at the horizon, where it stays below the target. Around the passage, where the
    // declination's drift may turn the altitude, the samples are compared one by one as the scan
    // compares them; after it the altitude falls steadily again.
    const float target = input.summitAltitude;
    const double side = scan.step;  // the hour angle grows with the scan's step
    const DayMiss noMinimum{std::numeric_limits<float>::infinity(), date, 0.0};
    const auto minuteScan = [&] { return MissOfCrossing(ScanDayByMinutes(DecodeDate(date), input), date, input); };
    const int middle = halfDayMinutes, last = scanLimitMinutes - 1;
    // The crossing's two samples lie between the meridian passage (less a minute and a half) and
    // the scan's last minute. The sun's azimuth moves one way all along (its declination stays
    // below the latitude), so the crossing lies on the meridian's side of the last minute's
    // azimuth: a summit beyond that by more than rejectMiss is missed by more than 5 degrees.
    const SunSample end = probe.At(last);
    if (end.hourAngle * side >= meridianMargin && (input.summitAzimuth - end.azimuth) * side > rejectMiss) {
        return noMinimum;
    }
    // The hour angle (times side) climbs from about -180 at the middle of the scan to the
    // meridian and past it.
    const auto near = probe.FirstTrue([side](const SunSample& s) { return s.hourAngle * side > -meridianMargin; },
                                      middle, last, guess - 8);
    const auto past = probe.FirstTrue([side](const SunSample& s) { return s.hourAngle * side >= meridianMargin; },
                                      middle, last, guess);
    if (!near || !past || *near <= middle || !(probe.At(middle).hourAngle * side < -90)) return minuteScan();
    const auto crossingAt = [&](int k) {
        const SunSample current = probe.At(k), previous = probe.At(k - 1);
        DayCrossing crossing;
        crossing.found = true;
        crossing.minute = probe.Minute(k);
        crossing.previous = previous;
        crossing.current = current;
        return MissOfCrossing(crossing, date, input);
    };
    for (int k = *near; k <= *past; ++k) {
        if (probe.At(k).apparentAltitude < target && probe.At(k - 1).apparentAltitude > target) return crossingAt(k);
    }
    const SunSample atPast = probe.At(*past);
    if (atPast.apparentAltitude < target) return noMinimum;  // falls on below it to the scan's end
    if (!(atPast.apparentAltitude > target)) return minuteScan();
    const auto stop =
        probe.FirstTrue([target](const SunSample& s) { return s.apparentAltitude < target; }, *past + 1, last, *past + 1);
    if (!stop) return noMinimum;  // still above it at the scan's last minute
    if (!(probe.At(*stop - 1).apparentAltitude > target)) return minuteScan();
    return crossingAt(*stop);
}

}  // namespace

FastDayModel::FastDayModel(const AlignmentSearchInput& input, const NoonSunTable* noonTable)
    : input_(input), scan_(ScanDirectionFor(input.summitAzimuth)), noonTable_(noonTable) {
    const float target = input.summitAltitude;
    // The true altitudes (before refraction, plus the parallax of about 0.0024 degrees) at which
    // the apparent altitude meets the target: above the horizon, at or below it, or both.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    if (target >= lowestApparentAboveHorizon) {
        const double above = TrueAltitudeAboveHorizon(target);
        low = std::min(low, above);
        high = std::max(high, above);
    }
    if (target <= horizonRefraction) {
        const double below = static_cast<double>(target) - horizonRefraction;
        low = std::min(low, below);
        high = std::max(high, below);
    }
    // Below `low` the apparent altitude stays below the target: under the horizon it is the
    // altitude plus the fixed horizon refraction, above it the altitude plus a refraction that
    // falls more slowly than the altitude rises.
    lowestAltitudeAbove_ = std::isfinite(low) ? low - altitudeRounding : -std::numeric_limits<double>::infinity();
    modelAltitudeLow_ = low + 0.0024 - altitudeSpread;
    modelAltitudeHigh_ = high + 0.0024 + altitudeSpread;
    const double latitude = input.viewpoint.latitude;
    modelUsable_ = std::isfinite(low) && latitude >= modelLatitudeLow && latitude <= modelLatitudeHigh;
    if (!modelUsable_) return;

    // At true altitude h and declination d the sun stands at the azimuth from north whose cosine
    // is x = (sin d - sin(latitude) sin h) / (cos(latitude) cos h), on the morning side for a
    // sunrise and the evening side for a sunset. x falls as the azimuth from north grows, so the
    // day's azimuths within the model's uncertainty (declination d +/- declinationSpread,
    // altitude modelAltitudeLow_..High_) come from the x of the four corners, and "the whole
    // range misses the summit by more than rejectMiss" reads as the corners' x all above
    // cos(F - rejectMiss) or all below cos(F + rejectMiss), F the summit's azimuth from north on
    // the scan's side. No inverse cosine per day.
    sinLatitude_ = SinDeg(latitude);
    cosLatitude_ = CosDeg(latitude);
    cosLongitude_ = CosDeg(input.viewpoint.longitude);
    sinLongitude_ = SinDeg(input.viewpoint.longitude);
    xScaleLow_ = 1 / (cosLatitude_ * CosDeg(modelAltitudeLow_));
    xOffsetLow_ = sinLatitude_ * SinDeg(modelAltitudeLow_) * xScaleLow_;
    xScaleHigh_ = 1 / (cosLatitude_ * CosDeg(modelAltitudeHigh_));
    xOffsetHigh_ = sinLatitude_ * SinDeg(modelAltitudeHigh_) * xScaleHigh_;
    const double fromNorth = scan_.step > 0 ? 360.0 - input.summitAzimuth : static_cast<double>(input.summitAzimuth);
    if (fromNorth + rejectMiss <= 180) rejectBelowX_ = CosDeg(fromNorth + rejectMiss);
    if (fromNorth - rejectMiss >= 0) rejectAboveX_ = CosDeg(fromNorth - rejectMiss);
    // The first-minute check: sin(altitude) against the sine of the limit (both rise together).
    if (modelAltitudeHigh_ + 1.0 < 90) sinFirstAltitudeLimit_ = SinDeg(modelAltitudeHigh_ + 1.0);
    sinCrossingAltitude_ = SinDeg(0.5 * (modelAltitudeLow_ + modelAltitudeHigh_));
}

bool FastDayModel::NeverAbove(double date, const NoonSun& noon) const {
    // The true altitude (parallax only lowers it) never exceeds 90 - |latitude - declination|.
    const double latitude = input_.viewpoint.latitude;
    const auto highestAltitude = [latitude](double declinationLow, double declinationHigh) {
        if (latitude >= declinationLow && latitude <= declinationHigh) return 90.0;
        return 90.0 - std::min(std::fabs(latitude - declinationLow), std::fabs(latitude - declinationHigh));
    };
    if (!(highestAltitude(noon.declination - declinationSpread, noon.declination + declinationSpread) <
          lowestAltitudeAbove_ + 1.0)) {
        return false;  // too close to tell from one noon
    }
    // The scan runs from 13:01 into the next day, or from 10:59 back into the day before.
    const double neighbour = date + scan_.step;
    const NoonSun* tabled = noonTable_ ? noonTable_->Find(neighbour) : nullptr;
    const double other = tabled ? tabled->declination : ComputeNoonSun(neighbour).declination;
    return highestAltitude(std::min(noon.declination, other) - declinationBeyondNoons,
                           std::max(noon.declination, other) + declinationBeyondNoons) < lowestAltitudeAbove_;
}

DayMiss FastDayModel::DayMissOf(double date) const {
    const float longitude = input_.viewpoint.longitude;
    const float target = input_.summitAltitude;
    const bool sunset = scan_.step > 0;
    const DayMiss noMinimum{std::numeric_limits<float>::infinity(), date, 0.0};

    // The day from the model: declination and hour angle at noon (modelUsable_ implies a
    // finite lowestAltitudeAbove_).
    int guess = 240;  // four hours from the first minute, when the model has nothing better
    int nextCulminationGuess = 1380;
    if (std::isfinite(lowestAltitudeAbove_)) {
        const NoonSun* tabled = noonTable_ ? noonTable_->Find(date) : nullptr;
        const NoonSun noon = tabled ? *tabled : ComputeNoonSun(date);
        if (NeverAbove(date, noon)) return noMinimum;
        if (modelUsable_) {
            // The sun must stand well above the target at the first minute for the crossing to be
            // this afternoon's (or this morning's) and not a later one. The first minute's hour
            // angle is the noon one plus the longitude, turned by the clock.
            const double cosFirst = sunset ? noon.cosFirstSunset : noon.cosFirstSunrise;
            const double sinFirst = sunset ? noon.sinFirstSunset : noon.sinFirstSunrise;
            const double cosFirstHourAngle = cosFirst * cosLongitude_ - sinFirst * sinLongitude_;
            const double sinFirstAltitude =
                sinLatitude_ * noon.sinDeclination + cosLatitude_ * noon.cosDeclination * cosFirstHourAngle;
            if (sinFirstAltitude > sinFirstAltitudeLimit_) {
                const double corners[4] = {noon.sinDeclinationLow * xScaleLow_ - xOffsetLow_,
                                           noon.sinDeclinationHigh * xScaleLow_ - xOffsetLow_,
                                           noon.sinDeclinationLow * xScaleHigh_ - xOffsetHigh_,
                                           noon.sinDeclinationHigh * xScaleHigh_ - xOffsetHigh_};
                // Every corner must be an altitude the sun reaches that day.
                bool reached = true;
                double xLow = corners[0], xHigh = corners[0];
                for (const double x : corners) {
                    reached = reached && std::fabs(x) < 0.9999;
                    xLow = std::min(xLow, x);
                    xHigh = std::max(xHigh, x);
                }
                if (reached && (xHigh < rejectBelowX_ || xLow > rejectAboveX_)) return noMinimum;
            }
            // The estimated crossing, for the exact search to start from.
            const double noonHourAngle = WrapDegreesHalfOpen(noon.hourAngleAtLongitudeZero + longitude);
            // The meridian of the next (sunset) or previous (sunrise) day, four minutes past it.
            const double nextCulmination = 720 - 4 * noonHourAngle + scan_.step * 1440;
            nextCulminationGuess = static_cast<int>((nextCulmination - scan_.firstMinute) * scan_.step) + 4;
            const double x =
                (sinCrossingAltitude_ - sinLatitude_ * noon.sinDeclination) / (cosLatitude_ * noon.cosDeclination);
            if (std::fabs(x) < 1) {
                const double crossingHourAngle = (sunset ? 1 : -1) * std::acos(x) / degToRad;
                const double turn = WrapDegreesHalfOpen(crossingHourAngle - noonHourAngle);
                const double minute = 720 + turn * 4;
                const double k = (minute - scan_.firstMinute) * scan_.step;
                if (k > 0 && k < halfDayMinutes) guess = static_cast<int>(std::ceil(k));
            }
        }
    }

    // The exact stopping minute.
    const CivilDate civil = DecodeDate(date);
    const auto minuteScan = [&] { return MissOfCrossing(ScanDayByMinutes(civil, input_), date, input_); };
    DayProbe probe(civil, input_, scan_);
    const SunSample first = probe.At(0);
    const double firstHourAngle = first.hourAngle;
    // From the first minute on, the sun must move away from the meridian (downward).
    const bool awayFromMeridian = sunset ? firstHourAngle >= meridianMargin : firstHourAngle <= -meridianMargin;
    if (!awayFromMeridian) return minuteScan();
    if (first.apparentAltitude < target && target > horizonRefraction && modelUsable_) {
        return NextCulminationMiss(input_, scan_, date, probe, nextCulminationGuess);
    }
    if (!(first.apparentAltitude > target) || !(first.altitude > 0)) return minuteScan();

    const int last = halfDayMinutes - 1;
    const auto below = [target](const SunSample& s) { return s.apparentAltitude < target; };
    std::optional<int> stop;
    if (target > horizonRefraction || target < lowestApparentAboveHorizon) {
        // One branch of the refraction only: the apparent altitude falls steadily.
        stop = probe.FirstTrue(below, 1, last, guess);
    } else {
        const auto set = probe.FirstTrue([](const SunSample& s) { return s.altitude <= 0; }, 1, last, guess);
        if (!set) return minuteScan();
        if (probe.At(*set - 1).apparentAltitude < target) {
            stop = probe.FirstTrue(below, 1, *set - 1, guess);
        } else {
            stop = probe.FirstTrue(below, *set, last, *set);
        }
    }
    if (!stop) return minuteScan();

    const SunSample current = probe.At(*stop);
    const SunSample previous = probe.At(*stop - 1);
    // The scan stops only after a minute strictly above the target; a sample exactly on it makes
    // the scan run on, which only the scan itself reproduces.
    if (!(previous.apparentAltitude > target)) return minuteScan();
    const bool beforeLowerCulmination =
        sunset ? current.hourAngle > firstHourAngle && current.hourAngle <= lowerCulminationLimit
               : current.hourAngle < firstHourAngle && current.hourAngle >= -lowerCulminationLimit;
    if (!beforeLowerCulmination) return minuteScan();

    DayCrossing crossing;
    crossing.found = true;
    crossing.minute = probe.Minute(*stop);
    crossing.previous = previous;
    crossing.current = current;
    return MissOfCrossing(crossing, date, input_);
}

}  // namespace tovenka::alignment_detail

namespace tovenka {

NoonSun ComputeNoonSun(double date) {
    using namespace alignment_detail;
    const CivilDate civil = DecodeDate(date);
    // At longitude 0 the sidereal time lacks the viewpoint's longitude, and so does the hour angle.
    const SunPosition sun = ComputeSunPosition(CalcTime{civil.year, civil.month, civil.day, 12, 0, 0}, 0.0f, 0.0f);
    NoonSun noon;
    noon.declination = sun.declination;
    noon.sinDeclination = SinDeg(sun.declination);
    noon.sinDeclinationLow = SinDeg(sun.declination - declinationSpread);
    noon.sinDeclinationHigh = SinDeg(sun.declination + declinationSpread);
    noon.cosDeclination = CosDeg(sun.declination);
    noon.hourAngleAtLongitudeZero = sun.siderealTime - sun.rightAscension;
    const auto firstHourAngle = [&](float summitAzimuth) {
        return noon.hourAngleAtLongitudeZero + (ScanDirectionFor(summitAzimuth).firstMinute - 720) * 0.25;
    };
    noon.cosFirstSunset = CosDeg(firstHourAngle(270));
    noon.sinFirstSunset = SinDeg(firstHourAngle(270));
    noon.cosFirstSunrise = CosDeg(firstHourAngle(90));
    noon.sinFirstSunrise = SinDeg(firstHourAngle(90));
    return noon;
}

NoonSunTable::NoonSunTable(double today) : firstDay_(alignment_detail::SearchDay(alignment_detail::SearchStartDate(today), 0)) {
    ClearUpperVectorState();  // see vector_state.h
    days_.reserve(alignment_detail::searchDays);
    for (int i = 0; i < alignment_detail::searchDays; ++i) days_.push_back(ComputeNoonSun(firstDay_ + i));
}

const NoonSun* NoonSunTable::Find(double date) const {
    const double offset = date - firstDay_;
    if (!(offset >= 0 && offset < static_cast<double>(days_.size())) || offset != std::floor(offset)) return nullptr;
    return &days_[static_cast<std::size_t>(offset)];
}

}  // namespace tovenka
