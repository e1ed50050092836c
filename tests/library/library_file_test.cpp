#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <thread>

#include "library/cp932_text.h"
#include "library/library_entry.h"
#include "library/viewpoint_library.h"
#include "library_test_support.h"

namespace tovenka {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

std::string Cp932(const std::string& text) {
    const Cp932Encoding encoded = EncodeCp932(text);
    EXPECT_TRUE(encoded.ok()) << text;
    return encoded.bytes;
}

std::string BuiltInFile() {
    std::string bytes;
    for (const std::string_view row : builtInRows) bytes += Cp932(std::string(row)) + "\r\n";
    return bytes;
}

std::vector<std::string> Texts(const ViewpointLibrary& library) {
    std::vector<std::string> texts;
    for (const LibraryLine& line : library.libraryLines) texts.push_back(line.text);
    return texts;
}

TEST(Cp932Text, DecodesEncodesAndMeasures) {
    EXPECT_EQ(DecodeCp932("\x8d\x94\x8f\xc0"), "鵠沼");
    EXPECT_EQ(Cp932("鵠沼"), "\x8d\x94\x8f\xc0");
    // Undecodable bytes come back unchanged through their stand-ins.
    const std::string broken = "a\x80\xfd\x81,";
    EXPECT_EQ(EncodeCp932(DecodeCp932(broken)).bytes, broken);
    // Text typed by the user may not use the stand-ins.
    EXPECT_FALSE(EncodeCp932(DecodeCp932(broken), false).ok());
    const Cp932Encoding emoji = EncodeCp932("富士🗻");
    ASSERT_FALSE(emoji.ok());
    EXPECT_EQ(*emoji.unencodable, U'🗻');

    struct {
        const char* text;
        std::size_t bytes;
    } const widths[] = {{"Fuji", 4}, {"富士", 4}, {"ﾌｼﾞ", 3}, {"ふじ山 1", 8}, {"🗻", 2}, {"", 0}};
    for (const auto& w : widths) EXPECT_EQ(Cp932Length(w.text), w.bytes) << w.text;
}

TEST(ParseLibraryBytes, TakesLinesLongerThanTenCharacters) {
    struct {
        std::string bytes;
        std::vector<std::string> texts;
    } const cases[] = {
        {"0123456789\r\n0123456789A\r\n", {"0123456789A"}},                   // 10 skipped, 11 kept
        {Cp932("一二三四五六七八九十") + "\r\n" + Cp932("一二三四五六七八九十壱"), {"一二三四五六七八九十壱"}},  // counted after decoding
        {"abcdefghijkl\nmnopqrstuvwx", {"abcdefghijkl", "mnopqrstuvwx"}},   // LF alone ends a line; the last needs none
        {"abc\rdefghijkl\r\r\n", {"abcdefghijkl"}},                          // CR is never part of a line
        {"   \r\n\r\n\t\t\r\n", {}},                                          // only blank lines: no entry
        {"  padded line  \r\n", {"  padded line  "}},                         // held exactly as read
    };
    for (const auto& c : cases) {
        std::vector<std::string> texts;
        for (const LibraryLine& line : ParseLibraryBytes(c.bytes)) texts.push_back(line.text);
        EXPECT_EQ(texts, c.texts) << c.bytes;
    }
}

class LibraryFile : public ScratchFolder {};

TEST_F(LibraryFile, AWindowsFileComesBackByteForByte) {
    const std::string fixture = ReadBytes(TOVENKA_TEST_DATA "/location_cp932.csv");
    const std::string path = PathOf("location.csv");
    WriteBytes(path, fixture);

    LibraryLoad load = LoadViewpointLibrary(path);
    ASSERT_TRUE(load.status.ok) << load.status.error;
    EXPECT_FALSE(load.builtInRowsWritten);
    ASSERT_EQ(load.library.libraryCount(), 5);
    EXPECT_EQ(load.library.Line(1), builtInRows[0]);
    EXPECT_EQ(load.library.Line(2), "纊見台,コウミダイ,静岡県≒,35.1,139.1,10,OB,OB");
    EXPECT_EQ(load.library.Line(5), "ﾊﾝｶｸｶﾅ,ﾊﾝｶｸ,半角カナの行,35.4,139.4,1,2099/02/02,2099/10/10");

    const LibraryFileResult saved = SaveViewpointLibrary(load.library);
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(ReadBytes(path), fixture);
}

TEST_F(LibraryFile, RebuiltLinesKeepTheBytesOfTheirFields) {
    const std::vector<LibraryLine> lines = ParseLibraryBytes(ReadBytes(TOVENKA_TEST_DATA "/location_cp932.csv"));
    ASSERT_EQ(lines.size(), 5u);
    // Fields 1..6 of the line with the second codes of 纊 and ≒, then new dates.
    const LibraryLine nec = WithDates(lines[1], ",2030/01/02");
    EXPECT_EQ(nec.text, "纊見台,コウミダイ,静岡県≒,35.1,139.1,10,2030/01/02");
    EXPECT_EQ(nec.fileBytes.substr(0, 2), "\xed\x40");
    EXPECT_NE(nec.fileBytes.find("\x87\x90"), std::string::npos);
    // Undecodable bytes survive a rebuild too.
    const LibraryLine broken = WithDates(lines[2], ",OB,OB");
    EXPECT_EQ(broken.fileBytes, "Broken\x80name\xfd,x\x81,desc,35.2,138.2,5,OB,OB");
}

// One record for a line: fields 1 to 6, the run of dates (field 7 always, then dates, "OB" and
// blanks), and the rest as it stands; written back, a line gives itself with its fields trimmed.
TEST(LibraryEntry, ParsesAndWritesAndKeepsWhatItDoesNotKnow) {
    struct {
        const char* line;
        std::vector<std::string> dates;
        const char* rest;
        const char* written;
    } const cases[] = {
        {"名,よみ,説明,35.1,139.1,10,2030/01/01,2030/02/02", {"2030/01/01", "2030/02/02"}, "", nullptr},
        {"名,よみ,説明,35.1,139.1,10,2030/01/01,2030/02/02, 冬は凍結 ,x", {"2030/01/01", "2030/02/02"}, ", 冬は凍結 ,x", nullptr},
        {"名,よみ,説明,35.1,139.1,10,", {""}, "", nullptr},
        {"名,よみ,説明,35.1,139.1,10,OB,OB,memo", {"OB", "OB"}, ",memo", nullptr},
        {"名,よみ,説明,35.1,139.1,10,someday,memo", {"someday"}, ",memo", nullptr},  // field 7 is a date's place
        {"名,よみ,説明,35.1,139.1,10,2030/01/01,,2030/03/03,memo", {"2030/01/01", "", "2030/03/03"}, ",memo", nullptr},
        {"名,よみ,説明,35.1,139.1", {}, "", "名,よみ,説明,35.1,139.1,"},
        {" 名 ,よみ, ,35.1,139.1,10, 2030/01/01 ", {"2030/01/01"}, "", "名,よみ,0,35.1,139.1,10,2030/01/01"},
    };
    for (const auto& c : cases) {
        const LibraryEntry entry = ParseLibraryEntry(c.line);
        EXPECT_EQ(entry.dates, c.dates) << c.line;
        EXPECT_EQ(entry.rest, c.rest) << c.line;
        EXPECT_EQ(EntryText(entry), c.written ? c.written : c.line) << c.line;
        EXPECT_TRUE(entry.whole);
    }
    // New dates and new fields keep the rest; fields keep the old dates.
    const LibraryLine line = LibraryLine::Built("名,よみ,説明,35.1,139.1,10,2030/01/01,2030/02/02,memo");
    EXPECT_EQ(WithDates(line, ",OB,OB").text, "名,よみ,説明,35.1,139.1,10,OB,OB,memo");
    EXPECT_EQ(WithFields(line, "新名,しんめい,-,35.2,139.2,20").text, "新名,しんめい,-,35.2,139.2,20,2030/01/01,2030/02/02,memo");
}

TEST_F(LibraryFile, NoEntryWritesTheBuiltInRows) {
    struct {
        const char* what;
        std::optional<std::string> content;
    } const cases[] = {{"missing", std::nullopt}, {"empty", ""}, {"blank lines", "  \r\n\r\n0123456789\r\n"}};
    for (const auto& c : cases) {
        const std::string path = PathOf(std::string(c.what) + ".csv");
        if (c.content) WriteBytes(path, *c.content);
        const LibraryLoad load = LoadViewpointLibrary(path);
        EXPECT_TRUE(load.status.ok) << c.what << ": " << load.status.error;
        EXPECT_TRUE(load.builtInRowsWritten) << c.what;
        EXPECT_EQ(Texts(load.library), std::vector<std::string>(builtInRows.begin(), builtInRows.end())) << c.what;
        EXPECT_EQ(ReadBytes(path), BuiltInFile()) << c.what;
    }
}

TEST_F(LibraryFile, AFailedSaveLeavesTheOldFileWhole) {
    const std::string path = PathOf("location.csv");
    const std::string old = BuiltInFile();
    WriteBytes(path, old);
    ViewpointLibrary library = LoadViewpointLibrary(path).library;
    for (int i = 0; i < 200; ++i) library.libraryLines.push_back(LibraryLine::Built("追加の地点" + std::to_string(i) + ",x,y,35,139,0,"));

    // The disk fills up halfway through the new content: writes past 1 KiB fail.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const LibraryFileResult result = SaveViewpointLibrary(library);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("元のファイルはそのままです"), std::string::npos) << result.error;
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1) << "the temporary file is gone";
}

TEST_F(LibraryFile, AnUnwritableFolderFailsTheSave) {
    const std::string path = PathOf("location.csv");
    WriteBytes(path, BuiltInFile());
    ViewpointLibrary library = LoadViewpointLibrary(path).library;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (access(folder_.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that write into any folder";
    EXPECT_FALSE(SaveViewpointLibrary(library).ok);
    EXPECT_EQ(ReadBytes(path), BuiltInFile());
}

TEST_F(LibraryFile, AFileThatCannotBeReadIsNeverOverwritten) {
    const std::string path = PathOf("location.csv");
    std::filesystem::create_directory(path);  // reading a folder fails
    LibraryLoad load = LoadViewpointLibrary(path);
    EXPECT_FALSE(load.status.ok);
    EXPECT_TRUE(load.library.readIncomplete);
    EXPECT_FALSE(load.builtInRowsWritten);
    EXPECT_FALSE(SaveViewpointLibrary(load.library).ok);
    EXPECT_TRUE(std::filesystem::is_directory(path));

    ViewpointLibrary elsewhere;
    elsewhere.libraryPath = PathOf("no such folder/location.csv");
    elsewhere.libraryLines.push_back(LibraryLine::Built(std::string(builtInRows[0])));
    EXPECT_FALSE(SaveViewpointLibrary(elsewhere).ok);
}

TEST_F(LibraryFile, ACharacterCodePage932CannotHoldIsReportedNotReplaced) {
    ViewpointLibrary library;
    library.libraryPath = PathOf("location.csv");
    library.libraryLines.push_back(LibraryLine::Built(std::string(builtInRows[0])));
    library.libraryLines.push_back(LibraryLine::Built("𠮷野家前,よしのや,-,35,139,0,"));
    const LibraryFileResult result = SaveViewpointLibrary(library);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("U+20BB7"), std::string::npos) << result.error;
    EXPECT_FALSE(std::filesystem::exists(library.libraryPath));
}

TEST_F(LibraryFile, ALinkedLibraryStaysALink) {
    const std::string real = PathOf("real.csv");
    const std::string link = PathOf("location.csv");
    WriteBytes(real, "");
    std::filesystem::create_symlink(real, link);
    const LibraryLoad load = LoadViewpointLibrary(link);
    ASSERT_TRUE(load.status.ok) << load.status.error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), BuiltInFile());
}

// What the library path names when it is not a plain file: read and save refuse it, say so, and
// leave it as it was.
TEST_F(LibraryFile, WhatIsNotARegularFileIsRefusedAndLeftAlone) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::function<bool(const std::string& path)> make;  // false: cannot be made here
        std::filesystem::file_type kind;                     // what the path's end must still be
    };
    const auto node = [this](const char* name, mode_t type, dev_t device) {
        return [this, name, type, device](const std::string& path) {
            if (::mknod(PathOf(name).c_str(), type | 0666, device) != 0) return false;
            std::filesystem::create_symlink(PathOf(name), path);
            return true;
        };
    };
    const Case cases[] = {
        {"folder", [](const std::string& p) { return std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
        {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, std::filesystem::file_type::fifo},
        {"link to a FIFO", node("fifo", S_IFIFO, 0), std::filesystem::file_type::fifo},
        {"link to a device", node("null", S_IFCHR, makedev(1, 3)), std::filesystem::file_type::character},
        {"link to a link to a device", [&, this](const std::string& p) {
             if (!node("null2", S_IFCHR, makedev(1, 3))(PathOf("inner"))) return false;
             std::filesystem::create_symlink("inner", p);  // relative to the link's folder
             return true;
         }, std::filesystem::file_type::character},
        {"links in a loop", [this](const std::string& p) {
             std::filesystem::create_symlink(PathOf("b"), p);
             std::filesystem::create_symlink(p, PathOf("b"));
             return true;
         }, std::filesystem::file_type::symlink},
        // Far above any library: refused by its size before anything is read.
        {"65 MB file", [](const std::string& p) {
             const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0644);
             const bool made = fd >= 0 && ::ftruncate(fd, 65 << 20) == 0;
             if (fd >= 0) ::close(fd);
             return made;
         }, std::filesystem::file_type::regular},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::string path = PathOf("location.csv");
        if (!c.make(path)) {
            EXPECT_FALSE(root) << c.what << " could not be made";
            continue;
        }
        const auto kind = [&] {
            std::error_code ec;
            return c.kind == std::filesystem::file_type::symlink ? std::filesystem::symlink_status(path, ec).type()
                                                                  : std::filesystem::status(path, ec).type();
        };
        LibraryLoad load = LoadViewpointLibrary(path);
        EXPECT_FALSE(load.status.ok) << c.what;
        EXPECT_NE(load.status.error.find(path), std::string::npos) << c.what << ": " << load.status.error;
        EXPECT_TRUE(load.library.readIncomplete) << c.what;
        EXPECT_FALSE(load.builtInRowsWritten) << c.what;
        EXPECT_EQ(kind(), c.kind) << c.what;

        EXPECT_FALSE(SaveViewpointLibrary(load.library).ok) << c.what;
        if (c.kind == std::filesystem::file_type::regular) {
            EXPECT_EQ(std::filesystem::file_size(path), 65u << 20) << c.what;
            continue;
        }
        // A library that never read the path is refused there too.
        ViewpointLibrary built = testing::LibraryOf({std::string(builtInRows[0])});
        built.libraryPath = path;
        const LibraryFileResult saved = SaveViewpointLibrary(built);
        EXPECT_FALSE(saved.ok) << c.what;
        EXPECT_NE(saved.error.find("元のファイルはそのままです"), std::string::npos) << c.what << ": " << saved.error;
        EXPECT_EQ(kind(), c.kind) << c.what;
    }
}

// Links are written through to their end, which is created when missing; the links stay.
TEST_F(LibraryFile, LinksAreWrittenThroughAndStay) {
    struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name, target as written in the link
        const char* end;                                         // the file that holds the library
        bool endExists;
    } const cases[] = {
        {"dangling link", {{"location.csv", "real.csv"}}, "real.csv", false},
        {"dangling link into a subfolder", {{"location.csv", "sub/real.csv"}}, "sub/real.csv", false},
        {"chain of links", {{"location.csv", "middle.csv"}, {"middle.csv", "real.csv"}}, "real.csv", true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "sub");
        for (const auto& [name, target] : c.links) std::filesystem::create_symlink(target, folder_ / name);
        if (c.endExists) WriteBytes(PathOf(c.end), "");
        const LibraryLoad load = LoadViewpointLibrary(PathOf("location.csv"));
        ASSERT_TRUE(load.status.ok) << c.what << ": " << load.status.error;
        EXPECT_TRUE(load.builtInRowsWritten) << c.what;
        for (const auto& link : c.links) EXPECT_TRUE(std::filesystem::is_symlink(folder_ / link.first)) << c.what;
        EXPECT_EQ(ReadBytes(PathOf(c.end)), BuiltInFile()) << c.what;
    }
}

// A save keeps what the file was: its mode and owner, a read-only file as it is, lines another
// program appended, and the folder free of temporary files that killed saves left.
TEST_F(LibraryFile, SavesKeepWhatTheFileWas) {
    const std::string path = PathOf("location.csv");
    const std::string old = BuiltInFile();
    const auto fresh = [&](mode_t mode) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        WriteBytes(path, old);
        ::chmod(path.c_str(), mode);
        return LoadViewpointLibrary(path).library;
    };
    const auto status = [&] {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st;
    };

    // Mode and owner stay.
    {
        ViewpointLibrary library = fresh(0640);
        const bool root = ::geteuid() == 0;
        if (root) { ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0); }
        library.libraryLines.pop_back();
        const LibraryFileResult saved = SaveViewpointLibrary(library);
        ASSERT_TRUE(saved.ok) << saved.error;
        EXPECT_EQ(status().st_mode & 07777, 0640u);
        if (root) { EXPECT_EQ(status().st_uid, 4321u); }
        if (root) { EXPECT_EQ(status().st_gid, 8765u); }
    }
    // A file made read-only stays as it is, and the message says why.
    for (const mode_t mode : {0444, 0400, 0}) {
        ViewpointLibrary library = fresh(mode);
        library.libraryLines.pop_back();
        const LibraryFileResult saved = SaveViewpointLibrary(library);
        EXPECT_FALSE(saved.ok) << std::oct << mode;
        EXPECT_NE(saved.error.find("読み取り専用"), std::string::npos) << saved.error;
        EXPECT_NE(saved.error.find("元のファイルはそのままです"), std::string::npos) << saved.error;
        EXPECT_EQ(status().st_mode & 07777, mode);
        ::chmod(path.c_str(), 0600);
        EXPECT_EQ(ReadBytes(path), old);
    }
    // Lines appended by another program between reading and saving join the library.
    struct {
        const char* what;
        std::string appended;
        std::vector<std::string> joined;
    } const appends[] = {
        {"one line", "追記,ついき,x,35.1,139.1,10,\r\n", {"追記,ついき,x,35.1,139.1,10,"}},
        {"LF only, no end", "A line of mine,x,x,35,139,1\nAnd another one,y", {"A line of mine,x,x,35,139,1", "And another one,y"}},
        {"short lines", "\r\nshort\r\n", {}},
    };
    for (const auto& a : appends) {
        ViewpointLibrary library = fresh(0644);
        library.libraryLines.erase(library.libraryLines.begin());  // the program's own change
        WriteBytes(path, old + EncodeCp932(a.appended).bytes);
        const LibraryFileResult saved = SaveViewpointLibrary(library);
        ASSERT_TRUE(saved.ok) << a.what << ": " << saved.error;
        std::vector<std::string> expected(builtInRows.begin() + 1, builtInRows.end());
        expected.insert(expected.end(), a.joined.begin(), a.joined.end());
        EXPECT_EQ(Texts(library), expected) << a.what;
        EXPECT_EQ(Texts(LoadViewpointLibrary(path).library), expected) << a.what;
    }
    // Temporary files of saves killed before their rename go; a running process's stays.
    {
        ViewpointLibrary library = fresh(0644);
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ASSERT_GT(child, 0);
        ::waitpid(child, nullptr, 0);
        const std::string dead = path + ".tmp-" + std::to_string(child) + "-123456";
        const std::string running = path + ".tmp-" + std::to_string(::getppid()) + "-7";
        const std::string other = path + ".tmp-notes";
        for (const std::string& t : {dead, running, other}) WriteBytes(t, "half a file");
        ASSERT_TRUE(SaveViewpointLibrary(library).ok);
        EXPECT_FALSE(std::filesystem::exists(dead));
        EXPECT_TRUE(std::filesystem::exists(running));
        EXPECT_TRUE(std::filesystem::exists(other));
    }
    // No file and none can be made: the message does not speak of an old file.
    {
        ViewpointLibrary library = testing::LibraryOf({std::string(builtInRows[0])});
        library.libraryPath = PathOf("no such folder/location.csv");
        const LibraryFileResult saved = SaveViewpointLibrary(library);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.error.find("元のファイル"), std::string::npos) << saved.error;
        EXPECT_NE(saved.error.find("作成できません"), std::string::npos) << saved.error;
    }
}

// The lock is taken by one holder at a time: a second lock finds it busy, in another process,
// another thread or the same thread; only the library's own changes join the holding of the
// thread they run in (a change inside a caller's locked section).
TEST_F(LibraryFile, TheLockHasOneHolder) {
    const std::string path = PathOf("location.csv");
    std::filesystem::create_symlink("sub/real.csv", path);
    std::filesystem::create_directories(folder_ / "sub");
    const auto busyElsewhere = [&] {
        bool threadBusy = false, threadJoinBusy = false;
        std::thread([&] {
            threadBusy = LibraryLock(path, false).busy();
            threadJoinBusy = LibraryLock(path, false, true).busy();  // another thread's holding is not joined
        }).join();
        const pid_t child = ::fork();
        if (child == 0) ::_exit(LibraryLock(path, false, true).busy() ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        return threadBusy && threadJoinBusy && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    {
        const LibraryLock first(PathOf("sub/real.csv"));
        ASSERT_TRUE(first.held());
        EXPECT_TRUE(busyElsewhere());
        const LibraryLock second(path, false);  // through the link: the same folder
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.busy());
        {
            const LibraryLock joined(path, false, true);
            EXPECT_TRUE(joined.held());
        }
        EXPECT_TRUE(busyElsewhere());  // still held by the first
    }
    EXPECT_FALSE(busyElsewhere());
    const LibraryLock third(path, false);
    EXPECT_TRUE(third.held());
}

}  // namespace
}  // namespace tovenka
