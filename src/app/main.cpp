// Tovenka's program entry: one window, run until it closes.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/window/connectivity.h"
#include "app/window/japanese_look.h"
#include "app/window/tform1.h"

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // the embedded browsers need it
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovenka"));
    QApplication::setOrganizationName(QStringLiteral("Tovenka"));
    tovenka::ApplyJapaneseLook(app);

    tovenka::WindowEnvironment environment;
    // The library lives beside the program, as it always has; an installed program whose folder
    // the user cannot write keeps it in the user's data folder instead.
    const QString executableFolder = QDir(QApplication::applicationDirPath()).absolutePath();
    QString programFolder = executableFolder;
    if (!QFileInfo(executableFolder).isWritable()) {
        programFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(programFolder);
    }
    environment.programFolder = programFolder.toStdString() + "/";
    environment.resourceFolder = executableFolder.toStdString() + "/";
    environment.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    environment.onlineOverride = tovenka::OnlineOverrideFromEnvironment();

    tovenka::TForm1 form(environment);
    form.show();
    return QApplication::exec();
}
