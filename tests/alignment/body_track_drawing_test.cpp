// A body's track drawn over the view: the sun's outlines ANDed over the picture, the moon's
// lit discs.
#include "alignment/draw/body_track_drawing.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "base/date_value.h"
#include "terrain/height_grid.h"
#include "terrain/view_directions.h"

namespace tovenka {
namespace {

constexpr QRgb white = 0xffffffff, black = 0xff000000;

struct Drawn {
    ViewFields fields;
    BodyTrackDrawing drawing;
};

Drawn DrawFor(const GeoPoint& viewpoint, double date) {
    const ViewFields fields = ComputeViewFields(ComputeViewDirections(LoadEmbeddedHeightGrid(), viewpoint), 1017, 354);
    SunriseState state;
    return {fields, DrawSunTrack(fields, date, viewpoint, 0.2667, state)};
}

bool BlackNear(const QImage& image, int x, int y, int radius) {
    for (int v = y - radius; v <= y + radius; ++v) {
        for (int u = x - radius; u <= x + radius; ++u) {
            if (image.rect().contains(u, v) && image.pixel(u, v) == black) return true;
        }
    }
    return false;
}

TEST(BodyTrackDrawing, DiscsMarksAndTextsInBlackOnWhite) {
    const Drawn d = DrawFor({35.345873f, 138.558366f, 669}, EncodeDate(2013, 4, 21));
    const QImage& overlay = d.drawing.overlay;
    ASSERT_EQ(overlay.size(), QSize(1017, 354));
    EXPECT_FALSE(d.drawing.missMessageDue);
    const Track& t = d.drawing.track;
    int visible = 0;
    for (int i = 0; i < t.trackCount; ++i) {
        if (!overlay.rect().contains(t.trackX[i], t.trackY[i])) continue;
        ++visible;
        EXPECT_TRUE(BlackNear(overlay, t.trackX[i], t.trackY[i], 2)) << i;  // the centre mark
        // The disc's outline, one radius to the left of the centre.
        EXPECT_TRUE(BlackNear(overlay, t.trackX[i] - t.radiusPixels, t.trackY[i], 1)) << i;
    }
    EXPECT_GT(visible, 10);
    // The date and sunrise lines at the top left; white far from the track.
    int inked = 0;
    for (int y = 135; y < 175; ++y) {
        for (int x = 15; x < 200; ++x) inked += overlay.pixel(x, y) != white;
    }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(overlay.pixel(1016, 353), white);
}

TEST(BodyTrackDrawing, LabelsDoNotOverlapAndTheSummitIsMarked) {
    // 田貫湖, 16 km from the summit: a wide view (a short lens) where the two-minute steps lie
    // closer together than a label is wide.
    const Drawn d = DrawFor({35.345873f, 138.558366f, 669}, EncodeDate(2013, 4, 21));
    const Track& t = d.drawing.track;
    std::vector<QRect> boxes;
    const QImage overlay = DrawTrackOverlay(t, 1017, 354, EncodeDate(2013, 4, 21), &boxes);
    EXPECT_EQ(overlay, d.drawing.overlay);
    ASSERT_GT(boxes.size(), 3u);
    EXPECT_LT(boxes.size(), static_cast<std::size_t>(t.trackCount));  // some left out
    EXPECT_EQ(boxes.front().topLeft(), QPoint(t.trackX[0] + 5, t.trackY[0] - 5));  // the first always
    for (std::size_t i = 1; i < boxes.size(); ++i) EXPECT_FALSE(boxes[i].intersects(boxes[i - 1])) << i;

    // The summit's column (the view's centre) carries an upright stroke through the track.
    const auto crossing = TrackCrossing(t, 1017 / 2);
    ASSERT_TRUE(crossing);
    const int reach = t.radiusPixels + 8;
    for (int y : {*crossing - reach, *crossing - reach / 2, *crossing + reach})
        EXPECT_EQ(overlay.pixel(1017 / 2, y), black) << y;
}

TEST(BodyTrackDrawing, TrackCrossingInterpolatesBetweenSteps) {
    Track t;
    t.trackCount = 3;
    t.trackX = {100, 120, 140};
    t.trackY = {300, 280, 250};
    EXPECT_EQ(TrackCrossing(t, 110), 290);
    EXPECT_EQ(TrackCrossing(t, 130), 265);
    EXPECT_EQ(TrackCrossing(t, 140), 250);
    EXPECT_FALSE(TrackCrossing(t, 99));
    t.trackX = {140, 120, 100};  // the sunset side runs leftward
    EXPECT_EQ(TrackCrossing(t, 110), 265);
}

TEST(BodyTrackDrawing, AndCombinationKeepsThePictureUnderWhite) {
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) picture.setPixel(x, y, qRgb(x * 6, y * 8, 200));
    }
    QImage overlay(40, 30, QImage::Format_RGB32);
    overlay.fill(Qt::white);
    overlay.setPixel(5, 5, black);
    overlay.setPixel(6, 5, qRgb(255, 0, 0));  // red keeps only the red part
    const QImage before = picture;
    CombineSunOverlay(picture, overlay);
    EXPECT_EQ(picture.pixel(5, 5), black);
    EXPECT_EQ(picture.pixel(6, 5), qRgb(36, 0, 0));
    EXPECT_EQ(picture.pixel(20, 20), before.pixel(20, 20));
    EXPECT_EQ(picture.pixel(39, 29), before.pixel(39, 29));
}

TEST(BodyTrackDrawing, ADayOutsideTheViewIsReported) {
    // Seen from Kugenuma the sun of 2013/06/21 sets some 20 degrees right of the summit, outside
    // the view.
    const Drawn d = DrawFor({35.315790f, 139.465682f, 4}, EncodeDate(2013, 6, 21));
    EXPECT_EQ(d.drawing.track.trackInView, 0);
    EXPECT_TRUE(d.drawing.missMessageDue);
    EXPECT_EQ(d.drawing.missMessage, "2013/06/21には描画範囲内に太陽は来ません");
}

// The precise track is drawn as the program's own, with its times to the second and the moment
// its centre meets the skyline under the sunrise line; outside the model's years it says so.
TEST(BodyTrackDrawing, PreciseTrackWithSecondsAndTheCrossing) {
    const GeoPoint viewpoint{35.345873f, 138.558366f, 669};
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    const ViewFields fields = ComputeViewFields(ComputeViewDirections(grid, viewpoint), 1017, 354);
    const PreciseAim aim(grid, viewpoint);
    const double date = EncodeDate(2027, 4, 20);
    const BodyTrackDrawing drawing = DrawPreciseTrack(Body::sun, fields, date, aim);
    EXPECT_FALSE(drawing.missMessageDue);
    const Track precise = ComputePreciseTrack(Body::sun, {fields.Projection(), 1017, 354, date}, aim);
    std::vector<QRect> secondsBoxes, minutesBoxes;
    EXPECT_EQ(DrawTrackOverlay(precise, 1017, 354, date, &secondsBoxes), drawing.overlay);
    Track plain = precise;  // the same positions drawn as the program's own model draws them
    plain.model = Model::spec;
    plain.crossing.reset();
    const QImage minutes = DrawTrackOverlay(plain, 1017, 354, date, &minutesBoxes);
    ASSERT_FALSE(secondsBoxes.empty());
    EXPECT_GT(secondsBoxes.front().width(), minutesBoxes.front().width() + 10);  // ":SS" more
    for (std::size_t i = 1; i < secondsBoxes.size(); ++i) EXPECT_FALSE(secondsBoxes[i].intersects(secondsBoxes[i - 1]));
    // The third line, under the date and the sunrise time.
    int precisely = 0, plainly = 0;
    for (int y = 185; y < 198; ++y) {
        for (int x = 15; x < 200; ++x) {
            precisely += drawing.overlay.pixel(x, y) == black;
            plainly += minutes.pixel(x, y) == black;
        }
    }
    EXPECT_GT(precisely, 50);
    EXPECT_EQ(plainly, 0);

    const BodyTrackDrawing outside = DrawPreciseTrack(Body::sun, fields, EncodeDate(2101, 4, 20), aim);
    EXPECT_TRUE(outside.missMessageDue);
    EXPECT_EQ(outside.missMessage, PreciseYearsMessage());
}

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
TEST(BodyTrackDrawing, LitPartFollowsPhaseAndBrightLimb) {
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
TEST(BodyTrackDrawing, StepsInsideThePictureAboveTheHorizon) {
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
