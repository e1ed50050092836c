#include "terrain/draw/render_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "terrain/cloud_band.h"
#include "render_inputs.h"
#include "terrain/draw/cloud_picture.h"

namespace tovenka {
namespace {

RenderedView Render(const GeoPoint& viewpoint, int width, int height, bool alignment = false, int offset = 0) {
    return RenderView(Grid(), Cloud(), {viewpoint, width, height, alignment, offset});
}

const QRgb silhouette = qRgb(silhouetteColour.red, silhouetteColour.green, silhouetteColour.blue);

// First row of the cloud band's fade (29 rows above edgeY).
int BandTop(const ViewFields& f) { return f.edgeY - 29; }

TEST(RenderView, AlignmentDisplayIsAFlatSilhouette) {
    const RenderedView v = Render({35.0f, 138.5f, 50}, 1000, 350, true);
    ASSERT_EQ(v.picture.size(), QSize(1000, 350));
    int terrain = 0;
    for (int y = 0; y < BandTop(v.fields); ++y) {
        const QRgb sky = v.picture.pixel(0, y);
        ASSERT_NE(sky, silhouette);
        for (int x = 0; x < 1000; ++x) {
            const QRgb p = v.picture.pixel(x, y);
            ASSERT_TRUE(p == silhouette || p == sky) << x << "," << y;
            terrain += p == silhouette;
        }
    }
    EXPECT_GT(terrain, 15000);
    EXPECT_EQ(v.picture.pixel(500, 0), qRgb(230, 160, 90));  // the orange sky's top
}

// The silhouette's outline in each column reaches the highest grid node that projects into
// that column: a part of the grid left unpainted, or painted over by farther terrain, leaves
// it lower. One
// viewpoint per sweep direction.
TEST(RenderView, OutlineFollowsTheHighestNodes) {
    const struct {
        const char* place;
        GeoPoint viewpoint;
        int sector;
    } cases[] = {{"south-west", {35.0f, 138.5f, 50}, 1},
                 {"Lake Tanuki", {35.3459f, 138.5584f, 669}, 2},
                 {"north", {35.5f, 138.73f, 1000}, 3},
                 {"Tokyo", {35.66f, 139.74f, 40}, 4}};
    constexpr int width = 1017, height = 354;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const RenderedView v = Render(c.viewpoint, width, height, true);
        ASSERT_EQ(v.fields.sector, c.sector);
        const ViewDirections d = ComputeViewDirections(Grid(), c.viewpoint);
        const ViewProjection p = v.fields.Projection();
        std::vector<int> highestNode(width, height);
        for (int i = 1; i <= 214; ++i) {
            for (int j = 1; j <= 174; ++j) {
                const int x = p.Column(d.azimuthAt(i, j)), y = p.Row(d.altitudeAt(i, j));
                if (x >= 0 && x < width) highestNode[x] = std::min(highestNode[x], y);
            }
        }
        std::vector<int> outline(width, height);
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < BandTop(v.fields); ++y) {
                if (v.picture.pixel(x, y) == silhouette) {
                    outline[x] = y;
                    break;
                }
            }
        }
        int checked = 0;
        for (int x = 1; x + 1 < width; ++x) {
            if (highestNode[x] >= BandTop(v.fields) - 2) continue;
            // Within 2 pixels, looking one column either side for thin peaks.
            EXPECT_LE(std::min({outline[x - 1], outline[x], outline[x + 1]}), highestNode[x] + 2) << "column " << x;
            ++checked;
        }
        EXPECT_GT(checked, 300);
    }
}

TEST(RenderView, DrawingsDifferOnlyInTheCloudBand) {
    const GeoPoint viewpoint{35.0f, 138.5f, 50};
    const RenderedView a = Render(viewpoint, 1000, 350, false, 0);
    const RenderedView b = Render(viewpoint, 1000, 350, false, 1234);
    EXPECT_EQ(a.picture, Render(viewpoint, 1000, 350, false, 0).picture);
    const int bandTop = BandTop(a.fields), bandEnd = a.fields.edgeY + 40 + cloudOpaqueRows;
    int differing = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 1000; ++x) {
            if (a.picture.pixel(x, y) == b.picture.pixel(x, y)) continue;
            ASSERT_GE(y, bandTop) << x << "," << y;
            ASSERT_LT(y, bandEnd) << x << "," << y;
            ++differing;
        }
    }
    EXPECT_GT(differing, 10000);
}

TEST(RenderView, CloudBandPastThePicturesEdges) {
    // Wider than the cloud picture, and tall enough that the opaque rows run past its bottom:
    // the band is cloud (grey) across the whole width and down all 200 rows.
    const RenderedView v = Render({35.0f, 138.5f, 50}, 3600, 700, false, CloudOffset(5, 3371, 3600));
    const int first = v.fields.edgeY + 40, last = std::min(first + cloudOpaqueRows, v.fields.baseY - 30);
    ASSERT_GT(last - first, 60);
    for (int y = first; y < last; ++y) {
        for (int x = 0; x < 3600; ++x) {
            const QRgb p = v.picture.pixel(x, y);
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
        }
    }
}

TEST(RenderView, ScaleOnTheBaseBand) {
    const RenderedView v = Render({35.0f, 138.5f, 50}, 1000, 350);
    const int baseY = v.fields.baseY;
    EXPECT_EQ(v.picture.pixel(2, baseY - 30), qRgb(255, 255, 255));
    for (const ScaleTick& t : AzimuthScaleTicks(v.fields)) {
        if (t.x < 0 || t.x >= 1000) continue;
        EXPECT_EQ(v.picture.pixel(t.x, baseY), qRgb(0, 0, 0)) << t.degree;
        EXPECT_EQ(v.picture.pixel(t.x, baseY - t.length + 1), qRgb(0, 0, 0)) << t.degree;
        EXPECT_EQ(v.picture.pixel(t.x, baseY - t.length), qRgb(255, 255, 255)) << t.degree;
        // The label: some dark text pixels below the tick.
        int dark = 0;
        for (int y = baseY + 3; y < baseY + 18; ++y) {
            for (int x = t.x - 10; x <= t.x + 10; ++x) dark += x >= 0 && x < 1000 && qGray(v.picture.pixel(x, y)) < 128;
        }
        EXPECT_GT(dark, 5) << t.degree;
    }
}

TEST(RenderView, ViewpointInsideTheGrid) {
    // The terrain surrounds the viewer: a panorama of nearly a full circle, painted by
    // distance, with no lens that spans it.
    const RenderedView v = Render({35.37f, 138.74f, 3000}, 1017, 354);
    EXPECT_EQ(v.fields.referenceFocalLength, 0);
    int sky = 0;
    for (int x = 0; x < 1017; ++x) sky += v.picture.pixel(x, 0) == v.picture.pixel(0, 0);
    EXPECT_GT(sky, 0);
    EXPECT_LT(sky, 1017);
}

// Reference pictures of four viewpoints, checked by eye when they were made (see data/README.md).
// Everything above the white band is compared; the labels on the band depend on the fonts.
// Set TOVENKA_WRITE_REFERENCE=1 to write them anew.
TEST(RenderView, ReferencePictures) {
    const struct {
        const char* file;
        GeoPoint viewpoint;
        std::uint64_t seed;
    } cases[] = {{"tokyo.png", {35.66f, 139.74f, 40}, 1},
                 {"lake_yamanaka.png", {35.42f, 138.87f, 1000}, 2},
                 {"lake_tanuki.png", {35.3459f, 138.5584f, 669}, 3},
                 {"kugenuma.png", {35.3158f, 139.4657f, 4}, 4}};
    constexpr int width = 508, height = 177;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const RenderedView v = Render(c.viewpoint, width, height, false, CloudOffset(c.seed, Cloud().width(), width));
        const QString path = QDir(TOVENKA_TEST_DATA).filePath(c.file);
        if (std::getenv("TOVENKA_WRITE_REFERENCE")) {
            ASSERT_TRUE(v.picture.save(path));
        }
        const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(reference.size(), v.picture.size());
        // A libm or JPEG decoder that rounds differently may move an edge by a pixel or shade
        // a cloud by a step; a real change moves far more.
        int differing = 0, compared = 0;
        for (int y = 0; y < std::min(height, v.fields.baseY - 30); ++y) {
            for (int x = 0; x < width; ++x, ++compared) {
                const QRgb a = v.picture.pixel(x, y), b = reference.pixel(x, y);
                differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b))}) > 2;
            }
        }
        EXPECT_LE(differing, compared / 500) << differing << " of " << compared << " pixels differ";
    }
}

}  // namespace
}  // namespace tovenka
