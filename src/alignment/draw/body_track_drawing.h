#pragma once
// A body's track drawn over the view picture. The sun's overlay is black on white, the view's
// size, laid over the picture with a bitwise AND so that white leaves the picture unchanged; a
// body with phases (the moon) is drawn on a transparent overlay, every step's disc at its
// apparent size with its lit part (the phase and the bright limb's direction).
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "alignment/body_track.h"
#include "alignment/moon_search.h"
#include "alignment/track_display.h"
#include "terrain/view_fields.h"
#include "terrain/view_projection.h"

namespace tovenka {

struct BodyTrackDrawing {
    QImage overlay;  // viewWidth x viewHeight: Format_RGB32, or with phases Format_ARGB32_Premultiplied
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

// The body's track of `selectedDate` in the precise model, aimed at `aim` (the current
// viewpoint's); outside the model's years the message says so.
BodyTrackDrawing DrawPreciseTrack(Body body, const ViewFields& fields, double selectedDate, const PreciseAim& aim);

// The overlay drawn for an already computed track; `labelBoxes`, when given, receives the
// rectangles of the time labels drawn, in track order. The precise model's positions are labelled
// to the second, with the crossing under the rise or set time. A track with phases is drawn on a
// transparent overlay laid over the picture as it is (not ANDed): the connecting line, every
// step's disc at its apparent size with its lit part, "HH:MM:SS" labels, the mark where the track
// passes the summit's direction, and the texts at the top left.
QImage DrawTrackOverlay(const Track& track, std::int32_t viewWidth, std::int32_t viewHeight, double selectedDate,
                        std::vector<QRect>* labelBoxes = nullptr);

// The row at which the track's connecting line passes `column`, or nullopt when it does not.
std::optional<std::int32_t> TrackCrossing(const Track& track, std::int32_t column);

// Where the track passes the summit's direction (the view's centre column): a short upright
// stroke through the track and a small triangle above it pointing down at the crossing.
void DrawSummitMark(QPainter& painter, const Track& track, std::int32_t summitColumn);

// The picture with the overlay laid over it by a bitwise AND of the pixels (both the same size).
void CombineSunOverlay(QImage& picture, const QImage& overlay);

// The lit part of a disc of `radius` pixels around `centre`: the half disc toward the bright
// limb, closed by the terminator (a half ellipse), so that its area is `illuminated` times the
// disc's. `brightLimbAngle` in degrees clockwise from straight up, as MoonPhase gives it for a
// picture with azimuth increasing to the right.
QPainterPath MoonLitShape(QPointF centre, double radius, double illuminated, double brightLimbAngle);

// A disc of `radius` pixels: the dark part grey, the lit part pale yellow, outlined in black.
void DrawMoonDisc(QPainter& painter, QPointF centre, double radius, double illuminated, double brightLimbAngle);

struct MoonTrackPicture {
    int drawn = 0;                      // steps whose disc touches the picture
    std::optional<double> first, last;  // their first and last times, seconds after 0:00 JST
};

// Draws the steps of `track` whose disc touches the picture and whose refracted upper limb
// stands above `horizon` (degrees; the sea horizon's dip), placed by `projection` (the rendered
// view's) at the refracted centre: the dark part grey, the lit part pale yellow, each
// disc outlined, consecutive steps joined, a time label beside each step whose label does not
// overlap the last one drawn, and `dateLine` at the top left. Texts need a QGuiApplication
// (fonts); without one the discs and the line are drawn.
MoonTrackPicture DrawMoonTrack(QImage& picture, const std::vector<MoonTrackPoint>& track,
                               const ViewProjection& projection, double horizon, const std::string& dateLine);

}  // namespace tovenka
