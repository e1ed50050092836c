#pragma once
// Bringing the library's alignment dates up to date: which entries are due, their new lines,
// and the refresh of all due entries, searched in parallel.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_commit.h"
#include "library/library_orders.h"
#include "library/entry_fields.h"
#include "library/split_fields.h"
#include "library/viewpoint_library.h"
#include "terrain/summit_geometry.h"

namespace tovenka {

// One day on which the sun meets the summit.
struct AlignmentDay {
    double date = 0.0;  // date value, midnight
    double time = 0.0;  // Japan Standard Time of the meeting, fraction of a day
};

// The search the refresh runs for one entry: the days from the viewpoint, counted from
// `today` (a whole-day date value), in ascending order; none when the summit's direction lies
// outside the sun's rising and setting directions or no day was found. Called from several
// threads at once, so whatever state it shares must be guarded.
using EntryAlignmentSearch = std::function<std::vector<AlignmentDay>(const GeoPoint& viewpoint, double today)>;

// The production search: the summit at 3700 m, the two direction windows, no distance check.
EntryAlignmentSearch LibraryAlignmentSearch();

// Due: a first date (field 7) shorter than 2 characters, or one of more than 6 characters
// that reads as a date before `today`. "OB" and other texts of 2 to 6 characters, and a date
// that does not read, are never due.
bool IsDue(std::string_view firstDate, double today);

// ",OB,OB" when no day was found, otherwise "," and the short date of every day.
std::string DatesSuffix(const std::vector<AlignmentDay>& days);

// The line after a refresh: fields 1 to 6 as the splitter gives them, then the dates of
// DatesSuffix, then what followed the old dates, as it stood.
std::string RefreshedLine(std::string_view line, const std::vector<AlignmentDay>& days);

struct EntryChange {
    int entry = 0;  // 1-based
    std::string name;
    std::string oldLine, newLine;
};

struct RefreshReport {
    int dueCount = 0;       // entries that were due
    int searchedCount = 0;  // of them, entries with a usable position, searched
    std::vector<EntryChange> changes;    // lines whose text changed, in file order
    std::vector<EntryProblem> problems;  // due entries whose position is not a number; left unchanged
};

// The problem reported for a due entry whose fields up to the elevation reach past the 5000
// characters the splitter reads after the name: it keeps its line and its dates.
inline constexpr const char* overlongEntryMessage =
    "読みから標高までが5000文字を超えるため、日付を更新せずにそのまま残します";

// done of total searches finished; called on the caller's thread.
using RefreshProgress = std::function<void(int done, int total)>;

// Recomputes the dates of every due entry. An entry whose latitude or longitude is not above 0
// or whose elevation is negative stays as it is; one whose position is not a number, or whose
// line could not be rewritten without losing text, stays as it is and is reported. The searches run on `threads` threads (0: one per core); the lines are the
// same as one by one.
RefreshReport RefreshAlignmentDates(ViewpointLibrary& library, double today, const EntryAlignmentSearch& search,
                                    const RefreshProgress& progress = {}, unsigned threads = 0);

struct RefreshAndSave {
    RefreshReport report;
    LibraryFileResult saved;
    bool refused = false;  // the change before the refresh was refused (saved.error says why)
};

// RefreshAlignmentDates, then the file is written, also when nothing was due. Under the lock:
// the library is read again when the file changed, the due entries are searched, and the new
// dates go into the file as it is at the end (CommitLibraryChange): a line that another
// program changed meanwhile keeps its newer text, lines added meanwhile stay.
RefreshAndSave RefreshAndSaveLibrary(ViewpointLibrary& library, double today, const EntryAlignmentSearch& search,
                                     const RefreshProgress& progress = {}, unsigned threads = 0);

// The same after `first` (a registration), made on the library before the search and again on
// the file's lines when they are written.
RefreshAndSave RefreshAfterChange(ViewpointLibrary& library, const LibraryChange& first, double today,
                                  const EntryAlignmentSearch& search, const RefreshProgress& progress = {},
                                  unsigned threads = 0);

// Runs `search` for every viewpoint on up to `threads` threads (0: one per core), reporting
// progress on the caller's thread; results in the order of `viewpoints`.
std::vector<std::vector<AlignmentDay>> SearchAll(const std::vector<GeoPoint>& viewpoints, double today,
                                                 const EntryAlignmentSearch& search,
                                                 const RefreshProgress& progress = {}, unsigned threads = 0);

}  // namespace tovenka
