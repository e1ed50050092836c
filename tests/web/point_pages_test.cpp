// The mini-map and the registered-points map: their statements, marker titles, and user texts
// that must not break or take over the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "web/leaflet_files.h"
#include "web/mini_map_page.h"
#include "web/registered_points_page.h"

namespace tovenka {
namespace {

// Matches a whole line exactly, not a part of one.
bool Contains(const PageLines& page, const std::string& line) {
    return std::find(page.begin(), page.end(), line) != page.end();
}

// Every line that starts a marker, in page order, one for each point that was accepted.
std::vector<std::string> Markers(const PageLines& page) {
    std::vector<std::string> markers;
    std::copy_if(page.begin(), page.end(), std::back_inserter(markers),
                 [](const std::string& l) { return l.starts_with("L.marker("); });
    return markers;
}

TEST(MiniMapPage, ViewpointLineAndMarker) {
    // The base has no trailing slash here; the page adds one before "leaflet.js".
    const PageLines page = WriteMiniMapPage(35.5f, 138.5f, "file:///p/leaflet");
    EXPECT_EQ(page[4], "<title>GSI Tiles on Leaflet</title> ");
    EXPECT_TRUE(Contains(page, "<script src=\"file:///p/leaflet/leaflet.js\"></script>"));
    EXPECT_TRUE(Contains(page, "<body scroll=\"no\"> "));
    EXPECT_TRUE(Contains(page, "var map = L.map('map').setView([35.5,138.5], 14);"));
    // The red weight-5 line runs from this fixed point near the summit to the viewpoint.
    EXPECT_TRUE(Contains(page, "[35.3628, 138.7308],"));
    EXPECT_TRUE(Contains(page, "[35.5,138.5]"));
    EXPECT_TRUE(Contains(page, "L.marker([35.5,138.5]).addTo(map);"));
    EXPECT_TRUE(Contains(page, "],{color: 'red', weight: 5, opacity: 1}).addTo(map);"));
    // The mini-map has a single tile layer.
    EXPECT_EQ(std::count_if(page.begin(), page.end(),
                            [](const std::string& l) { return l.find("L.tileLayer(") != std::string::npos; }),
              1);
    // A float32 viewpoint shows all the digits of its stored value.
    EXPECT_TRUE(Contains(WriteMiniMapPage(35.36277f, 138.7308f, "x/"), "L.marker([35.3627700805664,138.730804443359]).addTo(map);"));
}

TEST(RegisteredPointsPage, TitlesByDateLength) {
    struct Case {
        std::string firstDate, secondDate, title;
    };
    // The title is the name, two spaces, the first date if it has at least 9 characters, then " +
    // " and the second date if that one is long enough. So "OB" with "2025/11/28" gives an empty
    // first part followed by " + 2025/11/28". "2025/1/4" has 8 characters and is dropped, while
    // "2025/1/14" has 9 and is kept.
    const Case cases[] = {
        {"OB", "OB", "本栖湖  "},
        {"0", "0", "本栖湖  "},
        {"2025/01/14", "OB", "本栖湖  2025/01/14"},
        {"2025/01/14", "2025/11/28", "本栖湖  2025/01/14 + 2025/11/28"},
        {"OB", "2025/11/28", "本栖湖   + 2025/11/28"},
        {"2025/1/4", "2025/1/14", "本栖湖   + 2025/1/14"},  // 8 characters are too short, 9 enough
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegisteredPointTitle({"本栖湖", "35.46", "138.59", c.firstDate, c.secondDate}), c.title);
    }
}

TEST(RegisteredPointsPage, MarkersCircleAndCentre) {
    const std::vector<RegisteredPoint> points = {
        {"本栖湖", "35.4628", "138.5918", "2025/01/14", "2025/11/28"},
        {"竜ヶ岳", "35.4333", "138.6037", "OB", "OB"},
    };
    const PageLines page = ShowRegisteredPointsMap(points, "file:///p/leaflet/");
    EXPECT_EQ(page[4], "<title>Tovenka v2.4</title> ");
    // Markers follow the input order, and a point with no usable dates keeps only the name and the
    // two spaces.
    EXPECT_EQ(Markers(page), (std::vector<std::string>{
                                 "L.marker([35.4628,138.5918],{title:'本栖湖  2025/01/14 + 2025/11/28'}).addTo(map);",
                                 "L.marker([35.4333,138.6037],{title:'竜ヶ岳  '}).addTo(map);",
                             }));
    EXPECT_TRUE(Contains(page, "L.circle([35.3622222+0.001, 138.7313889+0.001], 10000+300, { color:'red', "
                               "fillColor: '#faa', fillOpacity: 0.1 }).addTo(map);"));
    // The centre and zoom are fixed on the circle's centre, whatever points are given.
    EXPECT_EQ(page[page.size() - 2], "map.setView([35.3622222+0.001, 138.7313889+0.001],10);");
    EXPECT_EQ(page.back(), " </script></body></html>");
    EXPECT_TRUE(Contains(page, "L.control.layers(baseLayers).addTo(map);"));

    // An empty list still yields a complete page, with the same centre and no markers.
    const PageLines empty = ShowRegisteredPointsMap({}, "file:///p/leaflet/");
    EXPECT_TRUE(Markers(empty).empty());
    EXPECT_EQ(empty[empty.size() - 2], "map.setView([35.3622222+0.001, 138.7313889+0.001],10);");
}

TEST(RegisteredPointsPage, HostileEntriesCannotBreakOutOfTheScript) {
    const std::vector<RegisteredPoint> points = {
        {"O'Brien's </script><script>alert(1)//", "35.1", "138.1", "2025/01/14", "x\\'});alert(2);//"},
        {"two\r\nlines \xE2\x80\xA8 here", "35.2", "138.2", "OB", "OB"},
        // Coordinates carrying script are not numbers: the entry gets no marker at all.
        {"injected latitude", "35]);alert(3);//", "138.3", "OB", "OB"},
        {"injected longitude", "35.4", "138.4],{title:alert(4)}", "OB", "OB"},
        {"blank coordinates", "0", "", "OB", "OB"},
    };
    const PageLines page = ShowRegisteredPointsMap(points, "file:///p/leaflet/");
    const std::vector<std::string> markers = Markers(page);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0],
              "L.marker([35.1,138.1],{title:'O\\x27Brien\\x27s \\x3C/script\\x3E\\x3Cscript\\x3Ealert(1)//  2025/01/14 + "
              "x\\x5C\\x27});alert(2);//'}).addTo(map);");
    EXPECT_EQ(markers[1], "L.marker([35.2,138.2],{title:'two\\x0D\\x0Alines \\u2028 here  '}).addTo(map);");
    // Nothing of the page closes its script early, and no line starts with injected text.
    const auto closings = std::count_if(page.begin(), page.end(), [](const std::string& l) {
        return l.find("</script>") != std::string::npos;
    });
    EXPECT_EQ(closings, 2);  // the Leaflet script's own element, then the page's last line
    // alert(3) was only in a rejected latitude, so it must appear nowhere.
    for (const std::string& line : page) EXPECT_EQ(line.find("alert(3)"), std::string::npos);
}

TEST(RegisteredPointsPage, CoordinatesAreWrittenFromTheirValues) {
    const auto marker = [](const char* lat, const char* lon) {
        return RegisteredPointMarker({"p", lat, lon, "OB", "OB"});
    };
    // Coordinates are parsed and written back from their values: surrounding spaces, the plus sign
    // and trailing zeros disappear, so " +35.40 " becomes 35.4.
    EXPECT_EQ(marker(" +35.40 ", "138.500"), "L.marker([35.4,138.5],{title:'p  '}).addTo(map);");
    EXPECT_EQ(marker("35.4293060302734", "138.788513183594"),
              "L.marker([35.4293060302734,138.788513183594],{title:'p  '}).addTo(map);");
    // Empty, words, a decimal comma, infinities, NaN, hex, an overflowing exponent and a trailing
    // quote all yield no marker for either coordinate.
    for (const char* bad : {"", "OB", "35,4", "inf", "nan", "0x23", "1e999", "35.4'"}) {
        EXPECT_FALSE(marker(bad, "138.5").has_value()) << bad;
        EXPECT_FALSE(marker("35.4", bad).has_value()) << bad;
    }
}

TEST(LeafletFiles, FolderBesideTheProgramAndItsAddress) {
    // The folder path gains "leaflet/", with or without a trailing slash on the program folder.
    EXPECT_EQ(LeafletFolderPath("/opt/tovenka/"), "/opt/tovenka/leaflet/");
    EXPECT_EQ(LeafletFolderPath("/opt/tovenka"), "/opt/tovenka/leaflet/");
    // Non-ASCII bytes are percent-encoded as UTF-8, the space becomes %20 and '#' becomes %23, and
    // a trailing slash is added.
    EXPECT_EQ(FileFolderAddress("/home/写真 #1/leaflet"), "file:///home/%E5%86%99%E7%9C%9F%20%231/leaflet/");
}

TEST(LeafletFiles, BuildCopyIsComplete) {
    // TOVENKA_LEAFLET_DIR is a macro naming the folder copied by the build.
    const std::filesystem::path folder = TOVENKA_LEAFLET_DIR;
    for (const char* file : {"leaflet.js", "leaflet.css", "images/marker-icon.png", "images/layers.png", "LICENSE"}) {
        EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
    }
    std::ifstream script(folder / "leaflet.js");
    // Only the first 200 bytes are read, and a shorter file leaves null bytes at the end. Finding
    // "Leaflet" there is a quick sign the script is the library and not empty.
    std::string head(200, '\0');
    script.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_NE(head.find("Leaflet"), std::string::npos);
}

}  // namespace
}  // namespace tovenka
