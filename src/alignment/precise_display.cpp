/*
 * Turns the precise model's results into what the window shows. PreciseAim picks the target once
 * per viewpoint (the skyline, or the summit point when the skyline is refused) and keeps how far
 * the program's drawn geometry of that point lies from its precise direction, so every precise sky
 * direction is shifted by that much before projection. The day-list functions build a search input
 * from the aim and keep the best day of each run, and the text helpers print those days to the
 * second. ComputePreciseSunTrack solves the day's sunrise or sunset and crossing, then steps the
 * sun two minutes at a time from there across the view.
 */
#include "alignment/precise_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "alignment/day_crossing.h"
#include "astro/atmospheric_refraction.h"
#include "astro/precise_sun.h"
#include "astro/time_scales.h"
#include "base/constants.h"
#include "base/date_value.h"
#include "base/vector_state.h"
#include "terrain/summit_geometry.h"

namespace tovenka {
namespace {

// Days between the sun samples of a track: the search's step, within 0.02" of the full chain.
constexpr double trackSampleStep = 2.0;
// Two minutes between the track's positions, seconds.
constexpr double trackStep = 120.0;

// Relative azimuth wrapped into [-180, 180), degrees.
double Wrapped(double degrees) { return degrees - 360.0 * std::floor((degrees + 180.0) / 360.0); }

// The dip of the sea horizon seen from `height` metres, with terrestrial refraction: the apparent
// elevation angle of the horizon is minus sqrt(2 (1 - k) H / R) radians.
double SeaHorizonDip(double height) {
    // Zero, negative and NaN heights all give no dip, since the negated comparison is also true
    // for NaN.
    if (!(height > 0)) return 0.0;
    return std::sqrt(2.0 * (1.0 - defaultRefractionCoefficient) * height / refractionEarthRadius) / degToRad;
}

// Rounds to the whole second before turning it into a fraction of a day, so 20345.6 s prints as
// 20346 s.
std::string Clock(double seconds) { return FormatLongTime(std::round(seconds) / 86400.0); }

}  // namespace

PreciseAim::PreciseAim(const HeightGrid& grid, const GeoPoint& viewpoint)
    : viewpoint_(viewpoint), observer_{viewpoint.latitude, viewpoint.longitude, viewpoint.elevation} {
    // Held by shared_ptr so that copies of the aim share one skyline, which target_ keeps pointing
    // into.
    auto skyline = std::make_shared<Skyline>(ComputeSkyline(grid, observer_));
    // Starts as the summit point and is replaced by the skyline's highest point when the skyline
    // is accepted.
    GeodeticPoint point = preciseSummitPoint;
    PreciseDirection seen;
    if (skyline->ok()) {
        skyline_ = skyline;
        target_ = SkylineTarget(*skyline_);
        point = skyline_->highestPoint;
        seen = skyline_->highest;
    } else {
        target_ = PointTarget(observer_, point);
        seen = ComputePreciseDirection(observer_, point);
    }
    // The same point through the program's own geometry, narrowed to float as GeoPoint holds it.
    const SummitGeometry drawn = ComputeSummitGeometry(
        viewpoint_, GeoPoint{static_cast<float>(point.latitude), static_cast<float>(point.longitude),
                             static_cast<float>(point.height)});
    // Wrapped so that a pair straddling north gives a small shift: drawn 359.9 and seen 0.1 give
    // 359.8, wrapped to -0.2.
    azimuthShift_ = Wrapped(drawn.azimuth - seen.azimuth);
    altitudeShift_ = drawn.altitude - seen.apparentElevation;
}

PreciseSearchInput DayListSearchInput(const PreciseAim& aim, double today, int days) {
    PreciseSearchInput input;
    input.viewpoint = aim.observer();
    input.target = aim.target();
    // The window starts on SearchStartDate's day, so the day list covers the same days as the
    // program's own search.
    input.firstDay = DecodeDate(alignment_detail::SearchStartDate(today));
    input.days = days;
    return input;
}

PreciseDays SearchPreciseDays(const PreciseAim& aim, double today) {
    return BestDaysOf(SearchPreciseAlignments(DayListSearchInput(aim, today, alignment_detail::searchDays)));
}

PreciseViewpointAlignment PreparePreciseAlignmentSearch(const PreciseAim& aim, double today) {
    return PrepareDayListSearch(aim, [&] { return SearchPreciseDays(aim, today); });
}

double PreciseDayDate(const PreciseEvent& day) { return EncodeDate(day.date.year, day.date.month, day.date.day); }

double PreciseDayTime(const PreciseEvent& day) { return std::round(day.time) / 86400.0; }

std::string PreciseDayText(const PreciseEvent& day) { return FormatShortDate(day.date) + " " + Clock(day.time); }

std::string PreciseDayListCaption(const PreciseAim& aim) {
    return aim.onSkyline() ? "ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日（精密）" : "ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日（精密・山頂点）";
}

std::string PrecisePickerCaption(const PreciseAim& aim) {
    return aim.onSkyline() ? " ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日（精密）" : " ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日（精密・山頂点）";
}

std::string PreciseYearsMessage() {
    return "精密な計算は" + std::to_string(preciseFirstYear) + "年から" + std::to_string(preciseLastYear) +
           "年までの日付に限られます";
}

PreciseSunTrack ComputePreciseSunTrack(const PreciseTrackRequest& request, const PreciseAim& aim) {
    ClearUpperVectorState();  // see vector_state.h
    PreciseSunTrack out;
    out.onSkyline = aim.onSkyline();
    Track& track = out.track;
    track.date = DecodeDate(request.selectedDate);
    PreciseSearchInput input;
    input.viewpoint = aim.observer();
    input.target = aim.target();
    input.firstDay = track.date;
    input.days = 1;
    const Side side = SideOf(input.viewpoint, input.target);
    track.riseMode = side == Side::rising ? 1 : 0;
    const std::optional<double> event =
        SolvePreciseUpperLimb(input, track.date, side, -SeaHorizonDip(input.viewpoint.height));
    if (!event) return out;  // no sunrise or sunset that day, or outside the model's years: no position
    const double eventSeconds = std::round(*event);
    track.eventTime = eventSeconds / 86400.0;
    out.crossing = SolvePreciseDay(input, track.date);

    // Positions every two minutes through the crossing (or the event), from the first one at or
    // after sunrise, or at or before sunset.
    const double step = side == Side::rising ? trackStep : -trackStep;
    // Positions lie on a two-minute grid through the rounded crossing time, so that one of them
    // falls exactly on it.
    const double anchor = out.crossing ? std::round(out.crossing->time) : eventSeconds;
    // Steps back from the anchor by whole steps to the first grid point not before sunrise (not
    // after sunset, with the negative step). Rising, with sunrise at 20000 s and the crossing at
    // 20500 s: floor(500/120) = 4, so first = 20500 - 480 = 20020. A crossing on the far side of
    // the event gives a negative quotient, clamped to 0, so the track then starts at the crossing.
    const double first = anchor - step * std::max(0.0, std::floor((anchor - eventSeconds) / step));

    const ViewProjection& projection = request.projection;
    const double pressure = StandardPressure(input.viewpoint.height);
    SunSamples samples(trackSampleStep);
    for (int i = 0;; ++i) {
        const double t = first + i * step;
        const PreciseInstant instant = InstantFromJst(track.date, t);
        const TopocentricSun sun = ObserveSun(samples.At(instant.tt), instant, input.viewpoint);
        // The disc's size is taken once, from the first position.
        if (i == 0) {
            const double scaled = sun.semidiameter * projection.pixelsPerDegree;
            track.radiusPixels = TruncToPixel(scaled);
            track.diameterPixels = TruncToPixel(scaled * 2);
        }
        // Refracted with the standard pressure for the viewpoint's height and the default air
        // temperature.
        const double apparent = sun.altitude + AtmosphericRefraction(sun.altitude, pressure, defaultAirTemperature);
        const PixelPoint p = projection.Project(aim.DrawnAzimuth(sun.azimuth), aim.DrawnAltitude(apparent));
        // The loop ends only when AddTrackPosition refuses a position. t is already whole seconds,
        // so the cast drops nothing.
        if (!AddTrackPosition(track, p, static_cast<std::int32_t>(t), request.viewWidth, request.viewHeight)) break;
    }
    EndTrackLine(track);
    return out;
}

std::string PreciseTrackLabel(std::int32_t seconds) {
    char text[32];
    // Hours are not wrapped at 24, so 90000 s prints as 25:00:00.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string PreciseCrossingLine(const PreciseSunTrack& track) {
    return PreciseCrossingLine(track.crossing, track.onSkyline);
}

std::string PreciseCrossingLine(const std::optional<PreciseEvent>& crossing, bool onSkyline) {
    if (!crossing) return {};
    char offset[32];
    // Signed with one decimal, so that +0.4 and -0.4 arc-minutes read apart.
    std::snprintf(offset, sizeof offset, "%+.1f", crossing->offset);
    return std::string(onSkyline ? "稜線通過時刻： " : "山頂点通過時刻： ") + Clock(crossing->time) + " (方位差 " + offset +
           "′)";
}

}  // namespace tovenka
