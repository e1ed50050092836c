#include <sys/resource.h>

#include <csignal>

#include "library/cp932_text.h"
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

    const LibraryLoad load = LoadViewpointLibrary(path);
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
    const LibraryLine nec = RebuildLine(lines[1], 6, ",2030/01/02");
    EXPECT_EQ(nec.text, "纊見台,コウミダイ,静岡県≒,35.1,139.1,10,2030/01/02");
    EXPECT_EQ(nec.fileBytes.substr(0, 2), "\xed\x40");
    EXPECT_NE(nec.fileBytes.find("\x87\x90"), std::string::npos);
    // Undecodable bytes survive a rebuild too.
    const LibraryLine broken = RebuildLine(lines[2], 6, ",OB,OB");
    EXPECT_EQ(broken.fileBytes, "Broken\x80name\xfd,x\x81,desc,35.2,138.2,5,OB,OB");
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
    const ViewpointLibrary library = LoadViewpointLibrary(path).library;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (access(folder_.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that write into any folder";
    EXPECT_FALSE(SaveViewpointLibrary(library).ok);
    EXPECT_EQ(ReadBytes(path), BuiltInFile());
}

TEST_F(LibraryFile, AFileThatCannotBeReadIsNeverOverwritten) {
    const std::string path = PathOf("location.csv");
    std::filesystem::create_directory(path);  // reading a folder fails
    const LibraryLoad load = LoadViewpointLibrary(path);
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

}  // namespace
}  // namespace tovenka
