#pragma once
// Angles wrapped into one turn around zero, degrees. Three rules, each kept where its results
// depend on it: hour angles take -180 as +180, relative azimuths keep both ends, and the precise
// model's relative azimuths take any number of turns off.
#include <cmath>

namespace tovenka {

// Into (-180, 180]: one turn subtracted above 180, one added at -180 and below.
template <class T>
T WrapDegreesHalfOpen(T degrees) {
    if (degrees > 180) degrees = degrees - 360;
    if (degrees <= -180) degrees = degrees + 360;
    return degrees;
}

// Into [-180, 180]: one turn subtracted above 180, one added below -180; both ends stay.
template <class T>
T WrapDegreesClosed(T degrees) {
    if (degrees > 180) degrees = degrees - 360;
    if (degrees < -180) degrees = degrees + 360;
    return degrees;
}

// Into [-180, 180), whatever the number of turns.
inline double WrapDegreesAnyTurns(double degrees) { return degrees - 360.0 * std::floor((degrees + 180.0) / 360.0); }

}  // namespace tovenka
