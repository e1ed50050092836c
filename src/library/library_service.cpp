/*
 * LibraryService keeps one ViewpointLibrary whose path is set at construction. Open and Read
 * replace it with a fresh load, and each change (register, edit, delete, store dates, refresh)
 * hands it to the free function that does the work, which updates it in place. CopyLibraryFile
 * copies a regular library file to a new name through a temporary file whose name carries this
 * process's id, and the copy appears at the new name only where no file stood.
 */
#include "library/library_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "library/library_file_io.h"

namespace tovenka {

LibraryService::LibraryService(std::string libraryPath) { library_.libraryPath = std::move(libraryPath); }

LibraryLoad LibraryService::Open() {
    LibraryLoad load = LoadViewpointLibrary(library_.libraryPath);
    // library_ takes the loaded library even when the load's status is a failure, so a refused
    // read leaves library_ with whatever that load holds and its readIncomplete flag.
    library_ = load.library;
    return load;
}

LibraryLoad LibraryService::Read() {
    LibraryLoad load = ReadViewpointLibrary(library_.libraryPath);
    // Only a read that gave no entries and was not cut short gets the built-in rows, added in
    // memory as built lines; nothing is written, and a refused or broken read keeps what it
    // loaded.
    if (load.library.libraryCount() == 0 && !load.library.readIncomplete) {
        for (const std::string_view row : builtInRows) load.library.libraryLines.push_back(LibraryLine::Built(std::string(row)));
    }
    library_ = load.library;
    return load;
}

RegistrationResult LibraryService::Register(const RegistrationFields& fields, double today,
                                            const EntryAlignmentSearch& search, const RefreshProgress& progress) {
    return RegisterViewpoint(library_, fields, today, search, progress);
}

EditResult LibraryService::Edit(int entry, const RegistrationFields& fields, double today,
                                const EntryAlignmentSearch& search) {
    return EditViewpoint(library_, entry, fields, today, search);
}

DeletionResult LibraryService::Delete(const std::string& name) { return DeleteViewpoint(library_, name); }

DatesUpdate LibraryService::StoreDates(const std::string& name, const std::vector<double>& days) {
    return UpdateCurrentEntryDates(library_, name, days);
}

RefreshAndSave LibraryService::Refresh(double today, const EntryAlignmentSearch& search,
                                       const RefreshProgress& progress, unsigned threads) {
    return RefreshAndSaveLibrary(library_, today, search, progress, threads);
}

LibraryFileResult CopyLibraryFile(const std::string& from, const std::string& to) {
    using namespace library_io;
    const OpenedFile source = ReadRegularFile(from, maxLibraryFileBytes);
    if (!source.exists()) return {false, from + " がありません"};
    if (source.fault != ReadFault::none) {
        return {false, LibraryReadRefusal(from, source.fault, source.systemError, 0) + "。コピーしません"};
    }
    // The process id keeps two processes copying to the same `to` from sharing one temporary, e.g.
    // "to.tmp-1234-copy".
    const std::string temporary = to + ".tmp-" + std::to_string(::getpid()) + "-copy";
    FileDescriptor file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    const auto failed = [&](int error) {
        ::unlink(temporary.c_str());
        return LibraryFileResult{false, to + " にコピーできません: " + ErrorText(error)};
    };
    // Opening failed, so there is no temporary to remove and `failed` is not used.
    if (file.fd < 0) return LibraryFileResult{false, to + " にコピーできません: " + ErrorText(errno)};
    if (!WriteAll(file.fd, source.bytes) || ::fsync(file.fd) != 0) return failed(errno);
    // Release hands the descriptor to close so FileDescriptor does not close it a second time; a
    // failing close still counts as a failed copy.
    if (::close(file.Release()) != 0) return failed(errno);
    // The copy takes its place only where no file stands yet.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // Only EINVAL and ENOSYS fall through to link; any other error, such as EEXIST when a file
    // already stands at `to`, ends the copy.
    if (errno != EINVAL && errno != ENOSYS) return failed(errno);
    if (::link(temporary.c_str(), to.c_str()) != 0) return failed(errno);  // a file system without that rename
    ::unlink(temporary.c_str());
    return {};
}

}  // namespace tovenka
