#pragma once
// Changes to the library besides the date refresh: registering a viewpoint, deleting an
// entry, and storing the days of an interactive search into the current entry. Each change
// that alters the library saves the file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_refresh.h"
#include "library/viewpoint_library.h"

namespace tovenka {

inline constexpr const char* duplicateNameMessage = "同名の地名が登録されています。地名を変更してください。";
inline constexpr const char* missingFieldsMessage = "地名、読みなど全部の欄を埋めてください";
inline constexpr const char* libraryFullMessage =
    "ビューポイントは32767件までしか登録できません。不要な項目を削除してから登録してください";
inline constexpr const char* tooLongFieldsMessage =
    "読みから標高までが長すぎます。合わせて5000文字以内にしてください";
inline constexpr const char* separatorInFieldMessage =
    "地名、読み、説明、緯度、経度、標高にはカンマ（,）や改行を使えません";

// The texts of the register panel's fields.
struct RegistrationFields {
    std::string name;         // Edit24
    std::string reading;      // Edit25
    std::string description;  // Edit26
    std::string latitude;     // Edit2
    std::string longitude;    // Edit3
    std::string elevation;    // Edit21
};

struct RegistrationCheck {
    std::optional<std::string> refusal;  // the message shown instead of registering
    std::string name;                    // trimmed
    std::string description;             // "-" when the field was empty; the panel shows it too
    std::string line;                    // the new line, ending in "," (no date yet)
    bool ok() const { return !refusal; }
};

// The checks, in order: a library already holding maxLibraryEntries entries; a name equal to an
// entry's field 1; a name (trimmed) or reading (untrimmed) under 2 characters; a comma or line
// break in any field, which would shift the line's fields; a character code page 932 cannot
// hold; a position that is not three numbers in their ranges (CheckPositionTexts); fields 2 to
// 6 longer together than the 5000 characters the field splitter reads after the name. Nothing
// is written before all of them pass.
RegistrationCheck CheckRegistration(const ViewpointLibrary& library, const RegistrationFields& fields);

// The latitude, longitude and elevation texts read by the strict number reader: latitude -90 to
// 90, longitude -180 to 180, elevation -500 to 9000 m. The message for the first that fails
// (緯度「abc」が数値ではありません), or nullopt. The window checks its fields with it as they are typed.
std::optional<std::string> CheckPositionTexts(const RegistrationFields& fields);

struct RegistrationResult {
    RegistrationCheck check;
    RefreshAndSave refresh;  // empty when refused
};

// Under the lock, on the file as it is now: CheckRegistration, then the line is appended and
// the refresh gives it its dates (RefreshAfterChange). The library then holds the file's lines.
RegistrationResult RegisterViewpoint(ViewpointLibrary& library, const RegistrationFields& fields, double today,
                                     const EntryAlignmentSearch& search, const RefreshProgress& progress = {});

// The message when an edited position is not three numbers.
inline constexpr const char* invalidPositionMessage = "緯度、経度、または標高のデータが不正です";

struct EditResult {
    RegistrationCheck check;  // the registration's checks; another entry's name counts as taken
    int entry = 0;            // the entry changed; 0 when refused
    bool searched = false;    // the position changed, so the entry's days were searched again
    LibraryFileResult saved;  // written only when the line changed
};

// Gives entry `entry` (1-based, as the library held it when the user chose it) the fields 1 to
// 6 of `fields` after the registration's checks (its own name is not a duplicate) and a
// position the refresh can search (latitude and longitude above 0). With its latitude,
// longitude and elevation texts unchanged the entry keeps its dates; otherwise its days are
// searched again from `today`, as the start-up refresh would. What follows the dates stays.
// The change is made on the file as it is when saved: the entry is found there by its line, or
// by its fields up to the elevation when only its dates changed meanwhile; an entry another
// program changed or removed is refused (ChangedMeanwhileMessage). Only that line changes; the
// other lines keep their bytes.
EditResult EditViewpoint(ViewpointLibrary& library, int entry, const RegistrationFields& fields, double today,
                         const EntryAlignmentSearch& search);

// The question asked before deleting.
std::string DeleteQuestion(std::string_view name);

struct DeletionResult {
    int removed = 0;
    LibraryFileResult saved;  // the file is written only when an entry was removed
};

// Removes every entry whose field 1 equals `name` from the file as it is now; an empty name
// matches nothing.
DeletionResult DeleteViewpoint(ViewpointLibrary& library, std::string_view name);

struct DatesUpdate {
    int entry = 0;  // the entry updated; 0 when none matched or no day was given
    std::string problem;  // the entry's line cannot be rewritten without losing text: it stays
    LibraryFileResult saved;
};

// Stores the first one or two days of an interactive search (`days`, ascending) into the first
// entry of the file, as it is now, whose field 1 equals `currentName`: its line becomes fields
// 1 to 6, then the first day and, when there is one, the second, then what followed its old
// dates. With no day the entry stays as it is. The file is saved in any case.
DatesUpdate UpdateCurrentEntryDates(ViewpointLibrary& library, std::string_view currentName,
                                    const std::vector<double>& days);

}  // namespace tovenka
