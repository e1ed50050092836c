#include "library/library_commit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include "library/library_file_io.h"

namespace tovenka {
namespace {

using namespace library_io;

// How often a change is made again on newer content before the save gives up: a file that
// another program rewrites this often will not hold still.
constexpr int mostAttempts = 20;
// How long after the rename the old file is watched for lines a program that does not take the
// lock was still appending: it opened the old file just before the rename and writes just
// after. Long enough for a process that was switched out between its open and its write.
constexpr auto appendersSettle = std::chrono::milliseconds(20);

const char* const keptOld = "（元のファイルはそのままです）";

LibraryFileResult Failure(std::string error) { return {false, std::move(error)}; }

std::string TemporaryName(const std::filesystem::path& target) {
    std::random_device random;
    return target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(random());
}

// Removes "<name>.tmp-PID-N" files beside the target whose process no longer runs: what a save
// killed before its rename leaves behind.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(FolderOf(target), ec)) {
        const std::string name = item.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || dash > 9 ||
            rest.find_first_not_of("0123456789-") != std::string::npos) {
            continue;
        }
        const pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, dash)));
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) ::unlink(item.path().c_str());
    }
}

// The lines the file held when the library last read or wrote it.
std::vector<LibraryLine> SeenLines(const ViewpointLibrary& library) {
    return library.lastSeen ? ParseLibraryBytes(library.lastSeen->bytes) : std::vector<LibraryLine>();
}


// Whether the path still names the file that was read, changed at most by lines appended to
// it: same inode, and the bytes read still at its start. What was appended is taken after the
// new file is in place (TakeLateLines).
bool UnchangedButForAppends(const std::filesystem::path& target, const OpenedFile& read) {
    struct stat now {};
    if (!read.exists()) return ::stat(target.c_str(), &now) != 0 && errno == ENOENT;
    struct stat open {};
    if (::stat(target.c_str(), &now) != 0 || ::fstat(read.file.fd, &open) != 0) return false;
    if (now.st_dev != read.status.st_dev || now.st_ino != read.status.st_ino) return false;  // another file
    if (IdentityOf(now) == IdentityOf(read.status)) return true;
    if (static_cast<std::size_t>(now.st_size) < read.bytes.size()) return false;
    std::string start(read.bytes.size(), '\0');
    std::size_t got = 0;
    while (got < start.size()) {
        const ssize_t n = ::pread(read.file.fd, start.data() + got, start.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return start == read.bytes;
}

enum class Replaced { done, changedMeanwhile, failed };

// Puts the temporary file in the target's place. The old file is swapped out atomically and
// checked to be the one read; if another file took its place in the last moment, the swap is
// undone and the save begins again. Without the swap (a file system that lacks it), a plain
// rename.
Replaced Replace(const std::string& temporary, const std::filesystem::path& target, const OpenedFile& read) {
    if (!read.exists()) {
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return Replaced::done;
        if (errno == EEXIST) return Replaced::changedMeanwhile;
        if (errno != EINVAL && errno != ENOSYS) return Replaced::failed;
    } else if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        struct stat old {};
        if (::lstat(temporary.c_str(), &old) == 0 && old.st_dev == read.status.st_dev && old.st_ino == read.status.st_ino) {
            ::unlink(temporary.c_str());  // the old file; its descriptor still reads what was appended to it
            return Replaced::done;
        }
        // Not the file read: put it back, and begin again.
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
        return Replaced::changedMeanwhile;
    } else if (errno != EINVAL && errno != ENOSYS) {
        return Replaced::failed;
    }
    return ::rename(temporary.c_str(), target.c_str()) == 0 ? Replaced::done : Replaced::failed;
}

// Lines a program that does not take the lock appended to the old file after it was read, up to
// a moment after the new file took its place (it may have opened the old file just before):
// appended to the new file as they were written, so they stay. When the old file did not end
// with a line end, what follows continued its last line and only what starts on a new line
// counts. False when they could not be written.
bool TakeLateLines(const std::filesystem::path& target, const OpenedFile& read) {
    std::this_thread::sleep_for(appendersSettle);
    std::string late = ReadFrom(read.file.fd, read.bytes.size());
    if (!read.bytes.empty() && read.bytes.back() != '\n') {
        const std::size_t end = late.find('\n');
        late.erase(0, end == std::string::npos ? late.size() : end + 1);
    }
    if (ParseLibraryBytes(late).empty()) return true;
    if (late.back() != '\n') late += "\r\n";
    FileDescriptor file{::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    return file.fd >= 0 && WriteAll(file.fd, late) && ::fsync(file.fd) == 0;
}

// Writes `bytes` into a new temporary file beside the target with the old file's mode and owner.
struct Written {
    std::string temporary;
    FileIdentity identity;
    std::string error;  // empty when written
};
Written WriteTemporary(const std::filesystem::path& target, const OpenedFile& read, const std::string& bytes) {
    Written written;
    written.temporary = TemporaryName(target);
    FileDescriptor file{::open(written.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
    if (file.fd < 0) {
        written.error = ErrorText(errno);
        return written;
    }
    const auto fail = [&](const std::string& why) {
        ::unlink(written.temporary.c_str());
        written.error = why;
        return written;
    };
    if (read.exists()) {
        const struct stat& old = read.status;
        if (::fchmod(file.fd, old.st_mode & 07777) != 0) return fail(ErrorText(errno));
        struct stat made {};
        if (::fstat(file.fd, &made) != 0) return fail(ErrorText(errno));
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(file.fd, old.st_uid, old.st_gid) != 0) {
            return fail("持ち主を変えずに書き換えられません（" + ErrorText(errno) + "）");
        }
    }
    if (!WriteAll(file.fd, bytes) || ::fsync(file.fd) != 0) return fail(ErrorText(errno));
    struct stat made {};
    if (::fstat(file.fd, &made) != 0) return fail(ErrorText(errno));
    if (::close(file.Release()) != 0) return fail(ErrorText(errno));
    written.identity = IdentityOf(made);
    return written;
}

}  // namespace

std::string ChangedMeanwhileMessage(const std::string& name) {
    return "「" + name + "」は、読み込んだ後に他の Tovenka かプログラムによって変更または削除されました。" +
           "変更は保存していません。最新の内容を読み込み直したので、もう一度操作してください";
}

CommitResult CommitLibraryChange(ViewpointLibrary& library, const LibraryChange& change) {
    CommitResult result;
    const auto fail = [&](std::string error) {
        result.saved = Failure(std::move(error));
        return result;
    };
    const LibraryLock lock(library.libraryPath, true, true);
    const auto inMemoryOnly = [&](LibraryFileResult why) {
        // Nothing can be saved: the change still holds for this run, as the library shows it.
        std::vector<LibraryLine> lines = library.libraryLines;
        // A change that cannot be made on them leaves them; the save fails for the file's reason.
        if (!change(lines).refusal) library.libraryLines = std::move(lines);
        result.saved = std::move(why);
        return result;
    };
    if (LibraryFileResult savable = CheckLibrarySavable(library.libraryPath); !savable.ok) return inMemoryOnly(savable);
    const std::filesystem::path target = *FollowLinks(library.libraryPath);
    RemoveStaleTemporaries(target);

    for (int attempt = 0; attempt < mostAttempts; ++attempt) {
        OpenedFile read = ReadRegularFile(target.string(), maxLibraryFileBytes);
        std::vector<LibraryLine> lines;
        if (read.exists()) {
            if (read.fault == ReadFault::none) lines = ParseLibraryBytes(read.bytes);
            const std::string refusal = LibraryReadRefusal(library.libraryPath, read.fault, read.systemError, lines.size());
            if (!refusal.empty()) {
                return inMemoryOnly(Failure(refusal + "。" + keptOld));
            }
            result.merged = result.merged || !library.lastSeen || library.lastSeen->bytes != read.bytes;
        } else {
            lines = library.libraryLines;  // no file (any more): the library's own lines are all there are
        }
        const std::vector<LibraryLine> current = lines;
        const auto holdCurrent = [&] {
            library.libraryLines = current;
            library.lastSeen = read.exists() ? std::optional(LibraryFileSeen{true, read.bytes, IdentityOf(read.status)})
                                             : std::optional(LibraryFileSeen{});
        };
        const ChangeOutcome outcome = change(lines);
        if (outcome.refusal) {
            if (read.exists()) holdCurrent();
            result.refused = true;
            return fail(*outcome.refusal);
        }
        if (!outcome.changed) {
            if (read.exists()) holdCurrent();
            else library.libraryLines = std::move(lines);
            return result;
        }
        std::string bytes;
        if (LibraryFileResult encoded = EncodeLibraryLines(lines, bytes); !encoded.ok) return fail(encoded.error);
        // What is written must be read again: CR LF line ends make a file of LF lines longer.
        if (lines.size() > static_cast<std::size_t>(maxLibraryEntries)) {
            return fail("ビューポイントは " + std::to_string(maxLibraryEntries) + " 件までしか保存できません" + keptOld);
        }
        if (bytes.size() > maxLibraryFileBytes) {
            return fail("保存すると " + library.libraryPath + " が " + std::to_string(bytes.size()) + " バイトになり、" +
                        std::to_string(maxLibraryFileBytes >> 20) + " MB を超えて次から読み込めなくなるため、保存しません" +
                        keptOld);
        }

        const std::string failed = read.exists() ? library.libraryPath + " を保存できません" + keptOld + ": "
                                                 : library.libraryPath + " を作成できません: ";
        const Written written = WriteTemporary(target, read, bytes);
        if (!written.error.empty()) return fail(failed + written.error);
        // The file must still be the one read: otherwise the change is made again on what it holds now.
        Replaced replaced =
            UnchangedButForAppends(target, read) ? Replace(written.temporary, target, read) : Replaced::changedMeanwhile;
        if (replaced == Replaced::failed) {
            const int error = errno;
            ::unlink(written.temporary.c_str());
            return fail(failed + ErrorText(error));
        }
        if (replaced == Replaced::changedMeanwhile) {
            ::unlink(written.temporary.c_str());
            result.merged = true;
            continue;
        }
        // Make the rename itself durable; a failure here no longer endangers the old content.
        if (FileDescriptor dir{::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)}; dir.fd >= 0) ::fsync(dir.fd);
        library.libraryLines = std::move(lines);
        library.lastSeen = LibraryFileSeen{true, std::move(bytes), written.identity};
        library.readIncomplete = false;
        result.written = true;
        if (!read.exists()) return result;
        if (!TakeLateLines(target, read)) {
            return fail(library.libraryPath + " に他のプログラムが追加した行を書き足せません: " + ErrorText(errno));
        }
        // The library holds what the file holds now, appended lines included.
        if (LibraryFileChanged(library)) ReloadIfChanged(library);
        return result;
    }
    return fail(library.libraryPath + " が保存のあいだに何度も書き換えられたため、保存をあきらめました" + keptOld);
}

bool LibraryFileChanged(const ViewpointLibrary& library) {
    const std::optional<std::filesystem::path> target = FollowLinks(library.libraryPath);
    if (!target) return true;
    struct stat now {};
    const bool exists = ::stat(target->c_str(), &now) == 0;
    if (!library.lastSeen) return exists;
    if (exists != library.lastSeen->existed) return true;
    if (!exists || IdentityOf(now) == library.lastSeen->identity) return false;
    const OpenedFile read = ReadRegularFile(target->string(), maxLibraryFileBytes);
    return read.fault != ReadFault::none || read.bytes != library.lastSeen->bytes;
}

LibraryFileResult ReloadIfChanged(ViewpointLibrary& library, bool* reloaded) {
    if (reloaded) *reloaded = false;
    if (!LibraryFileChanged(library)) return {};
    LibraryLoad load = ReadViewpointLibrary(library.libraryPath);
    if (!load.status.ok) return load.status;
    if (!load.fileFound) return {};  // gone: the library keeps its lines, and a save writes them
    library = std::move(load.library);
    if (reloaded) *reloaded = true;
    return {};
}

LibraryFileResult SaveViewpointLibrary(ViewpointLibrary& library) {
    // The library's lines replace the file's only where the file holds what the library last saw;
    // lines appended since join them; any other change is not overwritten.
    const std::vector<LibraryLine> seen = SeenLines(library);
    const std::vector<LibraryLine> copy = library.libraryLines;
    const std::string path = library.libraryPath;
    const CommitResult committed = CommitLibraryChange(library, [&](std::vector<LibraryLine>& lines) {
        // No file: the lines given are the library's own.
        const bool own = lines.size() == copy.size() &&
                         std::equal(lines.begin(), lines.end(), copy.begin(), [](const LibraryLine& a, const LibraryLine& b) {
                             return LineFileBytes(a) == LineFileBytes(b);
                         });
        if (own || lines.empty()) {
            lines = copy;
            return ChangeOutcome{};
        }
        bool prefix = lines.size() >= seen.size();
        for (std::size_t i = 0; prefix && i < seen.size(); ++i) prefix = LineFileBytes(lines[i]) == LineFileBytes(seen[i]);
        if (!prefix) {
            return ChangeOutcome{path + " は、読み込んだ後に他の Tovenka かプログラムによって書き換えられたため、上書きしません",
                                 false};
        }
        std::vector<LibraryLine> appended(lines.begin() + static_cast<std::ptrdiff_t>(seen.size()), lines.end());
        lines = copy;
        lines.insert(lines.end(), appended.begin(), appended.end());
        return ChangeOutcome{};
    });
    return committed.saved;
}

LibraryLoad LoadViewpointLibrary(const std::string& libraryPath) {
    const LibraryLock lock(libraryPath, true, true);
    LibraryLoad load = ReadViewpointLibrary(libraryPath);
    if (load.library.libraryCount() > 0) return load;
    const auto builtIn = [](std::vector<LibraryLine>& lines) {
        for (const std::string_view row : builtInRows) lines.push_back(LibraryLine::Built(std::string(row)));
    };
    if (load.library.readIncomplete) {  // an unreadable file is never replaced
        builtIn(load.library.libraryLines);
        return load;
    }
    bool added = false;
    const CommitResult committed = CommitLibraryChange(load.library, [&](std::vector<LibraryLine>& lines) {
        added = lines.empty();
        if (!added) return ChangeOutcome{std::nullopt, false};  // another program wrote entries meanwhile
        builtIn(lines);
        return ChangeOutcome{};
    });
    load.status = committed.saved;
    load.builtInRowsWritten = added && committed.written;
    return load;
}

}  // namespace tovenka
