#pragma once
// Atmospheric refraction of the sun in the precise model: Saemundsson's formula from the true
// altitude, scaled by the observer's pressure and temperature.

namespace tovenka {

// Temperature the precise model assumes unless told otherwise, degrees Celsius.
inline constexpr double defaultAirTemperature = 10.0;

// Pressure of the standard atmosphere at `elevation` metres, hPa:
// 1013.25 (1 - 2.25577e-5 H)^5.25588.
double StandardPressure(double elevation);

// Refraction (degrees) of a body at `trueAltitude` degrees: 1.02 / tan(h + 10.3 / (h + 5.11))
// arc-minutes, times (P / 1010) (283 / (273 + T)). Below -1.5 degrees it keeps the value at -1.5.
double AtmosphericRefraction(double trueAltitude, double pressure, double temperature);

// The apparent altitude (degrees) of a true altitude, seen from `elevation` metres.
double ApparentAltitude(double trueAltitude, double elevation, double temperature);

}  // namespace tovenka
