// The page writer: the bytes on disk, replacing a page whole, and failures that leave the old
// file as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "web/page_file.h"

namespace tovenka {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the byte order mark and every "\r\n" pair exactly as stored, so the tests can
// compare raw bytes.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class PageFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name make the folder unique for each test and each parallel
        // run. The remove_all first clears anything left by an interrupted earlier run.
        folder_ = fs::temp_directory_path() /
                  ("tovenka_page_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // Owner rights are added back first, because ReadOnlyFolderLeavesTheOldPageIntact removes
        // write permission and remove_all could not delete entries of such a folder.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }
    // Files of the folder other than the ones named: leftovers of a failed write.
    std::size_t FileCount() const {
        // Counts every entry of the folder, files and directories alike. A count of 1 after a
        // write therefore means no temporary file was left beside the page.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }
    fs::path folder_;
};

TEST_F(PageFileTest, WritesByteOrderMarkUtf8AndCrLfAfterEveryLine) {
    const fs::path page = folder_ / "k.html";
    ASSERT_TRUE(WritePage(page.string(), {"<!DOCTYPE html>", "<title>地理院</title> ", ""}).ok());
    // The three mark bytes come first. Every line, the empty last one included, is followed by
    // "\r\n", hence the closing "\r\n\r\n". The title's trailing space and its UTF-8 bytes pass
    // through unchanged.
    EXPECT_EQ(ReadBytes(page), "\xEF\xBB\xBF<!DOCTYPE html>\r\n<title>\xE5\x9C\xB0\xE7\x90\x86\xE9\x99\xA2</title> \r\n\r\n");
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(PageFileTest, ReplacesAnExistingPageWhole) {
    const fs::path page = folder_ / "mypos_s.html";
    ASSERT_TRUE(WritePage(page.string(), {"a much longer first version of the page"}).ok());
    ASSERT_TRUE(WritePage(page.string(), {"b"}).ok());
    // The literal is split because "\xBFb" would read as one hex escape. Getting only "b\r\n"
    // after a longer first write shows the file was replaced, not overwritten in place with the
    // old tail left behind.
    EXPECT_EQ(ReadBytes(page), "\xEF\xBB\xBF" "b\r\n");
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(PageFileTest, MissingFolderIsReportedNotThrown) {
    // The parent folder does not exist, so the failure comes back as a status with a non-empty
    // detail rather than an exception.
    const PageWriteResult result = WritePage((folder_ / "no such folder" / "k.html").string(), {"x"});
    EXPECT_EQ(result.status, PageWriteStatus::CannotCreate);
    EXPECT_FALSE(result.detail.empty());
}

TEST_F(PageFileTest, FailedReplaceLeavesTheOldContentAndNoTemporaryFile) {
    // A directory in the page's place cannot be replaced by a file, for root as for anyone.
    const fs::path page = folder_ / "listmap.html";
    fs::create_directories(page);
    std::ofstream(page / "keep.txt") << "old";
    const PageWriteResult result = WritePage(page.string(), {"new"});
    EXPECT_EQ(result.status, PageWriteStatus::CannotReplace);
    EXPECT_EQ(ReadBytes(page / "keep.txt"), "old");
    // The single remaining entry is the directory itself. Any temporary file made for the write
    // was removed after the replace failed.
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(PageFileTest, ReadOnlyFolderLeavesTheOldPageIntact) {
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
    const fs::path page = folder_ / "k.html";
    ASSERT_TRUE(WritePage(page.string(), {"old"}).ok());
    // With read and execute only, no new entry can be made in the folder, so the write fails at
    // creation while the old page stays readable.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(WritePage(page.string(), {"new"}).status, PageWriteStatus::CannotCreate);
    EXPECT_EQ(ReadBytes(page), "\xEF\xBB\xBF" "old\r\n");
}

TEST_F(PageFileTest, DeleteIfExists) {
    const fs::path page = folder_ / "k.html";
    ASSERT_TRUE(WritePage(page.string(), {"x"}).ok());
    EXPECT_TRUE(DeletePageIfExists(page.string()));
    EXPECT_FALSE(fs::exists(page));
    // True both when a file was removed and when there was none.
    EXPECT_TRUE(DeletePageIfExists(page.string()));  // nothing there: nothing to do
}

}  // namespace
}  // namespace tovenka
