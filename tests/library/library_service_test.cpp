// The library service against other writers: windows holding old copies, tovenka-cli, programs
// that append without the lock or put another file in the library's place.
#include "library/library_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "base/date_value.h"
#include "library/cp932_text.h"
#include "library/split_fields.h"
#include "library_test_support.h"

namespace tovenka {
namespace {

using testing::Texts;

const double today = EncodeDate(2026, 12, 13);
const double later = EncodeDate(2031, 1, 1);

// Two days from the day asked for, so a refresh from `later` writes 2031 dates.
std::vector<AlignmentDay> TwoDays(const GeoPoint&, double day) { return {{day + 10, 0.25}, {day + 100, 0.75}}; }

std::string Crlf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += EncodeCp932(line, false).bytes + "\r\n";
    return bytes;
}

const std::vector<std::string> start = {
    "鵠沼海岸,クゲヌマカイガン,藤沢市,35.315790,139.465682,4,2027/04/03,2027/09/09",
    "田貫湖キャンプ場,タヌキコキャンプジョウ,富士宮市,35.345873,138.558366,669,2027/04/21,2027/08/22,冬は凍結",
    "本栖湖,もとすこ,身延町,35.4623,138.5866,900,2027/01/10,2027/11/30",
};

class LibraryService_ : public testing::ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        path_ = PathOf("location.csv");
        testing::WriteBytes(path_, Crlf(start));
    }
    std::vector<std::string> FileTexts() const { return Texts(ReadViewpointLibrary(path_).library); }
    std::string path_;
};

// A window's start-up copy from before an appended line and a refresh to 2031: its edit of one
// description keeps both (it used to write its copy over them).
TEST_F(LibraryService_, AnEditOnAnOldCopyKeepsWhatOthersWrote) {
    LibraryService window(path_);
    ASSERT_TRUE(window.Open().status.ok);
    {  // another program appends, holding the lock; tovenka-cli refreshes to 2031
        const LibraryLock lock(path_);
        std::ofstream(path_, std::ios::binary | std::ios::app) << EncodeCp932("追記,ついき,x,35.1,139.1,10,2099/01/01").bytes << "\r\n";
    }
    LibraryService cli(path_);
    ASSERT_TRUE(cli.Open().status.ok);
    ASSERT_TRUE(cli.Refresh(EncodeDate(2031, 1, 1), TwoDays).saved.ok);
    const std::vector<std::string> refreshed = FileTexts();
    ASSERT_EQ(refreshed.size(), 4u);
    EXPECT_EQ(refreshed[1], "田貫湖キャンプ場,タヌキコキャンプジョウ,富士宮市,35.345873,138.558366,669,2031/01/11,2031/04/11,冬は凍結");

    const EditResult edited = window.Edit(2, {"田貫湖キャンプ場", "タヌキコキャンプジョウ", "猪之頭", "35.345873", "138.558366", "669"},
                                          today, TwoDays);
    ASSERT_TRUE(edited.check.ok()) << *edited.check.refusal;
    ASSERT_TRUE(edited.saved.ok) << edited.saved.error;
    EXPECT_FALSE(edited.searched);
    std::vector<std::string> expected = refreshed;
    expected[1] = "田貫湖キャンプ場,タヌキコキャンプジョウ,猪之頭,35.345873,138.558366,669,2031/01/11,2031/04/11,冬は凍結";
    EXPECT_EQ(FileTexts(), expected);
    EXPECT_EQ(Texts(window.library()), expected);  // the window holds what it wrote
    EXPECT_FALSE(window.ChangedOnDisk());
}

// Two windows, each with the copy it read at start: every change of either stays, whatever
// order they come in; a change to an entry the other removed is refused and says so.
TEST_F(LibraryService_, TwoWindowsWithOldCopies) {
    LibraryService a(path_), b(path_);
    ASSERT_TRUE(a.Open().status.ok);
    ASSERT_TRUE(b.Open().status.ok);

    ASSERT_TRUE(a.Edit(2, {"田貫湖", "たぬきこ", "猪之頭", "35.345873", "138.558366", "669"}, today, TwoDays).saved.ok);
    EXPECT_TRUE(b.ChangedOnDisk());
    // B stores the days of its search for its (old) name of that entry: A renamed it, so nothing
    // matches and A's edit stays; B's days for 本栖湖 go in.
    EXPECT_EQ(b.StoreDates("田貫湖キャンプ場", {EncodeDate(2027, 2, 1)}).entry, 0);
    EXPECT_EQ(b.StoreDates("本栖湖", {EncodeDate(2027, 2, 1), EncodeDate(2027, 11, 2)}).entry, 3);
    // A registers, B deletes: both hold.
    const RegistrationResult added = a.Register({"精進湖", "しょうじこ", "", "35.4807", "138.6119", "900"}, today, TwoDays);
    ASSERT_TRUE(added.check.ok()) << *added.check.refusal;
    EXPECT_EQ(b.Delete("鵠沼海岸").removed, 1);
    const std::vector<std::string> expected = {
        "田貫湖,たぬきこ,猪之頭,35.345873,138.558366,669,2027/04/21,2027/08/22,冬は凍結",
        "本栖湖,もとすこ,身延町,35.4623,138.5866,900,2027/02/01,2027/11/02",
        "精進湖,しょうじこ,-,35.4807,138.6119,900,2026/12/23,2027/03/23",
    };
    EXPECT_EQ(FileTexts(), expected);
    EXPECT_EQ(Texts(b.library()), expected);

    // A's copy still holds 鵠沼海岸 as entry 1 (it has not looked since): its edit is refused.
    ASSERT_EQ(SplitFields(a.library().Line(1))[1], "鵠沼海岸");
    const EditResult gone = a.Edit(1, {"鵠沼", "くげぬま", "", "35.315790", "139.465682", "4"}, today, TwoDays);
    EXPECT_EQ(gone.check.refusal, ChangedMeanwhileMessage("鵠沼海岸"));
    EXPECT_EQ(FileTexts(), expected);
    EXPECT_EQ(Texts(a.library()), expected);  // read again, so the user sees what is there
    // A name registered meanwhile by the other window is a duplicate.
    LibraryService c(path_);
    ASSERT_TRUE(c.Open().status.ok);
    ASSERT_TRUE(b.Register({"西湖", "さいこ", "", "35.4988", "138.6833", "900"}, today, TwoDays).check.ok());
    EXPECT_EQ(c.Register({"西湖", "さいこ", "", "35.5", "138.7", "900"}, today, TwoDays).check.refusal, duplicateNameMessage);
    EXPECT_EQ(FileTexts().size(), 4u);
}

// A file put in the library's place while a refresh searches is never overwritten by that
// refresh: its lines stay, each one the refresh had new dates for is updated.
TEST_F(LibraryService_, AFileReplacedDuringARefreshIsKept) {
    const std::vector<std::string> other = {
        "他の地点,ほかのちてん,x,35.2,139.2,20,2099/01/01",
        start[0],  // the same line as in the old file: it gets its new dates
    };
    testing::WriteBytes(PathOf("other.csv"), Crlf(other));
    LibraryService service(path_);
    ASSERT_TRUE(service.Open().status.ok);
    bool moved = false;
    const EntryAlignmentSearch replacing = [&](const GeoPoint& at, double day) {
        if (!moved) moved = std::rename(PathOf("other.csv").c_str(), path_.c_str()) == 0;  // mv other.csv location.csv
        return TwoDays(at, day);
    };
    const RefreshAndSave result = service.Refresh(later, replacing, {}, 1);
    ASSERT_TRUE(moved);
    ASSERT_TRUE(result.saved.ok) << result.saved.error;
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{other[0], "鵠沼海岸,クゲヌマカイガン,藤沢市,35.315790,139.465682,4,2031/01/11,2031/04/11"}));
}

// Lines appended without the lock while a save is under way are kept: during the search, and
// at any moment of a run of saves.
TEST_F(LibraryService_, LinesAppendedWithoutTheLockAreKept) {
    LibraryService service(path_);
    ASSERT_TRUE(service.Open().status.ok);
    const std::string appended = "追記中,ついきちゅう,x,35.3,139.4,10,2099/01/01";
    bool once = false;
    const EntryAlignmentSearch appending = [&](const GeoPoint& at, double day) {
        if (!once) std::ofstream(path_, std::ios::binary | std::ios::app) << EncodeCp932(appended).bytes << "\r\n";
        once = true;
        return TwoDays(at, day);
    };
    ASSERT_TRUE(service.Refresh(later, appending, {}, 1).saved.ok);
    EXPECT_EQ(FileTexts().back(), appended);
    EXPECT_EQ(FileTexts().size(), 4u);

    // A program appending a line every few milliseconds, never looking at the lock, while this
    // process stores dates 30 times.
    std::atomic<bool> done{false};
    std::vector<std::string> lines;
    std::thread appender([&] {
        for (int n = 0; !done || n < 5; ++n) {
            const std::string line = "並行" + std::to_string(n) + ",へいこう,x,35.3,139.4,10,2099/01/01";
            std::ofstream(path_, std::ios::binary | std::ios::app) << EncodeCp932(line).bytes << "\r\n";
            lines.push_back(line);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    for (int i = 0; i < 30; ++i) {
        const LibraryFileResult saved = service.StoreDates("本栖湖", {today + i}).saved;
        EXPECT_TRUE(saved.ok) << saved.error;
    }
    done = true;
    appender.join();
    const std::vector<std::string> texts = FileTexts();
    for (const std::string& line : lines) {
        EXPECT_EQ(std::count(texts.begin(), texts.end(), line), 1) << line;
    }
    EXPECT_EQ(texts.size(), 4 + lines.size());
}

// What would not be read again is never written: a file of LF lines just under the size limit
// grows past it with CR LF line ends, so the refresh refuses and the file stays.
TEST_F(LibraryService_, NeverWritesWhatWillNotBeRead) {
    const std::string tail(2000, 'x');
    std::string bytes;
    for (int i = 0; bytes.size() + 2100 < maxLibraryFileBytes; ++i) {
        bytes += "Spot" + std::to_string(i) + ",s,x,35.1,139.1,10,2099/01/01,2099/02/01," + tail + "\n";
    }
    ASSERT_LE(bytes.size(), maxLibraryFileBytes);
    testing::WriteBytes(path_, bytes);
    LibraryService service(path_);
    ASSERT_TRUE(service.Open().status.ok);
    const RefreshAndSave result = service.Refresh(today, TwoDays);
    EXPECT_FALSE(result.saved.ok);
    EXPECT_NE(result.saved.error.find("読み込めなくなる"), std::string::npos) << result.saved.error;
    EXPECT_EQ(testing::ReadBytes(path_), bytes);
}

// The copy into the data folder: a regular file is copied; a FIFO is refused at once, a file
// over the size limit before anything is read, and an existing copy is never replaced.
TEST_F(LibraryService_, TheCopyIntoTheDataFolder) {
    const std::string copy = PathOf("copy.csv");
    ASSERT_TRUE(CopyLibraryFile(path_, copy).ok);
    EXPECT_EQ(testing::ReadBytes(copy), Crlf(start));
    testing::WriteBytes(PathOf("newer.csv"), "newer");
    EXPECT_FALSE(CopyLibraryFile(PathOf("newer.csv"), copy).ok);
    EXPECT_EQ(testing::ReadBytes(copy), Crlf(start));

    ASSERT_EQ(::mkfifo(PathOf("fifo.csv").c_str(), 0600), 0);
    const LibraryFileResult fifo = CopyLibraryFile(PathOf("fifo.csv"), PathOf("from-fifo.csv"));
    EXPECT_FALSE(fifo.ok);
    EXPECT_NE(fifo.error.find("通常のファイルではない"), std::string::npos) << fifo.error;
    EXPECT_FALSE(std::filesystem::exists(PathOf("from-fifo.csv")));

    std::filesystem::resize_file(PathOf("newer.csv"), maxLibraryFileBytes + 1);  // sparse: nothing to read
    const LibraryFileResult large = CopyLibraryFile(PathOf("newer.csv"), PathOf("large.csv"));
    EXPECT_FALSE(large.ok);
    EXPECT_NE(large.error.find("大きすぎる"), std::string::npos) << large.error;
    EXPECT_FALSE(std::filesystem::exists(PathOf("large.csv")));
    for (const auto& item : std::filesystem::directory_iterator(folder_)) {
        EXPECT_EQ(item.path().filename().string().find(".tmp-"), std::string::npos) << item.path();
    }
}

}  // namespace
}  // namespace tovenka
