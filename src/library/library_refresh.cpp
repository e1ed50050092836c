#include "library/library_refresh.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "base/date_value.h"
#include "base/decimal_text.h"
#include "base/vector_state.h"
#include "library/entry_fields.h"
#include "library/library_entry.h"
#include "library/split_fields.h"
#include "base/utf8_text.h"

namespace tovenka {
namespace {

// A first date shorter than this is no date at all ("", "0").
constexpr std::size_t shortestDate = 2;
// A first date longer than this is read as a date; between the two ("OB") it is a marker.
constexpr std::size_t longestMarker = 6;

struct DueEntry {
    int entry = 0;
    GeoPoint viewpoint;
};

unsigned ThreadCount(unsigned requested, std::size_t jobs) {
    unsigned threads = requested != 0 ? requested : std::thread::hardware_concurrency();
    if (threads == 0) threads = 1;
    return static_cast<unsigned>(std::min<std::size_t>(threads, jobs));
}


}  // namespace

std::string DatesSuffix(const std::vector<AlignmentDay>& days) {
    if (days.empty()) return ",OB,OB";
    std::string suffix;
    for (const AlignmentDay& day : days) suffix.append(",").append(FormatShortDate(day.date));
    return suffix;
}

bool IsDue(std::string_view firstDate, double today) {
    const std::size_t length = Utf16Length(firstDate);
    if (length < shortestDate) return true;
    if (length <= longestMarker) return false;
    const std::optional<CivilDate> date = ParseShortDate(firstDate);
    return date && EncodeDate(date->year, date->month, date->day) < today;
}

std::string RefreshedLine(std::string_view line, const std::vector<AlignmentDay>& days) {
    return WithDates(LibraryLine::Built(std::string(line)), DatesSuffix(days)).text;
}

std::vector<std::vector<AlignmentDay>> SearchAll(const std::vector<GeoPoint>& viewpoints, double today,
                                                 const EntryAlignmentSearch& search,
                                                 const RefreshProgress& progress, unsigned threads) {
    const std::size_t total = viewpoints.size();
    std::vector<std::vector<AlignmentDay>> results(total);
    const auto report = [&](std::size_t done) {
        if (progress) progress(static_cast<int>(done), static_cast<int>(total));
    };
    report(0);
    ClearUpperVectorState();  // see vector_state.h
    const unsigned workers = ThreadCount(threads, total);
    if (workers <= 1) {
        for (std::size_t i = 0; i < total; ++i) {
            results[i] = search(viewpoints[i], today);
            report(i + 1);
        }
        return results;
    }

    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t done = 0;
    std::exception_ptr failure;
    const auto work = [&] {
        ClearUpperVectorState();  // a new thread starts with its creator's registers
        for (std::size_t i = next++; i < total; i = next++) {
            std::exception_ptr caught;
            try {
                results[i] = search(viewpoints[i], today);
            } catch (...) {
                caught = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                if (caught && !failure) failure = caught;
                ++done;
            }
            finished.notify_one();
        }
    };
    // Without progress to report, this thread searches as one of the workers instead of waiting.
    const unsigned helpers = progress ? workers : workers - 1;
    std::vector<std::jthread> pool;
    try {
        for (unsigned t = 0; t < helpers; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
        if (pool.empty() && progress) work();  // no thread to be had: search here
    }
    if (!progress) {
        work();
        pool.clear();  // joins
        if (failure) std::rethrow_exception(failure);
        return results;
    }
    std::size_t reported = 0;
    while (reported < total) {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return done > reported; });
        const std::size_t now = done;
        lock.unlock();
        report(now);
        reported = now;
    }
    pool.clear();  // joins
    if (failure) std::rethrow_exception(failure);
    return results;
}

RefreshReport RefreshAlignmentDates(ViewpointLibrary& library, double today, const EntryAlignmentSearch& search,
                                    const RefreshProgress& progress, unsigned threads) {
    RefreshReport report;
    std::vector<DueEntry> due;
    for (int entry = 1; entry <= library.libraryCount(); ++entry) {
        const FieldSlots fields = SplitFields(library.Line(entry));
        if (!IsDue(fields[entry_field::firstDate], today)) continue;
        ++report.dueCount;
        if (!FieldsSurviveTheCut(library.Line(entry), entry_field::lastPositionField)) {
            // Rewritten, the line would lose text; its position may be cut short as well.
            report.problems.push_back({entry, fields[entry_field::name], overlongEntryMessage});
            continue;
        }
        const EntryPosition position = ReadEntryPosition(fields);
        if (!position.error.empty()) {
            report.problems.push_back({entry, fields[entry_field::name], position.error});
        } else if (position.usable()) {
            due.push_back({entry, position.viewpoint});
        }
    }
    report.searchedCount = static_cast<int>(due.size());

    std::vector<GeoPoint> viewpoints;
    viewpoints.reserve(due.size());
    for (const DueEntry& d : due) viewpoints.push_back(d.viewpoint);
    const auto days = SearchAll(viewpoints, today, search, progress, threads);

    // Lines are replaced in file order, one entry at a time, whatever order the searches ended in.
    for (std::size_t i = 0; i < due.size(); ++i) {
        LibraryLine& line = library.libraryLines[static_cast<std::size_t>(due[i].entry - 1)];
        LibraryLine rebuilt = WithDates(line, DatesSuffix(days[i]));
        if (rebuilt.text == line.text) continue;  // the same text keeps its bytes
        report.changes.push_back({due[i].entry, SplitFields(line.text)[entry_field::name], line.text, rebuilt.text});
        line = std::move(rebuilt);
    }
    return report;
}

RefreshAndSave RefreshAndSaveLibrary(ViewpointLibrary& library, double today, const EntryAlignmentSearch& search,
                                     const RefreshProgress& progress, unsigned threads) {
    return RefreshAfterChange(library, {}, today, search, progress, threads);
}

RefreshAndSave RefreshAfterChange(ViewpointLibrary& library, const LibraryChange& first, double today,
                                  const EntryAlignmentSearch& search, const RefreshProgress& progress,
                                  unsigned threads) {
    RefreshAndSave result;
    const LibraryLock lock(library.libraryPath, true, true);
    // A file that cannot be read now: its lines as the library holds them are refreshed, and the
    // save says why it cannot write them.
    ReloadIfChanged(library);
    ViewpointLibrary work = library;
    if (first) {
        const ChangeOutcome outcome = first(work.libraryLines);
        if (outcome.refusal) {
            result.refused = true;
            result.saved = {false, *outcome.refusal};
            return result;
        }
    }
    const std::vector<LibraryLine> before = work.libraryLines;
    result.report = RefreshAlignmentDates(work, today, search, progress, threads);
    // Each new line replaces the line it was made from, wherever that line stands when the file is
    // written; a line changed meanwhile by another program keeps its newer text.
    std::unordered_map<std::string, std::vector<std::size_t>> replaced;
    for (auto c = result.report.changes.rbegin(); c != result.report.changes.rend(); ++c) {
        replaced[LineFileBytes(before[static_cast<std::size_t>(c->entry - 1)])].push_back(static_cast<std::size_t>(c->entry - 1));
    }
    const CommitResult committed = CommitLibraryChange(library, [&](std::vector<LibraryLine>& lines) {
        if (first) {
            if (ChangeOutcome outcome = first(lines); outcome.refusal) return outcome;
        }
        auto pending = replaced;
        for (LibraryLine& line : lines) {
            const auto it = pending.find(LineFileBytes(line));
            if (it == pending.end() || it->second.empty()) continue;
            line = work.libraryLines[it->second.back()];
            it->second.pop_back();
        }
        return ChangeOutcome{};
    });
    result.saved = committed.saved;
    result.refused = committed.refused;
    return result;
}

}  // namespace tovenka
