/*
 * Checks looking up a viewpoint by name in a library of comma-separated lines, and the label and
 * picture text built from what is found. The fixture holds a full entry, one with only five
 * fields, one whose longitude does not parse, and a second entry under the first one's name.
 * Together they cover the first match winning, defaults for missing fields, stopping at a broken
 * field, and the rounding and digits of the text lines.
 */
#include "library/viewpoint_lookup.h"

#include <gtest/gtest.h>

namespace tovenka {
namespace {

ViewpointLibrary LibraryOf(std::initializer_list<const char*> lines) {
    ViewpointLibrary library;
    for (const char* line : lines) library.libraryLines.push_back(LibraryLine::Built(line));
    return library;
}

// The fourth line repeats the first line's name with other values; the first test shows that entry
// 1 is the one returned.
const ViewpointLibrary library = LibraryOf({
    "鵠沼海岸,クゲヌマカイガン,神奈川県藤沢市,35.315790,139.465682,4.5,2013/04/03,2013/09/09",
    "Five fields,ファイブ,x,35.5,139.5",
    "Typo,タイポ,x,35.5,13x,10,OB,OB",
    "鵠沼海岸,ニバンメ,second of the name,1,2,3,OB,OB",
});

TEST(FindViewpoint, LoadsTheFirstEntryOfTheName) {
    const FoundViewpoint v = FindViewpoint(library, "鵠沼海岸");
    EXPECT_TRUE(v.found);
    EXPECT_EQ(v.entry, 1);
    EXPECT_EQ(v.latitude, 35.315790f);
    EXPECT_EQ(v.longitude, 139.465682f);
    EXPECT_EQ(v.elevation, 4.5f);
    EXPECT_EQ(v.reading, "クゲヌマカイガン");
    EXPECT_EQ(v.description, "神奈川県藤沢市");
    EXPECT_EQ(v.firstDate, "2013/04/03");
    EXPECT_EQ(v.secondDate, "2013/09/09");
    // Complete here, but false both for the five-field line and for the line with a broken
    // longitude below.
    EXPECT_TRUE(v.complete);
}

TEST(FindViewpoint, MissingUnknownAndBrokenEntries) {
    const FoundViewpoint five = FindViewpoint(library, "Five fields");
    EXPECT_EQ(five.latitude, 35.5f);
    EXPECT_EQ(five.longitude, 139.5f);
    EXPECT_EQ(five.elevation, 0.0f);
    EXPECT_EQ(five.firstDate, "");
    EXPECT_FALSE(five.complete);

    for (const char* name : {"鵠沼", "鵠沼海岸 ", "no such place"}) {  // whole text, as it stands
        const FoundViewpoint none = FindViewpoint(library, name);
        EXPECT_FALSE(none.found) << name;
        // A miss leaves every value at its default, zero or empty.
        EXPECT_EQ(none.latitude, 0.0f);
        EXPECT_EQ(none.reading, "");
        EXPECT_FALSE(none.complete);
    }

    const FoundViewpoint typo = FindViewpoint(library, "Typo");
    EXPECT_TRUE(typo.found);
    EXPECT_FALSE(typo.complete);
    EXPECT_EQ(typo.latitude, 35.5f);  // read before the broken field
    // The error text names the field that failed to parse.
    EXPECT_NE(typo.error.find("13x"), std::string::npos) << typo.error;
}

TEST(ViewpointTexts, LabelAndPictureLines) {
    const FoundViewpoint v = FindViewpoint(library, "鵠沼海岸");
    EXPECT_EQ(LatitudeText(v.latitude), "35.315788");     // the float32's digits, 9 characters
    EXPECT_EQ(LongitudeText(v.longitude), "139.465682");  // 10 characters
    const ViewFacts facts{52.5f, 270.5f, 1234};           // halves go to the even neighbour
    const auto label = ViewpointLabelLines(v, facts);
    EXPECT_EQ(label[0], "( クゲヌマカイガン / 神奈川県藤沢市 )");
    EXPECT_EQ(label[1], "緯度= 35.315788  / 経度= 139.465682  / 標高= 4m");
    // 52.5 becomes 52 and 270.5 becomes 270, both even.
    EXPECT_EQ(label[2], "富士山までの距離= 52Km / 方位= 270度");
    const auto picture = ViewpointPictureLines("鵠沼海岸", v, facts);
    EXPECT_EQ(picture[0], "鵠沼海岸 (クゲヌマカイガン)");
    EXPECT_EQ(picture[1], "( 神奈川県藤沢市 )");
    // The picture line keeps the elevation 4.5 as written, where the label's line rounds it to 4m.
    EXPECT_EQ(picture[2], "緯度= 35.315788  / 経度= 139.465682  / 標高= 4.5m");
    EXPECT_EQ(picture[3], label[2]);
    EXPECT_EQ(picture[4], "（参考）レンズ焦点距離= 1234mm");

    // An elevation a float32 cannot hold exactly is written as the file has it, not as
    // 1485.30004882813; a view of a point outside the library shows the number's digits.
    const ViewpointLibrary tower = LibraryOf({"塔,トウ,x,35.5,139.5,1485.3,OB,OB"});
    EXPECT_EQ(ViewpointPictureLines("塔", FindViewpoint(tower, "塔"), facts)[2],
              "緯度= 35.5  / 経度= 139.5  / 標高= 1485.3m");
    FoundViewpoint typed;
    typed.latitude = 35.5f;
    typed.longitude = 139.5f;
    typed.elevation = 12.25f;
    EXPECT_EQ(ViewpointPictureLines("", typed, facts)[2], "緯度= 35.5  / 経度= 139.5  / 標高= 12.25m");
}

}  // namespace
}  // namespace tovenka
