#include "library/viewpoint_library.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <random>
#include <system_error>

#include "library/cp932_text.h"
#include "library/split_fields.h"
#include "base/utf8_text.h"

namespace tovenka {
namespace {

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Closes a descriptor when it goes out of scope.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    int Release() {
        const int released = fd;
        fd = -1;
        return released;
    }
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file the library path names: links are followed to the end, so the links stay; the end
// may not exist yet. nullopt for a loop of links.
std::optional<std::filesystem::path> FollowLinks(const std::string& libraryPath) {
    std::filesystem::path path(libraryPath);
    for (int hop = 0; hop < 40; ++hop) {  // as many as the system follows itself
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) return path;
        path = target.is_absolute() ? target : (path.parent_path() / target).lexically_normal();
    }
    return std::nullopt;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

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

LibraryFileResult Failure(std::string error) { return {false, std::move(error)}; }

}  // namespace

LibraryLine RebuildLine(const LibraryLine& old, int keptFields, std::string_view suffix) {
    if (!FieldsSurviveTheCut(old.text, keptFields)) return old;
    std::string text = JoinFields(SplitFields(old.text), keptFields).append(suffix);
    if (!old.fromFile) return LibraryLine::Built(std::move(text));
    // Commas and blanks never occur inside a code page 932 character, so splitting the bytes
    // whole splits the text alike. The splitter's cut counts characters, which bytes cannot
    // tell, so the bytes are split without it: the kept fields are whole in the text too.
    std::string bytes = JoinFields(SplitWholeFields(old.fileBytes), keptFields).append(suffix);
    if (DecodeCp932(bytes) != text) return old;  // the two must agree, or nothing changes
    return LibraryLine{std::move(text), std::move(bytes), true};
}

std::string LibraryPathIn(const std::string& programFolder) {
    if (programFolder.empty()) return libraryFileName;
    return programFolder.back() == '/' ? programFolder + libraryFileName : programFolder + "/" + libraryFileName;
}

std::vector<LibraryLine> ParseLibraryBytes(std::string_view bytes) {
    std::vector<LibraryLine> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view raw = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        std::string line;
        line.reserve(raw.size());
        for (const char c : raw) {
            if (c != '\r') line.push_back(c);
        }
        std::string text = DecodeCp932(line);
        if (Utf16Length(text) > shortLineLength) lines.push_back({std::move(text), std::move(line), true});
    }
    return lines;
}

LibraryLoad ReadViewpointLibrary(const std::string& libraryPath) {
    LibraryLoad load;
    load.library.libraryPath = libraryPath;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    FileDescriptor file{::open(libraryPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        if (errno == ENOENT) {
            load.library.lastSeen = LibraryFileSeen{};
            return load;
        }
        load.fileFound = true;
        load.library.readIncomplete = true;
        load.status = Failure(libraryPath + " を読み込めません: " + ErrorText(errno));
        return load;
    }
    load.fileFound = true;
    const auto refuse = [&](const std::string& why) {
        load.library.readIncomplete = true;
        load.status = Failure(libraryPath + " " + why);
        return load;
    };
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return refuse("を読み込めません: " + ErrorText(errno));
    if (!S_ISREG(st.st_mode)) {
        return refuse("は通常のファイルではないため、読み込みも上書きもしません（フォルダー、デバイス、パイプなど）");
    }
    const std::string tooLarge = "は大きすぎるため読み込みません（" + std::to_string(maxLibraryFileBytes >> 20) +
                                 " MB まで。ビューポイントは " + std::to_string(maxLibraryEntries) + " 件まで登録できます）";
    if (static_cast<std::uintmax_t>(st.st_size) > maxLibraryFileBytes) return refuse(tooLarge);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            load.library.readIncomplete = true;
            load.status = Failure(libraryPath + " を最後まで読み込めません: " + ErrorText(errno));
            // The last line read may be cut: only complete lines stay.
            const std::size_t lastEnd = bytes.rfind('\n');
            bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
            break;
        }
        if (bytes.size() + static_cast<std::size_t>(got) > maxLibraryFileBytes) return refuse(tooLarge);  // it grew
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    std::vector<LibraryLine> lines = ParseLibraryBytes(bytes);
    if (lines.size() > static_cast<std::size_t>(maxLibraryEntries)) {
        return refuse("には " + std::to_string(lines.size()) + " 件の項目があります。ビューポイントは " +
                      std::to_string(maxLibraryEntries) + " 件までのため、読み込みも上書きもしません");
    }
    load.library.libraryLines = std::move(lines);
    if (!load.library.readIncomplete) load.library.lastSeen = LibraryFileSeen{true, std::move(bytes)};
    return load;
}

LibraryLoad LoadViewpointLibrary(const std::string& libraryPath) {
    LibraryLoad load = ReadViewpointLibrary(libraryPath);
    if (load.library.libraryCount() > 0) return load;
    for (const std::string_view row : builtInRows) load.library.libraryLines.push_back(LibraryLine::Built(std::string(row)));
    if (load.library.readIncomplete) return load;  // an unreadable file is never replaced
    load.status = SaveViewpointLibrary(load.library);
    load.builtInRowsWritten = load.status.ok;
    return load;
}

LibraryFileResult EncodeLibraryFile(const ViewpointLibrary& library, std::string& bytes) {
    bytes.clear();
    for (int entry = 1; entry <= library.libraryCount(); ++entry) {
        const LibraryLine& line = library.libraryLines[static_cast<std::size_t>(entry - 1)];
        if (line.fromFile) {
            bytes += line.fileBytes;
        } else {
            const Cp932Encoding encoded = EncodeCp932(line.text);
            if (!encoded.ok()) {
                std::string character;
                AppendUtf8(character, *encoded.unencodable);
                return Failure("項目 " + std::to_string(entry) + " の「" + character + "」(" +
                               CodePointName(*encoded.unencodable) + ") は location.csv に保存できない文字です");
            }
            bytes += encoded.bytes;
        }
        bytes += "\r\n";
    }
    return {};
}

namespace {

// Lines another program appended to the file since the library last saw it, taken into the
// library. Any other change is not merged: the save replaces it, as it always has.
LibraryFileResult TakeAppendedLines(ViewpointLibrary& library, const std::filesystem::path& target) {
    if (!library.lastSeen) return {};
    FileDescriptor file{::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) return {};
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) > maxLibraryFileBytes) {
        return {};
    }
    const std::string& seen = library.lastSeen->bytes;
    if (static_cast<std::uintmax_t>(st.st_size) <= seen.size()) return {};
    std::string now;
    char buffer[65536];
    for (ssize_t got; (got = ::read(file.fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            return {};
        }
        now.append(buffer, static_cast<std::size_t>(got));
    }
    if (now.size() <= seen.size() || now.compare(0, seen.size(), seen) != 0) return {};
    std::string_view added = std::string_view(now).substr(seen.size());
    if (!seen.empty() && seen.back() != '\n') {
        // The last line seen had no line end: only what starts on a new line is a new line.
        const std::size_t end = added.find_first_not_of('\r');
        if (end == std::string_view::npos || added[end] != '\n') return {};
        added.remove_prefix(end + 1);
    }
    std::vector<LibraryLine> lines = ParseLibraryBytes(added);
    if (library.libraryLines.size() + lines.size() > static_cast<std::size_t>(maxLibraryEntries)) {
        return Failure("他のプログラムが追加した行を合わせると " + std::to_string(maxLibraryEntries) + " 件を超えます");
    }
    for (LibraryLine& line : lines) library.libraryLines.push_back(std::move(line));
    library.lastSeen->bytes = std::move(now);  // what the file holds now, for the next look
    return {};
}

}  // namespace

LibraryFileResult CheckLibrarySavable(const std::string& libraryPath) {
    const std::optional<std::filesystem::path> resolved = FollowLinks(libraryPath);
    const std::string kept = "（元のファイルはそのままです）";
    if (!resolved) return Failure(libraryPath + " のリンクが循環しているため、保存しません" + kept);
    const std::filesystem::path& target = *resolved;
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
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
    if (::access(FolderOf(target).c_str(), W_OK | X_OK) != 0) {
        return Failure(libraryPath + " のフォルダーに書き込めないため、保存しません" + kept + ": " + ErrorText(errno));
    }
    return {};
}

LibraryFileResult SaveViewpointLibrary(ViewpointLibrary& library) {
    if (library.readIncomplete) {
        return Failure(library.libraryPath + " を最後まで読み込めなかったため、上書きしません");
    }
    if (LibraryFileResult savable = CheckLibrarySavable(library.libraryPath); !savable.ok) return savable;
    const std::string kept = "（元のファイルはそのままです）";
    const std::filesystem::path target = *FollowLinks(library.libraryPath);
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (library.libraryCount() > maxLibraryEntries) {
        return Failure("ビューポイントは " + std::to_string(maxLibraryEntries) + " 件までしか保存できません");
    }
    std::string bytes;
    if (LibraryFileResult encoded = EncodeLibraryFile(library, bytes); !encoded.ok) return encoded;

    RemoveStaleTemporaries(target);
    const std::string temporary = TemporaryName(target);
    const std::string failed = existed ? library.libraryPath + " を保存できません" + kept + ": "
                                       : library.libraryPath + " を作成できません: ";
    FileDescriptor file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
    if (file.fd < 0) return Failure(failed + ErrorText(errno));

    const auto fail = [&](const std::string& why) {
        ::unlink(temporary.c_str());
        return Failure(failed + why);
    };
    // The new file gets the old one's permissions and owner.
    if (existed) {
        if (::fchmod(file.fd, old.st_mode & 07777) != 0) return fail(ErrorText(errno));
        struct stat made {};
        if (::fstat(file.fd, &made) != 0) return fail(ErrorText(errno));
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(file.fd, old.st_uid, old.st_gid) != 0) {
            return fail("持ち主を変えずに書き換えられません（" + ErrorText(errno) + "）");
        }
    }
    if (!WriteAll(file.fd, bytes) || ::fsync(file.fd) != 0) return fail(ErrorText(errno));
    // Lines another program appended meanwhile join the library and the new content; looked for
    // once the new content is on the disk, so that the moment left before the rename is short.
    for (int look = 0; look < 8; ++look) {  // a file that keeps growing gets what it had by then
        const std::size_t count = library.libraryLines.size();
        if (LibraryFileResult taken = TakeAppendedLines(library, target); !taken.ok) return fail(taken.error);
        if (library.libraryLines.size() == count) break;
        if (LibraryFileResult encoded = EncodeLibraryFile(library, bytes); !encoded.ok) return fail(encoded.error);
        if (::ftruncate(file.fd, 0) != 0 || ::lseek(file.fd, 0, SEEK_SET) != 0 || !WriteAll(file.fd, bytes) ||
            ::fsync(file.fd) != 0) {
            return fail(ErrorText(errno));
        }
    }
    if (::close(file.Release()) != 0) return fail(ErrorText(errno));
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(ErrorText(errno));
    library.lastSeen = LibraryFileSeen{true, std::move(bytes)};
    // Make the rename itself durable; a failure here no longer endangers the old content.
    if (FileDescriptor dir{::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)}; dir.fd >= 0) ::fsync(dir.fd);
    return {};
}

LibraryLock::LibraryLock(const std::string& libraryPath, bool wait) {
    const std::optional<std::filesystem::path> target = FollowLinks(libraryPath);
    if (!target) return;
    FileDescriptor folder{::open(FolderOf(*target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0) return;
    for (;;) {
        if (::flock(folder.fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) {
            fd_ = folder.Release();
            return;
        }
        if (errno == EINTR) continue;
        busy_ = errno == EWOULDBLOCK;
        return;
    }
}

LibraryLock::~LibraryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace tovenka
