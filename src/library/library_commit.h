#pragma once
// How every change reaches the library file: never written from an older copy.
//
// A change is a function of the lines the file holds at the moment of saving. Under the
// library's lock the file is read again, the change is made on what it holds now (so lines
// that another window or tovenka-cli wrote meanwhile stay), and the result is written through
// a temporary file that takes the old one's place only if the old one is still the file that
// was read (same inode, size and modification time); otherwise the change is made again on the
// newer content. A file replaced by another program (another inode) is never overwritten by a
// save that began on the old one. Lines appended to the old file by a program that does not
// take the lock, up to a moment after the rename, are added to the new file as they were written.
// What would not be read again (more than maxLibraryFileBytes once encoded with CR LF, more
// than maxLibraryEntries lines) is never written.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/viewpoint_library.h"

namespace tovenka {

// What a change made of the lines it was given.
struct ChangeOutcome {
    std::optional<std::string> refusal;  // for the user: the change cannot be made on these lines
    bool changed = true;                 // false: the lines stay as they were, nothing is written
};

// One change: it edits `lines` (the file's lines as they are now) in place, or refuses. It may
// be called more than once, each time on newer lines, and must give the same change each time.
using LibraryChange = std::function<ChangeOutcome(std::vector<LibraryLine>& lines)>;

struct CommitResult {
    LibraryFileResult saved;  // not ok: nothing (more) was written, and why
    bool refused = false;     // the change refused on the file's current lines (saved.error says why)
    bool merged = false;      // the file had changed since the library read it: the change went onto its new lines
    bool written = false;
};

// Takes the lock (a caller holding it already keeps it), makes `change` on the file's current
// lines and writes them. Afterwards the library holds what the file holds: the lines written,
// or on a refusal the file's current lines. Where the file cannot be saved at all (read-only,
// not a regular file, not readable to its end) the change is made on the library's own lines
// in memory and the save fails with the reason. A missing file is created from the library's
// own lines with the change.
CommitResult CommitLibraryChange(ViewpointLibrary& library, const LibraryChange& change);

// Whether the file differs from what the library last read or wrote: another file in its place,
// other bytes, or gone. A quick look (identity) first; the bytes only when it differs.
bool LibraryFileChanged(const ViewpointLibrary& library);

// Reads the file again into the library when it changed; `reloaded` tells whether it did. A
// file that cannot be read leaves the library as it is and fails with the reason.
LibraryFileResult ReloadIfChanged(ViewpointLibrary& library, bool* reloaded = nullptr);

// The message of a change whose entry another program changed or removed after the library
// read it.
std::string ChangedMeanwhileMessage(const std::string& name);

}  // namespace tovenka
