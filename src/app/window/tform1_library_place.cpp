// TForm1: where the library is kept when the program's folder cannot hold it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/window/shared/settings.h"
#include "app/window/tform1.h"
#include "library/viewpoint_library.h"

namespace tovenka {

std::string TForm1::ChooseLibraryFolder() {
    const std::string beside = environment_.programFolder;
    // Without a data folder the decision ends at once: the library stays beside the program.
    if (environment_.dataFolder.empty()) return beside;
    const std::string original = LibraryPathIn(beside);
    const LibraryFileResult savable = CheckLibrarySavable(original);
    if (savable.ok) return beside;

    std::string data = environment_.dataFolder;
    // The data folder is known to be non-empty here, so back() is valid; a slash is added only
    // when missing.
    if (data.back() != '/') data += '/';
    const std::string copy = LibraryPathIn(data);
    const QString originalPath = QString::fromStdString(original), copyPath = QString::fromStdString(copy);
    // No library beside the program: the data folder holds the user's, as for any installed program.
    if (!QFile::exists(originalPath) && !QFileInfo(originalPath).isSymLink()) {
        QDir().mkpath(QString::fromStdString(data));
        return data;
    }

    LibraryChoice choice = ReadLibraryChoice(original);
    // A remembered copy whose file has gone is treated as no choice, so the user is asked again.
    if (choice == LibraryChoice::copy && !QFile::exists(copyPath)) choice = LibraryChoice::none;
    if (choice == LibraryChoice::none) {
        const bool copyExists = QFile::exists(copyPath);
        const QString question =
            QString::fromStdString(savable.error) + QStringLiteral("\n\n") +
            (copyExists ? QStringLiteral("ユーザーのデータフォルダーに既にある location.csv で作業を続けますか？（そのファイルは上書きしません）\n")
                        : QStringLiteral("このファイルをユーザーのデータフォルダーにコピーして、コピーで作業を続けますか？\n")) +
            copyPath +
            QStringLiteral("\n\nコピーしない場合は、このファイルを読むだけで使い、変更は保存しません。\nこの選択は記憶され、次からは尋ねません。");
        // Yes works on a copy in the data folder; No reads the original and saves nothing.
        choice = AskYesNo(question) ? LibraryChoice::copy : LibraryChoice::original;
        // An existing copy is used as it is and never overwritten.
        if (choice == LibraryChoice::copy && !copyExists) {
            // A byte-for-byte copy that the user owns and may write, whatever the original's mode.
            QFile from(originalPath);
            QSaveFile to(copyPath);
            QDir().mkpath(QString::fromStdString(data));
            const bool copied = from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly) &&
                                to.write(from.readAll()) >= 0 && from.error() == QFileDevice::NoError && to.commit();
            if (!copied) {
                ReportError("location.csv をユーザーのデータフォルダーにコピーできません: " + copy +
                            "。元のファイルを読むだけで使います");
                // After a failed copy the original is used read-only, and that is the choice
                // remembered.
                choice = LibraryChoice::original;
            }
        }
        // The choice is stored against the original library's path so later starts do not ask.
        SaveLibraryChoice(original, choice);
    }
    if (choice == LibraryChoice::copy) return data;
    // The window remembers that this library is read but never saved.
    libraryKeptReadOnly_ = true;
    return beside;
}

}  // namespace tovenka
