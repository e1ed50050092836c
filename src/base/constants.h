#pragma once
// Program-wide constants: the summit position, its named heights and the earth models.

namespace tovenka {

// Summit position, WGS84 degrees, stored as float32 (35.36276626586914, 138.7307891845703).
// Everything placed relative to the summit uses these stored values, not the decimal texts.
inline constexpr float summitLatitude = 35.362766f;
inline constexpr float summitLongitude = 138.73079f;

// Heights of the summit point, metres. The summit position at each of them serves one purpose.
inline constexpr float summitSurveyHeight = 3776.0f;       // the mountain's height: no viewpoint above it
inline constexpr float interactiveTargetHeight = 3750.0f;  // the drawn summit and the interactive search
inline constexpr float refreshTargetHeight = 3700.0f;      // the library's date refresh
inline constexpr float viewCentreHeight = 2600.0f;         // the view's centre row and the summit's azimuth

// Degrees to radians: pi/180 with pi = 4*atan(1) taken in extended precision and rounded once.
inline constexpr double degToRad = static_cast<double>(3.14159265358979323846264338327950288L / 180.0L);

// Earth radius in metres, used only by the curvature drop of the summit geometry.
inline constexpr double earthRadius = 6400000.0;

}  // namespace tovenka
