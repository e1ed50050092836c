#pragma once
// The mini-map: a small map of the current viewpoint with a red line from the summit to it.
#include <string_view>

#include "web/page_file.h"

namespace tovenka {

// The page's lines for the viewpoint (float32 degrees, written with all their digits), centred
// on it at zoom 14, GSI standard tiles only. The line starts at the fixed point 35.3628, 138.7308.
PageLines WriteMiniMapPage(float viewpointLatitude, float viewpointLongitude, std::string_view leafletBaseUrl);

}  // namespace tovenka
