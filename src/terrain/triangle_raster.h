#pragma once
// Which pixels a triangle covers. A pixel belongs to a triangle when its centre lies inside;
// a centre exactly on an edge belongs to it only if that edge is a top or a left edge, so
// triangles that share an edge paint every pixel along it exactly once: no gaps, no seams.
#include <algorithm>
#include <cstdint>
#include <utility>

namespace tovenka {

struct RasterPoint {
    std::int32_t x = 0;  // pixels; the pixel (x, y) spans x..x+1, its centre is at x + 0.5
    std::int32_t y = 0;
};

namespace raster_detail {

// Coordinates beyond this are clamped, which keeps every product below in 64 bits.
inline constexpr std::int64_t coordinateLimit = std::int64_t{1} << 24;

// Triangles narrower than this (pixels, after clipping) test each pixel centre of their rows;
// wider ones find each row's ends by division.
inline constexpr std::int64_t narrowWidth = 24;

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace raster_detail

// Whether the triangle covers the centre of pixel (x, y), by the same rule as RasterizeTriangle
// (for corners within the clamping limit). A cheap test for the many triangles of a far view
// whose corners enclose at most one pixel centre.
inline bool CoversPixelCentre(RasterPoint a, RasterPoint b, RasterPoint c, std::int32_t x, std::int32_t y) {
    using std::int64_t;
    const int64_t area = (int64_t{b.x} - a.x) * (int64_t{c.y} - a.y) - (int64_t{b.y} - a.y) * (int64_t{c.x} - a.x);
    if (area == 0) return false;
    if (area < 0) std::swap(b, c);
    const int64_t sx = 2 * int64_t{x} + 1, sy = 2 * int64_t{y} + 1;
    const auto inside = [sx, sy](RasterPoint p, RasterPoint q) {
        const int64_t dx = int64_t{q.x} - p.x, dy = int64_t{q.y} - p.y;
        const int64_t value = dx * (sy - 2 * int64_t{p.y}) - dy * (sx - 2 * int64_t{p.x});
        // With y growing downward, a left edge runs upward and a top edge runs to the right.
        return value > 0 || (value == 0 && (dy < 0 || (dy == 0 && dx > 0)));
    };
    return inside(a, b) && inside(b, c) && inside(c, a);
}

// Calls span(y, xBegin, xEnd) with xBegin < xEnd (xEnd exclusive) for each row from firstRow
// up to (not including) endRow where the triangle covers pixels of the columns firstColumn up
// to (not including) endColumn, top to bottom. Degenerate triangles cover nothing. Either winding
// order gives the same pixels, and a picture painted in boxes (bands of rows or of columns) gets
// the same pixels as painted whole.
template <class SpanFn>
void RasterizeTriangleBox(RasterPoint a, RasterPoint b, RasterPoint c, std::int32_t firstColumn, std::int32_t endColumn,
                          std::int32_t firstRow, std::int32_t endRow, SpanFn&& span) {
    using std::int64_t;
    using raster_detail::coordinateLimit;
    const auto clampPoint = [](RasterPoint p) {
        return std::pair<int64_t, int64_t>{std::clamp<int64_t>(p.x, -coordinateLimit, coordinateLimit),
                                           std::clamp<int64_t>(p.y, -coordinateLimit, coordinateLimit)};
    };
    auto [ax, ay] = clampPoint(a);
    auto [bx, by] = clampPoint(b);
    auto [cx, cy] = clampPoint(c);
    const int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0) return;
    if (area < 0) {  // make the inside the positive side of every edge
        std::swap(bx, cx);
        std::swap(by, cy);
    }

    const int64_t yFirst = std::max<int64_t>(firstRow, std::min({ay, by, cy}));
    const int64_t yLast = std::min<int64_t>(endRow - 1, std::max({ay, by, cy}) - 1);
    const int64_t xFirst = std::max<int64_t>(firstColumn, std::min({ax, bx, cx}));
    const int64_t xLast = std::min<int64_t>(endColumn - 1, std::max({ax, bx, cx}) - 1);
    if (yFirst > yLast || xFirst > xLast) return;

    // Edge p -> q in doubled coordinates, so that pixel centres (2x + 1, 2y + 1) are whole.
    // Its function at a centre, dx * (sy - py) - dy * (sx - px), is positive inside; centres on
    // an edge need a value of at least `bias` (0 on a top or left edge, else 1). Kept less the
    // bias: `value` at the centre (xFirst, yFirst), growing by `perColumn` to the right and by
    // `perRow` downward; a centre is covered where all three values are at least 0.
    struct Edge {
        int64_t value, perColumn, perRow;
    };
    const auto edge = [xFirst, yFirst](int64_t px, int64_t py, int64_t qx, int64_t qy) {
        const int64_t dx = 2 * (qx - px), dy = 2 * (qy - py);
        // With y growing downward, a left edge runs upward and a top edge runs to the right.
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        const int64_t bias = topLeft ? 0 : 1;
        return Edge{dx * (2 * yFirst + 1 - 2 * py) - dy * (2 * xFirst + 1 - 2 * px) - bias, -2 * dy, 2 * dx};
    };
    Edge edges[3] = {edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)};
    const auto emit = [&span](int64_t y, int64_t lo, int64_t hi) {
        span(static_cast<std::int32_t>(y), static_cast<std::int32_t>(lo), static_cast<std::int32_t>(hi + 1));
    };

    if (xLast - xFirst < raster_detail::narrowWidth) {
        // Narrow (most triangles of a terrain): each row's centres tested one by one, with
        // additions only. A row of a triangle covers one run of pixels.
        for (int64_t y = yFirst; y <= yLast; ++y) {
            int64_t v0 = edges[0].value, v1 = edges[1].value, v2 = edges[2].value;
            int64_t x = xFirst;
            while (x <= xLast && (v0 | v1 | v2) < 0) {
                ++x;
                v0 += edges[0].perColumn;
                v1 += edges[1].perColumn;
                v2 += edges[2].perColumn;
            }
            const int64_t lo = x;
            while (x <= xLast && (v0 | v1 | v2) >= 0) {
                ++x;
                v0 += edges[0].perColumn;
                v1 += edges[1].perColumn;
                v2 += edges[2].perColumn;
            }
            if (x > lo) emit(y, lo, x - 1);
            for (Edge& e : edges) e.value += e.perRow;
        }
        return;
    }

    // Wide: each edge bounds a row's x from one side, value + perColumn * (x - xFirst) >= 0,
    // x >= xFirst + ceil(-value / perColumn) when perColumn > 0, x <= xFirst + floor(value /
    // -perColumn) when it is negative. From row to row the value grows by perRow: its quotient
    // and remainder by |perColumn| are carried along, so the rows need no division.
    struct Bound {
        int kind = 0;                 // +1: lower bound, -1: upper bound, 0: all or nothing
        int64_t quotient = 0;         // floor(value / divisor)
        int64_t remainder = 0;        // 0 <= remainder < divisor; with kind 0 the value itself
        int64_t divisor = 1;          // |perColumn|
        int64_t quotientStep = 0, remainderStep = 0;  // perRow split the same way
    };
    Bound bounds[3];
    for (int k = 0; k < 3; ++k) {
        const Edge& e = edges[k];
        Bound& b = bounds[k];
        if (e.perColumn == 0) {
            b.remainder = e.value;
            b.remainderStep = e.perRow;
            continue;
        }
        b.kind = e.perColumn > 0 ? 1 : -1;
        b.divisor = e.perColumn > 0 ? e.perColumn : -e.perColumn;
        b.quotient = raster_detail::FloorDiv(e.value, b.divisor);
        b.remainder = e.value - b.quotient * b.divisor;
        if (yLast > yFirst) {
            b.quotientStep = raster_detail::FloorDiv(e.perRow, b.divisor);
            b.remainderStep = e.perRow - b.quotientStep * b.divisor;
        }
    }
    for (int64_t y = yFirst;; ++y) {
        int64_t lo = xFirst, hi = xLast;
        for (const Bound& b : bounds) {
            if (b.kind > 0) lo = std::max(lo, xFirst - b.quotient);
            else if (b.kind < 0) hi = std::min(hi, xFirst + b.quotient);
            else if (b.remainder < 0) hi = lo - 1;
        }
        if (lo <= hi) emit(y, lo, hi);
        if (y == yLast) break;
        for (Bound& b : bounds) {
            b.quotient += b.quotientStep;
            b.remainder += b.remainderStep;
            if (b.kind != 0 && b.remainder >= b.divisor) {
                b.remainder -= b.divisor;
                ++b.quotient;
            }
        }
    }
}

// The same over the rows firstRow up to endRow of a picture `width` wide.
template <class SpanFn>
void RasterizeTriangleRows(RasterPoint a, RasterPoint b, RasterPoint c, std::int32_t width, std::int32_t firstRow,
                           std::int32_t endRow, SpanFn&& span) {
    RasterizeTriangleBox(a, b, c, 0, width, firstRow, endRow, std::forward<SpanFn>(span));
}

// The same over the whole width x height picture.
template <class SpanFn>
void RasterizeTriangle(RasterPoint a, RasterPoint b, RasterPoint c, std::int32_t width, std::int32_t height,
                       SpanFn&& span) {
    RasterizeTriangleRows(a, b, c, width, 0, height, std::forward<SpanFn>(span));
}

}  // namespace tovenka
