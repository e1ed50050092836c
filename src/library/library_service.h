#pragma once
// The library service: one library file, its lines as last read or written, and every read and
// change of it. The command line and the window both go through it, so that no writer saves an
// older copy over newer lines (see library_commit.h for how a change reaches the file).
#include <string>
#include <vector>

#include "library/library_commit.h"
#include "library/library_edits.h"
#include "library/library_refresh.h"
#include "library/viewpoint_library.h"

namespace tovenka {

class LibraryService {
public:
    explicit LibraryService(std::string libraryPath);

    // Reads the file; with no entry the six built-in rows are written (LoadViewpointLibrary).
    LibraryLoad Open();
    // Reads the file and writes nothing (ReadViewpointLibrary); with no entry the library holds
    // the built-in rows, as the program would show them.
    LibraryLoad Read();

    const ViewpointLibrary& library() const { return library_; }
    const std::string& path() const { return library_.libraryPath; }

    // Whether another program or window changed the file since this service read or wrote it;
    // the window asks when it regains the focus, and before it offers a change.
    bool ChangedOnDisk() const { return LibraryFileChanged(library_); }
    // Reads the file again when it changed; `reloaded` tells whether the lines are new.
    LibraryFileResult Reload(bool* reloaded = nullptr) { return ReloadIfChanged(library_, reloaded); }

    // The changes. Each takes the lock, reads the file as it is, makes its one change there and
    // writes it; afterwards library() holds the file's lines (so entry numbers may have moved:
    // rebuild the lists after each).
    RegistrationResult Register(const RegistrationFields& fields, double today, const EntryAlignmentSearch& search,
                                const RefreshProgress& progress = {});
    // `entry` as library() numbered it when the user chose it.
    EditResult Edit(int entry, const RegistrationFields& fields, double today, const EntryAlignmentSearch& search);
    DeletionResult Delete(const std::string& name);
    DatesUpdate StoreDates(const std::string& name, const std::vector<double>& days);
    RefreshAndSave Refresh(double today, const EntryAlignmentSearch& search, const RefreshProgress& progress = {},
                           unsigned threads = 0);

private:
    ViewpointLibrary library_;
};

// Copies a library file into another folder (the user's data folder) as a new file: only a
// regular file, opened without waiting (a FIFO is refused, not waited on), of at most
// maxLibraryFileBytes (checked before anything is read), written through a temporary file so a
// failed copy leaves nothing half-written. An existing file at `to` is never replaced.
LibraryFileResult CopyLibraryFile(const std::string& from, const std::string& to);

}  // namespace tovenka
