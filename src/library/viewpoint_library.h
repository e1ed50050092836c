#pragma once
// The viewpoint library: the lines of location.csv held in file order, and the file itself.
//
// The file is code page 932 text, one entry per line. Lines end at LF (CR is dropped);
// every line written ends with CR LF. A line of 10 characters or fewer is not an entry.
// Lines read from the file keep their bytes, so a line the program does not change is
// written back exactly as it was read.
#include <array>
#include <cstdint>
#include <optional>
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

// The bytes a line is written as (without its line end): the bytes read, or the text encoded.
// Two lines are the same line when these are the same, whether built or read.
std::string LineFileBytes(const LibraryLine& line);

// The most entries a library holds: the list orders number them in 16 bits.
inline constexpr int maxLibraryEntries = 32767;
// The largest file the reader accepts (bytes): far more than 32767 entries of any real length,
// far less than a device or a runaway file would pour in.
inline constexpr std::size_t maxLibraryFileBytes = 64u << 20;

// Which file a path named, and when it was last changed: two looks at a path that give the
// same identity saw the same file, untouched in between.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0;  // modification time, nanoseconds since 1970
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What the library file held when it was last read or written.
struct LibraryFileSeen {
    bool existed = false;
    std::string bytes;
    FileIdentity identity;
};

struct ViewpointLibrary {
    std::string libraryPath;                // full path of location.csv
    std::vector<LibraryLine> libraryLines;  // entry n (from 1) is libraryLines[n - 1]
    // The file exists but could not be read to its end: saving would drop the unread lines,
    // so SaveViewpointLibrary refuses.
    bool readIncomplete = false;
    // Set by reading and by every save; empty for a library that never met its file. A save
    // compares the file with it: lines another program appended meanwhile join the library.
    std::optional<LibraryFileSeen> lastSeen;

    int libraryCount() const { return static_cast<int>(libraryLines.size()); }
    const std::string& Line(int entry) const { return libraryLines[static_cast<std::size_t>(entry - 1)].text; }
};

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
// library; a file that cannot be read keeps what was read and is marked readIncomplete. Only a
// regular file (or a link to one) is read, of at most maxLibraryFileBytes and maxLibraryEntries
// entries: anything else is refused, with nothing read, and marked readIncomplete.
LibraryLoad ReadViewpointLibrary(const std::string& libraryPath);

// ReadViewpointLibrary, then, when no entry was found, the six built-in rows are taken and
// written. A file that exists but could not be read is never overwritten.
LibraryLoad LoadViewpointLibrary(const std::string& libraryPath);

// The file content for the library's lines: each line's bytes followed by CR LF. Fails,
// naming the entry and the character, when a built line holds a character code page 932
// cannot encode.
LibraryFileResult EncodeLibraryFile(const ViewpointLibrary& library, std::string& bytes);
LibraryFileResult EncodeLibraryLines(const std::vector<LibraryLine>& lines, std::string& bytes);

// Writes the library's lines as the file's content, through the library service (see
// library_service.h): under the lock, only when the file still holds what the library last
// read or wrote, lines another program appended meanwhile joining the library first. Any
// other change to the file since is not overwritten: the save is refused with a message.
//
// A link is written through to its target, which is created when it does not exist yet. A
// target that is not a regular file, or that is not writable (no write permission at all, as
// after chmod 0444), is refused with the old file untouched; the new file keeps the old one's
// mode and owner, or the save is refused. Temporary files that killed Tovenka processes left
// beside the file are removed.
LibraryFileResult SaveViewpointLibrary(ViewpointLibrary& library);

// Whether a save could replace (or create) the file at `libraryPath`, links followed: ok, or
// why not, for the user. A file that is not a regular one, one without any write permission
// (as after chmod 0444), one the user may not write, and a folder the user may not write fail.
LibraryFileResult CheckLibrarySavable(const std::string& libraryPath);

// An advisory lock (flock) on the folder of the library file (links followed). Tovenka takes it
// around every read-modify-write of the file, the command line and the window alike, so that
// two writers run one after the other instead of the last writer's file winning. Held while
// the object lives. Each lock is its own holder: a second one, also in the same process and
// thread, finds the first's busy (or waits for it). The library's own changes take it with
// `joinThisThread`: inside a section this thread already holds they join that holding, so a
// caller's lock around them never deadlocks. Where the folder cannot be locked (a file system
// without locks), nothing is held and the work goes on.
class LibraryLock {
public:
    // wait: block until the lock is free; otherwise return at once, busy() telling whether
    // another holder has it.
    explicit LibraryLock(const std::string& libraryPath, bool wait = true, bool joinThisThread = false);
    ~LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    bool held() const { return !key_.empty(); }
    bool busy() const { return busy_; }

private:
    std::string key_;  // the locked folder; empty when nothing is held
    bool busy_ = false;
};

}  // namespace tovenka
