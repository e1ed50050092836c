#pragma once
// The view's scale, centre and framing numbers, fixed by every drawing and read by whatever is
// drawn over the picture afterwards.
#include <cstdint>
#include <vector>

#include "terrain/view_directions.h"
#include "terrain/view_projection.h"

namespace tovenka {

struct ViewFields {
    float summitAzimuth = 0.0f;       // degrees
    float viewCentreAltitude = 0.0f;  // degrees
    float summitAltitude = 0.0f;      // degrees
    float summitDistance = 0.0f;      // km
    std::int32_t viewWidth = 0;       // pixels
    std::int32_t viewHeight = 0;      // pixels
    float pixelsPerDegree = 0.0f;     // the grid's azimuth span fills 90 % of the width
    std::int32_t referenceFocalLength = 0;  // mm on a 36 mm wide frame; 0 when no lens spans the view
    std::int32_t summitTopY = 0;      // row of the highest terrain direction
    std::int32_t edgeY = 0;           // row of the highest direction on the grid's outer ring
    std::int32_t baseY = 0;           // row of the lowest terrain direction
    double azimuthMinimum = 0, azimuthMaximum = 0;    // degrees relative to summitAzimuth
    double altitudeMinimum = 0, altitudeMaximum = 0;  // degrees relative to viewCentreAltitude
    double edgeAltitude = 0;                          // degrees relative to viewCentreAltitude
    int sector = 1;                   // 1 looking north, 2 east, 3 south, 4 west
    std::int32_t scaleFirst = 0;      // first whole degree of the azimuth scale
    std::int32_t scaleLast = 0;       // Trunc(largest azimuth + 1); the ticks run on to scaleLast + 1

    ViewProjection Projection() const {
        return {summitAzimuth, viewCentreAltitude, pixelsPerDegree, viewWidth / 2, viewHeight / 2};
    }
    float AzimuthSpan() const { return static_cast<float>(azimuthMaximum - azimuthMinimum); }
};

ViewFields ComputeViewFields(const ViewDirections& directions, std::int32_t viewWidth, std::int32_t viewHeight);

// The direction the viewer looks, from the summit's azimuth: 1 for [315, 45), 2 for [45, 135),
// 3 for [135, 225), 4 for [225, 315).
int ViewSector(float summitAzimuth);

// The focal length in mm whose horizontal field on a 36 mm frame equals the span (degrees),
// cut down to a multiple of 5. No lens spans 180 degrees or more: those give 0.
std::int32_t ReferenceFocalLength(float azimuthSpan);

struct ScaleTick {
    std::int32_t degree = 0;  // not wrapped: 360 and more, or negative, across north
    std::int32_t x = 0;       // column
    std::int32_t length = 0;  // pixels up from baseY: 20 at multiples of 5, else 10
    bool labelled = false;    // every tick when there are at most 30, else multiples of 5 (or
                              // of 10, 30, 90 where those would crowd together)
};
std::vector<ScaleTick> AzimuthScaleTicks(const ViewFields& fields);

}  // namespace tovenka
