#pragma once
// The viewpoint library: the lines of location.csv held in file order, and the file itself.
//
// The file is code page 932 text, one entry per line. Lines end at LF (CR is dropped);
// every line written ends with CR LF. A line of 10 characters or fewer is not an entry.
// Lines read from the file keep their bytes, so a line the program does not change is
// written back exactly as it was read.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tovenka {

inline constexpr const char* libraryFileName = "location.csv";

// A line of at most this many characters (after decoding) is skipped on loading.
inline constexpr std::size_t shortLineLength = 10;

// Written, in this order, when the library holds no entry.
inline constexpr std::array<std::string_view, 6> builtInRows = {
    "鵠沼海岸,クゲヌマカイガン,神奈川県藤沢市鵠沼海岸４丁目４-１,35.315790,139.465682,4,2013/04/03,2013/09/09",
    "蛭ヶ岳(丹沢山),ヒルガダケ,神奈川県  (百名山),35.48628,139.1388,1673,2012/11/02,2013/02/08",
    "スカイツリー第1展望台,スカイツリーダイイチテンボウダイ,東京スカイツリータウン（バス）（東京）,35.710018,139.810716,356,2012/11/07,2013/02/03",
    "スカイツリー第2展望台,スカイツリーダイニテンボウダイ,東京スカイツリータウン（バス）（東京）,35.710018,139.810716,456,2012/11/07,2013/02/03",
    "稲村ガ崎,イナムラガサキ,〒248-0024 神奈川県鎌倉市稲村ガ崎１丁目 国道134号線,35.301912,139.525324,10,2013/04/03,2013/09/09",
    "田貫湖キャンプ場,タヌキコキャンプジョウ,静岡県富士宮市猪之頭２９２９,35.345873,138.558366,669,2013/04/21,2013/08/22",
};

struct LibraryLine {
    std::string text;       // UTF-8
    std::string fileBytes;  // the bytes read from the file, without CR; empty when the program built the line
    bool fromFile = false;

    // A line the program builds; it is encoded afresh when saved.
    static LibraryLine Built(std::string text) { return {std::move(text), {}, false}; }
};

struct ViewpointLibrary {
    std::string libraryPath;                // full path of location.csv
    std::vector<LibraryLine> libraryLines;  // entry n (from 1) is libraryLines[n - 1]
    // The file exists but could not be read to its end: saving would drop the unread lines,
    // so SaveViewpointLibrary refuses.
    bool readIncomplete = false;

    int libraryCount() const { return static_cast<int>(libraryLines.size()); }
    const std::string& Line(int entry) const { return libraryLines[static_cast<std::size_t>(entry - 1)].text; }
};

// A line of fields 1..keptFields of `old`, as the splitter gives them, joined by ",", then
// `suffix` (ASCII). A line read from the file is split as bytes, so its fields keep their
// bytes: characters with two codes in code page 932 and undecodable bytes are written as read.
LibraryLine RebuildLine(const LibraryLine& old, int keptFields, std::string_view suffix);

// The library file in a program folder (with or without its trailing separator).
std::string LibraryPathIn(const std::string& programFolder);

// The entries of a file's bytes: split at LF, CR removed, decoded, short lines skipped.
std::vector<LibraryLine> ParseLibraryBytes(std::string_view bytes);

struct LibraryFileResult {
    bool ok = true;
    std::string error;  // for the user, in Japanese; empty when ok
};

struct LibraryLoad {
    ViewpointLibrary library;
    bool fileFound = false;
    bool builtInRowsWritten = false;  // no entry was found and the six built-in rows were written
    LibraryFileResult status;         // a read or write error, reported to the user
};

// Reads the file at `libraryPath` without writing anything. A missing file gives an empty
// library; a file that cannot be read keeps what was read and is marked readIncomplete.
LibraryLoad ReadViewpointLibrary(const std::string& libraryPath);

// ReadViewpointLibrary, then, when no entry was found, the six built-in rows are taken and
// written. A file that exists but could not be read is never overwritten.
LibraryLoad LoadViewpointLibrary(const std::string& libraryPath);

// The file content for the library's lines: each line's bytes followed by CR LF. Fails,
// naming the entry and the character, when a built line holds a character code page 932
// cannot encode.
LibraryFileResult EncodeLibraryFile(const ViewpointLibrary& library, std::string& bytes);

// Replaces the file's content with the library's lines. The new content goes to a temporary
// file in the same folder, which is flushed to the disk and then renamed over the old file:
// a failure at any step leaves the old file whole and is reported.
LibraryFileResult SaveViewpointLibrary(const ViewpointLibrary& library);

}  // namespace tovenka
