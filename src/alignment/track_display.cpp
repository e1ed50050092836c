#include "alignment/track_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "alignment/body_search.h"
#include "alignment/day_crossing.h"
#include "astro/atmospheric_refraction.h"
#include "astro/precise_moon.h"
#include "astro/precise_sun.h"
#include "astro/time_scales.h"
#include "base/constants.h"
#include "base/date_value.h"
#include "base/number_text.h"
#include "base/vector_state.h"
#include "terrain/summit_geometry.h"

namespace tovenka {
namespace {

constexpr double secondsPerDay = 86400.0;
// Days between the sun samples of a track: the search's step, within 0.02" of the full chain.
constexpr double trackSampleStep = 2.0;
// Two minutes between the track's positions, seconds.
constexpr double trackStep = 120.0;
// The moon's steps back toward the horizon stop after a day, whatever happens.
constexpr int horizonSteps = static_cast<int>(secondsPerDay / trackStep);
// Half the mean synodic month, days: the moon waxes before this age and wanes after it.
constexpr double halfSynodicMonth = 29.530589 / 2;

// Relative azimuth wrapped into [-180, 180), degrees.
double Wrapped(double degrees) { return degrees - 360.0 * std::floor((degrees + 180.0) / 360.0); }

// The dip of the sea horizon seen from `height` metres, with terrestrial refraction: the apparent
// elevation angle of the horizon is minus sqrt(2 (1 - k) H / R) radians.
double SeaHorizonDip(double height) {
    if (!(height > 0)) return 0.0;
    return std::sqrt(2.0 * (1.0 - defaultRefractionCoefficient) * height / refractionEarthRadius) / degToRad;
}

std::string Clock(double seconds) { return FormatLongTime(std::round(seconds) / secondsPerDay); }

// `seconds` counted from 0:00 of `date` as a date value (whole seconds).
double MomentValue(double date, double seconds) { return std::floor(date) + std::round(seconds) / secondsPerDay; }

// The name of the day the body meets the summit.
const char* AlignmentName(Body body) { return body == Body::moon ? "パール富士" : "ﾀﾞｲﾔﾓﾝﾄﾞ富士"; }

// " 満月 100%", or nothing without a phase.
std::string PhaseText(const std::optional<EventPhase>& phase) {
    return phase ? " " + MoonPhaseWord(phase->illuminated, phase->age) + " " + LitPercentText(phase->illuminated) : "";
}

// The body at one position of a precise track: where its path puts it, and the lit part of a
// body with phases.
struct TrackBody {
    BodyNow now;
    double illuminated = 0.0, brightLimbAngle = 0.0;
};

// The track's day, its side and the search input of that one day.
PreciseSearchInput StartTrack(Body body, Track& track, const TrackRequest& request, const PreciseAim& aim) {
    track.body = body;
    track.model = Model::precise;
    track.onSkyline = aim.onSkyline();
    track.date = DecodeDate(request.selectedDate);
    PreciseSearchInput input;
    input.viewpoint = aim.observer();
    input.target = aim.target();
    input.firstDay = track.date;
    input.days = 1;
    track.riseMode = SideOf(input.viewpoint, input.target) == Side::rising ? 1 : 0;
    return input;
}

// Puts the positions from `first` on, `step` seconds apart, into the track: the body on `path`
// as `observe` sees it at each, its refracted centre drawn where the aim draws it.
template <class Observe>
void FillTrack(Track& track, const TrackRequest& request, const PreciseAim& aim, const BodyPath& path,
               double first, double step, Observe observe) {
    const ViewProjection& projection = request.projection;
    for (int i = 0;; ++i) {
        const double t = first + i * step;
        const TrackBody b = observe(t);
        const double radius = b.now.semidiameter * projection.pixelsPerDegree;
        if (i == 0) {
            track.radiusPixels = TruncToPixel(radius);
            track.diameterPixels = TruncToPixel(radius * 2);
        }
        const PixelPoint p =
            projection.Project(aim.DrawnAzimuth(b.now.azimuth), aim.DrawnAltitude(path.ApparentAltitude(b.now, 0)));
        const bool more = AddTrackPosition(track, p, static_cast<std::int32_t>(t), request.viewWidth, request.viewHeight);
        if (track.phases) track.phases->discs.push_back({radius, b.illuminated, b.brightLimbAngle});
        if (!more) break;
    }
    EndTrackLine(track);
}

Track ComputePreciseSunTrack(const TrackRequest& request, const PreciseAim& aim) {
    Track track;
    const PreciseSearchInput input = StartTrack(Body::sun, track, request, aim);
    const Side side = track.riseMode ? Side::rising : Side::setting;
    const std::optional<double> event =
        SolvePreciseUpperLimb(input, track.date, side, -SeaHorizonDip(input.viewpoint.height));
    if (!event) return track;  // no sunrise or sunset that day, or outside the model's years: no position
    const double eventSeconds = std::round(*event);
    track.horizonEvent = *event;
    track.eventTime = eventSeconds / secondsPerDay;
    track.crossing = SolvePreciseDay(input, track.date);

    // Positions every two minutes through the crossing (or the event), from the first one at or
    // after sunrise, or at or before sunset.
    const double step = side == Side::rising ? trackStep : -trackStep;
    const double anchor = track.crossing ? std::round(track.crossing->time) : eventSeconds;
    const double first = anchor - step * std::max(0.0, std::floor((anchor - eventSeconds) / step));

    SunSamples samples(trackSampleStep);
    const SunPath path(samples, input.viewpoint, input.temperature, track.date);
    FillTrack(track, request, aim, path, first, step, [&](double t) { return TrackBody{path.At(t)}; });
    return track;
}

Track ComputePreciseMoonTrack(const TrackRequest& request, const PreciseAim& aim) {
    Track track;
    track.phases.emplace();
    const PreciseSearchInput input = StartTrack(Body::moon, track, request, aim);
    if (!InPreciseYears(track.date)) return track;
    const Side side = track.riseMode ? Side::rising : Side::setting;
    const MoonriseMoonset horizon = ComputeMoonriseMoonset(track.date, input.viewpoint, input.temperature);
    const std::optional<MoonHorizonEvent>& event = side == Side::rising ? horizon.moonrise : horizon.moonset;
    if (event) {
        track.horizonEvent = event->time;
        track.eventTime = std::round(event->time) / secondsPerDay;
    }
    track.crossing = SolveMoonDay(input, track.date);
    if (!track.crossing && !event) return track;  // neither a crossing nor a moonrise or moonset to start from
    const double anchor = std::round(track.crossing ? track.crossing->time : event->time);

    MoonSky sky = MoonSky::ForSearch();
    const MoonPath path(sky, input.viewpoint, input.temperature, track.date);
    const double dip = HorizonDip(input.viewpoint.height);
    const auto aboveHorizon = [&](double t) { return path.ApparentAltitude(path.At(t), +1) >= dip; };
    // Back toward the horizon from the anchor, two minutes at a time, while the upper limb stays above it.
    const double step = side == Side::rising ? trackStep : -trackStep;
    double first = anchor;
    for (int i = 0; i < horizonSteps && aboveHorizon(first - step); ++i) first -= step;

    FillTrack(track, request, aim, path, first, step, [&](double t) {
        const PreciseMoon m = path.Observe(t);
        return TrackBody{{m.moon.azimuth, m.moon.altitude, m.moon.semidiameter}, m.phase.illuminated,
                         m.phase.brightLimbAngle};
    });
    return track;
}

}  // namespace

PreciseAim::PreciseAim(const HeightGrid& grid, const GeoPoint& viewpoint)
    : viewpoint_(viewpoint), observer_{viewpoint.latitude, viewpoint.longitude, viewpoint.elevation} {
    auto skyline = std::make_shared<Skyline>(ComputeSkyline(grid, observer_));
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
    const SummitGeometry drawn = ComputeSummitGeometry(
        viewpoint_, GeoPoint{static_cast<float>(point.latitude), static_cast<float>(point.longitude),
                             static_cast<float>(point.height)});
    azimuthShift_ = Wrapped(drawn.azimuth - seen.azimuth);
    altitudeShift_ = drawn.altitude - seen.apparentElevation;
}

DayList SearchDays(Body body, const PreciseAim& aim, double today) {
    PreciseSearchInput input;
    input.viewpoint = aim.observer();
    input.target = aim.target();
    input.firstDay = DecodeDate(alignment_detail::SearchStartDate(today));
    input.days = body == Body::moon ? moonSearchDays : alignment_detail::searchDays;
    BodyEvents found = SearchBodyAlignments(body, input);
    DayList out;
    out.status = found.status;
    for (PreciseEvent& e : found.events) {
        if (e.best) out.days.push_back(std::move(e));
    }
    return out;
}

ViewpointDayList PrepareDayList(Body body, const PreciseAim& aim, double today) {
    ViewpointDayList out;
    out.direction = ComputeSummitDirection(aim.viewpoint(), interactiveTargetHeight);
    out.status = CheckAlignmentSearch(out.direction.summitDistance, out.direction.summitAzimuth);
    if (out.status != AlignmentStatus::found) return out;
    out.searched = true;
    out.found = SearchDays(body, aim, today);
    if (out.found.days.empty()) out.status = AlignmentStatus::noDayFound;
    return out;
}

double PreciseDayDate(const PreciseEvent& day) { return EncodeDate(day.date.year, day.date.month, day.date.day); }

double PreciseDayTime(const PreciseEvent& day) { return std::round(day.time) / 86400.0; }

std::optional<std::string> DayListMessage(Body body, AlignmentStatus status) {
    if (body == Body::moon) {
        switch (status) {
        case AlignmentStatus::outOfDirection: return "この角度に月は来ません";
        case AlignmentStatus::noDayFound: return "2年以内にパール富士の見える日はありません";
        default: break;
        }
    }
    return AlignmentMessage(status);
}

std::string MoonPhaseWord(double illuminated, double age) {
    if (illuminated < 0.03) return "新月";
    if (illuminated >= 0.97) return "満月";
    if (age < halfSynodicMonth) return illuminated < 0.35 ? "三日月" : illuminated < 0.65 ? "上弦" : "十三夜";
    return illuminated >= 0.65 ? "寝待月" : illuminated >= 0.35 ? "下弦" : "有明月";
}

std::string LitPercentText(double illuminated) { return std::to_string(RoundHalfEven(illuminated * 100.0)) + "%"; }

std::string DayText(const PreciseEvent& day) {
    return FormatShortDate(day.date) + " " + Clock(day.time) + PhaseText(day.phase);
}

std::string NextMoonDayLine(const ViewpointDayList& found, double today) {
    if (!found.searched || found.found.status != PreciseSearchStatus::ok) return {};
    const std::string caption = "次のパール富士： ";
    for (const PreciseEvent& day : found.found.days) {
        if (PreciseDayDate(day) >= std::floor(today)) return caption + DayText(day);
    }
    return caption + "2年以内になし";
}

std::string DayListCaption(Body body, const PreciseAim& aim) {
    return std::string(AlignmentName(body)) + (aim.onSkyline() ? "が見える日（精密）" : "が見える日（精密・山頂点）");
}

std::string PickerCaption(Body body, const PreciseAim& aim) {
    return " " + std::string(AlignmentName(body)) + (aim.onSkyline() ? "の見える日（精密）" : "の見える日（精密・山頂点）");
}

std::string PreciseYearsMessage() {
    return "精密な計算は" + std::to_string(preciseFirstYear) + "年から" + std::to_string(preciseLastYear) +
           "年までの日付に限られます";
}

Track ComputePreciseTrack(Body body, const TrackRequest& request, const PreciseAim& aim) {
    ClearUpperVectorState();  // see vector_state.h
    return body == Body::moon ? ComputePreciseMoonTrack(request, aim) : ComputePreciseSunTrack(request, aim);
}

std::string PreciseTrackLabel(std::int32_t seconds) {
    const auto day = static_cast<std::int32_t>(secondsPerDay);
    seconds = ((seconds % day) + day) % day;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string PreciseCrossingLine(const Track& track) {
    if (!track.crossing) return {};
    char offset[32];
    std::snprintf(offset, sizeof offset, "%+.1f", track.crossing->offset);
    return std::string(track.onSkyline ? "稜線通過時刻： " : "山頂点通過時刻： ") + Clock(track.crossing->time) +
           " (方位差 " + offset + "′)" + PhaseText(track.crossing->phase);
}

std::vector<std::string> TrackLines(const Track& track, double selectedDate) {
    std::vector<std::string> lines{TrackDateLine(selectedDate)};
    if (track.model == Model::spec || track.horizonEvent) lines.push_back(TrackEventLine(track));
    if (const std::string crossing = PreciseCrossingLine(track); !crossing.empty()) lines.push_back(crossing);
    return lines;
}

std::string MoonScrubText(const Track& track, double selectedDate, std::int32_t seconds) {
    // The lit fraction between the two steps around `seconds`, in proportion to the time.
    static const std::vector<LitDisc> none;
    const std::vector<LitDisc>& discs = track.phases ? track.phases->discs : none;
    double illuminated = discs.empty() ? 0.0 : discs.front().illuminated;
    const std::int32_t count = std::min<std::int32_t>(track.trackCount, static_cast<std::int32_t>(discs.size()));
    for (std::int32_t k = 0; k + 1 < count; ++k) {
        const double s0 = track.trackSeconds[k], s1 = track.trackSeconds[k + 1];
        if ((seconds - s0) * (seconds - s1) > 0) continue;
        const double along = s1 == s0 ? 0.0 : (seconds - s0) / (s1 - s0);
        illuminated = discs[k].illuminated + along * (discs[k + 1].illuminated - discs[k].illuminated);
        break;
    }
    const double moment = MomentValue(selectedDate, seconds);
    return FormatShortDate(moment) + " " + FormatLongTime(moment - std::floor(moment)) + " " + LitPercentText(illuminated);
}

MoonriseMoonsetLines MoonriseMoonsetText(const CivilDate& date, const GeodeticPoint& viewpoint) {
    if (!InPreciseYears(date)) return {};
    const MoonriseMoonset day = ComputeMoonriseMoonset(date, viewpoint);
    const auto line = [](const char* caption, const std::optional<MoonHorizonEvent>& e) {
        return std::string(caption) + (e ? Clock(e->time) : std::string("なし"));
    };
    const auto azimuth = [](const std::optional<MoonHorizonEvent>& e) {
        return e ? "方位 " + std::to_string(RoundHalfEven(e->azimuth)) + "度" : std::string();
    };
    return {line("月の出 ", day.moonrise), line("月の入 ", day.moonset), azimuth(day.moonrise), azimuth(day.moonset)};
}

}  // namespace tovenka
