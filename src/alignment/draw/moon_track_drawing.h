#pragma once
// The moon's track drawn over the view picture: every step's disc at its apparent size with its
// lit part (the phase and the bright limb's direction), joined by a line, with "HH:MM" labels.
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <optional>
#include <vector>

#include "alignment/moon_search.h"
#include "terrain/view_projection.h"

namespace tovenka {

// The lit part of a disc of `radius` pixels around `centre`: the half disc toward the bright
// limb, closed by the terminator (a half ellipse), so that its area is `illuminated` times the
// disc's. `brightLimbAngle` in degrees clockwise from straight up, as MoonPhase gives it for a
// picture with azimuth increasing to the right.
QPainterPath MoonLitShape(QPointF centre, double radius, double illuminated, double brightLimbAngle);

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
