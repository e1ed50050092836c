/*
 * Reads the library file into lines that keep their original bytes, writes lines back in code page
 * 932 with CR LF, and checks whether a path may be saved. ReadViewpointLibrary stores the bytes
 * and identity of each read it accepts in lastSeen. LibraryLock serialises changes per folder:
 * threads of this process wait on one table keyed by the canonical folder path, and only the first
 * thread takes an exclusive flock on the folder's descriptor, which holds off other processes.
 */
#include "library/viewpoint_library.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "base/utf8_text.h"
#include "library/cp932_text.h"
#include "library/library_file_io.h"
#include "library/split_fields.h"

namespace tovenka {
using namespace library_io;

namespace {

LibraryFileResult Failure(std::string error) { return {false, std::move(error)}; }

}  // namespace

// The modification time is kept in nanoseconds, e.g. 10 s and 5 ns give 10000000005.
FileIdentity IdentityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::string LibraryReadRefusal(const std::string& libraryPath, library_io::ReadFault fault,
                               const std::string& systemError, std::size_t entries) {
    // none and missing fall through to the entry-count check; every other fault returns its own
    // message.
    switch (fault) {
        case ReadFault::none:
        case ReadFault::missing: break;
        case ReadFault::cannotOpen: return libraryPath + " を読み込めません: " + systemError;
        case ReadFault::notRegular:
            return libraryPath + " は通常のファイルではないため、読み込みも上書きもしません（フォルダー、デバイス、パイプなど）";
        case ReadFault::tooLarge:
            // Shifting by 20 gives the limit in whole megabytes, rounded down.
            return libraryPath + " は大きすぎるため読み込みません（" + std::to_string(maxLibraryFileBytes >> 20) +
                   " MB まで。ビューポイントは " + std::to_string(maxLibraryEntries) + " 件まで登録できます）";
        case ReadFault::readError: return libraryPath + " を最後まで読み込めません: " + systemError;
    }
    // Reached only for none or missing, so a file of too many lines is refused whole.
    if (entries > static_cast<std::size_t>(maxLibraryEntries)) {
        return libraryPath + " には " + std::to_string(entries) + " 件の項目があります。ビューポイントは " +
               std::to_string(maxLibraryEntries) + " 件までのため、読み込みも上書きもしません";
    }
    // An empty text means the read is accepted.
    return {};
}

std::string LineFileBytes(const LibraryLine& line) {
    // Lines read from the file go back with their original bytes; only built or changed lines are
    // encoded.
    return line.fromFile ? line.fileBytes : EncodeCp932(line.text).bytes;
}

std::string LibraryPathIn(const std::string& programFolder) {
    // An empty folder gives the bare file name, relative to the working directory.
    if (programFolder.empty()) return libraryFileName;
    // "/data" and "/data/" both give "/data/" followed by the file name.
    return programFolder.back() == '/' ? programFolder + libraryFileName : programFolder + "/" + libraryFileName;
}

std::vector<LibraryLine> ParseLibraryBytes(std::string_view bytes) {
    std::vector<LibraryLine> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view raw = bytes.substr(0, end);
        // A last line without a newline gets npos, and the whole rest is taken and consumed.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        std::string line;
        line.reserve(raw.size());
        // Every CR is dropped, not only the one before the newline.
        for (const char c : raw) {
            if (c != '\r') line.push_back(c);
        }
        std::string text = DecodeCp932(line);
        // Lines of at most shortLineLength UTF-16 units are dropped, so blank lines never become
        // entries; kept lines store their raw bytes, CRs removed, as file lines.
        if (Utf16Length(text) > shortLineLength) lines.push_back({std::move(text), std::move(line), true});
    }
    return lines;
}

LibraryLoad ReadViewpointLibrary(const std::string& libraryPath) {
    LibraryLoad load;
    load.library.libraryPath = libraryPath;
    OpenedFile opened = ReadRegularFile(libraryPath, maxLibraryFileBytes);
    // A missing file gives no lines, fileFound false, and a default lastSeen.
    if (!opened.exists()) {
        load.library.lastSeen = LibraryFileSeen{};
        return load;
    }
    load.fileFound = true;
    std::vector<LibraryLine> lines;
    // Lines are parsed only when the bytes were read whole or in part; any other fault gives none,
    // so the entry count checked next is 0.
    if (opened.fault == ReadFault::none || opened.fault == ReadFault::readError) lines = ParseLibraryBytes(opened.bytes);
    const std::string refusal = LibraryReadRefusal(libraryPath, opened.fault, opened.systemError, lines.size());
    // A refused read leaves lastSeen unset.
    if (!refusal.empty()) {
        load.library.readIncomplete = true;
        load.status = Failure(refusal);
        // Lines read before a read error stay loaded; a file refused whole gives none.
        if (opened.fault == ReadFault::readError) load.library.libraryLines = std::move(lines);
        return load;
    }
    load.library.libraryLines = std::move(lines);
    load.library.lastSeen = LibraryFileSeen{true, std::move(opened.bytes), IdentityOf(opened.status)};
    return load;
}

LibraryFileResult EncodeLibraryFile(const ViewpointLibrary& library, std::string& bytes) {
    return EncodeLibraryLines(library.libraryLines, bytes);
}

LibraryFileResult EncodeLibraryLines(const std::vector<LibraryLine>& lines, std::string& bytes) {
    bytes.clear();
    // Entries are counted from 1 so the error names the entry as the user numbers it.
    for (std::size_t entry = 1; entry <= lines.size(); ++entry) {
        const LibraryLine& line = lines[entry - 1];
        if (line.fromFile) {
            bytes += line.fileBytes;
        } else {
            const Cp932Encoding encoded = EncodeCp932(line.text);
            // The first character code page 932 cannot hold stops the encoding; `bytes` then holds
            // only the lines before it.
            if (!encoded.ok()) {
                std::string character;
                AppendUtf8(character, *encoded.unencodable);
                return Failure("項目 " + std::to_string(entry) + " の「" + character + "」(" +
                               CodePointName(*encoded.unencodable) + ") は location.csv に保存できない文字です");
            }
            bytes += encoded.bytes;
        }
        // Every line, the last included, ends with CR LF; no lines give an empty text.
        bytes += "\r\n";
    }
    return {};
}

LibraryFileResult CheckLibrarySavable(const std::string& libraryPath) {
    // The checks apply to the file the links finally reach; no path comes back when the links
    // loop.
    const std::optional<std::filesystem::path> resolved = FollowLinks(libraryPath);
    const std::string kept = "（元のファイルはそのままです）";
    if (!resolved) return Failure(libraryPath + " のリンクが循環しているため、保存しません" + kept);
    const std::filesystem::path& target = *resolved;
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    // A file not yet there needs write and search permission on its folder.
    if (!existed) {
        if (::access(FolderOf(target).c_str(), W_OK | X_OK) != 0) {
            return Failure(libraryPath + " を作成できません: " + ErrorText(errno));
        }
        return {};
    }
    if (!S_ISREG(old.st_mode)) return Failure(libraryPath + " は通常のファイルではないため、上書きしません" + kept);
    // A file without any write permission was made read-only on purpose; one the user may not
    // write belongs to someone else. Either stays.
    if ((old.st_mode & 0222) == 0) return Failure(libraryPath + " は読み取り専用のため、保存しません" + kept);
    if (::access(target.c_str(), W_OK) != 0) {
        return Failure(libraryPath + " に書き込めないため、保存しません" + kept + ": " + ErrorText(errno));
    }
    // An existing file also needs a folder that can be written and searched.
    if (::access(FolderOf(target).c_str(), W_OK | X_OK) != 0) {
        return Failure(libraryPath + " のフォルダーに書き込めないため、保存しません" + kept + ": " + ErrorText(errno));
    }
    return {};
}

namespace {

// The folders this process has locked, each held by one thread, which may take it again.
struct HeldFolder {
    int fd = -1;  // the folder's descriptor holding the flock; -1 while it is being taken
    // How often the owner thread has taken the folder, joins included; the last release frees it.
    int count = 0;
    std::thread::id owner;
    pid_t process = 0;  // a child made by fork inherits the table but not the holding
};
std::mutex heldMutex;
std::condition_variable heldReleased;
// A function-local static, so the table exists from its first use.
std::map<std::string, HeldFolder>& HeldFolders() {
    static std::map<std::string, HeldFolder> held;
    return held;
}

}  // namespace

LibraryLock::LibraryLock(const std::string& libraryPath, bool wait, bool joinThisThread) {
    // The key is the folder of the final target, so paths that lead to the same file by different
    // links share one lock.
    const std::optional<std::filesystem::path> target = FollowLinks(libraryPath);
    if (!target) return;
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(std::filesystem::absolute(FolderOf(*target), ec), ec).string();
    // Without a key nothing is taken: key_ stays empty and busy_ false.
    if (key.empty()) return;
    std::unique_lock guard(heldMutex);
    for (;;) {
        const auto it = HeldFolders().find(key);
        if (it == HeldFolders().end()) break;
        // An entry made by another process id was copied by fork and is erased as not held here.
        if (it->second.process != ::getpid()) {  // the parent's: this process holds nothing
            HeldFolders().erase(it);
            continue;
        }
        // A join needs the owning thread and a folder fully taken (fd set); it only raises the
        // count, and the destructor lowers it.
        if (joinThisThread && it->second.owner == std::this_thread::get_id() && it->second.fd >= 0) {  // inside its section
            ++it->second.count;
            key_ = std::move(key);
            return;
        }
        if (!wait) {
            busy_ = true;
            return;
        }
        // The wait releases heldMutex until a release or a failed take notifies, and the table is
        // then searched again.
        heldReleased.wait(guard);
    }
    // Other threads see the folder taken while this one waits for other processes.
    HeldFolders()[key] = HeldFolder{-1, 1, std::this_thread::get_id(), ::getpid()};
    // heldMutex is released before flock, so the other threads of this process are not stuck on it
    // while another process holds the folder.
    guard.unlock();
    FileDescriptor folder{::open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    bool locked = false;
    while (folder.fd >= 0) {
        if (::flock(folder.fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) {
            locked = true;
            break;
        }
        if (errno == EINTR) continue;
        // busy_ is set only when another process holds the folder; an open failure or any other
        // error leaves it false and takes no lock.
        busy_ = errno == EWOULDBLOCK;
        break;
    }
    guard.lock();
    // A failed take removes the placeholder and wakes the threads waiting for this folder.
    if (!locked) {
        HeldFolders().erase(key);
        heldReleased.notify_all();
        return;
    }
    // Release keeps the descriptor open beyond this scope; the flock lasts until the destructor
    // closes it.
    HeldFolders()[key].fd = folder.Release();
    key_ = std::move(key);
}

LibraryLock::~LibraryLock() {
    // A lock never taken has nothing to release.
    if (key_.empty()) return;
    const std::lock_guard guard(heldMutex);
    const auto it = HeldFolders().find(key_);
    // Only the release that brings the count to 0 closes the descriptor and removes the entry.
    if (it == HeldFolders().end() || --it->second.count > 0) return;
    ::close(it->second.fd);  // closing releases the lock
    HeldFolders().erase(it);
    heldReleased.notify_all();
}

}  // namespace tovenka
