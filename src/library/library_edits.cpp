/*
 * Registers, edits and deletes viewpoint entries and stores search days into one, each by handing
 * a LibraryChange closure to CommitLibraryChange or RefreshAfterChange, which may run it more than
 * once on the file's current lines. CheckFields is the shared validator: it runs once on the
 * library's lines for an early answer, then again inside the closure on the lines actually
 * written, so a name taken meanwhile is still refused. Closures report through captured locals, so
 * results reflect their last run.
 */
#include "library/library_edits.h"

#include "base/date_value.h"
#include "base/number_reader.h"
#include "base/utf8_text.h"
#include "library/cp932_text.h"
#include "library/entry_fields.h"
#include "library/library_entry.h"
#include "library/split_fields.h"

namespace tovenka {
namespace {

// Both the trimmed name and the untrimmed reading must reach this length as measured by
// Utf16Length, else missingFieldsMessage.
constexpr std::size_t shortestNameOrReading = 2;  // characters

// The first entry (1-based) whose field 1 equals `name`, or 0.
int FindEntry(const std::vector<LibraryLine>& lines, std::string_view name) {
    // A linear scan that splits every line; with two lines of the same name the first wins, and
    // the 1-based result leaves 0 free for none.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (SplitFields(lines[i].text)[entry_field::name] == name) return static_cast<int>(i + 1);
    }
    return 0;
}

// The checks of CheckRegistration on `lines`; `self` (1-based, 0 for none) is the entry being
// edited, whose own name is not a duplicate.
RegistrationCheck CheckFields(const std::vector<LibraryLine>& lines, const RegistrationFields& fields, int self) {
    RegistrationCheck check;
    check.name = std::string(TrimControls(fields.name));
    check.description = fields.description.empty() ? "-" : fields.description;
    // Only a new entry needs room: an edit replaces a line and never adds one. With
    // maxLibraryEntries lines already present, one more is refused.
    if (self == 0 && lines.size() >= static_cast<std::size_t>(maxLibraryEntries)) {  // a new entry: is there room?
        check.refusal = libraryFullMessage;
        return check;
    }
    const int holder = FindEntry(lines, check.name);
    // holder == self lets an entry keep its own name; when two lines already share it, FindEntry
    // gives the first, so editing the later one is refused.
    if (holder != 0 && holder != self) {
        check.refusal = duplicateNameMessage;
        return check;
    }
    if (Utf16Length(check.name) < shortestNameOrReading || Utf16Length(fields.reading) < shortestNameOrReading) {
        check.refusal = missingFieldsMessage;
        return check;
    }
    // The description checked is the one already set to "-" when empty, so an empty field passes
    // the separator and encoding checks.
    const std::string* const texts[] = {&check.name,     &fields.reading,   &check.description,
                                        &fields.latitude, &fields.longitude, &fields.elevation};
    for (const std::string* text : texts) {
        // A comma, CR or LF would split the field when the line is read back and shift every later
        // field.
        if (text->find_first_of(",\r\n") != std::string::npos) {
            check.refusal = separatorInFieldMessage;
            return check;
        }
    }
    for (const std::string* text : texts) {
        const Cp932Encoding encoded = EncodeCp932(*text, false);
        if (!encoded.ok()) {
            std::string character;
            AppendUtf8(character, *encoded.unencodable);
            // The first character code page 932 cannot hold is shown with its code point name so
            // the user can find it.
            check.refusal = "「" + character + "」(" + CodePointName(*encoded.unencodable) +
                            ") は location.csv に保存できない文字です。別の文字に置き換えてください";
            return check;
        }
    }
    if (const std::optional<std::string> position = CheckPositionTexts(fields)) {
        check.refusal = position;
        return check;
    }
    // The trailing comma leaves room for the dates, e.g. "A,B,-,35.3,138.7,3776,".
    check.line = check.name + "," + fields.reading + "," + check.description + "," + fields.latitude + "," +
                 fields.longitude + "," + fields.elevation + ",";
    if (!FieldsSurviveTheCut(check.line, entry_field::lastPositionField)) {
        check.refusal = tooLongFieldsMessage;  // its dates could never be written
        // Cleared so a refused check never hands out a line to append.
        check.line.clear();
    }
    return check;
}

// Where the entry the library held as `old` (entry `hint`, 1-based) stands in `lines`: the same
// line, preferably at the same place; else the line whose fields up to the elevation are the
// same (its dates were refreshed meanwhile). 0 when another program changed or removed it.
int Locate(const std::vector<LibraryLine>& lines, const LibraryLine& old, int hint) {
    const std::string bytes = LineFileBytes(old);
    const auto same = [&](const LibraryLine& line) { return LineFileBytes(line) == bytes; };
    // The hint is tried first, so of two identical lines the one at the old place is chosen.
    if (hint >= 1 && static_cast<std::size_t>(hint) <= lines.size() && same(lines[static_cast<std::size_t>(hint - 1)])) return hint;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (same(lines[i])) return static_cast<int>(i + 1);
    }
    // Fallback when only the dates changed, e.g. another window refreshed them: fields 1 to 6 must
    // match exactly.
    const std::string fields = JoinFields(SplitFields(old.text), entry_field::lastPositionField);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (JoinFields(SplitFields(lines[i].text), entry_field::lastPositionField) == fields) return static_cast<int>(i + 1);
    }
    return 0;
}

}  // namespace

std::optional<std::string> CheckPositionTexts(const RegistrationFields& fields) {
    const struct {
        const char* name;
        const std::string& text;
        NumberRange range;
    } numbers[] = {{"緯度", fields.latitude, latitudeRange},
                   {"経度", fields.longitude, longitudeRange},
                   {"標高", fields.elevation, elevationRange}};
    // Latitude, longitude, elevation in that order; only the first failure is reported.
    for (const auto& n : numbers) {
        const NumberReading reading = ReadNumber(n.text, n.range);
        if (!reading.ok()) return NumberFaultTextJa(reading, n.name, n.text, n.range);
    }
    return std::nullopt;
}

RegistrationCheck CheckRegistration(const ViewpointLibrary& library, const RegistrationFields& fields) {
    return CheckFields(library.libraryLines, fields, 0);
}

EditResult EditViewpoint(ViewpointLibrary& library, int entry, const RegistrationFields& fields, double today,
                         const EntryAlignmentSearch& search) {
    EditResult result;
    // An entry out of range returns an empty result: no refusal, entry 0, nothing saved.
    if (entry < 1 || entry > library.libraryCount()) return result;
    // The entry as the caller's copy holds it: the user edited what they saw.
    const LibraryLine old = library.libraryLines[static_cast<std::size_t>(entry - 1)];
    result.check = CheckFields(library.libraryLines, fields, entry);
    if (!result.check.ok()) return result;
    const FieldSlots newFields = SplitFields(result.check.line);
    const EntryPosition position = ReadEntryPosition(newFields);
    if (!position.error.empty() || !position.usable()) {
        result.check.refusal = invalidPositionMessage;
        return result;
    }
    const FieldSlots oldFields = SplitFields(old.text);
    bool moved = false;
    // The texts are compared, not their values, so "35" typed over "35.0" counts as moved and
    // triggers a search.
    for (int n = entry_field::latitude; n <= entry_field::elevation; ++n) moved = moved || oldFields[n] != newFields[n];
    std::string dates;
    if (moved) {
        // Searched once outside the closure, so each run of the change writes the same dates, as
        // LibraryChange requires.
        dates = DatesSuffix(search(position.viewpoint, today));
        result.searched = true;
    }
    // WithFields appends the old line's tail starting at its comma before field 7, so the typed
    // fields must not end in one.
    const std::string typed = result.check.line.substr(0, result.check.line.size() - 1);  // without its last comma
    const std::string name = oldFields[entry_field::name];
    bool changed = false;
    const CommitResult committed = CommitLibraryChange(library, [&](std::vector<LibraryLine>& lines) {
        // The caller's entry number is only a hint; lines written by others may have shifted it.
        const int at = Locate(lines, old, entry);
        if (at == 0) return ChangeOutcome{ChangedMeanwhileMessage(name)};
        // Checked again with `at` as self, so the duplicate and encoding rules hold on the lines
        // written.
        const RegistrationCheck check = CheckFields(lines, fields, at);
        if (!check.ok()) return ChangeOutcome{check.refusal};
        LibraryLine& line = lines[static_cast<std::size_t>(at - 1)];
        // The dates and whatever follows them stay, unless the entry moved and got new ones.
        LibraryLine edited = WithFields(line, typed);
        if (moved) edited = WithDates(edited, dates);
        result.entry = at;
        changed = edited.text != line.text;
        // Returning unchanged means nothing is written.
        if (!changed) return ChangeOutcome{std::nullopt, false};
        line = std::move(edited);
        return ChangeOutcome{};
    });
    if (committed.refused) {
        result.check.refusal = committed.saved.error;
        // Reset because a refused run may have set it before refusing.
        result.entry = 0;
        return result;
    }
    result.saved = committed.saved;
    return result;
}

RegistrationResult RegisterViewpoint(ViewpointLibrary& library, const RegistrationFields& fields, double today,
                                     const EntryAlignmentSearch& search, const RefreshProgress& progress) {
    RegistrationResult result;
    // Held across the reload, the check and the refresh; CommitLibraryChange keeps a lock its
    // caller already holds.
    const LibraryLock lock(library.libraryPath, true, true);
    // Its failure is ignored: the check then runs on the library's lines as they were.
    ReloadIfChanged(library);  // the duplicate check looks at the file as it is now
    result.check = CheckRegistration(library, fields);
    if (!result.check.ok()) return result;
    // Checked again on the file's lines when they are written: a name taken meanwhile is refused.
    const LibraryChange add = [&](std::vector<LibraryLine>& lines) {
        // self 0 rechecks both room and duplicate names on the current lines.
        const RegistrationCheck check = CheckFields(lines, fields, 0);
        if (!check.ok()) return ChangeOutcome{check.refusal};
        lines.push_back(LibraryLine::Built(check.line));
        return ChangeOutcome{};
    };
    result.refresh = RefreshAfterChange(library, add, today, search, progress);
    if (result.refresh.refused) result.check.refusal = result.refresh.saved.error;
    return result;
}

std::string DeleteQuestion(std::string_view name) { return std::string(name) + "を削除します。よろしいですか？"; }

DeletionResult DeleteViewpoint(ViewpointLibrary& library, std::string_view name) {
    DeletionResult result;
    // Returning early writes nothing and leaves removed at 0.
    if (name.empty()) return result;
    const CommitResult committed = CommitLibraryChange(library, [&](std::vector<LibraryLine>& lines) {
        // erase_if returns the count, so every line with that name goes, duplicates included.
        result.removed = static_cast<int>(std::erase_if(
            lines, [&](const LibraryLine& line) { return SplitFields(line.text)[entry_field::name] == name; }));
        // changed is false when nothing matched, so the file stays untouched.
        return ChangeOutcome{std::nullopt, result.removed > 0};
    });
    result.saved = committed.saved;
    return result;
}

DatesUpdate UpdateCurrentEntryDates(ViewpointLibrary& library, std::string_view currentName,
                                    const std::vector<double>& days) {
    DatesUpdate update;
    std::string dates;
    // At most two days, each with its leading comma: days {d1, d2, d3} give ",d1,d2", appended
    // after field 6.
    for (std::size_t i = 0; i < days.size() && i < 2; ++i) dates.append(",").append(FormatShortDate(days[i]));
    const CommitResult committed = CommitLibraryChange(library, [&](std::vector<LibraryLine>& lines) {
        // Reset on every run, since the closure may run again on newer lines.
        update.entry = 0;
        update.problem.clear();
        // No days skips the lookup: entry stays 0 but the file is still written.
        const int entry = days.empty() ? 0 : FindEntry(lines, currentName);
        if (entry != 0) {
            LibraryLine& line = lines[static_cast<std::size_t>(entry - 1)];
            if (FieldsSurviveTheCut(line.text, entry_field::lastPositionField)) {
                line = WithDates(line, dates);
                update.entry = entry;
            } else {
                // A line whose fields would be cut keeps its text; only the problem is reported.
                update.problem = overlongEntryMessage;
            }
        }
        // changed defaults to true, so the save happens even when no line changed.
        return ChangeOutcome{};  // written in any case
    });
    update.saved = committed.saved;
    return update;
}

}  // namespace tovenka
