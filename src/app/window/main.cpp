// Tovenka's program entry: one window, run until it closes.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/app_paths.h"
#include "app/window/application_setup.h"
#include "app/window/connectivity.h"
#include "app/window/shared/japanese_look.h"
#include "app/window/tform1.h"
#include "base/phase_timing.h"
#include "base/vector_state.h"

int main(int argc, char** argv) {
    tovenka::MarkProgramStart();
    // Before anything else: the browser engine's library has left the vector registers dirty,
    // which slows every SSE instruction of this thread and of every thread it starts (see
    // base/vector_state.h).
    tovenka::ClearUpperVectorState();
    tovenka::PrepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovenka"));
    QApplication::setOrganizationName(QStringLiteral("Tovenka"));
    // The desktop entry's id, by which a Wayland desktop finds the window's entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.quessa.Tovenka"));
    tovenka::ApplyJapaneseLook(app);

    tovenka::WindowEnvironment environment;
    // The library lives beside the program, as it always has. An installed program keeps the
    // library, the export and the working pages in the user's data folder instead: one for each
    // user. Where the program's folder cannot be written, the working pages go there too, and
    // the window reads a library beside the program and offers to work on a copy in the data
    // folder (without one there, the library is kept in the data folder).
    const QString executableFolder = QDir(QApplication::applicationDirPath()).absolutePath();
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const bool installed =
        QFileInfo::exists(executableFolder + QLatin1Char('/') + QLatin1String(tovenka::installedMarkerName));
    QString programFolder = executableFolder;
    QString documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (installed || !QFileInfo(executableFolder).isWritable()) {
        documentsFolder = dataFolder;
        QDir().mkpath(dataFolder);
    }
    if (installed) programFolder = dataFolder;
    environment.programFolder = programFolder.toStdString() + "/";
    environment.resourceFolder = executableFolder.toStdString() + "/";
    environment.documentsFolder = documentsFolder.toStdString();
    environment.dataFolder = dataFolder.toStdString();
    environment.onlineOverride = tovenka::OnlineOverrideFromEnvironment();

    tovenka::TForm1 form(environment);
    form.show();
    return QApplication::exec();
}
