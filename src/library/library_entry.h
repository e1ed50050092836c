#pragma once
// One library line as a record: the fields up to the elevation, the run of dates after them,
// and whatever follows the dates, which the program does not know and keeps as it stands (a
// note in a ninth column survives every refresh and edit). The one place that takes a line
// apart for rewriting and puts it together again.
#include <string>
#include <string_view>
#include <vector>

#include "library/viewpoint_library.h"

namespace tovenka {

struct LibraryEntry {
    // Fields 1 to 6 as the splitter reads them: trimmed, a blank field "0", a missing one "".
    std::string name, reading, description, latitude, longitude, elevation;
    // Field 7 always, then every following field that is a date, "OB" or blank.
    std::vector<std::string> dates;
    // From the comma before the first field after the dates to the end of the line, as it
    // stands; empty when the dates end the line.
    std::string rest;
    // Fields 1 to 6 are whole: the splitter's cut of a long text shortens none of them, so the
    // entry can be written again without losing text.
    bool whole = true;
};

LibraryEntry ParseLibraryEntry(std::string_view line);

// Fields 1 to 6 joined by ",", then "," and each date, then the rest.
std::string EntryText(const LibraryEntry& entry);

// The line with new dates in place of its old ones (`dates`: "" for none, otherwise "," before
// each, as ",2030/01/05,2030/11/08" or ",OB,OB"), its fields 1 to 6 as the splitter reads
// them and its rest as it stands. A line read from the file keeps the bytes of those fields
// and of its rest. A line whose fields are not whole comes back unchanged.
LibraryLine WithDates(const LibraryLine& line, std::string_view dates);

// The line with new fields 1 to 6 (`fields`, joined by ",", no trailing comma), keeping its
// dates and its rest as they stand.
LibraryLine WithFields(const LibraryLine& line, std::string_view fields);

}  // namespace tovenka
