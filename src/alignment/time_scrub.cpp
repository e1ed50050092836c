/*
 * Turns the mouse position over the view into a point on the drawn track: ScrubTrack finds the
 * segment whose x range holds the mouse, interpolates y and seconds along it, places the read-out
 * box and ring beside that point, and builds the read-out with ScrubText.
 */
#include "alignment/time_scrub.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/date_value.h"

namespace tovenka {

std::optional<ScrubPoint> ScrubTrack(const Track& track, bool sunOverlayShown, std::int32_t viewHeight,
                                     double selectedDate, std::int32_t mouseX, std::int32_t mouseY) {
    if (!sunOverlayShown || mouseY >= viewHeight) return std::nullopt;
    // Capping at trackCapacity keeps the loop inside trackX, trackY and trackSeconds when
    // trackCount is larger.
    const std::int32_t count = std::min(track.trackCount, static_cast<std::int32_t>(trackCapacity));
    int match = -1;
    // Every segment is tested and a later match overwrites an earlier one, so the highest matching
    // index wins.
    for (int k = 0; k + 1 < count; ++k) {
        const std::int32_t x0 = track.trackX[k], x1 = track.trackX[k + 1];
        const bool matches = track.riseMode == 0 ? (x1 <= mouseX && mouseX < x0 && track.trackY[k] > 0)
                                                 : (x0 <= mouseX && mouseX < x1);
        if (matches) match = k;
    }
    if (match < 0) return std::nullopt;

    const int k = match;
    // dx is never 0 here, because a match needs x0 and x1 to differ strictly.
    const double dx = static_cast<double>(track.trackX[k + 1]) - track.trackX[k];
    const double slopeY = (static_cast<double>(track.trackY[k + 1]) - track.trackY[k]) / dx;
    const double slopeS = (static_cast<double>(track.trackSeconds[k + 1]) - track.trackSeconds[k]) / dx;
    ScrubPoint p;
    p.segment = k;
    p.x = mouseX;
    // The line through step k, written from step k's own value so that at its x the result is
    // that step's value exactly (x * m + (v - xk * m) can round just below it).
    const double offset = static_cast<double>(mouseX) - track.trackX[k];
    // trunc rounds toward zero, so 120.9 gives 120.
    p.y = static_cast<std::int32_t>(std::trunc(track.trackY[k] + offset * slopeY));
    p.seconds = static_cast<std::int32_t>(std::trunc(track.trackSeconds[k] + offset * slopeS));
    p.text = ScrubText(selectedDate, p.seconds);
    p.labelLeft = mouseX + track.radiusPixels + 6;
    p.labelTop = p.y - 6;
    p.ringLeft = mouseX - track.radiusPixels - 1;
    p.ringTop = p.y - track.radiusPixels - 1;
    return p;
}

std::string ScrubText(double selectedDate, std::int32_t seconds) {
    // For 21912 seconds this gives 6 hours, 5 minutes and 12 seconds, printed as 6:05:12.
    const int hours = seconds / 3600;
    const int minutes = (seconds - 3600 * hours) / 60;
    const int rest = seconds - 3600 * hours - 60 * minutes;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%d:%02d:%02d", hours, minutes, rest);
    return FormatShortDate(selectedDate) + "  " + clock;
}

}  // namespace tovenka
