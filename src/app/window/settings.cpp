/*
 * Keeps the window's remembered choices under the "Tovenka" organization and application in
 * QSettings, each under a key starting with Window/. Every function opens its own QSettings
 * object. Each save syncs at once, so a value written is stored before the function returns. The
 * model and body choices are each stored as one of two words.
 */
#include "app/window/settings.h"

#include <QSettings>

#include "library/library_orders.h"

namespace tovenka {

// Both reading and saving pass the stored text through ListLineName.
std::string ReadLastViewpoint() {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    const QString stored = settings.value(QStringLiteral("Window/prevdata")).toString();
    return ListLineName(stored.toStdString());
}

void SaveLastViewpoint(const std::string& listEditText) {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    settings.setValue(QStringLiteral("Window/prevdata"), QString::fromStdString(ListLineName(listEditText)));
    settings.sync();
}

LibraryChoice ReadLibraryChoice(const std::string& libraryPath) {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    // A saved choice counts only for the library path it was saved with. Any other path reads as
    // none.
    if (settings.value(QStringLiteral("Window/libraryChoiceFor")).toString() != QString::fromStdString(libraryPath)) {
        return LibraryChoice::none;
    }
    const QString choice = settings.value(QStringLiteral("Window/libraryChoice")).toString();
    // A word other than copy or original reads as none.
    return choice == QLatin1String("copy")       ? LibraryChoice::copy
           : choice == QLatin1String("original") ? LibraryChoice::original
                                                 : LibraryChoice::none;
}

void SaveLibraryChoice(const std::string& libraryPath, LibraryChoice choice) {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    settings.setValue(QStringLiteral("Window/libraryChoiceFor"), QString::fromStdString(libraryPath));
    // Every choice other than copy, none included, is stored as "original".
    settings.setValue(QStringLiteral("Window/libraryChoice"),
                      choice == LibraryChoice::copy ? QStringLiteral("copy") : QStringLiteral("original"));
    settings.sync();
}

namespace {

// A choice between two kept as one of two words under Window/`key`: whether the word stored is
// `second` (anything else, or nothing, reads as the first).
bool ReadSecondChosen(const QString& key, const QString& second) {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    return settings.value(QStringLiteral("Window/") + key).toString() == second;
}

void SaveChoice(const QString& key, bool secondChosen, const QString& first, const QString& second) {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    settings.setValue(QStringLiteral("Window/") + key, secondChosen ? second : first);
    settings.sync();
}

}  // namespace

// A missing or unknown word reads as the standard model, so this returns false.
bool ReadPreciseModelChosen() { return ReadSecondChosen(QStringLiteral("model"), QStringLiteral("precise")); }

void SavePreciseModelChosen(bool precise) {
    SaveChoice(QStringLiteral("model"), precise, QStringLiteral("standard"), QStringLiteral("precise"));
}

// A missing or unknown word reads as the sun.
bool ReadMoonChosen() { return ReadSecondChosen(QStringLiteral("body"), QStringLiteral("moon")); }

void SaveMoonChosen(bool moon) { SaveChoice(QStringLiteral("body"), moon, QStringLiteral("sun"), QStringLiteral("moon")); }

}  // namespace tovenka
