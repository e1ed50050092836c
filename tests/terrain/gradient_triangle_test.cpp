#include "terrain/draw/gradient_triangle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "terrain/draw/small_gradient_triangle.h"
#include "terrain/triangle_raster.h"

namespace tovenka {
namespace {

constexpr QRgb sentinel = 0xff010203u;

QImage Blank(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(sentinel);
    return picture;
}

int Distance(QRgb a, Rgb b) {
    return std::max({std::abs(qRed(a) - b.red), std::abs(qGreen(a) - b.green), std::abs(qBlue(a) - b.blue)});
}

TEST(FillGradientTriangle, PaintsExactlyTheRasterizedPixels) {
    const GradientVertex a{-7, 3, {125, 83, 69}}, b{45, 11, {125, 83, 69}}, c{12, 38, {125, 83, 69}};
    QImage picture = Blank(40, 30);
    FillGradientTriangle(picture, a, b, c);
    std::vector<int> expected(40 * 30, 0);
    RasterizeTriangle({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, 40, 30, [&](std::int32_t y, std::int32_t x0, std::int32_t x1) {
        for (std::int32_t x = x0; x < x1; ++x) expected[y * 40 + x] = 1;
    });
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // A flat triangle is exactly its colour, with no rounding on the way.
            ASSERT_EQ(picture.pixel(x, y), expected[y * 40 + x] ? qRgb(125, 83, 69) : sentinel) << x << "," << y;
        }
    }
}

TEST(FillGradientTriangle, InterpolatesBetweenTheCorners) {
    QImage picture = Blank(210, 210);
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    FillGradientTriangle(picture, {0, 0, red}, {200, 0, green}, {0, 200, blue});
    // Pixel centres half a pixel from the corners: within 2 steps of the corner colour.
    EXPECT_LE(Distance(picture.pixel(0, 0), red), 2);
    EXPECT_LE(Distance(picture.pixel(198, 0), green), 2);
    EXPECT_LE(Distance(picture.pixel(0, 198), blue), 2);
    EXPECT_LE(Distance(picture.pixel(66, 66), {85, 85, 85}), 2);
    EXPECT_LE(Distance(picture.pixel(100, 0), {128, 128, 0}), 2);  // the middle of the top edge
    EXPECT_EQ(picture.pixel(150, 150), sentinel);                  // beyond the hypotenuse
}

TEST(FillGradientTriangle, TwoTrianglesMakeAnEvenVerticalGradient) {
    // The sky: top colour along the top edge, bottom colour along the bottom edge.
    const Rgb top{177, 207, 235}, bottom{240, 250, 255};
    QImage picture = Blank(101, 50);
    FillGradientTriangle(picture, {0, 0, top}, {101, 0, top}, {0, 50, bottom});
    FillGradientTriangle(picture, {101, 0, top}, {0, 50, bottom}, {101, 50, bottom});
    int previous = -1;
    for (int y = 0; y < 50; ++y) {
        const QRgb first = picture.pixel(0, y);
        for (int x = 0; x < 101; ++x) ASSERT_LE(Distance(picture.pixel(x, y), {static_cast<std::uint8_t>(qRed(first)),
                                                                              static_cast<std::uint8_t>(qGreen(first)),
                                                                              static_cast<std::uint8_t>(qBlue(first))}),
                                                 1) << x << "," << y;
        EXPECT_GE(qRed(first), previous);
        previous = qRed(first);
    }
    EXPECT_LE(Distance(picture.pixel(50, 0), top), 1);
    EXPECT_LE(Distance(picture.pixel(50, 49), bottom), 1);
}

// The small triangles' shortcut paints what the general fill paints, to the bit: random
// triangles a few pixels across, either winding, flat or shaded (near-white and near-black
// corners push the channels past 0 and 255 before clamping), cut by the canvas's edges and by
// a band of rows, degenerate ones among them.
TEST(FillSmallGradientTriangle, PaintsWhatTheGeneralFillPaints) {
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> position(-4, 27), step(-5, 5), channel(0, 255), extreme(0, 3);
    const auto colour = [&] {
        switch (extreme(random)) {
            case 0: return Rgb{255, 255, 255};
            case 1: return Rgb{0, 0, 0};
            default:
                return Rgb{static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)),
                           static_cast<std::uint8_t>(channel(random))};
        }
    };
    int small = 0;
    for (int n = 0; n < 20000; ++n) {
        const int x = position(random), y = position(random);
        const Rgb shade = colour();
        const bool flat = n % 5 == 0;
        const GradientVertex a{x, y, shade}, b{x + step(random), y + step(random), flat ? shade : colour()},
            c{x + step(random), y + step(random), flat ? shade : colour()};
        QImage general = Blank(24, 24), shortcut = Blank(24, 24);
        PixelCanvas generalRows(general), shortcutRows(shortcut);
        generalRows.firstRow = shortcutRows.firstRow = n % 3;  // a band of rows, as a painting thread has
        generalRows.endRow = shortcutRows.endRow = 24 - n % 4;
        FillGradientTriangle(generalRows, a, b, c);
        const std::int32_t firstRow = std::max({std::min({a.y, b.y, c.y}), shortcutRows.firstRow});
        const std::int32_t lastRow = std::min(shortcutRows.endRow, std::max({a.y, b.y, c.y})) - 1;
        const std::int32_t firstColumn = std::max(std::min({a.x, b.x, c.x}), 0);
        const std::int32_t lastColumn = std::min(24, std::max({a.x, b.x, c.x})) - 1;
        if (firstRow > lastRow || firstColumn > lastColumn) continue;
        if (!FillSmallGradientTriangle(shortcutRows, a, b, c, firstColumn, lastColumn, firstRow, lastRow)) {
            FillGradientTriangle(shortcutRows, a, b, c);
        } else {
            ++small;
        }
        ASSERT_EQ(general, shortcut) << "corners " << a.x << "," << a.y << " " << b.x << "," << b.y << " " << c.x << ","
                                     << c.y;
    }
    EXPECT_GT(small, 5000);  // the shortcut was taken, not only the fallback
}

TEST(FillSmallGradientTriangle, LeavesLargeOrFarTrianglesToTheGeneralFill) {
    QImage picture = Blank(40, 40);
    const PixelCanvas canvas(picture);
    const Rgb grey{128, 128, 128};
    // 5 x 4 centres: more than the shortcut takes.
    EXPECT_FALSE(FillSmallGradientTriangle(canvas, {0, 0, grey}, {5, 0, grey}, {0, 4, grey}, 0, 4, 0, 3));
    // A corner beyond the rasteriser's clamping limit.
    const std::int32_t far = static_cast<std::int32_t>(raster_detail::coordinateLimit) + 1;
    EXPECT_FALSE(FillSmallGradientTriangle(canvas, {0, 0, grey}, {far, 1, grey}, {0, 2, grey}, 0, 1, 0, 1));
    EXPECT_EQ(picture, Blank(40, 40));
}

}  // namespace
}  // namespace tovenka
