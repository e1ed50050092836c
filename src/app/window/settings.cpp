#include "app/window/settings.h"

#include <QSettings>

#include "library/library_orders.h"

namespace tovenka {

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
    if (settings.value(QStringLiteral("Window/libraryChoiceFor")).toString() != QString::fromStdString(libraryPath)) {
        return LibraryChoice::none;
    }
    const QString choice = settings.value(QStringLiteral("Window/libraryChoice")).toString();
    return choice == QLatin1String("copy")       ? LibraryChoice::copy
           : choice == QLatin1String("original") ? LibraryChoice::original
                                                 : LibraryChoice::none;
}

void SaveLibraryChoice(const std::string& libraryPath, LibraryChoice choice) {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    settings.setValue(QStringLiteral("Window/libraryChoiceFor"), QString::fromStdString(libraryPath));
    settings.setValue(QStringLiteral("Window/libraryChoice"),
                      choice == LibraryChoice::copy ? QStringLiteral("copy") : QStringLiteral("original"));
    settings.sync();
}

bool ReadPreciseModelChosen() {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    return settings.value(QStringLiteral("Window/model")).toString() == QStringLiteral("precise");
}

void SavePreciseModelChosen(bool precise) {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    settings.setValue(QStringLiteral("Window/model"), precise ? QStringLiteral("precise") : QStringLiteral("standard"));
    settings.sync();
}

bool ReadMoonChosen() {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    return settings.value(QStringLiteral("Window/body")).toString() == QStringLiteral("moon");
}

void SaveMoonChosen(bool moon) {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    settings.setValue(QStringLiteral("Window/body"), moon ? QStringLiteral("moon") : QStringLiteral("sun"));
    settings.sync();
}

}  // namespace tovenka
