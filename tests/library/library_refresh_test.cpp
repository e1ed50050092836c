#include "library/library_refresh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <set>

#include "base/date_value.h"
#include "library/cp932_text.h"
#include "library/split_fields.h"
#include "library/viewpoint_library.h"
#include "library_test_support.h"

namespace tovenka {
namespace {

using testing::LibraryOf;
using testing::Texts;

const double today = EncodeDate(2030, 6, 15);

// Stands in for the alignment search: an elevation of 99 m finds nothing, otherwise the days
// depend on the position only, and every call is recorded.
struct FakeSearch {
    std::mutex mutex;
    std::multiset<float> searchedLatitudes;

    EntryAlignmentSearch Function() {
        return [this](const GeoPoint& viewpoint, double day) {
            {
                const std::lock_guard lock(mutex);
                searchedLatitudes.insert(viewpoint.latitude);
            }
            if (viewpoint.elevation == 99.0f) return std::vector<AlignmentDay>{};
            const double offset = static_cast<double>(std::lround(viewpoint.latitude * 1000.0) - 35000);
            return std::vector<AlignmentDay>{{day + offset, 0.25}, {day + offset + 150, 0.75}};
        };
    }
};

TEST(IsDue, WithAFixedToday) {
    struct {
        const char* firstDate;
        bool due;
    } const cases[] = {
        {"", true},            {"0", true},            {"1", true},           // no date
        {"OB", false},         {"123456", false},      {"ab", false},         // markers of 2..6 characters
        {"2030/06/15", false},                                                // today is not due
        {"2030/06/14", true},                                                 // yesterday is
        {"2030/6/14", true},                                                  // one-digit month
        {"2031/01/01", false},  {"2030/02/30", false}, {"someday!", false},   // a date that does not read: never
    };
    for (const auto& c : cases) EXPECT_EQ(IsDue(c.firstDate, today), c.due) << c.firstDate;
}

// Fields 1 to 6, the days, then whatever followed the old dates (a note in a ninth column).
TEST(RefreshedLine, FieldsOneToSixThenTheDaysThenTheRest) {
    EXPECT_EQ(RefreshedLine(" 名 , よみ ,  , 35.1 ,139.2,, 2020/01/01,x,y,z,w",
                            {{EncodeDate(2030, 1, 2), 0}, {EncodeDate(2030, 12, 1), 0}, {EncodeDate(2031, 1, 1), 0}}),
              "名,よみ,0,35.1,139.2,0,2030/01/02,2030/12/01,2031/01/01,x,y,z,w");
    EXPECT_EQ(RefreshedLine("名,よみ,説明,35.1,139.2,5,2020/01/01,2020/02/02,OB, 撮影は冬 ,x", {}),
              "名,よみ,説明,35.1,139.2,5,OB,OB, 撮影は冬 ,x");
    EXPECT_EQ(RefreshedLine("名,よみ,説明,35.1,139.2,5,", {}), "名,よみ,説明,35.1,139.2,5,OB,OB");
}

TEST(RefreshAlignmentDates, RefreshesOnlyDueEntriesWithAUsablePosition) {
    ViewpointLibrary library = LibraryOf({
        "Past,p,x,35.001,139.5,10,2030/06/14,2030/11/01",         // due
        "Today,t,x,35.002,139.5,10,2030/06/15,2030/11/01",        // not due
        "Marked,m,x,35.003,139.5,10,OB,OB",                       // never refreshed
        "Registered,r,x,35.004,139.5,10,",                        // no date yet
        "Nothing found,n,x,35.005,139.5,99,",                     // gets OB
        "Zero latitude,z,x,0,139.5,10,",                          // stays, keeps its trailing comma
        "Below sea,b,x,35.006,139.5,-1,",                         // stays
        "No elevation,e,x,35.007,139.5,,",                        // empty elevation reads 0
        "Typo,y,x,35.0x8,139.5,10,",                              // reported, stays
        "Eleven,e,x,35.009,139.5,10,2030/06/01,a,b,c,d,e,f",      // fields 1..6, the days, and its rest
    });
    FakeSearch fake;
    const RefreshReport report = RefreshAlignmentDates(library, today, fake.Function());

    const std::vector<std::string> expected = {
        "Past,p,x,35.001,139.5,10,2030/06/16,2030/11/13",
        "Today,t,x,35.002,139.5,10,2030/06/15,2030/11/01",
        "Marked,m,x,35.003,139.5,10,OB,OB",
        "Registered,r,x,35.004,139.5,10,2030/06/19,2030/11/16",
        "Nothing found,n,x,35.005,139.5,99,OB,OB",
        "Zero latitude,z,x,0,139.5,10,",
        "Below sea,b,x,35.006,139.5,-1,",
        "No elevation,e,x,35.007,139.5,0,2030/06/22,2030/11/19",
        "Typo,y,x,35.0x8,139.5,10,",
        "Eleven,e,x,35.009,139.5,10,2030/06/24,2030/11/21,a,b,c,d,e,f",
    };
    EXPECT_EQ(Texts(library), expected);
    EXPECT_EQ(report.dueCount, 8);
    EXPECT_EQ(report.searchedCount, 5);
    EXPECT_EQ(fake.searchedLatitudes, (std::multiset<float>{35.001f, 35.004f, 35.005f, 35.007f, 35.009f}));
    ASSERT_EQ(report.changes.size(), 5u);
    EXPECT_EQ(report.changes[0].entry, 1);
    EXPECT_EQ(report.changes[0].oldLine, "Past,p,x,35.001,139.5,10,2030/06/14,2030/11/01");
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].entry, 9);
    EXPECT_EQ(report.problems[0].name, "Typo");
    EXPECT_NE(report.problems[0].message.find("35.0x8"), std::string::npos);
}

TEST(RefreshAlignmentDates, ParallelGivesTheLinesOfOneByOne) {
    ViewpointLibrary serial;
    for (int i = 0; i < 60; ++i) {
        const bool dated = i % 3 == 0;
        serial.libraryLines.push_back(LibraryLine::Built("Spot " + std::to_string(i) + ",s,x,35." +
                                                         std::to_string(100 + i) + ",139.5," +
                                                         (i % 7 == 0 ? "99" : "10") + "," + (dated ? "2030/01/01" : "")));
    }
    ViewpointLibrary parallel = serial;
    FakeSearch one, many;
    RefreshAlignmentDates(serial, today, one.Function(), {}, 1);

    std::vector<int> seen;
    RefreshAlignmentDates(parallel, today, many.Function(), [&](int done, int total) {
        EXPECT_EQ(total, 60);
        seen.push_back(done);
    }, 4);
    EXPECT_EQ(Texts(parallel), Texts(serial));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 60);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(RefreshAlignmentDates, ASearchThatThrowsReachesTheCaller) {
    ViewpointLibrary library = LibraryOf({"A spot,a,x,35.1,139.5,10,", "B spot,b,x,35.2,139.5,10,"});
    const EntryAlignmentSearch failing = [](const GeoPoint&, double) -> std::vector<AlignmentDay> {
        throw std::runtime_error("search failed");
    };
    EXPECT_THROW(RefreshAlignmentDates(library, today, failing, {}, 2), std::runtime_error);
}

TEST(RefreshAlignmentDates, TheProductionSearchOnTheBuiltInRows) {
    ViewpointLibrary library;
    for (const std::string_view row : builtInRows) library.libraryLines.push_back(LibraryLine::Built(std::string(row)));
    // Due south of the summit: the sun never rises or sets there.
    library.libraryLines.push_back(LibraryLine::Built("South of the summit,s,x,35.0,138.73079,10,"));
    ViewpointLibrary oneByOne = library;
    const double newYear = EncodeDate(2014, 1, 1);
    const RefreshReport report = RefreshAlignmentDates(library, newYear, LibraryAlignmentSearch());
    RefreshAlignmentDates(oneByOne, newYear, LibraryAlignmentSearch(), {}, 1);
    EXPECT_EQ(Texts(library), Texts(oneByOne));
    EXPECT_EQ(report.dueCount, 7);
    EXPECT_EQ(library.Line(7), "South of the summit,s,x,35.0,138.73079,10,OB,OB");
    for (int entry = 1; entry <= 6; ++entry) {
        const FieldSlots fields = SplitFields(library.Line(entry));
        EXPECT_EQ(JoinFields(fields, 6), JoinFields(SplitFields(builtInRows[static_cast<std::size_t>(entry - 1)]), 6));
        ASSERT_EQ(fields[7].size(), 10u) << library.Line(entry);
        EXPECT_GE(fields[7], "2013/12/25") << library.Line(entry);  // a week back at most
        EXPECT_LT(fields[7], "2015/01/01") << library.Line(entry);
    }
    // 鵠沼海岸 sees the sun set on the summit in spring and late summer.
    EXPECT_EQ(SplitFields(library.Line(1))[7].substr(0, 7), "2014/04");
    EXPECT_EQ(SplitFields(library.Line(1))[8].substr(0, 7), "2014/09");
}

class RefreshAndSave : public testing::ScratchFolder {};

TEST_F(RefreshAndSave, UnchangedLinesKeepTheirBytesAndTheFileIsWritten) {
    const std::string path = PathOf("location.csv");
    // A line in the second code of 纊 that is not due, and a due one.
    const std::string notDue = "\xed\x40\x8c\xa9,x,x,35.1,139.5,10,2031/01/01";
    testing::WriteBytes(path, notDue + "\r\nDue spot,d,x,35.02,139.5,10,\r\n");
    ViewpointLibrary library = ReadViewpointLibrary(path).library;
    FakeSearch fake;
    const auto result = RefreshAndSaveLibrary(library, today, fake.Function());
    ASSERT_TRUE(result.saved.ok) << result.saved.error;
    EXPECT_EQ(testing::ReadBytes(path), notDue + "\r\nDue spot,d,x,35.02,139.5,10,2030/07/05,2030/12/02\r\n");
}

// Long fields: the splitter reads 5000 characters after the name, while a double-byte
// character takes two bytes in the file. A line is either refreshed with every byte of its first
// six fields kept, or, when its text itself reaches past the cut, left exactly as it was.
TEST_F(RefreshAndSave, LongFieldsAreRefreshedWholeOrLeftAsTheyWere) {
    const auto repeat = [](const std::string& piece, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += piece;
        return text;
    };
    struct Case {
        const char* what;
        std::string line;  // UTF-8, encoded to code page 932 for the file
        bool refreshed;    // otherwise the bytes stay and the entry is reported
    };
    const Case cases[] = {
        // 2490 double-byte characters: 4980 bytes plus the position pass 5000 bytes, the text does not.
        {"double-byte description", "長い説明,ながい," + repeat("富", 2490) + ",35.1,139.0,10,", true},
        {"double-byte reading and description",
         "長い読み," + repeat("よ", 1200) + "," + repeat("士", 1300) + ",35.1,139.0,10,2020/01/01", true},
        // The text's own 5000th character falls inside the elevation or the longitude: 1234 m
        // would read 12 m, "139.0" would read "13".
        {"elevation at the cut", "切れる標高,きれる," + repeat("x", 4982) + ",35.1,139.0,1234,", false},
        {"longitude at the cut", "切れる経度,きれる," + repeat("x", 4988) + ",35.1,139.0,10,", false},
        {"description past the cut", "長すぎる,ながすぎる," + repeat("富", 5000) + ",35.1,139.0,10,", false},
        // Past the cut lie only the old dates, which the refresh writes anew.
        {"long old dates", "古い日付,ふるい,x,35.1,139.0,10,2020/01/01," + repeat("2020/01/02,", 600), true},
    };
    for (const Case& c : cases) {
        const std::string path = PathOf("location.csv");
        const std::string bytes = EncodeCp932(c.line).bytes;
        const std::string other = "Due spot,d,x,35.02,139.5,10,";
        testing::WriteBytes(path, bytes + "\r\n" + other + "\r\n");
        ViewpointLibrary library = ReadViewpointLibrary(path).library;
        ASSERT_EQ(library.libraryCount(), 2) << c.what;
        FakeSearch fake;
        const auto result = RefreshAndSaveLibrary(library, today, fake.Function());
        ASSERT_TRUE(result.saved.ok) << c.what << ": " << result.saved.error;
        const std::string written = testing::ReadBytes(path);
        const std::string otherRefreshed = other + "2030/07/05,2030/12/02\r\n";
        if (c.refreshed) {
            const std::string kept = EncodeCp932(JoinFields(SplitWholeFields(c.line), 6)).bytes;
            EXPECT_EQ(written, kept + ",2030/09/23,2031/02/20\r\n" + otherRefreshed) << c.what;
            EXPECT_TRUE(result.report.problems.empty()) << c.what;
        } else {
            EXPECT_EQ(written, bytes + "\r\n" + otherRefreshed) << c.what;
            ASSERT_EQ(result.report.problems.size(), 1u) << c.what;
            EXPECT_EQ(result.report.problems[0].entry, 1) << c.what;
            EXPECT_EQ(fake.searchedLatitudes.count(35.1f), 0u) << c.what << ": searched on a cut position";
        }
    }
}

}  // namespace
}  // namespace tovenka
