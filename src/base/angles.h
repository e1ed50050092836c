#pragma once
// Angles wrapped into one turn around zero, degrees. Two rules, each kept where its results
// depend on it: hour angles take -180 as +180, relative azimuths keep both ends.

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

}  // namespace tovenka
