#pragma once
// Reading off the sun's time along the track with the mouse: the mouse's x picks the segment of
// the track under it, and the position and time are interpolated linearly in x between the
// segment's two steps.
#include <cstdint>
#include <optional>
#include <string>

#include "alignment/body_track.h"

namespace tovenka {

struct ScrubPoint {
    std::int32_t segment = 0;  // k: the segment from position k to k + 1
    std::int32_t x = 0;        // scrubX: the mouse's x
    std::int32_t y = 0;        // scrubY: the track's y there
    std::int32_t seconds = 0;  // Japan Standard Time, seconds since midnight
    std::string text;          // scrubText: "2013/04/21  6:05:12"
    // Where the window puts its read-out box (Memo2) and the ring (Shape1), top-left corners.
    std::int32_t labelLeft = 0, labelTop = 0;
    std::int32_t ringLeft = 0, ringTop = 0;
};

// The sun under the mouse at (mouseX, mouseY), or nullopt when none: no track shown, the mouse
// below the view (over the control panel), or no segment spans its x. On a sunset-side track a
// segment matches when trackX[k+1] <= x < trackX[k] and its start lies below the view's top
// (trackY[k] > 0); on a sunrise-side track when trackX[k] <= x < trackX[k+1]. The highest
// matching segment wins.
std::optional<ScrubPoint> ScrubTrack(const Track& track, bool sunOverlayShown, std::int32_t viewHeight,
                                     double selectedDate, std::int32_t mouseX, std::int32_t mouseY);

// The read-out text: the short date, two blanks, then H:MM:SS.
std::string ScrubText(double selectedDate, std::int32_t seconds);

}  // namespace tovenka
