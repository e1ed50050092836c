/*
 * Finds a library entry by its name field and turns the found viewpoint into the texts shown on
 * the window's label and on the picture. FindViewpoint splits each line in file order and stops at
 * the first whose name matches, reading its position before any text field. FindFirstCompleteEntry
 * runs FindViewpoint on one-line libraries, one per distinct name, so each name is judged by its
 * first entry only. Both text builders share the latitude and longitude cuts and the distance and
 * azimuth line.
 */
#include "library/viewpoint_lookup.h"

#include <unordered_set>

#include "base/number_text.h"
#include "library/library_refresh.h"
#include "library/entry_fields.h"
#include "library/split_fields.h"
#include "base/utf8_text.h"

namespace tovenka {
namespace {

// Text of at most length bytes comes back whole; a 12-character text cut to 9 keeps its first 9
// characters.
std::string Cut(std::string text, std::size_t length) {
    if (text.size() > length) text.resize(length);  // decimal text is ASCII
    return text;
}

// Distance and azimuth go through RoundHalfEven before printing, so both show as whole numbers.
std::string DistanceAndAzimuthLine(const ViewFacts& facts) {
    return "富士山までの距離= " + std::to_string(RoundHalfEven(facts.summitDistance)) + "Km / 方位= " +
           std::to_string(RoundHalfEven(facts.summitAzimuth)) + "度";
}

}  // namespace

FoundViewpoint FindViewpoint(const ViewpointLibrary& library, std::string_view name) {
    FoundViewpoint found;
    for (int entry = 1; entry <= library.libraryCount(); ++entry) {
        const FieldSlots fields = SplitFields(library.Line(entry));
        if (fields[entry_field::name] != name) continue;
        found.found = true;
        found.entry = entry;
        // The position is read with zeros as defaults. The values read before a faulty field are
        // still copied below, and on an error the text fields stay empty.
        const EntryPosition position = ReadEntryPosition(fields, {0.0f, 0.0f, 0.0f});
        found.latitude = position.viewpoint.latitude;
        found.longitude = position.viewpoint.longitude;
        found.elevation = position.viewpoint.elevation;
        if (!position.error.empty()) {
            found.error = position.error;
            return found;
        }
        // Kept for ViewpointPictureLines, which prefers this text to the float's digits.
        found.elevationText = TrimControls(fields[entry_field::elevation]);
        found.reading = fields[entry_field::reading];
        found.description = fields[entry_field::description];
        found.firstDate = fields[entry_field::firstDate];
        found.secondDate = fields[entry_field::secondDate];
        found.complete = true;
        // Any field from reading to elevation that is empty once control characters are trimmed
        // leaves complete false, though found stays true.
        for (int n = entry_field::reading; n <= entry_field::elevation; ++n) {
            if (TrimControls(fields[n]).empty()) found.complete = false;
        }
        return found;
    }
    return found;
}

FirstComplete FindFirstCompleteEntry(const ViewpointLibrary& library) {
    FirstComplete first;
    std::unordered_set<std::string> seen;
    for (int entry = 1; entry <= library.libraryCount(); ++entry) {
        std::string name = SplitFields(library.Line(entry))[entry_field::name];
        if (!seen.insert(name).second) continue;  // its lookup finds the earlier entry, already tried
        // The outer entry number is recorded with a problem, because the lookup in this one-line
        // library numbers the entry 1.
        ViewpointLibrary one;
        one.libraryLines.push_back(library.libraryLines[static_cast<std::size_t>(entry - 1)]);
        const FoundViewpoint found = FindViewpoint(one, name);
        // An entry with an error is never complete, since FindViewpoint returns before complete is
        // set; its problem is recorded and the search goes on.
        if (!found.error.empty()) first.problems.push_back({entry, name, found.error});
        if (found.complete) {
            first.name = std::move(name);
            break;
        }
    }
    return first;
}

// Nine characters hold a latitude such as 35.315790; the longitude gets one more for a third
// integer digit, as in 139.465682.
std::string LatitudeText(float latitude) { return Cut(FormatNumber(latitude), 9); }
std::string LongitudeText(float longitude) { return Cut(FormatNumber(longitude), 10); }

std::array<std::string, 3> ViewpointLabelLines(const FoundViewpoint& viewpoint, const ViewFacts& facts) {
    return {
        "( " + viewpoint.reading + " / " + viewpoint.description + " )",
        "緯度= " + LatitudeText(viewpoint.latitude) + "  / 経度= " + LongitudeText(viewpoint.longitude) +
            "  / 標高= " + std::to_string(RoundHalfEven(viewpoint.elevation)) + "m",
        DistanceAndAzimuthLine(facts),
    };
}

// Unlike the label, which rounds the elevation to whole metres, the picture shows the file's
// elevation text, or FormatNumber of the float when that field was empty.
std::array<std::string, 5> ViewpointPictureLines(std::string_view name, const FoundViewpoint& viewpoint,
                                                 const ViewFacts& facts) {
    return {
        std::string(name) + " (" + viewpoint.reading + ")",
        "( " + viewpoint.description + " )",
        "緯度= " + LatitudeText(viewpoint.latitude) + "  / 経度= " + LongitudeText(viewpoint.longitude) +
            "  / 標高= " + (viewpoint.elevationText.empty() ? FormatNumber(viewpoint.elevation) : viewpoint.elevationText) +
            "m",
        DistanceAndAzimuthLine(facts),
        "（参考）レンズ焦点距離= " + std::to_string(facts.referenceFocalLength) + "mm",
    };
}

}  // namespace tovenka
