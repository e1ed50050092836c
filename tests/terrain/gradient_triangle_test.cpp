#include "terrain/draw/gradient_triangle.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
}  // namespace tovenka
