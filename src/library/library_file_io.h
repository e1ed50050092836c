#pragma once
// The system calls behind the library file, shared by its reader, its writer and the copy into
// the data folder. Internal to the library folder.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tovenka::library_io {

std::string ErrorText(int error);

// Closes a descriptor when it goes out of scope.
struct FileDescriptor {
    int fd = -1;
    FileDescriptor() = default;
    explicit FileDescriptor(int f) : fd(f) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();
    int Release();
};

bool WriteAll(int fd, std::string_view bytes);

// The file a path names: links are followed to the end, so the links stay; the end may not
// exist yet. nullopt for a loop of links.
std::optional<std::filesystem::path> FollowLinks(const std::string& path);

std::filesystem::path FolderOf(const std::filesystem::path& file);

enum class ReadFault {
    none,
    missing,     // no such file
    cannotOpen,  // it exists but cannot be opened (permissions, a loop of links)
    notRegular,  // a folder, a device, a pipe
    tooLarge,    // more than the limit, or it grew past it while being read
    readError,   // reading stopped early; `bytes` holds the complete lines read before
};

// A file opened for reading without waiting (a FIFO would wait for a writer), checked to be a
// regular file of at most `limit` bytes, and read to its end.
struct OpenedFile {
    FileDescriptor file;  // kept open: what is appended to the file later can still be read
    struct stat status {};
    std::string bytes;
    ReadFault fault = ReadFault::none;
    std::string systemError;  // the system's text for cannotOpen and readError
    bool exists() const { return fault != ReadFault::missing; }
};
OpenedFile ReadRegularFile(const std::string& path, std::size_t limit);

// Bytes appended to an open file after its first `known` bytes.
std::string ReadFrom(int fd, std::size_t known);

}  // namespace tovenka::library_io

namespace tovenka {

struct FileIdentity;

// The identity of a file from its status.
FileIdentity IdentityOf(const struct stat& status);

// Why a library file read by ReadRegularFile (and found to hold `entries` entries) is not
// taken: for the user, naming the path; empty when it is taken.
std::string LibraryReadRefusal(const std::string& libraryPath, library_io::ReadFault fault,
                               const std::string& systemError, std::size_t entries);

}  // namespace tovenka
