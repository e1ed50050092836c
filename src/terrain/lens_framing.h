#pragma once
// What a camera with a given lens would capture of the view: the rectangle of the picture
// and where it lands in the small preview. Pure numbers; drawing it is a plain stretch of
// the source rectangle into the destination rectangle without smoothing.
#include <cstdint>

namespace tovenka {

struct PixelRect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The preview's size and place, fixed once from the view width: a quarter of it wide, in the
// 36 : 24 proportion of a film frame, near the top right corner.
struct PreviewGeometry {
    std::int32_t previewWidth = 0, previewHeight = 0, previewLeft = 0, previewTop = 0;
    std::int32_t panelWidth = 0, panelHeight = 0;  // the panel around it, with room for the lens value
};
PreviewGeometry ComputePreviewGeometry(std::int32_t viewWidth);

struct LensFramingInput {
    std::int32_t viewWidth = 0, viewHeight = 0;        // pixels of the view picture
    std::int32_t previewWidth = 0, previewHeight = 0;  // pixels of the preview
    std::int32_t referenceFocalLength = 0;  // mm whose field spans the picture's width; 0: no lens does
    float azimuthSpan = 0.0f;               // degrees the grid spans (90 % of the width)
    std::int32_t summitTopY = 0;            // row of the highest terrain point
    std::int32_t lens = 0;                  // mm on a 36 x 24 frame
};

struct LensFrame {
    float zoom = 0.0f;      // how many times narrower than the picture the lens sees
    PixelRect source;       // in the view picture, always inside it
    PixelRect destination;  // in the preview; the rest of the preview stays white
};

// zoom = lens / referenceFocalLength. A longer lens shows the middle part of the picture's
// width, centred on the picture's middle row but with its top at least 10 pixels above the
// summit; a shorter one shows the whole picture smaller, centred. When no lens spans the whole
// view (referenceFocalLength 0), zoom is the picture's angular width over the lens's field.
LensFrame FrameLens(const LensFramingInput& input);

}  // namespace tovenka
