// Tovenka's program entry: one window, run until it closes.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/app_paths.h"
#include "app/window/connectivity.h"
#include "app/window/japanese_look.h"
#include "app/window/tform1.h"

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // the embedded browsers need it
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovenka"));
    QApplication::setOrganizationName(QStringLiteral("Tovenka"));
    // The desktop entry's id, by which a Wayland desktop finds the window's entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.quessa.Tovenka"));
    tovenka::ApplyJapaneseLook(app);

    tovenka::WindowEnvironment environment;
    // The library lives beside the program, as it always has. An installed program, or one whose
    // folder the user cannot write, keeps the library, the export and the working pages in the
    // user's data folder instead: one for each user.
    const QString executableFolder = QDir(QApplication::applicationDirPath()).absolutePath();
    QString programFolder = executableFolder;
    QString documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (QFileInfo::exists(executableFolder + QLatin1Char('/') + QLatin1String(tovenka::installedMarkerName)) ||
        !QFileInfo(executableFolder).isWritable()) {
        programFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        documentsFolder = programFolder;
        QDir().mkpath(programFolder);
    }
    environment.programFolder = programFolder.toStdString() + "/";
    environment.resourceFolder = executableFolder.toStdString() + "/";
    environment.documentsFolder = documentsFolder.toStdString();
    environment.onlineOverride = tovenka::OnlineOverrideFromEnvironment();

    tovenka::TForm1 form(environment);
    form.show();
    return QApplication::exec();
}
