#pragma once
// The window's two faces and their geometry, as plain arithmetic the window applies.

namespace tovenka {

// startup: the normal face after start-up or a registration; normal: after leaving the map;
// map: the map face.
enum class WindowMode { startup = 1, normal = 2, map = 3 };

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The normal face: 1023 x 617 outer pixels, client area 1017 x 588, control band 234 high.
inline constexpr int normalWindowWidth = 1023;
inline constexpr int normalWindowHeight = 617;
inline constexpr int normalClientWidth = 1017;
inline constexpr int normalClientHeight = 588;
inline constexpr int bottomPanelHeightPixels = 234;

// Remembered size and place of the map face, for as long as the program runs.
struct MapWindowBounds {
    int width = 0, height = 0, left = 0, top = 0;
};

// The map face's first bounds: the whole screen width, the screen height less 30, at 0, 0.
MapWindowBounds InitialMapWindowBounds(int screenWidth, int screenHeight);

// Outer window bounds for a mode: the map face at its remembered bounds, the normal face at
// its fixed size centred (cut toward zero, so negative on a screen smaller than the window).
Rect WindowBoundsForMode(WindowMode mode, const MapWindowBounds& map, int screenWidth, int screenHeight);

// Positions inside the map face for a client area cw x ch with the side panel w wide.
struct MapFaceLayout {
    Rect panel5, webBrowser1, panel11;
    int label17Left = 0;
    int panel13Left = 0, panel13Top = 0;
};
MapFaceLayout LayOutMapFace(int clientWidth, int clientHeight, int outerWidth, int sidePanelWidth,
                            int label17Width, int panel13Width);

// The map panel's arrangement made once at start-up in the normal-size window.
MapFaceLayout StartupMapFaceLayout(int clientWidth, int sidePanelWidth, int panel13Width);

}  // namespace tovenka
