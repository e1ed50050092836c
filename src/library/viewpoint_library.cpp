#include "library/viewpoint_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// The file the library path names: a symbolic link is followed, so the link stays.
std::filesystem::path SaveTarget(const std::string& libraryPath) {
    std::error_code ec;
    const std::filesystem::path path(libraryPath);
    if (std::filesystem::is_symlink(path, ec)) {
        const auto target = std::filesystem::weakly_canonical(path, ec);
        if (!ec) return target;
    }
    return path;
}

std::string TemporaryName(const std::filesystem::path& target) {
    std::random_device random;
    return target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(random());
}

LibraryFileResult Failure(std::string error) { return {false, std::move(error)}; }

}  // namespace

LibraryLine RebuildLine(const LibraryLine& old, int keptFields, std::string_view suffix) {
    if (!old.fromFile) return LibraryLine::Built(JoinFields(SplitFields(old.text), keptFields).append(suffix));
    // Commas and blanks never occur inside a code page 932 character, so splitting the bytes
    // splits the text alike; the text is decoded from the new bytes so the two always agree.
    std::string bytes = JoinFields(SplitFields(old.fileBytes), keptFields).append(suffix);
    std::string text = DecodeCp932(bytes);
    return {std::move(text), std::move(bytes), true};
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
    FileDescriptor file{::open(libraryPath.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT) return load;
        load.fileFound = true;
        load.library.readIncomplete = true;
        load.status = Failure(libraryPath + " を読み込めません: " + ErrorText(errno));
        return load;
    }
    load.fileFound = true;
    std::string bytes;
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
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    load.library.libraryLines = ParseLibraryBytes(bytes);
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

LibraryFileResult SaveViewpointLibrary(const ViewpointLibrary& library) {
    if (library.readIncomplete) {
        return Failure(library.libraryPath + " を最後まで読み込めなかったため、上書きしません");
    }
    std::string bytes;
    if (LibraryFileResult encoded = EncodeLibraryFile(library, bytes); !encoded.ok) return encoded;

    const std::filesystem::path target = SaveTarget(library.libraryPath);
    const std::string temporary = TemporaryName(target);
    const std::string failed = library.libraryPath + " を保存できません（元のファイルはそのままです）: ";
    FileDescriptor file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
    if (file.fd < 0) return Failure(failed + ErrorText(errno));

    const auto fail = [&](int error) {
        ::unlink(temporary.c_str());
        return Failure(failed + ErrorText(error));
    };
    // The new file gets the old one's permissions.
    if (struct stat old {}; ::stat(target.c_str(), &old) == 0 && ::fchmod(file.fd, old.st_mode & 07777) != 0) {
        return fail(errno);
    }
    if (!WriteAll(file.fd, bytes) || ::fsync(file.fd) != 0) return fail(errno);
    if (::close(file.Release()) != 0) return fail(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(errno);
    // Make the rename itself durable; a failure here no longer endangers the old content.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    if (FileDescriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)}; dir.fd >= 0) ::fsync(dir.fd);
    return {};
}

}  // namespace tovenka
