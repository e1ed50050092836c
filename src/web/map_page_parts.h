#pragma once
// The pieces the generated map pages share: the head that loads Leaflet, the six base tile
// layers with their layer control, and the summit circle.
#include <string>
#include <string_view>

#include "web/page_file.h"

namespace tovenka {

// Tile services. The pages only carry these addresses as text; the browser fetches the tiles.
inline constexpr std::string_view gsiTileBase = "https://cyberjapandata.gsi.go.jp";
inline constexpr std::string_view gsiTileListPage = "https://maps.gsi.go.jp/development/ichiran.html";
inline constexpr std::string_view osmTileBase = "https://{s}.tile.openstreetmap.org";
inline constexpr std::string_view cycleMapTileBase = "https://{s}.tile.thunderforest.com";
inline constexpr std::string_view googleTileBase = "https://mt{s}.google.com";

// The page head: document type, UTF-8 meta element, the title (given without its tags), the
// Leaflet style sheet and script from `leafletBaseUrl` (the address of the folder holding
// leaflet.css and leaflet.js; a missing trailing '/' is added), the full-window style, "</head>".
PageLines MapPageHead(std::string_view title, std::string_view leafletBaseUrl);

// The six tile layers (GSI standard map added to the map and shown first), the `baseLayers`
// object and the layer control. Needs `map` to exist.
PageLines BaseLayerStatements();

// The 10.3 km circle around the summit, one statement over five lines, as the picker page writes it.
PageLines SummitCircleStatement();

// Appends `more` to `lines`.
void AppendLines(PageLines& lines, const PageLines& more);

// The folder address ending in '/'.
std::string FolderAddress(std::string_view address);

}  // namespace tovenka
