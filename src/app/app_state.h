#pragma once
// AppState: the program-wide state that the window owns and every subsystem reads and writes.
// Pictures (viewPicture, sunOverlay) are held by the window beside it; everything here is plain data.
#include <cstdint>
#include <string>

#include "app/app_paths.h"
#include "app/constants.h"
#include "terrain/height_grid.h"

namespace tovenka {

struct AppState {
    // Folders and working-file paths, fixed at start-up.
    AppPaths paths;

    // The current viewpoint.
    std::string currentName;
    std::string lastViewpointName;
    float viewpointLatitude = 0.0f;   // degrees north
    float viewpointLongitude = 0.0f;  // degrees east
    float viewpointElevation = 0.0f;  // metres above sea level
    std::string currentReading, currentDescription, currentFirstDate, currentSecondDate;
    bool currentComplete = false;

    // The view, written by every drawing.
    std::int32_t viewWidth = 0;          // pixels
    std::int32_t viewHeight = 0;         // pixels
    std::int32_t bottomPanelHeight = 0;  // pixels of the control band under the picture (234 once drawn)
    float pixelsPerDegree = 0.0f;
    float summitAzimuth = 0.0f;          // degrees
    float viewCentreAltitude = 0.0f;     // degrees: the point 2600 m above the summit position
    float summitAltitude = 0.0f;         // degrees: the summit position at 3750 m
    float summitDistance = 0.0f;         // km
    std::int32_t referenceFocalLength = 0;  // mm, 36 x 24 frame
    std::int32_t summitTopY = 0;         // picture row of the highest terrain point
    bool alignmentViewActive = false;
    std::int32_t sunOverlayShown = 0;    // 1 while the sun track overlay is laid over the picture

    // Terrain loaded once at start-up.
    HeightGrid grid;
};

}  // namespace tovenka
