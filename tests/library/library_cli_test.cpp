// tovenka-cli library: the commands on real files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "../cli/cli_run.h"
#include "library/cp932_text.h"
#include "library/split_fields.h"
#include "library/viewpoint_library.h"
#include "library_test_support.h"

namespace tovenka {
namespace {

using cli::RunTool;
using cli::ToolRun;

// Uses the scratch folder's PathOf for the test files and adds no members of its own.
class LibraryCli : public testing::ScratchFolder {};

TEST_F(LibraryCli, RefreshCreatesTheBuiltInRowsOnceAndThenChangesNothing) {
    const std::string path = PathOf("location.csv");
    // Refresh on a path with no file yet: the report is expected to show the six built-in rows
    // written, all six due and all six changed.
    const ToolRun first = RunTool({"library", "refresh", path, "--today", "2025/05/01"});
    ASSERT_EQ(first.status, 0) << first.err;
    const nlohmann::json report = nlohmann::json::parse(first.out);
    EXPECT_EQ(report["builtInRowsWritten"], true);
    EXPECT_EQ(report["due"], 6);
    EXPECT_EQ(report["changed"].size(), 6u);

    const std::string written = testing::ReadBytes(path);
    const std::vector<LibraryLine> lines = ParseLibraryBytes(written);
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const FieldSlots fields = SplitFields(lines[i].text);
        EXPECT_EQ(JoinFields(fields, 6), JoinFields(SplitFields(builtInRows[i]), 6));
        // Dates are fixed-width yyyy/mm/dd, so comparing them as strings compares them as dates.
        EXPECT_GE(fields[7], "2025/04/24") << lines[i].text;  // this year's days, a week back at most
        EXPECT_LT(fields[7], "2026/05/01") << lines[i].text;
    }

    // A second refresh on the same day must change no line and leave the file's bytes exactly as
    // written.
    const ToolRun second = RunTool({"library", "refresh", path, "--today", "2025/05/01"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(nlohmann::json::parse(second.out)["changed"].empty());
    EXPECT_EQ(testing::ReadBytes(path), written);
}

TEST_F(LibraryCli, ListsInTheThreeOrders) {
    const std::string path = PathOf("location.csv");
    // Written as CP932 with CR LF. Marked has no dates, so it appears only in the reading order
    // and without the ( 朝日 ) or ( 夕日 ) part.
    const std::string lines =
        "East,ひがし,x,35.3,139.5,10,2030/02/01\r\n"
        "West,にし,x,35.3,138.5,10,2030/01/01\r\n"
        "Marked,あ,x,35.3,139.5,10,OB,OB\r\n";
    testing::WriteBytes(path, EncodeCp932(lines).bytes);
    // Reading order follows the readings (あ, にし, ひがし), while the sunset and sunrise orders each
    // list only the entry with a date of that kind.
    struct {
        const char* order;
        const char* out;
    } const cases[] = {
        {"reading",
         "Marked\n"
         "West                      ( 朝日 ) ( 2030/01/01 )\n"
         "East                      ( 夕日 ) ( 2030/02/01 )\n"},
        {"sunset", "East                       ( 2030/02/01 )\n"},
        {"sunrise", "West                       ( 2030/01/01 )\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool({"library", "list", path, "--order", c.order});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out) << c.order;
    }
}

TEST_F(LibraryCli, CalendarAndBadInput) {
    const std::string path = PathOf("location.csv");
    ASSERT_EQ(RunTool({"library", "refresh", path, "--today", "2025/05/01"}).status, 0);
    const ToolRun calendar = RunTool({"library", "calendar", path, "--today", "2025/05/01"});
    ASSERT_EQ(calendar.status, 0) << calendar.err;
    EXPECT_EQ(calendar.out.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
    EXPECT_NE(calendar.out.find("SUMMARY:田貫湖キャンプ場 ダイヤモンド富士\r\n"), std::string::npos);

    // A missing file, an unknown order, an impossible date (February 30) and a missing calendar
    // file must each give badInputStatus and exactly one line on standard error.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"library", "list", PathOf("missing.csv")},
             {"library", "list", path, "--order", "north"},
             {"library", "refresh", path, "--today", "2025/02/30"},
             {"library", "calendar", PathOf("missing.csv")}}) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, cli::badInputStatus) << args[1] << " " << args[2];
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// A name's control characters reach neither the terminal nor the calendar: the list shows them
// escaped, the iCalendar text drops them.
TEST_F(LibraryCli, ControlCharactersAreShownEscapedAndLeftOutOfTheCalendar) {
    const std::string path = PathOf("location.csv");
    // The second line holds a NUL byte: its length comes from the array, not from a count.
    static constexpr char nulLine[] = "Nul\0name,n,x,35.3,138.5,669,2030/01/02\r\n";
    testing::WriteBytes(path, std::string("Title\x1b]0;owned\x07,r,Red\x1b[31m,35.3,138.5,669,2030/01/01\r\n") +
                                  std::string(nulLine, sizeof nulLine - 1));
    // The list is expected to show NUL as \x00 and ESC as \x1b, with Nul's line ahead of Title's.
    const ToolRun list = RunTool({"library", "list", path});
    ASSERT_EQ(list.status, 0) << list.err;
    // The name's trailing BEL goes with the blanks the field splitter trims.
    EXPECT_EQ(list.out,
              "Nul\\x00name                  ( 朝日 ) ( 2030/01/02 )\n"
              "Title\\x1b]0;owned            ( 朝日 ) ( 2030/01/01 )\n");
    const ToolRun calendar = RunTool({"library", "calendar", path, "--today", "2030/01/01"});
    ASSERT_EQ(calendar.status, 0) << calendar.err;
    // In the calendar, ESC and BEL are dropped and ';' is escaped, so "Title", ESC, "]0;owned" and
    // BEL become "Title]0\;owned", and the third field's "Red", ESC, "[31m" becomes "Red[31m".
    EXPECT_NE(calendar.out.find("SUMMARY:Title]0\\;owned ダイヤモンド富士"), std::string::npos) << calendar.out;
    EXPECT_NE(calendar.out.find("Red[31m"), std::string::npos);
    // UTF-8 multi-byte characters use only bytes of 0x80 and above, so they pass; only control
    // bytes other than CR and LF fail.
    for (const char c : calendar.out) {
        const auto code = static_cast<unsigned char>(c);
        EXPECT_TRUE(code >= 0x20 || c == '\r' || c == '\n') << "control character " << int(code);
    }
}

// The precise model's years: a calendar whose year would run past them is refused, not cut
// short without a word.
TEST_F(LibraryCli, ThePreciseCalendarStaysInsideItsYears) {
    const std::string path = PathOf("location.csv");
    ASSERT_EQ(RunTool({"library", "refresh", path, "--today", "2025/05/01"}).status, 0);
    // The command line refuses a year running past the model, with badInputStatus and a message
    // naming the last --today it accepts.
    const ToolRun late = RunTool({"library", "calendar", path, "--model", "precise", "--today", "2100/01/02"});
    EXPECT_EQ(late.status, cli::badInputStatus);
    EXPECT_NE(late.err.find("the last --today is 2100/01/01"), std::string::npos) << late.err;
}

}  // namespace
}  // namespace tovenka
