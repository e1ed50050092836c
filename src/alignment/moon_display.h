#pragma once
// The moon on the target (パール富士) as the window shows it: the coming moon days with their
// phase, a day's moon track over the view with each step's disc, the read-out under the mouse,
// and the moonrise and moonset lines of a chosen day. Always the precise model.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "alignment/moon_search.h"
#include "alignment/precise_display.h"
#include "alignment/body_track.h"
#include "base/geodetic_point.h"

namespace tovenka {

// A short name of the phase from the lit fraction (0 to 1) and the age (days since new moon):
//   lit below 3 %                 新月
//   lit from 97 % on              満月
//   waxing (age below 14.77 d):   below 35 % 三日月, below 65 % 上弦, else 十三夜
//   waning:                       from 65 % 寝待月, from 35 % 下弦, else 有明月
std::string MoonPhaseWord(double illuminated, double age);
// The lit fraction as a whole percentage, halves to even: "100%" from 99.5 % on.
std::string LitPercentText(double illuminated);

// A line of the day list and of the picker: "2027/10/15 17:40:41 満月 100%".
std::string MoonDayText(const MoonEvent& day);

// The moon days of the day list: from 0:00 JST of today - 7 for the moon search's two years.
using MoonDays = BestDays<MoonEvent>;
MoonDays SearchMoonDays(const PreciseAim& aim, double today);

// The window's alignment command for the moon: the checks of the sun's, then the moon days.
using MoonViewpointAlignment = ViewpointDayList<MoonDays>;
MoonViewpointAlignment PrepareMoonAlignmentSearch(const PreciseAim& aim, double today);
// The message the window shows for a status, or nullopt: the sun's for tooClose,
// "この角度に月は来ません" for outOfDirection, "2年以内にパール富士の見える日はありません" for
// noDayFound.
std::optional<std::string> MoonAlignmentMessage(AlignmentStatus status);

// The viewpoint's next moon day (on or after today) as a line of its information text:
// "次のパール富士： 2027/10/15 17:40:41 満月 100%", or "次のパール富士： 2年以内になし" when the
// days searched hold none; empty when the checks refuse the viewpoint or the years are outside
// the precise model's.
std::string NextMoonDayLine(const MoonViewpointAlignment& found, double today);

// Captions above the day list and on the picker's side panel, as the precise sun's.
std::string MoonDayListCaption(const PreciseAim& aim);
std::string MoonPickerCaption(const PreciseAim& aim);

// One step of a moon track: the disc's size and lit part.
struct MoonDisc {
    double radius = 0.0;           // pixels
    double illuminated = 0.0;      // 0 to 1
    double brightLimbAngle = 0.0;  // degrees clockwise from straight up on the picture
};

// The moon's track over the view for one day: positions two minutes apart, one of them the
// moment the moon's centre meets the target (on a day without one they count from moonrise or
// moonset), from the first step whose refracted upper limb stands above the sea horizon and
// going away from it (forward when the moon rises behind the target, backward when it sets)
// until the moon stands 10 pixels above the view's top or the track is full. Near midnight the
// steps may lie before 0:00 or after 24:00 of the date: the seconds then count on from it.
struct PreciseMoonTrack {
    Track track;               // positions and seconds; radiusPixels: the first disc's
    std::vector<MoonDisc> discs;  // one per position
    std::optional<MoonEvent> crossing;
    std::optional<double> horizonEvent;  // the date's moonrise (rising side) or moonset, seconds
    bool onSkyline = true;
};
PreciseMoonTrack ComputePreciseMoonTrack(const PreciseTrackRequest& request, const PreciseAim& aim);

// "HH:MM:SS" of a step's time, within its own day.
std::string MoonTrackLabel(std::int32_t seconds);
// The lines at the top left of the track: the date, the moonrise or moonset, and the crossing
// with its phase ("稜線通過時刻： 17:40:41 (方位差 +1.0′) 満月 100%").
std::vector<std::string> MoonTrackLines(const PreciseMoonTrack& track, double selectedDate);
// "2027/10/15には描画範囲内に月は来ません".
std::string MoonOutOfViewMessage(double selectedDate);

// The read-out under the mouse at `seconds` of the track of `selectedDate`: date, time to the
// second and the lit percentage there (interpolated between the steps around it):
// "2027/10/15 17:40:41 100%".
std::string MoonScrubText(const PreciseMoonTrack& track, double selectedDate, std::int32_t seconds);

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
