#pragma once
// The top of the silhouette as seen from a viewpoint: the stretch of the skyline between the
// summit's two shoulders (the plateau photographers call 山頂), its middle, where the precise
// search aims, and a short word for each part of it.
//
// The shoulders: from the skyline's highest point, the skyline is followed outward on each side
// to the first place where it lies more than topShoulderDrop metres below the top, measured at
// the top's distance (drop / distance radians); the shoulder is where it passes that level. The
// crater rim, whose lowest saddles lie some 80 m below the highest peak, stays inside, and the
// steep upper flanks put the shoulders a hundred metres or so outside the rim. The middle is the
// azimuth midway between the shoulders, at the skyline's elevation there.
#include <string_view>

#include "base/geodetic_point.h"
#include "terrain/skyline.h"

namespace tovenka {

// How far below the top the skyline has to fall for a shoulder, metres.
inline constexpr double topShoulderDrop = 100.0;
// A top wider than this (degrees; a viewpoint a kilometre or two from the crater) has no middle
// worth aiming at.
inline constexpr double widestTop = 30.0;
// The skyline the top is looked for on reaches this far to either side of its highest point,
// degrees: a top of widestTop with its highest point at one end, and a disc beyond it.
inline constexpr double summitSkylineHalfWidth = widestTop + 2.0;

enum class SummitTopStatus {
    ok,
    noSkyline,  // the skyline was refused (a viewpoint on the grid) or breaks off before a shoulder
    tooWide,    // the shoulders lie more than widestTop apart, or beyond the skyline's samples
};

// The parts of the top a disc can hit: the thirds of its width.
enum class TopPart { leftShoulder, middle, rightShoulder };

struct SummitTop {
    SummitTopStatus status = SummitTopStatus::noSkyline;
    double left = 0.0, right = 0.0;  // azimuths of the shoulders, degrees (left: the smaller, seen facing the mountain)
    double middle = 0.0;             // azimuth midway between them, degrees
    double middleElevation = 0.0;    // the skyline's apparent elevation there, degrees
    double shoulderElevation = 0.0;  // the skyline's at both shoulders: topShoulderDrop below the top, degrees
    double halfWidth = 0.0;          // degrees
    double distance = 0.0;           // to the skyline's highest point along the ground, metres
    // The words for the two outer thirds: 左肩 and 右肩, or the named peak that is the highest
    // point of that third ("剣ヶ峰").
    std::string_view leftWord = "左肩", rightWord = "右肩";

    bool ok() const { return status == SummitTopStatus::ok; }
};

// The top of `skyline` seen from `viewpoint` (its named peaks seen with refraction coefficient
// `k`). The skyline should reach summitSkylineHalfWidth to either side.
SummitTop FindSummitTop(const Skyline& skyline, const GeodeticPoint& viewpoint, double k = defaultRefractionCoefficient);

// The skyline reaching summitSkylineHalfWidth to either side of its highest point, seen from
// `viewpoint` over `grid`, and its top.
struct SkylineTop {
    Skyline skyline;
    SummitTop top;
};
SkylineTop ComputeSkylineTop(const HeightGrid& grid, const GeodeticPoint& viewpoint,
                             double k = defaultRefractionCoefficient);

// The part a crossing at `azimuth` hits: the left third (and beyond the left shoulder), the
// middle third, or the right third (and beyond).
TopPart PartOfTop(const SummitTop& top, double azimuth);
// Its word: "左肩", "中央", "右肩", or the named peak of that side.
std::string_view TopPartWord(const SummitTop& top, TopPart part);

}  // namespace tovenka
