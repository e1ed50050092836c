#pragma once
// A body's track over the view for one day: its positions two minutes apart, the disc's size,
// and what the texts beside it need; for the program's own model, the sun's track starting at the
// whole minute of sunrise and going forward (summit in the east) or at the whole minute of
// sunset and going backward (summit in the west), until it stands 10 pixels above the view's
// top edge or the track is full.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "alignment/precise_search.h"
#include "astro/sunrise_sunset.h"
#include "base/choices.h"
#include "base/date_value.h"
#include "terrain/summit_geometry.h"
#include "terrain/view_projection.h"

namespace tovenka {

// The track holds at most this many positions (indices 0 to 150).
inline constexpr int trackCapacity = 151;

// Positions 30 pixels or less from an edge of the view do not count as visible.
inline constexpr std::int32_t trackViewMargin = 30;

// The view a track is drawn over and its day.
struct TrackRequest {
    ViewProjection projection;   // the rendered view's
    std::int32_t viewWidth = 0;  // pixels
    std::int32_t viewHeight = 0; // pixels
    double selectedDate = 0.0;   // the day to draw (its time of day is ignored)
};

// One position's disc of a body with phases (the moon).
struct LitDisc {
    double radius = 0.0;           // pixels
    double illuminated = 0.0;      // lit fraction, 0 to 1
    double brightLimbAngle = 0.0;  // degrees clockwise from straight up on the picture
};

// The lit part of a body with phases along its track: drawn as lit discs laid over the picture
// instead of outlines ANDed into it (the crossing carries its own phase).
struct TrackPhases {
    std::vector<LitDisc> discs;  // one per position
};

struct Track {
    Body body = Body::sun;
    Model model = Model::spec;
    std::int32_t riseMode = 0;        // 1: rising side (summit azimuth up to 180), 0: setting side
    std::int32_t radiusPixels = 0;    // trunc(semidiameter * pixelsPerDegree), the first position's
    std::int32_t diameterPixels = 0;  // trunc(semidiameter * pixelsPerDegree * 2)
    std::array<std::int32_t, trackCapacity> trackX{};
    std::array<std::int32_t, trackCapacity> trackY{};
    std::array<std::int32_t, trackCapacity> trackSeconds{};  // Japan Standard Time, seconds since midnight
    std::int32_t trackCount = 0;
    std::int32_t trackInView = 0;  // 1 when a position lies inside the view less its margin
    // The connecting line runs from position 0 to this one: the first after it whose y is
    // below 2, or the last.
    std::int32_t lineEnd = 0;
    bool cutAtCapacity = false;    // the body had not left the view's top when the track was full
    SunEventResult event;          // the program's own model: the sunrise or sunset the track starts from
    double eventTime = 0.0;        // the rise or set: fraction of a day (whole seconds in the precise model)
    CivilDate date;                // calcYear, calcMonth, calcDay of the day drawn
    // The precise model's: the rise or set of the day (seconds after 0:00 JST; none on a day
    // without one), the day's meeting of the body's centre with the target, and whether the
    // target is the skyline (else the summit point).
    std::optional<double> horizonEvent;
    std::optional<PreciseEvent> crossing;
    bool onSkyline = true;
    std::optional<TrackPhases> phases;  // a body with phases
};

// Positions, times and sizes of the sun's track in the program's own model, seen from
// `viewpoint`; `semidiameter` (degrees) is the sun's apparent radius as the last sun position
// left it. The sunrise or sunset iteration carries its hour angle in `sunriseState` as the
// program does.
Track ComputeSunTrack(const TrackRequest& request, const GeoPoint& viewpoint, double semidiameter,
                      SunriseState& sunriseState);

// Puts the next position into the track (which must not be full) and notes whether it lies in
// the view; false when the track is complete: that position stands 10 pixels or more above the
// view's top, or the track is full (cutAtCapacity).
bool AddTrackPosition(Track& track, PixelPoint p, std::int32_t seconds, std::int32_t viewWidth,
                      std::int32_t viewHeight);
// Sets lineEnd once every position is in.
void EndTrackLine(Track& track);

// "HH:MM" of a track position's time: 06:04, never 6:4.
std::string TrackLabel(std::int32_t seconds);

// The first two text lines drawn at the top left of the overlay.
std::string TrackDateLine(double selectedDate);  // "年月日： 2013/04/21"
// "日の出時刻： 5:16:40" or "日の入時刻： …"; the moon's "月の出時刻： …" or "月の入時刻： …".
std::string TrackEventLine(const Track& track);

// The message shown when no position lies inside the view:
// "2013/04/21には描画範囲内に太陽は来ません" ("…に月は来ません" for the moon).
std::string TrackOutOfViewMessage(Body body, double selectedDate);

}  // namespace tovenka
