#pragma once
// The moon's track drawn over the view picture: every step's disc at its apparent size with its
// lit part (the phase and the bright limb's direction), joined by a line, with "HH:MM" labels.
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "alignment/moon_display.h"
#include "alignment/moon_search.h"
#include "terrain/view_fields.h"
#include "terrain/view_projection.h"

namespace tovenka {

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

// The window's moon track over the view: transparent where nothing is drawn (laid over the picture
// as it is, not ANDed as the sun's), the connecting line, every step's disc at its apparent size
// with its lit part, "HH:MM:SS" labels, the mark where the track passes the summit's direction,
// and the date, the moonrise or moonset and the crossing with its phase at the top left.
// `labelBoxes`, when given, receives the rectangles of the time labels drawn.
QImage DrawPreciseMoonTrackOverlay(const PreciseMoonTrack& track, std::int32_t viewWidth, std::int32_t viewHeight,
                                   double selectedDate, std::vector<QRect>* labelBoxes = nullptr);

struct MoonTrackDrawing {
    QImage overlay;  // Format_ARGB32_Premultiplied, viewWidth x viewHeight
    PreciseMoonTrack track;
    bool missMessageDue = false;  // no position lies inside the view less its margin
    std::string missMessage;
};

// The moon's track of `selectedDate` over the view described by `fields`, aimed at `aim`.
MoonTrackDrawing DrawPreciseMoonTrack(const ViewFields& fields, double selectedDate, const PreciseAim& aim);

}  // namespace tovenka
