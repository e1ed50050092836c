/*
 * Pure geometry for the two window faces: outer bounds chosen by mode, and control positions
 * inside the map face, all returned as plain rectangles and offsets.
 */
#include "app/window_mode.h"

namespace tovenka {

MapWindowBounds InitialMapWindowBounds(int screenWidth, int screenHeight) {
    return {screenWidth, screenHeight - 30, 0, 0};
}

Rect WindowBoundsForMode(WindowMode mode, const MapWindowBounds& map, int screenWidth, int screenHeight) {
    // Startup and normal faces share this centring; e.g. a 1920 x 1080 screen gives left (1920 -
    // 1023) / 2 = 448 and top (1080 - 617) / 2 = 231.
    if (mode == WindowMode::map) return {map.left, map.top, map.width, map.height};
    // Integer division cuts toward zero, as the centring does.
    return {(screenWidth - normalWindowWidth) / 2, (screenHeight - normalWindowHeight) / 2, normalWindowWidth,
            normalWindowHeight};
}

MapFaceLayout LayOutMapFace(int cw, int ch, int outerWidth, int w, int label17Width, int panel13Width) {
    MapFaceLayout l;
    l.panel5 = {0, 0, cw, ch};
    // The browser and side panel both start 40 down and end 10 above the bottom, with a 10-pixel
    // gap between them and 10 at the right edge.
    l.webBrowser1 = {10, 40, cw - w - 30, ch - 50};
    l.panel11 = {cw - w - 10, 40, w, ch - 50};
    l.label17Left = (outerWidth - w - label17Width) / 2;
    // Panel13 is centred on the browser's width and sits 3 pixels below the browser's top.
    l.panel13Left = (l.webBrowser1.width - panel13Width) / 2;
    l.panel13Top = l.webBrowser1.top + 3;
    return l;
}

MapFaceLayout StartupMapFaceLayout(int cw, int w, int panel13Width) {
    MapFaceLayout l;
    l.panel5 = {0, 0, cw, normalClientHeight};
    l.webBrowser1 = {10, 40, cw - w - 30, 533};
    l.panel11 = {cw - w - 10, 40, w, 533};
    // This equals centring on the browser width cw - w - 30; the top 43 is the browser's 40 plus
    // 3, and label17Left stays 0.
    l.panel13Left = (cw - w - panel13Width - 30) / 2;
    l.panel13Top = 43;
    return l;
}

}  // namespace tovenka
