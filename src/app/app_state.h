#pragma once
// AppState: the program-wide state that the window owns and every subsystem reads and writes.
// Pictures (viewPicture, sunOverlay) are held by the window beside it; everything here is plain data.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "alignment/alignment_search.h"
#include "app/app_paths.h"
#include "app/constants.h"
#include "astro/sunrise_sunset.h"
#include "library/library_orders.h"
#include "library/viewpoint_library.h"
#include "terrain/height_grid.h"
#include "terrain/lens_framing.h"
#include "terrain/view_fields.h"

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

    // The view, written by every drawing: scale, centre, summit direction, extremes.
    ViewFields view;
    std::int32_t bottomPanelHeight = 0;  // pixels of the control band under the picture (234 once drawn)
    bool alignmentViewActive = false;
    std::int32_t sunOverlayShown = 0;    // 1 while the sun track overlay is laid over the picture
    PreviewGeometry preview;             // the lens preview, fixed at start-up

    // Terrain loaded once at start-up.
    HeightGrid grid;

    // The library and its lists.
    ViewpointLibrary library;
    ListMode listMode = ListMode::ByReading;
    std::vector<int> readingOrder;
    DateOrders dateOrders;
    std::string firstDateListLine;

    // The sun display.
    double selectedDate = 0.0;        // date value of the day shown
    std::int32_t calendarMode = 0;    // 1: calendar clicks draw the day's track; 0: sunrise and sunset
    std::int32_t riseMode = 0;        // 1: sunrise side, 0: sunset side
    SunriseState sunriseState;        // the hour angle the sunrise iteration carries between calls
    AlignmentResults alignment{.pendingEntryDates = {noAlignmentDate, noAlignmentDate}};  // the last search's days (pendingEntryDates among them)
};

}  // namespace tovenka
