/*
 * Works out where the preview panel sits for a view width and, for a lens, which rectangle of the
 * view picture is copied into which rectangle of the preview. FrameLens takes its zoom from a
 * reference focal length when one is given, otherwise from the picture's angular width. With a
 * zoom of at least 1 it crops the picture's middle; below 1 it shrinks the whole picture into the
 * preview's centre. Both functions are pure arithmetic on their inputs.
 */
#include "terrain/lens_framing.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "terrain/view_projection.h"

namespace tovenka {

PreviewGeometry ComputePreviewGeometry(std::int32_t viewWidth) {
    PreviewGeometry g;
    // A view 800 wide gives a preview of 200 x 133 (200 * 24 / 36 in integer division) and a panel
    // of 206 x 165.
    g.previewWidth = viewWidth / 4;
    g.previewHeight = g.previewWidth * 24 / 36;
    g.previewLeft = TruncToPixel(viewWidth * 0.75) - 6;
    g.previewTop = 0;
    g.panelWidth = g.previewWidth + 6;
    g.panelHeight = g.previewHeight + 32;
    return g;
}

LensFrame FrameLens(const LensFramingInput& in) {
    LensFrame frame;
    // A non-positive size returns the default frame: zoom 0 and empty rectangles.
    if (in.viewWidth <= 0 || in.viewHeight <= 0 || in.previewWidth <= 0 || in.previewHeight <= 0) return frame;
    const std::int32_t lens = in.lens > 0 ? in.lens : 1000;  // an unreadable lens value counts as 1000 mm
    const std::int32_t frameH = in.viewWidth * 24 / 36;  // a 36 : 24 frame as wide as the picture
    // vOff is how far the full 36 : 24 frame's top lies above the picture's top. It is negative
    // when the picture is taller than the frame.
    const std::int32_t vOff = TruncToPixel((frameH - in.viewHeight) / 2.0);

    double zoom;
    if (in.referenceFocalLength > 0) {
        // A 200 mm lens against a reference of 50 mm gives zoom 4.
        zoom = static_cast<double>(lens) / in.referenceFocalLength;
    } else {
        // The picture spans span / 0.9 degrees; a lens sees 2 atan(18 / lens) of it.
        const double pictureDegrees = in.azimuthSpan / 0.9;
        const double lensDegrees = 2 * std::atan(18.0 / lens) / degToRad;
        // A span of 45 degrees gives a 50-degree picture, and a 36 mm lens sees 2 atan(0.5), about
        // 53.13 degrees, so zoom is about 0.94. A span of 0 or less falls back to zoom 1.
        zoom = pictureDegrees > 0 ? pictureDegrees / lensDegrees : 1.0;
    }
    frame.zoom = static_cast<float>(zoom);
    // k1 turns view pixels into preview pixels at this zoom. k2 and k3 are the shrunk picture's
    // preview width and height, used when zoom is below 1.
    const float k1 = static_cast<float>(static_cast<double>(in.previewWidth) / in.viewWidth * frame.zoom);
    const float k2 = static_cast<float>(static_cast<double>(in.previewWidth) * frame.zoom);
    const float k3 = static_cast<float>(in.viewHeight * static_cast<double>(k2) / in.viewWidth);

    if (frame.zoom >= 1) {
        const std::int32_t srcW = TruncToPixel(in.viewWidth / static_cast<double>(frame.zoom));
        const std::int32_t srcFrameH = TruncToPixel(frameH / static_cast<double>(frame.zoom));
        const std::int32_t srcX = TruncToPixel((in.viewWidth - srcW) / 2.0);
        // A cropped frame taller than the picture takes the picture's full height. It lands lower
        // in the preview by half the excess height, scaled by k1.
        if (srcFrameH > in.viewHeight) {
            frame.source = {srcX, 0, srcW, in.viewHeight};
            frame.destination = {0, TruncToPixel((srcFrameH - in.viewHeight) / 2.0 * k1), in.previewWidth,
                                 TruncToPixel(in.viewHeight * static_cast<double>(k1))};
        } else {
            // Keep the frame's top 10 pixels above the summit, yet inside the picture.
            const std::int32_t centred = TruncToPixel((frameH - srcFrameH) / 2.0) - vOff;
            // The clamp comes last, so staying inside the picture wins over the 10-pixel margin
            // above the summit. In this branch srcFrameH is at most viewHeight, so the upper bound
            // is never negative.
            const std::int32_t srcY = std::clamp(std::min(centred, in.summitTopY - 10), 0, in.viewHeight - srcFrameH);
            frame.source = {srcX, srcY, srcW, srcFrameH};
            frame.destination = {0, 0, in.previewWidth, in.previewHeight};
        }
    } else {
        const std::int32_t width = TruncToPixel(k2), height = TruncToPixel(k3);
        frame.source = {0, 0, in.viewWidth, in.viewHeight};
        // The offsets centre the image: one 120 pixels wide in a preview 200 wide starts at x =
        // 40.
        frame.destination = {TruncToPixel((in.previewWidth - width) / 2.0), TruncToPixel((in.previewHeight - height) / 2.0),
                             width, height};
    }
    return frame;
}

}  // namespace tovenka
