#pragma once
// The registered-points map: every library entry as a marker on a full-size map, opened in the
// user's own browser.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/page_file.h"

namespace tovenka {

// The fields of one library entry the page uses, as stored (after splitting and trimming).
struct RegisteredPoint {
    std::string name;            // field 1
    std::string latitudeText;    // field 4
    std::string longitudeText;   // field 5
    std::string firstDate;       // field 7, a date text or a short marker such as "OB"
    std::string secondDate;      // field 8
};

// The marker's tooltip: the name, two blanks, the first date when its text has at least 9
// characters, and " + " with the second date when that has at least 9 characters.
std::string RegisteredPointTitle(const RegisteredPoint& point);

// The marker statement for one entry, with the name and dates escaped for the script, or
// nothing when the latitude or longitude text is not a number (such an entry gets no marker).
std::optional<std::string> RegisteredPointMarker(const RegisteredPoint& point);

// The page's lines: the six base layers with the layer control, the summit circle, one marker
// per entry with usable coordinates, centred on the summit circle at zoom 10.
PageLines ShowRegisteredPointsMap(const std::vector<RegisteredPoint>& points, std::string_view leafletBaseUrl);

}  // namespace tovenka
