#pragma once
// AppState: the state the window owns, one part per subsystem so that a handler's writes show
// in the part it touches. Pictures (viewPicture, sunOverlay) are held by the window beside it;
// everything here is plain data.
#include <cstdint>
#include <string>
#include <vector>

#include "alignment/alignment_search.h"
#include "app/app_paths.h"
#include "astro/sunrise_sunset.h"
#include "library/library_orders.h"
#include "library/viewpoint_library.h"
#include "terrain/height_grid.h"
#include "terrain/lens_framing.h"
#include "terrain/view_fields.h"

namespace tovenka {

// The viewpoint shown: chosen from the library, confirmed on the map or typed in.
struct ViewpointState {
    std::string name;                // the library entry's name; empty for a point not in the library
    std::string lastName;            // the name remembered from the last session
    float latitude = 0.0f;           // degrees north
    float longitude = 0.0f;          // degrees east
    float elevation = 0.0f;          // metres above sea level
    std::string firstDate;           // the entry's first alignment date field
    bool complete = false;           // the entry has every field up to its elevation
};

// The terrain and the view drawn of it.
struct TerrainState {
    HeightGrid grid;          // loaded once at start-up
    ViewFields view;          // written by every drawing: scale, centre, summit direction, extremes
    PreviewGeometry preview;  // the lens preview, fixed at start-up
};

// The library and its lists.
struct LibraryState {
    ViewpointLibrary entries;
    ListMode listMode = ListMode::ByReading;
    std::vector<int> readingOrder;
    DateOrders dateOrders;
    std::string firstDateListLine;
};

// The day shown, its track and the days found.
struct DayState {
    double selectedDate = 0.0;        // date value of the day shown
    std::int32_t calendarMode = 0;    // 1: calendar clicks draw the day's track; 0: sunrise and sunset
    std::int32_t riseMode = 0;        // 1: sunrise side, 0: sunset side
    bool alignmentViewActive = false;
    std::int32_t sunOverlayShown = 0;  // 1 while the sun track overlay is laid over the picture
    SunriseState sunriseState;         // the hour angle the sunrise iteration carries between calls
    AlignmentResults alignment{.pendingEntryDates = {noAlignmentDate, noAlignmentDate}};  // the last search's days
};

struct AppState {
    AppPaths paths;  // folders and working-file paths, fixed at start-up
    ViewpointState viewpoint;
    TerrainState terrain;
    LibraryState library;
    DayState sun;  // the day shown and its track
};

}  // namespace tovenka
