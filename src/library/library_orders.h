#pragma once
// The three orders of the viewpoint list, its lines, and the name read back from a line.
#include <string>
#include <string_view>
#include <vector>

#include "library/viewpoint_library.h"

namespace tovenka {

enum class ListMode { ByReading = 1, SunsetByDate = 2, SunriseByDate = 3 };

// An entry the orders could not place, reported by name; the others go on.
struct EntryProblem {
    int entry = 0;  // 1-based
    std::string name;
    std::string message;  // for the user, in Japanese
};

// "項目 N「name」: message", for the user.
std::string EntryProblemText(const EntryProblem& problem);

// One message for many problems: a single one as it stands; otherwise their count and the first
// `shown` of them, one per line, and how many more there are.
std::string ProblemSummary(const std::vector<std::string>& problems, std::size_t shown = 5);

// The reading with every katakana letter U+30A1..U+30F6 turned into the hiragana letter
// 0x60 below it, so readings in either script sort together.
std::string ReadingSortKey(std::string_view reading);

// The order of the exchange sort of keys with entry numbers attached: for k = 1..n-1,
// l = k+1..n, swap when key k > key l (UTF-16 code units, a prefix is smaller). Not stable:
// equal keys end where that procedure leaves them. Computed in n log n steps, not its n².
struct SortItem {
    std::u16string key;
    int entry = 0;
};
void ExchangeSort(std::vector<SortItem>& items);

// Entry numbers of every entry, ordered by the sort key of its reading (field 2).
std::vector<int> BuildReadingOrder(const ViewpointLibrary& library);

struct DateOrders {
    std::vector<int> sunsetOrder;   // entries east of the summit, by first date
    std::vector<int> sunriseOrder;  // entries on or west of the summit's longitude, by first date
    std::vector<EntryProblem> problems;  // longitudes that are not numbers; those entries are in neither list
    int sunsetCount() const { return static_cast<int>(sunsetOrder.size()); }
    int sunriseCount() const { return static_cast<int>(sunriseOrder.size()); }
};

// Entries whose first date (field 7) has more than 6 characters, split by longitude
// (field 5, as float32) against the summit's and sorted by the date text.
DateOrders BuildDateOrders(const ViewpointLibrary& library);

// The line the viewpoint list shows for one entry in a list mode. In the reading list an
// entry with a first date of more than 5 characters reads
//   name padded to 23 code-page-932 bytes + "   ( 夕日 )" (or 朝日, by longitude) + " ( date )",
// any other entry its bare name. In the date lists: name padded to 26 bytes + " ( date )".
std::string ListLine(std::string_view libraryLine, ListMode mode);

// The lines of a list mode, in order; the first line of a date list is firstDateListLine. Entry
// numbers the library does not hold (an order older than its lines) are left out.
std::vector<std::string> ListLines(const ViewpointLibrary& library, ListMode mode, const std::vector<int>& order);

enum class SelectionForm {
    AtStartUp,      // padded to 26 code-page-932 bytes; bare name only without a first date text
    AfterDeletion,  // padded to 26 characters; bare name when the first date has 5 characters or fewer
};

// The text put into the viewpoint list's edit field for one entry.
std::string SelectionLine(std::string_view name, std::string_view firstDate, SelectionForm form);

// The name in a list line or in the list's edit text: the text before the first " (", or
// the whole text, trimmed. A name that contains " (" itself is cut there. The name kept
// between runs is read the same way, so "蛭ヶ岳(丹沢山)" comes back whole.
std::string ListLineName(std::string_view line);

// Appends blanks until the text is at least `bound` code-page-932 bytes long.
std::string PadToCp932Bytes(std::string_view text, std::size_t bound);

}  // namespace tovenka
