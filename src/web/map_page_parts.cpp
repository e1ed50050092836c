/*
 * Assembles the page lines the map pages share. Each function returns a fresh PageLines, and
 * callers join them in page order with AppendLines: the head comes first, then the base layers and
 * the summit circle inside a script that has already created `map`, since their statements add
 * themselves to `map`.
 */
#include "web/map_page_parts.h"

#include "web/script_text.h"

namespace tovenka {

namespace {

// Copies a view into a std::string so the pieces can be joined with +.
std::string Text(std::string_view a) { return std::string(a); }

}  // namespace

// An empty address gives "/"; an address already ending in '/' is returned unchanged.
std::string FolderAddress(std::string_view address) {
    std::string folder(address);
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

PageLines MapPageHead(std::string_view title, std::string_view leafletBaseUrl) {
    // The folder address is escaped for a double-quoted attribute once, then shared by the style
    // sheet link, the script and the @import line.
    const std::string base = EscapeHtmlAttribute(FolderAddress(leafletBaseUrl));
    return {
        "<!DOCTYPE html>",
        "<html> ",
        "<head> ",
        "<meta charset=\"UTF-8\"> ",
        "<title>" + Text(title) + "</title> ",
        "<link rel=\"stylesheet\" href=\"" + base + "leaflet.css\" />",
        "<script src=\"" + base + "leaflet.js\"></script>",
        "<style>",
        "body {padding: 0; margin: 0}",
        "html, body, #map {height: 100%; width: 100%;}",
        // An @import after other rules is ignored by the style sheet parser, so this line has
        // no effect; there is only the one local Leaflet copy for it to name.
        "@import url(\"" + base + "leaflet.css\");",
        "</style>",
        "</head>",
    };
}

PageLines BaseLayerStatements() {
    // One copy of the GSI base serves all three GSI layers.
    const std::string gsi(gsiTileBase);
    return {
        "var gsi_pale = L.tileLayer('" + gsi +
            "/xyz/pale/{z}/{x}/{y}.png', {attribution: '地理院タイル（淡色地図）', maxZoom: 17});",
        "var gsi_ort = L.tileLayer('" + gsi +
            "/xyz/ort/{z}/{x}/{y}.jpg', {attribution: '地理院タイル（電子国土基本図（オルソ画像））', maxZoom: 17});",
        "var osm = L.tileLayer('" + Text(osmTileBase) + "/{z}/{x}/{y}.png', {attribution: \"OpenStreetMap\"});",
        "var cyclemap = L.tileLayer('" + Text(cycleMapTileBase) +
            "/cycle/{z}/{x}/{y}.png', {attribution: '&copy; <a href=\"https://www.opencyclemap.org/\">OpenCycleMap</a>"
            ", &copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a>'});",
        "var google = L.tileLayer('" + Text(googleTileBase) +
            "/vt/lyrs=m@121&hl=ja&x={x}&y={y}&z={z}', {subdomains: [0,1,2,3], attribution: \"GoogleMap\"});",
        "var gsi_std = L.tileLayer('" + gsi + "/xyz/std/{z}/{x}/{y}.png', {attribution: \"<a href='" +
            Text(gsiTileListPage) + "' target='_blank'>地理院標準タイル</a>\"}).addTo(map);",
        "var baseLayers = {\"地理院-標準地図\": gsi_std, \"地理院-淡色地図\": gsi_pale, \",地理院-航空写真\": gsi_ort, "
        "\"OpenStreetMap\": osm, \"Open Cycle Map\": cyclemap, \"GoogleMap\": google};",
        "L.control.layers(baseLayers).addTo(map);",
    };
}

PageLines SummitCircleStatement() {
    return {
        "L.circle([35.3622222+0.001, 138.7313889+0.001], 10000+300, {",
        "color: 'red',",
        "fillColor: '#faa',",
        "fillOpacity: 0.1",
        "}).addTo(map);",
    };
}

// Inserting at the end keeps the order of both lists, so callers append pieces in the order the
// page needs them.
void AppendLines(PageLines& lines, const PageLines& more) { lines.insert(lines.end(), more.begin(), more.end()); }

}  // namespace tovenka
