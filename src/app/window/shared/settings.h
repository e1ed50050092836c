#pragma once
// What is kept between runs: the name of the viewpoint shown when the window closed, and the
// model the days and the sun are computed with, and the body whose days are shown.
#include <string>

namespace tovenka {

// QSettings, per user: organisation "Tovenka", group "Window", key "prevdata". The name is read
// out of the list's text the way every list reader does it (the text before " (", trimmed), so
// a name with a bracket of its own, such as "蛭ヶ岳(丹沢山)", comes back whole.
std::string ReadLastViewpoint();
// Stores the name out of the viewpoint list's edit text (without its date suffix).
void SaveLastViewpoint(const std::string& listEditText);

// Where the user chose to keep working when the library beside the program cannot be saved
// there: group "Window", keys "libraryChoice" ("copy" or "original") and "libraryChoiceFor" (the
// path of the library the choice was made for).
enum class LibraryChoice { none, copy, original };
LibraryChoice ReadLibraryChoice(const std::string& libraryPath);
void SaveLibraryChoice(const std::string& libraryPath, LibraryChoice choice);

// The choices under 計算方式 and 天体: group "Window", keys "model" and "body", each stored as its
// settings name ("standard" or "precise", "sun" or "moon"); anything else, or nothing stored,
// reads as `fallback`.
template <class Choice>
Choice ReadChoice(Choice fallback);
template <class Choice>
void SaveChoice(Choice choice);

}  // namespace tovenka
