/*
 * Tests the iCalendar export of alignment days and the collecting of calendar entries from a
 * viewpoint library. ContentLines checks the calendar text's line rules and unfolds it, so the
 * tests can count whole content lines. Most collection tests pass search lambdas that answer from
 * a viewpoint's longitude, elevation or a counter, so each entry's days are known in advance. One
 * test runs the precise library search itself near the end of its years.
 */
#include "library/alignment_calendar.h"

#include <gtest/gtest.h>

#include <atomic>

#include "base/date_value.h"
#include "library/precise_library_search.h"

namespace tovenka {
namespace {

// Unfolds the content lines of a calendar text, checking the line rules on the way.
std::vector<std::string> ContentLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Walks from one CR LF to the next; text after the last CR LF both fails the check and ends
    // the loop.
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) break;
        const std::string line = text.substr(at, end - at);
        // The 75 limit is checked on the folded physical line and counts bytes, so each multi-byte
        // UTF-8 character counts for more than one.
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // A line starting with a space continues the one before: the space is dropped and the rest
        // appended.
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
    // Times are fractions of a day: 17:43 is (17 × 60 + 43) / 1440 = 1063/1440, which the export
    // is expected to write back as T174300 in Asia/Tokyo.
    entry.days = {{EncodeDate(2025, 9, 8), (17 * 60 + 43) / 1440.0}, {EncodeDate(2026, 4, 3), (5 * 60 + 2) / 1440.0}};
    const std::vector<std::string> lines = ContentLines(AlignmentCalendar({entry}, today));

    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
    EXPECT_EQ(lines.back(), "END:VCALENDAR");
    // Counts whole unfolded lines, so each expectation pins a full property value and not just a
    // part of it.
    const auto count = [&lines](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("BEGIN:VEVENT"), 2);
    EXPECT_EQ(count("VERSION:2.0"), 1);
    EXPECT_EQ(count("TZID:Asia/Tokyo"), 1);
    EXPECT_EQ(count("TZOFFSETTO:+0900"), 1);
    EXPECT_EQ(count("DTSTART;TZID=Asia/Tokyo:20250908T174300"), 1);
    EXPECT_EQ(count("DTSTART;TZID=Asia/Tokyo:20260403T050200"), 1);
    EXPECT_EQ(count("SUMMARY:鵠沼海岸 ダイヤモンド富士"), 2);
    // The expected DTSTAMP is today's date at midnight UTC, and GEO carries six decimals (35.31579
    // becomes 35.315790).
    EXPECT_EQ(count("GEO:35.315790;139.465682"), 2);
    EXPECT_EQ(count("DTSTAMP:20250501T000000Z"), 2);
    // The description's ';' is expected as "\;" and its one backslash as two, after a "\n" escape
    // between the time line and the description; 17:43 is labelled 夕日 and 5:02 朝日.
    EXPECT_EQ(count("DESCRIPTION:夕日のダイヤモンド富士 17:43\\n神奈川県藤沢市鵠沼海岸４丁目４-１\\; 海岸の東端\\\\駐車場あり"), 1);
    EXPECT_EQ(count("DESCRIPTION:朝日のダイヤモンド富士 5:02\\n神奈川県藤沢市鵠沼海岸４丁目４-１\\; 海岸の東端\\\\駐車場あり"), 1);
    // The same entry and day keep their UID from one export to the next; different days differ.
    std::vector<std::string> uids;
    for (const std::string& line : lines) {
        if (line.rfind("UID:", 0) == 0) uids.push_back(line);
    }
    ASSERT_EQ(uids.size(), 2u);
    EXPECT_NE(uids[0], uids[1]);
    // Both days still lie after today + 30 (2025/05/31), so a later export is expected to keep
    // both events.
    EXPECT_EQ(ContentLines(AlignmentCalendar({entry}, today + 30)).size(), lines.size());
}

TEST(AlignmentCalendar, TheMoonsDaysAtTheSecondAndTheCalendarsName) {
    const double today = EncodeDate(2027, 1, 1);
    CalendarEntry entry;
    entry.entry = 1;
    entry.name = "田貫湖";
    entry.description = "キャンプ場";
    entry.days = {{EncodeDate(2027, 4, 21), (6 * 60 + 5) / 1440.0}};
    // Moon days keep seconds: (19 × 3600 + 12 × 60 + 34) / 86400 is expected as T191234. The bool
    // selects 月の入り when true and 月の出 when false; an illuminated value of 0.996 is expected as 100%
    // and 0.0349 as 3%.
    entry.moonDays = {{EncodeDate(2027, 4, 21), (19 * 3600 + 12 * 60 + 34) / 86400.0, false, 0.996},
                      {EncodeDate(2027, 8, 9), (4 * 3600 + 5 * 60 + 6) / 86400.0, true, 0.0349}};
    const std::vector<std::string> lines = ContentLines(AlignmentCalendar({entry}, today, false, CalendarBodies::both));
    const auto count = [&lines](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("X-WR-CALNAME:ダイヤモンド富士・パール富士"), 1);
    // One sun event and two moon events, since CalendarBodies::both exports both kinds.
    EXPECT_EQ(count("BEGIN:VEVENT"), 3);
    EXPECT_EQ(count("DTSTART;TZID=Asia/Tokyo:20270421T060500"), 1);  // the sun in whole minutes
    EXPECT_EQ(count("DTSTART;TZID=Asia/Tokyo:20270421T191234"), 1);  // the moon to the second
    EXPECT_EQ(count("SUMMARY:田貫湖 パール富士"), 2);
    EXPECT_EQ(count("DESCRIPTION:月の出のパール富士 19:12:34 (輝面比 100%)\\nキャンプ場"), 1);
    EXPECT_EQ(count("DESCRIPTION:月の入りのパール富士 4:05:06 (輝面比 3%)\\nキャンプ場"), 1);
    // The sun's and the moon's events of one day keep UIDs of their own.
    std::vector<std::string> uids;
    // Both UIDs of 2027/04/21 are expected to start with the day's date, one for the sun's event
    // and one for the moon's.
    for (const std::string& line : lines) {
        if (line.rfind("UID:20270421", 0) == 0) uids.push_back(line);
    }
    ASSERT_EQ(uids.size(), 2u);
    EXPECT_NE(uids[0], uids[1]);

    const auto name = [&](CalendarBodies bodies) {
        const std::vector<std::string> l = ContentLines(AlignmentCalendar({}, today, false, bodies));
        // Dereferences the find result unchecked, so this lambda expects every export to carry an
        // X-WR-CALNAME line, even with no entries.
        return *std::find_if(l.begin(), l.end(), [](const std::string& x) { return x.rfind("X-WR-CALNAME:", 0) == 0; });
    };
    EXPECT_EQ(name(CalendarBodies::sun), "X-WR-CALNAME:ダイヤモンド富士");
    EXPECT_EQ(name(CalendarBodies::moon), "X-WR-CALNAME:パール富士");
}

// The moon's searches run beside the sun's: an entry with moon days only is kept, and entries
// at one place share their result.
TEST(CollectCalendarEntries, TheMoonsDaysBesideTheSuns) {
    ViewpointLibrary library;
    for (const char* line : {"East,e,x,35.3,139.5,10,", "West,w,x,35.3,138.5,10,", "East again,a,x,35.3,139.5,10,",
                             "Nowhere,n,x,35.3,140.5,10,"}) {
        library.libraryLines.push_back(LibraryLine::Built(line));
    }
    // The sun finds days only west of 139°, and the moon only up to 140°: East and East again get
    // moon days only, and Nowhere, with neither, is left out. The moon reports setting east of
    // 139° and illuminated as longitude / 200, so West's 0.6925 times 200 gives back 138.5.
    const EntryAlignmentSearch sun = [](const GeoPoint& viewpoint, double today) {
        if (viewpoint.longitude > 139.0f) return std::vector<AlignmentDay>{};
        return std::vector<AlignmentDay>{{today + 1, 0.25}};
    };
    const EntryMoonSearch moon = [](const GeoPoint& viewpoint, double today) {
        if (viewpoint.longitude > 140.0f) return std::vector<MoonCalendarDay>{};
        return std::vector<MoonCalendarDay>{{today + 2, 0.5, viewpoint.longitude > 139.0f, viewpoint.longitude / 200}};
    };
    const double today = EncodeDate(2027, 1, 1);
    const CalendarEntries both = CollectCalendarEntries(library, today, sun, moon, 2);
    ASSERT_EQ(both.entries.size(), 3u);
    EXPECT_EQ(both.entries[0].name, "East");
    EXPECT_TRUE(both.entries[0].days.empty());
    ASSERT_EQ(both.entries[0].moonDays.size(), 1u);
    EXPECT_TRUE(both.entries[0].moonDays[0].setting);
    EXPECT_EQ(both.entries[1].name, "West");
    EXPECT_EQ(both.entries[1].days.size(), 1u);
    ASSERT_EQ(both.entries[1].moonDays.size(), 1u);
    EXPECT_FALSE(both.entries[1].moonDays[0].setting);
    EXPECT_FLOAT_EQ(static_cast<float>(both.entries[1].moonDays[0].illuminated * 200), 138.5f);
    EXPECT_EQ(both.entries[2].name, "East again");
    EXPECT_EQ(both.entries[2].moonDays.size(), 1u);

    // An empty sun search: all three entries are still kept for their moon days, none with sun
    // days.
    const CalendarEntries moonOnly = CollectCalendarEntries(library, today, EntryAlignmentSearch(), moon);
    ASSERT_EQ(moonOnly.entries.size(), 3u);
    for (const CalendarEntry& e : moonOnly.entries) EXPECT_TRUE(e.days.empty());
}

// A window's worker: progress over both bodies' searches, and a cancel that stops them.
TEST(CollectCalendarEntries, ReportsProgressAndStopsWhenCancelled) {
    ViewpointLibrary library;
    // Forty entries with two searches each, so progress is expected to reach 80 of 80, and done
    // never falls back.
    for (int i = 0; i < 40; ++i) {
        library.libraryLines.push_back(LibraryLine::Built("P" + std::to_string(i) + ",p,x,35." + std::to_string(i) + ",139.5,10,"));
    }
    std::atomic<int> searched{0};
    const EntryAlignmentSearch sun = [&](const GeoPoint&, double day) {
        ++searched;
        return std::vector<AlignmentDay>{{day + 1, 0.25}};
    };
    const EntryMoonSearch moon = [&](const GeoPoint&, double day) {
        ++searched;
        return std::vector<MoonCalendarDay>{{day + 2, 0.75, true, 0.99}};
    };
    int last = 0, reportedTotal = 0;
    const CalendarEntries all = CollectCalendarEntries(library, EncodeDate(2030, 1, 1), sun, moon, 1, [&](int done, int total) {
        EXPECT_GE(done, last);
        last = done;
        reportedTotal = total;
        return true;
    });
    EXPECT_FALSE(all.cancelled);
    EXPECT_EQ(all.entries.size(), 40u);
    EXPECT_EQ(last, 80);
    EXPECT_EQ(reportedTotal, 80);

    searched = 0;
    const CalendarEntries stopped = CollectCalendarEntries(library, EncodeDate(2030, 1, 1), sun, moon, 1,
                                                           [](int done, int) { return done < 5; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(stopped.entries.empty());
    EXPECT_LE(searched, 6);
}

// The precise model ends with 2100: a year from 2100/01/02 is cut there, and its days before
// the end are still found.
TEST(PreciseLibrarySearch, AYearReachingPast2100IsCutNotEmptied) {
    const GeoPoint tanuki{35.345873f, 138.558366f, 669.0f};
    // The real precise search, run for a year that would reach into 2101: at least one day must be
    // found, and none after 2100/12/31.
    const std::vector<AlignmentDay> days = PreciseLibraryAlignmentSearch()(tanuki, EncodeDate(2100, 1, 2));
    ASSERT_FALSE(days.empty());
    for (const AlignmentDay& day : days) EXPECT_LE(day.date, EncodeDate(2100, 12, 31));
}

TEST(CollectCalendarEntries, SearchesEveryUsablePosition) {
    ViewpointLibrary library;
    // Dated and Marked are searched; Nothing (99 m) gets no days and is dropped; No position, at
    // latitude 0, is dropped with no problem; Typo's latitude does not parse and it is reported as
    // a problem.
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
