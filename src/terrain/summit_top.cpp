#include "terrain/summit_top.h"

#include <cmath>
#include <limits>

#include "base/angles.h"
#include "base/constants.h"

namespace tovenka {
namespace {

struct NamedPeak {
    std::string_view name;
    GeodeticPoint position;  // WGS84, the surveyed height
};
// The crater rim's two highest peaks.
constexpr NamedPeak namedPeaks[] = {
    {"剣ヶ峰", {35.360556, 138.727500, 3776}},
    {"白山岳", {35.366570, 138.729550, 3756}},
};
// A peak names its third when that third's highest skyline point lies within this of it
// sideways, metres (two grid steps: the grid flattens the peaks).
constexpr double peakReach = 100.0;

// The first place outward from sample `from` (step -1 or +1) where the skyline passes below
// `level`: a relative azimuth, degrees; none when the grid ends first (the skyline breaks off),
// and an infinite one when the samples end first (the top is wider than they reach).
std::optional<double> Shoulder(const Skyline& sky, long from, int step, double level) {
    const long count = static_cast<long>(sky.elevations.size());
    for (long i = from + step;; i += step) {
        if (i < 0 || i >= count) return step * std::numeric_limits<double>::infinity();
        const double e = sky.elevations[static_cast<std::size_t>(i)];
        if (std::isnan(e)) return std::nullopt;
        if (e < level) {
            const double previous = sky.elevations[static_cast<std::size_t>(i - step)];
            const double fraction = (previous - level) / (previous - e);
            return sky.firstAzimuth + (static_cast<double>(i - step) + step * fraction) * skylineStep;
        }
    }
    return std::nullopt;
}

// The word for a third from `from` to `to` (absolute azimuths): the named peak at its highest
// skyline point, if any.
std::string_view SideWord(const Skyline& sky, const ViewFrame& frame, double from, double to, double distance,
                          std::string_view plain) {
    double highest = -90.0, at = from;
    for (double a = from; a <= to; a += skylineStep) {
        const std::optional<double> e = sky.ElevationAt(a);
        if (e && *e > highest) {
            highest = *e;
            at = a;
        }
    }
    const double reach = peakReach / distance / degToRad;
    for (const NamedPeak& peak : namedPeaks) {
        const double azimuth = frame.Toward(peak.position).azimuth;
        if (WrapDegreesAnyTurns(azimuth - from) >= 0 && WrapDegreesAnyTurns(to - azimuth) >= 0 && std::fabs(WrapDegreesAnyTurns(azimuth - at)) <= reach) {
            return peak.name;
        }
    }
    return plain;
}

}  // namespace

SummitTop FindSummitTop(const Skyline& sky, const GeodeticPoint& viewpoint, double k) {
    SummitTop top;
    if (!sky.ok() || sky.elevations.empty()) return top;
    const long highest = std::lround(-sky.firstAzimuth / skylineStep);
    top.distance = sky.highest.groundDistance;
    const double level = sky.highest.apparentElevation - topShoulderDrop / top.distance / degToRad;
    const std::optional<double> left = Shoulder(sky, highest, -1, level);
    const std::optional<double> right = Shoulder(sky, highest, +1, level);
    if (!left || !right) return top;
    if (*right - *left > widestTop) {
        top.status = SummitTopStatus::tooWide;
        return top;
    }
    const double base = sky.highest.azimuth;
    const auto absolute = [](double a) { return a - 360.0 * std::floor(a / 360.0); };
    top.left = absolute(base + *left);
    top.right = absolute(base + *right);
    top.middle = absolute(base + (*left + *right) / 2);
    top.halfWidth = (*right - *left) / 2;
    top.middleElevation = sky.ElevationAt(top.middle).value_or(level);
    top.shoulderElevation = level;
    const ViewFrame frame(viewpoint, k);
    const double third = 2 * top.halfWidth / 3;
    top.leftWord = SideWord(sky, frame, top.left, top.left + third, top.distance, top.leftWord);
    top.rightWord = SideWord(sky, frame, top.right - third, top.right, top.distance, top.rightWord);
    top.status = SummitTopStatus::ok;
    return top;
}

SkylineTop ComputeSkylineTop(const HeightGrid& grid, const GeodeticPoint& viewpoint, double k) {
    SkylineTop out;
    out.skyline = ComputeSkyline(grid, viewpoint, k, SkylineEdges::skipHidden, summitSkylineHalfWidth);
    out.top = FindSummitTop(out.skyline, viewpoint, k);
    return out;
}

TopPart PartOfTop(const SummitTop& top, double azimuth) {
    const double x = WrapDegreesAnyTurns(azimuth - top.middle);
    if (x < -top.halfWidth / 3) return TopPart::leftShoulder;
    if (x > top.halfWidth / 3) return TopPart::rightShoulder;
    return TopPart::middle;
}

std::string_view TopPartWord(const SummitTop& top, TopPart part) {
    switch (part) {
        case TopPart::leftShoulder: return top.leftWord;
        case TopPart::rightShoulder: return top.rightWord;
        case TopPart::middle: break;
    }
    return "中央";
}

}  // namespace tovenka
