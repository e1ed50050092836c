#include "astro/atmospheric_refraction.h"

#include <algorithm>
#include <cmath>

namespace tovenka {
namespace {

constexpr double degToRadians = 3.14159265358979323846 / 180.0;
// Lowest true altitude the formula is used at, degrees: below it the refraction stays constant.
constexpr double lowestFormulaAltitude = -1.5;

}  // namespace

double StandardPressure(double elevation) { return 1013.25 * std::pow(1.0 - 2.25577e-5 * elevation, 5.25588); }

double AtmosphericRefraction(double trueAltitude, double pressure, double temperature) {
    const double h = std::max(trueAltitude, lowestFormulaAltitude);
    const double arcMinutes = 1.02 / std::tan((h + 10.3 / (h + 5.11)) * degToRadians);
    return arcMinutes / 60.0 * (pressure / 1010.0) * (283.0 / (273.0 + temperature));
}

double ApparentAltitude(double trueAltitude, double elevation, double temperature) {
    return trueAltitude + AtmosphericRefraction(trueAltitude, StandardPressure(elevation), temperature);
}

}  // namespace tovenka
