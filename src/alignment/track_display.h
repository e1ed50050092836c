#pragma once
// The precise model as the window shows it, for the sun (ダイヤモンド富士) and the moon (パール富士):
// what the body is aimed at from a viewpoint, the days of the day list with their times to the
// second (the moon's with their phase), a day's track in the view's projection (the moon's with
// each step's lit part), the texts beside it, and the moon's rise and set of a chosen day.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alignment/body_track.h"
#include "alignment/moon_search.h"
#include "alignment/precise_search.h"
#include "alignment/viewpoint_alignment.h"
#include "base/choices.h"
#include "base/constants.h"
#include "base/geodetic_point.h"
#include "base/geo_point.h"
#include "terrain/height_grid.h"
#include "terrain/skyline.h"
#include "terrain/summit_direction.h"
#include "terrain/view_projection.h"

namespace tovenka {

// Where the precise model meets the sun or the moon from one viewpoint: the skyline drawn from
// the height grid, or, where the skyline refuses the viewpoint (one on the grid), the summit
// point at 3750 m. Copies share the skyline.
class PreciseAim {
public:
    PreciseAim(const HeightGrid& grid, const GeoPoint& viewpoint);

    const GeoPoint& viewpoint() const { return viewpoint_; }
    const GeodeticPoint& observer() const { return observer_; }  // the viewpoint in double precision
    const PreciseTarget& target() const { return target_; }
    bool onSkyline() const { return target_.skyline != nullptr; }
    // The body's direction (apparent azimuth, apparent altitude; degrees) moved to where the
    // view draws it: the view draws the terrain with the program's own geometry (a sphere, no
    // refraction), so the precise sky is laid over it by the difference between the two models'
    // directions of the target's point (the skyline's top or the summit point). The body then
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
// within 30' of its azimuth, in date order; the moon's with their phase.
struct DayList {
    PreciseSearchStatus status = PreciseSearchStatus::ok;
    std::vector<PreciseEvent> days;
};

// The body's days from 0:00 JST of today - 7 (as the program's own search): the sun's for 379
// days, the window of the program's own search, the moon's for the moon search's two years.
DayList SearchDays(Body body, const PreciseAim& aim, double today);

// What the window's alignment command does in the precise model: the distance and direction
// checks of the program's own search (their messages stay the same), then the day list's days.
struct ViewpointDayList {
    AlignmentStatus status = AlignmentStatus::noDayFound;  // as PrepareAlignmentSearch reports it
    SummitDirection direction;  // the summit's direction, for the view
    bool searched = false;      // false when a check refused the viewpoint
    DayList found;
};

// The checks, then the body's days when they pass; noDayFound when there are none.
ViewpointDayList PrepareDayList(Body body, const PreciseAim& aim, double today);

// The message the window shows for a status of the body's day list, or nullopt: the program's
// own (AlignmentMessage) for the sun; for the moon the sun's for tooClose,
// "この角度に月は来ません" for outOfDirection, "2年以内にパール富士の見える日はありません" for
// noDayFound.
std::optional<std::string> DayListMessage(Body body, AlignmentStatus status);

// A day's date value (midnight) and its time as a fraction of the day, rounded to the second.
double PreciseDayDate(const PreciseEvent& day);
double PreciseDayTime(const PreciseEvent& day);

// A short name of the phase from the lit fraction (0 to 1) and the age (days since new moon):
//   lit below 3 %                 新月
//   lit from 97 % on              満月
//   waxing (age below 14.77 d):   below 35 % 三日月, below 65 % 上弦, else 十三夜
//   waning:                       from 65 % 寝待月, from 35 % 下弦, else 有明月
std::string MoonPhaseWord(double illuminated, double age);
// The lit fraction as a whole percentage, halves to even: "100%" from 99.5 % on.
std::string LitPercentText(double illuminated);

// A line of the day list and of the picker: "2027/04/20 5:34:12", a day with its phase (the
// moon's) "2027/10/15 17:40:41 満月 100%".
std::string DayText(const PreciseEvent& day);

// The viewpoint's next moon day (on or after today) as a line of its information text:
// "次のパール富士： 2027/10/15 17:40:41 満月 100%", or "次のパール富士： 2年以内になし" when the
// days searched hold none; empty when the checks refuse the viewpoint or the years are outside
// the precise model's.
std::string NextMoonDayLine(const ViewpointDayList& found, double today);

// The caption above the day list: "ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日（精密）" ("パール富士…" for the moon), or
// with "・山頂点" where the summit point stands in for the skyline.
std::string DayListCaption(Body body, const PreciseAim& aim);
// The same for the picker's side panel: " ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日（精密）" and so on.
std::string PickerCaption(Body body, const PreciseAim& aim);
// The message for a day outside the years the precise model covers.
std::string PreciseYearsMessage();

// The body's track over the view for one day in the precise model. The positions lie two
// minutes apart and one of them is the moment the body's centre meets the target, so that the
// track and the mouse read-out give that second exactly; on a day without that moment they count
// from the rise or set. They go away from the horizon (forward on the rising side, backward on
// the setting side) until the body stands 10 pixels above the view's top or the track is full,
// as the program's own track does. The sun's start at sunrise or sunset (the upper limb on the
// sea horizon, refracted) and lie within the date; the moon's start at the first step whose
// refracted upper limb stands above the sea horizon, and near midnight may lie before 0:00 or
// after 24:00 of the date (the seconds then count on from it); each has its disc's lit part.
Track ComputePreciseTrack(Body body, const TrackRequest& request, const PreciseAim& aim);

// "HH:MM:SS" of a precise track position's time, within its own day.
std::string PreciseTrackLabel(std::int32_t seconds);
// The line under the rise or set time: "稜線通過時刻： 5:34:12 (方位差 +0.4′)", with
// "山頂点通過時刻" for the summit point, and a body with phases adds its phase
// ("… 満月 100%"); empty on a day without a crossing.
std::string PreciseCrossingLine(const Track& track);
// The lines at the top left of the track: the date, the rise or set (in the precise model when
// the day has one), and the precise model's crossing.
std::vector<std::string> TrackLines(const Track& track, double selectedDate);

// The read-out under the mouse at `seconds` of the moon's track of `selectedDate`: date, time to
// the second and the lit percentage there (interpolated between the steps around it):
// "2027/10/15 17:40:41 100%".
std::string MoonScrubText(const Track& track, double selectedDate, std::int32_t seconds);

// The info panel's lines for a date seen from `viewpoint`: "月の出 16:34:33" and "月の入 5:23:36",
// or "月の出 なし" on a date without one, each with its azimuth apart ("方位 75度", empty
// without one): the lines stand in a narrow column beside the sun's. All empty outside the
// precise model's years.
struct MoonriseMoonsetLines {
    std::string moonrise, moonset;
    std::string moonriseAzimuth, moonsetAzimuth;
};
MoonriseMoonsetLines MoonriseMoonsetText(const CivilDate& date, const GeodeticPoint& viewpoint);

}  // namespace tovenka
