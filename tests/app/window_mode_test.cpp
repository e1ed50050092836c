/*
 * Checks the window's size rules without showing a window: where the normal face is centred on a
 * screen and where it starts, the map face's first bounds, and how the map face lays out its
 * browser, side panel and captions for a client size.
 */
#include "app/window_mode.h"

#include <gtest/gtest.h>

namespace tovenka {
namespace {

TEST(WindowMode, NormalFaceCentredAndCutTowardZero) {
    const MapWindowBounds map = InitialMapWindowBounds(1920, 1080);
    EXPECT_EQ(map.width, 1920);
    // The first map bounds are the full screen width and 30 less than its height, at the origin.
    EXPECT_EQ(map.height, 1050);
    EXPECT_EQ(map.left, 0);
    EXPECT_EQ(map.top, 0);
    const struct {
        int screenWidth, screenHeight;
        Rect bounds;
    } cases[] = {
        {1920, 1080, {448, 231, 1023, 617}},
        {1024, 618, {0, 0, 1023, 617}},
        {800, 600, {-111, -8, 1023, 617}},  // smaller screen: negative, cut toward zero (-111.5, -8.5)
    };
    for (const auto& c : cases) {
        for (const WindowMode mode : {WindowMode::startup, WindowMode::normal}) {
            // Startup and normal modes give the same centred bounds, e.g. (1920 - 1023) / 2 =
            // 448.5 becomes 448 and (1080 - 617) / 2 = 231.5 becomes 231.
            EXPECT_EQ(WindowBoundsForMode(mode, map, c.screenWidth, c.screenHeight), c.bounds) << c.screenWidth;
        }
    }
    const MapWindowBounds remembered{900, 700, 30, 40};
    // Map mode takes the remembered bounds as they are, turned into left, top, width, height.
    EXPECT_EQ(WindowBoundsForMode(WindowMode::map, remembered, 1920, 1080), (Rect{30, 40, 900, 700}));
}

TEST(WindowMode, MapFaceFillsTheClientArea) {
    const MapFaceLayout l = LayOutMapFace(1600, 1000, 1606, 241, 500, 255);
    EXPECT_EQ(l.panel5, (Rect{0, 0, 1600, 1000}));
    // 10 px margin, browser 1329, 10 px gap, side panel 241 at 1349, 10 px margin: 10 + 1329 + 10
    // + 241 + 10 = 1600; height 1000 - 40 - 10 = 950.
    EXPECT_EQ(l.webBrowser1, (Rect{10, 40, 1329, 950}));
    EXPECT_EQ(l.panel11, (Rect{1349, 40, 241, 950}));
    EXPECT_EQ(l.label17Left, 432);    // (1606 - 241 - 500) / 2
    EXPECT_EQ(l.panel13Left, 537);    // (1329 - 255) / 2
    EXPECT_EQ(l.panel13Top, 43);

    const MapFaceLayout s = StartupMapFaceLayout(1017, 241, 255);
    // The same margins at a 1017 px width: 1017 - 10 - 10 - 241 - 10 = 746 for the browser.
    EXPECT_EQ(s.webBrowser1, (Rect{10, 40, 746, 533}));
    EXPECT_EQ(s.panel11, (Rect{766, 40, 241, 533}));
    EXPECT_EQ(s.panel13Left, 245);    // (1017 - 241 - 255 - 30) / 2 = 245.5
}

}  // namespace
}  // namespace tovenka
