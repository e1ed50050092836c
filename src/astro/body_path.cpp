/*
 * Solves when a body's centre or limb reaches a given refracted altitude. Each BodyPath subclass
 * supplies positions, and the base adds refraction from the pressure and temperature fixed at
 * construction. SolveLevel searches first near a hint, then over the whole span.
 */
#include "astro/body_path.h"

#include "astro/atmospheric_refraction.h"

namespace tovenka {

BodyPath::BodyPath(double height, double temperature)
    : pressure_(StandardPressure(height)), temperature_(temperature) {}

double BodyPath::ApparentAltitude(const BodyNow& body, int limb) const {
    // The limb's true altitude is offset by one semidiameter, then refracted at that altitude.
    const double trueAltitude = body.altitude + limb * body.semidiameter;
    return trueAltitude + AtmosphericRefraction(trueAltitude, pressure_, temperature_);
}

std::optional<double> SolveLevel(const BodyPath& path, double elevation, int limb, const CrossingSpan& span,
                                 std::optional<double> hint, double tolerance) {
    // Setting has away after toward, giving +1; rising gives -1.
    const double sign = span.away > span.toward ? 1.0 : -1.0;  // the direction of time away from culmination
    const auto above = [&](double t) { return path.ApparentAltitude(path.At(t), limb) - elevation; };
    if (hint) {
        // Setting with hint 60000 s gives before 59100 and after 60900; before lies on the
        // culmination side.
        const double before = *hint - sign * contactSpan, after = *hint + sign * contactSpan;
        const double fBefore = above(before), fAfter = above(after);
        // A hint that fails to bracket falls back to the whole span.
        if (fBefore > 0 && fAfter < 0) return Root(above, before, after, fBefore, fAfter, tolerance);
    }
    const double fToward = above(span.toward), fAway = above(span.away);
    if (!(fToward > 0 && fAway < 0)) return std::nullopt;  // the body stays below, or above, the level
    return Root(above, span.toward, span.away, fToward, fAway, tolerance);
}

}  // namespace tovenka
