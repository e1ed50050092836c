// Fuzz target: the library file reader on any bytes, and what reads its lines afterwards.
// Whatever the bytes, every line must come back byte for byte, and a rewritten line keeps the
// bytes of its fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/date_value.h"
#include "library/cp932_text.h"
#include "library/library_entry.h"
#include "library/library_orders.h"
#include "library/library_refresh.h"
#include "library/split_fields.h"
#include "base/utf8_text.h"
#include "library/viewpoint_library.h"
#include "library/viewpoint_lookup.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tovenka;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ViewpointLibrary library;
    library.libraryLines = ParseLibraryBytes(bytes);

    std::string file;
    Require(EncodeLibraryFile(library, file).ok);
    const std::vector<LibraryLine> again = ParseLibraryBytes(file);
    Require(again.size() == library.libraryLines.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        const LibraryLine& line = library.libraryLines[i];
        Require(line.fromFile && line.fileBytes.find_first_of("\r\n") == std::string::npos);
        Require(again[i].fileBytes == line.fileBytes && again[i].text == line.text);
        Require(DecodeCp932(line.fileBytes) == line.text);
        Require(EncodeCp932(line.text).ok());  // undecodable bytes encode through their stand-ins
        // A rewritten line keeps the whole bytes of its fields and splits like its text; one whose
        // fields the splitter's cut would shorten stays exactly as it was.
        const LibraryLine rebuilt = WithDates(line, ",OB,OB");
        Require(rebuilt.fromFile && DecodeCp932(rebuilt.fileBytes) == rebuilt.text);
        if (FieldsSurviveTheCut(line.text, 6) && rebuilt.text != line.text) {
            Require(rebuilt.text == JoinFields(SplitFields(line.text), 6) + ",OB,OB" + ParseLibraryEntry(line.text).rest);
            Require(rebuilt.fileBytes ==
                    JoinFields(SplitWholeFields(line.fileBytes), 6) + ",OB,OB" + ParseLibraryEntry(line.fileBytes).rest);
        } else {
            Require(rebuilt.fileBytes == line.fileBytes && rebuilt.text == line.text);
        }
    }

    // The readers of the lines: orders, list lines, lookup, due rule.
    const std::vector<int> reading = BuildReadingOrder(library);
    Require(reading.size() == library.libraryLines.size());
    const DateOrders dates = BuildDateOrders(library);
    Require(dates.sunsetOrder.size() + dates.sunriseOrder.size() + dates.problems.size() <= library.libraryLines.size());
    for (const std::string& line : ListLines(library, ListMode::ByReading, reading)) (void)ListLineName(line);
    (void)ListLines(library, ListMode::SunsetByDate, dates.sunsetOrder);
    for (int entry = 1; entry <= library.libraryCount() && entry <= 8; ++entry) {
        const FoundViewpoint found = FindViewpoint(library, ListLineName(ListLine(library.Line(entry), ListMode::ByReading)));
        (void)IsDue(found.firstDate, EncodeDate(2030, 1, 1));
    }
    return 0;
}
