#include "alignment/draw/moon_track_drawing.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

namespace tovenka {
namespace {

// Pixels a path covers when filled on a white picture of 200 x 200.
QImage Filled(const QPainterPath& path) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    return image;
}

// The lit part covers the lit fraction of the disc and lies toward the bright limb: a crescent,
// a half and a gibbous moon, lit toward the right, the top, the lower left.
TEST(MoonTrackDrawing, LitPartFollowsPhaseAndBrightLimb) {
    struct Case {
        double illuminated, brightLimbAngle;
        int dx, dy;  // the direction of the lit part's middle from the centre
    };
    const Case cases[] = {{0.1, 90, 1, 0}, {0.5, 0, 0, -1}, {0.9, 225, -1, 1}, {1.0, 30, 0, 0}, {0.0, 30, 0, 0}};
    const double r = 80;
    for (const Case& c : cases) {
        const QImage image = Filled(MoonLitShape(QPointF(100, 100), r, c.illuminated, c.brightLimbAngle));
        long count = 0;
        double sx = 0, sy = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != 0xff000000) continue;
                ++count;
                sx += x + 0.5 - 100;
                sy += y + 0.5 - 100;
            }
        }
        const double disc = 3.14159265358979 * r * r;
        EXPECT_NEAR(count / disc, c.illuminated, 0.01) << c.illuminated << " " << c.brightLimbAngle;
        if (c.dx == 0 && c.dy == 0) continue;
        const double length = std::hypot(sx, sy);
        EXPECT_NEAR(sx / length, c.dx / std::hypot(c.dx, c.dy), 0.02) << c.brightLimbAngle;
        EXPECT_NEAR(sy / length, c.dy / std::hypot(c.dx, c.dy), 0.02) << c.brightLimbAngle;
    }
}

// The track's steps above the horizon and inside the picture are drawn; the rest are left out.
TEST(MoonTrackDrawing, StepsInsideThePictureAboveTheHorizon) {
    ViewProjection projection;
    projection.summitAzimuth = 90.0f;
    projection.viewCentreAltitude = 5.0f;
    projection.pixelsPerDegree = 20.0f;
    projection.cx = 100;
    projection.cy = 100;
    std::vector<MoonTrackPoint> track;
    for (int i = 0; i < 30; ++i) {
        // Rising from 3 degrees below the horizon, one degree a step, drifting right.
        track.push_back({120.0 * i, 88.0 + 0.3 * i, -3.0 + i, -3.0 + i + 0.4, 0.25, 0.6, 100.0});
    }
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const MoonTrackPicture drawn = DrawMoonTrack(picture, track, projection, 1.0, "年月日： 2027/05/20");
    // The upper limb above the horizon (1 degree here) from step 4 on (the disc enters the
    // picture's bottom at step 3); the disc leaves the picture's top after step 12.
    ASSERT_TRUE(drawn.first && drawn.last);
    EXPECT_EQ(*drawn.first, 120.0 * 4);
    EXPECT_EQ(*drawn.last, 120.0 * 12);
    EXPECT_EQ(drawn.drawn, 9);
    // The lit part (toward 100 degrees: to the right) and the dark part of a step's disc.
    const PixelPoint at = projection.Project(track[5].azimuth, track[5].apparentAltitude);
    EXPECT_EQ(picture.pixel(at.x + 3, at.y), QColor(255, 246, 200).rgb());
    EXPECT_EQ(picture.pixel(at.x - 3, at.y), QColor(70, 70, 80).rgb());
}

}  // namespace
}  // namespace tovenka
