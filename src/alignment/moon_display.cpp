/*
 * Builds the moon texts and the moon track that the window shows, always from the precise model.
 * The day list, the picker and the next-day line come from the moon alignment search; the messages
 * and captions are chosen by status or by whether the aim is on the skyline.
 * ComputePreciseMoonTrack anchors a day's track at the crossing, or at moonrise or moonset when
 * there is none, walks back to the horizon and then steps away from it while projecting each
 * position. It records one disc per step. MoonScrubText later interpolates the lit fraction
 * between those discs at the mouse's time.
 */
#include "alignment/moon_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/precise_moon.h"
#include "astro/time_scales.h"
#include "base/constants.h"
#include "base/date_value.h"
#include "base/number_text.h"
#include "base/vector_state.h"

namespace tovenka {
namespace {

constexpr double secondsPerDay = 86400.0;
// Half the mean synodic month, days: the moon waxes before this age and wanes after it.
constexpr double halfSynodicMonth = 29.530589 / 2;
// Two minutes between the track's positions, seconds.
constexpr double trackStep = 120.0;
// The steps back toward the horizon stop after a day, whatever happens.
constexpr int horizonSteps = static_cast<int>(secondsPerDay / trackStep);

// Rounds to whole seconds first, then divides by 86400 to get the day fraction FormatLongTime
// takes.
std::string Clock(double seconds) { return FormatLongTime(std::round(seconds) / secondsPerDay); }

// `seconds` counted from 0:00 of `date` as a date value (whole seconds).
double MomentValue(double date, double seconds) { return std::floor(date) + std::round(seconds) / secondsPerDay; }

}  // namespace

// The new and full tests come before the age, so a lit fraction of 0.98 is 満月 at any age; 0.5 at
// age 20 falls to the waning branch and, being below 65 % but not below 35 %, gives 下弦.
std::string MoonPhaseWord(double illuminated, double age) {
    if (illuminated < 0.03) return "新月";
    if (illuminated >= 0.97) return "満月";
    if (age < halfSynodicMonth) return illuminated < 0.35 ? "三日月" : illuminated < 0.65 ? "上弦" : "十三夜";
    return illuminated >= 0.65 ? "寝待月" : illuminated >= 0.35 ? "下弦" : "有明月";
}

// Rounds halves to even, so 0.125 gives 12.5, which becomes "12%".
std::string LitPercentText(double illuminated) { return std::to_string(RoundHalfEven(illuminated * 100.0)) + "%"; }

std::string MoonDayText(const MoonEvent& day) {
    return PreciseDayText(day) + " " + MoonPhaseWord(day.illuminated, day.age) + " " + LitPercentText(day.illuminated);
}

MoonDays SearchMoonDays(const PreciseAim& aim, double today) {
    return BestDaysOf(SearchMoonAlignments(DayListSearchInput(aim, today, moonSearchDays)));
}

// Hands the day search over as a callable instead of its result; the lambda holds `aim` and
// `today` by reference.
MoonViewpointAlignment PrepareMoonAlignmentSearch(const PreciseAim& aim, double today) {
    return PrepareDayListSearch(aim, [&] { return SearchMoonDays(aim, today); });
}

// Any status other than these two takes the sun's message.
std::optional<std::string> MoonAlignmentMessage(AlignmentStatus status) {
    switch (status) {
    case AlignmentStatus::outOfDirection: return "この角度に月は来ません";
    case AlignmentStatus::noDayFound: return "2年以内にパール富士の見える日はありません";
    default: return AlignmentMessage(status);
    }
}

// Returns the first listed day whose date is not before today's date; floor drops today's time, so
// a day earlier today still counts.
std::string NextMoonDayLine(const MoonViewpointAlignment& found, double today) {
    if (!found.searched || found.found.status != PreciseSearchStatus::ok) return {};
    const std::string caption = "次のパール富士： ";
    for (const MoonEvent& day : found.found.days) {
        if (PreciseDayDate(day) >= std::floor(today)) return caption + MoonDayText(day);
    }
    return caption + "2年以内になし";
}

std::string MoonDayListCaption(const PreciseAim& aim) {
    return aim.onSkyline() ? "パール富士が見える日（精密）" : "パール富士が見える日（精密・山頂点）";
}

std::string MoonPickerCaption(const PreciseAim& aim) {
    return aim.onSkyline() ? " パール富士の見える日（精密）" : " パール富士の見える日（精密・山頂点）";
}

// A date outside the precise years returns a track with only its date and onSkyline set.
PreciseMoonTrack ComputePreciseMoonTrack(const PreciseTrackRequest& request, const PreciseAim& aim) {
    ClearUpperVectorState();  // see vector_state.h
    PreciseMoonTrack out;
    out.onSkyline = aim.onSkyline();
    Track& track = out.track;
    track.date = DecodeDate(request.selectedDate);
    if (!InPreciseYears(track.date)) return out;
    PreciseSearchInput input;
    input.viewpoint = aim.observer();
    input.target = aim.target();
    input.firstDay = track.date;
    input.days = 1;
    const Side side = SideOf(input.viewpoint, input.target);
    track.riseMode = side == Side::rising ? 1 : 0;
    const MoonriseMoonset horizon = ComputeMoonriseMoonset(track.date, input.viewpoint, input.temperature);
    const std::optional<MoonHorizonEvent>& event = side == Side::rising ? horizon.moonrise : horizon.moonset;
    if (event) {
        out.horizonEvent = event->time;
        track.eventTime = std::round(event->time) / secondsPerDay;
    }
    out.crossing = SolveMoonDay(input, track.date);
    // Without a crossing the anchor is the moonrise or moonset, so the track still has a start.
    if (!out.crossing && !event) return out;  // neither a crossing nor a moonrise or moonset to start from
    const double anchor = std::round(out.crossing ? out.crossing->time : event->time);

    MoonSky sky = MoonSky::ForSearch();
    const MoonPath path(sky, input.viewpoint, input.temperature, track.date);
    const double dip = HorizonDip(input.viewpoint.height);
    // The upper limb (+1) is tested against the dip of the sea horizon at the observer's height.
    const auto aboveHorizon = [&](double t) { return path.ApparentAltitude(path.At(t), +1) >= dip; };
    // Back toward the horizon from the anchor, two minutes at a time, while the upper limb stays above it.
    const double step = side == Side::rising ? trackStep : -trackStep;
    double first = anchor;
    for (int i = 0; i < horizonSteps && aboveHorizon(first - step); ++i) first -= step;

    const ViewProjection& projection = request.projection;
    // No bound of its own: the loop ends only when AddTrackPosition reports the track full or out
    // of view.
    for (int i = 0;; ++i) {
        const double t = first + i * step;
        const PreciseMoon m = path.Observe(t);
        const double apparent = path.ApparentAltitude({m.moon.azimuth, m.moon.altitude, m.moon.semidiameter}, 0);
        const double radius = m.moon.semidiameter * projection.pixelsPerDegree;
        // The pixel radius and diameter come from the first step only.
        if (i == 0) {
            track.radiusPixels = TruncToPixel(radius);
            track.diameterPixels = TruncToPixel(radius * 2);
        }
        const PixelPoint p = projection.Project(aim.DrawnAzimuth(m.moon.azimuth), aim.DrawnAltitude(apparent));
        const bool more = AddTrackPosition(track, p, static_cast<std::int32_t>(t), request.viewWidth, request.viewHeight);
        // The disc is pushed before the break, so the final step gets one too; MoonScrubText reads
        // only up to the smaller of the two counts.
        out.discs.push_back({radius, m.phase.illuminated, m.phase.brightLimbAngle});
        if (!more) break;
    }
    EndTrackLine(track);
    return out;
}

// Folds negative or next-day seconds into one day: -600 becomes 85800, which is 23:50:00.
std::string MoonTrackLabel(std::int32_t seconds) {
    const auto day = static_cast<std::int32_t>(secondsPerDay);
    return PreciseTrackLabel(((seconds % day) + day) % day);
}

std::vector<std::string> MoonTrackLines(const PreciseMoonTrack& track, double selectedDate) {
    std::vector<std::string> lines{TrackDateLine(selectedDate)};
    if (track.horizonEvent) {
        lines.push_back(std::string(track.track.riseMode ? "月の出時刻： " : "月の入時刻： ") + Clock(*track.horizonEvent));
    }
    if (track.crossing) {
        lines.push_back(PreciseCrossingLine(track.crossing, track.onSkyline) + " " +
                        MoonPhaseWord(track.crossing->illuminated, track.crossing->age) + " " +
                        LitPercentText(track.crossing->illuminated));
    }
    return lines;
}

std::string MoonOutOfViewMessage(double selectedDate) {
    return FormatShortDate(selectedDate) + "には描画範囲内に月は来ません";
}

std::string MoonScrubText(const PreciseMoonTrack& track, double selectedDate, std::int32_t seconds) {
    // The lit fraction between the two steps around `seconds`, in proportion to the time.
    double illuminated = track.discs.empty() ? 0.0 : track.discs.front().illuminated;
    const std::int32_t count = std::min<std::int32_t>(track.track.trackCount, static_cast<std::int32_t>(track.discs.size()));
    for (std::int32_t k = 0; k + 1 < count; ++k) {
        const double s0 = track.track.trackSeconds[k], s1 = track.track.trackSeconds[k + 1];
        // A positive product means `seconds` lies outside the pair in either order, since setting
        // tracks run backward: with s0 = 1000, s1 = 880 and seconds = 940, (-60)(60) < 0, so the
        // pair is taken and `along` = 0.5.
        if ((seconds - s0) * (seconds - s1) > 0) continue;
        // Guards the division when two steps share a time.
        const double along = s1 == s0 ? 0.0 : (seconds - s0) / (s1 - s0);
        illuminated = track.discs[k].illuminated + along * (track.discs[k + 1].illuminated - track.discs[k].illuminated);
        break;
    }
    // Seconds before 0:00 or past 24:00 move the date as well: -600 on a date gives the day before
    // at 23:50:00.
    const double moment = MomentValue(selectedDate, seconds);
    return FormatShortDate(moment) + " " + FormatLongTime(moment - std::floor(moment)) + " " + LitPercentText(illuminated);
}

MoonriseMoonsetLines MoonriseMoonsetText(const CivilDate& date, const GeodeticPoint& viewpoint) {
    // Outside the precise years all four lines stay empty.
    if (!InPreciseYears(date)) return {};
    const MoonriseMoonset day = ComputeMoonriseMoonset(date, viewpoint);
    const auto line = [](const char* caption, const std::optional<MoonHorizonEvent>& e) {
        return std::string(caption) + (e ? Clock(e->time) : std::string("なし"));
    };
    const auto azimuth = [](const std::optional<MoonHorizonEvent>& e) {
        return e ? "方位 " + std::to_string(RoundHalfEven(e->azimuth)) + "度" : std::string();
    };
    // Azimuths are rounded half to even to whole degrees, and a missing event gives an empty
    // azimuth beside "なし".
    return {line("月の出 ", day.moonrise), line("月の入 ", day.moonset), azimuth(day.moonrise), azimuth(day.moonset)};
}

}  // namespace tovenka
