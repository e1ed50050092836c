#pragma once
// Gouraud-shaded triangles written straight into the scanlines of a picture.
#include <QImage>
#include <cstdint>

#include "terrain/height_grid.h"

namespace tovenka {

struct GradientVertex {
    std::int32_t x = 0;  // pixels
    std::int32_t y = 0;
    Rgb colour;
};

// Fills the triangle on a Format_RGB32 picture, each channel interpolated linearly between the
// vertices and sampled at pixel centres; covered pixels follow RasterizeTriangle's fill rule
// and the picture's bounds. No outline.
void FillGradientTriangle(QImage& picture, const GradientVertex& a, const GradientVertex& b, const GradientVertex& c);

}  // namespace tovenka
