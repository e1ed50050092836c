/*
 * Reads and writes the values kept between runs in per-user QSettings under organisation and
 * application "Tovenka". Each function opens its own QSettings object, and each writer calls sync
 * so that the value is written at once rather than when the object is destroyed.
 */
#include "app/window/shared/settings.h"

#include <QSettings>

#include "base/choices.h"
#include "library/library_orders.h"

namespace tovenka {

std::string ReadLastViewpoint() {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    const QString stored = settings.value(QStringLiteral("Window/prevdata")).toString();
    // The name is cut out of the stored text by ListLineName, the same reader the lists use, so an
    // older value that still has its date suffix reads the same way.
    return ListLineName(stored.toStdString());
}

void SaveLastViewpoint(const std::string& listEditText) {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    settings.setValue(QStringLiteral("Window/prevdata"), QString::fromStdString(ListLineName(listEditText)));
    settings.sync();
}

LibraryChoice ReadLibraryChoice(const std::string& libraryPath) {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    // A choice counts only for the library path it was saved with; a library at any other path
    // reads as none, so the question is asked again.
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

namespace {

// The settings key of each choice, under group "Window".
QString KeyOf(Body) { return QStringLiteral("Window/body"); }
QString KeyOf(Model) { return QStringLiteral("Window/model"); }

}  // namespace

template <class Choice>
Choice ReadChoice(Choice fallback) {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    // The key comes from the overload of KeyOf picked by the type of `fallback`; its value plays
    // no part in that.
    const std::string stored = settings.value(KeyOf(fallback)).toString().toStdString();
    // A missing or unknown stored name gives `fallback`.
    return ChoiceFromSetting<Choice>(stored).value_or(fallback);
}

template <class Choice>
void SaveChoice(Choice choice) {
    QSettings settings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka"));
    const std::string_view name = SettingOf(choice);
    settings.setValue(KeyOf(choice), QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    settings.sync();
}

// The templates are defined only in this file, so these instantiations are the only kinds other
// files can link against.
template Body ReadChoice(Body);
template Model ReadChoice(Model);
template void SaveChoice(Body);
template void SaveChoice(Model);

}  // namespace tovenka
