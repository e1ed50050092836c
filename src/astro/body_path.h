#pragma once
// A body's path across the sky seen from one viewpoint (the sun's or the moon's), and the
// moment its centre or a limb passes a level of apparent altitude, solved with TOMS 748.
#include <boost/math/tools/toms748_solve.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace tovenka {

struct BodyNow {
    double azimuth = 0.0;       // apparent, degrees
    double altitude = 0.0;      // apparent centre before refraction, degrees
    double semidiameter = 0.0;  // degrees
};

class BodyPath {
public:
    // The air at the viewpoint: the standard atmosphere's pressure at `height` metres, and
    // `temperature` degrees Celsius.
    BodyPath(double height, double temperature);
    virtual ~BodyPath() = default;
    // The body `seconds` after the path's origin (0:00 JST of its first day).
    virtual BodyNow At(double seconds) const = 0;
    // Apparent (refracted) altitude of the centre (limb 0), the upper (+1) or the lower limb
    // (-1), degrees; each limb bent by the refraction at its own altitude.
    double ApparentAltitude(const BodyNow& body, int limb) const;

private:
    double pressure_, temperature_;
};

// Where to look for a crossing of a level: `toward` lies on the culmination's side of it (the
// body above the level), `away` on the other (below). Rising, `away` comes first in time.
struct CrossingSpan {
    double toward = 0.0, away = 0.0;  // seconds after the path's origin
};

// A limb meets a level within this of the centre, seconds: the sun's and the moon's discs take
// under 4 minutes to pass a level even at 46 degrees north.
inline constexpr double contactSpan = 15 * 60.0;

// Crossings are solved to this, seconds (listed times are rounded to the second).
inline constexpr double crossingTolerance = 0.01;

// Bound of one root search; TOMS 748 needs about ten evaluations for 0.01 s in 11 hours.
inline constexpr std::uintmax_t crossingIterations = 60;

// The root of f between a and b (either order), where f(a) and f(b) differ in sign.
template <class F>
double Root(F f, double a, double b, double fa, double fb, double tolerance) {
    if (a > b) {
        std::swap(a, b);
        std::swap(fa, fb);
    }
    std::uintmax_t iterations = crossingIterations;
    const auto r = boost::math::tools::toms748_solve(
        f, a, b, fa, fb, [tolerance](double x, double y) { return std::fabs(y - x) <= tolerance; }, iterations);
    return (r.first + r.second) / 2;
}

// When `limb` passes the apparent altitude `elevation` (degrees), to `tolerance` seconds: within
// contactSpan of `hint` when that brackets it (the limbs of a crossing already solved), else
// within `span`; none when the body does not pass the level there.
std::optional<double> SolveLevel(const BodyPath& path, double elevation, int limb, const CrossingSpan& span,
                                 std::optional<double> hint, double tolerance);

}  // namespace tovenka
