#include "terrain/triangle_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tovenka {
namespace {

// How many times each pixel of a width x height picture is covered.
struct Coverage {
    int width, height;
    std::vector<int> count = std::vector<int>(static_cast<std::size_t>(width) * height, 0);

    void Add(RasterPoint a, RasterPoint b, RasterPoint c) {
        RasterizeTriangle(a, b, c, width, height, [this](std::int32_t y, std::int32_t begin, std::int32_t end) {
            ASSERT_GE(y, 0);
            ASSERT_LT(y, height);
            ASSERT_GE(begin, 0);
            ASSERT_LE(end, width);
            ASSERT_LT(begin, end);
            for (std::int32_t x = begin; x < end; ++x) ++count[static_cast<std::size_t>(y) * width + x];
        });
    }
    int at(int x, int y) const { return count[static_cast<std::size_t>(y) * width + x]; }
};

// A mesh over the rectangle (5, 5)-(65, 45): 6 x 4 cells of 10 pixels, inner nodes moved by up
// to 2 pixels each way (every cell stays convex, so the mesh never folds over itself), each cell split along one of its diagonals and each triangle given either
// winding. Many edges run through pixel centres, so the rule for centres on an edge matters.
TEST(RasterizeTriangle, MeshCoversItsAreaExactlyOnce) {
    for (int variant = 0; variant < 8; ++variant) {
        SCOPED_TRACE(variant);
        std::array<std::array<RasterPoint, 7>, 5> node{};
        std::uint32_t state = 12345u + variant;
        const auto jitter = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<int>((state >> 16) % 5) - 2;
        };
        for (int r = 0; r <= 4; ++r) {
            for (int c = 0; c <= 6; ++c) {
                const bool inner = r > 0 && r < 4 && c > 0 && c < 6;
                node[r][c] = {5 + 10 * c + (inner && variant > 0 ? jitter() : 0),
                              5 + 10 * r + (inner && variant > 0 ? jitter() : 0)};
            }
        }
        Coverage cover{80, 60};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 6; ++c) {
                const RasterPoint p00 = node[r][c], p01 = node[r][c + 1], p10 = node[r + 1][c], p11 = node[r + 1][c + 1];
                const bool otherDiagonal = ((r + c + variant) % 2) == 1;
                const bool flip = ((r * 7 + c * 3 + variant) % 3) == 0;
                const auto add = [&](RasterPoint a, RasterPoint b, RasterPoint d) {
                    if (flip) cover.Add(a, d, b);
                    else cover.Add(a, b, d);
                };
                if (otherDiagonal) {
                    add(p00, p01, p11);
                    add(p00, p11, p10);
                } else {
                    add(p00, p01, p10);
                    add(p11, p10, p01);
                }
            }
        }
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                const bool inside = x >= 5 && x < 65 && y >= 5 && y < 45;
                ASSERT_EQ(cover.at(x, y), inside ? 1 : 0) << "pixel " << x << "," << y;
            }
        }
    }
}

// Two triangulations of one convex polygon cover the same pixels, each once.
TEST(RasterizeTriangle, FanAndStripAgree) {
    const RasterPoint polygon[] = {{3, 1}, {17, 2}, {26, 11}, {24, 25}, {12, 29}, {2, 20}, {1, 9}};
    constexpr int n = 7;
    Coverage fan{30, 32}, fromCentre{30, 32};
    for (int k = 1; k + 1 < n; ++k) fan.Add(polygon[0], polygon[k], polygon[k + 1]);
    const RasterPoint centre{13, 15};
    for (int k = 0; k < n; ++k) fromCentre.Add(centre, polygon[k], polygon[(k + 1) % n]);
    int covered = 0;
    for (std::size_t k = 0; k < fan.count.size(); ++k) {
        ASSERT_LE(fan.count[k], 1);
        ASSERT_EQ(fan.count[k], fromCentre.count[k]) << "pixel " << k % 30 << "," << k / 30;
        covered += fan.count[k];
    }
    EXPECT_GT(covered, 500);
}

TEST(RasterizeTriangle, ClipsToThePicture) {
    // Two halves of a huge square around the picture, one with coordinates beyond any picture.
    Coverage cover{40, 30};
    cover.Add({-1000000, -1000000}, {2000000000, -1000000}, {-1000000, 1000000});
    cover.Add({2000000000, -1000000}, {2000000000, 1000000}, {-1000000, 1000000});
    for (const int c : cover.count) ASSERT_EQ(c, 1);

    // Entirely outside, and degenerate: nothing.
    Coverage none{40, 30};
    none.Add({-50, -50}, {-10, -50}, {-50, -10});
    none.Add({0, 0}, {20, 10}, {40, 20});
    none.Add({5, 5}, {5, 5}, {5, 5});
    for (const int c : none.count) ASSERT_EQ(c, 0);
}

TEST(RasterizeTriangle, PixelCentresDecide) {
    // The right triangle (0,0), (4,0), (0,4): centres (x + 0.5, y + 0.5) with x + y + 1 < 4 lie
    // inside; those exactly on the hypotenuse (x + y = 3) belong to the neighbour across it.
    Coverage cover{6, 6};
    cover.Add({0, 0}, {4, 0}, {0, 4});
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(cover.at(x, y), x + y < 3 ? 1 : 0) << x << "," << y;
    }
    Coverage other{6, 6};
    other.Add({4, 0}, {4, 4}, {0, 4});
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(other.at(x, y), x + y >= 3 && x < 4 && y < 4 ? 1 : 0) << x << "," << y;
    }
}

// The spans against the rule itself, pixel by pixel: a centre strictly inside every edge, or on
// an edge that is a top or a left edge. Random triangles of every size and shape around a small
// picture, some reaching far past it (where the coordinates are clamped).
TEST(RasterizeTriangle, SpansFollowThePixelCentreRule) {
    constexpr int width = 48, height = 36;
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    const auto next = [&state](int lo, int hi) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return lo + static_cast<int>((state >> 33) % static_cast<std::uint64_t>(hi - lo + 1));
    };
    for (int n = 0; n < 4000; ++n) {
        const int reach = n % 10 == 9 ? 40000000 : n % 3 == 0 ? 12 : 70;
        const auto point = [&] {
            const int cx = next(-10, width + 10), cy = next(-10, height + 10);
            return RasterPoint{cx + next(-reach, reach), cy + next(-reach, reach)};
        };
        const RasterPoint a = point(), b = point(), c = point();
        Coverage cover{width, height};
        cover.Add(a, b, c);
        // The rule in doubled coordinates, with the corners clamped as the rasterizer clamps them.
        const auto clampPoint = [](RasterPoint p) {
            const std::int64_t limit = std::int64_t{1} << 24;
            return std::array<std::int64_t, 2>{std::clamp<std::int64_t>(p.x, -limit, limit),
                                               std::clamp<std::int64_t>(p.y, -limit, limit)};
        };
        std::array<std::array<std::int64_t, 2>, 3> v{clampPoint(a), clampPoint(b), clampPoint(c)};
        const std::int64_t area = (v[1][0] - v[0][0]) * (v[2][1] - v[0][1]) - (v[1][1] - v[0][1]) * (v[2][0] - v[0][0]);
        if (area < 0) std::swap(v[1], v[2]);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool inside = area != 0;
                for (int k = 0; k < 3 && inside; ++k) {
                    const auto& p = v[k];
                    const auto& q = v[(k + 1) % 3];
                    const std::int64_t dx = q[0] - p[0], dy = q[1] - p[1];
                    const std::int64_t value = dx * (2 * y + 1 - 2 * p[1]) - dy * (2 * x + 1 - 2 * p[0]);
                    const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
                    inside = value > 0 || (value == 0 && topLeft);
                }
                ASSERT_EQ(cover.at(x, y), inside ? 1 : 0)
                    << "triangle " << n << " (" << a.x << "," << a.y << ") (" << b.x << "," << b.y << ") (" << c.x
                    << "," << c.y << "), pixel " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace tovenka
