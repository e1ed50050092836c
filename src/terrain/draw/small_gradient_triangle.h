#pragma once
// Most of the terrain's triangles cover a pixel or two of a box a few pixels across. For those,
// setting up FillGradientTriangle's edge walk and colour planes costs more than the pixels: this
// tests each pixel centre of the small box directly and computes the colour planes two channels
// at a time. Same pixels and same colours, to the bit: the same edge functions and fill rule as
// RasterizeTriangleRows, the same double expressions, in the same order, as FillGradientTriangle.
#include <cstdint>
#include <optional>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "terrain/draw/colour_planes.h"
#include "terrain/draw/gradient_triangle.h"
#include "terrain/triangle_raster.h"

namespace tovenka {

// The largest box, in pixel centres, filled this way; larger triangles take the edge walk.
inline constexpr std::int32_t smallTriangleCentres = 16;

namespace small_triangle_detail {

#if defined(__SSE2__)
// One pixel's colour from the three channel planes (ColourPlanes' arithmetic).
struct Planes {
    // Lanes (blue, green) and (red, red): two channels per instruction; the packed arithmetic is
    // the scalar arithmetic lane by lane.
    __m128d baseBG, perXBG, perYBG, baseRR, perXRR, perYRR;

    static Planes Of(const GradientVertex& a, const GradientVertex& b, const GradientVertex& c, double inverseArea) {
        Planes p;
        const __m128d bx = _mm_set1_pd(b.x - a.x), by = _mm_set1_pd(b.y - a.y), cx = _mm_set1_pd(c.x - a.x),
                      cy = _mm_set1_pd(c.y - a.y), inverse = _mm_set1_pd(inverseArea);
        const __m128d toCentreX = _mm_set1_pd(0.5 - a.x), toCentreY = _mm_set1_pd(0.5 - a.y);
        const auto plane = [&](__m128d va, __m128d vb, __m128d vc, __m128d& base, __m128d& perX, __m128d& perY) {
            const __m128d db = _mm_sub_pd(vb, va), dc = _mm_sub_pd(vc, va);
            perX = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(db, cy), _mm_mul_pd(dc, by)), inverse);
            perY = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(dc, bx), _mm_mul_pd(db, cx)), inverse);
            base = _mm_add_pd(_mm_add_pd(va, _mm_mul_pd(perX, toCentreX)), _mm_mul_pd(perY, toCentreY));
        };
        const auto blueGreen = [](const GradientVertex& v) { return _mm_set_pd(v.colour.green, v.colour.blue); };
        const auto redRed = [](const GradientVertex& v) { return _mm_set1_pd(v.colour.red); };
        plane(blueGreen(a), blueGreen(b), blueGreen(c), p.baseBG, p.perXBG, p.perYBG);
        plane(redRed(a), redRed(b), redRed(c), p.baseRR, p.perXRR, p.perYRR);
        return p;
    }

    QRgb At(std::int32_t x, std::int32_t y) const {
        const __m128d px = _mm_set1_pd(x), py = _mm_set1_pd(y), half = _mm_set1_pd(0.5);
        const __m128d bg = _mm_add_pd(_mm_add_pd(_mm_add_pd(baseBG, _mm_mul_pd(perXBG, px)), _mm_mul_pd(perYBG, py)), half);
        const __m128d rr = _mm_add_pd(_mm_add_pd(_mm_add_pd(baseRR, _mm_mul_pd(perXRR, px)), _mm_mul_pd(perYRR, py)), half);
        // Truncated to int32 (blue, green, red, red), then clamped to 0..255 by the two saturating
        // packs: bytes blue, green, red, red, the pixel once the last is made opaque.
        const __m128i channels = _mm_unpacklo_epi64(_mm_cvttpd_epi32(bg), _mm_cvttpd_epi32(rr));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(channels, channels), channels);
        return 0xff000000u | (static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes)) & 0x00ffffffu);
    }
};
#else
using Planes = ColourPlanes;
#endif

}  // namespace small_triangle_detail

// Fills the triangle as FillGradientTriangle would when its box of pixel centres on the canvas,
// columns firstColumn..lastColumn and rows firstRow..lastRow (already clipped to the canvas and
// not empty), holds at most smallTriangleCentres centres and its corners lie within the
// rasteriser's clamping limit. Returns false, painting nothing, for any other triangle.
inline bool FillSmallGradientTriangle(const PixelCanvas& canvas, const GradientVertex& a, const GradientVertex& b,
                                      const GradientVertex& c, std::int32_t firstColumn, std::int32_t lastColumn,
                                      std::int32_t firstRow, std::int32_t lastRow) {
    using std::int64_t;
    using namespace small_triangle_detail;
    const int64_t columns = int64_t{lastColumn} - firstColumn + 1, rows = int64_t{lastRow} - firstRow + 1;
    if (columns * rows > smallTriangleCentres) return false;
    const auto within = [](const GradientVertex& v) {
        return v.x >= -raster_detail::coordinateLimit && v.x <= raster_detail::coordinateLimit &&
               v.y >= -raster_detail::coordinateLimit && v.y <= raster_detail::coordinateLimit;
    };
    if (!within(a) || !within(b) || !within(c)) return false;

    const int64_t ax = a.x, ay = a.y;
    int64_t bx = b.x, by = b.y, cx = c.x, cy = c.y;
    const int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0) return true;  // covers nothing
    if (area < 0) {  // the inside on the positive side of every edge
        std::swap(bx, cx);
        std::swap(by, cy);
    }
    // Each edge's function at the centre of (firstColumn, firstRow), in doubled coordinates, less
    // its bias (centres on a top or left edge are inside, on the others outside).
    struct Edge {
        int64_t value, perColumn, perRow;
    };
    const auto edge = [firstColumn, firstRow](int64_t px, int64_t py, int64_t qx, int64_t qy) {
        const int64_t dx = 2 * (qx - px), dy = 2 * (qy - py);
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        return Edge{dx * (2 * int64_t{firstRow} + 1 - 2 * py) - dy * (2 * int64_t{firstColumn} + 1 - 2 * px) -
                        (topLeft ? 0 : 1),
                    -2 * dy, 2 * dx};
    };
    const Edge e0 = edge(ax, ay, bx, by), e1 = edge(bx, by, cx, cy), e2 = edge(cx, cy, ax, ay);

    const bool flat = a.colour == b.colour && a.colour == c.colour;
    std::optional<Planes> planes;  // set up at the first covered centre
    int64_t v0 = e0.value, v1 = e1.value, v2 = e2.value;
    for (std::int32_t y = firstRow; y <= lastRow; ++y) {
        int64_t w0 = v0, w1 = v1, w2 = v2;
        QRgb* line = nullptr;
        for (std::int32_t x = firstColumn; x <= lastColumn; ++x) {
            if ((w0 | w1 | w2) >= 0 && !(canvas.painted != nullptr && canvas.PaintedRow(y)[x])) {
                if (canvas.painted != nullptr) canvas.PaintedRow(y)[x] = 1;
                if (!line) line = canvas.Row(y);
                if (flat) {
                    line[x] = PackPixel(a.colour.red, a.colour.green, a.colour.blue);
                } else {
                    if (!planes) {
                        const double doubleArea = static_cast<double>(b.x - a.x) * (c.y - a.y) -
                                                  static_cast<double>(b.y - a.y) * (c.x - a.x);
                        planes = Planes::Of(a, b, c, 1 / doubleArea);
                    }
                    line[x] = planes->At(x, y);
                }
            }
            w0 += e0.perColumn;
            w1 += e1.perColumn;
            w2 += e2.perColumn;
        }
        v0 += e0.perRow;
        v1 += e1.perRow;
        v2 += e2.perRow;
    }
    return true;
}

}  // namespace tovenka
