/*
 * Builds the picker page from PickerPageOptions. The lines follow the page's order: the shared
 * head, the hidden inputs, the script that creates `map` and clears the inputs, the base layers
 * and summit circle, and the reference polylines of one side or both. Then come the guide polyline
 * when present, the click, drag and zoom handlers, and last the initial view. Layers and handlers
 * refer to `map`, so nothing that uses it may move above its creation. The guide points are read
 * twice, for the line and for the view centre.
 */
#include "web/picker_page.h"

#include <array>
#include <string_view>

#include "base/number_text.h"
#include "web/map_page_parts.h"
#include "web/script_text.h"

namespace tovenka {

namespace {

// The fixed reference lines: where the sun sets (A, B) or rises (C, D) on the summit around the
// solstices, 16 points each, as the page has always drawn them.
using ReferenceLine = std::array<std::string_view, guidePointCount>;

// Fixed "latitude,longitude" texts, passed to the page as written; Polyline takes them in this
// order. Line A is drawn with B whenever the sunset side is.
constexpr ReferenceLine referenceLineA = {
    "35.4293060302734,138.788513183594", "35.467414855957,138.884246826172",
    "35.5064582824707,138.973693847656", "35.5456962585449,139.062149047852",
    "35.5849838256836,139.150680541992", "35.6242828369141,139.238876342773",
    "35.6635589599609,139.326812744141", "35.7028045654297,139.415069580078",
    "35.7420196533203,139.503204345703", "35.7812118530273,139.591339111328",
    "35.8203468322754,139.679595947266", "35.859489440918,139.767944335938",
    "35.8985481262207,139.856262207031", "35.9376182556152,139.944717407227",
    "35.9766159057617,140.033248901367", "36.0156288146973,140.121780395508",
};
constexpr ReferenceLine referenceLineB = {
    "35.3433990478516,138.828201293945", "35.305061340332,138.917587280273",
    "35.2656402587891,139.006195068359", "35.225887298584,139.093536376953",
    "35.1859588623047,139.180755615234", "35.1459350585938,139.267837524414",
    "35.1058158874512,139.354965209961", "35.0656394958496,139.441711425781",
    "35.0254211425781,139.528518676758", "34.9851379394531,139.614974975586",
    "34.9447784423828,139.701553344727", "34.9044151306152,139.788024902344",
    "34.8639984130859,139.874465942383", "34.8235816955566,139.960739135742",
    "34.783088684082,140.046936035156", "34.7425689697266,140.133117675781",
};
// Lines C and D are drawn together whenever the sunrise side is.
constexpr ReferenceLine referenceLineC = {
    "35.4295921325684,138.674179077148", "35.4680938720703,138.578155517578",
    "35.5070381164551,138.488159179688", "35.5457992553711,138.399200439453",
    "35.5866775512695,138.312347412109", "35.6252479553223,138.223663330078",
    "35.6651916503906,138.136001586914", "35.7028656005859,138.046585083008",
    "35.7448272705078,137.960479736328", "35.7823219299316,137.87109375",
    "35.8222694396973,137.783416748047", "35.8614044189453,137.695083618164",
    "35.8997116088867,137.606140136719", "35.9423179626465,137.520156860352",
    "35.9793281555176,137.430297851563", "36.015552520752,137.339721679688",
};
constexpr ReferenceLine referenceLineD = {
    "35.3436508178711,138.634323120117", "35.3054656982422,138.543243408203",
    "35.2663269042969,138.455169677734", "35.2258949279785,138.368118286133",
    "35.1864967346191,138.280578613281", "35.1470375061035,138.192901611328",
    "35.1071891784668,138.105758666992", "35.0679664611816,138.018463134766",
    "35.0272445678711,137.931991577148", "34.9885787963867,137.844345092773",
    "34.9452171325684,137.759643554688", "34.9046478271484,137.673370361328",
    "34.867862701416,137.58464050293", "34.8260040283203,137.499221801758",
    "34.7833786010742,137.414398193359", "34.7456207275391,137.326431274414",
};

// A polyline over the given "lat,lon" points, one per line.
template <typename PointTexts>
PageLines Polyline(const PointTexts& points, std::string_view style) {
    // Two points give "L.polyline([", "[p0],", "[p1]" and "],<style>).addTo(map);": one line per
    // point, with a comma after every point but the last.
    PageLines lines{"L.polyline(["};
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::string line(1, '[');
        line += points[i];
        line += i + 1 < points.size() ? "]," : "]";
        lines.push_back(std::move(line));
    }
    // The style text becomes the second argument of L.polyline, and the line is added to `map`,
    // which must already exist.
    lines.push_back("]," + std::string(style) + ").addTo(map);");
    return lines;
}

// Guide points are written from their float values by FormatNumber, whereas the reference lines
// are fixed texts.
std::string PointText(const GuidePoint& p) { return FormatNumber(p.latitude) + "," + FormatNumber(p.longitude); }

}  // namespace

PageLines WritePickerPage(const PickerPageOptions& options) {
    // Both are needed: points without the ticked box draw nothing, and a ticked box without points
    // draws only the chosen side's reference lines.
    const bool guideLine = options.guideLinesShown && options.guidePoints.has_value();

    PageLines page = MapPageHead("Tovenka v2.3", options.leafletBaseUrl);
    // The hidden inputs sit inside the map div and are cleared as soon as the script runs, so the
    // window reads empty lat and lng until the first click.
    AppendLines(page, {
        "<body>",
        "<div id=\"map\">",
        "<input type=\"hidden\" id=\"lat\">",
        "<input type=\"hidden\" id=\"lng\">",
        "<input type=\"hidden\" id=\"zoomLevel\">",
        "<input type=\"hidden\" id=\"clat\">",
        "<input type=\"hidden\" id=\"clon\">",
        "<input type=\"hidden\" id=\"alt\">",
        "</div>",
        "<script>",
        "var map = L.map('map'); ",
        "var marker;",
        "document.getElementById(\"lat\").value = \"\";",
        "document.getElementById(\"lng\").value = \"\";",
        "document.getElementById(\"zoomLevel\").value = \"\";",
        "document.getElementById(\"clat\").value = \"\";",
        "document.getElementById(\"clon\").value = \"\";",
    });
    // These statements add layers to `map`, created just above.
    AppendLines(page, BaseLayerStatements());
    AppendLines(page, SummitCircleStatement());

    constexpr std::string_view referenceStyle = "{color: 'red', weight: 3, opacity: 1}";
    // Unticked, both flags are true and all four reference lines are drawn; ticked with sunrise
    // chosen, sunsetSide is false and only C and D are drawn.
    const bool sunsetSide = !options.guideLinesShown || options.sunsetChosen;
    const bool sunriseSide = !options.guideLinesShown || !options.sunsetChosen;
    if (sunsetSide) {
        AppendLines(page, Polyline(referenceLineA, referenceStyle));
        AppendLines(page, Polyline(referenceLineB, referenceStyle));
    }
    if (sunriseSide) {
        AppendLines(page, Polyline(referenceLineC, referenceStyle));
        AppendLines(page, Polyline(referenceLineD, referenceStyle));
    }
    // Drawn after the reference lines, at weight 7 against their 3.
    if (guideLine) {
        std::array<std::string, guidePointCount> points;
        // Each point becomes its own text first, since Polyline indexes texts.
        for (std::size_t i = 0; i < points.size(); ++i) points[i] = PointText((*options.guidePoints)[i]);
        AppendLines(page, Polyline(points, "{color: 'red', weight: 7, opacity: 1}"));
    }

    // The host is escaped for the single-quoted string the script builds src from; the service
    // path is appended as it is.
    const std::string elevationService =
        "https://" + EscapeScriptString(options.elevationHost) + std::string(elevationServicePath);
    // onMapClick keeps at most one marker by removing the previous one, and copies the click into
    // lat and lng (read by the window) and into clat and clon. onDragEnd sets clat and clon to the
    // map centre, and zoomend writes the zoom into zoomLevel.
    AppendLines(page, {
        "var popup = L.popup();",
        "function onMapClick(e) {",
        "if (marker != null) {",
        "map.removeLayer(marker);",
        "}",
        "popup;",
        "marker=L.marker(e.latlng).addTo(map);",
        "map.panTo(e.latlng);",
        "document.getElementById(\"lat\").value = e.latlng.lat.toString();",
        "document.getElementById(\"lng\").value = e.latlng.lng.toString();",
        "document.getElementById(\"clat\").value = e.latlng.lat.toString();",
        "document.getElementById(\"clon\").value = e.latlng.lng.toString();",
        "}",
        "map.on('click', onMapClick);",
        "function getAltitude(lon, lat) {",
        "var src = '" + elevationService + "?lon=' + lon + '&lat=' + lat + '&outtype=JSON';",
        "var xhr = new XMLHttpRequest();",
        "xhr.open(\"GET\", src, true);",
        "xhr.onreadystatechange = function () {",
        "if (xhr.readyState == 4 && xhr.status == 200) {",
        // The reply is data: it is parsed, never run as script.
        "var reply = JSON.parse(xhr.responseText);",
        "document.getElementById(\"elv\").value = reply.elevation;",
        "}",
        "};",
        "xhr.send(null);",
        "}",
        "function onDragEnd() {",
        "document.getElementById(\"clat\").value = map.getCenter().lat.toString();",
        "document.getElementById(\"clon\").value = map.getCenter().lng.toString();",
        "}",
        "map.on('dragend', onDragEnd);",
        "function GotoLatLng(Lat, Lang) {",
        "map.panTo(new L.LatLng(Lat, Lang));",
        "}",
        "map.on(\"zoomend\", function (e) { ",
        "document.getElementById(\"zoomLevel\").value = map.getZoom(e).toString();",
        "});",
        "function changeZoom(z){map.setZoom(z)}",
    });
    // The view is set only after all layers and handlers, and with the guide line it centres on a
    // point of that same line.
    if (guideLine) {
        page.push_back("map.setView([" + PointText((*options.guidePoints)[6]) + "],11); ");
    } else {
        page.push_back("map.setView([35.36277,138.7308],10); ");
    }
    // Closes the script, body and html elements opened above.
    AppendLines(page, {"</script>", "</body>", "</html>"});
    return page;
}

}  // namespace tovenka
