/*
 * Builds a body's track for one day. ComputeSunTrack finds the sunrise or sunset, steps the sun
 * two minutes at a time and hands each projected position to AddTrackPosition until it reports the
 * track complete. EndTrackLine then sets where the connecting line stops. The other functions
 * format the overlay texts, with words chosen by body.
 */
#include "alignment/body_track.h"

#include <cmath>
#include <cstdio>

#include "base/date_value.h"
#include "astro/sun_position.h"
#include "base/vector_state.h"

namespace tovenka {
namespace {

// How the track's texts name a body.
struct BodyWords {
    const char* name;
    const char* riseTime;
    const char* setTime;
};

// Any body other than the moon gets the sun's words.
const BodyWords& WordsOf(Body body) {
    static const BodyWords sun{"太陽", "日の出時刻： ", "日の入時刻： "};
    static const BodyWords moon{"月", "月の出時刻： ", "月の入時刻： "};
    return body == Body::moon ? moon : sun;
}

}  // namespace

Track ComputeSunTrack(const TrackRequest& request, const GeoPoint& viewpoint, double semidiameter,
                      SunriseState& sunriseState) {
    ClearUpperVectorState();  // see vector_state.h
    Track track;
    const ViewProjection& projection = request.projection;
    // Example: 0.27 degrees at 10 pixels per degree gives 2.7, so radius 2 and diameter trunc(5.4)
    // = 5.
    const double scaled = semidiameter * projection.pixelsPerDegree;
    track.radiusPixels = TruncToPixel(scaled);
    track.diameterPixels = TruncToPixel(scaled * 2);  // from the product: may exceed twice the radius
    track.date = DecodeDate(request.selectedDate);

    // Azimuth exactly 180 counts as the sunrise side.
    const bool sunrise = !(projection.summitAzimuth > 180);
    track.riseMode = sunrise ? 1 : 0;
    track.event = ComputeSunriseOrSunset(track.date.year, track.date.month, track.date.day,
                                         sunrise ? SunEvent::sunrise : SunEvent::sunset, viewpoint, sunriseState);
    track.eventTime = track.event.time;
    const int step = sunrise ? 2 : -2;                                            // minutes
    // Example: eventTime 0.2229 gives 320.976 minutes, so the track starts at 05:20.
    const int startMinute = static_cast<int>(std::trunc(track.eventTime * 24 * 60));  // seconds dropped

    // Unbounded here; AddTrackPosition ends it at the latest when the track is full.
    for (int i = 0;; ++i) {
        // Example: startMinute 320, step 2, i = 1 gives s = 19320, that is 05:22:00; s stays a
        // whole minute, so second is always 0.
        const int s = 60 * startMinute + i * step * 60;
        const int hour = s / 3600;
        const int minute = s / 60 - 60 * hour;
        const int second = s - 3600 * hour - 60 * minute;
        const SunPosition sun = ComputeSunPosition(
            CalcTime{track.date.year, track.date.month, track.date.day, hour, minute, second},
            viewpoint.latitude, viewpoint.longitude);
        if (!AddTrackPosition(track, projection.Project(sun.azimuth, sun.apparentAltitude), s, request.viewWidth,
                              request.viewHeight)) {
            break;
        }
    }
    EndTrackLine(track);
    return track;
}

bool AddTrackPosition(Track& track, PixelPoint p, std::int32_t seconds, std::int32_t viewWidth,
                      std::int32_t viewHeight) {
    // The caller must not pass a full track; the count is incremented before the checks.
    const int i = track.trackCount++;
    track.trackX[i] = p.x;
    track.trackY[i] = p.y;
    track.trackSeconds[i] = seconds;
    // Strict bounds; once set, trackInView stays 1.
    if (p.x > trackViewMargin && p.x < viewWidth - trackViewMargin && p.y > trackViewMargin &&
        p.y < viewHeight - trackViewMargin) {
        track.trackInView = 1;
    }
    // Tested before capacity, so a last slot above the view ends the track without cutAtCapacity.
    if (p.y <= -10) return false;  // 10 pixels above the view's top: done
    if (track.trackCount == trackCapacity) {
        track.cutAtCapacity = true;
        return false;
    }
    return true;
}

void EndTrackLine(Track& track) {
    // Defaults to the last index, which is -1 for an empty track.
    track.lineEnd = track.trackCount - 1;
    // Starts at 1, so position 0 never ends the line even when it lies near the top.
    for (int k = 1; k < track.trackCount; ++k) {
        if (track.trackY[k] < 2) {
            track.lineEnd = k;
            break;
        }
    }
}

std::string TrackLabel(std::int32_t seconds) {
    // Leftover seconds are dropped: 21899 gives 06:04.
    const int hour = seconds / 3600;
    const int minute = seconds / 60 - 60 * hour;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

std::string TrackDateLine(double selectedDate) { return "年月日： " + FormatShortDate(selectedDate); }

std::string TrackEventLine(const Track& track) {
    const BodyWords& words = WordsOf(track.body);
    // riseMode 1 picks the rise words, 0 the set words.
    return std::string(track.riseMode ? words.riseTime : words.setTime) + FormatLongTime(track.eventTime);
}

std::string TrackOutOfViewMessage(Body body, double selectedDate) {
    return FormatShortDate(selectedDate) + "には描画範囲内に" + WordsOf(body).name + "は来ません";
}

}  // namespace tovenka
