#include "library/library_edits.h"

#include "base/date_value.h"
#include "library/cp932_text.h"
#include "library/entry_fields.h"
#include "library/split_fields.h"
#include "base/utf8_text.h"

namespace tovenka {
namespace {

constexpr std::size_t shortestNameOrReading = 2;  // characters

int FindEntry(const ViewpointLibrary& library, std::string_view name) {
    for (int entry = 1; entry <= library.libraryCount(); ++entry) {
        if (SplitFields(library.Line(entry))[entry_field::name] == name) return entry;
    }
    return 0;
}

// The checks of CheckRegistration; `self` (1-based, 0 for none) is the entry being edited,
// whose own name is not a duplicate.
RegistrationCheck CheckFields(const ViewpointLibrary& library, const RegistrationFields& fields, int self) {
    RegistrationCheck check;
    check.name = std::string(TrimControls(fields.name));
    check.description = fields.description.empty() ? "-" : fields.description;
    if (self == 0 && library.libraryCount() >= maxLibraryEntries) {  // a new entry: is there room?
        check.refusal = libraryFullMessage;
        return check;
    }
    const int holder = FindEntry(library, check.name);
    if (holder != 0 && holder != self) {
        check.refusal = duplicateNameMessage;
        return check;
    }
    if (Utf16Length(check.name) < shortestNameOrReading || Utf16Length(fields.reading) < shortestNameOrReading) {
        check.refusal = missingFieldsMessage;
        return check;
    }
    const std::string* const texts[] = {&check.name,     &fields.reading,   &check.description,
                                        &fields.latitude, &fields.longitude, &fields.elevation};
    for (const std::string* text : texts) {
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
            check.refusal = "「" + character + "」(" + CodePointName(*encoded.unencodable) +
                            ") は location.csv に保存できない文字です。別の文字に置き換えてください";
            return check;
        }
    }
    check.line = check.name + "," + fields.reading + "," + check.description + "," + fields.latitude + "," +
                 fields.longitude + "," + fields.elevation + ",";
    if (!FieldsSurviveTheCut(check.line, entry_field::lastPositionField)) {
        check.refusal = tooLongFieldsMessage;  // its dates could never be written
        check.line.clear();
    }
    return check;
}

}  // namespace

RegistrationCheck CheckRegistration(const ViewpointLibrary& library, const RegistrationFields& fields) {
    return CheckFields(library, fields, 0);
}

EditResult EditViewpoint(ViewpointLibrary& library, int entry, const RegistrationFields& fields, double today,
                         const EntryAlignmentSearch& search) {
    EditResult result;
    if (entry < 1 || entry > library.libraryCount()) return result;
    result.check = CheckFields(library, fields, entry);
    if (!result.check.ok()) return result;
    const FieldSlots newFields = SplitFields(result.check.line);
    const EntryPosition position = ReadEntryPosition(newFields);
    if (!position.error.empty() || !position.usable()) {
        result.check.refusal = invalidPositionMessage;
        return result;
    }
    LibraryLine& line = library.libraryLines[static_cast<std::size_t>(entry - 1)];
    const FieldSlots oldFields = SplitFields(line.text);
    bool moved = false;
    for (int n = entry_field::latitude; n <= entry_field::elevation; ++n) moved = moved || oldFields[n] != newFields[n];

    std::string text;
    if (moved) {
        text = RefreshedLine(result.check.line, search(position.viewpoint, today));
        result.searched = true;
    } else {
        // The dates and anything after them stay as they are: the old line from its sixth comma.
        std::size_t at = std::string::npos, from = 0;
        for (int commas = 0; commas < entry_field::lastPositionField; ++commas) {
            at = line.text.find(',', from);
            if (at == std::string::npos) break;
            from = at + 1;
        }
        const std::string dates = at == std::string::npos ? std::string() : line.text.substr(at);
        text = result.check.line.substr(0, result.check.line.size() - 1) + dates;
    }
    result.entry = entry;
    if (text == line.text) return result;
    line = LibraryLine::Built(text);
    result.saved = SaveViewpointLibrary(library);
    return result;
}

RegistrationResult RegisterViewpoint(ViewpointLibrary& library, const RegistrationFields& fields, double today,
                                     const EntryAlignmentSearch& search, const RefreshProgress& progress) {
    RegistrationResult result;
    result.check = CheckRegistration(library, fields);
    if (!result.check.ok()) return result;
    library.libraryLines.push_back(LibraryLine::Built(result.check.line));
    result.refresh = RefreshAndSaveLibrary(library, today, search, progress);
    return result;
}

std::string DeleteQuestion(std::string_view name) { return std::string(name) + "を削除します。よろしいですか？"; }

DeletionResult DeleteViewpoint(ViewpointLibrary& library, std::string_view name) {
    DeletionResult result;
    if (name.empty()) return result;
    std::erase_if(library.libraryLines, [&](const LibraryLine& line) {
        const bool match = SplitFields(line.text)[entry_field::name] == name;
        result.removed += match ? 1 : 0;
        return match;
    });
    if (result.removed > 0) result.saved = SaveViewpointLibrary(library);
    return result;
}

DatesUpdate UpdateCurrentEntryDates(ViewpointLibrary& library, std::string_view currentName,
                                    const std::vector<double>& days) {
    DatesUpdate update;
    const int entry = days.empty() ? 0 : FindEntry(library, currentName);
    if (entry != 0) {
        std::string dates;
        for (std::size_t i = 0; i < days.size() && i < 2; ++i) dates.append(",").append(FormatShortDate(days[i]));
        LibraryLine& line = library.libraryLines[static_cast<std::size_t>(entry - 1)];
        if (FieldsSurviveTheCut(line.text, entry_field::lastPositionField)) {
            line = RebuildLine(line, entry_field::lastPositionField, dates);
            update.entry = entry;
        } else {
            update.problem = overlongEntryMessage;
        }
    }
    update.saved = SaveViewpointLibrary(library);
    return update;
}

}  // namespace tovenka
