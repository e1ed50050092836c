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

}  // namespace

RegistrationCheck CheckRegistration(const ViewpointLibrary& library, const RegistrationFields& fields) {
    RegistrationCheck check;
    check.name = std::string(TrimControls(fields.name));
    check.description = fields.description.empty() ? "-" : fields.description;
    if (library.libraryCount() >= maxLibraryEntries) {
        check.refusal = libraryFullMessage;
        return check;
    }
    if (FindEntry(library, check.name) != 0) {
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
    return check;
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
