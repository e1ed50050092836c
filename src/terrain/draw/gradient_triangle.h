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

// A Format_RGB32 picture's pixels, taken from the picture once (which detaches it once) so that
// the tens of thousands of triangles of one drawing need not ask the picture each time, and
// several threads can paint boxes of it. Empty (width 0) for a picture of another depth.
// Valid while the picture lives and is not resized.
struct PixelCanvas {
    uchar* bits = nullptr;
    qsizetype stride = 0;  // bytes per line
    std::int32_t width = 0;  // the picture's
    std::int32_t firstRow = 0;  // the rows painted: firstRow up to, not including, endRow
    std::int32_t endRow = 0;
    std::int32_t firstColumn = 0;  // the columns painted: firstColumn up to, not including, endColumn
    std::int32_t endColumn = 0;

    // When set, one byte per pixel (width bytes a row): a pixel whose byte is set keeps its
    // colour, and the triangles set the bytes of those they paint. Painted near to far, the
    // nearest triangle over a pixel then keeps it, as when painted far to near without one.
    std::uint8_t* painted = nullptr;

    explicit PixelCanvas(QImage& picture);
    QRgb* Row(std::int32_t y) const { return reinterpret_cast<QRgb*>(bits + y * stride); }
    std::uint8_t* PaintedRow(std::int32_t y) const { return painted + static_cast<qsizetype>(y) * width; }
};

// Fills the triangle on a Format_RGB32 picture, each channel interpolated linearly between the
// vertices and sampled at pixel centres; covered pixels follow RasterizeTriangle's fill rule
// and the picture's bounds. No outline.
void FillGradientTriangle(const PixelCanvas& canvas, const GradientVertex& a, const GradientVertex& b,
                          const GradientVertex& c);
void FillGradientTriangle(QImage& picture, const GradientVertex& a, const GradientVertex& b, const GradientVertex& c);

}  // namespace tovenka
