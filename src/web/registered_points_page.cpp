#include "web/registered_points_page.h"

#include "base/number_text.h"
#include "base/utf8_text.h"
#include "web/elevation_lookup.h"
#include "web/map_page_parts.h"
#include "web/script_text.h"

namespace tovenka {

namespace {

// Date texts shorter than this are markers ("OB", the empty field's "0"), not dates.
constexpr std::size_t minimumDateCharacters = 9;

}  // namespace

std::string RegisteredPointTitle(const RegisteredPoint& point) {
    std::string title = point.name + "  ";
    if (Utf16Length(point.firstDate) >= minimumDateCharacters) title += point.firstDate;
    if (Utf16Length(point.secondDate) >= minimumDateCharacters) title += " + " + point.secondDate;
    return title;
}

std::optional<std::string> RegisteredPointMarker(const RegisteredPoint& point) {
    // The coordinates go into the script as numbers: only a text that reads as one is used,
    // and it is written again from its value.
    const std::optional<double> latitude = ParseFloatText(point.latitudeText);
    const std::optional<double> longitude = ParseFloatText(point.longitudeText);
    if (!latitude || !longitude) return std::nullopt;
    return "L.marker([" + FormatNumber(*latitude) + "," + FormatNumber(*longitude) + "],{title:'" +
           EscapeScriptString(RegisteredPointTitle(point)) + "'}).addTo(map);";
}

PageLines ShowRegisteredPointsMap(const std::vector<RegisteredPoint>& points, std::string_view leafletBaseUrl) {
    PageLines page = MapPageHead("Tovenka v2.4", leafletBaseUrl);
    AppendLines(page, {"<body>", "<div id=\"map\">", "<script>", "var map = L.map('map'); ", "var marker;"});
    AppendLines(page, BaseLayerStatements());
    page.push_back(
        "L.circle([35.3622222+0.001, 138.7313889+0.001], 10000+300, { color:'red', fillColor: '#faa', "
        "fillOpacity: 0.1 }).addTo(map);");
    for (const RegisteredPoint& point : points) {
        if (std::optional<std::string> marker = RegisteredPointMarker(point)) page.push_back(std::move(*marker));
    }
    page.push_back("map.setView([35.3622222+0.001, 138.7313889+0.001],10);");
    page.push_back(" </script></body></html>");
    return page;
}

}  // namespace tovenka
