#pragma once
// The sun-track overlay: black on white, the view's size, laid over the view picture with a
// bitwise AND so that white leaves the picture unchanged.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "alignment/precise_display.h"
#include "alignment/body_track.h"
#include "terrain/view_fields.h"

namespace tovenka {

struct BodyTrackDrawing {
    QImage overlay;  // sunOverlay: Format_RGB32, viewWidth x viewHeight
    Track track;
    // The day's track misses the view less its margin: the window shows missMessage.
    bool missMessageDue = false;
    std::string missMessage;
};

// The track of `selectedDate` over the view described by `fields` (the last rendering's): a disc
// outline of the sun's size with a centre mark at every step, an "HH:MM" label beside each step
// whose label does not overlap the last label drawn, the connecting line, a mark where the track
// passes the summit's direction, and the date and sunrise or sunset time at the top left. `semidiameter` is
// the sun's apparent radius in degrees as the last sun position left it. Texts need a
// QGuiApplication (fonts); without one the overlay has the discs and the line only.
BodyTrackDrawing DrawSunTrack(const ViewFields& fields, double selectedDate, const GeoPoint& viewpoint,
                             double semidiameter, SunriseState& sunriseState);

// The same for the precise model, aimed at `aim` (the current viewpoint's).
BodyTrackDrawing DrawPreciseSunTrack(const ViewFields& fields, double selectedDate, const PreciseAim& aim);

// The overlay drawn for an already computed track; `labelBoxes`, when given, receives the
// rectangles of the time labels drawn, in track order.
QImage DrawSunTrackOverlay(const Track& track, std::int32_t viewWidth, std::int32_t viewHeight,
                           double selectedDate, std::vector<QRect>* labelBoxes = nullptr);

// The overlay of a precise track: the same drawing with the positions' times to the second, and
// the moment the sun's centre meets the target under the sunrise or sunset time.
QImage DrawPreciseSunTrackOverlay(const PreciseSunTrack& track, std::int32_t viewWidth, std::int32_t viewHeight,
                                  double selectedDate, std::vector<QRect>* labelBoxes = nullptr);

// The row at which the track's connecting line passes `column`, or nullopt when it does not.
std::optional<std::int32_t> TrackCrossing(const Track& track, std::int32_t column);

// Where the track passes the summit's direction (the view's centre column): a short upright
// stroke through the track and a small triangle above it pointing down at the crossing.
void DrawSummitMark(QPainter& painter, const Track& track, std::int32_t summitColumn);

// The picture with the overlay laid over it by a bitwise AND of the pixels (both the same size).
void CombineSunOverlay(QImage& picture, const QImage& overlay);

}  // namespace tovenka
