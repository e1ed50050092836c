#pragma once
// The silhouette of the mountain as seen from a viewpoint: azimuth across, elevation angle up,
// both at one scale, with the summit's direction in the centre column. A sky gradient behind,
// the terrain painted far to near, a band of clouds over the grid's ragged foot, and a white
// band at the bottom with an azimuth scale.
#include <QImage>
#include <cstdint>

#include "terrain/height_grid.h"
#include "terrain/summit_geometry.h"
#include "terrain/view_directions.h"
#include "terrain/view_fields.h"

namespace tovenka {

// Colours of the normal display and of the alignment display (a flat silhouette against an
// orange sky).
inline constexpr Rgb skyTopColour{177, 207, 235};
inline constexpr Rgb skyBottomColour{240, 250, 255};
inline constexpr Rgb alignmentSkyTopColour{230, 160, 90};
inline constexpr Rgb alignmentSkyBottomColour{255, 181, 84};
inline constexpr Rgb silhouetteColour{125, 83, 69};

// Picture rows of the scale's labels sit below baseY, the ticks above it.
inline constexpr std::int32_t baseBandMargin = 30;  // pixels of white above baseY

struct RenderRequest {
    GeoPoint viewpoint;
    std::int32_t viewWidth = 0;   // pixels, at least 1
    std::int32_t viewHeight = 0;  // pixels, at least 1
    bool alignmentViewActive = false;
    std::int32_t cloudOffset = 0;  // cloud picture column at the picture's left edge (see CloudOffset)
};

struct RenderedView {
    QImage picture;  // Format_RGB32, viewWidth x viewHeight
    ViewFields fields;
};

// The whole drawing: the grid pass (ComputeViewDirections), the view's numbers
// (ComputeViewFields), then the painting pass (DrawViewPicture). Scale labels need a
// QGuiApplication for their font; without one the ticks are drawn unlabelled.
RenderedView RenderView(const HeightGrid& grid, const QImage& cloudPicture, const RenderRequest& request);

// The painting pass alone, from the tables of the grid pass.
QImage DrawViewPicture(const ViewDirections& directions, const ViewFields& fields, const HeightGrid& grid,
                       const QImage& cloudPicture, const RenderRequest& request);

}  // namespace tovenka
