/*
 * Wraps the system calls behind the library file. FileDescriptor owns one descriptor: it closes it
 * when destroyed and hands it over on a move. ReadRegularFile opens a path without waiting and
 * refuses anything that is not a regular file within the limit. It then reads to the end, keeping
 * the descriptor open so that ReadFrom can later fetch bytes appended after the first `known`
 * ones. WriteAll and FollowLinks serve the writer and the copy.
 */
#include "library/library_file_io.h"

#include <fcntl.h>

#include <cerrno>
#include <system_error>

namespace tovenka::library_io {

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        // The old descriptor is closed before the other's is taken; the self-move guard keeps a
        // descriptor from closing itself.
        if (fd >= 0) ::close(fd);
        fd = other.Release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd >= 0) ::close(fd);
}

int FileDescriptor::Release() {
    const int released = fd;
    fd = -1;
    return released;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take fewer bytes than asked, so the loop drops what was written and writes
        // the remainder.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::filesystem::path> FollowLinks(const std::string& path) {
    std::filesystem::path at(path);
    // After 40 links without reaching a non-link, the path is taken as a loop and nullopt is
    // returned.
    for (int hop = 0; hop < 40; ++hop) {  // as many as the system follows itself
        struct stat st {};
        // A path that lstat cannot find is returned as it stands, so the end of the links may not
        // exist yet.
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(at, ec);
        if (ec) return at;
        // A relative target is resolved against the link's folder: /a/b linking to ../c gives /c.
        at = target.is_absolute() ? target : (at.parent_path() / target).lexically_normal();
    }
    return std::nullopt;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    // A bare file name such as "lib.txt" gives ".".
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

OpenedFile ReadRegularFile(const std::string& path, std::size_t limit) {
    OpenedFile opened;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    opened.file = FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    const auto fail = [&](ReadFault fault, int error = 0) {
        opened.fault = fault;
        if (error != 0) opened.systemError = ErrorText(error);
        return std::move(opened);
    };
    if (opened.file.fd < 0) return errno == ENOENT ? fail(ReadFault::missing) : fail(ReadFault::cannotOpen, errno);
    if (::fstat(opened.file.fd, &opened.status) != 0) return fail(ReadFault::cannotOpen, errno);
    if (!S_ISREG(opened.status.st_mode)) return fail(ReadFault::notRegular);
    // The size is checked before reading; the check in the loop below catches a file that grows
    // while it is read.
    if (static_cast<std::uintmax_t>(opened.status.st_size) > limit) return fail(ReadFault::tooLarge);
    opened.bytes.reserve(static_cast<std::size_t>(opened.status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(opened.file.fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            // The last line read may be cut: only complete lines stay.
            const std::size_t lastEnd = opened.bytes.rfind('\n');
            // For example, bytes "a\nbc" are cut to "a\n".
            opened.bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
            return fail(ReadFault::readError, error);
        }
        if (opened.bytes.size() + static_cast<std::size_t>(got) > limit) return fail(ReadFault::tooLarge);  // it grew
        opened.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return opened;
}

std::string ReadFrom(int fd, std::size_t known) {
    std::string added;
    char buffer[65536];
    for (off_t at = static_cast<off_t>(known);;) {
        // pread reads at an explicit offset, starting at `known`, and leaves the descriptor's own
        // position alone.
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        // End of file or an error other than EINTR stops the loop, returning whatever was read
        // before it.
        if (got <= 0) break;
        added.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    return added;
}

}  // namespace tovenka::library_io
