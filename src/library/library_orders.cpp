#include "library/library_orders.h"

#include <algorithm>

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

std::string EntryProblemText(const EntryProblem& problem) {
    return "項目 " + std::to_string(problem.entry) + "「" + problem.name + "」: " + problem.message;
}

std::string ProblemSummary(const std::vector<std::string>& problems, std::size_t shown) {
    if (problems.size() == 1) return problems.front();
    std::string text = "問題が " + std::to_string(problems.size()) + " 件ありました:";
    for (std::size_t i = 0; i < problems.size() && i < shown; ++i) text += "\n" + problems[i];
    if (problems.size() > shown) text += "\n…ほか " + std::to_string(problems.size() - shown) + " 件";
    return text;
}

std::string ReadingSortKey(std::string_view reading) {
    std::u32string key = DecodeUtf8(reading);
    for (char32_t& c : key) {
        if (c >= 0x30A1 && c <= 0x30F6) c -= 0x60;
    }
    return EncodeUtf8(key);
}

namespace {

// Counts over 1-based slots: add one, count the slots up to one, find the k-th counted slot.
class CountTree {
public:
    explicit CountTree(std::size_t size) : tree_(size + 1, 0) {}
    void Add(std::size_t slot, int amount) {
        for (; slot < tree_.size(); slot += slot & (~slot + 1)) tree_[slot] += amount;
    }
    int CountUpTo(std::size_t slot) const {
        int count = 0;
        for (; slot > 0; slot -= slot & (~slot + 1)) count += tree_[slot];
        return count;
    }
    // The smallest slot whose count up to it is k (k >= 1 and no more than the total).
    std::size_t Find(int k) const {
        std::size_t slot = 0, step = 1;
        while (step * 2 < tree_.size()) step *= 2;
        for (; step > 0; step /= 2) {
            if (slot + step < tree_.size() && tree_[slot + step] < k) {
                slot += step;
                k -= tree_[slot];
            }
        }
        return slot + 1;
    }

private:
    std::vector<int> tree_;
};

}  // namespace

// The exchange sort's own loop swaps n²/2 times. The order it leaves follows from what its
// inner loop does: it carries the smallest key seen so far, dropping it where it meets a smaller
// one. For the items of one key v, the items of smaller keys are consumed one per outer pass,
// first in file order; when items of key v stand before the first unconsumed smaller item, the
// foremost of them is carried to that item's place, behind the others. So the items of key v
// form a queue that turns by one for every smaller item, and the items of key v that follow
// each smaller item join its end. That queue is built here for every key at once.
void ExchangeSort(std::vector<SortItem>& items) {
    const std::size_t n = items.size();
    if (n < 2) return;
    std::vector<std::size_t> byKey(n);
    for (std::size_t i = 0; i < n; ++i) byKey[i] = i;
    std::stable_sort(byKey.begin(), byKey.end(), [&](std::size_t a, std::size_t b) { return items[a].key < items[b].key; });
    // rank[i]: 1-based number of item i's key among the distinct keys; smaller[i]: items of a
    // smaller key anywhere; before[i]: items of a smaller key before item i.
    std::vector<std::size_t> rank(n), smaller(n), before(n);
    std::size_t ranks = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const bool newKey = j == 0 || items[byKey[j - 1]].key < items[byKey[j]].key;
        if (newKey) ++ranks;
        rank[byKey[j]] = ranks;
        smaller[byKey[j]] = newKey ? j : smaller[byKey[j - 1]];
    }
    CountTree seen(ranks);
    for (std::size_t i = 0; i < n; ++i) {
        before[i] = static_cast<std::size_t>(seen.CountUpTo(rank[i] - 1));
        seen.Add(rank[i], 1);
    }

    std::vector<SortItem> sorted;
    sorted.reserve(n);
    for (std::size_t first = 0; first < n;) {
        std::size_t last = first;
        while (last < n && rank[byKey[last]] == rank[byKey[first]]) ++last;
        // The queue of this key: items in file order, each put before the queue's head (at its
        // end), the head moving on by one per smaller item. Where each went is known from the
        // sizes alone; the final order follows by placing them from the last.
        const std::size_t count = last - first;
        std::vector<std::size_t> insertAt(count);
        std::size_t head = 0, consumed = 0;
        for (std::size_t q = 0; q < count; ++q) {
            const std::size_t i = byKey[first + q];
            if (q > 0) head = (head + before[i] - consumed) % q;
            consumed = before[i];
            insertAt[q] = head++;
        }
        head = (head + smaller[byKey[first]] - consumed) % count;
        CountTree free(count);
        for (std::size_t slot = 1; slot <= count; ++slot) free.Add(slot, 1);
        std::vector<std::size_t> queue(count);
        for (std::size_t q = count; q-- > 0;) {
            const std::size_t slot = free.Find(static_cast<int>(insertAt[q] + 1));
            free.Add(slot, -1);
            queue[slot - 1] = byKey[first + q];
        }
        for (std::size_t q = 0; q < count; ++q) sorted.push_back(std::move(items[queue[(head + q) % count]]));
        first = last;
    }
    items = std::move(sorted);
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
    for (const int entry : order) {
        // An order built before the library was read again may name entries it no longer has.
        if (entry >= 1 && entry <= library.libraryCount()) lines.push_back(ListLine(library.Line(entry), mode));
    }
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
