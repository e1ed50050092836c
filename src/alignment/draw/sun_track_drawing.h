#pragma once
// The sun-track overlay: black on white, the view's size, laid over the view picture with a
// bitwise AND so that white leaves the picture unchanged.
#include <QImage>
#include <string>

#include "alignment/sun_track.h"
#include "terrain/view_fields.h"

namespace tovenka {

struct SunTrackDrawing {
    QImage overlay;  // sunOverlay: Format_RGB32, viewWidth x viewHeight
    SunTrack track;
    // The day's track misses the view less its margin: the window shows missMessage.
    bool missMessageDue = false;
    std::string missMessage;
};

// The track of `selectedDate` over the view described by `fields` (the last rendering's): a disc
// outline of the sun's size with a centre mark and an "HH:MM" label at every step, the
// connecting line, and the date and sunrise or sunset time at the top left. `semidiameter` is
// the sun's apparent radius in degrees as the last sun position left it. Texts need a
// QGuiApplication (fonts); without one the overlay has the discs and the line only.
SunTrackDrawing DrawSunTrack(const ViewFields& fields, double selectedDate, const GeoPoint& viewpoint,
                             double semidiameter, SunriseState& sunriseState);

// The overlay drawn for an already computed track.
QImage DrawSunTrackOverlay(const SunTrack& track, std::int32_t viewWidth, std::int32_t viewHeight,
                           double selectedDate);

// The picture with the overlay laid over it by a bitwise AND of the pixels (both the same size).
void CombineSunOverlay(QImage& picture, const QImage& overlay);

}  // namespace tovenka
