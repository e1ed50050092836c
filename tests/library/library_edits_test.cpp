/*
 * Tests for adding, editing, deleting and re-dating entries in a viewpoint library, each checked
 * both in memory and in the bytes saved to a scratch file. CheckRegistration turns typed fields
 * into a refusal message or a built line. RegisterViewpoint and EditViewpoint run that check
 * first, then call the alignment search only when dates are needed. The edit and delete tests
 * snapshot the file and expect unchanged bytes whenever nothing is accepted. A fixed day and a
 * search stub make every expected date computable by hand.
 */
#include "library/library_edits.h"

#include <gtest/gtest.h>

#include "base/date_value.h"
#include "library/cp932_text.h"
#include "library/library_orders.h"
#include "library/split_fields.h"
#include "library_test_support.h"

namespace tovenka {
namespace {

using testing::LibraryOf;
using testing::Texts;

// Passed as the search day, so twoDays yields 2030/06/25 (+10) and 2030/09/23 (+100: 15 days to
// the end of June, then 31, 31 and 23).
const double today = EncodeDate(2030, 6, 15);

// Two days for every viewpoint.
const EntryAlignmentSearch twoDays = [](const GeoPoint&, double day) {
    // Dates are relative to the given day, so the expected lines follow from today alone.
    return std::vector<AlignmentDay>{{day + 10, 0.25}, {day + 100, 0.25}};
};

// Its dates lie after today; the registration test expects this line unchanged.
const ViewpointLibrary existing = LibraryOf({"富士見台,ふじみだい,x,35.1,139.5,10,2030/07/01,2030/12/01"});

// The name is trimmed before the duplicate check, which runs before the length checks. Only an
// exact name match counts as a duplicate. The 4990- and 4980-character descriptions bracket the
// splitter's limit of 5000 characters after the name.
TEST(CheckRegistration, RefusesWhatCannotBeStored) {
    // Expected for 𠮷 in both the name and the description: the message gives the code point and
    // names the file that cannot hold it.
    const std::string cannotHold = "「𠮷」(U+20BB7) は location.csv に保存できない文字です。別の文字に置き換えてください";
    struct {
        RegistrationFields fields;
        std::optional<std::string> refusal;
    } const cases[] = {
        {{"富士見台", "ふじみだい", "", "35", "139", "0"}, duplicateNameMessage},
        {{"  富士見台  ", "ふ", "", "35", "139", "0"}, duplicateNameMessage},  // trimmed; checked before the lengths
        {{"富士", "ふじ", "", "35", "139", "0"}, std::nullopt},               // the beginning of a name is another name
        {{" 富 ", "ふじ", "", "35", "139", "0"}, missingFieldsMessage},        // one character after trimming
        {{"富士", "ふ", "", "35", "139", "0"}, missingFieldsMessage},
        {{"富士", " ふ", "", "35", "139", "0"}, std::nullopt},                 // the reading is not trimmed
        {{"富士,東", "ふじ", "", "35", "139", "0"}, separatorInFieldMessage},
        {{"富士", "ふじ", "静岡県,富士市", "35", "139", "0"}, separatorInFieldMessage},
        {{"富士", "ふじ", "", "35,5", "139", "0"}, separatorInFieldMessage},
        {{"𠮷野", "よしの", "", "35", "139", "0"}, cannotHold},
        {{"吉野", "よしの", "𠮷", "35", "139", "0"}, cannotHold},
        // The splitter reads 5000 characters after the name: a longer line could never get its dates.
        {{"長い説明", "ながい", std::string(4990, 'x'), "35", "139", "0"}, tooLongFieldsMessage},
        {{"長い説明", "ながい", std::string(4980, 'x'), "35", "139", "0"}, std::nullopt},
        // Every number is read strictly before anything is written.
        {{"竜ヶ岳", "りゅうがたけ", "", "abc", "138.6007690", "1485.0"}, "緯度「abc」が数値ではありません"},
        {{"竜ヶ岳", "りゅうがたけ", "", "", "138.6", "1485"}, "緯度が空です。-90 から 90 までの数値を入力してください"},
        {{"竜ヶ岳", "りゅうがたけ", "", "35.4", "138.6", ""}, "標高が空です。-500 から 9000 までの数値を入力してください"},
        {{"竜ヶ岳", "りゅうがたけ", "", "91", "138.6", "1485"}, "緯度「91」は -90 から 90 までの数値にしてください"},
        {{"竜ヶ岳", "りゅうがたけ", "", "35.4", "500", "1485"}, "経度「500」は -180 から 180 までの数値にしてください"},
        {{"竜ヶ岳", "りゅうがたけ", "", "35.4", "0x8A", "1485"}, "経度「0x8A」が数値ではありません"},
        {{"竜ヶ岳", "りゅうがたけ", "", "35.4", "138.6", " 1485"}, "標高「 1485」の前後に空白があります"},
        {{"竜ヶ岳", "りゅうがたけ", "", "35.4", "138.6", "1e-999"}, "標高「1e-999」は大きすぎるか小さすぎる数値です"},
        {{"竜ヶ岳", "りゅうがたけ", "", "35.4", "138.6", "9001"}, "標高「9001」は -500 から 9000 までの数値にしてください"},
        {{"竜ヶ岳", "りゅうがたけ", "", "-90", "-180", "-500"}, std::nullopt},
    };
    // A refusal of nullopt means the fields were accepted.
    for (const auto& c : cases) {
        const RegistrationCheck check = CheckRegistration(existing, c.fields);
        // Streaming the name and reading shows which case failed.
        EXPECT_EQ(check.refusal, c.refusal) << c.fields.name << " / " << c.fields.reading;
    }
}

// An accepted check trims the name, stores an empty description as "-", and ends the line with a
// comma but no dates; the dates come later from registration's search.
TEST(CheckRegistration, BuildsTheLine) {
    const RegistrationCheck plain = CheckRegistration(existing, {" 江ノ島 ", "えのしま", "", "35.3", "139.48", "20"});
    EXPECT_EQ(plain.name, "江ノ島");
    EXPECT_EQ(plain.description, "-");
    EXPECT_EQ(plain.line, "江ノ島,えのしま,-,35.3,139.48,20,");
    EXPECT_EQ(CheckRegistration(existing, {"江ノ島", "えのしま", "藤沢市", "35.3", "139.48", "0"}).line,
              "江ノ島,えのしま,藤沢市,35.3,139.48,0,");
}

// Supplies a scratch folder and PathOf, so saves land in a throwaway file.
class LibraryEdits : public testing::ScratchFolder {};

TEST_F(LibraryEdits, RegisteringAppendsRefreshesAndSaves) {
    ViewpointLibrary library = existing;
    // Without a path, the save inside RegisterViewpoint would have no file to write.
    library.libraryPath = PathOf("location.csv");
    const RegistrationResult registered =
        RegisterViewpoint(library, {"江ノ島", "えのしま", "", "35.3", "139.48", "0"}, today, twoDays);
    ASSERT_TRUE(registered.check.ok());
    ASSERT_TRUE(registered.refresh.saved.ok) << registered.refresh.saved.error;
    // The line built by the check gets the two searched days appended: today+10 and today+100.
    EXPECT_EQ(Texts(library).back(), "江ノ島,えのしま,-,35.3,139.48,0,2030/06/25,2030/09/23");
    EXPECT_EQ(library.Line(1), existing.Line(1));  // not due
    // Lines are saved with CRLF endings.
    EXPECT_NE(testing::ReadBytes(library.libraryPath).find("2030/09/23\r\n"), std::string::npos);

    // The name is now taken, so the second registration is refused and the count stays 2.
    const RegistrationResult again = RegisterViewpoint(library, {"江ノ島", "えのしま", "", "35", "139", "0"}, today, twoDays);
    EXPECT_EQ(again.check.refusal, duplicateNameMessage);
    EXPECT_EQ(library.libraryCount(), 2);
}

TEST_F(LibraryEdits, EditingChangesOneLineAndSearchesOnlyWhenMoved) {
    const std::string path = PathOf("location.csv");
    const auto bytes = [](const std::string& text) { return EncodeCp932(text, false).bytes + "\r\n"; };
    // The first line holds ∵ in its second code (0x879A), which a rebuilt line would write as 0x81E6.
    const std::string first = "\x87\x9A" + EncodeCp932("台,なぜなら,x,35.1,139.5,10,2030/07/01,2030/12/01", false).bytes + "\r\n";
    // "OB" dates on the last line must also survive the saves untouched.
    const std::string last = bytes("江ノ島,えのしま,-,35.3,139.48,20,OB,OB");
    testing::WriteBytes(path, first + bytes("富士見台,ふじみだい,x,35.1,139.5,10,2030/07/01,2030/12/01,memo") + last);
    ViewpointLibrary library = LoadViewpointLibrary(path).library;
    int searches = 0;
    // Counts the searches; the elevation assertion holds because only the 25.5 edit is expected to
    // search.
    const EntryAlignmentSearch counted = [&](const GeoPoint& at, double day) {
        ++searches;
        EXPECT_EQ(at.elevation, 25.5f);
        return twoDays(at, day);
    };

    // Name, reading and description: the dates and what follows them stay, nothing is searched.
    EditResult edited = EditViewpoint(library, 2, {" 富士見台公園 ", "ふじみだいこうえん", "", "35.1", "139.5", "10"}, today, counted);
    ASSERT_TRUE(edited.check.ok());
    // The result names the edited entry; 0 is used for a refusal or a missing entry.
    EXPECT_EQ(edited.entry, 2);
    EXPECT_FALSE(edited.searched);
    ASSERT_TRUE(edited.saved.ok) << edited.saved.error;
    // Trimmed name, "-" for the empty description, old dates and the trailing memo kept.
    EXPECT_EQ(library.Line(2), "富士見台公園,ふじみだいこうえん,-,35.1,139.5,10,2030/07/01,2030/12/01,memo");
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(testing::ReadBytes(path), first + bytes(library.Line(2)) + last);

    // A new elevation: the entry's days are searched again; the note after them stays.
    edited = EditViewpoint(library, 2, {"富士見台公園", "ふじみだいこうえん", "展望台", "35.1", "139.5", "25.5"}, today, counted);
    // The elevation changed from 10 to 25.5, which triggers the search.
    EXPECT_TRUE(edited.searched);
    EXPECT_EQ(searches, 1);
    // The new dates replace the old ones; the memo after them stays.
    EXPECT_EQ(library.Line(2), "富士見台公園,ふじみだいこうえん,展望台,35.1,139.5,25.5,2030/06/25,2030/09/23,memo");
    EXPECT_EQ(testing::ReadBytes(path), first + bytes(library.Line(2)) + last);

    // Its own name is no duplicate; another entry's is, and so is a position that is not a number,
    // lies outside its range, or cannot be searched.
    const struct {
        RegistrationFields fields;
        const char* refusal;
    } refused[] = {
        {{"江ノ島", "えのしま", "", "35.1", "139.5", "25.5"}, duplicateNameMessage},
        {{"富士見台公園", "ふ", "", "35.1", "139.5", "25.5"}, missingFieldsMessage},
        {{"富士見台公園", "ふじみ", "a,b", "35.1", "139.5", "25.5"}, separatorInFieldMessage},
        {{"富士見台公園", "ふじみ", "", "35.1", "東経139", "25.5"}, "経度「東経139」が数値ではありません"},
        {{"富士見台公園", "ふじみ", "", "91", "139.5", "25.5"}, "緯度「91」は -90 から 90 までの数値にしてください"},
        {{"富士見台公園", "ふじみ", "", "35.1", "500", "25.5"}, "経度「500」は -180 から 180 までの数値にしてください"},
        {{"富士見台公園", "ふじみ", "", "35.1", "139.5", "-3"}, invalidPositionMessage},
    };
    // Every refused edit must leave these bytes as they are.
    const std::string before = testing::ReadBytes(path);
    for (const auto& r : refused) {
        const EditResult result = EditViewpoint(library, 2, r.fields, today, counted);
        EXPECT_EQ(result.check.refusal, std::optional<std::string>(r.refusal)) << r.fields.description;
        EXPECT_EQ(result.entry, 0);
    }
    EXPECT_EQ(testing::ReadBytes(path), before);
    // Every refusal came before the search, so the count stays at the single accepted move.
    EXPECT_EQ(searches, 1);
    // The file holds three lines, so entry 4 does not exist.
    EXPECT_EQ(EditViewpoint(library, 4, {"新", "しん", "", "35", "139", "1"}, today, counted).entry, 0);  // no such entry
}

TEST_F(LibraryEdits, DeletingRemovesOnlyTheEqualName) {
    const std::string path = PathOf("location.csv");
    // Two entries share a name, and "富士" is a prefix of it, to separate an exact match from a
    // partial one.
    ViewpointLibrary library = LibraryOf({
        "富士見台,ふじみだい,x,35.1,139.5,10,OB,OB",
        "富士,ふじ,x,35.2,139.5,10,OB,OB",
        "富士見台,ふじみだい,copy,35.1,139.5,10,OB,OB",
        "本栖湖,もとすこ,x,35.4,138.5,900,OB,OB",
    });
    library.libraryPath = path;

    struct {
        const char* name;
        int removed;
        std::vector<std::string> left;
    } const steps[] = {
        {"富士", 1, {"富士見台", "富士見台", "本栖湖"}},
        {"", 0, {"富士見台", "富士見台", "本栖湖"}},
        {"見台", 0, {"富士見台", "富士見台", "本栖湖"}},
        {"富士見台", 2, {"本栖湖"}},
    };
    // Saved first so the file exists for the "before" snapshot.
    ASSERT_TRUE(SaveViewpointLibrary(library).ok);
    for (const auto& step : steps) {
        const std::string before = testing::ReadBytes(path);
        const DeletionResult result = DeleteViewpoint(library, step.name);
        EXPECT_EQ(result.removed, step.removed) << step.name;
        std::vector<std::string> names;
        // Index 1 of SplitFields yields the name field, as the expected lists show.
        for (int entry = 1; entry <= library.libraryCount(); ++entry) names.push_back(SplitFields(library.Line(entry))[1]);
        EXPECT_EQ(names, step.left) << step.name;
        const std::string file = testing::ReadBytes(path);
        EXPECT_TRUE(result.saved.ok) << result.saved.error;
        // A delete that removes nothing must not rewrite the file.
        if (step.removed == 0) {
            EXPECT_EQ(file, before) << "nothing removed, nothing written";
        } else {
            std::string written;
            for (const std::string& text : Texts(library)) written += text + "\r\n";
            // After a removal, the decoded file is exactly the remaining lines, each followed by
            // CRLF.
            EXPECT_EQ(DecodeCp932(file), written);
        }
    }
    EXPECT_EQ(DeleteQuestion("本栖湖"), "本栖湖を削除します。よろしいですか？");
}

// Only the first entry with the name is updated; the same-named second line must stay as it is.
TEST_F(LibraryEdits, UpdatingTheCurrentEntrysDates) {
    ViewpointLibrary library = LibraryOf({
        "本栖湖,もとすこ,x,35.4,138.5,900,2029/01/01,2029/11/01,2029/12/01",
        "本栖湖,copy,x,35.4,138.5,900,OB,OB",
    });
    library.libraryPath = PathOf("location.csv");
    struct {
        std::vector<double> days;
        const char* line1;
    } const cases[] = {
        {{EncodeDate(2030, 1, 5), EncodeDate(2030, 11, 8), EncodeDate(2030, 12, 9)},
         "本栖湖,もとすこ,x,35.4,138.5,900,2030/01/05,2030/11/08"},  // the first two days only
        {{EncodeDate(2031, 2, 1)}, "本栖湖,もとすこ,x,35.4,138.5,900,2031/02/01"},  // one day: no stale second date
        {{}, "本栖湖,もとすこ,x,35.4,138.5,900,2031/02/01"},                        // no day: unchanged
    };
    for (const auto& c : cases) {
        // With three days, only two are written and the old third date is dropped; with one day,
        // the line ends after it; with none, the line stays unchanged.
        const DatesUpdate update = UpdateCurrentEntryDates(library, "本栖湖", c.days);
        EXPECT_TRUE(update.saved.ok) << update.saved.error;
        EXPECT_EQ(library.Line(1), c.line1);
        EXPECT_EQ(library.Line(2), "本栖湖,copy,x,35.4,138.5,900,OB,OB");
    }
    // An unknown name reports entry 0.
    EXPECT_EQ(UpdateCurrentEntryDates(library, "no such place", {today}).entry, 0);
    EXPECT_TRUE(std::filesystem::exists(library.libraryPath));
}

// The library holds at most 32767 entries: a file with more is refused whole and left as it
// is, a full library refuses another registration, and the lists of a full one are built.
TEST_F(LibraryEdits, TheLibraryHoldsAtMost32767Entries) {
    // Numbered names keep every line unique; each line carries a single date.
    const auto fileOf = [](int entries) {
        std::string bytes;
        for (int i = 0; i < entries; ++i) {
            bytes += "Spot " + std::to_string(i) + ",s" + std::to_string(i % 97) + ",x,35." + std::to_string(i % 1000) +
                     ",139.5,10,2030/0" + std::to_string(1 + i % 9) + "/01\r\n";
        }
        return bytes;
    };
    struct {
        int entries;
        bool loaded;
    } const cases[] = {{maxLibraryEntries, true}, {maxLibraryEntries + 1, false}, {100000, false}};
    for (const auto& c : cases) {
        const std::string path = PathOf("location.csv");
        const std::string bytes = fileOf(c.entries);
        testing::WriteBytes(path, bytes);
        LibraryLoad load = LoadViewpointLibrary(path);
        EXPECT_EQ(load.status.ok, c.loaded) << c.entries << ": " << load.status.error;
        if (!c.loaded) {
            // The error gives both the limit and the count found.
            EXPECT_NE(load.status.error.find("32767"), std::string::npos) << load.status.error;
            EXPECT_NE(load.status.error.find(std::to_string(c.entries)), std::string::npos) << load.status.error;
            // A refused load cannot be saved, and the file stays byte for byte as written.
            EXPECT_FALSE(SaveViewpointLibrary(load.library).ok);
            EXPECT_EQ(testing::ReadBytes(path), bytes);
            continue;
        }
        ViewpointLibrary& library = load.library;
        ASSERT_EQ(library.libraryCount(), maxLibraryEntries);
        // The reading and date orders can still be built at full size.
        EXPECT_EQ(BuildReadingOrder(library).size(), static_cast<std::size_t>(maxLibraryEntries));
        const DateOrders dates = BuildDateOrders(library);
        EXPECT_EQ(dates.sunsetCount(), maxLibraryEntries);
        const RegistrationResult refused =
            RegisterViewpoint(library, {"江ノ島", "えのしま", "", "35.3", "139.48", "20"}, today, twoDays);
        // A full library refuses the registration before anything is written, so the count and the
        // file are unchanged.
        EXPECT_EQ(refused.check.refusal, libraryFullMessage);
        EXPECT_EQ(library.libraryCount(), maxLibraryEntries);
        EXPECT_EQ(testing::ReadBytes(path), bytes);
    }
}

}  // namespace
}  // namespace tovenka
