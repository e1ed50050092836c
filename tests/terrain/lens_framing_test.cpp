#include "terrain/lens_framing.h"

#include <gtest/gtest.h>

namespace tovenka {
namespace {

TEST(LensFraming, PreviewGeometry) {
    const PreviewGeometry g = ComputePreviewGeometry(1017);
    EXPECT_EQ(g.previewWidth, 254);
    EXPECT_EQ(g.previewHeight, 169);
    EXPECT_EQ(g.previewLeft, 756);
    EXPECT_EQ(g.previewTop, 0);
    EXPECT_EQ(g.panelWidth, 260);
    EXPECT_EQ(g.panelHeight, 201);
}

// A 1017 x 354 view whose grid spans 16.7 degrees (reference lens 120 mm), summit at row 94.
LensFramingInput View(int lens, int summitTopY = 94) { return {1017, 354, 254, 169, 120, 16.66619f, summitTopY, lens}; }

TEST(LensFraming, Frames) {
    const struct {
        const char* what;
        LensFramingInput input;
        float zoom;
        PixelRect source, destination;
    } cases[] = {
        // The reference lens: the full width, the frame taller than the picture, white above and below.
        {"same lens", View(120), 1.0f, {0, 0, 1017, 354}, {0, 40, 254, 88}},
        // Twice as long: the middle half of the width, centred on the middle row.
        {"twice", View(240), 2.0f, {254, 7, 508, 339}, {0, 0, 254, 169}},
        // ... but with the frame's top at least 10 pixels above the summit,
        {"summit high", View(240, 15), 2.0f, {254, 5, 508, 339}, {0, 0, 254, 169}},
        // ... and never above the picture's top.
        {"summit at the top", View(240, 3), 2.0f, {254, 0, 508, 339}, {0, 0, 254, 169}},
        // Half as long: the whole picture at half the preview's width, centred.
        {"half", View(60), 0.5f, {0, 0, 1017, 354}, {63, 62, 127, 44}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LensFrame f = FrameLens(c.input);
        EXPECT_FLOAT_EQ(f.zoom, c.zoom);
        EXPECT_EQ(f.source, c.source);
        EXPECT_EQ(f.destination, c.destination);
    }
}

TEST(LensFraming, SourceStaysInsideThePicture) {
    for (int lens = 30; lens <= 1000; lens += 10) {
        for (const int top : {-50, 0, 12, 94, 400}) {
            for (const int reference : {120, 35, 0}) {
                LensFramingInput in = View(lens, top);
                in.referenceFocalLength = reference;
                in.azimuthSpan = reference == 0 ? 359.0f : in.azimuthSpan;
                const PixelRect s = FrameLens(in).source;
                ASSERT_GE(s.x, 0);
                ASSERT_GE(s.y, 0);
                ASSERT_LE(s.x + s.width, 1017) << lens << " " << top;
                ASSERT_LE(s.y + s.height, 354) << lens << " " << top;
            }
        }
    }
}

TEST(LensFraming, NoLensSpansTheView) {
    // From inside the grid the picture spans 400 degrees (359 / 0.9) and the reference focal
    // length is 0: a 30 mm lens (61.9 degrees) sees 1/6.44 of the width.
    LensFramingInput in = View(30);
    in.referenceFocalLength = 0;
    in.azimuthSpan = 359.0f;
    const LensFrame f = FrameLens(in);
    EXPECT_NEAR(f.zoom, 6.4407, 1e-3);
    EXPECT_EQ(f.source.width, 157);
    // An unreadable (zero) lens counts as 1000 mm; an empty view frames nothing.
    EXPECT_EQ(FrameLens(View(0)).zoom, FrameLens(View(1000)).zoom);
    EXPECT_EQ(FrameLens({0, 0, 254, 169, 120, 16.7f, 94, 120}).destination, PixelRect{});
}

}  // namespace
}  // namespace tovenka
