/*
 * Builds the mini-map page: the shared head, then a script that centres a map on the viewpoint,
 * adds GSI standard tiles, draws a red line ending at the viewpoint and marks it.
 */
#include "web/mini_map_page.h"

#include <string>

#include "base/number_text.h"
#include "web/map_page_parts.h"

namespace tovenka {

PageLines WriteMiniMapPage(float viewpointLatitude, float viewpointLongitude, std::string_view leafletBaseUrl) {
    // One text serves the centre, the line's end and the marker, so all three land on the same
    // point.
    const std::string point = FormatNumber(viewpointLatitude) + "," + FormatNumber(viewpointLongitude);
    PageLines page = MapPageHead("GSI Tiles on Leaflet", leafletBaseUrl);
    AppendLines(page, {
        "<body scroll=\"no\"> ",
        "<div id=\"map\"></div>",
        "<script>",
        "var map = L.map('map').setView([" + point + "], 14);",
        "L.tileLayer('" + std::string(gsiTileBase) + "/xyz/std/{z}/{x}/{y}.png', {attribution: \"<a href='" +
            std::string(gsiTileListPage) + "' target='_blank'>地理院タイル</a>\"}).addTo(map);",
        "L.polyline([",
        "[35.3628, 138.7308],",
        "[" + point + "]",
        "],{color: 'red', weight: 5, opacity: 1}).addTo(map);",
        "var marker;",
        "L.marker([" + point + "]).addTo(map);",
        "</script>",
        "</body>",
        "</html>",
    });
    return page;
}

}  // namespace tovenka
