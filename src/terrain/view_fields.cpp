#include "terrain/view_fields.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"

namespace tovenka {

int ViewSector(float a) {
    if (a >= 45 && a < 135) return 2;
    if (a >= 135 && a < 225) return 3;
    if (a >= 225 && a < 315) return 4;
    return 1;
}

std::int32_t ReferenceFocalLength(float azimuthSpan) {
    // From beside or inside the grid the span reaches half a circle or more, where the lens
    // formula would turn negative; a span of nothing (an empty grid) would divide by zero.
    if (!(azimuthSpan > 0) || azimuthSpan >= 180) return 0;
    const float field = static_cast<float>(azimuthSpan * degToRad);  // radians
    const double millimetres = std::min(18 / std::tan(field / 2.0), 1e6);
    return 5 * static_cast<std::int32_t>(millimetres / 5);
}

ViewFields ComputeViewFields(const ViewDirections& d, std::int32_t viewWidth, std::int32_t viewHeight) {
    ViewFields f;
    f.summitAzimuth = d.reference.summitAzimuth;
    f.viewCentreAltitude = d.reference.viewCentreAltitude;
    f.summitAltitude = d.reference.summitAltitude;
    f.summitDistance = d.reference.summitDistance;
    f.viewWidth = viewWidth;
    f.viewHeight = viewHeight;
    f.azimuthMinimum = d.azimuthMinimum;
    f.azimuthMaximum = d.azimuthMaximum;
    f.altitudeMinimum = d.altitudeMinimum;
    f.altitudeMaximum = d.altitudeMaximum;
    f.edgeAltitude = d.edgeAltitude;

    const float span = f.AzimuthSpan();
    f.pixelsPerDegree = span > 0 ? static_cast<float>(viewWidth * 0.9 / span) : 0.0f;
    f.referenceFocalLength = ReferenceFocalLength(span);
    f.sector = ViewSector(f.summitAzimuth);

    const double cy = viewHeight / 2;
    f.summitTopY = TruncToPixel(cy - f.altitudeMaximum * f.pixelsPerDegree);
    f.edgeY = TruncToPixel(cy - f.edgeAltitude * f.pixelsPerDegree);
    f.baseY = TruncToPixel(cy - f.altitudeMinimum * f.pixelsPerDegree);
    f.scaleFirst = TruncToPixel(f.azimuthMinimum + f.summitAzimuth);
    f.scaleLast = TruncToPixel(f.azimuthMaximum + f.summitAzimuth + 1);
    return f;
}

std::vector<ScaleTick> AzimuthScaleTicks(const ViewFields& f) {
    const std::int32_t n = f.scaleLast - f.scaleFirst + 1;
    std::vector<ScaleTick> ticks;
    if (n < 0) return ticks;
    // Labels every 5 degrees once there are more than 30 ticks. Spans wide enough to crowd
    // those together (from beside or inside the grid) label every 10, 30 or 90 degrees, so
    // that labels three digits wide never overlap.
    std::int32_t labelStep = n <= 30 ? 1 : 5;
    constexpr double labelSpacing = 30;  // pixels
    for (const std::int32_t wider : {10, 30, 90}) {
        if (labelStep == 1 || labelStep * static_cast<double>(f.pixelsPerDegree) >= labelSpacing) break;
        labelStep = wider;
    }
    const std::int32_t cx = f.viewWidth / 2;
    for (std::int32_t s = 0; s <= n; ++s) {
        const std::int32_t degree = f.scaleFirst + s;
        ticks.push_back({degree, TruncToPixel((degree - static_cast<double>(f.summitAzimuth)) * f.pixelsPerDegree + cx),
                         degree % 5 == 0 ? 20 : 10, degree % labelStep == 0});
    }
    return ticks;
}

}  // namespace tovenka
