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

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

}  // namespace raster_detail

// Calls span(y, xBegin, xEnd) with xBegin < xEnd (xEnd exclusive) for each row of the
// width x height picture where the triangle covers pixels, top to bottom. Degenerate
// triangles cover nothing. Either winding order gives the same pixels.
template <class SpanFn>
void RasterizeTriangle(RasterPoint a, RasterPoint b, RasterPoint c, std::int32_t width, std::int32_t height,
                       SpanFn&& span) {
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

    // Edge p -> q in doubled coordinates, so that pixel centres (2x + 1, 2y + 1) are whole.
    // Its function at a centre, dx * (sy - py) - dy * (sx - px), is positive inside. A row's
    // values are constant + step * x.
    struct Edge {
        int64_t dx, dy, px, py, bias;
    };
    const auto edge = [](int64_t px, int64_t py, int64_t qx, int64_t qy) {
        Edge e{2 * (qx - px), 2 * (qy - py), 2 * px, 2 * py, 0};
        // With y growing downward, a left edge runs upward and a top edge runs to the right.
        const bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx > 0);
        e.bias = topLeft ? 0 : 1;  // centres on other edges need a strictly positive value
        return e;
    };
    const Edge edges[3] = {edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)};

    const int64_t yFirst = std::max<int64_t>(0, std::min({ay, by, cy}));
    const int64_t yLast = std::min<int64_t>(height - 1, std::max({ay, by, cy}) - 1);
    const int64_t xFirst = std::max<int64_t>(0, std::min({ax, bx, cx}));
    const int64_t xLast = std::min<int64_t>(width - 1, std::max({ax, bx, cx}) - 1);
    for (int64_t y = yFirst; y <= yLast; ++y) {
        const int64_t sy = 2 * y + 1;
        int64_t lo = xFirst, hi = xLast;
        for (const Edge& e : edges) {
            const int64_t constant = e.dx * (sy - e.py) - e.dy * (1 - e.px);
            const int64_t step = -2 * e.dy;
            // constant + step * x >= bias
            if (step > 0) lo = std::max(lo, raster_detail::CeilDiv(e.bias - constant, step));
            else if (step < 0) hi = std::min(hi, raster_detail::FloorDiv(constant - e.bias, -step));
            else if (constant < e.bias) hi = lo - 1;
        }
        if (lo <= hi) span(static_cast<std::int32_t>(y), static_cast<std::int32_t>(lo), static_cast<std::int32_t>(hi + 1));
    }
}

}  // namespace tovenka
