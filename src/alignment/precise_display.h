#pragma once
// The precise model as the window shows it: what the sun is aimed at from a viewpoint, the days
// of the day list with their times to the second, and a day's sun track in the view's
// projection.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alignment/precise_search.h"
#include "alignment/body_track.h"
#include "alignment/viewpoint_alignment.h"
#include "base/constants.h"
#include "base/geo_point.h"
#include "terrain/height_grid.h"
#include "terrain/skyline.h"
#include "terrain/summit_direction.h"
#include "terrain/view_projection.h"

namespace tovenka {

// Where the precise model meets the sun from one viewpoint: the skyline drawn from the height
// grid, or, where the skyline refuses the viewpoint (one on the grid), the summit point at
// 3750 m. Copies share the skyline.
class PreciseAim {
public:
    PreciseAim(const HeightGrid& grid, const GeoPoint& viewpoint);

    const GeoPoint& viewpoint() const { return viewpoint_; }
    const GeodeticPoint& observer() const { return observer_; }  // the viewpoint in double precision
    const PreciseTarget& target() const { return target_; }
    bool onSkyline() const { return target_.skyline != nullptr; }
    // The sun's direction (apparent azimuth, apparent altitude; degrees) moved to where the
    // view draws it: the view draws the terrain with the program's own geometry (a sphere, no
    // refraction), so the precise sky is laid over it by the difference between the two models'
    // directions of the target's point (the skyline's top or the summit point). The sun then
    // meets the drawn skyline where it meets the real one.
    double DrawnAzimuth(double azimuth) const { return azimuth + azimuthShift_; }
    double DrawnAltitude(double altitude) const { return altitude + altitudeShift_; }

private:
    GeoPoint viewpoint_;
    GeodeticPoint observer_;
    std::shared_ptr<const Skyline> skyline_;
    PreciseTarget target_;
    double azimuthShift_ = 0.0;   // degrees
    double altitudeShift_ = 0.0;  // degrees
};

// The days of a day list, the best day of each run of days on which the body meets the target
// within 30' of its azimuth, in date order.
template <class Event>
struct BestDays {
    PreciseSearchStatus status = PreciseSearchStatus::ok;
    std::vector<Event> days;
};

// The search input of a day list: the aim's viewpoint and target, from 0:00 JST of today - 7 (as
// the program's own search) for `days` days.
PreciseSearchInput DayListSearchInput(const PreciseAim& aim, double today, int days);

// The best of each run among a search's events.
template <class Result>
auto BestDaysOf(const Result& result) {
    BestDays<typename decltype(result.events)::value_type> out;
    out.status = result.status;
    for (const auto& e : result.events) {
        if (e.best) out.days.push_back(e);
    }
    return out;
}

// The sun's days: 379 days, the window of the program's own search.
using PreciseDays = BestDays<PreciseEvent>;
PreciseDays SearchPreciseDays(const PreciseAim& aim, double today);

// What the window's alignment command does in the precise model: the distance and direction
// checks of the program's own search (their messages stay the same), then the day list's days.
template <class Days>
struct ViewpointDayList {
    AlignmentStatus status = AlignmentStatus::noDayFound;  // as PrepareAlignmentSearch reports it
    SummitDirection direction;  // the summit's direction, for the view
    bool searched = false;      // false when a check refused the viewpoint
    Days found;
};

// The checks, then searchDays() when they pass; noDayFound when it finds none.
template <class SearchDays>
auto PrepareDayListSearch(const PreciseAim& aim, SearchDays searchDays) {
    ViewpointDayList<decltype(searchDays())> out;
    out.direction = ComputeSummitDirection(aim.viewpoint(), interactiveTargetHeight);
    out.status = CheckAlignmentSearch(out.direction.summitDistance, out.direction.summitAzimuth);
    if (out.status != AlignmentStatus::found) return out;
    out.searched = true;
    out.found = searchDays();
    if (out.found.days.empty()) out.status = AlignmentStatus::noDayFound;
    return out;
}

using PreciseViewpointAlignment = ViewpointDayList<PreciseDays>;
PreciseViewpointAlignment PreparePreciseAlignmentSearch(const PreciseAim& aim, double today);

// A day's date value (midnight) and its time as a fraction of the day, rounded to the second.
double PreciseDayDate(const PreciseEvent& day);
double PreciseDayTime(const PreciseEvent& day);
// A line of the day list: "2027/04/20 5:34:12".
std::string PreciseDayText(const PreciseEvent& day);

// The caption above the day list: "ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日（精密）", or with "・山頂点" where the
// summit point stands in for the skyline.
std::string PreciseDayListCaption(const PreciseAim& aim);
// The same for the picker's side panel: " ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日（精密）" and so on.
std::string PrecisePickerCaption(const PreciseAim& aim);
// The message for a day outside the years the precise model covers.
std::string PreciseYearsMessage();

struct PreciseTrackRequest {
    ViewProjection projection;   // the rendered view's
    std::int32_t viewWidth = 0;  // pixels
    std::int32_t viewHeight = 0; // pixels
    double selectedDate = 0.0;   // the day to draw (its time of day is ignored)
};

// The sun's track over the view for one day in the precise model. The positions lie two minutes
// apart and one of them is the moment the sun's centre meets the target, so that the track and
// the mouse read-out give that second exactly; on a day without that moment they count from
// sunrise or sunset. The track starts at sunrise (the upper limb on the sea horizon, refracted)
// and goes forward, or at sunset and goes backward, until the sun stands 10 pixels above the
// view's top or the track is full, as the program's own track does.
struct PreciseSunTrack {
    Track track;  // positions, whole seconds, the disc's size; eventTime: sunrise or sunset to the second
    std::optional<PreciseEvent> crossing;  // the day's meeting of the sun's centre with the target
    bool onSkyline = true;                 // the target is the skyline (else the summit point)
};
PreciseSunTrack ComputePreciseSunTrack(const PreciseTrackRequest& request, const PreciseAim& aim);

// "HH:MM:SS" of a precise track position's time.
std::string PreciseTrackLabel(std::int32_t seconds);
// The line under the sunrise or sunset time: "稜線通過時刻： 5:34:12 (方位差 +0.4′)", with
// "山頂点通過時刻" for the summit point; empty on a day without a crossing.
std::string PreciseCrossingLine(const PreciseSunTrack& track);
// The same line for a crossing of any body with the skyline or the summit point.
std::string PreciseCrossingLine(const std::optional<PreciseEvent>& crossing, bool onSkyline);

}  // namespace tovenka
