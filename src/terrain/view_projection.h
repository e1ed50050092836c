#pragma once
// The one mapping from a direction (azimuth, altitude) to a pixel of the view picture. The
// renderer places the terrain with it, the sun track and the mouse read-out use the same one,
// so that the sun lands where it stands in the sky.
#include <cstdint>

namespace tovenka {

// Truncates toward zero. Values far outside any picture saturate at +/-2^24 pixels so that a
// direction at the edge of the sky (altitude near +/-90 degrees) stays a usable integer.
inline std::int32_t TruncToPixel(double value) {
    constexpr double limit = 16777216.0;
    if (!(value > -limit)) return -16777216;  // NaN lands here too
    if (value > limit) return 16777216;
    return static_cast<std::int32_t>(value);
}

struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct ViewProjection {
    float summitAzimuth = 0.0f;       // degrees: the picture's centre column
    float viewCentreAltitude = 0.0f;  // degrees: the picture's centre row (2600 m above the summit)
    float pixelsPerDegree = 0.0f;     // same scale on both axes
    std::int32_t cx = 0;              // Trunc(viewWidth / 2)
    std::int32_t cy = 0;              // Trunc(viewHeight / 2)

    // Column of a float32 azimuth difference from the summit's azimuth; the product is in double.
    std::int32_t Column(float relativeAzimuth) const {
        return TruncToPixel(static_cast<double>(relativeAzimuth) * pixelsPerDegree + cx);
    }
    // Row of a float32 altitude difference from the centre altitude; altitude grows upward.
    std::int32_t Row(float relativeAltitude) const {
        return TruncToPixel(cy - static_cast<double>(relativeAltitude) * pixelsPerDegree);
    }
    // A direction in degrees, not wrapped: an azimuth 360 degrees away lands 360 degrees away.
    PixelPoint Project(double azimuth, double altitude) const {
        return {Column(static_cast<float>(azimuth - summitAzimuth)),
                Row(static_cast<float>(altitude - viewCentreAltitude))};
    }
};

}  // namespace tovenka
