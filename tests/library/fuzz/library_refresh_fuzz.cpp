// Fuzz target: the date refresh on the lines of any file. Every line comes out either exactly as
// it was or rewritten from the whole bytes of its first six fields, new dates and what followed
// its old dates, its text and bytes agreeing; the file written from it reads back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/date_value.h"
#include "library/cp932_text.h"
#include "library/library_entry.h"
#include "library/library_refresh.h"
#include "library/split_fields.h"
#include "library/viewpoint_library.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Dates only, as the refresh writes them: ",OB,OB" or "," and a date, one or more times.
bool IsDatesSuffix(std::string_view suffix) {
    if (suffix == ",OB,OB") return true;
    if (suffix.empty()) return false;
    while (!suffix.empty()) {
        if (suffix.size() < 11 || suffix[0] != ',' || !tovenka::ParseShortDate(suffix.substr(1, 10))) return false;
        suffix.remove_prefix(11);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tovenka;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ViewpointLibrary library;
    library.libraryLines = ParseLibraryBytes(bytes);
    const ViewpointLibrary before = library;
    const double today = EncodeDate(2030, 6, 15);
    // Days that depend on the position alone; none at 99 m.
    const EntryAlignmentSearch search = [](const GeoPoint& viewpoint, double day) {
        if (viewpoint.elevation == 99.0f) return std::vector<AlignmentDay>{};
        const double offset = std::floor(std::fmod(static_cast<double>(viewpoint.latitude) * 10.0, 300.0));
        return std::vector<AlignmentDay>{{day + offset, 0.25}, {day + offset + 40, 0.5}};
    };
    const RefreshReport report = RefreshAlignmentDates(library, today, search, {}, 1);
    Require(library.libraryLines.size() == before.libraryLines.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < library.libraryLines.size(); ++i) {
        const LibraryLine& old = before.libraryLines[i];
        const LibraryLine& now = library.libraryLines[i];
        Require(now.fromFile && DecodeCp932(now.fileBytes) == now.text);
        if (now.fileBytes == old.fileBytes) {
            Require(now.text == old.text);
            continue;
        }
        ++changed;
        Require(FieldsSurviveTheCut(old.text, 6));
        // Fields 1..6, the new dates, and what followed the old dates as it was.
        const std::string kept = JoinFields(SplitWholeFields(old.fileBytes), 6);
        const std::string rest = ParseLibraryEntry(old.fileBytes).rest;
        Require(now.fileBytes.compare(0, kept.size(), kept) == 0);
        Require(now.fileBytes.size() >= kept.size() + rest.size() &&
                now.fileBytes.compare(now.fileBytes.size() - rest.size(), rest.size(), rest) == 0);
        const std::string dates = now.fileBytes.substr(kept.size(), now.fileBytes.size() - kept.size() - rest.size());
        Require(IsDatesSuffix(dates));
        Require(now.text == JoinFields(SplitFields(old.text), 6) + dates + ParseLibraryEntry(old.text).rest);
    }
    Require(changed == report.changes.size());

    std::string file;
    Require(EncodeLibraryFile(library, file).ok);
    const std::vector<LibraryLine> again = ParseLibraryBytes(file);
    Require(again.size() == library.libraryLines.size());
    for (std::size_t i = 0; i < again.size(); ++i) Require(again[i].fileBytes == library.libraryLines[i].fileBytes);
    return 0;
}
