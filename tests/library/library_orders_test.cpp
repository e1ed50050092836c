/*
 * Tests the orderings and text lines behind the viewpoint list. It covers the reading key that
 * folds katakana into hiragana, and an exchange sort that keeps equal keys exactly where a plain
 * exchange procedure puts them. It also covers date orders split at the summit's longitude, and
 * list and selection lines padded by code page 932 byte counts. Each test builds its library with
 * LibraryOf, so entry n is the nth line given. The list-line test also checks that ListLineName
 * reads back the name that ListLine wrote.
 */
#include "library/library_orders.h"
#include "library/split_fields.h"

#include <gtest/gtest.h>

#include <random>

namespace tovenka {
namespace {

// Appends one built line per string in the given order, so entry numbers count from 1 in that
// order.
ViewpointLibrary LibraryOf(std::initializer_list<const char*> lines) {
    ViewpointLibrary library;
    for (const char* line : lines) library.libraryLines.push_back(LibraryLine::Built(line));
    return library;
}

TEST(ReadingSortKey, TurnsKatakanaIntoHiragana) {
    struct {
        const char* reading;
        const char* key;
    } const cases[] = {
        {"クゲヌマカイガン", "くげぬまかいがん"},
        {"ァヴヵヶ", "ぁゔゕゖ"},          // U+30A1 and U+30F4..U+30F6, the ends of the range
        {"ヷー・", "ヷー・"},              // beyond U+30F6: unchanged
        {"ﾌｼﾞ fuji 富士", "ﾌｼﾞ fuji 富士"},  // half-width kana, Latin and kanji unchanged
    };
    for (const auto& c : cases) EXPECT_EQ(ReadingSortKey(c.reading), c.key) << c.reading;
}

TEST(BuildReadingOrder, SortsByKeyAndLeavesEqualKeysWhereTheSortPutsThem) {
    // Katakana and hiragana readings get equal keys; the exchange sort moves entry 2 before 1.
    const ViewpointLibrary library = LibraryOf({
        "B1234567890,ふじ,x,35,139,0",
        "B2345678901,フジ,x,35,139,0",
        "A1234567890,あさ,x,35,139,0",
    });
    EXPECT_EQ(ReadingSortKey("ふじ"), ReadingSortKey("フジ"));
    // Traced: entry 3's smaller key swaps with entry 1 at the front, giving 3,2,1. Then 2 and 1
    // compare equal and stay, so entry 2 ends before 1.
    EXPECT_EQ(BuildReadingOrder(library), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(BuildReadingOrder(ViewpointLibrary{}).empty());
}

TEST(ExchangeSort, ComparesByUtf16CodeUnits) {
    // U+FF5E sorts after U+20BB7 in UTF-16 (a surrogate pair starts at D842), before it by code point.
    std::vector<SortItem> items = {{u"\uFF5E", 1}, {u"\U00020BB7", 2}, {u"ab", 3}, {u"a", 4}};
    ExchangeSort(items);
    std::vector<int> entries;
    for (const SortItem& item : items) entries.push_back(item.entry);
    // By code units "a" < "ab" < D842 < FF5E, so the entries come out in reverse.
    EXPECT_EQ(entries, (std::vector<int>{4, 3, 2, 1}));
}

// The sort leaves every order exactly as the plain exchange procedure does, equal keys
// included, on random keys with many repeats.
TEST(ExchangeSort, GivesThePlainProceduresOrder) {
    const auto plain = [](std::vector<SortItem> items) {
        for (std::size_t k = 0; k + 1 < items.size(); ++k) {
            for (std::size_t l = k + 1; l < items.size(); ++l) {
                // Swaps in any later, smaller key, so equal keys may change places; the tested
                // sort must match this exactly.
                if (items[l].key < items[k].key) std::swap(items[k], items[l]);
            }
        }
        return items;
    };
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 3000; ++trial) {
        // The first 2000 trials use up to 12 items, the rest up to 399.
        const int count = static_cast<int>(random() % (trial < 2000 ? 13 : 400));
        // Every third trial draws from at most 3 keys, so repeats are frequent.
        const int keys = 1 + static_cast<int>(random() % (trial % 3 == 0 ? 3 : 40));
        std::vector<SortItem> items;
        for (int entry = 1; entry <= count; ++entry) {
            const int key = static_cast<int>(random() % static_cast<unsigned>(keys));
            // Every key divisible by 5 becomes the empty string, so keys 0, 5, 10… all compare
            // equal.
            items.push_back({key % 5 == 0 ? u"" : std::u16string(1 + key % 3, static_cast<char16_t>(u'a' + key)), entry});
        }
        std::vector<SortItem> fast = items;
        ExchangeSort(fast);
        const std::vector<SortItem> expected = plain(items);
        std::vector<int> got, want;
        for (const SortItem& item : fast) got.push_back(item.entry);
        for (const SortItem& item : expected) want.push_back(item.entry);
        ASSERT_EQ(got, want) << "trial " << trial;
    }
}

TEST(BuildDateOrders, SplitsByTheSummitsLongitudeAndSortsByDate) {
    const ViewpointLibrary library = LibraryOf({
        "East late,e,x,35,139.5,0,2030/05/01,2030/08/01",
        "On the summit longitude,s,x,35.5,138.73079,0,2030/02/01",
        "Marked OB,o,x,35,139.5,0,OB,OB",
        "Registered,r,x,35,139.5,0,",
        "East early,e,x,35,139.5,0,2030/01/15",
        "Longitude typo,t,x,35,139.x5,0,2030/01/01",
        "West,w,x,35,138.5,0,2030/03/01",
        "Short date,d,x,35,139.5,0,123456",
    });
    const DateOrders orders = BuildDateOrders(library);
    // East of the summit: entries 1 and 5 sorted by date. Entry 3 (OB), entry 4 (no date) and
    // entry 8 (a six-character date) are in neither list.
    EXPECT_EQ(orders.sunsetOrder, (std::vector<int>{5, 1}));
    // A longitude equal to the summit's counts as the sunrise side, so entry 2 sorts with the
    // western entry 7.
    EXPECT_EQ(orders.sunriseOrder, (std::vector<int>{2, 7}));
    ASSERT_EQ(orders.problems.size(), 1u);
    // Only the unreadable longitude is reported; that entry joins neither list.
    EXPECT_EQ(orders.problems[0].entry, 6);
    EXPECT_EQ(orders.problems[0].name, "Longitude typo");

    // No dated entry east of the summit: the sunset list is empty (its radio button is disabled).
    EXPECT_EQ(BuildDateOrders(LibraryOf({"West only,w,x,35,138.5,0,2030/03/01"})).sunsetCount(), 0);
}

TEST(ListLine, PadsNamesInCodePage932Bytes) {
    struct {
        const char* line;
        ListMode mode;
        const char* expected;
    } const cases[] = {
        // Reading list: names padded to 23 bytes, then the side and the first date.
        {"ABCDEFGHIJKLMNOPQRSTUV,r,x,35,139.5,0,2030/01/02", ListMode::ByReading,
         "ABCDEFGHIJKLMNOPQRSTUV    ( 夕日 ) ( 2030/01/02 )"},
        {"ABCDEFGHIJKLMNOPQRSTUVW,r,x,35,138.5,0,2030/01/02", ListMode::ByReading,
         "ABCDEFGHIJKLMNOPQRSTUVW   ( 朝日 ) ( 2030/01/02 )"},
        {"一二三四五六七八九十壱,r,x,35,139.5,0,2030/01/02", ListMode::ByReading,  // 22 bytes
         "一二三四五六七八九十壱    ( 夕日 ) ( 2030/01/02 )"},
        {"ﾌｼﾞﾐﾀﾞｲ,r,x,35,139.5,0,2030/01/02", ListMode::ByReading,  // half-width kana: one byte each
         "ﾌｼﾞﾐﾀﾞｲ                   ( 夕日 ) ( 2030/01/02 )"},
        {"Marked OB,r,x,35,139.5,0,OB,OB", ListMode::ByReading, "Marked OB"},
        {"Five chars,r,x,35,139.5,0,12345", ListMode::ByReading, "Five chars"},
        {"Registered,r,x,35,139.5,0,", ListMode::ByReading, "Registered"},
        // Date lists: 26 bytes.
        {"一二三四五六七八九十壱弐,r,x,35,139.5,0,2030/01/02", ListMode::SunsetByDate,
         "一二三四五六七八九十壱弐   ( 2030/01/02 )"},
        {"一二三四五六七八九十壱弐参,r,x,35,139.5,0,2030/01/02", ListMode::SunriseByDate,
         "一二三四五六七八九十壱弐参 ( 2030/01/02 )"},
        {"一二三四五六七八九十壱弐参四,r,x,35,139.5,0,2030/01/02", ListMode::SunriseByDate,
         "一二三四五六七八九十壱弐参四 ( 2030/01/02 )"},
    };
    // A 22-byte name gets one space more than a 23-byte one. In the date lists a 28-byte name
    // overruns the width and still gets a single space. Lines without a full date show the name
    // alone.
    for (const auto& c : cases) {
        const std::string line = ListLine(c.line, c.mode);
        EXPECT_EQ(line, c.expected) << c.line;
        // The name must read back from each line, padded or not.
        EXPECT_EQ(ListLineName(line), SplitFields(c.line)[1]) << "the name reads back from " << line;
    }
}

TEST(SelectionLine, BothForms) {
    struct {
        const char* name;
        const char* firstDate;
        SelectionForm form;
        const char* expected;
    } const cases[] = {
        {"鵠沼海岸", "2030/01/02", SelectionForm::AtStartUp, "鵠沼海岸                     ( 2030/01/02 )"},
        {"鵠沼海岸", "OB", SelectionForm::AtStartUp, "鵠沼海岸                     ( OB )"},
        {"鵠沼海岸", "", SelectionForm::AtStartUp, "鵠沼海岸"},
        {"鵠沼海岸", "2030/01/02", SelectionForm::AfterDeletion, "鵠沼海岸                         ( 2030/01/02 )"},
        {"鵠沼海岸", "12345", SelectionForm::AfterDeletion, "鵠沼海岸"},
    };
    // At start-up "OB" is shown in brackets. After deletion the pad is wider, and a five-character
    // date leaves the name alone.
    for (const auto& c : cases) {
        EXPECT_EQ(SelectionLine(c.name, c.firstDate, c.form), c.expected) << c.name << " " << c.firstDate;
    }
}

TEST(ListLineName, ReadsTheNameBack) {
    struct {
        const char* text;
        const char* listName;  // before " (", trimmed
    } const cases[] = {
        {"鵠沼海岸      ( 夕日 ) ( 2030/01/02 )", "鵠沼海岸"},
        {"蛭ヶ岳(丹沢山)", "蛭ヶ岳(丹沢山)"},  // a bracket of the name's own stays
        {"  名前  ", "名前"},
        {"name (note)      ( 2030/01/02 )", "name"},
        {"", ""},
    };
    // The name ends at the first space-bracket pair, even one inside the name, and is trimmed. A
    // bracket with no space before it stays.
    for (const auto& c : cases) EXPECT_EQ(ListLineName(c.text), c.listName) << c.text;
}

}  // namespace
}  // namespace tovenka
