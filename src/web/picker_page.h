#pragma once
// The viewpoint picker page: a full-window map with the reference lines, the summit circle and,
// when chosen, the guide line of a date. A click puts a marker on the map and writes the
// clicked latitude and longitude into the hidden inputs "lat" and "lng", which the window reads.
#include <optional>
#include <string>

#include "web/elevation_lookup.h"
#include "web/guide_line.h"
#include "web/page_file.h"

namespace tovenka {

struct PickerPageOptions {
    bool guideLinesShown = false;  // the "日付毎の参考図表示" box is ticked
    bool sunsetChosen = true;      // "夕日" rather than "朝日"
    // The date's guide points; without them (no crossing found) the page carries the chosen
    // side's reference lines only, centred as without the guide line.
    std::optional<GuidePoints> guidePoints;
    std::string leafletBaseUrl;    // address of the folder holding leaflet.js and leaflet.css
    // Host of the elevation service named in the page's script (which nothing calls).
    std::string elevationHost{defaultElevationHost};
};

// The page's lines. Without the guide line: the four reference lines A-D, centred on
// 35.36277, 138.7308 at zoom 10. With it: lines A and B (sunset) or C and D (sunrise), the guide
// line (weight 7), centred on guide point 6 at zoom 11.
PageLines WritePickerPage(const PickerPageOptions& options);

}  // namespace tovenka
