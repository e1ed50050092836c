#include "library/alignment_calendar.h"

#include <gtest/gtest.h>

#include "base/date_value.h"

namespace tovenka {
namespace {

// Unfolds the content lines of a calendar text, checking the line rules on the way.
std::vector<std::string> ContentLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) break;
        const std::string line = text.substr(at, end - at);
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        if (!line.empty() && line[0] == ' ') lines.back() += line.substr(1);
        else lines.push_back(line);
        at = end + 2;
    }
    return lines;
}

TEST(AlignmentCalendar, OneEventPerDayInJapanStandardTime) {
    const double today = EncodeDate(2025, 5, 1);
    CalendarEntry entry;
    entry.entry = 1;
    entry.name = "鵠沼海岸";
    entry.description = "神奈川県藤沢市鵠沼海岸４丁目４-１; 海岸の東端\\駐車場あり";
    entry.geoLatitude = 35.31579;
    entry.geoLongitude = 139.465682;
    entry.days = {{EncodeDate(2025, 9, 8), (17 * 60 + 43) / 1440.0}, {EncodeDate(2026, 4, 3), (5 * 60 + 2) / 1440.0}};
    const std::vector<std::string> lines = ContentLines(AlignmentCalendar({entry}, today));

    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
    EXPECT_EQ(lines.back(), "END:VCALENDAR");
    const auto count = [&lines](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("BEGIN:VEVENT"), 2);
    EXPECT_EQ(count("VERSION:2.0"), 1);
    EXPECT_EQ(count("TZID:Asia/Tokyo"), 1);
    EXPECT_EQ(count("TZOFFSETTO:+0900"), 1);
    EXPECT_EQ(count("DTSTART;TZID=Asia/Tokyo:20250908T174300"), 1);
    EXPECT_EQ(count("DTSTART;TZID=Asia/Tokyo:20260403T050200"), 1);
    EXPECT_EQ(count("SUMMARY:鵠沼海岸 ダイヤモンド富士"), 2);
    EXPECT_EQ(count("GEO:35.315790;139.465682"), 2);
    EXPECT_EQ(count("DTSTAMP:20250501T000000Z"), 2);
    EXPECT_EQ(count("DESCRIPTION:夕日のダイヤモンド富士 17:43\\n神奈川県藤沢市鵠沼海岸４丁目４-１\\; 海岸の東端\\\\駐車場あり"), 1);
    EXPECT_EQ(count("DESCRIPTION:朝日のダイヤモンド富士 5:02\\n神奈川県藤沢市鵠沼海岸４丁目４-１\\; 海岸の東端\\\\駐車場あり"), 1);
    // The same entry and day keep their UID from one export to the next; different days differ.
    std::vector<std::string> uids;
    for (const std::string& line : lines) {
        if (line.rfind("UID:", 0) == 0) uids.push_back(line);
    }
    ASSERT_EQ(uids.size(), 2u);
    EXPECT_NE(uids[0], uids[1]);
    EXPECT_EQ(ContentLines(AlignmentCalendar({entry}, today + 30)).size(), lines.size());
}

TEST(CollectCalendarEntries, SearchesEveryUsablePosition) {
    ViewpointLibrary library;
    for (const char* line : {"Dated,d,x,35.1,139.5,10,2025/09/01,2026/04/01", "Marked,m,x,35.2,139.5,10,OB,OB",
                             "Nothing,n,x,35.3,139.5,99,", "No position,p,x,0,139.5,10,", "Typo,t,x,35.x,139.5,10,"}) {
        library.libraryLines.push_back(LibraryLine::Built(line));
    }
    const EntryAlignmentSearch search = [](const GeoPoint& viewpoint, double today) {
        if (viewpoint.elevation == 99.0f) return std::vector<AlignmentDay>{};
        return std::vector<AlignmentDay>{{today + 1, 0.75}};
    };
    const CalendarEntries collected = CollectCalendarEntries(library, EncodeDate(2025, 5, 1), search);
    ASSERT_EQ(collected.entries.size(), 2u);
    EXPECT_EQ(collected.entries[0].name, "Dated");
    EXPECT_EQ(collected.entries[1].name, "Marked");
    EXPECT_DOUBLE_EQ(collected.entries[0].geoLatitude, 35.1);
    ASSERT_EQ(collected.problems.size(), 1u);
    EXPECT_EQ(collected.problems[0].name, "Typo");
}

}  // namespace
}  // namespace tovenka
