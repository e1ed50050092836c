#include "terrain/triangle_raster.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tovenka
