/*
 * Turns page lines into file bytes and puts them on disk through a temporary file beside the
 * target, which is written, closed, then renamed over the target. Each failing step removes the
 * temporary file and reports its status with the system's reason.
 */
#include "web/page_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tovenka {

namespace {

// A name in the target's folder that no other writer uses: the target's name, the process
// and a counter. Created exclusively, so an existing file is never reused.
std::string TemporaryPathFor(const std::string& path) {
    // Atomic so calls from several threads never share a number; e.g. "a.html" in process 4321
    // first gives "a.html.~4321-0.tmp".
    static std::atomic<unsigned> counter{0};
    return path + ".~" + std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(counter++) + ".tmp";
}

bool WriteAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // Loops over partial writes; an interrupted call is retried, and any other error returns false
    // with errno set.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

PageWriteResult Failure(PageWriteStatus status, int error) {
    return {status, std::strerror(error)};
}

}  // namespace

std::string PageBytes(const PageLines& lines) {
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

PageWriteResult WritePage(const std::string& path, const PageLines& lines) {
    const std::string bytes = PageBytes(lines);
    const std::string temporary = TemporaryPathFor(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Failure(PageWriteStatus::CannotCreate, errno);

    const bool written = WriteAll(fd, bytes);
    // errno is saved after each step, before the next call can change it; the reason reported is
    // the write's when writing failed, otherwise the close's.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return Failure(PageWriteStatus::CannotWrite, written ? closeError : writeError);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return Failure(PageWriteStatus::CannotReplace, renameError);
    }
    return {};
}

bool DeletePageIfExists(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    // symlink_status does not follow links, so a link left at the name counts as remaining.
    return !std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace tovenka
