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

DayMiss FastDayModel::DayMissOf(double date) const {
    const float longitude = input_.viewpoint.longitude;
    const float target = input_.summitAltitude;
    const bool sunset = scan_.step > 0;
    const DayMiss noMinimum{std::numeric_limits<float>::infinity(), date, 0.0};

    // The day from the model: declination and hour angle at noon.
    int guess = 240;  // four hours from the first minute, when the model has nothing better
    if (modelUsable_) {
        const NoonSun* tabled = noonTable_ ? noonTable_->Find(date) : nullptr;
        const NoonSun noon = tabled ? *tabled : ComputeNoonSun(date);

        // The sun must stand well above the target at the first minute for the crossing to be this
        // afternoon's (or this morning's) and not a later one. The first minute's hour angle is
        // the noon one plus the longitude, turned by the clock.
        const double cosFirst = sunset ? noon.cosFirstSunset : noon.cosFirstSunrise;
        const double sinFirst = sunset ? noon.sinFirstSunset : noon.sinFirstSunrise;
        const double cosFirstHourAngle = cosFirst * cosLongitude_ - sinFirst * sinLongitude_;
        const double sinFirstAltitude = sinLatitude_ * noon.sinDeclination + cosLatitude_ * noon.cosDeclination * cosFirstHourAngle;
        if (sinFirstAltitude > sinFirstAltitudeLimit_) {
            const double corners[4] = {
                noon.sinDeclinationLow * xScaleLow_ - xOffsetLow_, noon.sinDeclinationHigh * xScaleLow_ - xOffsetLow_,
                noon.sinDeclinationLow * xScaleHigh_ - xOffsetHigh_, noon.sinDeclinationHigh * xScaleHigh_ - xOffsetHigh_};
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
        const double x = (sinCrossingAltitude_ - sinLatitude_ * noon.sinDeclination) / (cosLatitude_ * noon.cosDeclination);
        if (std::fabs(x) < 1) {
            const double crossingHourAngle = (sunset ? 1 : -1) * std::acos(x) / degToRad;
            const double turn = WrapDegreesHalfOpen(crossingHourAngle - noonHourAngle);
            const double minute = 720 + turn * 4;
            const double k = (minute - scan_.firstMinute) * scan_.step;
            if (k > 0 && k < halfDayMinutes) guess = static_cast<int>(std::ceil(k));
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
    if (!(first.apparentAltitude > target) || !awayFromMeridian || !(first.altitude > 0)) return minuteScan();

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
