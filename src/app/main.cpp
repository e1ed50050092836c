// Tovenka's program entry: one window, run until it closes.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>

#include "app/window/connectivity.h"
#include "app/window/tform1.h"

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // the embedded browsers need it
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovenka"));
    QApplication::setOrganizationName(QStringLiteral("Tovenka"));
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    QApplication::setFont(font);

    tovenka::WindowEnvironment environment;
    // The library lives beside the program, as it always has; where it cannot be saved there (an
    // installed program's folder), the window keeps it in the user's data folder.
    const QString executableFolder = QDir(QApplication::applicationDirPath()).absolutePath();
    environment.programFolder = executableFolder.toStdString() + "/";
    environment.resourceFolder = executableFolder.toStdString() + "/";
    environment.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    environment.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    environment.onlineOverride = tovenka::OnlineOverrideFromEnvironment();

    tovenka::TForm1 form(environment);
    form.show();
    return QApplication::exec();
}
