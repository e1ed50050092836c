#include "library/library_orders.h"

#include "base/constants.h"
#include "library/cp932_text.h"
#include "base/decimal_text.h"
#include "library/entry_fields.h"
#include "library/split_fields.h"
#include "base/utf8_text.h"

namespace tovenka {
namespace {

constexpr std::size_t readingListNameBytes = 23;  // bytes of the padded name in the reading list
constexpr std::size_t dateListNameBytes = 26;     // in the date lists and the selection line
constexpr std::size_t selectionNameCharacters = 26;

// A first date of more than this many characters shows in the reading list.
constexpr std::size_t shownDateLength = 5;
// A first date of more than this many characters puts the entry into a date list.
constexpr std::size_t datedEntryLength = 6;

bool EastOfSummit(float longitude) { return longitude > summitLongitude; }

std::string PadToCharacters(std::string_view text, std::size_t bound) {
    std::string padded(text);
    const std::size_t length = Utf16Length(text);
    if (length < bound) padded.append(bound - length, ' ');
    return padded;
}

}  // namespace

std::string ReadingSortKey(std::string_view reading) {
    std::u32string key = DecodeUtf8(reading);
    for (char32_t& c : key) {
        if (c >= 0x30A1 && c <= 0x30F6) c -= 0x60;
    }
    return EncodeUtf8(key);
}

void ExchangeSort(std::vector<SortItem>& items) {
    const std::size_t n = items.size();
    for (std::size_t k = 0; k + 1 < n; ++k) {
        for (std::size_t l = k + 1; l < n; ++l) {
            if (items[l].key < items[k].key) std::swap(items[k], items[l]);
        }
    }
}

std::vector<int> BuildReadingOrder(const ViewpointLibrary& library) {
    std::vector<SortItem> items;
    items.reserve(library.libraryLines.size());
    for (int entry = 1; entry <= library.libraryCount(); ++entry) {
        items.push_back({ToUtf16(ReadingSortKey(SplitFields(library.Line(entry))[entry_field::reading])), entry});
    }
    ExchangeSort(items);
    std::vector<int> order;
    order.reserve(items.size());
    for (const SortItem& item : items) order.push_back(item.entry);
    return order;
}

DateOrders BuildDateOrders(const ViewpointLibrary& library) {
    DateOrders orders;
    std::vector<SortItem> sunset, sunrise;
    for (int entry = 1; entry <= library.libraryCount(); ++entry) {
        const FieldSlots fields = SplitFields(library.Line(entry));
        const std::optional<float> longitude = ParseFieldNumber(fields[entry_field::longitude]);
        if (!longitude) {
            orders.problems.push_back({entry, fields[entry_field::name], "経度「" + fields[entry_field::longitude] + "」が数値ではありません"});
            continue;
        }
        if (Utf16Length(fields[entry_field::firstDate]) <= datedEntryLength) continue;
        (EastOfSummit(*longitude) ? sunset : sunrise).push_back({ToUtf16(fields[entry_field::firstDate]), entry});
    }
    ExchangeSort(sunset);
    ExchangeSort(sunrise);
    for (const SortItem& item : sunset) orders.sunsetOrder.push_back(item.entry);
    for (const SortItem& item : sunrise) orders.sunriseOrder.push_back(item.entry);
    return orders;
}

std::string PadToCp932Bytes(std::string_view text, std::size_t bound) {
    std::string padded(text);
    const std::size_t length = Cp932Length(text);
    if (length < bound) padded.append(bound - length, ' ');
    return padded;
}

std::string ListLine(std::string_view libraryLine, ListMode mode) {
    const FieldSlots fields = SplitFields(libraryLine);
    const std::string& name = fields[entry_field::name];
    const std::string& firstDate = fields[entry_field::firstDate];
    if (mode != ListMode::ByReading) return PadToCp932Bytes(name, dateListNameBytes) + " ( " + firstDate + " )";
    if (Utf16Length(firstDate) <= shownDateLength) return name;
    // The middle group tells from which side the sun meets the summit.
    const std::optional<float> longitude = ParseFieldNumber(fields[entry_field::longitude]);
    const char* side = !longitude ? "－－" : EastOfSummit(*longitude) ? "夕日" : "朝日";
    return PadToCp932Bytes(name, readingListNameBytes) + "   ( " + side + " )" + " ( " + firstDate + " )";
}

std::vector<std::string> ListLines(const ViewpointLibrary& library, ListMode mode, const std::vector<int>& order) {
    std::vector<std::string> lines;
    lines.reserve(order.size());
    for (const int entry : order) lines.push_back(ListLine(library.Line(entry), mode));
    return lines;
}

std::string SelectionLine(std::string_view name, std::string_view firstDate, SelectionForm form) {
    if (form == SelectionForm::AtStartUp) {
        if (firstDate.empty()) return std::string(name);
        return PadToCp932Bytes(name, dateListNameBytes) + "   ( " + std::string(firstDate) + " )";
    }
    if (Utf16Length(firstDate) <= shownDateLength) return std::string(name);
    return PadToCharacters(name, selectionNameCharacters) + "   ( " + std::string(firstDate) + " )";
}

std::string ListLineName(std::string_view line) {
    return std::string(TrimControls(line.substr(0, line.find(" ("))));
}

}  // namespace tovenka
